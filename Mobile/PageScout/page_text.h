// Texts of the page model: clean-up of inner HTML and texts, trimming, the blank test of a text
// run, and attributes read from an element's source text.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

// White space as the C runtime's space class counts it: the ASCII spaces answered here (most
// text is ASCII), the rest by the platform.
bool is_white_beyond_ascii(char16_t c);
inline bool is_white(char16_t c) {
  return c < 0x80 ? c == u' ' || (c >= u'\t' && c <= u'\r') : is_white_beyond_ascii(c);
}
// The position of the first `c` (a Latin-1 character: markup's "<", ">", "&", a line break) at or
// after `from`, or npos: the search runs over the text's bytes at the C runtime's speed, as the
// page walk searches large inner HTML for markup.
size_t find_char(std::u16string_view text, char16_t c, size_t from = 0);
// Whether two texts are the same, compared as the runtime compares memory.
inline bool same_text(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}
// Comparisons ignoring the case of ASCII letters.
inline char16_t ascii_upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }
// In line, as the page walk asks them of every tag it meets.
inline bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  }
  return true;
}
inline bool starts_with_ignoring_case(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

// Removes LF, CR and TAB, turns "&nbsp;" and "&#160;" into a blank and "&amp;" into "&", in that
// order, so that "&amp;nbsp;" gives "&nbsp;".
std::u16string clean_text(std::u16string_view text);
// The characters that inner HTML writes as references besides those `clean_text` turns back,
// as the page shows them: "&lt;", "&gt;", "&quot;", "&#39;" and "&apos;". For the texts of runs
// cut from inner HTML, after the scan has used the markup.
std::u16string with_markup_characters(std::u16string_view text);
// Whether `text` holds `part`, ignoring the case of ASCII letters.
bool contains_ignoring_case(std::u16string_view text, std::u16string_view part);
// Removes white space at both ends (a text of white space only is kept as it is), then a pair of
// double quotes around the whole and the white space inside them.
std::u16string trim_text(std::u16string_view text);
// A character that takes no room where it stands: the zero-width space, the word joiner and the
// zero-width no-break space. Editors leave them in headings and paragraphs that show nothing.
inline bool is_zero_width(char16_t c) { return c == u'\u200b' || c == u'\u2060' || c == u'\ufeff'; }
// A text as the page shows it on one line: each stretch of white space (line ends, tabs and
// no-break spaces too) one blank, none at either end, and no zero-width character.
std::u16string shown_text(std::u16string_view text);
// Whether the text shows nothing: `shown_text` of it is empty, or it holds besides only the
// object replacement character (U+FFFC).
bool shows_nothing(std::u16string_view text);
// The text with each no-break space (U+00A0) a blank; the second in place.
std::u16string with_plain_spaces(std::u16string_view text);
void make_spaces_plain(std::u16string& text);
// A run is blank when it is empty, holds a control character or is all white space.
bool is_blank_run(std::u16string_view run);

// Attribute names as the source reader recognises them: all small or all capital letters.
enum class SourceAttribute { href, target, alt, type };
// The value of the first token of `source` that begins with the attribute's name and "=",
// trimmed; nothing when no token does. Tokens are the stretches between white space up to the
// first ">" outside a quoted value.
std::optional<std::u16string> source_attribute(std::u16string_view source, SourceAttribute attribute);
// An href as the reader follows it: one beginning with "//" gets the scheme of the document's
// URL, one beginning with a single "/" the scheme and the document's domain ("http" when the
// URL has no scheme); any other is kept.
std::u16string complete_href(std::u16string href, std::u16string_view document_url,
                             std::u16string_view domain);
