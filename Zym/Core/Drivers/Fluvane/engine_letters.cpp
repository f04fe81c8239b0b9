#include "engine_letters.h"

#include <stdlib.h>
#include <wchar.h>

namespace {

// From U+00C0, one character a code: the base letter, or a blank for none.
constexpr char base_letters[] =
    "AAAAAA CEEEEIIII"   // U+00C0
    "DNOOOOO OUUUUY  "   // U+00D0
    "aaaaaa ceeeeiiii"   // U+00E0
    "dnooooo ouuuuy y"   // U+00F0
    "AaAaAaCcCcCcCcDd"   // U+0100
    "DdEeEeEeEeEeGgGg"   // U+0110
    "GgGgHhHhIiIiIiIi"   // U+0120
    "Ii  JjKkkLlLlLlL"   // U+0130
    "lLlNnNnNnnNnOoOo"   // U+0140
    "Oo  RrRrRrSsSsSs"   // U+0150
    "SsTtTtTtUuUuUuUu"   // U+0160
    "UuUuWwYyYZzZzZzs";  // U+0170
constexpr WCHAR first_listed = 0x00C0;
static_assert(sizeof(base_letters) - 1 == 0x0180 - first_listed);

// Whether the code page has a form of its own for the character.
bool has_form(WCHAR character, UINT code_page) {
  char bytes[8];
  BOOL used_default = FALSE;
  int made = WideCharToMultiByte(code_page, 0, &character, 1, bytes, sizeof bytes, nullptr, &used_default);
  return made > 0 && !used_default;
}

}  // namespace

WCHAR base_letter(WCHAR letter) {
  switch (letter) {
    case 0x0218: return u'S';  // S and T with a comma below
    case 0x0219: return u's';
    case 0x021A: return u'T';
    case 0x021B: return u't';
  }
  if (letter < first_listed || letter >= first_listed + sizeof(base_letters) - 1) return 0;
  char base = base_letters[letter - first_listed];
  return base == ' ' ? 0 : static_cast<WCHAR>(base);
}

char* engine_text(const WCHAR* text, UINT code_page) {
  WCHAR* fitted = _wcsdup(text);
  if (fitted == nullptr) return nullptr;
  for (WCHAR* at = fitted; *at != 0; ++at) {
    WCHAR base = *at >= first_listed ? base_letter(*at) : 0;
    if (base != 0 && !has_form(*at, code_page)) *at = base;
  }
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
