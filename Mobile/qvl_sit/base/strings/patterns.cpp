#include "patterns.h"

#include <string.h>
#include <wchar.h>

#include <new>

namespace {

void report(int* wildcard) {
  if (wildcard != nullptr) *wildcard = 1;
}

// Walks text and pattern together, keeping only the latest "*" as the point to go back to:
// a later "*" covers every run an earlier one could have taken, so this finds a match when
// the recursive reading of the pattern does, in time of the product of the lengths.
template <typename Char>
int match(const Char* text, const Char* pattern, int* wildcard) {
  const Char* star = nullptr;
  const Char* star_text = text;
  while (*text != 0) {
    if (*pattern == '*') {
      report(wildcard);
      star = ++pattern;
      if (*pattern == 0) return 1;  // a closing "*" takes the rest of the text, however long
      star_text = text;
      continue;
    }
    if (*pattern == '?') {
      report(wildcard);
      ++pattern;
      ++text;
      continue;
    }
    if (*pattern == '\\') {
      if (pattern[1] == 0) return 0;
      if (pattern[1] == *text) {
        pattern += 2;
        ++text;
        continue;
      }
    } else if (*pattern != 0 && *pattern == *text) {
      ++pattern;
      ++text;
      continue;
    }
    if (star == nullptr) return 0;
    pattern = star;
    text = ++star_text;
  }
  while (*pattern == '*') {
    report(wildcard);
    ++pattern;
  }
  if (*pattern == '?') report(wildcard);
  return *pattern == 0 ? 1 : 0;
}

template <typename Char>
Char* exact_pattern(const Char* text, size_t length) {
  if (text == nullptr) {
    Char* any = new (std::nothrow) Char[2];
    if (any != nullptr) {
      any[0] = '*';
      any[1] = 0;
    }
    return any;
  }
  Char* pattern = new (std::nothrow) Char[2 * length + 1];
  if (pattern == nullptr) return nullptr;
  Char* out = pattern;
  for (; *text != 0; ++text) {
    if (*text == '*' || *text == '?' || *text == '\\') *out++ = '\\';
    *out++ = *text;
  }
  *out = 0;
  return pattern;
}

bool invalid_in_filename(unsigned code) {
  return code < 33 || (code < 0x80 && strchr("\\/.<>:\"|", static_cast<int>(code)) != nullptr);
}

int ascii_lower(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

int compare_ignoring_case(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int difference = ascii_lower(static_cast<unsigned char>(*a)) - ascii_lower(static_cast<unsigned char>(*b));
    if (difference != 0 || *a == 0) return difference;
  }
}

}  // namespace

int MatchPattern(const WCHAR* text, const WCHAR* pattern, int* wildcard) { return match(text, pattern, wildcard); }
int MatchPattern(const char* text, const char* pattern, int* wildcard) { return match(text, pattern, wildcard); }

WCHAR* ExactMatchPattern(const WCHAR* text) { return exact_pattern(text, text == nullptr ? 0 : wcslen(text)); }
char* ExactMatchPattern(const char* text) { return exact_pattern(text, text == nullptr ? 0 : strlen(text)); }

int compare_string(const WCHAR* a, const WCHAR* b) {
  if (a == nullptr || b == nullptr) return a == b ? 1 : 0;
  return wcscmp(a, b) == 0 ? 1 : 0;
}

int compare_string(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b ? 1 : 0;
  return strcmp(a, b) == 0 ? 1 : 0;
}

int compare_i_string(const WCHAR* a, const WCHAR* b) {
  if (a == nullptr || b == nullptr) return a == b ? 1 : 0;
  return _wcsicmp(a, b) == 0 ? 1 : 0;
}

int compare_i_string(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b ? 1 : 0;
  return compare_ignoring_case(a, b) == 0 ? 1 : 0;
}

void MakeValidFilename(WCHAR* text) {
  for (; *text != 0; ++text) {
    if (invalid_in_filename(*text)) *text = '_';
  }
}

void MakeValidFilename(char* text) {
  for (; *text != 0; ++text) {
    auto code = static_cast<unsigned char>(*text);
    if (code >= 0x80 || invalid_in_filename(code)) *text = '_';
  }
}
