// Pointer presses and keys on the page, acting on the document's own focus, selection and form
// state, as the browser's page view passes them on.
#include <host/html_page_view.h>

#include <algorithm>

#include "html/flavour_objects.h"

namespace host {

using namespace html;

namespace {

bool contains(const Box& box, LONG x, LONG y) {
  return x >= box.left && x < box.right() && y >= box.top && y < box.bottom();
}

bool is_control(const Node& node) {
  if (node.is(u"INPUT")) return input_type(node) != u"hidden";
  return node.is(u"TEXTAREA") || node.is(u"SELECT");
}

bool is_link(const Node& node) { return node.is(u"A") && node.attribute(u"href") != nullptr; }

// The index in `line` whose character boundary lies nearest to `x` (from the line's start).
LONG index_at(const std::u16string& line, LONG x, bool password) {
  LONG width = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    LONG advance = layout_text_width(std::u16string(1, password ? u'*' : line[i]));
    if (x < width + advance / 2) return static_cast<LONG>(i);
    width += advance;
  }
  return static_cast<LONG>(line.size());
}

// The starts of a value's lines (separated by CR LF).
std::vector<size_t> line_starts(const std::u16string& value) {
  std::vector<size_t> starts{0};
  for (size_t at = value.find(u"\r\n"); at != std::u16string::npos; at = value.find(u"\r\n", at + 2)) starts.push_back(at + 2);
  return starts;
}

size_t line_end(const std::u16string& value, size_t start) {
  size_t end = value.find(u"\r\n", start);
  return end == std::u16string::npos ? value.size() : end;
}

void set_caret(DocumentCore* core, LONG at) { core->selection_start = core->selection_end = at; }

void place_caret_at(Node* field, LONG x, LONG y) {
  const std::u16string& value = field->value;
  std::vector<size_t> starts = line_starts(value);
  LONG line = field->is(u"TEXTAREA") ? std::clamp<LONG>((y - field->box.top - 2) / layout_font_height, 0,
                                                        static_cast<LONG>(starts.size()) - 1)
                                     : 0;
  size_t start = starts[line];
  std::u16string text = value.substr(start, line_end(value, start) - start);
  bool password = field->is(u"INPUT") && input_type(*field) == u"password";
  set_caret(field->document, static_cast<LONG>(start) + index_at(text, x - field->box.left - 2, password));
}

void press_control(Node* control, LONG x, LONG y) {
  focus_node(control);
  if (is_text_field(*control)) place_caret_at(control, x, y);
  else if (control->is(u"INPUT")) click_node(control);
  control->document->notify_view();
}

// The anchor of the word under the point, or of an image under it.
Node* link_at(DocumentCore* core, LONG x, LONG y) {
  for (const DocumentCore::TextPiece& word : core->text_pieces()) {
    if (!contains(word.box, x, y) || word.node->parent == nullptr) continue;
    Node* anchor = enclosing(word.node->parent, u"A");
    if (anchor != nullptr && is_link(*anchor)) return anchor;
  }
  std::vector<Node*> all;
  collect_descendants(core->root(), true, all);
  for (Node* node : all)
    if (node->is(u"IMG") && contains(node->box, x, y))
      if (Node* anchor = enclosing(node, u"A"); anchor != nullptr && is_link(*anchor)) return anchor;
  return nullptr;
}

// The focused text field, or null.
Node* focused_field(DocumentCore* core) {
  Node* field = core->focused;
  return field != nullptr && is_text_field(*field) ? field : nullptr;
}

void replace_selection(Node* field, const std::u16string& text) {
  DocumentCore* core = field->document;
  LONG length = static_cast<LONG>(field->value.size());
  LONG start = std::clamp<LONG>(core->selection_start, 0, length);
  LONG end = std::clamp<LONG>(core->selection_end, start, length);
  field->value.replace(start, end - start, text);
  set_caret(core, start + static_cast<LONG>(text.size()));
  core->invalidate_layout();
}

// The caret one step left or right of `at`, a CR LF pair counting as one step.
LONG step(const std::u16string& value, LONG at, bool forward) {
  LONG length = static_cast<LONG>(value.size());
  if (forward) {
    if (at >= length) return length;
    return value.compare(at, 2, u"\r\n") == 0 ? at + 2 : at + 1;
  }
  if (at <= 0) return 0;
  return at >= 2 && value.compare(at - 2, 2, u"\r\n") == 0 ? at - 2 : at - 1;
}

bool edit(Node* field, UINT key) {
  DocumentCore* core = field->document;
  const std::u16string& value = field->value;
  LONG caret = std::clamp<LONG>(core->selection_end, 0, static_cast<LONG>(value.size()));
  bool has_selection = core->selection_start != core->selection_end;
  switch (key) {
    case VK_BACK:
    case VK_DELETE:
      if (!has_selection) {
        LONG other = step(value, caret, key == VK_DELETE);
        if (other == caret) return false;
        core->selection_start = std::min(caret, other);
        core->selection_end = std::max(caret, other);
      }
      replace_selection(field, u"");
      return true;
    case VK_LEFT:
    case VK_RIGHT: set_caret(core, step(value, caret, key == VK_RIGHT)); break;
    case VK_HOME:
    case VK_END: {
      size_t start = value.rfind(u"\r\n", caret > 0 ? caret - 1 : 0);
      start = (start == std::u16string::npos || caret == 0) ? 0 : start + 2;
      set_caret(core, static_cast<LONG>(key == VK_HOME ? start : line_end(value, start)));
      break;
    }
    case VK_RETURN:
      if (!field->is(u"TEXTAREA")) return false;
      replace_selection(field, u"\r\n");
      return true;
    default: return false;
  }
  core->notify_view();
  return true;
}

// Left and Right on a focused select box choose the option before or after the chosen one, as
// the phone's spin boxes do; nothing at either end.
bool step_option(Node* select, UINT key) {
  if (key != VK_LEFT && key != VK_RIGHT) return false;
  LONG count = static_cast<LONG>(select_options(select).size());
  LONG chosen = key == VK_RIGHT ? select->selected_index + 1 : select->selected_index - 1;
  if (count == 0 || chosen < 0 || chosen >= count) return false;
  select->selected_index = chosen;
  select->document->notify_view();
  return true;
}

// A press on what takes no focus (text, blank space) leaves nothing focused, as a click
// beside a field does in a browser; the field keeps its value.
void take_focus_away(DocumentCore* core) {
  if (core->focused == nullptr) return;
  core->focused = nullptr;
  set_caret(core, 0);
  core->notify_view();
}

bool press_in(DocumentCore* core, LONG x, LONG y) {
  if (core->root() == nullptr) return false;
  CoreLock lock(core->lock());
  core->ensure_layout();
  std::vector<Node*> all;
  collect_descendants(core->root(), true, all);
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Node* node = *it;
    if (!contains(node->box, x, y)) continue;
    if (is_control(*node)) {
      press_control(node, x, y);
      return true;
    }
    // A push button (with whatever it holds) is pressed as a whole.
    if (node->is(u"BUTTON") && node->attribute(u"disabled") == nullptr) {
      focus_node(node);
      click_node(node);
      return true;
    }
    // A frame passes the press on to its own document, in that document's coordinates.
    if (is_frame_element(*node)) {
      DocumentCore* inner = frame_document(node);
      return inner != nullptr &&
             press_in(inner, x - node->box.left + inner->scroll_x, y - node->box.top + inner->scroll_y);
    }
  }
  Node* anchor = link_at(core, x, y);
  if (anchor == nullptr) {
    take_focus_away(core);
    return false;
  }
  focus_node(anchor);
  click_node(anchor);
  return true;
}

}  // namespace

bool html_press_at(IUnknown* document, LONG x, LONG y) {
  DocumentCore* core = core_behind(document);
  return core != nullptr && press_in(core, x, y);
}

// FIXME: keys reach the given document's focused field only, not one focused inside a frame.
bool html_type_character(IUnknown* document, char16_t character) {
  DocumentCore* core = core_behind(document);
  if (core == nullptr || character < 0x20) return false;
  CoreLock lock(core->lock());
  Node* field = focused_field(core);
  if (field == nullptr) return false;
  replace_selection(field, std::u16string(1, character));
  return true;
}

bool html_edit_key(IUnknown* document, UINT virtual_key) {
  DocumentCore* core = core_behind(document);
  if (core == nullptr) return false;
  CoreLock lock(core->lock());
  if (core->focused != nullptr && core->focused->is(u"SELECT")) return step_option(core->focused, virtual_key);
  Node* field = focused_field(core);
  return field != nullptr && edit(field, virtual_key);
}

bool html_move_focus(IUnknown* document, bool forward) {
  DocumentCore* core = core_behind(document);
  if (core == nullptr || core->root() == nullptr) return false;
  CoreLock lock(core->lock());
  std::vector<Node*> all, stops;
  collect_descendants(core->root(), true, all);
  for (Node* node : all)
    if (is_control(*node) || is_link(*node)) stops.push_back(node);
  if (stops.empty()) return false;
  auto current = std::find(stops.begin(), stops.end(), core->focused);
  size_t count = stops.size(), index;
  if (current == stops.end()) index = forward ? 0 : count - 1;
  else index = (static_cast<size_t>(current - stops.begin()) + (forward ? 1 : count - 1)) % count;
  focus_node(stops[index]);
  return true;
}

}  // namespace host
