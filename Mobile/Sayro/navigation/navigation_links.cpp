// Navigation and activation's entries where the reader's other parts reach them: the action
// executor's types 20 to 80, the operations engine's selection, pointer and monitor entries,
// the options' refresh and selection entries, the find and menu-letter special commands and
// the action wait's object search.
#include "action_executor.h"
#include "control_reader.h"
#include "focus_stage_links.h"
#include "navigation.h"
#include "operation.h"
#include "operations_engine.h"
#include "option_links.h"
#include "reader_links.h"
#include "reader_situation.h"
#include "reading_cursor.h"

namespace {

int move_step(DWORD code, UString*, int speak) { return move_reading_cursor(code, speak); }
int follow_step(DWORD code) { return follow_physical_focus(code, 1); }
int text_search_step(const Operation* step, UString*, int speak) {
  return find_by_text_record(const_cast<OPERATION_MARKER*>(&step->marker), speak);
}
int criteria_step(const Operation* step, UString*, int speak) {
  return find_by_criteria(const_cast<OPERATION_AREA*>(&step->area), speak);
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
  links->activate_at_focus = activate_at_focus;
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
