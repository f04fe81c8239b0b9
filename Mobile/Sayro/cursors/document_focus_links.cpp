// The document cursor's other operations: in-page links, moving to a point, comparing two
// cursors' places, the search test of an area and the scroll bar beside an area.
#include <cwctype>

#include "area.h"
#include "area_reading.h"
#include "area_types.h"
#include "document_focus.h"
#include "focus_info.h"
#include "heap_strings.h"
#include "list_element.h"
#include "mstring.h"
#include "operation.h"
#include "patterns.h"
#include "reader_contract.h"
#include "reader_situation.h"
#include "text_runs.h"
#include "text_search_record.h"

namespace {

constexpr long SCROLL_BAR_REACH = 5;
constexpr long POINT_REACH = 20;  // a point finds a character this far above or below it

// The plain text of a heap string; the caller deletes it (DeleteString).
WCHAR* plain_text(const MSTRING* text) {
  WCHAR* out = nullptr;
  if (text != nullptr) text->Get(&out);
  return out;
}

bool same_ignoring_case(const WCHAR* a, const WCHAR* b) {
  if (a == nullptr || b == nullptr) return false;
  for (; *a != 0 && *b != 0; ++a, ++b)
    if (towlower(*a) != towlower(*b)) return false;
  return *a == *b;
}

// The text holds the part, compared in any case; an empty part is in every text.
bool holds_ignoring_case(const WCHAR* text, const WCHAR* part) {
  if (text == nullptr || part == nullptr) return false;
  for (const WCHAR* start = text;; ++start) {
    const WCHAR* a = start;
    const WCHAR* b = part;
    while (*b != 0 && *a != 0 && towlower(*a) == towlower(*b)) ++a, ++b;
    if (*b == 0) return true;
    if (*start == 0) return false;
  }
}

// The anchor of a link target: the text after its last '#'; null when it has none.
const WCHAR* anchor_of(const WCHAR* target) {
  const WCHAR* last = nullptr;
  for (const WCHAR* c = target; c != nullptr && *c != 0; ++c)
    if (*c == u'#') last = c;
  return last != nullptr ? last + 1 : nullptr;
}

bool is_anchor_area(Area* a, const WCHAR* anchor) {
  if (a->type != CONTAINER && a->type != LINK) return false;
  WCHAR* name = plain_text(a->second_text);
  const WCHAR* bare = name != nullptr && name[0] == u'#' ? name + 1 : name;
  bool found = same_ignoring_case(bare, anchor);
  DeleteString(&name);
  return found;
}

Area* nearest_pane(Area* from) {
  for (Area* a = from; a != nullptr; a = a->parent_area())
    if (a->type == PANE) return a;
  return nullptr;
}

bool is_text_level(Area* a) { return a->type == TEXT || a->type == TEXTLINK; }

long text_length(Area* a) { return a != nullptr && a->text != nullptr ? a->text->length : 0; }

// The first text-level area with text in the subtree of `from` (tree order).
const MSTRING* first_text_below(Area* from) {
  for (Area* a = from; a != nullptr; a = a->next_area()) {
    if (is_text_level(a) && text_length(a) > 0) return a->text;
    const MSTRING* inner = first_text_below(a->first_child_area());
    if (inner != nullptr) return inner;
  }
  return nullptr;
}

// The text an area's label links give, slot 0 then 1: a link of kind 1 the first text below
// the linked area's first child, any other the linked area's own text; null when none.
const MSTRING* label_text(Area* area) {
  for (int slot : {0, 1}) {
    Area* linked = label_link_of(area, slot);
    if (linked == nullptr) continue;
    const MSTRING* text = label_link_kind(area, slot) == 1
                              ? first_text_below(linked->first_child_area())
                              : linked->text;
    if (text != nullptr) return text;
  }
  return nullptr;
}

int same_second_text(Area* area, const WCHAR* exact) {
  WCHAR* second = plain_text(area->second_text);
  int same = second != nullptr && wcscmp(second, exact) == 0 ? 1 : 0;
  DeleteString(&second);
  return same;
}

// The state byte test: index -1 tests nothing; a zero byte fails; a non-zero byte must equal
// the value unless the value is -1.
bool state_matches(const Area* area, long index, long value) {
  if (index == -1) return true;
  if (index < 0 || index >= AREA_STATES) return false;
  BYTE state = area->states[index];
  if (state == 0) return false;
  return value == -1 || state == value;
}

// The area whose edge lies within reach of the area's edges, among `first` and its siblings.
Area* scroll_bar_among(Area* first, BYTE orientation, long left_limit, long right_limit) {
  for (Area* c = first; c != nullptr; c = c->next_area()) {
    if (c->type != SCROLL || c->states[static_cast<int>(AREA_STATE::orientation)] != orientation) continue;
    if (c->loc.rectangle.left < left_limit || c->loc.rectangle.right > right_limit) return c;
  }
  return nullptr;
}

}  // namespace

// ---- In-page links ----

int DocumentFocus::activate(Area* target_area, unsigned long) {
  Area* link = target_area;
  if (link != nullptr && (link->type == HYPERTEXT || link->type == PANE)) {
    link = object;
    if (link == nullptr || link->type != LINK) return 0;
  } else if (link == nullptr || (link->type != TEXTLINK && link->type != LINK)) {
    return 0;
  }
  return follow_anchor(link);
}

int DocumentFocus::follow_anchor(Area* link) {
  WCHAR* target = plain_text(link->second_text);
  const WCHAR* anchor = anchor_of(target);
  Area* found = nullptr;
  if (anchor != nullptr && same_ignoring_case(anchor, u"Top")) {
    Area* pane = nearest_pane(object != nullptr ? object : link);
    found = pane != nullptr ? pane->links[2].first_child : nullptr;
  } else if (anchor != nullptr) {
    found = search_anchor(anchor);
  }
  DeleteString(&target);
  if (found == nullptr) return 0;
  object = found;
  set_level(LEVEL_OBJECTS);
  enter_object();
  position_valid = 0;
  rebuild_path();
  return 1;
}

// From the object on in reading order within the scope, wrapping once to its start.
Area* DocumentFocus::search_anchor(const WCHAR* anchor) {
  Area* start = object != nullptr ? object : scope();
  for (Area* a = start->next_vf(scope()); a != nullptr; a = a->next_vf(scope()))
    if (is_anchor_area(a, anchor)) return anchor_object(a);
  for (Area* a = scope(); a != nullptr && a != start; a = a->next_vf(scope()))
    if (is_anchor_area(a, anchor)) return anchor_object(a);
  return nullptr;
}

Area* DocumentFocus::anchor_object(Area* anchor) {
  if (text_length(anchor) > 0) return anchor;
  Area* after = anchor->next_vf_object(scope());
  return after != nullptr ? after : anchor;
}

// ---- Points and places ----

int DocumentFocus::move_to_point(ReaderSituation* rs, POINT point) {
  Area* segment_before = segment;
  int result = move_to_point_with(rs != nullptr ? &rs->current_info : nullptr, point);
  if (rs != nullptr) rs->movement_unit = segment == segment_before ? UNIT_FIRST_CHAR : UNIT_LINE;
  return result;
}

// The line nearest the point becomes current, with the character there when the info is
// given (the info is filled for the new place); 1 when found.
int DocumentFocus::move_to_point_with(FocusInfo* info, POINT point) {
  RECT spot = {point.x, point.y, point.x + 1, point.y + 1};
  if (locate_nearest(&spot, 1) == 0) return 0;
  position_valid = 1;
  if (info != nullptr) {
    delete info->text_runs;
    info->text_runs = nullptr;
    get_focus_info(info, 0);
    if (info->text_runs != nullptr) {
      RECT around = {spot.left, spot.top - POINT_REACH, spot.right, spot.bottom + POINT_REACH};
      set_char_position(info->text_runs, info->text_runs->index_at_point(&around, nullptr));
    }
  }
  rebuild_path();
  return 1;
}

int DocumentFocus::compare_position(VirtualFocus* other_cursor) {
  auto* other = static_cast<DocumentFocus*>(other_cursor);
  if (current == nullptr) revalidate();
  if (other->current == nullptr) other->revalidate();
  Area* mine = position_key();
  Area* theirs = other->position_key();
  if (mine == theirs) return 0;
  for (Area* a = mine; a != nullptr; a = a->next_vf_object(scope()))
    if (a == theirs) return 3;
  return 4;
}

Area* DocumentFocus::position_key() {
  Area* start = current != nullptr ? current->first_segment_on_line(2) : nullptr;
  return start != nullptr ? start : object;
}

int DocumentFocus::place_caret(FocusInfo* info, DWORD flag, long index) {
  if (flag != 0) return 0;
  long before = char_index;
  position_valid = 1;
  get_focus_info(info, 0);
  if (info != nullptr && info->text_runs != nullptr && index < info->text_runs->char_count)
    set_char_position(info->text_runs, index);
  rebuild_path();
  return char_index > before ? 5 : 4;
}

int DocumentFocus::follow_focus(FocusInfo* info, DWORD) {
  if (info == nullptr) return 0;
  if (info->focus == nullptr || info->focus->CompareType() < READER_FOCUS_TYPES)
    return set_from_focus_info(info);
  // A control reader's focus: the cursor goes to the centre of its location.
  const RECT& r = info->loc.rectangle;
  if (r.bottom <= r.top) return 0;
  move_to_point_with(info, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  at_character = 1;
  return 4;
}

int DocumentFocus::set_from_focus_info(FocusInfo* info) {
  switch (info->focus_kind) {
    case 0:
      if (scope() != nullptr) object = scope()->locate_smallest_object(&info->loc);
      set_level(LEVEL_OBJECTS);
      enter_object();
      break;
    case 1:
      if (info->text_segment != nullptr) {
        current = info->text_segment;
        set_level(LEVEL_LINES);
        reset_position();
        if (info->text_runs != nullptr) set_char_position(info->text_runs, info->caret_index);
      } else if (locate_nearest(&info->loc.rectangle, 1) == 0) {
        object = info->focus_area;
        set_level(LEVEL_OBJECTS);
        enter_object();
      }
      break;
    case 2:
      object = info->control_area;
      set_level(LEVEL_OBJECTS);
      enter_object();
      break;
    default:
      break;
  }
  position_valid = 1;
  rebuild_path();
  return 1;
}

// ---- The search test ----

// The search's record is the action step's (its direction and scope first): the test reads its
// size test (mode, minimum, divisor) and its wanted area types.
DOCUMENT_SEARCH document_search_of(const OPERATION_AREA& step) {
  DOCUMENT_SEARCH criteria = {};
  criteria.mode = step.size_type;
  criteria.minimum = static_cast<long>(step.size);
  criteria.divisor = static_cast<long>(step.line_chars);
  for (size_t type = 0; type < sizeof criteria.types && type < sizeof step.area_types; ++type)
    criteria.types[type] = step.area_types[type];
  return criteria;
}

int DocumentFocus::matches_search(Area* candidate, void* search) {
  if (candidate == nullptr || search == nullptr) return 0;
  const DOCUMENT_SEARCH found = document_search_of(*static_cast<const OPERATION_AREA*>(search));
  const DOCUMENT_SEARCH* criteria = &found;
  if (criteria->types[candidate->type] == 0) return 0;
  switch (criteria->mode) {
    case 1:
      return 1;
    case 2: {
      const MSTRING* text = is_text_level(candidate) ? candidate->text : label_text(candidate);
      long length = text != nullptr ? text->length : 0;
      return length >= criteria->minimum ? 1 : 0;
    }
    case 3:
      return matches_lines(candidate, criteria);
    default:
      return 0;
  }
}

int DocumentFocus::matches_lines(Area* candidate, const DOCUMENT_SEARCH* criteria) {
  Area* own = object;
  if (own != nullptr && (own->type == WORKSPACE || own->type == EDIT)) own = segment;
  Area* own_column = own != nullptr ? own->last_line_in_same_column() : nullptr;
  if (own_column == candidate->last_line_in_same_column()) return 0;
  int lines = candidate->number_of_lines_in_column();
  if (lines > 1) return lines >= criteria->minimum ? 1 : 0;
  // A single line: its length divided by the divisor must reach the minimum. A divisor of 0
  // fails the area rather than dividing by zero.
  if (criteria->divisor == 0) return 0;
  return criteria->minimum <= text_length(candidate) / criteria->divisor ? 1 : 0;
}

// ---- The scroll bar beside an area ----

Area* find_scroll_bar(Area* area, BYTE orientation) {
  if (area == nullptr) return nullptr;
  Area* inner = area;
  while (inner->first_child_area() != nullptr && inner->first_child_area()->type == CONTAINER &&
         inner->first_child_area()->next_area() == nullptr)
    inner = inner->first_child_area();
  const RECT& r = area->loc.rectangle;
  Area* bar = scroll_bar_among(inner->first_child_area(), orientation, r.left + SCROLL_BAR_REACH,
                               r.right - SCROLL_BAR_REACH);
  if (bar != nullptr) return bar;
  Area* parent = area->parent_area();
  if (parent == nullptr) return nullptr;
  return scroll_bar_among(parent->first_child_area(), orientation, r.right + SCROLL_BAR_REACH,
                          r.left - SCROLL_BAR_REACH);
}

// ---- The text test ----

int DocumentFocus::text_matches(Area* candidate, void* record) {
  auto* wanted = static_cast<const TEXT_SEARCH_RECORD*>(record);
  if (candidate == nullptr || wanted == nullptr) return 0;
  if (wanted->exact_text != nullptr) return same_second_text(candidate, wanted->exact_text);
  if (wanted->type != -1 && wanted->type != static_cast<long>(candidate->type)) return 0;
  if (!state_matches(candidate, wanted->state_index, wanted->state_value)) return 0;
  if (wanted->pattern == nullptr) return 1;
  const MSTRING* text = is_text_level(candidate) ? nullptr : label_text(candidate);
  if (text == nullptr) text = candidate->text;
  WCHAR* plain = plain_text(text);
  bool matched = wanted->flags == TEXT_SEARCH_PART_ANY_CASE
                     ? holds_ignoring_case(plain, wanted->pattern)
                     : plain != nullptr && MatchPattern(plain, wanted->pattern, nullptr) != 0;
  DeleteString(&plain);
  return matched ? 1 : 0;
}

// ---- Choosing from a list ----

int DocumentFocus::select_list_item(list_element* element, long action, long) {
  if (element == nullptr || action < LIST_ACTION_LEFT_CLICK || action > LIST_ACTION_MOVE) return 0;
  if (move_to_point(nullptr, POINT{element->left, element->top}) == 0) return 0;
  if (action == LIST_ACTION_MOVE || current == nullptr) return 1;
  const RECT& r = current->loc.rectangle;
  long x = (r.left + r.right) / 2;
  long y = (r.top + r.bottom) / 2;
  DWORD down = action == LIST_ACTION_LEFT_CLICK ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
  DWORD up = action == LIST_ACTION_LEFT_CLICK ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
  for (DWORD event : {static_cast<DWORD>(MOUSEEVENTF_MOVE), down, up})
    mouse_event_absolute(MOUSEEVENTF_ABSOLUTE | event, x, y, 0, READER_POINTER_MARKER);
  return 1;
}
