// Taking a situation from detection: the base of comparison, the new current reader
// situation with the state carried over, the pending command and the operations that speak
// the change.
#include <string.h>

#include "qvl_mem.h"
#include "mstring.h"
#include "reader_links.h"
#include "reader_state.h"
#include "reader_pools.h"
#include "output_map_selection.h"
#include "reader_situation.h"
#include "focus_stage_links.h"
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

// Chooses which older situation the new one is compared with.
BaseChoice choose_base(Situation* situation) {
  BaseChoice choice;
  ReaderSituation* current = current_situation;
  if (carries_work_keys(situation) || (current != nullptr && current->key_caused)) {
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
  }
  pool_management();
  newdel_memory_heap_management();
}

void release_reader_situations() {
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
