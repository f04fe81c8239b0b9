#include "engine_text.h"

#include "kernel/internal/unicode_text.h"

namespace eci {

std::u16string widen(std::string_view text, UINT code_page) {
  if (text.empty()) return {};
  int length = static_cast<int>(text.size());
  int needed = MultiByteToWideChar(code_page, 0, text.data(), length, nullptr, 0);
  if (needed <= 0) return std::u16string(text.size(), u'\xFFFD');
  std::u16string wide(static_cast<size_t>(needed), u'\0');
  MultiByteToWideChar(code_page, 0, text.data(), length, wide.data(), needed);
  return wide;
}

std::string narrow(std::u16string_view text, UINT code_page) {
  if (text.empty()) return {};
  int length = static_cast<int>(text.size());
  int needed = WideCharToMultiByte(code_page, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return std::string(text.size(), '?');
  std::string bytes(static_cast<size_t>(needed), '\0');
  WideCharToMultiByte(code_page, 0, text.data(), length, bytes.data(), needed, nullptr, nullptr);
  return bytes;
}

std::string to_utf8(std::u16string_view text) { return host::text::utf8_from_utf16(text); }

namespace {

constexpr char16_t annotation_start = u'`';
constexpr size_t annotation_length = 6;  // `uXXXX

int hex_digit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The unit an annotation at the start of `text` stands for, or -1 when there is none.
long annotated_unit(std::u16string_view text) {
  if (text.size() < annotation_length || text[0] != annotation_start || text[1] != u'u') return -1;
  long unit = 0;
  for (size_t at = 2; at < annotation_length; ++at) {
    int digit = hex_digit(text[at]);
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

}  // namespace

std::u16string read_annotations(std::u16string_view text) {
  std::u16string read;
  read.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    long unit = text[at] == annotation_start ? annotated_unit(text.substr(at)) : -1;
    if (unit < 0) {
      read += text[at++];
      continue;
    }
    read += static_cast<char16_t>(unit);
    at += annotation_length;
  }
  return read;
}

}  // namespace eci
