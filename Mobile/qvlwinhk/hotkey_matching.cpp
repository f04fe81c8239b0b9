// The matcher: the dynamic set first, then the normal set with its catch-alls; a key that
// nothing takes is reported to the detection window.
#include "hotkey_matching.h"

#include <atomic>

#include "hook_state.h"
#include "key_classes.h"

namespace {

// The reader writes the mode last, with release order, after the lists are complete.
DWORD current_mode_of(const HOTKEYLISTS& set) {
  return std::atomic_ref<DWORD>(const_cast<DWORD&>(set.current_mode)).load(std::memory_order_acquire);
}

bool is_reader_marker_code(DWORD code) {
  return code == INJECTED_KEY_MARKER || code == INJECTED_POKED_KEY_MARKER;
}

// Whether a header (or the global catch-all) catches this key press.
bool catches(const HOTKEYLIST& list, KEYPRESS keypress) {
  if ((list.catch_all & HOTKEY_CATCH_ALL) == 0) return false;
  DWORD code = keypress_code(keypress);
  if (is_reader_marker_code(code)) return false;
  if ((list.catch_all & HOTKEY_CATCH_CHARACTERS) == 0) return true;
  const DWORD ctrl_or_alt =
      KEYPRESS_LEFT_CTRL | KEYPRESS_RIGHT_CTRL | KEYPRESS_LEFT_ALT | KEYPRESS_RIGHT_ALT;
  return (keypress & ctrl_or_alt) == 0 && !hook_state().follows_windows_key &&
         character_class_of(code) != no_character;
}

// The mode's entry for `search_key`, or null. The reader keeps the valid entries sorted.
const HOTKEY_ENTRY* find_entry(const HOTKEYLISTS& set, DWORD mode, const HOTKEYLISTS_LOCAL& local,
                               DWORD search_key, DWORD flags, BOOL pass_through_only) {
  DWORD used = set.modes[mode].used;
  const HOTKEY_ENTRY* entries = local.modes[mode].entries;
  if (used > local.modes[mode].count) used = local.modes[mode].count;
  if (used == 0 || entries == nullptr || (flags & 2) || hook_state().follows_windows_key)
    return nullptr;
  if (search_key > entries[used - 1].key) return nullptr;
  DWORD low = 0, high = used;
  while (low < high) {
    DWORD middle = low + (high - low) / 2;
    if (entries[middle].key < search_key)
      low = middle + 1;
    else
      high = middle;
  }
  if (low == used || entries[low].key != search_key) return nullptr;
  const HOTKEY_ENTRY* found = &entries[low];
  if ((found->flags & HOTKEY_PASS_THROUGH) == 0 && pass_through_only) return nullptr;
  return found;
}

DWORD search_key_of(KEYPRESS keypress) {
  const HookState& state = hook_state();
  DWORD key = keypress & KEYPRESS_KEY_MASK;
  if (key_adjust_loaded == 0) return key;
  DWORD code = keypress_code(key);
  DWORD adjusted = key_adjust.layouts[state.key_layout & 3][code];
  if (adjusted == code) return key;
  return keypress_with_code(key, adjusted) & ~(KEYPRESS_LEFT_SHIFT | KEYPRESS_RIGHT_SHIFT);
}

void update_chord_block(DWORD code, DWORD flags) {
  hook_state().chord_block =
      (flags & 1) == 0 && code != 0 && process_state().current_modifiers != 0;
}

// Searches one set's current mode: entry_passed when nothing took the key, else caught or taken.
int search_set(HotKeySet set, const HOTKEYLIST* fallback, const HOTKEYLIST** source,
               KEYPRESS keypress, DWORD search_key, DWORD flags, DWORD virtual_key,
               BOOL pass_through_only) {
  const HOTKEYLISTS& lists = hook_state().sets[set];
  // One read of the mode: the reader may start a rebuild at any moment.
  DWORD mode = current_mode_of(lists);
  if (mode >= HOTKEY_MODES) return entry_passed;
  const HOTKEYLIST& header = lists.modes[mode];
  *source = &header;
  int result = entry_passed;
  if (catches(header, keypress)) {
    result = entry_caught;
  } else if (fallback != nullptr && catches(*fallback, keypress)) {
    result = entry_caught;
    *source = fallback;
  }
  const HOTKEY_ENTRY* entry =
      find_entry(lists, mode, process_state().locals[set], search_key, flags, pass_through_only);
  if (entry != nullptr) result = run_hotkey_entry(*entry, keypress, virtual_key);
  return result;
}

// A key that a set took: runs the catch-all's default, then holds the key while it is down.
int finish_taken(int result, const HOTKEYLIST* source, KEYPRESS keypress, BOOL down, DWORD code,
                 DWORD flags, DWORD virtual_key) {
  if (result == entry_caught && source->default_entry.action != 0)
    run_hotkey_entry(source->default_entry, keypress, virtual_key);
  if (!down) {
    update_chord_block(code, flags);
    return 0;
  }
  DWORD* held = hook_state().held_keys;
  held[held[0] == 0 ? 0 : 1] = code;
  return 1;
}

bool set_is_searchable(const HOTKEYLISTS& set) { return current_mode_of(set) < HOTKEY_MODES; }

void keep_view_current(HotKeySet set) {
  const HOTKEYLISTS& lists = hook_state().sets[set];
  const HOTKEYLISTS_LOCAL& local = process_state().locals[set];
  if (set_is_searchable(lists) && lists.entries_per_mode != 0 &&
      lists.entries_per_mode != static_cast<DWORD>(local.mapped_count))
    adjust_set(set, nullptr);
}

}  // namespace

extern "C" int test_for_action(KEYPRESS* keypress_address, BOOL down, DWORD code, DWORD flags,
                               DWORD virtual_key, LPARAM, BOOL pass_through_only) {
  HookState& state = hook_state();
  ProcessState& local = process_state();
  if (keypress_address == nullptr) return 0;
  keep_view_current(normal_set);
  keep_view_current(dynamic_set);
  if (local.locals[normal_set].view == nullptr || local.locals[dynamic_set].view == nullptr)
    return 0;
  KEYPRESS keypress = *keypress_address;
  DWORD search_key = search_key_of(keypress);
  if (local.share == nullptr) {
    update_chord_block(code, flags);
    return 0;
  }
  if (!state.chord_block && set_is_searchable(state.sets[normal_set])) {
    const HOTKEYLIST* source = nullptr;
    if (set_is_searchable(state.sets[dynamic_set])) {
      int result = search_set(dynamic_set, nullptr, &source, keypress, search_key, flags,
                              virtual_key, pass_through_only);
      if (result != entry_passed)
        return finish_taken(result, source, keypress, down, code, flags, virtual_key);
    }
    int result = search_set(normal_set, &state.global_all_hot, &source, keypress, search_key, flags,
                            virtual_key, pass_through_only);
    if (result != entry_passed)
      return finish_taken(result, source, keypress, down, code, flags, virtual_key);
  }
  report_unmatched_key(keypress, code, virtual_key);
  update_chord_block(code, flags);
  return 0;
}
