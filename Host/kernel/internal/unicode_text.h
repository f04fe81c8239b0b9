// UTF-8 and UTF-16 conversions shared by the host's areas (Linux names and files are UTF-8,
// the device's text is UTF-16).
#pragma once

#include <string>
#include <string_view>

namespace host::text {

void append_utf8(char32_t code_point, std::string& out);
void append_utf16(char32_t code_point, std::u16string& out);
// Decodes the code point at `pos` and moves past it; false for a malformed, overlong or
// surrogate sequence.
bool next_utf8(std::string_view text, size_t& pos, char32_t& code_point);
// The whole text, appended to `out`; false when any of it is not UTF-8.
bool decode_utf8(std::string_view text, std::u16string& out);

// A lone surrogate has no UTF-8 form and becomes U+FFFD.
std::string utf8_from_utf16(std::u16string_view text);
// Malformed sequences become U+FFFD; false when there was any.
bool utf16_from_utf8(std::string_view text, std::u16string& out);

inline bool is_high_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool is_low_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace host::text
