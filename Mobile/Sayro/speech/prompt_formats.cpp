// The check of prompts that serve as formats.
#include "prompt_formats.h"

#include <string.h>

namespace {

bool is_flag(WCHAR c) { return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0'; }
bool is_digit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// The conversion letter after a '%' at `text` (0 for a malformed one); `text` moves past it.
WCHAR next_conversion(const WCHAR*& text) {
  while (is_flag(*text)) ++text;
  while (is_digit(*text)) ++text;
  if (*text == u'.') {
    ++text;
    while (is_digit(*text)) ++text;
  }
  WCHAR letter = *text;
  if (letter == 0 || letter == u'*') return 0;
  ++text;
  return letter;
}

}  // namespace

int prompt_format_fits(const WCHAR* format, const char* conversions) {
  if (format == nullptr) return 0;
  size_t expected = 0;
  for (const WCHAR* text = format; *text != 0;) {
    if (*text++ != u'%') continue;
    if (*text == u'%') {
      ++text;
      continue;
    }
    WCHAR letter = next_conversion(text);
    if (letter == 0 || conversions[expected] == 0 ||
        letter != static_cast<WCHAR>(conversions[expected]))
      return 0;
    ++expected;
  }
  return conversions[expected] == 0 ? 1 : 0;
}
