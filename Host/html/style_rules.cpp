// What the page hides: "display" and "visibility" from an element's inline style and from the
// page's style sheets (its STYLE elements), and the "hidden" attribute. The sheets are read for
// those two properties only, with the selectors pages use to hide menus and notices: a tag,
// "*", "#id" and ".class" in compounds joined by descendant (blank) or child (">") combinators.
// A selector with anything else (a pseudo-class such as ":hover", an attribute test, a sibling
// combinator) never matches, so that a rule meant for a state the page is not in hides nothing;
// at-rules ("@media print { ... }") are passed over whole.
#include <algorithm>
#include <unordered_map>

#include "html/dom_tree.h"

namespace host::html {

struct StyleSheet {
  struct Compound {
    std::u16string tag;  // capitals; empty for any
    std::u16string id;
    std::vector<std::u16string> classes;
    bool child_of_next = false;  // joined to the compound before it by ">"
  };
  struct Rule {
    std::vector<Compound> compounds;  // left to right
    std::u16string property;          // "display" or "visibility"
    std::u16string value;             // lower case, without "!important"
    bool important = false;
    unsigned specificity = 0;
    size_t order = 0;
  };
  std::vector<Rule> rules;
  bool any_display = false, any_visibility = false;
  // The rules by what their last compound asks first: an id, else a class, else a tag; the
  // rest (only "*") apply to any element. An element is tried against its own lists only.
  std::unordered_map<std::u16string, std::vector<size_t>> by_id, by_class, by_tag;
  std::vector<size_t> universal;
};

namespace {

bool is_space(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f'; }

std::u16string trimmed(std::u16string_view text) {
  size_t start = 0, end = text.size();
  while (start < end && is_space(text[start])) ++start;
  while (end > start && is_space(text[end - 1])) --end;
  return std::u16string(text.substr(start, end - start));
}

bool is_name_char(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
         c == u'_' || c >= 0x80;
}

std::u16string without_comments(std::u16string_view text) {
  std::u16string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t open = text.find(u"/*", at);
    if (open == std::u16string_view::npos) {
      out += text.substr(at);
      break;
    }
    out += text.substr(at, open - at);
    out += u' ';
    size_t close = text.find(u"*/", open + 2);
    at = close == std::u16string_view::npos ? text.size() : close + 2;
  }
  return out;
}

// One compound ("div.menu#top"); false when it holds something this reader does not match.
bool parse_compound(std::u16string_view text, StyleSheet::Compound& out, unsigned& specificity) {
  size_t at = 0;
  if (at < text.size() && text[at] == u'*') {
    ++at;
  } else {
    size_t start = at;
    while (at < text.size() && is_name_char(text[at])) ++at;
    if (at > start) {
      out.tag = upper_case(std::u16string(text.substr(start, at - start)));
      specificity += 1;
    }
  }
  while (at < text.size()) {
    char16_t kind = text[at++];
    size_t start = at;
    while (at < text.size() && is_name_char(text[at])) ++at;
    if (at == start) return false;
    std::u16string name(text.substr(start, at - start));
    if (kind == u'#') {
      out.id = name;
      specificity += 1 << 16;
    } else if (kind == u'.') {
      out.classes.push_back(name);
      specificity += 1 << 8;
    } else {
      return false;
    }
  }
  return !(out.tag.empty() && out.id.empty() && out.classes.empty() && text != u"*");
}

bool parse_selector(std::u16string_view text, std::vector<StyleSheet::Compound>& out, unsigned& specificity) {
  std::u16string spaced;
  for (char16_t c : text) {
    if (c == u'>') spaced += u" > ";
    else spaced += is_space(c) ? u' ' : c;
  }
  bool child = false;
  size_t at = 0;
  while (at < spaced.size()) {
    while (at < spaced.size() && spaced[at] == u' ') ++at;
    if (at >= spaced.size()) break;
    size_t end = spaced.find(u' ', at);
    if (end == std::u16string::npos) end = spaced.size();
    std::u16string_view token(spaced.data() + at, end - at);
    at = end;
    if (token == u">") {
      if (out.empty() || child) return false;
      child = true;
      continue;
    }
    StyleSheet::Compound compound;
    if (!parse_compound(token, compound, specificity)) return false;
    compound.child_of_next = child;
    child = false;
    out.push_back(std::move(compound));
  }
  return !out.empty() && !child;
}

void add_rules(StyleSheet& sheet, std::u16string_view selectors, std::u16string_view block) {
  struct Found {
    std::u16string property, value;
    bool important;
  };
  std::vector<Found> found;
  size_t at = 0;
  while (at <= block.size()) {
    size_t end = block.find(u';', at);
    if (end == std::u16string_view::npos) end = block.size();
    std::u16string_view part = block.substr(at, end - at);
    size_t colon = part.find(u':');
    if (colon != std::u16string_view::npos) {
      std::u16string name = lower_case(trimmed(part.substr(0, colon)));
      if (name == u"display" || name == u"visibility") {
        std::u16string value = lower_case(trimmed(part.substr(colon + 1)));
        size_t bang = value.find(u'!');
        bool important = bang != std::u16string::npos && trimmed(std::u16string_view(value).substr(bang + 1)) == u"important";
        if (bang != std::u16string::npos) value = trimmed(std::u16string_view(value).substr(0, bang));
        found.push_back({name, value, important});
      }
    }
    at = end + 1;
  }
  if (found.empty()) return;
  size_t start = 0;
  while (start <= selectors.size()) {
    size_t comma = selectors.find(u',', start);
    if (comma == std::u16string_view::npos) comma = selectors.size();
    std::vector<StyleSheet::Compound> compounds;
    unsigned specificity = 0;
    if (parse_selector(selectors.substr(start, comma - start), compounds, specificity)) {
      for (const Found& f : found) {
        size_t index = sheet.rules.size();
        sheet.rules.push_back({compounds, f.property, f.value, f.important, specificity, index});
        (f.property == u"display" ? sheet.any_display : sheet.any_visibility) = true;
        const StyleSheet::Compound& last = compounds.back();
        if (!last.id.empty()) sheet.by_id[last.id].push_back(index);
        else if (!last.classes.empty()) sheet.by_class[last.classes.front()].push_back(index);
        else if (!last.tag.empty()) sheet.by_tag[last.tag].push_back(index);
        else sheet.universal.push_back(index);
      }
    }
    start = comma + 1;
  }
}

// The position after the block that opens at `open` ("{"), nested blocks included.
size_t past_block(std::u16string_view text, size_t open) {
  int depth = 0;
  for (size_t at = open; at < text.size(); ++at) {
    if (text[at] == u'{') ++depth;
    else if (text[at] == u'}' && --depth == 0) return at + 1;
  }
  return text.size();
}

void read_sheet(StyleSheet& sheet, std::u16string_view raw) {
  std::u16string text = without_comments(raw);
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (is_space(text[at]) || text[at] == u'}' || text[at] == u';')) ++at;
    if (at >= text.size()) break;
    size_t open = text.find(u'{', at);
    if (text[at] == u'@') {
      size_t semicolon = text.find(u';', at);
      if (open == std::u16string::npos || (semicolon != std::u16string::npos && semicolon < open)) {
        at = semicolon == std::u16string::npos ? text.size() : semicolon + 1;
      } else {
        at = past_block(text, open);
      }
      continue;
    }
    if (open == std::u16string::npos) break;
    size_t close = text.find(u'}', open);
    if (close == std::u16string::npos) close = text.size();
    add_rules(sheet, std::u16string_view(text).substr(at, open - at),
              std::u16string_view(text).substr(open + 1, close - open - 1));
    at = close + 1;
  }
}

bool has_class(const Node& node, const std::u16string& name) {
  const std::u16string* classes = node.attribute(u"class");
  if (classes == nullptr) return false;
  size_t at = 0;
  while (at < classes->size()) {
    while (at < classes->size() && is_space((*classes)[at])) ++at;
    size_t end = at;
    while (end < classes->size() && !is_space((*classes)[end])) ++end;
    if (end > at && classes->compare(at, end - at, name) == 0) return true;
    at = end;
  }
  return false;
}

template <class Visit>
void for_each_class(const Node& node, Visit visit) {
  const std::u16string* classes = node.attribute(u"class");
  if (classes == nullptr) return;
  size_t at = 0;
  while (at < classes->size()) {
    while (at < classes->size() && is_space((*classes)[at])) ++at;
    size_t end = at;
    while (end < classes->size() && !is_space((*classes)[end])) ++end;
    if (end > at) visit(classes->substr(at, end - at));
    at = end;
  }
}

bool matches_compound(const Node& node, const StyleSheet::Compound& compound) {
  if (!node.is_element()) return false;
  if (!compound.tag.empty() && node.tag != compound.tag) return false;
  if (!compound.id.empty()) {
    const std::u16string* id = node.attribute(u"id");
    if (id == nullptr || *id != compound.id) return false;
  }
  for (const std::u16string& name : compound.classes)
    if (!has_class(node, name)) return false;
  return true;
}

// Whether compounds [0, count) match `node` (the last of them) and its ancestors.
bool matches(const Node& node, const std::vector<StyleSheet::Compound>& compounds, size_t count) {
  const StyleSheet::Compound& last = compounds[count - 1];
  if (!matches_compound(node, last)) return false;
  if (count == 1) return true;
  for (const Node* up = node.parent; up != nullptr; up = up->parent) {
    if (matches(*up, compounds, count - 1)) return true;
    if (last.child_of_next) return false;
  }
  return false;
}

void collect_sheets(const Node& node, StyleSheet& sheet) {
  if (node.is(u"STYLE")) {
    std::u16string text;
    for (const Node* child : node.children)
      if (child->kind == NodeKind::text) text += child->text;
    read_sheet(sheet, text);
    return;
  }
  for (const Node* child : node.children) collect_sheets(*child, sheet);
}

// Whether `rule` wins over `best` (none yet when null): a rule marked important over one that
// is not, then the higher specificity, then the later rule.
bool wins(const StyleSheet::Rule& rule, const StyleSheet::Rule* best) {
  if (best == nullptr) return true;
  if (rule.important != best->important) return rule.important;
  if (rule.specificity != best->specificity) return rule.specificity > best->specificity;
  return rule.order > best->order;
}

// The value of the property in force for the element itself (not inherited): the inline
// style's, unless a sheet's rule marked important says otherwise; else the sheets' rule of
// the highest specificity, the later one of equal specificity.
std::u16string property_in_force(const Node& node, std::u16string_view property) {
  if (!node.is_element()) return {};
  const StyleSheet* sheet = node.document != nullptr ? &node.document->style_sheet() : nullptr;
  bool sheet_says = sheet != nullptr && (property == u"display" ? sheet->any_display : sheet->any_visibility);
  bool has_style = node.attribute(u"style") != nullptr;
  if (!sheet_says && !has_style) return {};
  std::u16string inline_value = has_style ? lower_case(style_property(node, property)) : std::u16string();
  bool inline_important = false;
  if (size_t bang = inline_value.find(u'!'); bang != std::u16string::npos) {
    inline_important = true;
    inline_value = trimmed(std::u16string_view(inline_value).substr(0, bang));
  }
  const StyleSheet::Rule* best = nullptr;
  auto try_rules = [&](const std::vector<size_t>* indices) {
    if (indices == nullptr) return;
    for (size_t index : *indices) {
      const StyleSheet::Rule& rule = sheet->rules[index];
      if (rule.property == property && wins(rule, best) && matches(node, rule.compounds, rule.compounds.size()))
        best = &rule;
    }
  };
  auto listed = [](const std::unordered_map<std::u16string, std::vector<size_t>>& map,
                   const std::u16string& key) -> const std::vector<size_t>* {
    auto found = map.find(key);
    return found != map.end() ? &found->second : nullptr;
  };
  if (sheet_says) {
    if (const std::u16string* id = node.attribute(u"id"); id != nullptr && !sheet->by_id.empty())
      try_rules(listed(sheet->by_id, *id));
    if (!sheet->by_class.empty())
      for_each_class(node, [&](const std::u16string& name) { try_rules(listed(sheet->by_class, name)); });
    try_rules(listed(sheet->by_tag, node.tag));
    try_rules(&sheet->universal);
  }
  if (!inline_value.empty() && (inline_important || best == nullptr || !best->important)) return inline_value;
  return best != nullptr ? best->value : std::u16string();
}

// Whether anything may set the element's "display" or "visibility": its inline style or a rule
// of the page's sheets for either. Most elements of most pages have neither, and are answered
// without looking for the properties.
bool may_be_styled(const Node& node) {
  if (node.attribute(u"style") != nullptr) return true;
  if (node.document == nullptr) return false;
  const StyleSheet& sheet = node.document->style_sheet();
  return sheet.any_display || sheet.any_visibility;
}

// The element's rules' answers worked out again, for the tree and attributes as they now are.
[[gnu::noinline]] const Node::StyleCache& restyled(const Node& node, unsigned tree, unsigned attributes) {
  Node::StyleCache& cache = node.style_cache;
  bool styled = may_be_styled(node);
  cache.display_none = node.is(u"NOSCRIPT") || node.attribute(u"hidden") != nullptr ||
                       (styled && property_in_force(node, u"display").starts_with(u"none"));
  std::u16string visibility = styled ? property_in_force(node, u"visibility") : std::u16string();
  cache.visibility = visibility == u"hidden" || visibility == u"collapse" ? Visibility::hidden
                     : visibility == u"visible"                           ? Visibility::visible
                                                                          : Visibility::inherited;
  cache.tree_version = tree;
  cache.attribute_version = attributes;
  return cache;
}

// The element's rules' answers, kept while the tree and the attributes stay as they were: the
// layout, the view and the page's readers ask them of every element, many times.
inline const Node::StyleCache& style_of(const Node& node) {
  const DocumentCore* document = node.document;
  unsigned tree = document != nullptr ? document->tree_version : 0;
  unsigned attributes = document != nullptr ? document->attribute_version : 0;
  const Node::StyleCache& cache = node.style_cache;
  if (cache.tree_version == tree && cache.attribute_version == attributes) return cache;
  return restyled(node, tree, attributes);
}

}  // namespace

const StyleSheet& DocumentCore::style_sheet() {
  if (!sheet_ || sheet_version_ != tree_version) {
    sheet_ = std::make_shared<StyleSheet>();
    sheet_version_ = tree_version;
    if (root_ != nullptr) collect_sheets(*root_, *sheet_);
  }
  return *sheet_;
}

bool is_display_none(const Node& node) {
  if (node.kind != NodeKind::element) return false;
  return style_of(node).display_none;
}

Visibility own_visibility(const Node& node) {
  if (node.kind != NodeKind::element) return Visibility::inherited;
  return style_of(node).visibility;
}

bool is_visibility_hidden(const Node& node) {
  for (const Node* at = &node; at != nullptr; at = at->parent) {
    Visibility own = own_visibility(*at);
    if (own != Visibility::inherited) return own == Visibility::hidden;
  }
  return false;
}

}  // namespace host::html
