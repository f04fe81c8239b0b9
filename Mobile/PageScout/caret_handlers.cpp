// Reading the caret of a text field or text area: the selection's markup positions through the
// document's editing services, turned into a column, a line's text, or whether the caret is on
// the area's first or last line.
#include <algorithm>

#include "element_table.h"
#include "element_queries.h"
#include "field_handlers.h"
#include "page_process.h"

namespace {

// The selection's start and end, and for a text area the start of its content, as markup
// positions.
struct SelectionPositions {
  LONG start = 0, end = 0, content_start = 0;
};

LONG position_of(IMarkupPointer* pointer, bool& ok) {
  ComRef<IMarkupPointer2> pointer2 = query<IMarkupPointer2>(pointer, IID_IMarkupPointer2);
  LONG position = 0;
  if (!pointer2 || FAILED(pointer2->GetMarkupPosition(&position))) ok = false;
  return position;
}

ComRef<IMarkupPointer> new_pointer(IMarkupServices* services) {
  ComRef<IMarkupPointer> pointer;
  if (FAILED(services->CreateMarkupPointer(pointer.out()))) pointer.reset();
  return pointer;
}

// False when any step fails. `area` is the text area whose content start is read, or null.
bool read_selection(IHTMLDocument2* document, IHTMLElement* area, SelectionPositions& out) {
  ComRef<IHTMLSelectionObject> selection;
  ComRef<IDispatch> range_object;
  if (document == nullptr || FAILED(document->get_selection(selection.out())) || !selection ||
      FAILED(selection->createRange(range_object.out())))
    return false;
  ComRef<IHTMLTxtRange> range = query<IHTMLTxtRange>(range_object.get(), IID_IHTMLTxtRange);
  ComRef<IMarkupServices> services = query<IMarkupServices>(document, IID_IMarkupServices);
  if (!range || !services) return false;
  ComRef<IMarkupPointer> start = new_pointer(services.get()), end = new_pointer(services.get());
  if (!start || !end) return false;
  bool ok = true;
  if (area != nullptr) {
    ComRef<IMarkupPointer> content = new_pointer(services.get());
    ComRef<IMarkupPointer2> content2 = query<IMarkupPointer2>(content.get(), IID_IMarkupPointer2);
    if (!content2 || FAILED(content2->MoveToContent(area, TRUE))) return false;
    out.content_start = position_of(content.get(), ok);
  }
  if (FAILED(services->MovePointersToRange(range.get(), start.get(), end.get()))) return false;
  out.start = position_of(start.get(), ok);
  out.end = position_of(end.get(), ok);
  return ok;
}

// The text area's value (lines separated by CR LF); nothing when it cannot be read.
std::optional<std::u16string> area_value(IHTMLElement* element) {
  ComRef<IHTMLTextAreaElement> area = query<IHTMLTextAreaElement>(element, IID_IHTMLTextAreaElement);
  BSTR value = nullptr;
  if (!area || FAILED(area->get_value(&value)) || value == nullptr) {
    SysFreeString(value);
    return std::nullopt;
  }
  return take_text(value);
}

std::u16string without_line_feeds(std::u16string text) {
  text.erase(std::remove(text.begin(), text.end(), u'\n'), text.end());
  return text;
}

// A markup position as an index of a text that starts at `content_start`, clamped to the text.
size_t index_in(LONG position, LONG content_start, const std::u16string& text) {
  return static_cast<size_t>(std::clamp<LONG>(position - content_start, 0, static_cast<LONG>(text.size())));
}

bool is_type(const std::optional<std::u16string>& type, const char16_t* name) {
  return type && _wcsicmp(type->c_str(), name) == 0;
}

int reply_value(PageServer& server, DWORD client_id, DWORD command, DWORD value) {
  server.write_reply(client_id, command, PAGE_STATUS_DONE, &value, sizeof(value));
  return 1;
}

// The caret's column in a text area, 1 before a line's first character; nothing while a
// selection is open. A line break (CR LF) takes one markup position and two characters.
std::optional<DWORD> text_area_column(const std::u16string& value, const SelectionPositions& at) {
  if (at.start != at.end) return std::nullopt;
  LONG positions = std::max<LONG>(at.start - at.content_start, 0);
  size_t caret = 0;
  for (; positions > 0 && caret < value.size(); --positions)
    caret += value.compare(caret, 2, u"\r\n") == 0 ? 2 : 1;
  size_t line_start = caret;
  while (line_start > 0 && value[line_start - 1] != u'\n') --line_start;
  return static_cast<DWORD>(caret - line_start + 1);
}

// The text area record of the MSHTML flavour whose input type reads as "textarea".
const ElementRecord* text_area_of_readable_type() {
  const ElementRecord* record = current_mshtml_record();
  if (record == nullptr || record->tagId != TAG_TEXTAREA) return nullptr;
  PageModel& model = documentState->model();
  if (model.inputTypeMode != INPUT_TYPE_READ) return nullptr;
  std::optional<std::u16string> type = record_input_type(*record);
  return model.inputTypeMode == INPUT_TYPE_READ && is_type(type, u"textarea") ? record : nullptr;
}

// Whether the caret's line is the first (the selection's end) or last (its start) of the area.
int handle_caret_line_edge(PageServer& server, DWORD client_id, DWORD command) {
  const ElementRecord* record = text_area_of_readable_type();
  if (record == nullptr) return 0;
  std::optional<std::u16string> value = area_value(record->htmlElement.get());
  SelectionPositions at;
  if (!value || !read_selection(documentState->htmlDocument.get(), record->htmlElement.get(), at)) return 0;
  std::u16string text = without_line_feeds(*value);
  bool no_break;
  if (command == PAGE_CMD_CARET_ON_FIRST_LINE) {
    size_t end = index_in(at.end, at.content_start, text);
    no_break = std::find(text.begin(), text.begin() + end, u'\r') == text.begin() + end;
  } else {
    size_t start = index_in(at.start, at.content_start, text);
    no_break = std::find(text.begin() + start, text.end(), u'\r') == text.end();
  }
  return reply_value(server, client_id, command, no_break ? 1 : 0);
}

// Whether the field has the document's focus: only then does the selection stand in it.
bool holds_focus(IHTMLDocument2* document, IHTMLElement* field) {
  ComRef<IHTMLElement> active;
  if (document == nullptr || field == nullptr || FAILED(document->get_activeElement(active.out())) || !active)
    return false;
  return query<IUnknown>(active.get(), IID_IUnknown).get() == query<IUnknown>(field, IID_IUnknown).get();
}

}  // namespace

int handle_caret_position(PageServer& server, DWORD client_id) {
  const ElementRecord* record = current_mshtml_record();
  if (record == nullptr || (record->tagId != TAG_INPUT && record->tagId != TAG_TEXTAREA)) return 0;
  PageModel& model = documentState->model();
  if (model.inputTypeMode != INPUT_TYPE_READ) return 0;
  std::optional<std::u16string> type = record_input_type(*record);
  if (!type || model.inputTypeMode != INPUT_TYPE_READ) return 0;
  IHTMLDocument2* document = documentState->htmlDocument.get();
  // A field without the focus has no caret: the selection is elsewhere.
  if (!holds_focus(document, record->htmlElement.get())) return 0;
  SelectionPositions at;
  if (is_type(type, u"text") || is_type(type, u"password")) {
    if (!read_selection(document, nullptr, at) || at.start != at.end) return 0;
    return reply_value(server, client_id, PAGE_CMD_CARET_POSITION, static_cast<DWORD>(at.start));
  }
  if (!is_type(type, u"textarea")) return 0;
  std::u16string value = area_value(record->htmlElement.get()).value_or(std::u16string());
  if (!read_selection(document, record->htmlElement.get(), at)) return 0;
  std::optional<DWORD> column = text_area_column(value, at);
  return column ? reply_value(server, client_id, PAGE_CMD_CARET_POSITION, *column) : 0;
}

int handle_caret_line_text(PageServer& server, DWORD client_id) {
  const ElementRecord* record = current_mshtml_record();
  if (record == nullptr || record->tagId != TAG_TEXTAREA) return 0;
  SelectionPositions at;
  if (!read_selection(documentState->htmlDocument.get(), record->htmlElement.get(), at)) return 0;
  std::optional<std::u16string> value = area_value(record->htmlElement.get());
  if (!value) return 0;
  std::u16string text = without_line_feeds(*value);
  size_t caret = index_in(at.start, at.content_start, text);
  size_t line_start = text.rfind(u'\r', caret == 0 ? std::u16string::npos : caret - 1);
  line_start = caret == 0 || line_start == std::u16string::npos ? 0 : line_start + 1;
  size_t line_end = std::min(text.find(u'\r', caret), text.size());
  std::u16string line = text.substr(line_start, line_end - line_start);
  server.write_reply(client_id, PAGE_CMD_CARET_LINE_TEXT, PAGE_STATUS_DONE, line.data(),
                     static_cast<DWORD>(line.size() * sizeof(char16_t)));
  return 1;
}

int handle_caret_on_first_line(PageServer& server, DWORD client_id) {
  return handle_caret_line_edge(server, client_id, PAGE_CMD_CARET_ON_FIRST_LINE);
}

int handle_caret_on_last_line(PageServer& server, DWORD client_id) {
  return handle_caret_line_edge(server, client_id, PAGE_CMD_CARET_ON_LAST_LINE);
}
