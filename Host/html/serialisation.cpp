// Inner and outer HTML and inner text of a node, by the rules of host/html_documents.h.
#include "html/dom_tree.h"

#include <bit>
#include <cstring>

namespace host::html {
namespace {

// The entity written for a character, or none when it stands for itself.
std::u16string_view entity_of(char16_t c, bool in_attribute) {
  switch (c) {
    case u'&': return u"&amp;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    case 0x00A0: return u"&nbsp;";
    case u'"': return in_attribute ? u"&quot;" : std::u16string_view();
    default: return {};
  }
}

// Whether the text holds `c` (a Latin-1 character): its low byte searched with memchr over the
// text's bytes, at an even place with a zero byte after it (little-endian).
bool holds_char(std::u16string_view text, char16_t c) {
  static_assert(std::endian::native == std::endian::little, "a character's low byte comes first");
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size() * sizeof(char16_t);
  for (size_t at = 0; at < size;) {
    const void* found = std::memchr(bytes + at, static_cast<unsigned char>(c), size - at);
    if (found == nullptr) return false;
    size_t place = static_cast<size_t>(static_cast<const unsigned char*>(found) - bytes);
    if (place % sizeof(char16_t) == 0 && text[place / sizeof(char16_t)] == c) return true;
    at = place + 1;
  }
  return false;
}

// Whether any character of the text is written as an entity: most texts have none, and are
// then copied whole without a look at each character.
bool needs_entities(std::u16string_view text, bool in_attribute) {
  return holds_char(text, u'&') || holds_char(text, u'<') || holds_char(text, u'>') || holds_char(text, 0x00A0) ||
         (in_attribute && holds_char(text, u'"'));
}

// Runs of characters that stand for themselves are copied whole.
void append_escaped(std::u16string& out, std::u16string_view text, bool in_attribute) {
  if (!needs_entities(text, in_attribute)) {
    out.append(text);
    return;
  }
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] > u'>' && text[i] != 0x00A0) continue;  // above every character written as an entity
    std::u16string_view entity = entity_of(text[i], in_attribute);
    if (entity.empty()) continue;
    out.append(text.substr(run, i - run));
    out.append(entity);
    run = i + 1;
  }
  out.append(text.substr(run));
}

bool has_raw_text(const Node& node) { return node.is(u"SCRIPT") || node.is(u"STYLE"); }

void append_outer(std::u16string& out, const Node& node);

void append_inner(std::u16string& out, const Node& node) {
  for (const Node* child : node.children) {
    if (child->kind == NodeKind::text) {
      if (has_raw_text(node)) out += child->text;
      else append_escaped(out, child->text, false);
    } else {
      append_outer(out, *child);
    }
  }
}

void append_outer(std::u16string& out, const Node& node) {
  if (node.kind == NodeKind::text) {
    append_escaped(out, node.text, false);
    return;
  }
  if (node.kind == NodeKind::comment) {
    out.append(u"<!--").append(node.text).append(u"-->");
    return;
  }
  out.append(u"<").append(node.tag);
  for (const Attribute& a : node.attributes) {
    out.append(u" ").append(a.name).append(u"=\"");
    append_escaped(out, a.value, true);
    out += u'"';
  }
  out += u'>';
  if (is_void_element(node.tag)) return;
  append_inner(out, node);
  if (node.is(u"LI") && node.document != nullptr && !node.document->options().li_end_tags) return;
  out.append(u"</").append(node.tag).append(u">");
}

// Inner text with soft breaks: a block asks for a line break before and after itself, which
// is written only between two pieces of text; a BR writes one always. What the page hides is
// left out: what "display" hides whole, what "visibility" hides except an element inside that
// is "visible" again.
class TextCollector {
 public:
  explicit TextCollector(bool invisible) : invisible_(invisible) {}

  void collect(const Node& node) {
    if (node.kind == NodeKind::text) {
      if (!invisible_) add(node.text);
      return;
    }
    if (node.kind == NodeKind::comment || has_raw_text(node) || node.is(u"HEAD") || is_display_none(node)) return;
    bool was_invisible = invisible_;
    Visibility own = own_visibility(node);
    if (own != Visibility::inherited) invisible_ = own == Visibility::hidden;
    collect_shown(node);
    invisible_ = was_invisible;
  }
  std::u16string take() { return std::move(out_); }

 private:
  void collect_shown(const Node& node) {
    if (node.is(u"BR")) {
      out_ += u"\r\n";
      pending_break_ = false;
      return;
    }
    if (node.is(u"TEXTAREA")) {
      if (!invisible_) add(node.value);
      return;
    }
    bool block = is_block_element(node.tag);
    if (block) pending_break_ = true;
    for (const Node* child : node.children) collect(*child);
    if (block) pending_break_ = true;
  }

  void add(const std::u16string& text) {
    if (text.empty()) return;
    if (pending_break_ && !out_.empty() && !out_.ends_with(u"\r\n")) out_ += u"\r\n";
    pending_break_ = false;
    out_ += text;
  }
  std::u16string out_;
  bool pending_break_ = false;
  bool invisible_;
};

}  // namespace

std::u16string inner_html(const Node& node) {
  std::u16string out;
  if (node.kind == NodeKind::element) append_inner(out, node);
  return out;
}

std::u16string outer_html(const Node& node) {
  std::u16string out;
  append_outer(out, node);
  return out;
}

std::u16string inner_text(const Node& node) {
  if (node.kind == NodeKind::comment) return {};
  if (node.is(u"TEXTAREA")) return node.value;
  TextCollector collector(node.kind == NodeKind::element && is_visibility_hidden(node));
  for (const Node* child : node.children) collector.collect(*child);
  return collector.take();
}

}  // namespace host::html
