// Steps of the cursor, the scans for edit fields, headings, buttons, choices, lists and tables
// and plain content, find text, the mark, and the click.
#include "cursor_moves.h"

#include <string.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "element_lookups.h"
#include "element_queries.h"
#include "element_table.h"
#include "page_pointer.h"
#include "page_replies.h"
#include "page_text.h"

ProcessWide<LONG, LONG{0}> pageMark;

namespace {

// Search texts longer than this are cut: the room of 50 units with the terminator.
constexpr size_t SEARCH_TEXT_LIMIT = 49;

const std::vector<std::unique_ptr<ElementRecord>>& records() { return documentState->model().elements(); }

int reply_moved(PageServer& server, DWORD client_id, bool moved) {
  return moved ? reply_nothing(server, client_id) : 0;
}

bool type_is_one_of(const ElementRecord& record, std::initializer_list<std::u16string_view> types) {
  std::optional<std::u16string> type = record_input_type(record);
  if (!type) return false;
  return std::any_of(types.begin(), types.end(), [&](std::u16string_view t) { return equal_ignoring_case(*type, t); });
}

// ---- Record tests of the scans ----

bool is_edit_field(const ElementRecord& record) {
  if (record.tagId == TAG_TEXTAREA) return true;
  return record.tagId == TAG_INPUT && type_is_one_of(record, {u"text", u"password", u"textarea"});
}

bool parent_is_heading(const ElementRecord& record) {
  ComRef<IHTMLElement> parent;
  if (!record.htmlElement || FAILED(record.htmlElement->get_parentElement(parent.out())) || !parent) return false;
  std::u16string name = read_text(parent.get(), &IHTMLElement::get_tagName);
  return name.size() == 2 && (name[0] == u'H' || name[0] == u'h') && name[1] >= u'1' && name[1] <= u'6';
}

// A link made one record around a heading ("<a><h2>...</h2></a>"): its source holds the heading.
bool link_holds_heading(const ElementRecord& record) {
  if (record.tagId != TAG_A || record.childCount == 0) return false;
  for (std::u16string_view name : {u"<H1", u"<H2", u"<H3", u"<H4", u"<H5", u"<H6"}) {
    for (size_t at = record.tagSource.find(name); at != std::u16string::npos; at = record.tagSource.find(name, at + 1)) {
      char16_t after = at + 3 < record.tagSource.size() ? record.tagSource[at + 3] : u'>';
      if (after == u'>' || is_white(after)) return true;
    }
  }
  return false;
}

bool is_heading(const ElementRecord& record) {
  if (record.tagId == TAG_A && link_holds_heading(record)) return true;
  if (record.tagId == TAG_A || record.tagId == TAG_SPAN) return parent_is_heading(record);
  if (record.tagId >= TAG_H1 && record.tagId <= TAG_H6) return record.kind == RECORD_TEXT && !is_in_link(record);
  return false;
}

bool is_button_type(const ElementRecord& record) {
  return type_is_one_of(record, {u"submit", u"button", u"reset", u"image"});
}

bool is_button(const ElementRecord& record) { return is_button_type(record) || is_in_link(record); }

bool is_choice(const ElementRecord& record) {
  if (record.tagId == TAG_SELECT) return true;
  return record.tagId == TAG_INPUT && type_is_one_of(record, {u"checkbox", u"radio"});
}

bool neighbour_in_link(size_t position, int step) {
  if ((step < 0 && position == 0) || (step > 0 && position + 1 >= records().size())) return false;
  return is_in_link(*records()[position + step]);
}

// Buttons and links are passed over; a one-character text between two links is a separator.
bool is_plain_content(const ElementRecord& record) {
  if (is_button_type(record)) return false;
  if (!record_input_type(record) && is_in_link(record)) return false;
  if (record.kind != RECORD_TEXT) return true;
  if (record.text.size() != 1) return true;
  size_t position = static_cast<size_t>(record.sequence);
  return !(neighbour_in_link(position, -1) && neighbour_in_link(position, +1));
}

// ---- Lists and tables ----

// The lists and tables around the record's element, nearest first.
std::vector<ComRef<IUnknown>> containers_of(const ElementRecord& record) {
  std::vector<ComRef<IUnknown>> found;
  ComRef<IHTMLElement> at = record.htmlElement;
  while (at) {
    ComRef<IHTMLElement> parent;
    if (FAILED(at->get_parentElement(parent.out()))) parent.reset();
    at = std::move(parent);
    if (!at) break;
    for (const IID* iid : {&IID_IHTMLOListElement, &IID_IHTMLUListElement, &IID_IHTMLTable}) {
      if (query<IUnknown>(at.get(), *iid)) {
        found.push_back(query<IUnknown>(at.get(), IID_IUnknown));
        break;
      }
    }
  }
  return found;
}

bool holds(const std::vector<ComRef<IUnknown>>& set, const ComRef<IUnknown>& item) {
  return std::any_of(set.begin(), set.end(), [&](const ComRef<IUnknown>& x) { return x.get() == item.get(); });
}

bool share_any(const std::vector<ComRef<IUnknown>>& a, const std::vector<ComRef<IUnknown>>& b) {
  return std::any_of(a.begin(), a.end(), [&](const ComRef<IUnknown>& x) { return holds(b, x); });
}

// ---- Scans ----

using RecordTest = bool (*)(const ElementRecord& record);

// Moves until a record passes the test; at either end of the list back to where it started.
void scan(bool forward, RecordTest test) {
  const ElementRecord* start = current_record();
  if (start == nullptr) return;
  LONG origin = start->sequence;
  for (size_t steps = 0; steps < records().size(); ++steps) {
    bool moved = forward ? documentState->move_next() : documentState->move_previous();
    if (!moved) break;
    if (test(*current_record())) return;
  }
  documentState->move_to_index(origin);
}

int reply_scan(PageServer& server, DWORD client_id, bool forward, RecordTest test) {
  scan(forward, test);
  return reply_nothing(server, client_id);
}

// The scans that read the page's structure serve MSHTML pages only.
int reply_structure_scan(PageServer& server, DWORD client_id, bool forward, RecordTest test) {
  if (!mshtmlFlavour) return 0;
  return reply_scan(server, client_id, forward, test);
}

void scan_next_list_or_table() {
  const ElementRecord* start = current_record();
  if (start == nullptr) return;
  LONG origin = start->sequence;
  std::vector<ComRef<IUnknown>> left_behind = containers_of(*start);
  while (documentState->move_next()) {
    std::vector<ComRef<IUnknown>> around = containers_of(*current_record());
    if (!around.empty() && !holds(left_behind, around.front())) return;
  }
  documentState->move_to_index(origin);
}

bool move_back_to_a_container() {
  while (documentState->move_previous()) {
    if (!containers_of(*current_record()).empty()) return true;
  }
  return false;
}

// From inside a list to its first record, from its first record to the start of the list or
// table before it.
void scan_previous_list_or_table() {
  const ElementRecord* start = current_record();
  if (start == nullptr) return;
  LONG origin = start->sequence;
  bool found = (!containers_of(*start).empty() || move_back_to_a_container()) && documentState->move_previous();
  for (size_t steps = 0; found && steps < records().size(); ++steps) {
    const ElementRecord& here = *current_record();
    if (here.sequence == 0) break;
    std::vector<ComRef<IUnknown>> own = containers_of(here);
    std::vector<ComRef<IUnknown>> before = containers_of(*records()[here.sequence - 1]);
    if (before.size() < own.size() || (!own.empty() && !share_any(before, own))) return;
    documentState->move_previous();
  }
  documentState->move_to_index(origin);
}

// ---- Find ----

char16_t lower_case(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 0x20);
  return c;
}

std::u16string lower_case(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) c = lower_case(c);
  return lower;
}

// The search text of the request: whole characters of the data, at most SEARCH_TEXT_LIMIT.
std::u16string search_text(const PageServer& server) {
  size_t length = std::min<size_t>(server.request_length() / sizeof(char16_t), SEARCH_TEXT_LIMIT);
  std::u16string text(length, u'\0');
  memcpy(text.data(), server.request().data, length * sizeof(char16_t));
  return lower_case(text);
}

// Text records and records in links after the current one; never wraps.
bool find_after_cursor(const std::u16string& wanted) {
  const ElementRecord* start = current_record();
  if (start == nullptr) return false;
  LONG origin = start->sequence;
  while (documentState->move_next()) {
    const ElementRecord& here = *current_record();
    if (here.kind != RECORD_TEXT && !is_in_link(here)) continue;
    if (lower_case(here.text).find(wanted) != std::u16string::npos) return true;
  }
  documentState->move_to_index(origin);
  return false;
}

// ---- Click ----

// The first text record that is not in a link: clicking a link would leave the page.
const ElementRecord* move_to_first_plain_text() {
  if (!documentState->move_first()) return nullptr;
  do {
    const ElementRecord* here = current_record();
    if (here->kind == RECORD_TEXT && !is_in_link(*here)) return here;
  } while (documentState->move_next());
  return nullptr;
}

// Where the click goes and the rectangle answered: the compact record's window rectangle; the
// MSHTML element's rectangle moved down by the browser window's top. The MSHTML point leaves
// out the page view's left edge: the browser keeps its view at the screen's left edge.
std::optional<RECT> click_rect(const ElementRecord& record, LONG window_top) {
  RECT rect{};
  if (record.compactElement) {
    if (record.window == nullptr || !GetWindowRect(record.window, &rect)) return std::nullopt;
    return rect;
  }
  std::optional<RECT> box = bounding_rect_now(record.htmlElement2.get());
  if (box) OffsetRect(&*box, 0, window_top);
  return box;
}

// How far a click point keeps from the edges of what it must hit or miss: a point on the text's
// edge (its top-left corner above all) may belong to a link beside or above it.
constexpr LONG CLICK_MARGIN = 2;
constexpr LONG CLICK_POINT_STEP = 4;

bool is_control_record(const ElementRecord& record) {
  return record.tagId == TAG_INPUT || record.tagId == TAG_SELECT || record.tagId == TAG_TEXTAREA ||
         equal_ignoring_case(record.tagName, u"BUTTON");
}

// The current rectangles (view client coordinates) of the links and controls whose rectangles
// met `area` when the page was walked.
std::vector<RECT> links_and_controls_near(const RECT& area) {
  std::vector<RECT> found;
  for (const auto& record : records()) {
    RECT meeting{};
    RECT walked = record->rect;
    InflateRect(&walked, CLICK_MARGIN, CLICK_MARGIN);
    if (!IntersectRect(&meeting, &walked, &area)) continue;
    if (!is_control_record(*record) && !is_in_link(*record)) continue;
    if (std::optional<RECT> now = bounding_rect_now(record->htmlElement2.get())) found.push_back(*now);
  }
  return found;
}

// A point inside `box` (view client coordinates), CLICK_MARGIN in from its edges and from every
// link or control, and inside the view's `view_height`: the first such point from the top-left
// in steps of CLICK_POINT_STEP pixels. Nothing when there is none: a click there could follow a
// link or press a control.
std::optional<POINT> plain_point(const RECT& box, LONG view_height, const RECT& walked_box) {
  RECT walked_area = walked_box;
  InflateRect(&walked_area, CLICK_MARGIN, CLICK_MARGIN);
  std::vector<RECT> avoided = links_and_controls_near(walked_area);
  LONG bottom = std::min(box.bottom, view_height);
  for (LONG y = std::max(box.top, 0L) + CLICK_MARGIN; y < bottom - CLICK_MARGIN; y += CLICK_POINT_STEP) {
    for (LONG x = std::max(box.left, 0L) + CLICK_MARGIN; x < box.right - CLICK_MARGIN; x += CLICK_POINT_STEP) {
      bool clear = std::none_of(avoided.begin(), avoided.end(), [&](const RECT& r) {
        return x >= r.left - CLICK_MARGIN && x < r.right + CLICK_MARGIN && y >= r.top - CLICK_MARGIN &&
               y < r.bottom + CLICK_MARGIN;
      });
      if (clear) return POINT{x, y};
    }
  }
  return std::nullopt;
}

}  // namespace

int handle_first(PageServer& server, DWORD client_id) {
  return reply_moved(server, client_id, documentState != nullptr && documentState->move_first());
}
int handle_last(PageServer& server, DWORD client_id) {
  return reply_moved(server, client_id, documentState != nullptr && documentState->move_last());
}
int handle_next(PageServer& server, DWORD client_id) {
  return reply_moved(server, client_id, documentState != nullptr && documentState->move_next());
}
int handle_previous(PageServer& server, DWORD client_id) {
  return reply_moved(server, client_id, documentState != nullptr && documentState->move_previous());
}

int handle_click(PageServer& server, DWORD client_id) {
  const ElementRecord* start = current_record();
  if (start == nullptr) return 0;
  LONG origin = start->sequence;
  LONG window_top = documentState->windowTop;
  const ElementRecord* target = move_to_first_plain_text();
  std::optional<RECT> rect = target != nullptr ? click_rect(*target, window_top) : std::nullopt;
  if (!rect) {
    documentState->move_to_index(origin);
    return 0;
  }
  if (target->compactElement) {
    simulate_click(rect->left, rect->top);
  } else {
    // The MSHTML text's rectangle may hold links and controls (its runs share it with them) and
    // reach below the view: the click goes to a point of it in the view that no link or control
    // covers, or nowhere.
    RECT box = *rect;
    OffsetRect(&box, 0, -window_top);
    LONG view_height = documentState->viewBottom - documentState->viewTop;
    if (std::optional<POINT> point = plain_point(box, view_height, target->rect))
      simulate_click(point->x, point->y + window_top);
  }
  return reply_words(server, client_id, {rect->left, rect->top, rect->right, rect->bottom});
}

int handle_next_edit(PageServer& server, DWORD client_id) { return reply_scan(server, client_id, true, is_edit_field); }
int handle_previous_edit(PageServer& server, DWORD client_id) {
  return reply_scan(server, client_id, false, is_edit_field);
}
int handle_next_heading(PageServer& server, DWORD client_id) {
  return reply_structure_scan(server, client_id, true, is_heading);
}
int handle_previous_heading(PageServer& server, DWORD client_id) {
  return reply_structure_scan(server, client_id, false, is_heading);
}
int handle_next_button(PageServer& server, DWORD client_id) {
  return reply_structure_scan(server, client_id, true, is_button);
}
int handle_previous_button(PageServer& server, DWORD client_id) {
  return reply_structure_scan(server, client_id, false, is_button);
}
int handle_next_choice(PageServer& server, DWORD client_id) {
  return reply_structure_scan(server, client_id, true, is_choice);
}
int handle_previous_choice(PageServer& server, DWORD client_id) {
  return reply_structure_scan(server, client_id, false, is_choice);
}
int handle_next_plain(PageServer& server, DWORD client_id) {
  return reply_structure_scan(server, client_id, true, is_plain_content);
}
int handle_previous_plain(PageServer& server, DWORD client_id) {
  return reply_structure_scan(server, client_id, false, is_plain_content);
}

int handle_next_list_or_table(PageServer& server, DWORD client_id) {
  if (!mshtmlFlavour) return 0;
  scan_next_list_or_table();
  return reply_nothing(server, client_id);
}

int handle_previous_list_or_table(PageServer& server, DWORD client_id) {
  if (!mshtmlFlavour) return 0;
  scan_previous_list_or_table();
  return reply_nothing(server, client_id);
}

int handle_find_text(PageServer& server, DWORD client_id) {
  LONG found = find_after_cursor(search_text(server)) ? 1 : 0;
  return reply_words(server, client_id, {found});
}

int handle_mark(PageServer& server, DWORD client_id) {
  if (const ElementRecord* record = current_record()) pageMark = record->sequence;
  return reply_nothing(server, client_id);
}

int handle_return_to_mark(PageServer& server, DWORD client_id) {
  if (documentState != nullptr) documentState->move_to_index(pageMark);
  return reply_nothing(server, client_id);
}
