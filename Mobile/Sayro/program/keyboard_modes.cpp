// The reader mode bits, the hot-key mode they choose, and the per-mode hot-key lists built
// into the message monitor's shared memory.
#include "keyboard_modes.h"

#include <atomic>
#include <cstring>
#include <new>

#include "action.h"
#include "api32.h"
#include "area.h"
#include "detect_filter.h"
#include "detection_lock.h"
#include "detection_thread.h"
#include "hotkey_files.h"
#include "reader_process.h"
#include "model_link.h"
#include "osmshare.h"
#include "reader_contract.h"
#include "reader_links.h"
#include "reader_dispatch.h"
#include "system_info.h"
#include "text_entry.h"

namespace {

struct ModePair {
  DWORD normal;
  DWORD braille;
};

// The life of one set of hot-key lists in the shared block: not built yet, built, built but
// behind the command table (rebuilt at the next use), or closed when the reader releases its
// hot keys, which only a reset of the keyboard modes undoes.
enum class ListsState { not_built, built, out_of_date, closed };

bool needs_build(ListsState lists) {
  return lists == ListsState::not_built || lists == ListsState::out_of_date;
}
bool is_built(ListsState lists) {
  return lists == ListsState::built || lists == ListsState::out_of_date;
}
void mark_built(ListsState& lists) {
  if (lists != ListsState::closed) lists = ListsState::built;
}
// The command table changed: built lists fall behind it.
void mark_out_of_date(ListsState& lists) {
  if (lists == ListsState::built) lists = ListsState::out_of_date;
}

struct KeyboardState {
  DWORD mode_bits = 0;
  DWORD mode = 0;
  DWORD braille_mode = 0;
  DWORD dynamic_mode = 0;
  DWORD custom_modifier = DEFAULT_CUSTOM_MODIFIER;
  ListsState hotkey_lists = ListsState::not_built;   // the normal and braille lists
  ListsState dynamic_lists = ListsState::not_built;  // the dynamic lists
  bool defaults_bound = false;
  ModePair stack[MODE_STACK_SIZE] = {};
  int stack_depth = 0;
};

KeyboardState state;
HOTKEY_COMMAND working_rows[COMMAND_TABLE_ROWS];

// One rule of the hot-key mode choice: the first whose bits are set applies.
struct ModeRule {
  DWORD bits;
  DWORD mode;
};
const ModeRule mode_rules[] = {
    {0xC0000000u, HOTKEY_MODES_OFF}, {0x10, 4}, {0x100000, 20}, {0x800, 11}, {0x4000, 14},
    {0x10000, 16}, {0x20000, 17}, {0x40000, 18}, {0x80000, 19}, {0x8000, 15}, {0x200000, 21},
    {0x40, 6}, {0x1000, 12}, {0x100, 8}, {0x20, 5}, {0x2000, 13}, {0x80, 7}, {0x4, 2},
    {0x200, 9}, {0x2, 1}, {0x400, 10},
};
// The shorter list of find_command_for_key: the modes a key belongs to underneath.
const ModeRule base_mode_rules[] = {{0x100, 8}, {0x20, 5}, {0x80, 7}, {0x4, 2},
                                    {0x200, 9}, {0x2, 1}, {0x400, 10}};

template <size_t N>
DWORD first_rule(const ModeRule (&rules)[N], DWORD bits) {
  for (const ModeRule& rule : rules)
    if ((bits & rule.bits) != 0) return rule.mode;
  return 0;
}

bool mode_disabled(DWORD m) { return ((DISABLED_HOTKEY_MODES >> m) & 1) != 0; }
bool row_in_mode(const HOTKEY_COMMAND& row, DWORD m) {
  return m < 32 && ((row.mode_mask >> m) & 1) != 0 && (row.mode_mask & COMMAND_NEVER_LISTED) == 0;
}

// The hook reads the mode on its own thread: the lists are complete before a real mode shows.
void publish_mode(HOTKEYLISTS* set, DWORD mode) {
  if (set != nullptr) std::atomic_ref<DWORD>(set->current_mode).store(mode, std::memory_order_release);
}

// ---- building one list set ----

struct ListSet {
  HOTKEYLISTS* shared;
  HOTKEYLISTS_LOCAL* local;
  void (*adjust)(LPWSTR name);
};

ListSet normal_set() { return {get_hotkeylists(), get_hotkeylists_local(), adjust_hotkey_data}; }
ListSet braille_set() {
  return {get_braille_hotkeylists(), get_braille_hotkeylists_local(), braille_adjust_hotkey_data};
}
ListSet dynamic_set() {
  return {get_dynamic_hotkeylists(), get_dynamic_hotkeylists_local(), dynamic_adjust_hotkey_data};
}

DWORD& entry_count(ListSet& set, DWORD m) { return set.local->modes[m].reserved[0]; }
DWORD& overflow_count(ListSet& set, DWORD m) { return set.local->modes[m].reserved[1]; }

// Clears the headers and (re)maps the shared memory at the set's size; false without a view.
bool prepare_set(ListSet& set) {
  for (HOTKEYLIST& header : set.shared->modes) header = HOTKEYLIST{};
  if (set.shared->entries_per_mode < LIST_ENTRIES_STEP) set.shared->entries_per_mode = LIST_ENTRIES_STEP;
  for (auto& record : set.local->modes) record.reserved[0] = record.reserved[1] = 0;
  WCHAR name[HOTKEY_NAME_CHARS];
  set.adjust(name);
  if (set.local->view == nullptr) return false;
  memset(set.local->view, 0, set.local->size);
  return true;
}

// Keeps the list sorted by key press; a key already listed keeps its first entry.
void insert_entry(ListSet& set, DWORD m, const HOTKEY_ENTRY& entry) {
  HOTKEY_ENTRY* entries = set.local->modes[m].entries;
  DWORD& count = entry_count(set, m);
  DWORD at = 0;
  while (at < count && entries[at].key < entry.key) ++at;
  if (at < count && entries[at].key == entry.key) return;
  if (count >= set.local->modes[m].count) {
    ++overflow_count(set, m);
    return;
  }
  memmove(entries + at + 1, entries + at, (count - at) * sizeof(HOTKEY_ENTRY));
  entries[at] = entry;
  ++count;
}

// Grows the set by its largest overflow rounded up to the step; true when it overflowed.
bool grow_after_overflow(ListSet& set) {
  DWORD largest = 0;
  for (DWORD m = 0; m < HOTKEY_MODES; ++m)
    if (overflow_count(set, m) > largest) largest = overflow_count(set, m);
  if (largest == 0) return false;
  set.shared->entries_per_mode += (largest + LIST_ENTRIES_STEP - 1) / LIST_ENTRIES_STEP * LIST_ENTRIES_STEP;
  return true;
}

void publish_counts(ListSet& set) {
  for (DWORD m = 0; m < HOTKEY_MODES; ++m) set.shared->modes[m].used = entry_count(set, m);
}

const DWORD* first_binding(const HOTKEY_COMMAND& row) {
  return row.binding_count > 0 && row.bindings != nullptr ? row.bindings : nullptr;
}

void set_default(ListSet& normal, ListSet& braille, DWORD m, const HOTKEY_COMMAND& row) {
  HOTKEY_ENTRY entry = hotkey_entry_of(row, first_binding(row));
  HOTKEYLIST& header = normal.shared->modes[m];
  header.catch_all = (row.flags & COMMAND_FLAG_DEFAULT_KIND_5) ? HOTKEY_CATCH_ALL | HOTKEY_CATCH_CHARACTERS
                                                                : HOTKEY_CATCH_ALL;
  header.default_entry = entry;
  if (row.kind == 2 || row.kind == COMMAND_KIND_KEY_DESCRIPTION) {
    braille.shared->modes[m].catch_all = HOTKEY_CATCH_ALL;
    braille.shared->modes[m].default_entry = entry;
  }
}

// The entry of each binding of the row that counts in mode m.
template <typename TAKE>
void each_entry_in_mode(const HOTKEY_COMMAND& row, DWORD m, TAKE take) {
  for (LONG b = 0; b < row.binding_count && row.bindings != nullptr; ++b) {
    const DWORD* binding = row.bindings + b * BINDING_WORDS;
    if (((binding[0] >> m) & 1) == 0) take(hotkey_entry_of(row, binding));
  }
}

void list_row(ListSet& normal, ListSet& braille, DWORD m, const HOTKEY_COMMAND& row) {
  each_entry_in_mode(row, m, [&](const HOTKEY_ENTRY& entry) {
    if ((entry.flags & BINDING_BRAILLE_ONLY) == 0) insert_entry(normal, m, entry);
    if (entry.flags & (BINDING_BRAILLE_ONLY | HOTKEY_CAPTURE | HOTKEY_ANNOUNCE)) insert_entry(braille, m, entry);
  });
}

void fill_mode(ListSet& normal, ListSet& braille, DWORD m) {
  normal.shared->modes[m] = HOTKEYLIST{};
  braille.shared->modes[m] = HOTKEYLIST{};
  for (const HOTKEY_COMMAND& row : working_rows) {
    if (!row_in_mode(row, m)) continue;
    if (row.flags & COMMAND_FLAG_DEFAULT)
      set_default(normal, braille, m, row);
    else
      list_row(normal, braille, m, row);
  }
}

void fill_dynamic_mode(ListSet& set, DWORD m) {
  set.shared->modes[m] = HOTKEYLIST{};
  const HOTKEY_COMMAND* rows = dynamic_command_table();
  for (int i = 0; i < DYNAMIC_COMMAND_ROWS; ++i) {
    const HOTKEY_COMMAND& row = rows[i];
    if (!row_in_mode(row, m) || (row.flags & COMMAND_FLAG_DEFAULT) || row.binding_count <= 0) continue;
    each_entry_in_mode(row, m, [&](const HOTKEY_ENTRY& entry) {
      if ((entry.flags & BINDING_BRAILLE_ONLY) == 0) insert_entry(set, m, entry);
    });
  }
}

// ---- dynamic keys ----

struct DynamicKey {
  DWORD operation;
  DWORD flags;
  DWORD key_press;
};
DynamicKey* key_cache = nullptr;
int cache_count = 0;
int cache_capacity = 0;
DWORD skipped_tests = 0;
constexpr int CACHE_STEP = 16;
constexpr DWORD DYNAMIC_MODE_RELEASED = 0x80000000u;

bool chain_ends(const Area* area) { return area->type == ROOT || area->type == SCREEN; }

// Stores the entry at `index`; true when it differs from what was cached there.
bool cache_entry(int index, const DynamicKey& key, bool& failed) {
  if (index >= cache_capacity) {
    auto* grown = new (std::nothrow) DynamicKey[cache_capacity + CACHE_STEP];
    if (grown == nullptr) {
      failed = true;
      return false;
    }
    if (key_cache != nullptr) memcpy(grown, key_cache, sizeof(DynamicKey) * cache_capacity);
    delete[] key_cache;
    key_cache = grown;
    cache_capacity += CACHE_STEP;
  }
  bool differs = index >= cache_count || key_cache[index].operation != key.operation ||
                 key_cache[index].flags != key.flags || key_cache[index].key_press != key.key_press;
  key_cache[index] = key;
  return differs;
}

// The row of a dynamic operation id, or -1.
int dynamic_row_of(DWORD operation) {
  if (operation >= 558 && operation <= 577) return static_cast<int>(operation - 558);
  if (operation >= 666 && operation <= 705) return static_cast<int>(operation - 646);
  return -1;
}

DWORD excluded_modes_of(DWORD test_flags) {
  DWORD excluded = 0;
  if (test_flags & 1) excluded |= 1u << 10;
  if (test_flags & 2) excluded |= 1u << 1;
  if (test_flags & 4) excluded |= 1u << 0;
  return excluded;
}

void add_dynamic_binding(HOTKEY_COMMAND& row, const DynamicKey& key) {
  DWORD* old = row.bindings;
  LONG count = row.binding_count;
  DWORD* grown = new (std::nothrow) DWORD[(count + 1) * BINDING_WORDS];
  if (grown == nullptr) return;
  if (old != nullptr) memcpy(grown, old, sizeof(DWORD) * count * BINDING_WORDS);
  delete[] old;
  grown[count * BINDING_WORDS] = excluded_modes_of(key.flags);
  grown[count * BINDING_WORDS + 1] = 0;
  grown[count * BINDING_WORDS + 2] = key.key_press;
  row.bindings = grown;
  row.binding_count = count + 1;
}

void rebind_dynamic_rows() {
  HOTKEY_COMMAND* rows = dynamic_command_table();
  for (int i = 0; i < DYNAMIC_COMMAND_ROWS; ++i) free_bindings(rows[i]);
  for (int i = 0; i < cache_count; ++i) {
    if (key_cache[i].key_press == 0) continue;
    int row = dynamic_row_of(key_cache[i].operation);
    if (row < 0) {
      ++skipped_tests;
      continue;
    }
    add_dynamic_binding(rows[row], key_cache[i]);
  }
}

void set_dynamic_hotkeys_mode(DWORD mode) {
  if (state.dynamic_lists == ListsState::closed) return;
  if (needs_build(state.dynamic_lists)) build_dynamic_hotkey_lists();
  publish_mode(get_dynamic_hotkeylists(), mode);
  state.dynamic_mode = mode;
}

// ---- working copy ----


void copy_into_working(int i) {
  const HOTKEY_COMMAND& source = command_table()[i];
  HOTKEY_COMMAND& target = working_rows[i];
  free_bindings(target);
  target = source;
  target.bindings = nullptr;
  target.binding_count = 0;
  LONG keep = listed_binding_count(source);
  if (keep <= 0 || source.bindings == nullptr || !allocate_bindings(target, keep)) return;
  memcpy(target.bindings, source.bindings, sizeof(DWORD) * keep * BINDING_WORDS);
}

// Without a load of the hot-key files the rows keep their variant-0 keys.
void bind_defaults_once() {
  if (state.defaults_bound || hotkeys_loaded) return;
  state.defaults_bound = true;
  bind_default_keys(command_table(), COMMAND_TABLE_ROWS);
}

void post_row(UINT message_code, const HOTKEY_COMMAND& row) {
  PostMessageW(ReaderWnd, WM_READER_EVENT, message_code,
               static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&row)));
}

void post_to_model_window(WPARAM code, const HOTKEY_COMMAND& row) {
  osmshare* share = osm_struct;
  if (share != nullptr) osmshare_raise_keys_in_flight(share);
  BOOL posted = PostMessageW(ReceiveWnd, WM_OSM_KEY, code, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&row)));
  if (!posted && share != nullptr) osmshare_lower_keys_in_flight(share);
}

DWORD link_mode_bits() { return reader_mode_bits(); }
DWORD link_hotkey_mode() { return hotkeys_mode(); }
int link_is_command_row(const HOTKEY_COMMAND* row) {
  return row != nullptr && (is_command_table_row(row) || (row >= working_rows && row < working_rows + COMMAND_TABLE_ROWS));
}
const HOTKEY_COMMAND* link_find_command_for_key(DWORD key_press, DWORD key_flag) {
  return find_command_for_key(key_flag, key_press);
}

}  // namespace

LONG listed_binding_count(const HOTKEY_COMMAND& row) {
  if (row.binding_count <= 0) return 0;
  if (row.command_id < 853 || row.command_id > 862) return 1;
  WCHAR oem[MAX_PATH] = {};
  get_oem_info(oem);
  return wcscmp(oem, MULTI_KEY_DIGITS_DEVICE) == 0 ? row.binding_count : 1;
}

HOTKEY_ENTRY hotkey_entry_of(const HOTKEY_COMMAND& row, const DWORD* binding) {
  DWORD flags = binding != nullptr ? binding[1] : 0;
  DWORD key = binding != nullptr ? binding[2] : 0;
  if ((flags & BINDING_BRAILLE_ONLY) == 0 && (key & 0x20) != 0) key |= 1;
  constexpr DWORD ROW_DECIDES = 0xFDF;
  flags &= ~ROW_DECIDES;
  flags |= row.flags & (0x1 | 0x2 | 0x40 | 0x80 | 0x100);
  if (row.flags & 0x18) flags |= HOTKEY_SWALLOW;
  if (row.flags & 0x20) flags |= HOTKEY_PASS_THROUGH;
  if (row.flags & 0x400) flags |= HOTKEY_KEY_VALUE;
  if (row.kind == 2) flags |= HOTKEY_CAPTURE;
  if (row.kind == COMMAND_KIND_KEY_DESCRIPTION) flags |= HOTKEY_ANNOUNCE;
  if (row.kind == COMMAND_KIND_CHARACTER || row.kind == COMMAND_KIND_KEY_DESCRIPTION) flags |= HOTKEY_REPLAY;
  return {flags, key & 0x7FFF, static_cast<DWORD>(reinterpret_cast<uintptr_t>(&row))};
}

DWORD hotkey_mode_for_bits(DWORD bits) { return first_rule(mode_rules, bits); }

void set_reader_mode_bits(DWORD set, DWORD clear) {
  state.mode_bits = (state.mode_bits & ~clear) | set;
  update_hotkeys_mode();
}
void clear_reader_mode_bits(DWORD bits) { set_reader_mode_bits(0, bits); }
DWORD reader_mode_bits() { return state.mode_bits; }
void update_hotkeys_mode() { set_hotkeys_mode(hotkey_mode_for_bits(state.mode_bits)); }
DWORD hotkeys_mode() { return state.mode; }
DWORD dynamic_hotkeys_mode() { return state.dynamic_mode; }
DWORD skipped_key_tests() { return skipped_tests; }
HOTKEY_COMMAND* working_command_table() { return working_rows; }
void set_custom_modifier(DWORD scan_code) { state.custom_modifier = scan_code & 0xFF; }

void set_hotkeys_mode(DWORD mode) {
  if (state.hotkey_lists != ListsState::closed) {
    if (needs_build(state.hotkey_lists)) build_hotkey_lists();
    publish_mode(get_hotkeylists(), mode);
    publish_mode(get_braille_hotkeylists(), mode);
    state.braille_mode = mode;
    state.mode = mode;
    current_hotkeys_mode = mode;
  }
  set_dynamic_hotkeys_mode(mode);
}

int build_hotkey_lists() {
  ListSet normal = normal_set();
  ListSet braille = braille_set();
  publish_mode(normal.shared, HOTKEY_MODES_OFF);
  publish_mode(braille.shared, HOTKEY_MODES_OFF);
  for (;;) {
    if (!prepare_set(normal) || !prepare_set(braille)) return 1;
    for (DWORD m = 0; m < HOTKEY_MODES; ++m)
      if (!mode_disabled(m)) fill_mode(normal, braille, m);
    bool grew = grow_after_overflow(normal);
    grew = grow_after_overflow(braille) || grew;
    if (!grew) break;
  }
  publish_counts(normal);
  publish_counts(braille);
  mark_built(state.hotkey_lists);
  return 0;
}

int build_dynamic_hotkey_lists() {
  ListSet set = dynamic_set();
  publish_mode(set.shared, HOTKEY_MODES_OFF);
  const DWORD modes[] = {0, 1, 10};
  for (;;) {
    if (!prepare_set(set)) return 1;
    for (DWORD m : modes)
      if (!mode_disabled(m)) fill_dynamic_mode(set, m);
    if (!grow_after_overflow(set)) break;
  }
  publish_counts(set);
  mark_built(state.dynamic_lists);
  return 0;
}

void refresh_hotkey_tables() {
  bind_defaults_once();
  if (state.stack_depth < MODE_STACK_SIZE) state.stack[state.stack_depth++] = {state.mode, state.braille_mode};
  if (is_built(state.hotkey_lists)) set_hotkeys_mode(HOTKEY_MODES_OFF);
  for (int i = 0; i < COMMAND_TABLE_ROWS; ++i) copy_into_working(i);
  mark_out_of_date(state.hotkey_lists);
  if (state.stack_depth > 0) {
    ModePair popped = state.stack[--state.stack_depth];
    if (state.hotkey_lists != ListsState::closed) {
      build_hotkey_lists();
      publish_mode(get_hotkeylists(), popped.normal);
      publish_mode(get_braille_hotkeylists(), popped.braille);
      state.mode = popped.normal;
      state.braille_mode = popped.braille;
      current_hotkeys_mode = popped.normal;
    }
  }
  Set_CustModifier(static_cast<BYTE>(state.custom_modifier));
}

void refresh_dynamic_hotkeys(Area* focus) {
  if (state.dynamic_lists == ListsState::closed) return;
  int count = 0;
  bool changed = false;
  bool failed = false;
  for (Area* area = focus; area != nullptr && !chain_ends(area) && !failed; area = area->parent_area()) {
    if (area->filter == nullptr) continue;
    for (Action* action = area->filter->first_action(); action != nullptr && !failed; action = action->next_action())
      for (Action_keytest* test = action->first_keytest(); test != nullptr; test = test->next_keytest()) {
        DynamicKey key = {action->record.id, test->record.flags, test->record.compare};
        changed = cache_entry(count, key, failed) || changed;
        if (failed) break;
        ++count;
      }
  }
  if (failed) return;
  if (!changed && count == cache_count) return;
  cache_count = count;
  set_dynamic_hotkeys_mode(HOTKEY_MODES_OFF);
  rebind_dynamic_rows();
  mark_out_of_date(state.dynamic_lists);
  set_dynamic_hotkeys_mode(state.mode);
}

const HOTKEY_COMMAND* find_command(DWORD command) {
  for (const HOTKEY_COMMAND& row : working_rows)
    if (row.command == command) return &row;
  return nullptr;
}

const HOTKEY_COMMAND* find_command_for_key(DWORD entry_flags, DWORD key_press) {
  DWORD m = first_rule(base_mode_rules, state.mode_bits);
  const HOTKEY_COMMAND* fallback = nullptr;
  for (const HOTKEY_COMMAND& row : working_rows) {
    if (!row_in_mode(row, m)) continue;
    if (row.bindings == nullptr) {
      if (row.flags & 0x4) fallback = &row;
      continue;
    }
    for (LONG b = 0; b < row.binding_count; ++b) {
      const DWORD* binding = row.bindings + b * BINDING_WORDS;
      if (binding[2] == key_press && (binding[1] & BINDING_BRAILLE_ONLY) == (entry_flags & BINDING_BRAILLE_ONLY) &&
          ((binding[0] >> m) & 1) == 0)
        return &row;
    }
  }
  return fallback;
}

int run_command_by_id(DWORD command_id) {
  if (command_id == COMMAND_CLOSE_READER) {
    PostMessageW(program_state().main_window, WM_CLOSE, 0, 0);
    return COMMAND_RUN;
  }
  const HOTKEY_COMMAND* found = nullptr;
  for (const HOTKEY_COMMAND& row : working_rows)
    if (row.command_id == command_id && command_id != 0 && row.type != COMMAND_TYPE_NULL) {
      found = &row;
      break;
    }
  if (found == nullptr) return COMMAND_UNKNOWN;
  if (state.mode >= 32 || ((found->mode_mask >> state.mode) & 1) == 0) return COMMAND_NOT_IN_MODE;
  bool release = (found->flags & COMMAND_FLAG_RELEASE) != 0;
  if ((found->flags & COMMAND_FLAG_MODEL_WINDOW) == 0) {
    post_row(RSIT_KEY_ACTION, *found);
    if (release) post_row(RSIT_KEY_RELEASE_ACTION, *found);
  } else {
    post_to_model_window(RSIT_KEY_ACTION, *found);
    if (release) post_to_model_window(RSIT_KEY_RELEASE_ACTION, *found);
  }
  return COMMAND_RUN;
}

int toggle_key_describe_mode() {
  HOTKEYLIST* all = get_global_all_hot();
  if (all->catch_all & HOTKEY_CATCH_ALL) {
    std::atomic_ref<DWORD>(all->catch_all).fetch_and(~HOTKEY_CATCH_ALL, std::memory_order_release);
    all->default_entry.action = 0;
    return 0;
  }
  HOTKEY_ENTRY entry = hotkey_entry_of(*key_describe_row(), nullptr);
  all->default_entry.flags |= 0x401;
  all->default_entry.key = entry.key;
  all->default_entry.action = entry.action;
  std::atomic_ref<DWORD>(all->catch_all).fetch_or(HOTKEY_CATCH_ALL, std::memory_order_release);
  return 1;
}

int key_describe_mode_active() { return (get_global_all_hot()->catch_all & HOTKEY_CATCH_ALL) != 0; }

void release_hotkeys() {
  if (is_built(state.hotkey_lists)) set_reader_mode_bits(READER_MODE_HOT_KEYS_OFF, 0);
  state.hotkey_lists = ListsState::closed;
  if (state.dynamic_lists != ListsState::closed)
    publish_mode(get_dynamic_hotkeylists(), DYNAMIC_MODE_RELEASED);
  state.dynamic_mode = DYNAMIC_MODE_RELEASED;
  state.dynamic_lists = ListsState::closed;
  delete[] key_cache;
  key_cache = nullptr;
  cache_count = cache_capacity = 0;
  release_hotkey_files();
  HOTKEY_COMMAND* dynamic_rows = dynamic_command_table();
  for (int i = 0; i < DYNAMIC_COMMAND_ROWS; ++i) free_bindings(dynamic_rows[i]);
  HOTKEY_COMMAND* rows = command_table();
  for (int i = 0; i < COMMAND_TABLE_ROWS; ++i) {
    free_bindings(rows[i]);
    free_bindings(working_rows[i]);
  }
}

void reset_keyboard_modes() {
  release_hotkeys();
  state = KeyboardState{};
  skipped_tests = 0;
}

void fill_keyboard_mode_links(READER_COMMAND_LINKS* commands) {
  commands->is_command_row = link_is_command_row;
  commands->find_command_for_key = link_find_command_for_key;
  commands->set_reader_mode_bits = set_reader_mode_bits;
  commands->reader_mode_bits = link_mode_bits;
  commands->hotkey_mode = link_hotkey_mode;
  commands->key_describe_mode_active = key_describe_mode_active;
  commands->hotkey_closedown = release_hotkeys;
  commands->text_entry_active = text_entry_active;
  commands->text_entry_key = text_entry_key;
}

void connect_settings_command_runner() { api32_run_command = run_command_by_id; }
