// Element text, tag, kind, style and index of the current record; its input type and title;
// whether it is in a link, its link target and image size; its screen rectangle; and the item
// counts of the list whose item it begins.
#include "element_queries.h"

#include <guarded_section.h>

#include "element_lookups.h"
#include "element_table.h"
#include "page_replies.h"
#include "page_text.h"
#include "walk_common.h"

namespace {

bool offers(IUnknown* object, const IID& iid) { return static_cast<bool>(query<IUnknown>(object, iid)); }

IUnknown* live_element(const ElementRecord& record) {
  if (record.compactElement) return record.compactElement.get();
  return record.htmlElement.get();
}

PageModel& model() { return documentState->model(); }

// The reply of a word field of the current record; fails without one.
template <class Field>
int reply_field(PageServer& server, DWORD client_id, Field field) {
  const ElementRecord* record = current_record();
  if (record == nullptr) return 0;
  return reply_words(server, client_id, {static_cast<LONG>(record->*field)});
}

std::u16string live_inner_text(const ElementRecord& record) {
  if (record.compactElement) return read_text(record.compactElement.get(), &ICompactElement::get_innerText);
  return read_text(record.htmlElement.get(), &IHTMLElement::get_innerText);
}

// ---- Input types ----

std::optional<std::u16string> read_mshtml_type(IHTMLElement* element) {
  if (!offers(element, IID_IHTMLControlElement)) return std::nullopt;
  auto input = query<IHTMLInputElement>(element, IID_IHTMLInputElement);
  BSTR type = nullptr;
  if (!input || FAILED(input->get_type(&type))) {
    SysFreeString(type);
    return std::nullopt;
  }
  std::u16string text = take_text(type);
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<std::u16string> mshtml_input_type(IHTMLElement* element) {
  if (auto type = read_mshtml_type(element)) return type;
  model().inputTypeMode = INPUT_TYPE_INFERRED;
  if (offers(element, IID_IHTMLInputButtonElement)) return u"button";
  if (offers(element, IID_IHTMLInputTextElement)) return u"text";
  return std::nullopt;
}

// ---- Value texts ----

constexpr LRESULT WINDOW_TEXT_LIMIT = PAGE_REPLY_LIMIT / sizeof(char16_t);
// The control windows belong to the browser thread, which may itself wait for the page lock
// that this request holds: a message to them is given up after this long.
constexpr UINT CONTROL_MESSAGE_WAIT_MS = 2000;

// The control's answer; 0 when it did not answer in time.
LRESULT control_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  DWORD_PTR result = 0;
  if (window == nullptr ||
      !SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, CONTROL_MESSAGE_WAIT_MS, &result))
    return 0;
  return static_cast<LRESULT>(result);
}

std::u16string window_text(HWND window) {
  LRESULT length = control_message(window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  if (length > WINDOW_TEXT_LIMIT) length = WINDOW_TEXT_LIMIT;
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  LRESULT copied =
      control_message(window, WM_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 && copied <= length ? static_cast<size_t>(copied) : 0);
  return text;
}

std::u16string checked_text(bool checked) { return checked ? u"1" : u"0"; }

template <class OptionButton>
std::u16string checked_state(IUnknown* element, const IID& iid) {
  auto button = query<OptionButton>(element, iid);
  VARIANT_BOOL checked = VARIANT_FALSE;
  if (FAILED(button->get_checked(&checked))) checked = VARIANT_FALSE;
  return checked_text(checked != VARIANT_FALSE);
}

// The interfaces by which an input of either flavour is told apart.
struct InputInterfaces {
  const IID& button;
  const IID& text;
  const IID& option;
};
const InputInterfaces mshtml_inputs{IID_IHTMLInputButtonElement, IID_IHTMLInputTextElement,
                                    IID_IHTMLOptionButtonElement};
const InputInterfaces compact_inputs{IID_ICompactInputButton, IID_ICompactTextInput, IID_ICompactOptionButton};

// Values from the control windows: each interface that applies replaces the value before it.
std::optional<std::u16string> window_value(const ElementRecord& record, const InputInterfaces& interfaces) {
  IUnknown* element = live_element(record);
  std::optional<std::u16string> value;
  if (offers(element, interfaces.button)) value = window_text(record.window);
  if (offers(element, interfaces.text)) value = window_text(record.window);
  if (offers(element, interfaces.option))
    value = checked_text(control_message(record.window, BM_GETCHECK, 0, 0) == BST_CHECKED);
  return value;
}

std::optional<std::u16string> mshtml_dom_value(IHTMLElement* element) {
  std::optional<std::u16string> value;
  if (auto text = query<IHTMLInputTextElement>(element, IID_IHTMLInputTextElement))
    value = read_text(text.get(), &IHTMLInputTextElement::get_value);
  auto button = query<IHTMLInputButtonElement>(element, IID_IHTMLInputButtonElement);
  if (button && offers(element, IID_IHTMLControlElement))
    value = read_text(button.get(), &IHTMLInputButtonElement::get_value);
  if (offers(element, IID_IHTMLOptionButtonElement))
    value = checked_state<IHTMLOptionButtonElement>(element, IID_IHTMLOptionButtonElement);
  return value;
}

std::optional<std::u16string> compact_dom_value(ICompactElement* element) {
  std::optional<std::u16string> value;
  if (auto text = query<ICompactTextInput>(element, IID_ICompactTextInput))
    value = read_text(text.get(), &ICompactTextInput::get_value);
  if (auto button = query<ICompactInputButton>(element, IID_ICompactInputButton))
    value = read_text(button.get(), &ICompactInputButton::get_value);
  if (offers(element, IID_ICompactOptionButton))
    value = checked_state<ICompactOptionButton>(element, IID_ICompactOptionButton);
  return value;
}

std::optional<std::u16string> input_value(const ElementRecord& record) {
  if (model().inputTypeMode != INPUT_TYPE_READ)
    return window_value(record, record.compactElement ? compact_inputs : mshtml_inputs);
  if (record.compactElement) return compact_dom_value(record.compactElement.get());
  return mshtml_dom_value(record.htmlElement.get());
}

// The alt text (the recorded one once types are inferred), else the source.
template <class Image>
std::optional<std::u16string> image_value(const ElementRecord& record, const IID& iid) {
  auto image = query<Image>(live_element(record), iid);
  if (!image) return std::nullopt;
  std::u16string alt = model().inputTypeMode == INPUT_TYPE_INFERRED ? record.alt : read_text(image.get(), &Image::get_alt);
  if (!alt.empty()) return alt;
  return read_text(image.get(), &Image::get_src);
}

std::optional<std::u16string> compact_selected_text(ICompactElement* element) {
  auto select = query<ICompactSelect>(element, IID_ICompactSelect);
  ComRef<ICompactCollection> list;
  LONG index = -1;
  if (!select || FAILED(select->get_options(list.out())) || !list || FAILED(select->get_selectedIndex(&index)))
    return std::nullopt;
  auto option = query<ICompactOption>(collection_item(list.get(), index).get(), IID_ICompactOption);
  if (!option) return std::nullopt;
  return read_text(option.get(), &ICompactOption::get_text);
}

// The MSHTML select hands its options out as a plain IDispatch.
HRESULT mshtml_options(IHTMLSelectElement* select, IHTMLElementCollection** out) {
  ComRef<IDispatch> options;
  *out = nullptr;
  HRESULT result = select->get_options(options.out());
  if (FAILED(result)) return result;
  *out = query<IHTMLElementCollection>(options.get(), IID_IHTMLElementCollection).handed_out();
  return *out != nullptr ? S_OK : E_NOINTERFACE;
}

std::optional<std::u16string> select_value(const ElementRecord& record) {
  if (record.compactElement) return compact_selected_text(record.compactElement.get());
  auto select = query<IHTMLSelectElement>(record.htmlElement.get(), IID_IHTMLSelectElement);
  ComRef<IHTMLElementCollection> list;
  LONG index = -1;
  if (!select || FAILED(mshtml_options(select.get(), list.out())) || FAILED(select->get_selectedIndex(&index)))
    return std::nullopt;
  auto option = query<IHTMLOptionElement>(collection_item(list.get(), index).get(), IID_IHTMLOptionElement);
  if (!option) return std::nullopt;
  return read_text(option.get(), &IHTMLOptionElement::get_text);
}

std::optional<std::u16string> text_area_value(const ElementRecord& record) {
  auto area = query<IHTMLTextAreaElement>(record.htmlElement.get(), IID_IHTMLTextAreaElement);
  if (!area) return std::nullopt;
  return read_text(area.get(), &IHTMLTextAreaElement::get_value);
}

std::optional<std::u16string> value_of(const ElementRecord& record) {
  switch (record.tagId) {
    case TAG_IMG:
      if (record.compactElement) return image_value<ICompactImage>(record, IID_ICompactImage);
      return image_value<IHTMLImgElement>(record, IID_IHTMLImgElement);
    case TAG_INPUT:
      return input_value(record);
    case TAG_SELECT:
      return select_value(record);
    case TAG_TEXTAREA:
      return text_area_value(record);
    default:
      return std::nullopt;
  }
}

bool is_password_type(const std::optional<std::u16string>& type) {
  return type && equal_ignoring_case(*type, u"password");
}

// A password input as its DOM type, its source text or its control window shows it.
bool is_password_input(const ElementRecord& record) {
  if (record.tagId != TAG_INPUT) return false;
  if (is_password_type(source_attribute(record.tagSource, SourceAttribute::type))) return true;
  if (record.compactElement) {
    auto input = query<ICompactInput>(record.compactElement.get(), IID_ICompactInput);
    if (input && is_password_type(read_text(input.get(), &ICompactInput::get_type))) return true;
    if (record.window == nullptr) return false;
    WCHAR class_name[32] = {};
    int length = GetClassNameW(record.window, class_name, 32);
    if (length > 0 && equal_ignoring_case(std::u16string_view(class_name, length), u"ATL:sbedit")) return true;
    return (GetWindowLongW(record.window, GWL_STYLE) & ES_PASSWORD) != 0;
  }
  return is_password_type(read_mshtml_type(record.htmlElement.get()));
}

// Every CR removed, every LF a blank.
std::u16string one_line(std::u16string_view value) {
  std::u16string line;
  for (char16_t c : value) {
    if (c == u'\r') continue;
    line += c == u'\n' ? u' ' : c;
  }
  return line;
}

// ---- List counts ----

LONG child_count(IHTMLElement* element) {
  ComRef<IDispatch> children;
  if (element == nullptr || FAILED(element->get_children(children.out()))) return -1;
  auto collection = query<IHTMLElementCollection>(children.get(), IID_IHTMLElementCollection);
  if (!collection) return -1;
  return collection_length(collection.get());
}

ComRef<IHTMLDOMNode> parent_node(IUnknown* node) {
  auto as_node = query<IHTMLDOMNode>(node, IID_IHTMLDOMNode);
  ComRef<IHTMLDOMNode> parent;
  if (!as_node || FAILED(as_node->get_parentNode(parent.out()))) parent.reset();
  return parent;
}

bool same_object(IUnknown* a, IUnknown* b) {
  return a != nullptr && b != nullptr && query<IUnknown>(a, IID_IUnknown).get() == query<IUnknown>(b, IID_IUnknown).get();
}

// The item count of the list whose item the record begins, with the list interface that the
// direct parent must offer and whether an item's own parent must offer it too; -1 when the
// record begins no such item.
LONG list_count(const ElementRecord& record, const IID& list_iid, bool item_parent_tested) {
  IHTMLElement* element = record.htmlElement.get();
  if (element == nullptr) return -1;
  ComRef<IHTMLDOMNode> parent = parent_node(element);
  if (offers(parent.get(), list_iid)) {
    std::u16string inner = read_text(element, &IHTMLElement::get_innerText);
    if (!inner.starts_with(record.text)) return -1;
    return child_count(query<IHTMLElement>(parent.get(), IID_IHTMLElement).get());
  }
  ComRef<IHTMLDOMNode> item = parent;
  for (int steps = 0; item && !offers(item.get(), IID_IHTMLLIElement); ++steps) {
    if (offers(item.get(), IID_IHTMLBodyElement) || steps > PAGE_WALK_DEPTH_LIMIT) return -1;
    item = parent_node(item.get());
  }
  if (!item) return -1;
  ComRef<IHTMLDOMNode> list = parent_node(item.get());
  if (item_parent_tested && !offers(list.get(), list_iid)) return -1;
  ComRef<IHTMLElement> leaf = first_text_leaf(query<IHTMLElement>(item.get(), IID_IHTMLElement).get());
  if (!same_object(leaf.get(), element)) return -1;
  return child_count(query<IHTMLElement>(list.get(), IID_IHTMLElement).get());
}

int reply_list_count(PageServer& server, DWORD client_id, const IID& list_iid, bool item_parent_tested) {
  const ElementRecord* record = current_record();
  if (record == nullptr) return 0;
  LONG count = list_count(*record, list_iid, item_parent_tested);
  if (count < 0) return 0;
  return reply_words(server, client_id, {count});
}

// ---- Rectangles and sizes ----

template <class Image>
int reply_image_size(PageServer& server, DWORD client_id, Image* image) {
  LONG width = 0, height = 0;
  HRESULT width_result = S_OK;
  // A faulting width call leaves the width 0.
  if (!host::guarded([&] { width_result = image->get_width(&width); })) width = 0;
  if (FAILED(width_result) || FAILED(image->get_height(&height))) return 0;
  return reply_words(server, client_id, {width, height});
}

}  // namespace

std::optional<std::u16string> record_input_type(const ElementRecord& record) {
  if (record.compactElement) {
    if (record.tagId != TAG_INPUT) return std::nullopt;
    return model().compact_input_type(record.compactElement.get());
  }
  if (record.tagId == TAG_INPUT) return mshtml_input_type(record.htmlElement.get());
  if (record.tagId != TAG_TEXTAREA) return std::nullopt;
  if (auto type = read_mshtml_type(record.htmlElement.get())) return type;
  if (offers(record.htmlElement.get(), IID_IHTMLTextAreaElement)) return u"textarea";
  return std::nullopt;
}

// The recorded run for an element with children; a childless element's live text, which
// follows changes on the page.
int handle_element_text(PageServer& server, DWORD client_id) {
  const ElementRecord* record = current_record();
  if (record == nullptr) return reply_nothing(server, client_id);
  // A button's record holds its whole label (its aria-label before the signs it shows, "⇅"):
  // that is its text. A no-break space is said as the blank it shows.
  if (record->kind == RECORD_ELEMENT && record->tagId == TAG_BUTTON && !record->text.empty())
    return reply_text(server, client_id, record->text);
  std::u16string text = record->childCount == 0 && !record->lineOfElement ? with_plain_spaces(live_inner_text(*record))
                                                                           : std::u16string();
  return reply_text(server, client_id, text.empty() ? record->text : text);
}

int handle_tag_id(PageServer& server, DWORD client_id) {
  const ElementRecord* record = current_record();
  return reply_words(server, client_id, {record != nullptr ? record->tagId : -1});
}

int handle_element_kind(PageServer& server, DWORD client_id) { return reply_field(server, client_id, &ElementRecord::kind); }

// A password's value leaves the browser only as one '*' per character.
int handle_value_text(PageServer& server, DWORD client_id) {
  const ElementRecord* record = current_record();
  if (record == nullptr) return 0;
  std::optional<std::u16string> value = value_of(*record);
  if (!value || value->empty()) return 0;
  if (is_password_input(*record)) return reply_text(server, client_id, std::u16string(value->size(), u'*'));
  return reply_text(server, client_id, one_line(*value));
}

int handle_input_type(PageServer& server, DWORD client_id) {
  const ElementRecord* record = current_record();
  if (record == nullptr) return 0;
  std::optional<std::u16string> type = record_input_type(*record);
  if (!type) return 0;
  return reply_text(server, client_id, *type);
}

int handle_title(PageServer& server, DWORD client_id) {
  if (documentState == nullptr) return 0;
  std::optional<std::u16string> title = documentState->title();
  if (!title || title->empty()) return 0;
  return reply_text(server, client_id, *title);
}

int handle_in_link(PageServer& server, DWORD client_id) {
  const ElementRecord* record = current_record();
  if (record == nullptr) return 0;
  return reply_words(server, client_id, {is_in_link(*record) ? 1 : 0});
}

int handle_image_size(PageServer& server, DWORD client_id) {
  const ElementRecord* record = current_record();
  if (record == nullptr) return 0;
  if (auto image = query<ICompactImage>(record->compactElement.get(), IID_ICompactImage))
    return reply_image_size(server, client_id, image.get());
  if (auto image = query<IHTMLImgElement>(record->htmlElement.get(), IID_IHTMLImgElement))
    return reply_image_size(server, client_id, image.get());
  return 0;
}

int handle_bold(PageServer& server, DWORD client_id) { return reply_field(server, client_id, &ElementRecord::bold); }
int handle_italic(PageServer& server, DWORD client_id) { return reply_field(server, client_id, &ElementRecord::italic); }
int handle_font_size(PageServer& server, DWORD client_id) {
  return reply_field(server, client_id, &ElementRecord::fontSize);
}
int handle_colour(PageServer& server, DWORD client_id) { return reply_field(server, client_id, &ElementRecord::colour); }
int handle_index(PageServer& server, DWORD client_id) { return reply_field(server, client_id, &ElementRecord::sequence); }

// In screen coordinates in both flavours: the MSHTML element's client rectangle moved by the
// page view's place on the screen; the compact control's window rectangle.
int handle_rect(PageServer& server, DWORD client_id) {
  const ElementRecord* record = current_record();
  if (record == nullptr) return 0;
  RECT rect{};
  if (record->compactElement) {
    if (record->window == nullptr || !GetWindowRect(record->window, &rect)) return 0;
  } else {
    std::optional<RECT> box = bounding_rect_now(record->htmlElement2.get());
    RECT view{};
    if (!box || !GetWindowRect(documentState->browserWindow, &view)) return 0;
    rect = *box;
    OffsetRect(&rect, view.left, view.top);
  }
  return reply_words(server, client_id, {rect.left, rect.top, rect.right, rect.bottom});
}

int handle_href(PageServer& server, DWORD client_id) {
  const ElementRecord* record = current_record();
  if (record == nullptr || record->tagId != TAG_A) return 0;
  bool read_from_dom = model().inputTypeMode == INPUT_TYPE_READ;
  std::u16string target;
  if (record->compactElement) {
    auto anchor = find_enclosing_anchor(record->compactElement.get());
    if (!anchor) return 0;
    target = read_from_dom ? read_text(anchor.get(), &ICompactAnchor::get_href) : record->href;
  } else {
    auto anchor = find_enclosing_anchor(record->htmlElement.get());
    if (!anchor) return 0;
    target = read_from_dom ? read_text(anchor.get(), &IHTMLAnchorElement::get_href) : record->href;
  }
  if (target.empty()) return 0;
  return reply_text(server, client_id, target);
}

int handle_ordered_list_count(PageServer& server, DWORD client_id) {
  return reply_list_count(server, client_id, IID_IHTMLOListElement, true);
}

int handle_list_count(PageServer& server, DWORD client_id) {
  return reply_list_count(server, client_id, IID_IHTMLUListElement, false);
}
