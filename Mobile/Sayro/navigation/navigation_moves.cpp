// Moving the reading cursor: the refresh before a move, the move by a movement code (the
// control first, the searches, the marked area, the cursor's own navigation), and the focus
// stages after it.
#include <windows.h>

#include "area.h"
#include "links_tables.h"
#include "focus.h"
#include "focus_announcement.h"
#include "focus_info.h"
#include "navigation.h"
#include "navigation_internal.h"
#include "operations_engine.h"
#include "reader_situation.h"
#include "reading_cursor.h"
#include "situation.h"

DWORD reader_refresh_word = 0;

namespace {

constexpr DWORD OPERATION_SAY_CHARACTER_PLACE = 176;
constexpr DWORD EDIT_MOVE_SENTENCE = 16;
constexpr DWORD EDIT_MOVE_PARAGRAPH = 17;

void nothing() {}
void no_hold(DWORD) {}
int answer_0() { return 0; }
int no_link(Area*) { return 0; }
constexpr NAVIGATION_LINKS default_links = {nothing, no_hold, answer_0, nothing, no_link};
NAVIGATION_LINKS installed_links = default_links;

bool is_search(DWORD code) { return code == MOVE_SEARCH_TEXT || code == MOVE_SEARCH_CRITERIA; }

// A control reader's control takes the moves first.
VirtualFocus* control_reader_first(ReaderSituation* rs) {
  if ((rs->mode_flags & MODE_CONTROL_FIRST) == 0) return nullptr;
  Focus* control = rs->current_info.control_area != nullptr ? rs->current_info.focus : nullptr;
  return control != nullptr && control->CompareType() >= 100 ? control->get_virtualfocus() : nullptr;
}

// Set when a control reader's control took the key itself: the reader moved nothing.
bool control_took_key = false;

// The control takes the move first while the mode asks for it; -1 when the move goes on.
int offer_to_control(ReaderSituation* rs, VirtualFocus* cursor, DWORD code) {
  if ((rs->mode_flags & MODE_CONTROL_FIRST) == 0) return -1;
  Focus* control = rs->current_info.control_area != nullptr ? rs->current_info.focus : nullptr;
  if (control == nullptr) return -1;
  VirtualFocus* reader = control->CompareType() >= 100 ? control->get_virtualfocus() : nullptr;
  if (reader != nullptr) {
    int answer = reader->move_in_control(rs, code);
    control_took_key = answer == 1;
    if (answer == 1) return 0;
    if (answer == 2) return 10;
  } else if (cursor->VirtualFocus::move_in_control(rs, code) != 0) {
    return 0;
  }
  rs->mode_flags &= ~MODE_CONTROL_FIRST;
  rs->update_focus();
  return -1;
}

// The at-character flag and the edit movement code by the navigation's result.
int take_navigation_result(ReaderSituation* rs, VirtualFocus* cursor, int result) {
  switch (result) {
    case 1: case 2: case 3: cursor->at_character = 0; break;
    case 4: case 5: cursor->at_character = 1; break;
    case 7:
      rs->edit_movement = EDIT_MOVE_SENTENCE;
      cursor->at_character = 1;
      break;
    case 8:
      rs->edit_movement = EDIT_MOVE_PARAGRAPH;
      cursor->at_character = 1;
      break;
    case 11:
      run_operation_and_speak(OPERATION_SAY_CHARACTER_PLACE, nullptr, 0, 0, 0);
      cursor->at_character = 1;
      break;
    default: cursor->at_character = 0; break;
  }
  return result;
}

int navigate_cursor(ReaderSituation* rs, VirtualFocus* cursor, DWORD code) {
  int result = cursor->navigate(rs, code);
  if (result == 9) result = move_within_line(cursor, rs, code);
  if (result == 0) return 0;
  return take_navigation_result(rs, cursor, result);
}

}  // namespace

const NAVIGATION_LINKS& navigation_links() { return installed_links; }

void set_navigation_links(const NAVIGATION_LINKS* links) {
  installed_links = default_links;
  if (links == nullptr) return;
  if (links->magnifier_forget_caret) installed_links.magnifier_forget_caret = links->magnifier_forget_caret;
  if (links->magnifier_hold) installed_links.magnifier_hold = links->magnifier_hold;
  if (links->page_search_dialog_open) installed_links.page_search_dialog_open = links->page_search_dialog_open;
  if (links->forget_page_search_dialog) installed_links.forget_page_search_dialog = links->forget_page_search_dialog;
  if (links->follow_control_link) installed_links.follow_control_link = links->follow_control_link;
}

void refresh_current_situation() {
  if (current_situation == nullptr) return;
  if (current_situation->stale == 0 && (reader_refresh_word & READER_REFRESH_BIT) == 0) return;
  reader_refresh_word &= ~READER_REFRESH_BIT;
  install_situation(nullptr);
  if (current_situation != nullptr) current_situation->focus_find();
}

void update_focus_after_move(int result) {
  ReaderSituation* rs = current_situation;
  if (rs == nullptr) return;
  switch (result) {
    case 4: case 5: case 10: rs->focus_chain(); break;
    case 6: case 7: case 8: rs->update_focus(); break;
    default:
      rs->focus_locate();
      rs->focus_chain();
      break;
  }
}

void bring_cursor_into_view(int) {
  ReaderSituation* rs = current_situation;
  if (rs == nullptr) return;
  if ((rs->mode_flags & MODE_CONTROL_FIRST) != 0) {
    rs->mode_flags &= ~MODE_CONTROL_FIRST;
    rs->update_focus();
  }
  if (rs->current_cursor != nullptr) rs->current_cursor->scroll_into_view();
  installed_links.magnifier_forget_caret();
}

int move_reading_focus(ReaderSituation* rs, DWORD code) {
  VirtualFocus* cursor = rs->current_cursor;
  if (cursor == nullptr) return 0;
  int control = offer_to_control(rs, cursor, code);
  if (control >= 0) return control;
  cursor = rs->current_cursor;
  if (cursor == nullptr) return 0;
  if (is_search(code)) return search_move(rs, cursor, code);
  if (code == MOVE_MARKED_AREA) {
    Area* marked = marked_area();
    return marked != nullptr ? place_cursor_at_found(rs, marked, 2, SCOPE_WINDOW) : 0;
  }
  return navigate_cursor(rs, cursor, code);
}

namespace {

constexpr DWORD MOVE_NEXT_LINK = 0;
constexpr DWORD MOVE_PREVIOUS_LINK = 1;

// A window's cursor whose link or heading move found nothing stays where it was: where the
// window shows no focus (the home screen, a document view) what is said is the end (forwards)
// or the line again (backwards), not the window read anew. Over a window with a focus the move
// step says the end or the element with its state itself; a cursor that claims the focus (a web
// page's) and a control's reader say their own ends.
void note_move_that_found_nothing(ReaderSituation* rs, DWORD code) {
  VirtualFocus* cursor = rs->current_cursor;
  if (cursor == nullptr || (cursor->mode & VF_CLAIMS_FOCUS) != 0 || cursor->is_control_reader()) return;
  const Focus* focus = rs->chosen_focus;
  if (focus != nullptr && (focus->state & FOCUS_STATUS_NO_FOCUS) == 0) return;
  bool forwards;
  if (code == MOVE_SEARCH_CRITERIA && criteria_search_slot != nullptr)
    forwards = criteria_search_slot->direction == SEARCH_FORWARD;
  else if (code == MOVE_NEXT_LINK || code == MOVE_PREVIOUS_LINK)
    forwards = code == MOVE_NEXT_LINK;
  else
    return;
  rs->movement_unit = forwards ? UNIT_END_OF_PAGE : UNIT_ELEMENT_AGAIN;
}

}  // namespace

int move_reading_cursor(DWORD code, int speak) {
  if (current_situation == nullptr || current_situation->reading_mode == READ_PHYSICAL_FOCUS)
    return 0;
  // A key that the control may take itself changes the application, whose next drawing says
  // the change: the reader's place before the key is the base that drawing is compared with, so
  // that nothing already said is said again.
  bool control_first = control_reader_first(current_situation) != nullptr;
  if (control_first) current_situation->stale = 1;
  refresh_current_situation();
  if (current_situation == nullptr) return 0;
  if (control_first) current_situation->update_focus();
  control_took_key = false;
  int result = move_reading_focus(current_situation, code);
  if (result == 0 && speak && current_situation != nullptr) note_move_that_found_nothing(current_situation, code);
  bool speaks_after = is_search(code) ? result != 0 : result != 0 && result != 10 && result != 11;
  if (speaks_after && speak) bring_cursor_into_view(result);
  // The place the control took the key at stays as it was found before the key, whatever the
  // application has done with it since.
  if (!control_took_key) update_focus_after_move(result);
  // What the cursor reaches now is announced from this situation: the next move is compared
  // with it, not with the situation before this move.
  if (current_situation != nullptr) current_situation->stale = 1;
  return result;
}

int find_by_text_record(OPERATION_MARKER* record, int speak) {
  text_search_slot = record;
  int result = move_reading_cursor(MOVE_SEARCH_TEXT, speak);
  text_search_slot = nullptr;
  return result;
}

int find_by_criteria(OPERATION_AREA* record, int speak) {
  criteria_search_slot = record;
  int result = move_reading_cursor(MOVE_SEARCH_CRITERIA, speak);
  criteria_search_slot = nullptr;
  return result;
}

int go_to_marked_area() { return move_reading_cursor(MOVE_MARKED_AREA, 0); }

int focus_move_live(DWORD code) {
  ReaderSituation* rs = current_situation;
  if (rs == nullptr || rs->reading_mode != READ_PHYSICAL_FOCUS) return 0;
  Focus* focus = rs->current_info.focus;
  if (focus == nullptr) return 0;
  int result = focus->move_live(rs, code);
  if (result == 7) rs->key_caused = EDIT_MOVE_SENTENCE;
  if (result == 8) rs->key_caused = EDIT_MOVE_PARAGRAPH;
  return result;
}

LINKS_TABLE navigation_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(NAVIGATION_LINKS, magnifier_forget_caret),
      LINK_ENTRY_OF(NAVIGATION_LINKS, magnifier_hold),
      LINK_ENTRY_OF(NAVIGATION_LINKS, page_search_dialog_open),
      LINK_ENTRY_OF(NAVIGATION_LINKS, forget_page_search_dialog),
      LINK_ENTRY_OF(NAVIGATION_LINKS, follow_control_link)};
  return links_table("NAVIGATION_LINKS", installed_links, default_links, entries);
}
