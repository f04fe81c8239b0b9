// UTF-8 and UTF-16 conversions: the host's one helper for them (Linux names, files and the
// parsers' texts are UTF-8, the device's text is UTF-16). A character beyond 16 bits is a
// surrogate pair in UTF-16 and four bytes in UTF-8; what has no form on the other side (a lone
// surrogate, a malformed byte sequence) becomes U+FFFD, and nothing is read past the text's end.
#pragma once

#include <string>
#include <string_view>

namespace host::text {

inline constexpr char32_t replacement_character = 0xFFFD;

inline bool is_high_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool is_low_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// The character that a high and a low surrogate stand for together.
inline char32_t code_point_of_pair(char16_t high, char16_t low) {
  return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

void append_utf8(char32_t code_point, std::string& out);
void append_utf16(char32_t code_point, std::u16string& out);
// Decodes the code point at `pos` and moves past it; false (and `pos` unmoved) at the end of
// the text or for a malformed, overlong or surrogate sequence.
bool next_utf8(std::string_view text, size_t& pos, char32_t& code_point);
// The whole text, appended to `out`; false when any of it is not UTF-8.
bool decode_utf8(std::string_view text, std::u16string& out);
// The character at `pos` (a surrogate pair taken together) and moves past it; a lone
// surrogate gives U+FFFD. `pos` must be inside the text.
char32_t next_utf16(std::u16string_view text, size_t& pos);

// A lone surrogate has no UTF-8 form and becomes U+FFFD.
std::string utf8_from_utf16(std::u16string_view text);
// Malformed sequences become U+FFFD, each its lead byte and the continuation bytes that
// followed it; false when there was any.
bool utf16_from_utf8(std::string_view text, std::u16string& out);
// The same, for callers that take the replaced text as it is.
std::u16string utf16_from_utf8(std::string_view text);

}  // namespace host::text
