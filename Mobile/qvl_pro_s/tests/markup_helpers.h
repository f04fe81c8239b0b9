// Parsing markup in the tests: on a copy, as the library's callers do.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "prompt_markup.h"

namespace prompt_test {

using Codes = std::vector<DWORD>;

// The codes of 8-bit markup (ANSI code page), or nothing when it is invalid.
inline std::optional<Codes> parse_narrow(const std::string& markup, int capacity = 2048) {
  std::string copy = markup;
  Codes codes(capacity + 1, 0xCCCCCCCC);
  int count = -1;
  if (parse_prompt_markup(copy.data(), codes.data(), capacity, CP_ACP, &count) == 0)
    return std::nullopt;
  if (codes[count] != 0) return Codes{0xBAD};  // missing terminator
  codes.resize(count);
  return codes;
}

// The codes of UTF-16 markup, or nothing when it is invalid.
inline std::optional<Codes> parse_wide(const std::u16string& markup, int capacity = 2048) {
  std::u16string copy = markup;
  Codes codes(capacity + 1, 0xCCCCCCCC);
  int count = -1;
  if (parse_prompt_markup_w(copy.data(), codes.data(), capacity, &count) == 0)
    return std::nullopt;
  if (codes[count] != 0) return Codes{0xBAD};
  codes.resize(count);
  return codes;
}

inline std::u16string render(Codes codes, int capacity = 4096) {
  codes.push_back(0);
  std::u16string text(capacity, u'\0');
  int length = render_prompt_wide(text.data(), capacity, codes.data());
  if (length >= capacity || text[length] != 0) return u"<unterminated>";
  text.resize(length);
  return text;
}

}  // namespace prompt_test
