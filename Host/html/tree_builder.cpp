// The element tree from a parser's events (tree_builder.h): tag names in capitals, white space
// runs collapsed outside PRE, TEXTAREA, SCRIPT and STYLE.
#include "html/tree_builder.h"

#include <algorithm>
#include <cstdint>

#include "kernel/internal/unicode_text.h"

namespace host::html {
namespace {

bool under_white_space_keeper(const Node* node) {
  for (; node != nullptr; node = node->parent)
    if (keeps_white_space(node->tag)) return true;
  return false;
}

bool lies_in(std::string_view part, std::string_view whole) {
  auto at = reinterpret_cast<uintptr_t>(part.data()), from = reinterpret_cast<uintptr_t>(whole.data());
  return at >= from && at + part.size() <= from + whole.size();
}

// The attributes that stand for "on" when written bare: their value is their own name.
bool is_boolean_attribute(std::string_view name) {
  static constexpr std::string_view names[] = {"checked",  "compact",  "declare", "defer",    "disabled",
                                               "ismap",    "multiple", "nohref",  "noresize", "noshade",
                                               "nowrap",   "readonly", "selected"};
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// An ASCII name in capitals, as UTF-16.
std::u16string upper_case_name(std::string_view name) {
  std::u16string out(name.size(), u'\0');
  for (size_t i = 0; i < name.size(); ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    out[i] = static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
  }
  return out;
}

}  // namespace

bool TreeBuilder::start_element(std::string_view name, const MarkupAttribute* attributes, size_t count) {
  end_text();
  Node* parent = open_.empty() ? nullptr : open_.back().node;
  bool kept = parent != nullptr;
  int depth = kept ? open_.back().depth + 1 : 0;
  if (parent == nullptr && open_.empty()) {
    if (root_ == nullptr) {
      kept = true;
      if (!top_level_seen_) root_first_ = true;
      top_level_seen_ = true;
    } else if (root_first_ && !type_declared_) {
      kept = true;
      parent = root_;
      depth = 1;
    }
  }
  if (kept && depth >= html_document_depth_limit) {
    too_deep_ = true;
    return false;
  }
  Node* node = kept ? element(name, attributes, count, parent) : nullptr;
  if (node != nullptr && root_ == nullptr) root_ = node;
  bool keeps = node != nullptr && (open_.empty() ? under_white_space_keeper(node) : open_.back().keeps_white_space ||
                                                                                       keeps_white_space(node->tag));
  open_.push_back({node, depth, keeps});
  return true;
}

void TreeBuilder::end_element() {
  end_text();
  if (!open_.empty()) open_.pop_back();
}

void TreeBuilder::text(std::string_view characters, bool raw) {
  Node* parent = open_.empty() ? nullptr : open_.back().node;
  if (parent == nullptr || characters.empty()) return;
  if (text_parent_ != parent || text_raw_ != raw) {
    end_text();
    text_parent_ = parent;
    text_raw_ = raw;
    text_keeps_white_space_ = open_.back().keeps_white_space;
    if (lies_in(characters, page_)) {
      text_ = characters;
      return;
    }
    joined_.assign(characters);
    text_ = joined_;
    return;
  }
  if (text_.data() != joined_.data()) joined_.assign(text_);
  joined_.append(characters);
  text_ = joined_;
}

void TreeBuilder::comment(std::string_view value) {
  end_text();
  Node* parent = open_.empty() ? nullptr : open_.back().node;
  if (open_.empty()) top_level_seen_ = true;
  if (parent == nullptr) return;
  Node* node = append(NodeKind::comment, parent);
  node->tag.push_back(u'!');  // "!"; assigning the literal trips a false -Wrestrict of GCC 12
  host::text::utf16_from_utf8(value, node->text);
}

void TreeBuilder::instruction() {
  end_text();
  if (open_.empty()) top_level_seen_ = true;
}

void TreeBuilder::document_type() {
  end_text();
  type_declared_ = true;
}

void TreeBuilder::end_text() {
  if (text_parent_ == nullptr) return;
  Node* node = append(NodeKind::text, text_parent_);
  if (text_keeps_white_space_) host::text::utf16_from_utf8(text_, node->text);
  else collapsed_text(text_, node->text);
  text_ = {};
  joined_.clear();
  text_parent_ = nullptr;
}

Node* TreeBuilder::append(NodeKind kind, Node* parent) {
  Node* node = core_->make_node(kind);
  node->parent = parent;
  if (parent != nullptr) parent->children.push_back(node);
  return node;
}

// The gathered text in UTF-16 with each run of white space one blank: as converting it whole
// and collapsing, in one pass over the characters.
void TreeBuilder::collapsed_text(std::string_view text, std::u16string& out) {
  out.resize(text.size());  // never fewer bytes of UTF-8 than code units of UTF-16
  char16_t* to = out.data();
  const char* at = text.data();
  const char* const end = at + text.size();
  // ASCII letters, digits and marks: most characters, copied in runs.
  auto plain = [](const char* c) { return static_cast<unsigned char>(static_cast<unsigned char>(*c) - 0x21) < 0x5F; };
  bool in_space = false;
  while (at < end) {
    if (plain(at)) {
      do *to++ = static_cast<char16_t>(static_cast<unsigned char>(*at++));
      while (at < end && plain(at));
      in_space = false;
      continue;
    }
    auto byte = static_cast<unsigned char>(*at);
    if (byte >= 0x80) {  // a run of other characters than ASCII, converted as a whole
      const char* run_end = at;
      while (run_end < end && static_cast<unsigned char>(*run_end) >= 0x80) ++run_end;
      host::text::utf16_from_utf8(std::string_view(at, static_cast<size_t>(run_end - at)), wide_);
      to = std::copy(wide_.begin(), wide_.end(), to);
      in_space = false;
      at = run_end;
      continue;
    }
    ++at;
    bool space = byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
    if (!space || !in_space) *to++ = space ? u' ' : static_cast<char16_t>(byte);
    in_space = space;
  }
  out.resize(static_cast<size_t>(to - out.data()));
}

Node* TreeBuilder::element(std::string_view name, const MarkupAttribute* attributes, size_t count, Node* parent) {
  Node* node = append(NodeKind::element, parent);
  node->tag = upper_case_name(name);
  node->attributes.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const MarkupAttribute& attribute = attributes[i];
    std::string_view value = !attribute.has_value && is_boolean_attribute(attribute.name) ? attribute.name
                                                                                           : attribute.value;
    node->attributes.push_back(
        {host::text::utf16_from_utf8(attribute.name), host::text::utf16_from_utf8(value)});
  }
  return node;
}

}  // namespace host::html
