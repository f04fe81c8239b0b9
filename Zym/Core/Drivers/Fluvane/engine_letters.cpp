#include "engine_letters.h"

#include <stdlib.h>
#include <wchar.h>

#include "composed_text.h"

namespace {

constexpr int annotation_length = 6;  // `uXXXX

// Whether the code page has a form of its own for the character: one that the engine reads back
// as the same character (code page 932 writes the em dash as the bytes of U+2015, which would
// be read back as that other dash).
bool has_form(WCHAR character, UINT code_page) {
  if (character < 0x80) return true;
  char bytes[8];
  BOOL used_default = FALSE;
  int made = WideCharToMultiByte(code_page, 0, &character, 1, bytes, sizeof bytes, nullptr, &used_default);
  if (made <= 0 || used_default) return false;
  WCHAR read_back[4];
  return MultiByteToWideChar(code_page, 0, bytes, made, read_back, 4) == 1 && read_back[0] == character;
}

void write_annotation(WCHAR character, WCHAR* at) {
  static const char digits[] = "0123456789ABCDEF";
  at[0] = u'`';
  at[1] = u'u';
  for (int digit = 0; digit < 4; ++digit) at[2 + digit] = static_cast<WCHAR>(digits[(character >> (12 - 4 * digit)) & 0xF]);
}

}  // namespace

char* engine_text(const WCHAR* text, UINT code_page) {
  // The engine gets the composed form (NFC): "o" and a combining diaeresis become the one
  // letter that the code page writes, or that one annotation reads.
  size_t given = wcslen(text);
  auto* composed = static_cast<WCHAR*>(malloc((3 * given + 1) * sizeof(WCHAR)));
  if (composed == nullptr) return nullptr;
  int made = compose_text(text, static_cast<int>(given), composed, static_cast<int>(3 * given));
  if (made < 0) {
    wcscpy(composed, text);
    made = static_cast<int>(given);
  }
  composed[made] = 0;
  size_t length = static_cast<size_t>(made);
  auto* fitted = static_cast<WCHAR*>(malloc((length * annotation_length + 1) * sizeof(WCHAR)));
  if (fitted == nullptr) {
    free(composed);
    return nullptr;
  }
  WCHAR* end = fitted;
  for (const WCHAR* at = composed; *at != 0; ++at) {
    if (*at != u'`' && has_form(*at, code_page)) {
      *end++ = *at;
      continue;
    }
    write_annotation(*at, end);
    end += annotation_length;
  }
  *end = 0;
  free(composed);
  char* narrowed = nullptr;
  int size = WideCharToMultiByte(code_page, 0, fitted, -1, nullptr, 0, nullptr, nullptr);
  if (size > 0) narrowed = static_cast<char*>(malloc(size));
  if (narrowed != nullptr && WideCharToMultiByte(code_page, 0, fitted, -1, narrowed, size, nullptr, nullptr) != size) {
    free(narrowed);
    narrowed = nullptr;
  }
  free(fitted);
  return narrowed;
}
