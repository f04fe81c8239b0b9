// Scrolling the current element into view and leaving a field by clicking plain text near it:
// the browser window is scrolled, the document state's view follows, and pointer events are
// sent at the element's place on the screen.
#include <algorithm>

#include "element_lookups.h"
#include "element_queries.h"
#include "element_table.h"
#include "field_handlers.h"
#include "page_pointer.h"
#include "page_process.h"

namespace {

constexpr DWORD POINTER_DOWN = 0x8002;
constexpr DWORD POINTER_UP = 0x8004;

// Where a view of `size` starts after a scroll to `to` on a page of `page`.
LONG view_start(LONG to, LONG page, LONG size) {
  if (page - size < to) return page < size ? 0 : page - size;
  return std::max<LONG>(to, 0);
}

ComRef<IHTMLWindow2> document_window(const DocumentState& state) {
  ComRef<IHTMLWindow2> window;
  if (!state.htmlDocument || FAILED(state.htmlDocument->get_parentWindow(window.out()))) window.reset();
  return window;
}

bool scroll_to(IHTMLWindow2* window, DocumentState& state, const RECT& rect) {
  if (FAILED(window->scrollTo(rect.left, rect.top))) return false;
  move_view_after_scroll(state, rect.left, rect.top);
  return true;
}

// A record of plain text that can be clicked without following a link.
bool is_plain_text(const ElementRecord* record) {
  return record != nullptr && record->kind == RECORD_TEXT && record->htmlElement && !is_in_link(*record);
}

// Moves the cursor to the nearest plain-text record after, else before, the record at `start`;
// false (the cursor back at `start`) when there is none.
bool move_to_plain_text(DocumentState& state, LONG start) {
  for (bool (DocumentState::*move)() : {&DocumentState::move_next, &DocumentState::move_previous}) {
    state.move_to_index(start);
    while ((state.*move)())
      if (is_plain_text(state.model().current())) return true;
  }
  state.move_to_index(start);
  return false;
}

// A text area, or a text field whose type (when it can be read) allows text.
bool is_leavable_field(PageModel& model, const ElementRecord& record) {
  if (record.tagId == TAG_TEXTAREA) return true;
  if (record.tagId != TAG_INPUT) return false;
  if (model.inputTypeMode != INPUT_TYPE_READ) return true;
  std::optional<std::u16string> type = record_input_type(record);
  if (!type || model.inputTypeMode != INPUT_TYPE_READ) return true;
  return _wcsicmp(type->c_str(), u"text") == 0 || _wcsicmp(type->c_str(), u"password") == 0;
}

bool is_on_screen(POINT point) {
  return point.x >= 0 && point.y >= 0 && point.x < GetSystemMetrics(SM_CXSCREEN) &&
         point.y < GetSystemMetrics(SM_CYSCREEN);
}

// Clicks the plain text nearest to the field, then releases the pointer over the field. The
// pointer events reach the browser only after the reply, so the page stays scrolled to the
// text: scrolling back to the field now would move the text from under the click. A field
// that the scroll put off the screen gets no release.
bool leave_field(DocumentState& state, IHTMLWindow2* window, IHTMLElement* field, LONG start) {
  if (!move_to_plain_text(state, start)) return false;
  RECT target{};
  bool clicked = offset_rect(state.model().current()->htmlElement.get(), target) && scroll_to(window, state, target);
  state.move_to_index(start);
  if (!clicked) return false;
  press_at(view_point(state, target, true), true);
  RECT field_rect{};
  if (!offset_rect(field, field_rect)) return false;
  POINT release = view_point(state, field_rect, false);
  if (is_on_screen(release)) press_at(release, false);
  return true;
}

}  // namespace

bool offset_rect(IHTMLElement* element, RECT& rect) {
  LONG left = 0, top = 0, width = 0, height = 0;
  if (element == nullptr || FAILED(element->get_offsetLeft(&left)) || FAILED(element->get_offsetTop(&top)) ||
      FAILED(element->get_offsetWidth(&width)) || FAILED(element->get_offsetHeight(&height)))
    return false;
  rect = {left, top, left + width, top + height};
  return true;
}

void press_at(POINT point, bool with_button_down) {
  if (with_button_down) simulate_mouse(POINTER_DOWN, point.x, point.y, 0);
  simulate_mouse(POINTER_UP, point.x, point.y, 0);
}

void move_view_after_scroll(DocumentState& state, LONG x, LONG y) {
  LONG width = state.viewRight - state.viewLeft, height = state.viewBottom - state.viewTop;
  state.viewLeft = view_start(x, state.pageWidth, width);
  state.viewTop = view_start(y, state.pageHeight, height);
  state.viewRight = state.viewLeft + width;
  state.viewBottom = state.viewTop + height;
}

POINT view_point(const DocumentState& state, const RECT& rect, bool with_window_top) {
  return {(rect.right - rect.left) / 2 - state.viewLeft + rect.left,
          (rect.bottom - rect.top) / 2 - state.viewTop + rect.top + (with_window_top ? state.windowTop : 0)};
}

int handle_scroll_into_view(PageServer& server, DWORD client_id) {
  DocumentState* state = documentState;
  if (!mshtmlFlavour || state == nullptr || !state->has_document()) return 0;
  const ElementRecord* record = state->model().current();
  if (record == nullptr || !record->htmlElement) return 0;
  DWORD value = 0;
  if (ComRef<IHTMLWindow2> window = document_window(*state)) {
    RECT rect = record->rect;
    if (!scroll_to(window.get(), *state, rect)) return 0;
    press_at(view_point(*state, rect, true), false);
    value = 3;
  }
  server.write_reply(client_id, PAGE_CMD_SCROLL_INTO_VIEW, PAGE_STATUS_DONE, &value, sizeof(value));
  return 1;
}

int handle_leave_field(PageServer& server, DWORD client_id) {
  DocumentState* state = documentState;
  if (!mshtmlFlavour || state == nullptr || !state->has_document()) return 0;
  const ElementRecord* record = state->model().current();
  if (record == nullptr || !record->htmlElement || !is_leavable_field(state->model(), *record)) return 0;
  ComRef<IHTMLElement> field = record->htmlElement;
  ComRef<IHTMLWindow2> window = document_window(*state);
  if (!window || !leave_field(*state, window.get(), field.get(), record->sequence)) return 0;
  server.write_reply(client_id, PAGE_CMD_LEAVE_FIELD, PAGE_STATUS_DONE, nullptr, 0);
  return 1;
}
