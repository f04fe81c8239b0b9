// The page reader's moves: the server's cursor by element, by link or control and by element
// kind, the search by area type, scrolling the element into view, the focus information, moves
// inside an edit field and finding text.
#include "page_reader.h"

#include <new>

#include <wchar.h>

#include "action_executor.h"
#include "area.h"
#include "continuous_reading.h"
#include "focus_info.h"
#include "mstring.h"
#include "navigation.h"
#include "operation.h"
#include "qvl_mem.h"
#include "reader_levels.h"
#include "reader_windows.h"
#include "reader_situation.h"
#include "render.h"
#include "text_runs.h"
#include "text_search_record.h"
#include "utterance.h"

namespace {

enum MOVE_RESULT : int {
  NOT_MOVED = 0,
  MOVED_BACK = 1,
  MOVED_ON = 2,
  MOVED_BY_KIND = 6,
  MOVED_TO_BLOCK = 8,
  STAYS = 9,
  FIND_SHOWN = 11,
};

enum MOVEMENT_CODE : DWORD {
  NEXT_LINK = 0,
  PREVIOUS_LINK = 1,
  NEXT_ELEMENT = 2,
  PREVIOUS_ELEMENT = 3,
  RIGHT = 4,
  LEFT = 5,
  FIND = 6,
  TOP = 10,
  BOTTOM = 11,
  NEXT_BLOCK = 29,
  PREVIOUS_BLOCK = 30,
  NEXT_OF_KIND = 33,
  PREVIOUS_OF_KIND = 34,
};

constexpr DWORD LABEL_MODE_NONE = 0;
constexpr DWORD PAGE_UP_SCAN = 0x80 + 0x49;
constexpr DWORD PAGE_DOWN_SCAN = 0x80 + 0x51;
constexpr long TINY_IMAGE = 3;
constexpr DWORD ELEMENT_MOVE_LIMIT = 20000;  // moves of a walk to an element, at most
constexpr DWORD END_LEVEL = 3;  // the level of the page's announcements
constexpr int QUEUED = 0;       // after what is being said
constexpr int AT_ONCE = 1;      // over what is being said: the answer to the key just pressed

bool stays_in_place(DWORD code) { return (code >= 4 && code <= 9 && code != FIND) || code == 25 || code == 26; }

// The next and previous commands of each element kind (kind 0 has none).
struct KIND_MOVES {
  DWORD next;
  DWORD previous;
};
const KIND_MOVES kind_moves[] = {
    {0, 0},
    {0, 0},
    {PAGE_CMD_NEXT_EDIT, PAGE_CMD_PREVIOUS_EDIT},
    {PAGE_CMD_NEXT_BLOCK, PAGE_CMD_PREVIOUS_BLOCK},
    {PAGE_CMD_NEXT_HEADING, PAGE_CMD_PREVIOUS_HEADING},
    {PAGE_CMD_NEXT_CHOICE, PAGE_CMD_PREVIOUS_CHOICE},
    {PAGE_CMD_NEXT_LIST_OR_TABLE, PAGE_CMD_PREVIOUS_LIST_OR_TABLE},
    {PAGE_CMD_NEXT_PLAIN, PAGE_CMD_PREVIOUS_PLAIN},
    {PAGE_CMD_NEXT_BUTTON, PAGE_CMD_PREVIOUS_BUTTON},
    {PAGE_CMD_NEXT_ITEM, PAGE_CMD_PREVIOUS_ITEM},
};
constexpr DWORD KIND_COUNT = sizeof(kind_moves) / sizeof(kind_moves[0]);

// The tags at which a move by element stops.
bool element_stop_tag(DWORD tag) {
  switch (tag) {
    case TAG_A: case TAG_BUTTON: case TAG_FIELDSET: case TAG_INPUT: case TAG_IMG: case TAG_LI:
    case TAG_SELECT: case TAG_TD: case TAG_TEXTAREA: case TAG_TH:
      return true;
    default:
      return false;
  }
}

bool link_or_control_tag(DWORD tag) {
  return tag == TAG_A || tag == TAG_AREA || tag == TAG_BUTTON || tag == TAG_SELECT || tag == TAG_TEXTAREA;
}

// The move kinds a search selects, in the order in which they decide.
struct SEARCH_MARK {
  AREA_TYPE types[3];
  DWORD kind;
};
const SEARCH_MARK search_marks[] = {
    {{HEADING, HEADING, HEADING}, KIND_HEADING},
    {{EDIT, EDIT, EDIT}, KIND_EDIT},
    {{RADIOCONTROL, CHECKBOX, LISTBOX}, KIND_CHOICE},
    {{ITEM, TABLE, TABLE}, KIND_LIST_OR_TABLE},
    {{LINK, BUTTON, BUTTON}, KIND_BUTTON},
    {{CELL, CELL, CELL}, KIND_ITEM},
};

bool selected(const OPERATION_AREA* record, AREA_TYPE type) {
  return type >= 0 && static_cast<size_t>(type) < sizeof(record->area_types) && record->area_types[type] != 0;
}

}  // namespace

// ---- Moves of the server's cursor ----

// Whether the element the server's cursor reached ends a move.
bool PageReader::stops_at_element(bool links_only) {
  DWORD tag = element_tag();
  DWORD kind = PAGE_TEXT_BLOCK;
  request_word(PAGE_CMD_ELEMENT_KIND, &kind);
  if (links_only && kind != PAGE_ELEMENT) return in_link();
  if (!links_only && kind == PAGE_TEXT_BLOCK) return tag != TAG_OPTION;
  if (tag == TAG_INPUT) return visible_input();
  if (links_only) return link_or_control_tag(tag);
  if (tag == TAG_IMG) return !tiny_image() || in_link();
  return element_stop_tag(tag);
}

bool PageReader::in_link() {
  DWORD answer = 0;
  return request_word(PAGE_CMD_IN_LINK, &answer) && answer != 0;
}

bool PageReader::visible_input() {
  WCHAR* type = nullptr;
  bool visible = request_input_type(&type) && _wcsicmp(type, u"hidden") != 0;
  qvl_delete(type);
  return visible;
}

// At most 3 by 3 pixels, or of no answered size: a spacer.
bool PageReader::tiny_image() {
  LONG size[2] = {};
  if (!request_value(PAGE_CMD_IMAGE_SIZE, size, sizeof size)) return true;
  return size[0] <= TINY_IMAGE && size[1] <= TINY_IMAGE;
}

// A move that finds no element to stop at takes the server's cursor back over the elements it
// passed, so that the user stays where the move started.
int PageReader::move_by_element(DWORD command, bool links_only) {
  DWORD passed = 0;
  while (request_status(command)) {
    if (stops_at_element(links_only)) return command == PAGE_CMD_NEXT ? MOVED_ON : MOVED_BACK;
    ++passed;
  }
  DWORD back = command == PAGE_CMD_NEXT ? PAGE_CMD_PREVIOUS : PAGE_CMD_NEXT;
  while (passed > 0 && request_status(back)) --passed;
  return NOT_MOVED;
}

// The page's records are numbered in page order: the walk goes back or on towards the index and
// stops once it has passed it.
bool PageReader::move_to_element(DWORD index) {
  DWORD here = PAGE_NO_ELEMENT;
  if (!request_word(PAGE_CMD_INDEX, &here) || here == PAGE_NO_ELEMENT) return false;
  if (here == index) return true;
  DWORD command = index < here ? PAGE_CMD_PREVIOUS : PAGE_CMD_NEXT;
  DWORD back = command == PAGE_CMD_NEXT ? PAGE_CMD_PREVIOUS : PAGE_CMD_NEXT;
  DWORD moves = 0, now = here;
  while (moves < ELEMENT_MOVE_LIMIT && request_status(command)) {
    ++moves;
    if (!request_word(PAGE_CMD_INDEX, &now)) break;
    if (now == index) return true;
    if (command == PAGE_CMD_PREVIOUS ? now < index : now > index) break;
  }
  while (moves > 0 && request_status(back)) --moves;
  return false;
}

void PageReader::read_element_again(ReaderSituation* rs) {
  char_index = 0;
  set_label_mode(LABEL_MODE_READ);
  if (rs != nullptr) rs->edit_movement = 1;
}

void PageReader::say_page_end() { speak_prompt(PROMPT_CONT_END_DOC2, END_LEVEL, AT_ONCE); }

// A forward move or find that reached nothing: the page's end is said, and the element the
// cursor stays on is not said again after it. The page keys take the reading cursor before they
// move, which would otherwise have the announcement after the key read that element anew.
void PageReader::say_page_end_and_stay() {
  say_page_end();
  set_label_mode(LABEL_MODE_UNCHANGED);
}

// The server answers a kind move that finds nothing (the next heading past the last) as done,
// with its cursor taken back to where the move started. Forwards, the page has no further
// element of the kind: that is said as Down past the last element says it, and the move ends
// there as Down's does (nothing moved), so that the element the cursor stays on is not said
// again. Backwards, the element there is read again.
int PageReader::move_by_kind(DWORD kind, bool backwards, ReaderSituation* rs) {
  if (kind == KIND_NONE || kind >= KIND_COUNT) return NOT_MOVED;
  const KIND_MOVES& moves = kind_moves[kind];
  DWORD before = PAGE_NO_ELEMENT;
  bool index_known = request_word(PAGE_CMD_INDEX, &before) && before != PAGE_NO_ELEMENT;
  if (!request_status(backwards ? moves.previous : moves.next)) return NOT_MOVED;
  page_reader_state.last_move_kind = kind;
  DWORD after = PAGE_NO_ELEMENT;
  if (index_known && request_word(PAGE_CMD_INDEX, &after) && after == before) {
    if (!backwards) {
      say_page_end_and_stay();
      return NOT_MOVED;
    }
    read_element_again(rs);
  }
  return kind == KIND_BLOCK ? MOVED_TO_BLOCK : MOVED_BY_KIND;
}

int PageReader::navigate(ReaderSituation* rs, DWORD code) {
  // The user moves on from the announcement.
  page_reader_state.announced_index = page_reader_state.first_text_index = PAGE_NO_ELEMENT;
  if (stays_in_place(code)) {
    set_label_mode(LABEL_MODE_READ);
    return STAYS;
  }
  int result = NOT_MOVED;
  switch (code) {
    case NEXT_LINK:
    case PREVIOUS_LINK:
      result = move_by_element(code == NEXT_LINK ? PAGE_CMD_NEXT : PAGE_CMD_PREVIOUS, true);
      // The next link past the last says that the page ends, as Down past the last element
      // does, and not the element the cursor stays on again; the previous link before the
      // first reads that element again.
      if (result == NOT_MOVED && code == NEXT_LINK) {
        say_page_end_and_stay();
        return result;
      }
      char_index = 0;
      set_label_mode(LABEL_MODE_NONE);
      if (result == NOT_MOVED) read_element_again(rs);
      return result;
    case NEXT_ELEMENT:
    case PREVIOUS_ELEMENT:
      result = move_by_element(code == NEXT_ELEMENT ? PAGE_CMD_NEXT : PAGE_CMD_PREVIOUS, false);
      // Down past the page's last element says that the page ends, each time, and not the last
      // element again: the user knows there is nothing more rather than hearing it repeated.
      // Reading on says the end of the text itself, once.
      if (result == NOT_MOVED && code == NEXT_ELEMENT) {
        if ((creation & VC_READING) == 0) say_page_end_and_stay();
        return result;
      }
      set_label_mode(LABEL_MODE_READ);
      if (rs != nullptr) rs->edit_movement = 1;
      char_index = 0;
      return result;
    case FIND:
      return show_find_dialog();
    case TOP:
    case BOTTOM:
      result = request_status(code == TOP ? PAGE_CMD_FIRST : PAGE_CMD_LAST) ? MOVED_BACK : NOT_MOVED;
      char_index = 0;
      set_label_mode(LABEL_MODE_READ);
      return result;
    case NEXT_BLOCK:
    case PREVIOUS_BLOCK:
      return move_by_kind(KIND_BLOCK, code == PREVIOUS_BLOCK, rs);
    case NEXT_OF_KIND:
    case PREVIOUS_OF_KIND:
      result = move_by_kind(page_reader_state.last_move_kind, code == PREVIOUS_OF_KIND, rs);
      set_label_mode(LABEL_MODE_READ);
      return result;
    default:
      return NOT_MOVED;
  }
}

int PageReader::move_into_area(Area*, void* target) {
  auto* record = static_cast<OPERATION_AREA*>(target);
  if (record == nullptr) return NOT_MOVED;
  DWORD kind = KIND_NONE;
  for (const SEARCH_MARK& mark : search_marks) {
    for (AREA_TYPE type : mark.types)
      if (selected(record, type)) kind = mark.kind;
    if (kind != KIND_NONE) break;
  }
  if (kind == KIND_NONE) {
    if (selected(record, TEXT)) return NOT_MOVED;
    kind = KIND_PLAIN;
  }
  return move_by_kind(kind, record->direction == 1, current_situation) != NOT_MOVED ? MOVED_BY_KIND : NOT_MOVED;
}

// ---- Scrolling, focus information and moves inside a field ----

int PageReader::scroll_into_view() {
  DWORD answer = request_answer_word(PAGE_CMD_SCROLL_INTO_VIEW);
  if (answer != 0) return static_cast<int>(answer);
  RECT element = {}, view = {};
  if (!request_rect(&element) || view_window == nullptr || !GetWindowRect(view_window, &view)) return 0;
  long height = view.bottom - view.top;
  if (height <= 0) return 0;
  int noted = 0;
  if (element.bottom < view.top) {
    for (long i = (view.top - element.bottom) / height + 1; i > 0; --i) pass_key_through(PAGE_UP_SCAN, 0, 0);
    noted = 1;
  }
  if (element.top > view.bottom) {
    for (long i = (element.bottom - view.bottom) / height + 1; i > 0; --i) pass_key_through(PAGE_DOWN_SCAN, 0, 0);
    return 2;
  }
  return noted;
}

// The area whose text reading on says for the element, as a move says it: its own text, a list
// item's link or text, a button's caption, a field's, box's or check box's label; null when the
// element shows no text (a button drawn as an icon, said by its kind alone).
Area* PageReader::reading_area() {
  Area* element = model_element();
  if (element == nullptr) return nullptr;
  if (select_box() && element->type == ITEM && element->parent_area() != nullptr) element = element->parent_area();
  auto has_text = [](const Area* area) { return area->text != nullptr && area->text->length > 0; };
  if ((element->type == TEXT || element->type == TEXTLINK) && has_text(element)) return element;
  if (element->labels_before == element && has_text(element)) return element;
  for (Area* child = element->first_child_area(); child != nullptr; child = child->next_area())
    if ((child->type == TEXT || child->type == TEXTLINK) && has_text(child)) return child;
  return nullptr;
}

// Reading on reads the runs of every element, a control's too: the runs of its reading area, or
// none for an element without text, so that nothing is taken for a blank line.
void PageReader::take_reading_runs(FocusInfo* info) {
  if (info->text_runs == nullptr) info->text_runs = new (std::nothrow) TextRuns;
  if (info->text_runs == nullptr) return;
  Area* said = reading_area();
  if (said == nullptr) {
    info->text_runs->release();
    return;
  }
  Area* line_start = info->line_start;
  info->line_start = said;
  info->text_runs->build_from_line(info, 1);
  info->line_start = line_start;
}

int PageReader::say_place_after_reading() {
  FocusInfo info;
  take_reading_runs(&info);
  UString utterance;
  utterance.set_level(END_LEVEL);
  if (info.text_runs != nullptr) say_text_runs(info.text_runs, &utterance, &text_levels, 0, -1, 0, nullptr, 0);
  if (DWORD kind = page_element_kind_prompt(element_kind)) utterance.add_prompt(static_cast<int>(kind), 0);
  utterance.flush();
  delete info.text_runs;
  info.text_runs = nullptr;
  if (utterance.block_count == 0) return 0;
  utterance.render(QUEUED);
  return 1;
}

void PageReader::get_focus_info(FocusInfo* info, DWORD flags) {
  take_focus_info(info, flags);
  if ((creation & VC_READING) != 0) take_reading_runs(info);
}

void PageReader::take_focus_info(FocusInfo* info, DWORD) {
  empty_loc(&info->loc);
  Area* under = object_area;
  bool text = under != nullptr && (under->type == TEXT || under->type == TEXTLINK);
  if (text && text_length >= 1) {
    info->focus_kind = FOCUS_KIND_TEXT;
    info->line_start = info->text_segment = under;
    // A select box's option is read as text, and the box is the control that interaction with
    // the control reaches (its Left and Right choose the option).
    if (select_box()) info->control_area = model_element();
    if (info->text_runs == nullptr) info->text_runs = new (std::nothrow) TextRuns;
    if (info->text_runs != nullptr) {
      info->text_runs->build_from_line(info, 1);
      bool at_caret = (creation & VC_NOT_CARRIED) != 0 || caret_in_field;
      info->segment_index = at_caret ? static_cast<long>(caret_position) : char_index;
      info->caret_index = info->text_runs->set_cursor_in_area(under, info->segment_index);
      // A caret after the field's last character stands past it, where the next typed one goes;
      // the runs' cursor, kept on a character, stops one short of it when the runs end there.
      if (at_caret && caret_position >= text_length && info->caret_index < info->segment_index &&
          info->caret_index + 1 == info->text_runs->char_count)
        ++info->caret_index;
    }
    info->selection_state = 0;
    info->gap_position = 0;
    return;
  }
  Area* element = model_element();
  if (!text && element != nullptr) {
    info->focus_kind = FOCUS_KIND_CONTROL;
    info->control_area = element;
    copy_loc(&info->loc, &element->loc.rectangle);
    info->line_start = nullptr;
    delete info->text_runs;
    info->text_runs = nullptr;
    return;
  }
  info->focus_kind = FOCUS_KIND_TEXT;
  info->line_start = info->text_segment = nullptr;
  delete info->text_runs;
  info->text_runs = nullptr;
  info->caret_index = 0;
  info->gap_position = 0;
}

void PageReader::set_char_position(TextRuns* runs, long index) {
  char_index = index;
  if (runs != nullptr) runs->set_cursor(index);
}

int PageReader::leave_field() {
  request_answer_word(PAGE_CMD_LEAVE_FIELD);
  return 0;
}

int PageReader::move_in_control(ReaderSituation* rs, DWORD code) {
  if (code == NEXT_ELEMENT || code == PREVIOUS_ELEMENT) {
    DWORD query = code == NEXT_ELEMENT ? PAGE_CMD_CARET_ON_LAST_LINE : PAGE_CMD_CARET_ON_FIRST_LINE;
    // The line queries fail without a request outside a text area.
    DWORD at_edge = 0;
    if (!request_word(query, &at_edge) || at_edge != 0) return leave_field();
    if (VirtualFocus::move_in_control(rs, code) == 0) return leave_field();
    if (!request_word(query, &at_edge)) return leave_field();
    return at_edge != 0 ? 1 : 2;
  }
  // A focused select box takes Left and Right itself: they choose the option before or after.
  if ((code == RIGHT || code == LEFT) && select_box()) {
    int moved = VirtualFocus::move_in_control(rs, code);
    return moved != 0 ? moved : leave_field();
  }
  if (code == RIGHT || code == LEFT) {
    bool at_end = code == RIGHT ? caret_position >= text_length : caret_position == 0;
    if (at_end) return 1;
    int moved = VirtualFocus::move_in_control(rs, code);
    return moved != 0 ? moved : leave_field();
  }
  return leave_field();
}

// ---- Finding text ----

int PageReader::show_find_dialog() {
  page_reader_state.search_text[0] = 0;
  if (!request_status(PAGE_CMD_MARK)) return NOT_MOVED;
  if (run_page_find_dialog(reader_windows.main_window) == IDCANCEL) page_reader_state.search_text[0] = 0;
  return FIND_SHOWN;
}

// The text the user typed for the find (the find command's record in the search slot): sought
// from the element after the reading cursor on, never from the mark of the page's own find
// dialog. Past the page's last element without it, the server's cursor stays where it was and
// the page's end is said, as a move past the last link or heading says it.
int PageReader::find_typed_text(const WCHAR* typed) {
  size_t length = wcslen(typed);
  if (length > PAGE_SEARCH_TEXT_LIMIT) length = PAGE_SEARCH_TEXT_LIMIT;
  DWORD found = 0;
  bool answered = request_value(PAGE_CMD_FIND_TEXT, &found, sizeof found, typed, static_cast<DWORD>(length * sizeof(WCHAR)));
  page_reader_state.announced_index = page_reader_state.first_text_index = PAGE_NO_ELEMENT;
  if (!answered || found == 0) {
    say_page_end_and_stay();
    return 0;
  }
  char_index = 0;
  set_label_mode(LABEL_MODE_READ);
  return 1;
}

int PageReader::find_text() {
  const auto* typed = reinterpret_cast<const TEXT_SEARCH_RECORD*>(text_search_slot);
  if (typed != nullptr && typed->flags == TEXT_SEARCH_PART_ANY_CASE && typed->pattern != nullptr && typed->pattern[0] != 0)
    return find_typed_text(typed->pattern);
  if (!request_status(PAGE_CMD_RETURN_TO_MARK)) return 0;
  const WCHAR* text = page_reader_state.search_text;
  size_t length = wcslen(text);
  if (length == 0) return 1;
  DWORD found = 0;
  if (!request_value(PAGE_CMD_FIND_TEXT, &found, sizeof found, text, static_cast<DWORD>(length * sizeof(WCHAR))))
    return 0;
  return static_cast<int>(found);
}
