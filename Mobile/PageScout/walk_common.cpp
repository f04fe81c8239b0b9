#include "walk_common.h"

#include <array>
#include <optional>
#include <utility>

#include "element_lookups.h"
#include "element_table.h"
#include "page_model.h"
#include "page_text.h"

VARIANT index_variant(LONG index) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = index;
  return value;
}

void read_source_attributes(ElementRecord& record, std::u16string_view source, const DocumentAddress& address) {
  if (record.tagId == TAG_A) {
    std::optional<std::u16string> href = source_attribute(source, SourceAttribute::href);
    record.href = href ? complete_href(std::move(*href), address.url, address.domain) : std::u16string();
    record.target = source_attribute(source, SourceAttribute::target).value_or(u"");
  } else if (record.tagId == TAG_IMG) {
    record.alt = source_attribute(source, SourceAttribute::alt).value_or(u"");
  }
}

namespace {

using CharRange = std::pair<char16_t, char16_t>;

template <size_t N>
constexpr bool in_ranges(char16_t c, const CharRange (&ranges)[N]) {
  for (const auto& [low, high] : ranges)
    if (c >= low && c <= high) return true;
  return false;
}

// Whether a character is in one of the ranges: the ASCII ones from a table made once, as most
// texts are letters, which would else be tried against every range.
// The ranges are a template argument, so that the table holds no address and stays read-only.
template <const auto& Ranges>
struct CharClass {
  std::array<bool, 128> ascii{};
  constexpr CharClass() {
    for (char16_t c = 0; c < 128; ++c) ascii[c] = in_ranges(c, Ranges);
  }
  constexpr bool operator()(char16_t c) const { return c < 128 ? ascii[c] : in_ranges(c, Ranges); }
};

constexpr CharRange separator_ranges[] = {
    {u'!', u'/'},     {u':', u'@'},     {u'[', u'`'},     {u'{', u'~'},     {0x00A1, 0x00A9}, {0x00AB, 0x00B1},
    {0x00B4, 0x00B4}, {0x00B6, 0x00B8}, {0x00BB, 0x00BB}, {0x00BF, 0x00BF}, {0x00D7, 0x00D7}, {0x00F7, 0x00F7},
    {0x2010, 0x2027}, {0x2030, 0x205E}, {0x2190, 0x23FF}, {0x2500, 0x27BF}, {0x2E00, 0x2E7F}, {0x3001, 0x3003},
    {0x3008, 0x3011}, {0x30FB, 0x30FB}, {0xFF01, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}};

constexpr CharRange navigation_mark_ranges[] = {
    {u'(', u')'},     {u'-', u'-'},     {u'/', u'/'},     {u'<', u'<'},     {u'>', u'>'},     {u'[', u']'},
    {u'{', u'}'},     {u'|', u'|'},     {u'~', u'~'},     {u':', u':'},     {0x00A6, 0x00A6}, {0x00AB, 0x00AB},
    {0x00B7, 0x00B7}, {0x00BB, 0x00BB}, {0x2010, 0x2015}, {0x2022, 0x2023}, {0x2039, 0x203A}, {0x2190, 0x21FF},
    {0x2219, 0x2219}, {0x2223, 0x2223}, {0x22C5, 0x22C5}, {0x2500, 0x25FF}, {0x30FB, 0x30FB}, {0xFF5C, 0xFF5C}};

// The marks that end or divide a sentence, in the Latin and the CJK forms.
constexpr CharRange sentence_mark_ranges[] = {
    {u'!', u'!'},     {u',', u','},     {u'.', u'.'},     {u':', u';'},     {u'?', u'?'},     {0x2026, 0x2026},
    {0x3001, 0x3002}, {0xFF01, 0xFF01}, {0xFF0C, 0xFF0C}, {0xFF0E, 0xFF0E}, {0xFF1A, 0xFF1B}, {0xFF1F, 0xFF1F}};

// Quotation marks, which a page sets around a link's title ("“<a>Title</a>”").
constexpr CharRange quote_mark_ranges[] = {{u'"', u'"'},       {u'\'', u'\''},     {0x00AB, 0x00AB}, {0x00BB, 0x00BB},
                                           {0x2018, 0x201F}, {0x2039, 0x203A}, {0x300C, 0x300F}};

constexpr CharClass<separator_ranges> is_separator_char;
constexpr CharClass<quote_mark_ranges> is_quote_mark;
constexpr CharClass<navigation_mark_ranges> is_navigation_mark;
constexpr CharClass<sentence_mark_ranges> is_sentence_mark;

template <class Test>
bool made_of(std::u16string_view text, const Test& test) {
  bool any = false;
  for (char16_t c : text) {
    if (is_white(c) || c == u'\u00a0') continue;
    if (!test(c)) return false;
    any = true;
  }
  return any;
}

bool is_link_record(const ElementRecord& record) { return record.tagId == TAG_A || is_in_link(record); }

// Whether the record's element stands inside `block`'s element (a code or emphasis inside a
// paragraph), a few levels down at most.
bool stands_inside(const ElementRecord& record, const ElementRecord& block) {
  if (!record.htmlElement || !block.htmlElement) return false;
  ComRef<IUnknown> outer = query<IUnknown>(block.htmlElement.get(), IID_IUnknown);
  ComRef<IHTMLElement> at = ComRef<IHTMLElement>::shared(record.htmlElement.get());
  for (int depth = 0; at && depth < 4; ++depth) {
    ComRef<IHTMLElement> parent;
    if (FAILED(at->get_parentElement(parent.out())) || !parent) return false;
    if (query<IUnknown>(parent.get(), IID_IUnknown).get() == outer.get()) return true;
    at = std::move(parent);
  }
  return false;
}

bool is_blank(char16_t c) { return is_white(c) || c == u'\u00a0'; }

// The text without its first words (front) or its last words (back) that are navigation marks
// alone: "> Phones" after a link is "Phones", "Topic ] [" before one is "Topic". A mark joined
// to a word ("(2 comments)") stays with it.
std::u16string without_edge_marks(std::u16string text, bool front, bool back) {
  auto mark_word = [&](size_t first, size_t end) {
    return end > first && is_navigation_mark_text(std::u16string_view(text).substr(first, end - first));
  };
  while (front) {
    size_t first = 0;
    while (first < text.size() && is_blank(text[first])) ++first;
    size_t end = first;
    while (end < text.size() && !is_blank(text[end])) ++end;
    if (end >= text.size() || !mark_word(first, end)) break;
    text.erase(0, end);
  }
  while (back) {
    size_t end = text.size();
    while (end > 0 && is_blank(text[end - 1])) --end;
    size_t first = end;
    while (first > 0 && !is_blank(text[first - 1])) --first;
    if (first == 0 || !mark_word(first, end)) break;
    text.erase(first);
  }
  size_t first = 0, end = text.size();
  while (first < end && is_blank(text[first])) ++first;
  while (end > first && is_blank(text[end - 1])) --end;
  return text.substr(first, end - first);
}

// Whether without_edge_marks could change the text: blanks at an edge, or a first or last word
// of navigation marks beside another word. Most texts have neither, and need not ask whether
// links stand beside them.
bool edges_may_change(std::u16string_view text) {
  if (text.empty()) return false;
  if (is_blank(text.front()) || is_blank(text.back())) return true;
  size_t first_end = 0;
  while (first_end < text.size() && !is_blank(text[first_end])) ++first_end;
  if (first_end < text.size() && is_navigation_mark_text(text.substr(0, first_end))) return true;
  size_t last_start = text.size();
  while (last_start > 0 && !is_blank(text[last_start - 1])) --last_start;
  return last_start > 0 && is_navigation_mark_text(text.substr(last_start));
}

}  // namespace

bool is_separator_text(std::u16string_view text) { return made_of(text, is_separator_char); }

bool is_navigation_mark_text(std::u16string_view text) { return made_of(text, is_navigation_mark); }

bool is_sentence_mark_text(std::u16string_view text) { return made_of(text, is_sentence_mark); }

bool is_quote_mark_text(std::u16string_view text) { return made_of(text, is_quote_mark); }

void pass_over_separators(PageModel& model) {
  const auto& records = model.elements();
  std::vector<bool> removed(records.size(), false);
  bool any = false;
  // Whether each record is a link, asked once: the answer walks up the element's ancestors.
  enum : signed char { unknown = -1 };
  std::vector<signed char> links(records.size(), unknown);
  auto is_link = [&](size_t i) {
    if (links[i] == unknown) links[i] = is_link_record(*records[i]);
    return links[i] != 0;
  };
  for (size_t i = 0; i < records.size(); ++i) {
    ElementRecord& record = *records[i];
    if (record.kind != RECORD_TEXT) continue;
    bool separator = is_separator_text(record.text);
    if (!separator && !edges_may_change(record.text)) continue;
    bool link_before = i > 0 && is_link(i - 1);
    bool link_after = i + 1 < records.size() && is_link(i + 1);
    if (!separator) {
      // A text beside a link keeps its words; the marks that separate it from the link go.
      if (link_before || link_after) record.text = without_edge_marks(record.text, link_before, link_after);
      continue;
    }
    // A sentence's mark alone after a link ("the <a>report</a>.") ends the link's sentence, and
    // after an element inside its own paragraph ("<code>timeout</code>:") that element's; quotation
    // marks alone around a link ("“<a>Title</a>”") are the link's.
    if ((link_before && link_after) || ((link_before || link_after) && is_navigation_mark_text(record.text)) ||
        (link_before && is_sentence_mark_text(record.text)) ||
        ((link_before || link_after) && is_quote_mark_text(record.text)) ||
        (i > 0 && is_sentence_mark_text(record.text) && stands_inside(*records[i - 1], record))) {
      removed[i] = any = true;
    }
  }
  if (any) model.remove_records(removed);
}
