// execute_action: one step of an action by its type. The types with their own reader part
// go through ACTION_EXECUTOR_LINKS; a type whose part is not linked reports 0.
#include "action_executor.h"
#include "links_tables.h"

#include <string.h>

#include <new>

#include "announcements.h"
#include "area_description.h"
#include "focus_announcement.h"
#include "heap_strings.h"
#include "keyboard_modes.h"
#include "mchar.h"
#include "operation.h"
#include "operations_engine.h"
#include "option_links.h"
#include "options.h"
#include "reader_contract.h"
#include "reader_windows.h"
#include "reader_dispatch.h"
#include "reader_levels.h"
#include "reader_links.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "say_functions.h"
#include "speech_server_link.h"
#include "spoken_history.h"
#include "text_filter.h"
#include "utterance.h"
#include "verbosity.h"

namespace {

const ACTION_EXECUTOR_LINKS default_links = [] {
  ACTION_EXECUTOR_LINKS links{};
  links.stop_speech = stop_speech;
  links.speak_focus_change = speak_focus_change;
  return links;
}();
ACTION_EXECUTOR_LINKS installed_links = default_links;

// A type-22 step of value FOLLOW_SAYS_TAKEN_CURSOR found the reading cursor taken already: the
// next type-21 step says it as when it was taken.
bool cursor_asked_again = false;

// The arguments every type may use.
struct Step {
  UString* utterance;
  List2* newest_filter;
  DWORD* result;
  Operation* op;
  DWORD* press_count;
  const ACTION_EXECUTOR_LINKS& links;
};

DWORD status_of(int succeeded) { return succeeded ? STEP_DONE : STEP_FAILED; }

bool in_reading_mode() {
  return current_situation != nullptr && current_situation->reading_mode == READ_READING_CURSOR;
}

int speaks(const Step& s) { return (s.op->op.flags & FLAG_MOVE_QUIETLY) == 0; }

DWORD option_part(const Operation* op) { return op->op.max >> 16; }
DWORD option_bit(const Operation* op) { return op->op.max & 0xFFFF; }

void add_owned_text(UString* utterance, WCHAR* text) {
  if (text == nullptr) return;
  if (*text != 0) utterance->add_text(text, 0);
  DeleteString(&text);
}

// ---- Types done here or by parts that exist ----

// Type 1: an entry outside the table, like the empty one, calls nothing.
DWORD say_function_step(const Step& s) {
  DWORD entry = s.op->op.param;
  if (entry >= 1 && entry <= SAY_FUNCTION_COUNT)
    run_say_function(static_cast<int>(entry), s.utterance, current_situation);
  return STEP_DONE;
}

DWORD option_step(const Step& s) {
  Operation* op = s.op;
  DWORD id = op->op.param;
  switch (op->op.id) {
    case 6: toggle_option(id, option_part(op), option_bit(op)); break;
    case 7:
      announce_option(id, s.utterance, option_part(op), option_bit(op));
      *s.result = 0;
      break;
    case 8: {
      LONG value = static_cast<LONG>(op->op.value);
      operation_value_in_range(op, &value);
      set_option(id, value, option_part(op), option_bit(op));
      break;
    }
    case 9: next_option_value(id, option_part(op), option_bit(op)); break;
    default: previous_option_value(id, option_part(op), option_bit(op)); break;
  }
  return STEP_DONE;
}

// Type 13: the press count chooses among multops; without a press count (a step of an
// operation that a type-13 step started) the first is run, as for a first press.
DWORD press_count_step(const Step& s) {
  const OPERATION_MULTIPLE& mult = s.op->mult;
  DWORD index = 0;
  if (s.press_count != nullptr) {
    if (*s.press_count >= mult.multcount) *s.press_count = 0;
    index = *s.press_count;
  }
  if (mult.multcount == 0 || index >= MULTIPLE_OPERATIONS) return STEP_NOTHING_DONE;
  *s.result = run_operation(s.utterance, mult.multops[index], nullptr, 0, 1, *s.result, nullptr);
  return STEP_NOTHING_DONE;
}

DWORD delete_newest_filter(const Step& s) {
  List2* newest = s.utterance->filter_tail;
  if (newest != nullptr && newest != s.newest_filter) delete newest;
  return STEP_DONE;
}

DWORD announcement_step(const Step& s) {
  levels& record = s.utterance->current_levels;
  record.announce_bits = s.op->op.param;
  record.announce_mask = s.op->op.flags;
  DWORD bits = s.op->op.value;
  if (bits == 0) return STEP_DONE;
  clear_announced_attributes(&s.utterance->announced_attributes, bits);
  if (current_situation != nullptr)
    clear_announced_attributes(reinterpret_cast<MCHAR*>(current_situation->attribute_state), bits);
  return STEP_DONE;
}

DWORD wait_step(const Step& s) {
  const OPERATION_WAIT& wait = s.op->wait;
  ACTION_WAIT action = {wait.min_wait, wait.max_wait, wait.wait_for_object, s.op};
  return run_action_wait(&action) == ACTION_WAIT_DONE ? STEP_DONE : STEP_FAILED;
}

bool utterance_grew(const UString* utterance, DWORD blocks_before, const MCharRun* run_before) {
  return utterance->block_count != blocks_before || utterance->pending_run != run_before;
}

// Type 58: one verbosity state of the focus area.
DWORD verbosity_state_step(const Step& s) {
  DWORD code = s.op->op.param & 0xFFFF;
  if (!is_verbosity_state(code) || current_situation == nullptr) return STEP_FAILED;
  Area* area = current_situation->current_info.focus_area;
  AreaVerbosity* entry = area != nullptr ? verbosity_entry_of_area(area) : nullptr;
  if (entry == nullptr) return STEP_FAILED;
  DWORD blocks = s.utterance->block_count;
  const MCharRun* run = s.utterance->pending_run;
  describe_area_by_verbosity(current_situation, s.utterance, entry, area, 1, nullptr, nullptr, 255,
                             255, code);
  return status_of(utterance_grew(s.utterance, blocks, run));
}

DWORD failed_step_text(const Step& s) {
  Operation* failed = operations_engine.last_failed_step;
  if (s.links.operation_text == nullptr) return STEP_NOTHING_DONE;
  if (failed != nullptr) add_owned_text(s.utterance, s.links.operation_text(failed, 1));
  return STEP_DONE;
}

DWORD operation_name_text(const Step& s) {
  if (s.links.action_id_text == nullptr) return STEP_NOTHING_DONE;
  add_owned_text(s.utterance, s.links.action_id_text(operations_engine.current_operation));
  return STEP_DONE;
}

DWORD history_step(const Step& s) {
  history_commit();
  switch (s.op->op.param) {
    case 0: return status_of(history_go_newest());
    case 1: return status_of(history_go_oldest());
    case 2: return status_of(history_go_older());
    case 3: return status_of(history_go_newer());
    case 4: return status_of(history_replay());
    case 5: spoken_history.replaying = true; return STEP_DONE;
    case 6: return status_of(history_go_last_spoken());
    default: return STEP_FAILED;
  }
}

DWORD special_command_step(const Step& s) {
  if (reader_windows.reader_window == nullptr) return STEP_NOTHING_DONE;
  PostMessageW(reader_windows.reader_window, WM_READER_EVENT, RSIT_SPECIAL_COMMAND,
               static_cast<LPARAM>(s.op->op.param));
  return STEP_NOTHING_DONE;
}

// ---- Types of parts reached through the links ----

// A call through a link that may be missing: 0 without it, else 1 or 2 by its answer.
template <class Call>
DWORD linked(bool present, Call call) {
  if (!present) return STEP_NOTHING_DONE;
  return status_of(call());
}

// The moving types act only in reading mode (66 only outside it).
template <class Call>
DWORD in_reading(bool present, bool wanted_mode, Call call) {
  if (!present) return STEP_NOTHING_DONE;
  if (in_reading_mode() != wanted_mode) return STEP_FAILED;
  return status_of(call());
}

DWORD navigation_step(const Step& s) {
  const ACTION_EXECUTOR_LINKS& l = s.links;
  Operation* op = s.op;
  DWORD param = op->op.param;
  UString* u = s.utterance;
  switch (op->op.id) {
    case 20: return in_reading(l.move_reading_focus, true, [&] { return l.move_reading_focus(param, u, speaks(s)); });
    case 22: {
      bool taken = in_reading_mode();
      DWORD status = linked(l.follow_physical_focus, [&] { return l.follow_physical_focus(param); });
      cursor_asked_again = op->op.value == FOLLOW_SAYS_TAKEN_CURSOR && taken && in_reading_mode();
      return status;
    }
    case 25: return in_reading(l.move_to_marker, true, [&] { return l.move_to_marker(op, u, speaks(s)); });
    case 26: return linked(l.activate_at_focus, [&] { return l.activate_at_focus(param); });
    case 27: return in_reading(l.move_by_group, true, [&] { return l.move_by_group(op, u, speaks(s)); });
    case 33: return linked(l.marker_search, [&] { return l.marker_search(param + 1, u); });
    case 37: return in_reading(l.move_reading_focus, true, [&] { return l.move_reading_focus(38, u, 0); });
    case 38: return linked(l.run_marked_areas, [&] { return l.run_marked_areas(u); });
    case 43: return linked(l.search_step_marker, [&] { return l.search_step_marker(op, u); });
    case 45: return linked(l.mouse_button_down, [&] { return l.mouse_button_down(param); });
    case 46: return linked(l.mouse_button_up, [&] { return l.mouse_button_up(); });
    case 57: return in_reading(l.speak_reading_place, true, [&] { return l.speak_reading_place(u); });
    case 66: return in_reading(l.move_focus_live, false, [&] { return l.move_focus_live(param); });
    default: return linked(l.copy_focus_to_clipboard, [&] { return l.copy_focus_to_clipboard(); });
  }
}

DWORD elements_list_step(const Step& s) {
  const ACTION_EXECUTOR_LINKS& l = s.links;
  DWORD param = s.op->op.param;
  switch (s.op->op.id) {
    case 50: return linked(l.start_elements_list, [&] { return l.start_elements_list(0); });
    case 51: return linked(l.collect_elements, [&] { return l.collect_elements(param, 0); });
    case 52: return linked(l.elements_list_add_focus, [&] { return l.elements_list_add_focus(); });
    case 53: return linked(l.show_elements_list, [&] { return l.show_elements_list(); });
    case 56: return linked(l.collect_elements, [&] { return l.collect_elements(param, 1); });
    case 60: return linked(l.start_elements_list_by_id, [&] { return l.start_elements_list_by_id(param); });
    default:
      return linked(l.start_elements_list, [&] {
        return param >= 1 && param <= ELEMENT_KINDS && l.start_elements_list(param);
      });
  }
}

DWORD key_mode_step(const Step& s) {
  const ACTION_EXECUTOR_LINKS& l = s.links;
  DWORD param = s.op->op.param;
  static const DWORD param_mode_commands[] = {CMD_SMART_PARAM_UP, CMD_SMART_PARAM_DOWN,
                                              CMD_SMART_PARAM_ENTER};
  switch (s.op->op.id) {
    case 71:
      return linked(l.select_param_mode,
                    [&] { return param < KEY_MODES && l.select_param_mode(param, s.utterance); });
    case 72:
      return linked(l.say_status_item,
                    [&] { return param < STATUS_ITEMS && l.say_status_item(param, s.utterance); });
    case 81:
      // Run quietly (second argument 1), as the parameter-adjust mode's callers do.
      if (param >= 3) return STEP_FAILED;
      reader_settings_links.param_mode_command(param_mode_commands[param], 1);
      return STEP_DONE;
    default:
      if (l.toggle_key_describe_mode == nullptr) return STEP_NOTHING_DONE;
      l.toggle_key_describe_mode();
      return STEP_DONE;
  }
}

// Type 15: a filter rule with the step's text filter record.
DWORD char_filter_step(const Step& s) {
  auto* rule = new (std::nothrow) TextFilterRule(nullptr, nullptr);
  if (rule == nullptr) return STEP_FAILED;
  rule->filter = s.op->attr;
  s.utterance->add_char_filter(rule);
  return STEP_DONE;
}

DWORD speak_focus_change_step(const Step& s);

DWORD run_step(const Step& s) {
  Operation* op = s.op;
  UString* u = s.utterance;
  switch (op->op.id) {
    case 1: return say_function_step(s);
    case 3:
      s.links.stop_speech();
      *s.result = 0;
      return STEP_DONE;
    case 4: u->current_levels.level_row = op->op.param; return STEP_DONE;
    case 5:
      if (op->op.text != nullptr)
        u->add_chars(op->op.text, &text_levels, LANGUAGE_CHOICE_VOICE, 0, 0);
      *s.result = 0;
      return STEP_DONE;
    case 6: case 7: case 8: case 9: case 10: return option_step(s);
    case 12:
      if (op->op.param < PROMPT_STEP_LIMIT)
        u->add_prompt(static_cast<int>(PROMPT_STEP_BASE + op->op.param), 0);
      return STEP_NOTHING_DONE;
    case 13: return press_count_step(s);
    case 14:
      *s.result = run_operation(u, op->op.param, s.press_count, 0, 1, *s.result, nullptr);
      return STEP_NOTHING_DONE;
    case 15: return char_filter_step(s);
    case 16: return delete_newest_filter(s);
    case 19: return announcement_step(s);
    case 21: return speak_focus_change_step(s);
    case 20: case 22: case 25: case 26: case 27: case 33: case 37: case 38: case 43: case 45:
    case 46: case 57: case 66: case 80:
      return navigation_step(s);
    case 24:
      if (s.links.magnifier_follow_situation == nullptr) return STEP_NOTHING_DONE;
      s.links.magnifier_follow_situation();
      return STEP_DONE;
    case 28: pass_key_through(op->op.param, op->op.value, 0); return STEP_DONE;
    case 34: return wait_step(s);
    case 44: u->set_level(op->op.param + 2); return STEP_NOTHING_DONE;
    case 50: case 51: case 52: case 53: case 56: case 60: case 61: return elements_list_step(s);
    case 58: return verbosity_state_step(s);
    case 62: return failed_step_text(s);
    case 64: return operation_name_text(s);
    case 67:
      if (op->op.text != nullptr) append_operation_log(op->op.text);
      return STEP_DONE;
    case 68: return STEP_DONE;
    case 70: return special_command_step(s);
    case 71: case 72: case 81: case 82: return key_mode_step(s);
    case 75: return history_step(s);
    case 76: return say_hotkey_mode_help(u) ? STEP_DONE : STEP_NOTHING_DONE;
    case 78: case 79: return STEP_FAILED;
    default: return STEP_NOTHING_DONE;
  }
}

// ---- Type 21: speaking the focus change ----

// The mode-change operation found for S; the settings' default action without steps is none.
Action* mode_change_action_for(ReaderSituation* situation) {
  Action* found = find_operation_for_situation(OPERATION_MODE_CHANGE, situation, reader_settings);
  return action_has_steps(found) ? found : nullptr;
}

void run_mode_change(const Step& s, ReaderSituation* situation) {
  Action* found = mode_change_action_for(situation);
  Action* remembered = operations_engine.mode_change_action;
  if (remembered != nullptr && remembered != found) {
    mode_change_flag = 1;
    operations_engine.mode_change_action = found;
    run_operation(s.utterance, OPERATION_MODE_CHANGE, nullptr, 0, 1, *s.result, found);
    if (found != nullptr && mode_change_flag) mode_change_flag = 0;
  } else {
    operations_engine.mode_change_action = found;
    if (found == nullptr) mode_change_flag = 1;
    else run_operation(s.utterance, OPERATION_MODE_CHANGE, nullptr, 0, 1, *s.result, found);
  }
}

DWORD announce_change(const Step& s, ReaderSituation* situation, int mode_changed) {
  int said = s.links.speak_focus_change(situation, s.utterance, mode_changed);
  situation->fresh = 0;  // announced
  *s.result = 1;
  return status_of(said);
}

DWORD speak_focus_change_step(const Step& s) {
  ReaderSituation* situation = current_situation;
  if (s.links.speak_focus_change == nullptr || situation == nullptr) return STEP_NOTHING_DONE;
  if ((situation->mode_flags & MODE_DOCUMENT_READ) != 0) {
    int ends = s.links.continuous_reading_ends_here == nullptr ? 1 : s.links.continuous_reading_ends_here(situation);
    if (ends == READING_ENDED_FOCUS_SAID) return STEP_DONE;
    // A stop installs the situation again: the focus change spoken is the new one's.
    if (ends != 0) return current_situation != nullptr ? announce_change(s, current_situation, 0) : STEP_DONE;
    if (s.links.keep_reading_cursor_place != nullptr)
      s.links.keep_reading_cursor_place(situation, s.utterance);
    return STEP_DONE;
  }
  mode_change_flag = 0;
  // The reading cursor asked for again: its mode and its place are said as when it was taken,
  // though neither changed, so that the user hears where it is.
  bool again = cursor_asked_again;
  cursor_asked_again = false;
  DWORD code = focus_mode_code(situation->reading_mode, situation->mode_flags);
  if (operations_engine.focus_change_speech && (again || code != operations_engine.recorded_focus_mode)) {
    run_mode_change(s, situation);
    operations_engine.recorded_focus_mode = code;
  }
  // Over a window that shows no focus (the home screen, a document view) the cursor's line is
  // said again alone, not the window read anew from its top.
  bool line_again = again && situation->movement_unit == UNIT_ELEMENT_AGAIN;
  ReaderSituation* before = again && !line_again ? situation->previous : nullptr;
  if (before != nullptr) before->forced_change = 1;
  DWORD status = announce_change(s, situation, mode_change_flag);
  if (before != nullptr) before->forced_change = 0;
  return status;
}

}  // namespace

const ACTION_EXECUTOR_LINKS& action_executor_links() { return installed_links; }

void set_action_executor_links(const ACTION_EXECUTOR_LINKS* links) {
  installed_links = links != nullptr ? *links : default_links;
  if (installed_links.stop_speech == nullptr) installed_links.stop_speech = stop_speech;
  if (installed_links.speak_focus_change == nullptr)
    installed_links.speak_focus_change = speak_focus_change;
}

DWORD execute_action(UString* utterance, List2* newest_filter, DWORD* result, Operation* step,
                     DWORD* press_count) {
  Step s{utterance, newest_filter, result, step, press_count, installed_links};
  DWORD status = run_step(s);
  utterance->flush();
  return status;
}

void fill_action_executor_links(OPERATIONS_ENGINE_LINKS* links) { links->execute_action = execute_action; }
void fill_action_executor_links(ACTION_EXECUTOR_LINKS* own) { own->toggle_key_describe_mode = toggle_key_describe_mode; }

LINKS_TABLE action_executor_links_table() {
  // Every entry starts null (skipped) but the two the executor has itself.
  static constexpr ACTION_EXECUTOR_LINKS none = {};
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, speak_focus_change),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, continuous_reading_ends_here),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, keep_reading_cursor_place),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, move_reading_focus),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, follow_physical_focus),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, move_to_marker),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, activate_at_focus),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, move_by_group),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, marker_search),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, run_marked_areas),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, search_step_marker),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, mouse_button_down),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, mouse_button_up),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, speak_reading_place),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, move_focus_live),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, copy_focus_to_clipboard),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, magnifier_follow_situation),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, start_elements_list),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, start_elements_list_by_id),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, collect_elements),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, elements_list_add_focus),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, show_elements_list),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, select_param_mode),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, say_status_item),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, toggle_key_describe_mode),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, operation_text),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, action_id_text),
      LINK_ENTRY_OF(ACTION_EXECUTOR_LINKS, stop_speech)};
  return links_table("ACTION_EXECUTOR_LINKS", installed_links, none, entries);
}
