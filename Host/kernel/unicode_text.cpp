// UTF-8 and UTF-16 conversions shared by the host's areas.
#include "kernel/internal/unicode_text.h"

namespace host::text {

void append_utf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

void append_utf16(char32_t c, std::u16string& out) {
  if (c < 0x10000) {
    out += char16_t(c);
    return;
  }
  c -= 0x10000;
  out += char16_t(0xD800 + (c >> 10));
  out += char16_t(0xDC00 + (c & 0x3FF));
}

namespace {

// One UTF-8 sequence at `pos`: its code point and length when it is well formed; otherwise
// `length` covers the lead byte and the continuation bytes that followed it (at least 1).
bool decode_sequence(std::string_view text, size_t pos, char32_t& code_point, size_t& length) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(pos);
  int extra = lead < 0x80 ? 0 : lead < 0xC2 ? -1 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF5 ? 3 : -1;
  length = 1;
  if (extra < 0) return false;
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (pos + k >= text.size() || (byte(pos + k) & 0xC0) != 0x80) return false;
    c = (c << 6) | (byte(pos + k) & 0x3F);
    ++length;
  }
  static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  code_point = c;
  return true;
}

}  // namespace

bool next_utf8(std::string_view text, size_t& pos, char32_t& code_point) {
  if (pos >= text.size()) return false;
  size_t length = 0;
  if (!decode_sequence(text, pos, code_point, length)) return false;
  pos += length;
  return true;
}

bool decode_utf8(std::string_view text, std::u16string& out) {
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t c;
    if (!next_utf8(text, pos, c)) return false;
    append_utf16(c, out);
  }
  return true;
}

char32_t next_utf16(std::u16string_view text, size_t& pos) {
  char16_t c = text[pos++];
  if (is_high_surrogate(c) && pos < text.size() && is_low_surrogate(text[pos]))
    return code_point_of_pair(c, text[pos++]);
  return is_high_surrogate(c) || is_low_surrogate(c) ? replacement_character : c;
}

std::string utf8_from_utf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) append_utf8(next_utf16(text, pos), out);
  return out;
}

bool utf16_from_utf8(std::string_view text, std::u16string& out) {
  out.clear();
  out.reserve(text.size());
  bool valid = true;
  for (size_t pos = 0; pos < text.size();) {
    // A run of ASCII, the most of most pages, widened at once.
    size_t end = pos;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
    if (end > pos) {
      size_t at = out.size();
      out.resize(at + (end - pos));
      for (char16_t* to = out.data() + at; pos < end; ++pos) *to++ = static_cast<unsigned char>(text[pos]);
      continue;
    }
    char32_t c = replacement_character;
    size_t length = 0;
    if (!decode_sequence(text, pos, c, length)) {
      valid = false;
      c = replacement_character;
    }
    append_utf16(c, out);
    pos += length;
  }
  return valid;
}

std::u16string utf16_from_utf8(std::string_view text) {
  std::u16string out;
  utf16_from_utf8(text, out);
  return out;
}

}  // namespace host::text
