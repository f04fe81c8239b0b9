// The activate and follow-link commands: the link case first, then by tag and input type. In
// the MSHTML flavour the live document's calls or pointer presses at the element's place on
// the screen; in the compact flavour the element's calls or a click on the control's window.
#include "activation_handlers.h"
#include "element_lookups.h"
#include "element_queries.h"

#include "element_table.h"
#include "field_handlers.h"
#include "page_process.h"

namespace {

bool is_type(const std::u16string& type, const char16_t* name) { return _wcsicmp(type.c_str(), name) == 0; }

bool is_button_type(const std::u16string& type) {
  return is_type(type, u"submit") || is_type(type, u"button") || is_type(type, u"reset");
}

bool is_text_type(const std::u16string& type) { return is_type(type, u"text") || is_type(type, u"password"); }

VARIANT_BOOL toggled(VARIANT_BOOL checked) { return checked == VARIANT_TRUE ? VARIANT_FALSE : VARIANT_TRUE; }

// Reads the checked state and writes the opposite; the write's result is the reply value.
template <class OptionButton>
int toggle_check_box(Activation& activation, OptionButton* box) {
  VARIANT_BOOL checked = VARIANT_FALSE;
  if (box == nullptr || FAILED(box->get_checked(&checked))) return 0;
  activation.value = box->put_checked(toggled(checked));
  return activation.reply_when_succeeded();
}

// The type of the current input when types can be read from the element; nothing otherwise.
std::optional<std::u16string> readable_input_type(Activation& activation) {
  PageModel& model = activation.state.model();
  if (model.inputTypeMode != INPUT_TYPE_READ) return std::nullopt;
  std::optional<std::u16string> type = mshtmlFlavour ? record_input_type(activation.record)
                                                     : model.input_type(activation.record);
  if (model.inputTypeMode != INPUT_TYPE_READ) return std::nullopt;
  return type.value_or(std::u16string());
}

// --- compact flavour ---

int activate_compact_input(Activation& activation) {
  std::optional<std::u16string> type = readable_input_type(activation);
  if (!type || is_text_type(*type)) return click_control_window(activation) ? activation.reply_when_succeeded() : 0;
  ICompactElement* element = activation.record.compactElement.get();
  if (is_button_type(*type)) {
    ComRef<ICompactInputButton> button = query<ICompactInputButton>(element, IID_ICompactInputButton);
    if (!button) return 0;
    activation.value = button->press();
    return activation.reply_when_succeeded();
  }
  ComRef<ICompactOptionButton> option = query<ICompactOptionButton>(element, IID_ICompactOptionButton);
  if (is_type(*type, u"radio") && option) {
    activation.value = option->select();
    return activation.reply_when_succeeded();
  }
  if (is_type(*type, u"checkbox")) return toggle_check_box(activation, option.get());
  return 0;
}

int activate_compact(Activation& activation) {
  if (activation.record.tagId == TAG_INPUT) return activate_compact_input(activation);
  if (activation.record.tagId == TAG_SELECT)
    return click_control_window(activation) ? activation.reply_when_succeeded() : 0;
  return 0;
}

// --- MSHTML flavour ---

int focus_element(Activation& activation) {
  IHTMLElement2* element = activation.record.htmlElement2.get();
  ComRef<IHTMLElement2> queried;
  if (element == nullptr) {
    queried = query<IHTMLElement2>(activation.record.htmlElement.get(), IID_IHTMLElement2);
    element = queried.get();
  }
  if (element == nullptr) return 0;
  activation.value = element->focus();
  return activation.reply_when_succeeded();
}

// A pointer press at the button's centre; the view is not moved. Replies with 1 when the
// button has no client rectangle (it is not shown).
int press_button(Activation& activation) {
  IHTMLElement* element = activation.record.htmlElement.get();
  ComRef<IHTMLElement2> element2 = query<IHTMLElement2>(element, IID_IHTMLElement2);
  if (!element2) return 0;
  ComRef<IHTMLRect> shown;
  if (SUCCEEDED(element2->getBoundingClientRect(shown.out())) && shown) {
    RECT offsets{};
    if (offset_rect(element, offsets)) press_at(view_point(activation.state, offsets, true), true);
    activation.value = 0;
  }
  return activation.reply();
}

int click_radio(Activation& activation) {
  IHTMLElement* element = activation.record.htmlElement.get();
  if (!query<IHTMLOptionButtonElement>(element, IID_IHTMLOptionButtonElement)) return 0;
  activation.value = element->click();
  return activation.reply_when_succeeded();
}

// Scrolls the field to the view's start, presses it, and writes its value back so that the
// browser's editor takes it up.
int enter_text_field(Activation& activation) {
  DocumentState& state = activation.state;
  ComRef<IDispatch> document_object;
  ComRef<IHTMLWindow2> window;
  if (!state.browser || FAILED(state.browser->get_Document(document_object.out()))) return 0;
  ComRef<IHTMLDocument2> document = query<IHTMLDocument2>(document_object.get(), IID_IHTMLDocument2);
  if (!document || FAILED(document->get_parentWindow(window.out())) || !window) return 0;
  const RECT& rect = activation.record.rect;
  activation.value = window->scrollTo(rect.left, rect.top);
  move_view_after_scroll(state, rect.left, rect.top);
  press_at(view_point(state, rect, true), true);
  ComRef<IHTMLInputTextElement> field =
      query<IHTMLInputTextElement>(activation.record.htmlElement.get(), IID_IHTMLInputTextElement);
  if (!field) return 0;
  BSTR value = nullptr;
  if (FAILED(field->get_value(&value))) {
    SysFreeString(value);
    return 0;
  }
  activation.value = field->put_value(value);
  SysFreeString(value);
  return activation.reply_when_succeeded();
}

int activate_mshtml_input(Activation& activation) {
  std::optional<std::u16string> type = readable_input_type(activation);
  if (!type) return focus_element(activation);
  if (is_button_type(*type)) return press_button(activation);
  if (is_type(*type, u"radio")) return click_radio(activation);
  if (is_text_type(*type)) return enter_text_field(activation);
  if (is_type(*type, u"checkbox")) {
    ComRef<IHTMLOptionButtonElement> box =
        query<IHTMLOptionButtonElement>(activation.record.htmlElement.get(), IID_IHTMLOptionButtonElement);
    return toggle_check_box(activation, box.get());
  }
  return 0;
}

int activate_mshtml(Activation& activation) {
  switch (activation.record.tagId) {
    case TAG_INPUT: return activate_mshtml_input(activation);
    case TAG_BUTTON: return press_button(activation);
    case TAG_SELECT: return focus_element(activation);
    case TAG_TEXTAREA: return place_caret_in_text_area(activation);
    default: return 0;
  }
}

// Points at a field: scrolled so that its bottom meets the view's, then a pointer release
// over its centre. Replies with 1.
int point_at_field(Activation& activation) {
  IHTMLElement* element = activation.record.htmlElement.get();
  VARIANT to_top{};
  to_top.vt = VT_BOOL;
  to_top.boolVal = VARIANT_FALSE;
  element->scrollIntoView(to_top);
  ComRef<IHTMLElement2> element2 = query<IHTMLElement2>(element, IID_IHTMLElement2);
  ComRef<IHTMLRect> shown;
  if (!element2 || FAILED(element2->getBoundingClientRect(shown.out())) || !shown) return 0;
  RECT rect{};
  shown->get_left(&rect.left);
  shown->get_top(&rect.top);
  shown->get_right(&rect.right);
  shown->get_bottom(&rect.bottom);
  press_at(view_point(activation.state, rect, true), false);
  activation.value = 1;
  return activation.reply();
}

// The current record when it has an element of the flavour in use.
const ElementRecord* current_record() {
  DocumentState* state = documentState;
  if (state == nullptr || !state->has_document()) return nullptr;
  const ElementRecord* record = state->model().current();
  if (record == nullptr) return nullptr;
  bool has_element = mshtmlFlavour ? static_cast<bool>(record->htmlElement) : static_cast<bool>(record->compactElement);
  return has_element ? record : nullptr;
}

bool is_link(const ElementRecord& record) {
  if (record.tagId == TAG_A) return true;
  if (record.htmlElement) return static_cast<bool>(find_enclosing_anchor(record.htmlElement.get()));
  return static_cast<bool>(find_enclosing_anchor(record.compactElement.get()));
}

}  // namespace

int handle_activate(PageServer& server, DWORD client_id) {
  const ElementRecord* record = current_record();
  if (record == nullptr) return 0;
  Activation activation{server, client_id, PAGE_CMD_ACTIVATE, *documentState, *record};
  if (is_link(*record)) return activate_link(activation);
  return mshtmlFlavour ? activate_mshtml(activation) : activate_compact(activation);
}

int handle_follow_link(PageServer& server, DWORD client_id) {
  const ElementRecord* record = current_record();
  if (record == nullptr) return 0;
  Activation activation{server, client_id, PAGE_CMD_FOLLOW_LINK, *documentState, *record};
  if (is_link(*record)) return activate_link(activation);
  if (!mshtmlFlavour) {
    if (record->tagId != TAG_INPUT || !click_control_window(activation)) return 0;
    return activation.reply();
  }
  if (record->tagId != TAG_INPUT && record->tagId != TAG_TEXTAREA) return 0;
  return point_at_field(activation);
}
