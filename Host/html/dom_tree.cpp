// The element tree and its document: nodes, attributes, tree questions, the view's scroll.
#include "html/dom_tree.h"

#include <oleauto.h>

#include <algorithm>

namespace host::html {

namespace {

bool same_name(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i];
    char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? b[i] + 32 : b[i];
    if (x != y) return false;
  }
  return true;
}

}  // namespace

const std::u16string* Node::attribute(std::u16string_view name) const {
  for (const Attribute& a : attributes)
    if (same_name(a.name, name)) return &a.value;
  return nullptr;
}

std::u16string Node::attribute_or_empty(std::u16string_view name) const {
  const std::u16string* value = attribute(name);
  return value != nullptr ? *value : std::u16string();
}

void Node::set_attribute(std::u16string_view name, const std::u16string& value) {
  if (document != nullptr) ++document->attribute_version;
  for (Attribute& a : attributes)
    if (lower_case(a.name) == lower_case(std::u16string(name))) {
      a.value = value;
      return;
    }
  attributes.push_back({std::u16string(name), value});
}

DocumentCore::DocumentCore(const HtmlDocumentOptions& options, std::u16string folder)
    : options_(options), folder_(std::move(folder)) {}

DocumentCore::~DocumentCore() {
  for (size_t block = 0; block < node_blocks_.size(); ++block) {
    size_t made = block + 1 < node_blocks_.size() ? nodes_per_block : nodes_in_last_block_;
    for (Node* node = node_blocks_[block].get(); node < node_blocks_[block].get() + made; ++node) {
      node->object.reset();
      node->style.reset();
      if (node->frame != nullptr) node->frame->release();
    }
  }
  document_holder.reset();
  window_holder.reset();
}

ULONG DocumentCore::release() {
  ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

Node* DocumentCore::make_node(NodeKind kind) {
  if (nodes_in_last_block_ == nodes_per_block) {
    node_blocks_.push_back(std::make_unique<Node[]>(nodes_per_block));
    nodes_in_last_block_ = 0;
  }
  Node* node = &node_blocks_.back()[nodes_in_last_block_++];
  node->kind = kind;
  node->document = this;
  return node;
}

namespace {

// The first element of the tag under `node` (itself included) in document order: the walk
// stops there, so that the body, found near the top, costs nothing of the page's size.
Node* first_of(Node* node, std::u16string_view tag) {
  if (node->is(tag)) return node;
  for (Node* child : node->children)
    if (Node* found = first_of(child, tag)) return found;
  return nullptr;
}

}  // namespace

Node* DocumentCore::find_first(const char16_t* tag) const {
  return root_ != nullptr ? first_of(root_, tag) : nullptr;
}

Node* DocumentCore::body() const {
  Node* body = find_first(u"BODY");
  return body != nullptr ? body : find_first(u"FRAMESET");
}

// The title's text without the blanks around it.
std::u16string DocumentCore::title() const {
  Node* title = options_.without_title ? nullptr : find_first(u"TITLE");
  if (title == nullptr) return {};
  std::u16string text = inner_text(*title);
  size_t start = text.find_first_not_of(u' ');
  if (start == std::u16string::npos) return {};
  return text.substr(start, text.find_last_not_of(u' ') - start + 1);
}

// The host of an "http://host/..." address, or nothing.
std::u16string DocumentCore::domain() const {
  const std::u16string& url = options_.url;
  size_t scheme = url.find(u"://");
  if (scheme == std::u16string::npos || lower_case(url.substr(0, scheme)).rfind(u"http", 0) != 0) return {};
  size_t start = scheme + 3;
  size_t end = url.find_first_of(u"/:?#", start);
  return url.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
}

void DocumentCore::scroll_to(LONG x, LONG y) {
  ensure_layout();
  LONG most_x = std::max<LONG>(0, content_width_ - options_.view_width);
  LONG most_y = std::max<LONG>(0, content_height_ - options_.view_height);
  scroll_x = std::clamp<LONG>(x, 0, most_x);
  scroll_y = std::clamp<LONG>(y, 0, most_y);
  notify_view();
}

// Tag lists as views: a comparison of a differing length answers at once.
bool is_void_element(const std::u16string& tag) {
  static constexpr std::u16string_view tags[] = {u"BR", u"IMG", u"INPUT", u"HR", u"META", u"LINK",
                                                 u"AREA", u"BASE", u"COL", u"PARAM"};
  return std::any_of(std::begin(tags), std::end(tags), [&](std::u16string_view t) { return tag == t; });
}

// Asked of every element by the layout and the text readers: the names of the tag's length only.
bool is_block_element(const std::u16string& tag) {
  static constexpr std::u16string_view one[] = {u"P"};
  static constexpr std::u16string_view two[] = {u"H1", u"H2", u"H3", u"H4", u"H5", u"H6", u"UL",
                                                u"OL", u"LI", u"TR", u"DL", u"DT", u"DD", u"HR"};
  static constexpr std::u16string_view three[] = {u"DIV", u"PRE", u"DIR"};
  static constexpr std::u16string_view four[] = {u"HTML", u"BODY", u"FORM", u"MENU"};
  static constexpr std::u16string_view five[] = {u"TABLE", u"TBODY", u"THEAD", u"TFOOT"};
  static constexpr std::u16string_view longer[] = {u"BLOCKQUOTE", u"CENTER",   u"ADDRESS",
                                                   u"FIELDSET",   u"FRAMESET", u"NOFRAMES", u"CAPTION"};
  auto listed = [&](const auto& tags) {
    return std::any_of(std::begin(tags), std::end(tags), [&](std::u16string_view t) { return tag == t; });
  };
  switch (tag.size()) {
    case 1: return listed(one);
    case 2: return listed(two);
    case 3: return listed(three);
    case 4: return listed(four);
    case 5: return listed(five);
    default: return listed(longer);
  }
}

bool keeps_white_space(const std::u16string& tag) {
  using namespace std::string_view_literals;
  return tag == u"PRE"sv || tag == u"TEXTAREA"sv || tag == u"SCRIPT"sv || tag == u"STYLE"sv;
}

// Asked of every element by the layout, the view and the collections: the name's length first.
bool is_frame_element(const Node& node) {
  size_t length = node.tag.size();
  return (length == 5 || length == 6) && (node.is(u"IFRAME") || node.is(u"FRAME"));
}

std::vector<Node*> element_children(const Node& node) {
  std::vector<Node*> out;
  for (Node* child : node.children)
    if (child->kind != NodeKind::text) out.push_back(child);
  return out;
}

void collect_descendants(Node* node, bool include_self, std::vector<Node*>& out) {
  if (include_self && node->kind != NodeKind::text) out.push_back(node);
  for (Node* child : node->children) collect_descendants(child, true, out);
}

Node* enclosing(Node* node, const char16_t* tag) {
  for (; node != nullptr; node = node->parent)
    if (node->is(tag)) return node;
  return nullptr;
}

std::u16string lower_case(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = c + 32;
  return text;
}

std::u16string upper_case(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = c - 32;
  return text;
}

HRESULT to_bstr(const std::u16string& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

namespace {

std::u16string trimmed(std::u16string_view text) {
  size_t start = text.find_first_not_of(u" \t\r\n");
  if (start == std::u16string_view::npos) return {};
  size_t end = text.find_last_not_of(u" \t\r\n");
  return std::u16string(text.substr(start, end - start + 1));
}

struct Declaration {
  std::u16string name, value;
};

std::vector<Declaration> declarations_of(const Node& node) {
  std::vector<Declaration> out;
  std::u16string style = node.attribute_or_empty(u"style");
  size_t at = 0;
  while (at <= style.size()) {
    size_t end = style.find(u';', at);
    if (end == std::u16string::npos) end = style.size();
    std::u16string_view part(style.data() + at, end - at);
    size_t colon = part.find(u':');
    if (colon != std::u16string_view::npos) {
      std::u16string name = lower_case(trimmed(part.substr(0, colon)));
      if (!name.empty()) out.push_back({name, trimmed(part.substr(colon + 1))});
    }
    at = end + 1;
  }
  return out;
}

}  // namespace

std::u16string style_property(const Node& node, std::u16string_view css_name) {
  std::u16string found;
  for (const Declaration& d : declarations_of(node))
    if (d.name == css_name) found = d.value;  // the last declaration wins
  return found;
}

void set_style_property(Node* node, std::u16string_view css_name, const std::u16string& value) {
  std::vector<Declaration> list = declarations_of(*node);
  auto it = std::find_if(list.begin(), list.end(), [&](const Declaration& d) { return d.name == css_name; });
  if (it != list.end()) it->value = value;
  else list.push_back({std::u16string(css_name), value});
  std::u16string text;
  for (const Declaration& d : list) {
    if (!text.empty()) text += u"; ";
    text += d.name + u": " + d.value;
  }
  node->set_attribute(u"style", text);
}

}  // namespace host::html
