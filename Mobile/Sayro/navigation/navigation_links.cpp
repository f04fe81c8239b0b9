// Navigation and activation's entries where the reader's other parts reach them: the action
// executor's types 20 to 80, the operations engine's selection, pointer and monitor entries,
// the options' refresh and selection entries, the find and menu-letter special commands and
// the action wait's object search.
#include "action_executor.h"
#include "continuous_reading.h"
#include "control_reader.h"
#include "document_focus.h"
#include "focus_stage_links.h"
#include "navigation.h"
#include "operation.h"
#include "operations_engine.h"
#include "option_links.h"
#include "options.h"
#include "reader_links.h"
#include "reader_situation.h"
#include "reading_cursor.h"
#include "say_functions.h"
#include "utterance.h"

namespace {

constexpr int SAY_BEFORE_LABEL = 20;
constexpr int SAY_FOCUS = 28;
constexpr int SPEECH_AT_ONCE = 1;

// The reading cursor's mode not said yet: taken by the key now running.
bool mode_unsaid(const ReaderSituation* rs) {
  return operations_engine.focus_change_speech != 0 &&
         focus_mode_code(rs->reading_mode, rs->mode_flags) != operations_engine.recorded_focus_mode;
}

// The reading cursor's element said again: its label, then itself with its kind and state.
void say_element_again(UString* utterance, ReaderSituation* rs) {
  run_say_function(SAY_BEFORE_LABEL, utterance, rs);
  run_say_function(SAY_FOCUS, utterance, rs);
}

// A move of a window's reading cursor that found nothing to go to changes nothing, which the
// focus announcement would not say: past the last, "end of page"; with none before, the element
// again. A cursor just taken by the key is said with its mode by that announcement instead.
void say_nothing_reached(bool forward, UString* utterance, int speak) {
  ReaderSituation* rs = current_situation;
  if (!speak || utterance == nullptr || rs == nullptr || rs->current_cursor == nullptr ||
      rs->current_cursor->CompareType() != DOCUMENT_COMPARE_TYPE)
    return;
  if (mode_unsaid(rs)) return;
  // The move's own unit says the end or the element again already (a window's cursor).
  if (rs->movement_unit == UNIT_END_OF_PAGE || rs->movement_unit == UNIT_ELEMENT_AGAIN) return;
  if (forward)
    utterance->add_prompt(PROMPT_CONT_END_DOC2, 0);
  else
    say_element_again(utterance, rs);
}

int move_step(DWORD code, UString* utterance, int speak) {
  int result = move_reading_cursor(code, speak);
  if (result == 0 && (code == MOVE_NEXT_OBJECT || code == MOVE_PREV_OBJECT))
    say_nothing_reached(code == MOVE_NEXT_OBJECT, utterance, speak);
  return result;
}
int follow_step(DWORD code) { return follow_physical_focus(code, 1); }

// Type 26: every activation says something at once. When the key took the reading cursor, the
// focus change says "reading cursor" and the element (or what the click changed already); else
// a click at the focus with a window's cursor says the element clicked, and what the program
// changes is said as it comes. A control reader's activation (a web page's) says what it brought
// itself.
int activate_step(DWORD code) {
  int result = activate_at_focus(code);
  ReaderSituation* rs = current_situation;
  if (result == 0 || rs == nullptr || last_activation_said_itself()) return result;
  if (mode_unsaid(rs)) {
    run_operation_and_speak(OPERATION_FOCUS_CHANGE, nullptr, 0, 0, 0);
  } else if (!last_activation_by_cursor() &&
             (rs->current_cursor == nullptr || !rs->current_cursor->is_control_reader())) {
    UString utterance;
    say_element_again(&utterance, rs);
    utterance.render(SPEECH_AT_ONCE);
  }
  return result;
}
int text_search_step(const Operation* step, UString*, int speak) {
  return find_by_text_record(const_cast<OPERATION_MARKER*>(&step->marker), speak);
}
int criteria_step(const Operation* step, UString* utterance, int speak) {
  int result = find_by_criteria(const_cast<OPERATION_AREA*>(&step->area), speak);
  if (result == 0) say_nothing_reached(step->area.direction == SEARCH_FORWARD, utterance, speak);
  return result;
}
int find_step(DWORD number, UString*) { return find_text_command(number, nullptr); }
int new_find_step(const Operation* step, UString*) { return find_text_command(0, &step->marker); }
int monitored_step(UString* utterance) { return speak_monitored_areas(utterance); }
int release_step() { return release_pointer_button(); }
// Type 57: the cursor's place as after a move without direction, then stages 1 and 2.
int cursor_place_step(UString*) {
  if (current_situation == nullptr || current_situation->reading_mode == READ_PHYSICAL_FOCUS)
    return 0;
  bring_cursor_into_view(3);
  if (current_situation == nullptr) return 0;
  current_situation->focus_locate();
  current_situation->focus_chain();
  return 1;
}
// The executor reads 2 as a failure; the copy's 2 says the clipboard refused the text.
int copy_step() { return CopyFocusToClipboard() == 1 ? 1 : 0; }

int button_held() { return held_pointer_button() >= 0 ? 1 : 0; }
void start_find_entry(int) { ask_find_text(); }
int awaited_object(const void* step) {
  return wait_object_search(&static_cast<const Operation*>(step)->marker);
}

// The sticky cursor is not chosen while navigation chooses the cursor again itself.
int rechoice_under_way() { return cursor_rechoice_active; }

}  // namespace

void fill_navigation_links(ACTION_EXECUTOR_LINKS* links) {
  links->move_reading_focus = move_step;
  links->follow_physical_focus = follow_step;
  links->move_to_marker = text_search_step;
  links->activate_at_focus = activate_step;
  links->move_by_group = criteria_step;
  links->marker_search = find_step;
  links->run_marked_areas = monitored_step;
  links->search_step_marker = new_find_step;
  links->mouse_button_down = press_pointer_button;
  links->mouse_button_up = release_step;
  links->speak_reading_place = cursor_place_step;
  links->move_focus_live = focus_move_live;
  links->copy_focus_to_clipboard = copy_step;
}

void fill_navigation_links(OPERATIONS_ENGINE_LINKS* links) {
  links->text_selection_state = text_selection_active;
  links->pointer_button_held = button_held;
  links->compare_monitor_marks = match_monitored_areas;
  links->mark_monitored_areas_handled = mark_monitored_areas_unchanged;
}

void fill_navigation_links(FOCUS_STAGE_LINKS* stages) {
  stages->pointer_button_held = button_held;
  stages->follow_focus_after_passed_key = follow_focus_after_passed_key;
}

void fill_navigation_links(OPTION_LINKS* entries) {
  entries->begin_text_selection = begin_text_selection;
  entries->end_text_selection = end_text_selection;
  entries->refresh_current_situation = refresh_current_situation;
  entries->update_focus_after_move = update_focus_after_move;
}

void fill_navigation_links(READER_COMMAND_LINKS* commands) {
  commands->start_text_entry = start_find_entry;
  commands->activate_menu_letter = first_letter_search;
}

void fill_navigation_links(READER_SITUATION_LINKS* situations) { situations->awaited_object_present = awaited_object; }

void fill_navigation_links(NAVIGATION_LINKS* readers) { readers->follow_control_link = follow_reader_link; }

void connect_navigation_probes() {
  set_cursor_switch_probe(rechoice_under_way);
  set_text_selection_probe(text_selection_active);
}
