// The page reader's model of the element under the server's cursor: title panes, then the
// element's text, list item, link, image, select list or input as areas under the root.
#include "page_reader.h"

#include <wchar.h>

#include "area.h"
#include "mstring.h"
#include "qvl_mem.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "settings_schema.h"

namespace {

constexpr DWORD FULL_WEIGHT = 100;
constexpr DWORD DOC_IE_READY_PANE_OFF = 0x1;  // doc_ie.flags bit 0: no pane for a complete page
constexpr BYTE CHECKED = 3;
constexpr BYTE NOT_CHECKED = 1;
constexpr BYTE PULL_DOWN = 1;
constexpr BYTE PAGE_NOT_READY = 1;
constexpr BYTE UNORDERED_ITEM = 1;
constexpr BYTE ORDERED_ITEM = 2;
// A label link's kind whose label is said also where labels are read as text only.
constexpr DWORD LABEL_SAID_AS_TEXT = 2;
// Area flag bit 16: a control that labels itself through its second link is said with that
// label under the reading cursor too.
constexpr DWORD SELF_LABELLED_BEFORE = 0x10000;

BYTE& area_state(Area* area, AREA_STATE which) { return area->states[static_cast<int>(which)]; }

bool is_empty(const WCHAR* text) { return text == nullptr || text[0] == 0; }

bool only_white_space(const WCHAR* text) {
  for (const WCHAR* c = text; *c != 0; ++c)
    if (!iswspace(*c)) return false;
  return true;
}

DWORD length_of(const WCHAR* text) { return text != nullptr ? static_cast<DWORD>(wcslen(text)) : 0; }

// Frees a request's string when it goes out of scope.
struct HeapText {
  WCHAR* text = nullptr;
  ~HeapText() { qvl_delete(text); }
  void replace(WCHAR* other) {
    qvl_delete(text);
    text = other;
  }
};

MSTRING* mstring_of(const WCHAR* text) {
  auto* made = new MSTRING(0);
  if (made != nullptr && text != nullptr) made->Append(text);
  return made;
}

bool ready_pane_wanted(DWORD page_status) {
  if (page_status == 0 || page_status == 1) return true;
  if (page_status != 3) return false;
  const OutputSettings* output = reader_settings != nullptr ? current_output_settings(reader_settings) : nullptr;
  return output == nullptr || (output->doc_ie_flags & DOC_IE_READY_PANE_OFF) == 0;
}

bool type_is(const WCHAR* type, const WCHAR* name) { return _wcsicmp(type, name) == 0; }

}  // namespace

void PageReader::take_area(Area* cursor_area, Area* element) {
  object_area = cursor_area;
  element_area = element;
  confidence = FULL_WEIGHT;
}

void PageReader::name_kind(DWORD kind, Area* area) {
  element_kind = kind;
  kind_area = area;
}

// A pane for a page that is still loading (or complete, as the settings ask).
void PageReader::add_loading_pane() {
  DWORD page_status = 0;
  if (!request_word(PAGE_CMD_STATUS, &page_status) || !ready_pane_wanted(page_status)) return;
  HeapText title;
  page_request_title(&title.text);
  Area* pane = create_area(PANE, area != nullptr ? &area->loc : nullptr);
  if (pane == nullptr) return;
  if (!is_empty(title.text)) pane->text = mstring_of(title.text);
  append_child_area(pane, model_root, 0);
  area_state(pane, AREA_STATE::busy) = PAGE_NOT_READY;
  element_area = pane;
  confidence = FULL_WEIGHT;
}

Area* PageReader::add_title_pane() {
  HeapText title;
  page_request_title(&title.text);
  Area* pane = create_area(PANE, &model_root->loc);
  if (pane == nullptr) return nullptr;
  if (!is_empty(title.text)) pane->text = mstring_of(title.text);
  append_child_area(pane, model_root, 0);
  object_area = element_area = pane;
  return pane;
}

// A TEXT or TEXTLINK area with the text under the parent; text length and weight follow it.
Area* PageReader::add_text_area(Area* parent, WCHAR* text, const location* where, bool link_mark) {
  DWORD in_link = 0;
  bool is_link = !is_empty(text) && request_word(PAGE_CMD_IN_LINK, &in_link) && in_link != 0;
  Area* made = create_area(is_link ? TEXTLINK : TEXT, where);
  if (made == nullptr) return nullptr;
  if (!is_empty(text)) made->text = mstring_of(text);
  if (is_link && link_mark && made->text != nullptr) made->text->set_link(static_cast<int>(element_index));
  append_child_area(made, parent, 0);
  if (is_link) name_kind(ELEMENT_LINK, made);
  text_length = length_of(text);
  confidence = FULL_WEIGHT;
  return made;
}

// The list tests: an item of an ordered list in its container, or an item of another list.
// False when the element begins no list item.
bool PageReader::add_list_item(WCHAR* text, bool with_text) {
  DWORD ordered = 0, count = 0;
  RECT rect = {};
  Area* item = nullptr;
  location empty = {};
  if (request_word(PAGE_CMD_ORDERED_LIST_COUNT, &ordered) && ordered != 0) {
    request_rect(&rect);
    Area* container = create_area(CONTAINER, &rect);
    if (container == nullptr) return true;
    container->value_struct[0] = ordered;
    append_child_area(container, model_root, 0);
    item = create_area(ITEM, &rect);
    if (item == nullptr) return true;
    area_state(item, AREA_STATE::item) = ORDERED_ITEM;
    DWORD number = 0;
    request_word(PAGE_CMD_ITEM_NUMBER, &number);
    item->value_struct[0] = number;
    append_child_area(item, container, 0);
  } else if (request_word(PAGE_CMD_LIST_COUNT, &count) && count != 0) {
    request_rect(&rect);
    item = create_area(ITEM, &rect);
    if (item == nullptr) return true;
    area_state(item, AREA_STATE::item) = UNORDERED_ITEM;
    DWORD level = 0;
    request_word(PAGE_CMD_LIST_LEVEL, &level);
    item->value_struct[0] = level;
    append_child_area(item, model_root, 0);
  } else {
    return false;
  }
  if (with_text && !is_empty(text)) add_text_area(item, text, &empty, true);
  take_area(item, item);
  return true;
}

// The server records a heading (h1 to h6) as a text block with the heading's tag; its text,
// unless it is a link's, is said as a heading.
void PageReader::build_text_block(Area* pane) {
  HeapText text;
  request_text(PAGE_CMD_ELEMENT_TEXT, &text.text);
  if (!add_list_item(text.text, true) && !is_empty(text.text)) {
    Area* made = add_text_area(pane, text.text, &model_root->loc, true);
    if (made != nullptr) take_area(made, made);
  }
  if (element_kind != ELEMENT_UNNAMED || element_area == nullptr || element_area->type == PANE) return;
  DWORD tag = element_tag();
  if (tag >= TAG_H1 && tag <= TAG_H6) name_kind(ELEMENT_HEADING, element_area);
}

void PageReader::build_link(Area* pane) {
  HeapText element_text;
  request_text(PAGE_CMD_ELEMENT_TEXT, &element_text.text);
  HeapText text;
  text.replace(element_text.text);
  element_text.text = nullptr;
  bool had_text = !is_empty(text.text);
  if (had_text && only_white_space(text.text)) {
    WCHAR* address = nullptr;
    request_text(PAGE_CMD_HREF, &address);
    text.replace(address);
  }
  if (add_list_item(text.text, had_text)) return;
  Area* made = add_text_area(pane, text.text, &model_root->loc, false);
  if (made != nullptr) take_area(made, made);
}

void PageReader::build_image(Area* pane) {
  HeapText text;
  request_text(PAGE_CMD_VALUE_TEXT, &text.text);
  Area* made = add_text_area(pane, text.text, &model_root->loc, false);
  if (made != nullptr) take_area(made, made);
}

// A control's label (a button's caption, a field's or a box's whole label as the server records
// it) is the control's text. How it is said, once, follows the control:
// - a button: the label is also the first text area under the control, as a drawn button's
//   caption is, which the control's item says, and the button labels itself after it too, as a
//   drawn button does;
// - a check box, a radio button, a field (empty or filled) and a select box: the control labels
//   itself before (its second link to itself, said as text in every label mode, flag bit 16),
//   so that the label is said before the box's state or the field's kind and value, the same
//   way whether the field is empty or not (typing into it changes no label).
// A control with a label of the page's is not labelled again from the text drawn around it (the
// model's labelling takes only areas with the new-area bit): that text is the same label, or
// a neighbour's, and would be said before the control's own.
void PageReader::add_label(Area* control, const WCHAR* label, const RECT& rect, LabelPlace place) {
  control->text = mstring_of(label);
  if (is_empty(label) || only_white_space(label)) {
    if (place == LabelPlace::caption_and_after) control->labels_after = control;
    return;
  }
  control->flags2 &= ~AREA_FLAG2_NEW_AREA;
  if (place == LabelPlace::before) {
    control->labels_before = control;
    control->label_work[1] = LABEL_SAID_AS_TEXT;
    control->flags |= SELF_LABELLED_BEFORE;
    return;
  }
  control->labels_after = control;
  Area* caption = create_area(TEXT, &rect);
  if (caption == nullptr) return;
  caption->text = mstring_of(label);
  append_child_area(caption, control, 0);
}

bool PageReader::control_rect(RECT* rect) {
  if (request_rect(rect)) return true;
  *rect = model_root->loc.rectangle;
  return false;
}

void PageReader::build_select(Area* pane) {
  HeapText text;
  request_text(PAGE_CMD_VALUE_TEXT, &text.text);
  text_length = length_of(text.text);
  RECT rect = {};
  control_rect(&rect);
  Area* list = create_area(LISTBOX, &rect);
  if (list == nullptr) return;
  HeapText label;
  request_text(PAGE_CMD_ELEMENT_TEXT, &label.text);
  add_label(list, label.text, rect, LabelPlace::before);
  DWORD size = 0, options = 0;
  bool pull_down = !request_word(PAGE_CMD_SELECT_SIZE, &size) || size <= 1;
  if (pull_down) area_state(list, AREA_STATE::open) = PULL_DOWN;
  request_word(PAGE_CMD_OPTION_COUNT, &options);
  list->value_struct[0] = options;
  append_child_area(list, pane, 0);
  confidence = FULL_WEIGHT;
  Area* item = create_area(ITEM, &rect);
  element_area = list;
  name_kind(pull_down ? ELEMENT_PULL_DOWN : ELEMENT_LIST_BOX, list);
  if (item == nullptr) return;
  append_child_area(item, list, 0);
  element_area = item;
  kind_area = item;  // what the scheme says of the box is said of its chosen option
  Area* shown = create_area(TEXT, &rect);
  if (shown == nullptr) return;
  shown->text = mstring_of(text.text);
  append_child_area(shown, item, 0);
  object_area = shown;
}

// A button element: its text (the label the server records for it) is its caption.
void PageReader::build_button(Area* pane) {
  HeapText caption;
  request_text(PAGE_CMD_ELEMENT_TEXT, &caption.text);
  RECT rect = {};
  control_rect(&rect);
  Area* control = create_area(BUTTON, &rect);
  if (control == nullptr) return;
  append_child_area(control, pane, 0);
  add_label(control, caption.text, rect, LabelPlace::caption_and_after);
  text_length = length_of(caption.text);
  take_area(control, control);
  name_kind(ELEMENT_BUTTON, control);
}

bool PageReader::select_box() const {
  const Area* element = model_element();
  if (element == nullptr) return false;
  if (element->type == LISTBOX) return true;
  const Area* parent = element->type == ITEM ? element->parent_area() : nullptr;
  return parent != nullptr && parent->type == LISTBOX;
}

void PageReader::build_input(Area* pane) {
  HeapText type;
  if (!request_input_type(&type.text)) return;
  RECT rect = {};
  control_rect(&rect);
  bool image = type_is(type.text, u"image");
  bool button = image || type_is(type.text, u"submit") || type_is(type.text, u"button") || type_is(type.text, u"reset");
  bool check = type_is(type.text, u"checkbox"), radio = type_is(type.text, u"radio");
  bool password = type_is(type.text, u"password"), text_area = type_is(type.text, u"textarea");
  bool edit = password || text_area || type_is(type.text, u"text");
  if (!button && !check && !radio && !edit) return;
  Area* control = create_area(button ? BUTTON : check ? CHECKBOX : radio ? RADIO : EDIT, &rect);
  if (control == nullptr) return;
  append_child_area(control, pane, 0);
  HeapText value;
  if (button) {
    // An image button says the label the server records (its alternative text), not its value.
    request_text(image ? PAGE_CMD_ELEMENT_TEXT : PAGE_CMD_VALUE_TEXT, &value.text);
    add_label(control, value.text, rect, LabelPlace::caption_and_after);
    text_length = length_of(value.text);
    take_area(control, control);
    name_kind(ELEMENT_BUTTON, control);
    return;
  }
  // The server records a control's whole label as its text.
  HeapText label;
  request_text(PAGE_CMD_ELEMENT_TEXT, &label.text);
  if (check || radio) {
    if (request_text(PAGE_CMD_VALUE_TEXT, &value.text) && value.text != nullptr)
      area_state(control, AREA_STATE::checked) = value.text[0] == u'1' ? CHECKED : NOT_CHECKED;
    add_label(control, label.text, rect, LabelPlace::before);
    take_area(control, control);
    return;
  }
  bool caret_line = text_area && current_situation != nullptr &&
                    current_situation->reading_mode == READ_PHYSICAL_WITH_CURSOR_KEYS;
  request_text(caret_line ? PAGE_CMD_CARET_LINE_TEXT : PAGE_CMD_VALUE_TEXT, &value.text);
  if (password && value.text != nullptr) {
    WCHAR mask = control->extra != nullptr && control->extra->password_char != 0 ? control->extra->password_char : u'*';
    for (WCHAR* c = value.text; *c != 0; ++c) *c = mask;
  }
  // A text area with a value answers its value for its text: that is no label.
  if (text_area && !is_empty(label.text)) {
    HeapText shown_value;
    request_text(PAGE_CMD_VALUE_TEXT, &shown_value.text);
    if (!is_empty(shown_value.text) && wcscmp(shown_value.text, label.text) == 0) label.replace(nullptr);
  }
  add_label(control, label.text, rect, LabelPlace::before);
  take_area(control, control);
  name_kind(password ? ELEMENT_PASSWORD : text_area ? ELEMENT_TEXT_AREA : ELEMENT_EDIT, control);
  caret_position = 0;
  caret_in_field = false;
  if (is_empty(value.text)) return;
  Area* shown = create_area(TEXT, &model_root->loc);
  if (shown == nullptr) return;
  shown->text = mstring_of(value.text);
  append_child_area(shown, control, 0);
  object_area = shown;
  text_length = length_of(value.text);
  // The caret of a field the user is typing in: the reading cursor's reader asks for it too, so
  // that the typed-character echo finds the character before it.
  DWORD position = 0;
  if (request_word(PAGE_CMD_CARET_POSITION, &position) && position != 0) {
    caret_position = position - 1;
    caret_in_field = true;
  }
}

void PageReader::build_model() {
  if (model_root == nullptr) return;
  element_area = nullptr;
  name_kind(ELEMENT_UNNAMED, nullptr);
  add_loading_pane();
  // The page's first model, said after its title: the element under the server's cursor is the
  // page's first that has text (not an empty anchor or a separator before it), where the reading
  // cursor then starts. The status request above has made the server's compatibility test, which
  // puts its cursor on the page's first record. Later models are built where the user has moved.
  if (page_reader_state.title_pending && !page_reader_state.first_text_sought) {
    page_reader_state.first_text_sought = true;
    go_to_first_text();
  }
  text_length = 0;
  caret_in_field = false;
  request_word(PAGE_CMD_INDEX, &element_index);
  Area* pane = add_title_pane();
  if (pane == nullptr) return;
  DWORD kind = 0;
  if (!request_word(PAGE_CMD_ELEMENT_KIND, &kind)) return;
  if (kind == PAGE_TEXT_BLOCK) return build_text_block(pane);
  switch (element_tag()) {
    case TAG_A: return build_link(pane);
    case TAG_IMG: return build_image(pane);
    case TAG_SELECT: return build_select(pane);
    case TAG_BUTTON: return build_button(pane);
    case TAG_INPUT:
    case TAG_TEXTAREA: return build_input(pane);
    default: return;
  }
}
