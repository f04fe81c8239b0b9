// Taking a situation from detection: the base of comparison, the new current reader
// situation with the state carried over, the pending command and the operations that speak
// the change.
#include <string.h>

#include "qvl_mem.h"
#include "mstring.h"
#include "reader_dispatch.h"
#include "reader_links.h"
#include "reader_state.h"
#include "reader_windows.h"
#include "reader_pools.h"
#include "output_map_selection.h"
#include "reader_situation.h"
#include "focus_stage_links.h"
#include "focus.h"
#include "situation.h"

namespace {

constexpr DWORD QUICK_SUCCESSOR_MS = 2000;
constexpr DWORD PENDING_COMMAND_LIFE_MS = 5000;
constexpr DWORD HOTKEY_MODE_11 = 11;
constexpr DWORD HOTKEY_MODE_STICKY = 14;
constexpr DWORD MODE11_READER_BITS = 0x800 | 0x40;
constexpr DWORD KEY_CODE_MASK = 0x7F80;
constexpr DWORD KEY_0x5C_WORD = 0x2E00;
constexpr DWORD OPERATION_KEY_0x5C = 661;
constexpr DWORD OPERATION_FOCUS_CHANGE = 90;

bool carries_work_keys(const Situation* situation) {
  return situation->work_key != nullptr && situation->work_key->info.count != 0;
}

DWORD key_code_of(const Situation* situation) {
  return situation->work_key != nullptr ? (situation->work_key->info.key >> 7) & 0xFF : 0;
}

// Keys of the navigation commands that keep the last command.
bool keeps_last_command(DWORD code) { return (code >= 0x6B && code <= 0x6E) || code == 0x76; }

// The keyboard modes' answer to a key that led to a situation: mode 11 leaves its bits, the
// sticky mode is cancelled and takes the key. True when the key went to the application under
// a sticky mode.
bool settle_hotkey_mode(DWORD* key_count) {
  DWORD mode = reader_command_links.hotkey_mode();
  if (mode == HOTKEY_MODE_11) {
    reader_command_links.set_reader_mode_bits(0, MODE11_READER_BITS);
  } else if (mode == HOTKEY_MODE_STICKY) {
    focus_stage_links().cancel_sticky_modes();
    if (*key_count != 0) --*key_count;
    return true;
  }
  return false;
}

// The current situation becomes the base of comparison; the old base is returned for release.
ReaderSituation* shift_base() {
  ReaderSituation* old_previous = previous_situation;
  previous_situation = current_situation;
  current_situation = nullptr;
  return old_previous;
}

struct BaseChoice {
  ReaderSituation* old_previous = nullptr;
  ReaderSituation* replaced = nullptr;
};

// The current situation while it is installed and not said (the screen it shows was still
// being drawn), and since when one is held.
struct HeldSituation {
  ReaderSituation* situation;
  DWORD since;  // when the window it shows was first held
  HWND front;
  DWORD drawing;  // the model's drawing count when the situation was made, then at each look
  DWORD quiet_since;  // when that count was last seen to change
  bool awaited;       // the window is one the reader asked for (a program it started)
};
HeldSituation held = {};

// Chooses which older situation the new one is compared with.
BaseChoice choose_base(Situation* situation) {
  BaseChoice choice;
  ReaderSituation* current = current_situation;
  if (current != nullptr && current == held.situation) {
    // A situation held and never said gives way: the new one is said against the one before it.
    if (carries_work_keys(situation) || current->key_caused) {
      if (!keeps_last_command(key_code_of(situation))) last_command = 0;
      situation_counter = 0;
    }
    choice.replaced = current;
    current_situation = nullptr;
  } else if (carries_work_keys(situation) || (current != nullptr && current->key_caused)) {
    if (!keeps_last_command(key_code_of(situation))) last_command = 0;
    situation_counter = 0;
    choice.old_previous = shift_base();
  } else if (current != nullptr && (!current->fresh || (current->mode_flags & MODE_DOCUMENT_READ))) {
    situation_counter = 0;
    choice.old_previous = shift_base();
  } else if (current == nullptr || previous_situation == nullptr) {
    if (current != nullptr) choice.old_previous = shift_base();
  } else {
    DWORD now = situation->creation_tick;
    bool in_window = current->replace_window != 0 &&
                     now - current->situation->creation_tick <= current->replace_window;
    bool quick = now - previous_situation->situation->creation_tick <= QUICK_SUCCESSOR_MS;
    if (!current->keep && (in_window || quick)) {
      choice.replaced = current;
      current_situation = nullptr;
    } else {
      choice.old_previous = shift_base();
    }
  }
  return choice;
}

void carry_state(ReaderSituation* current, ReaderSituation* replaced) {
  ReaderSituation* previous = current->previous;
  ReaderSituation* from = replaced != nullptr ? replaced : previous;
  current->mode_flags = from->mode_flags;
  current->reading_mode = from->reading_mode;
  current->carried_word = from->carried_word;
  memcpy(current->attribute_state, previous->attribute_state, sizeof current->attribute_state);
  current->attribute_word = previous->attribute_word;
}

// The keys pressed between the previous situation and the new one.
void gather_previous_keys(ReaderSituation* previous, Situation* situation) {
  init_workkeyinfo(&previous->key_record);
  if (situation->work_key == nullptr) return;
  WorkKeyItem* from = previous->situation != situation ? previous->situation->work_key : nullptr;
  situation->work_key->get(&previous->key_record, from);
}

// Completes the new current situation: its reference, a placeholder base when it has none,
// the carried state, the focus links and keys, and the reading cursors.
void complete_current(Situation* new_situation, ReaderSituation* replaced) {
  ReaderSituation* current = current_situation;
  add_situation_reference(current);
  if (current->previous == nullptr) {
    auto* placeholder = new ReaderSituation(current->situation, 1);
    if (placeholder == nullptr) return;
    placeholder->placeholder = 1;
    current->previous = previous_situation = placeholder;
    add_situation_reference(placeholder);
  } else {
    carry_state(current, replaced);
  }
  ReaderSituation* previous = current->previous;
  if (current->typed_word == nullptr && previous->typed_word != nullptr)
    set_mstring(&current->typed_word, previous->typed_word);
  if (new_situation != nullptr) {
    reset_focus_links(current->previous);
    gather_previous_keys(current->previous, new_situation);
  }
  focus_stage_links().carry_reading_cursors(current,
                                                 replaced != nullptr ? replaced : current->previous);
}

}  // namespace

void install_situation(Situation* situation) {
  BaseChoice choice;
  Situation* detected = situation;
  if (situation == nullptr) {
    if (current_situation == nullptr) return;
    situation_counter = 0;
    detected = current_situation->situation;
    choice.old_previous = shift_base();
  } else {
    if (focus_stage_links().control_readers_changed(situation, last_installed))
      Sit_workkeys.get(&situation->work_key, 1);
    last_installed = situation;
    choice = choose_base(situation);
    ++situation_counter;
  }
  current_situation = new ReaderSituation(detected, situation != nullptr ? 1 : 0);
  if (current_situation != nullptr) {
    current_situation->previous = previous_situation;
    complete_current(situation, choice.replaced);
  } else if (situation != nullptr) {
    // Nobody holds the new situation: its count hands it back.
    open_situation(situation);
    close_situation(situation);
  }
  release_situation(choice.old_previous);
  release_situation(choice.replaced);
}

namespace {

// The focus status bit of a focus that shows none.
constexpr DWORD FOCUS_SHOWS_NONE = 0x80;
// How long a window the reader asked for is awaited, and a window still being drawn.
constexpr DWORD AWAITED_WINDOW_LIMIT_MS = 3000;
constexpr DWORD DRAWN_WINDOW_LIMIT_MS = 1000;
// A window is drawn whole once no drawing has come for DRAWING_QUIET_MS, a program the reader
// started (slower to draw as it starts) for AWAITED_DRAWING_QUIET_MS; the model's count of
// drawing is looked at every HELD_CHECK_MS meanwhile.
constexpr DWORD DRAWING_QUIET_MS = 70;
constexpr DWORD AWAITED_DRAWING_QUIET_MS = 100;
constexpr DWORD HELD_CHECK_MS = 10;

bool focus_found(const ReaderSituation* rs) {
  const Focus* focus = rs->chosen_focus;
  return focus != nullptr && (focus->state & FOCUS_SHOWS_NONE) == 0;
}

HWND front_of(const ReaderSituation* rs) {
  return rs != nullptr && rs->situation != nullptr ? rs->situation->hook.foreground : nullptr;
}

// The window the reader asked for has not shown yet with its focus: the situation shows the
// window that was in front when it was asked for (the one the closing menu uncovered, often
// half drawn), or the new window before its focus is drawn.
bool awaited_window_missing(const ReaderSituation* rs) {
  if (!awaited_window.active) return false;
  HWND front = front_of(rs);
  bool shown = front != nullptr && front != awaited_window.left_in_front && focus_found(rs);
  if (shown || GetTickCount() - awaited_window.asked_tick >= AWAITED_WINDOW_LIMIT_MS) awaited_window.active = 0;
  return awaited_window.active != 0;
}

// A window just come to the front is looked at again a moment later before it is said: seen
// while it was still being drawn (its fields painted, its caret or its text still to come, what
// lay under it not yet drawn over), it is followed by the situation that shows it whole, which
// alone is said (its title once, then its focus). Held while drawing goes on, a bounded time.
bool new_window_in_front(const ReaderSituation* rs) {
  const ReaderSituation* before = rs->previous;
  return rs->situation != nullptr && before != nullptr && !before->placeholder && front_of(before) != front_of(rs) &&
         (held.situation == nullptr || held.front != front_of(rs) || GetTickCount() - held.since < DRAWN_WINDOW_LIMIT_MS);
}

void release_held() {
  if (held.situation != nullptr && reader_windows.reader_window != nullptr)
    KillTimer(reader_windows.reader_window, READER_TIMER_HELD_SITUATION);
  held = {};
  situation_held = 0;
}

// Says the installed current situation: the operation left pending, then what changed.
void say_current(ReaderSituation* current) {
  ReaderSituation* previous = current->previous;
  if (pending_command != 0) {
    if (GetTickCount() - pending_command_time < PENDING_COMMAND_LIFE_MS) {
      repeat_count = 0;
      reader_command_links.run_operation_and_speak(pending_command, repeat_count, 0, 0, 0);
      last_command = pending_command;
    }
    pending_command = 0;
  }
  if (previous != nullptr && previous->has_pending_key() &&
      (previous->key_record.key & KEY_CODE_MASK) == KEY_0x5C_WORD)
    reader_command_links.run_operation_and_speak(OPERATION_KEY_0x5C, 0, 0, 0, 0);
  reader_command_links.run_operation_and_speak(OPERATION_FOCUS_CHANGE, 0, 0, situation_counter > 1, 1);
}

// Until the held situation is followed by another, it is looked at again: said once the window
// awaited has come and nothing has been drawn for DRAWING_QUIET_MS (the end of the drawing's
// batch, rather than a fixed look a tenth of a second on, so that a window drawn at once is said
// at once).
void CALLBACK check_held(HWND window, UINT, UINT_PTR, DWORD) {
  ReaderSituation* current = current_situation;
  if (held.situation == nullptr || held.situation != current) {
    KillTimer(window, READER_TIMER_HELD_SITUATION);
    held = {};
    situation_held = 0;
    return;
  }
  DWORD now = GetTickCount();
  DWORD drawing = drawing_records_received();
  if (drawing != held.drawing) {
    held.drawing = drawing;
    held.quiet_since = now;
  }
  bool drawing_goes_on = now - held.quiet_since < (held.awaited ? AWAITED_DRAWING_QUIET_MS : DRAWING_QUIET_MS);
  if (awaited_window_missing(current) || (drawing_goes_on && new_window_in_front(current))) return;
  release_held();
  say_current(current);
}

// True when the new current situation is installed without being said for now.
bool hold(ReaderSituation* current) {
  bool awaited = awaited_window.active != 0;
  if (!awaited_window_missing(current) && !new_window_in_front(current)) {
    release_held();
    return false;
  }
  HWND front = front_of(current);
  if (held.situation == nullptr || held.front != front) {
    held.since = GetTickCount();
    held.front = front;
    held.awaited = false;
  }
  held.awaited = held.awaited || awaited;
  held.situation = current;
  // Drawing that came while the situation was detected is seen at the first look: quiet counts
  // from then on.
  held.drawing = current->situation != nullptr ? current->situation->drawing_count : drawing_records_received();
  held.quiet_since = GetTickCount();
  situation_held = 1;
  if (reader_windows.reader_window != nullptr)
    SetTimer(reader_windows.reader_window, READER_TIMER_HELD_SITUATION, HELD_CHECK_MS, check_held);
  return true;
}

}  // namespace

void take_new_situation(Situation* situation) {
  if (situation == nullptr) return;
  const FOCUS_STAGE_LINKS& links = focus_stage_links();
  bool passed_under_sticky = false;
  if (carries_work_keys(situation)) {
    situation_from_key = 1;
    passed_under_sticky = settle_hotkey_mode(&situation->work_key->info.count);
    if (situation->work_key->info.count != 0) paused = 0;
  }
  if (paused) {
    delete_situation(situation);
  } else {
    install_situation(situation);
    ReaderSituation* current = current_situation;
    if (current != nullptr) {
      ReaderSituation* previous = current->previous;
      if (previous != nullptr && previous->has_pending_key())
        passed_under_sticky |= settle_hotkey_mode(&previous->key_record.count);
      current->update_focus();
      if (passed_under_sticky) links.follow_focus_after_passed_key(current);
      links.flush_magnifier_update(1);
      if (!hold(current)) say_current(current);
    }
  }
  pool_management();
  newdel_memory_heap_management();
}

void release_reader_situations() {
  release_held();
  awaited_window = {};
  ReaderSituation* current = current_situation;
  ReaderSituation* previous = previous_situation;
  current_situation = previous_situation = nullptr;
  last_installed = nullptr;
  release_situation(current);
  release_situation(previous);
  // The window texts the map choice kept go with them: a new start selects afresh.
  free_focus_text_buffers();
}

namespace {

// During an action wait: installed without announcement.
void install_situation_quietly(Situation* situation) {
  install_situation(situation);
  if (current_situation == nullptr) return;
  current_situation->update_focus();
  focus_stage_links().flush_magnifier_update(1);
  current_situation->fresh = 0;
}

int has_current_situation() { return current_situation != nullptr; }

int current_reading_mode() {
  return current_situation != nullptr ? static_cast<int>(current_situation->reading_mode) : 0;
}

}  // namespace

void fill_reader_situation_links(READER_SITUATION_LINKS* links) {
  links->take_new_situation = take_new_situation;
  links->install_situation_quietly = install_situation_quietly;
  links->release_reader_situations = release_reader_situations;
  links->has_current_situation = has_current_situation;
  links->current_reading_mode = current_reading_mode;
}
