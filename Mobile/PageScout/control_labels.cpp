#include "control_labels.h"

#include <oleauto.h>

#include "element_table.h"
#include "page_model.h"
#include "page_text.h"
#include "walk_common.h"
#include "walk_scan.h"

namespace {

// Labels longer than this are text of the page, not a control's label.
constexpr size_t NEIGHBOUR_LABEL_LIMIT = 80;

std::u16string attribute_line(IHTMLElement* element, const char16_t* name) {
  return shown_text(attribute_text(element, name).value_or(u""));
}

std::u16string tag_of(IHTMLElement* element) { return read_text(element, &IHTMLElement::get_tagName); }

ComRef<IHTMLElement> parent_of(IHTMLElement* element) {
  ComRef<IHTMLElement> parent;
  if (element == nullptr || FAILED(element->get_parentElement(parent.out()))) parent.reset();
  return parent;
}

bool same_element(IHTMLElement* a, IHTMLElement* b) {
  if (a == nullptr || b == nullptr) return false;
  return query<IUnknown>(a, IID_IUnknown).get() == query<IUnknown>(b, IID_IUnknown).get();
}

// Removes the inner texts of the select boxes and text areas under `element` from `text`, and
// those of what is hidden from assistive technology (an icon's sign, "&times;").
void remove_control_texts(IHTMLElement* element, std::u16string& text, int depth) {
  if (depth > PAGE_WALK_DEPTH_LIMIT) return;
  ComRef<IDispatch> children_dispatch;
  if (FAILED(element->get_children(children_dispatch.out())) || !children_dispatch) return;
  ComRef<IHTMLElementCollection> children =
      query<IHTMLElementCollection>(children_dispatch.get(), IID_IHTMLElementCollection);
  LONG count = collection_length(children.get());
  for (LONG i = 0; i < count; ++i) {
    ComRef<IHTMLElement> child = query<IHTMLElement>(collection_item(children.get(), i).get(), IID_IHTMLElement);
    if (!child) continue;
    std::u16string tag = tag_of(child.get());
    if (equal_ignoring_case(tag, u"SELECT") || equal_ignoring_case(tag, u"TEXTAREA") || is_aria_hidden(child.get())) {
      std::u16string inner = read_text(child.get(), &IHTMLElement::get_innerText);
      size_t at = inner.empty() ? std::u16string::npos : text.find(inner);
      if (at != std::u16string::npos) text.replace(at, inner.size(), u" ");
    } else {
      remove_control_texts(child.get(), text, depth + 1);
    }
  }
}

std::optional<std::u16string> lower_type(IHTMLElement* control) {
  std::optional<std::u16string> type = attribute_text(control, u"type");
  if (!type) return std::nullopt;
  for (char16_t& c : *type)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return shown_text(*type);
}

bool is_option_button(const ElementRecord& record) {
  if (record.tagId != TAG_INPUT) return false;
  std::optional<std::u16string> type = lower_type(record.htmlElement.get());
  return type == u"checkbox" || type == u"radio";
}

bool is_control(const ElementRecord& record) {
  return record.kind == RECORD_ELEMENT && (record.tagId == TAG_INPUT || record.tagId == TAG_SELECT ||
                                           record.tagId == TAG_TEXTAREA || record.tagId == TAG_BUTTON);
}

bool is_cell(IHTMLElement* element) {
  std::u16string tag = tag_of(element);
  return equal_ignoring_case(tag, u"TD") || equal_ignoring_case(tag, u"TH");
}

constexpr int LABEL_GROUP_DEPTH = 3;  // wrappers between a label's group and its field

// Whether `inner` lies inside `outer`, at most `depth` parents up.
bool lies_inside(IHTMLElement* inner, IHTMLElement* outer, int depth) {
  ComRef<IHTMLElement> around = parent_of(inner);
  for (int up = 0; around && up < depth; ++up, around = parent_of(around.get()))
    if (same_element(around.get(), outer)) return true;
  return false;
}

// Whether the text record stands next to the control: in its parent, beside it in the same
// parent, a LABEL element beside the field's wrapper in one group ("<div><label>Name</label>
// <div><input></div></div>"), or in the cell before or after the control's cell in the same row.
bool stands_next_to(const ElementRecord& text, IHTMLElement* control) {
  IHTMLElement* element = text.htmlElement.get();
  ComRef<IHTMLElement> parent = parent_of(control);
  if (!parent || element == nullptr) return false;
  if (same_element(element, parent.get())) return true;
  ComRef<IHTMLElement> text_parent = parent_of(element);
  if (same_element(text_parent.get(), parent.get())) return true;
  if (equal_ignoring_case(tag_of(element), u"LABEL") && text_parent &&
      lies_inside(control, text_parent.get(), LABEL_GROUP_DEPTH))
    return true;
  if (!is_cell(parent.get())) return false;
  // The text's cell: its own element or the nearest cell around it, below the row.
  ComRef<IHTMLElement> cell = ComRef<IHTMLElement>::shared(element);
  for (int depth = 0; cell && !is_cell(cell.get()) && depth < PAGE_WALK_DEPTH_LIMIT; ++depth) cell = parent_of(cell.get());
  if (!cell || same_element(cell.get(), parent.get())) return false;
  ComRef<IHTMLElement> row = parent_of(parent.get());
  return row && same_element(parent_of(cell.get()).get(), row.get());
}

}  // namespace

bool is_aria_hidden(IHTMLElement* element) {
  std::optional<std::u16string> hidden = attribute_text(element, u"aria-hidden");
  return hidden && equal_ignoring_case(trim_text(*hidden), u"true");
}

std::optional<std::u16string> attribute_text(IHTMLElement* element, const char16_t* name) {
  if (element == nullptr) return std::nullopt;
  BSTR attribute = SysAllocString(name);
  VARIANT value;
  VariantInit(&value);
  HRESULT result = element->getAttribute(attribute, 2, &value);
  SysFreeString(attribute);
  std::optional<std::u16string> text;
  if (SUCCEEDED(result) && value.vt == VT_BSTR) text = std::u16string(value.bstrVal, SysStringLen(value.bstrVal));
  VariantClear(&value);
  return text;
}

std::u16string first_image_alt(std::u16string_view html) {
  for (size_t open = html.find(u"<IMG"); open != std::u16string_view::npos; open = html.find(u"<IMG", open + 4)) {
    size_t close = html.find(u'>', open);
    std::u16string_view tag = html.substr(open, close == std::u16string_view::npos ? html.size() - open : close - open);
    size_t alt = tag.find(u" alt=\"");
    if (alt == std::u16string_view::npos) continue;
    size_t start = alt + 6, end = tag.find(u'"', start);
    std::u16string text = shown_text(tag.substr(start, end == std::u16string_view::npos ? tag.size() - start : end - start));
    if (!text.empty()) return text;
  }
  return {};
}

std::u16string text_without_controls(IHTMLElement* element) {
  std::u16string text = read_text(element, &IHTMLElement::get_innerText);
  remove_control_texts(element, text, 0);
  return shown_text(text);
}

std::u16string ControlLabels::for_label(const std::u16string& id) {
  if (!labelsFor_) {
    labelsFor_.emplace();
    ComRef<IHTMLElementCollection> all;
    VARIANT label_tag;
    VariantInit(&label_tag);
    label_tag.vt = VT_BSTR;
    label_tag.bstrVal = SysAllocString(u"label");
    ComRef<IDispatch> labels_dispatch;
    if (document_ != nullptr && SUCCEEDED(document_->get_all(all.out())) && all &&
        FAILED(all->tags(label_tag, labels_dispatch.out()))) {
      labels_dispatch.reset();
    }
    VariantClear(&label_tag);
    ComRef<IHTMLElementCollection> labels =
        query<IHTMLElementCollection>(labels_dispatch.get(), IID_IHTMLElementCollection);
    LONG count = collection_length(labels.get());
    for (LONG i = 0; i < count; ++i) {
      ComRef<IHTMLElement> label = query<IHTMLElement>(collection_item(labels.get(), i).get(), IID_IHTMLElement);
      std::u16string target = trim_text(attribute_text(label.get(), u"for").value_or(u""));
      if (target.empty() || labelsFor_->count(target) != 0) continue;  // the first label of an id holds
      (*labelsFor_)[target] = text_without_controls(label.get());
    }
  }
  auto found = labelsFor_->find(id);
  return found != labelsFor_->end() ? found->second : std::u16string();
}

std::u16string ControlLabels::label_of(IHTMLElement* control, int tag_id) {
  if (control == nullptr) return {};
  std::u16string label = attribute_line(control, u"aria-label");
  if (!label.empty()) return label;
  std::u16string id = trim_text(read_text(control, &IHTMLElement::get_id));
  if (!id.empty()) label = for_label(id);
  if (!label.empty()) return label;
  ComRef<IHTMLElement> around = parent_of(control);
  for (int depth = 0; around && depth < PAGE_WALK_DEPTH_LIMIT; ++depth) {
    std::u16string tag = tag_of(around.get());
    if (equal_ignoring_case(tag, u"LABEL")) {
      label = text_without_controls(around.get());
      if (!label.empty()) return label;
      break;
    }
    if (equal_ignoring_case(tag, u"FORM") || equal_ignoring_case(tag, u"BODY")) break;
    around = parent_of(around.get());
  }
  if (tag_id == TAG_BUTTON) {
    label = text_without_controls(control);
    if (label.empty()) label = first_image_alt(without_comments(clean_text(read_text(control, &IHTMLElement::get_innerHTML))));
  } else if (tag_id == TAG_INPUT) {
    std::optional<std::u16string> type = lower_type(control);
    if (type == u"submit" || type == u"button" || type == u"reset") label = attribute_line(control, u"value");
    else if (type == u"image") label = attribute_line(control, u"alt");
  }
  if (label.empty()) label = attribute_line(control, u"title");
  if (label.empty()) label = attribute_line(control, u"placeholder");
  return label;
}

void label_from_neighbours(PageModel& model) {
  const auto& records = model.elements();
  for (size_t i = 0; i < records.size(); ++i) {
    ElementRecord& record = *records[i];
    if (!is_control(record) || !record.text.empty() || !record.htmlElement) continue;
    bool after = is_option_button(record);
    if (after ? i + 1 >= records.size() : i == 0) continue;
    const ElementRecord& neighbour = *records[after ? i + 1 : i - 1];
    if (neighbour.kind != RECORD_TEXT || neighbour.text.size() > NEIGHBOUR_LABEL_LIMIT) continue;
    if (!stands_next_to(neighbour, record.htmlElement.get())) continue;
    std::u16string text = shown_text(neighbour.text);
    // A label before its field often ends with a colon, which is not said.
    if (!after && text.ends_with(u':')) text = shown_text(text.substr(0, text.size() - 1));
    record.text = text;
  }
}
