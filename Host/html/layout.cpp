// A small deterministic layout, from the tree and the view's width alone: blocks stack, text
// flows in lines of the "Phone Sans" face, images and form controls have fixed sizes, table
// cells share their row, list items are indented, and an inline "position:absolute" places an
// element at its "left" and "top". What "display:none" or the "hidden" attribute hides (inline
// style or style sheet, style_rules.cpp), a NOSCRIPT (the browser runs scripts) and what the
// head holds are not shown and have empty boxes at the origin. What "visibility:hidden" hides
// keeps its room, but its words are not shown and its boxes are emptied the same way once the
// layout is done; a "visibility:visible" element inside it shows again. Boxes are in document
// coordinates.
#include <algorithm>
#include <type_traits>

#include "gdi/text/bitmap_font.h"
#include "html/dom_tree.h"

namespace host::html {
namespace {

constexpr LONG font_height = layout_font_height;
constexpr LONG list_indent = 20;
constexpr LONG default_image_size = 24;
constexpr LONG control_height = 20;

const gdi::RealizedFont& layout_font() {
  static std::shared_ptr<gdi::RealizedFont> font =
      gdi::realize_font(gdi::find_family(u"Phone Sans"), font_height, false);
  return *font;
}

LONG text_width(const gdi::RealizedFont& font, std::u16string_view text) {
  LONG width = 0;
  for (char16_t c : text) width += font.advance(c);
  return width;
}

// The leading integer of an attribute or a style value ("-500px" gives -500); `otherwise`
// when there is none.
LONG leading_number(const std::u16string& text, LONG otherwise) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = i < text.size() && text[i] == u'-';
  if (negative) ++i;
  if (i >= text.size() || text[i] < u'0' || text[i] > u'9') return otherwise;
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 1000000; ++i) value = value * 10 + (text[i] - u'0');
  return static_cast<LONG>(negative ? -value : value);
}

bool is_hidden(const Node& node) {
  if (node.kind == NodeKind::comment || is_display_none(node)) return true;
  static constexpr std::u16string_view tags[] = {u"HEAD", u"SCRIPT", u"STYLE", u"TITLE", u"META", u"LINK",
                                                 u"BASE", u"OPTION", u"OPTGROUP", u"PARAM", u"AREA", u"MAP"};
  if (node.tag.size() < 3) return false;  // none of them has a shorter name
  for (std::u16string_view tag : tags)
    if (node.tag == tag) return true;
  return node.is(u"INPUT") && input_type(node) == u"hidden";
}

// What is not shown has no box: an empty rectangle at the origin, as the browser reports it.
void clear_boxes(Node* node) {
  node->box = {0, 0, 0, 0};
  for (Node* child : node->children) clear_boxes(child);
}

// The fixed size of a replaced element or form control; false for other elements.
bool fixed_size(const Node& node, LONG& width, LONG& height) {
  if (node.tag.size() < 3) return false;  // no name below is shorter
  if (node.is(u"IMG")) {
    width = leading_number(node.attribute_or_empty(u"width"), default_image_size);
    height = leading_number(node.attribute_or_empty(u"height"), default_image_size);
  } else if (node.is(u"INPUT")) {
    std::u16string type = input_type(node);
    height = control_height;
    if (input_kind(type) == InputKind::option_button) width = height = 13;
    else if (input_kind(type) == InputKind::button) width = text_width(layout_font(), node.value) + 12;
    else if (type == u"image") width = height = default_image_size;
    else width = 120;
  } else if (node.is(u"SELECT")) {
    LONG size = leading_number(node.attribute_or_empty(u"size"), 1);
    width = 100;
    height = size > 1 ? size * font_height + 4 : control_height;
  } else if (node.is(u"TEXTAREA")) {
    width = std::clamp<LONG>(leading_number(node.attribute_or_empty(u"cols"), 20), 1, 500) * 8;
    height = std::clamp<LONG>(leading_number(node.attribute_or_empty(u"rows"), 2), 1, 500) * font_height + 4;
  } else if (is_frame_element(node)) {
    width = leading_number(node.attribute_or_empty(u"width"), 300);
    height = leading_number(node.attribute_or_empty(u"height"), 150);
  } else {
    return false;
  }
  width = std::max<LONG>(0, width);
  height = std::max<LONG>(0, height);
  return true;
}

Box united(const Box& a, const Box& b) {
  LONG left = std::min(a.left, b.left), top = std::min(a.top, b.top);
  LONG right = std::max(a.right(), b.right()), bottom = std::max(a.bottom(), b.bottom());
  return {left, top, right - left, bottom - top};
}

static_assert(std::is_trivial_v<DocumentCore::TextPiece>, "the list of words grows by moving bytes");

class Layout {
 public:
  explicit Layout(std::vector<DocumentCore::TextPiece>& pieces)
      : pieces_(pieces), font_(layout_font()), space_width_(font_.advance(u' ')) {}

  // Lays out the children of a block at (left, top) in `width`; the height they take.
  LONG block_children(Node* block, LONG left, LONG top, LONG width) {
    Flow flow{left, width, top, left, top, false};
    for (Node* child : block->children) place(child, flow);
    end_line(flow);
    return flow.y - top;
  }

  // The element at its position, laid out as a block there.
  void absolute(Node* node, LONG left, LONG top, LONG width) {
    LONG w, h;
    if (fixed_size(*node, w, h)) {
      node->box = {left, top, w, h};
      return;
    }
    std::vector<Node*> saved;
    saved.swap(open_inlines_);
    LONG height = block_children(node, left, top, width);
    open_inlines_.swap(saved);
    node->box = {left, top, width, height};
  }

  struct Flow {
    LONG left, width;
    LONG y;          // the top of the next line or block
    LONG x;          // where the next inline piece goes on the open line
    LONG line_top;
    bool line_open;
  };

  // Empties the boxes of what "visibility" hid, once every box is placed.
  void clear_invisible_boxes() {
    for (Node* node : invisible_) node->box = {0, 0, 0, 0};
  }

 private:
  void place(Node* node, Flow& flow) {
    if (node->kind != NodeKind::element) {
      place_content(node, flow);
      return;
    }
    bool was_invisible = invisible_now_;
    Visibility own = own_visibility(*node);
    if (own != Visibility::inherited) invisible_now_ = own == Visibility::hidden;
    place_content(node, flow);
    if (invisible_now_) invisible_.push_back(node);
    invisible_now_ = was_invisible;
  }

  void place_content(Node* node, Flow& flow) {
    if (node->kind == NodeKind::text) {
      text_node_ = node;
      if (under_pre_) pre_text(node->text, flow);
      else flowing_text(node->text, flow);
      return;
    }
    if (is_hidden(*node)) {
      clear_boxes(node);
      return;
    }
    // Only an inline style places an element; most elements have none to read.
    if (node->attribute(u"style") != nullptr && style_property(*node, u"position") == u"absolute") {
      absolute(node, leading_number(style_property(*node, u"left"), 0),
               leading_number(style_property(*node, u"top"), 0), flow.width);
      return;
    }
    if (node->is(u"BR")) {
      if (!flow.line_open) open_line(flow);
      node->box = {flow.x, flow.line_top, 0, font_height};
      close_line(flow);
      return;
    }
    LONG w, h;
    if (fixed_size(*node, w, h)) {
      inline_piece(node, w, h, flow);
      return;
    }
    if (is_block_element(node->tag) || node->is(u"TD") || node->is(u"TH")) block(node, flow);
    else inline_element(node, flow);
  }

  void block(Node* node, Flow& flow) {
    end_line(flow);
    LONG indent = node->is(u"LI") ? list_indent : 0;
    LONG left = flow.left + indent, width = std::max<LONG>(0, flow.width - indent), top = flow.y;
    LONG height = 0;
    if (node->is(u"TR")) height = row(node, left, top, width);
    else if (node->is(u"HR")) height = 2;
    else {
      bool was_pre = under_pre_;
      under_pre_ = under_pre_ || node->is(u"PRE");
      height = block_children(node, left, top, width);
      under_pre_ = was_pre;
    }
    node->box = {left, top, width, height};
    flow.y = top + height;
    extend_open_inlines(node->box);
  }

  LONG row(Node* tr, LONG left, LONG top, LONG width) {
    std::vector<Node*> cells;
    for (Node* child : tr->children)
      if (child->is(u"TD") || child->is(u"TH")) cells.push_back(child);
    if (cells.empty()) return block_children(tr, left, top, width);
    LONG cell_width = width / static_cast<LONG>(cells.size()), height = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
      LONG cell_left = left + cell_width * static_cast<LONG>(i);
      LONG cell_height = block_children(cells[i], cell_left, top, cell_width);
      cells[i]->box = {cell_left, top, cell_width, cell_height};
      height = std::max(height, cell_height);
    }
    for (Node* cell : cells) cell->box.height = height;
    return height;
  }

  // An inline element without content keeps a place of no width and a line's height.
  void inline_element(Node* node, Flow& flow) {
    node->box = {flow.x, flow.line_open ? flow.line_top : flow.y, 0, font_height};
    open_inlines_.push_back(node);
    started_.push_back(false);
    for (Node* child : node->children) place(child, flow);
    open_inlines_.pop_back();
    started_.pop_back();
  }

  void inline_piece(Node* node, LONG width, LONG height, Flow& flow) {
    if (!flow.line_open) open_line(flow);
    if (flow.x + width > flow.left + flow.width && flow.x > flow.left) {
      close_line(flow);
      open_line(flow);
    }
    node->box = {flow.x, flow.line_top, width, height};
    line_height_ = std::max(line_height_, height);
    flow.x += width;
    extend_open_inlines(node->box);
  }

  // The words between blanks, each measured on the way to its end.
  void flowing_text(const std::u16string& text, Flow& flow) {
    size_t at = 0;
    while (at < text.size()) {
      size_t end = at;
      LONG width = 0;
      for (; end < text.size() && text[end] != u' '; ++end) width += font_.advance(text[end]);
      std::u16string_view word(text.data() + at, end - at);
      bool space_follows = end < text.size();
      if (!word.empty()) measured_piece(word, width, flow);
      if (space_follows && flow.line_open) flow.x += space_width_;
      at = end + 1;
    }
  }

  void pre_text(const std::u16string& text, Flow& flow) {
    size_t at = 0;
    while (at <= text.size()) {
      size_t end = text.find(u'\n', at);
      if (end == std::u16string::npos) end = text.size();
      if (end > at) text_piece(std::u16string_view(text.data() + at, end - at), flow);
      if (end == text.size()) break;
      if (!flow.line_open) open_line(flow);
      close_line(flow);
      at = end + 1;
    }
  }

  void text_piece(std::u16string_view word, Flow& flow) { measured_piece(word, text_width(font_, word), flow); }

  void measured_piece(std::u16string_view word, LONG width, Flow& flow) {
    if (!flow.line_open) open_line(flow);
    if (!under_pre_ && flow.x + width > flow.left + flow.width && flow.x > flow.left) {
      close_line(flow);
      open_line(flow);
    }
    Box piece{flow.x, flow.line_top, width, font_height};
    if (!invisible_now_) pieces_.push_back({word.data(), word.size(), piece, text_node_});
    line_height_ = std::max(line_height_, font_height);
    flow.x += width;
    extend_open_inlines(piece);
  }

  void extend_open_inlines(const Box& piece) {
    for (size_t i = 0; i < open_inlines_.size(); ++i) {
      Node* node = open_inlines_[i];
      node->box = started_[i] ? united(node->box, piece) : piece;
      started_[i] = true;
    }
  }

  void open_line(Flow& flow) {
    flow.line_open = true;
    flow.line_top = flow.y;
    flow.x = flow.left;
    line_height_ = 0;
  }
  void close_line(Flow& flow) {
    flow.y = flow.line_top + std::max(line_height_, font_height);
    flow.line_open = false;
    flow.x = flow.left;
  }
  void end_line(Flow& flow) {
    if (flow.line_open) close_line(flow);
  }

  std::vector<DocumentCore::TextPiece>& pieces_;
  const gdi::RealizedFont& font_;
  const LONG space_width_;
  const Node* text_node_ = nullptr;
  std::vector<Node*> open_inlines_;
  std::vector<bool> started_;
  LONG line_height_ = 0;
  bool under_pre_ = false;
  bool invisible_now_ = false;    // under an element that "visibility" hides
  std::vector<Node*> invisible_;  // the elements it hid
};

void extent_of(const Node* node, LONG& right, LONG& bottom) {
  if (node->kind == NodeKind::element) {
    right = std::max(right, node->box.right());
    bottom = std::max(bottom, node->box.bottom());
  }
  for (const Node* child : node->children) extent_of(child, right, bottom);
}

}  // namespace

void DocumentCore::ensure_layout() {
  if (layout_valid_ || root_ == nullptr) return;
  layout_valid_ = true;
  ++layout_count_;
  text_pieces_.clear();
  Layout layout(text_pieces_);
  layout.absolute(root_, 0, 0, options_.view_width);
  layout.clear_invisible_boxes();
  Node* body_node = body();
  LONG right = 0, bottom = 0;
  extent_of(root_, right, bottom);
  content_width_ = right;
  content_height_ = bottom;
  if (body_node != nullptr) body_node->box.height = std::max(body_node->box.height, bottom - body_node->box.top);
}

LONG layout_text_width(std::u16string_view text) { return text_width(layout_font(), text); }

bool text_area_line_metrics(Node* area, LONG line, LONG* base_line, LONG* text_height) {
  if (!area->is(u"TEXTAREA") || line < 0) return false;
  LONG lines = 1;
  for (size_t at = area->value.find(u"\r\n"); at != std::u16string::npos; at = area->value.find(u"\r\n", at + 2))
    ++lines;
  if (line >= lines) return false;
  area->document->ensure_layout();
  *text_height = font_height;
  *base_line = area->box.top + 2 + line * font_height + layout_font().ascent();
  return true;
}

}  // namespace host::html
