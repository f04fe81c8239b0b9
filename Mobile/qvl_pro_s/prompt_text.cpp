// Markup given by callers: a wide text passes through the ANSI code page and the 8-bit parser.
#include <new>

#include "prompt_markup.h"
#include "string32.h"

char* narrow_prompt_text(const WCHAR* text) {
  int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return nullptr;
  char* narrowed = new (std::nothrow) char[size];
  if (narrowed == nullptr) return nullptr;
  if (WideCharToMultiByte(CP_ACP, 0, text, -1, narrowed, size, nullptr, nullptr) != size) {
    delete[] narrowed;
    return nullptr;
  }
  return narrowed;
}

DWORD* parse_prompt_text(char* text) {
  DWORD codes[CONVERT_CAPACITY];
  int count = 0;
  if (parse_prompt_markup(text, codes, CONVERT_CAPACITY, CP_ACP, &count) == 0) count = 0;
  codes[count] = 0;
  DWORD* form = new (std::nothrow) DWORD[count + 1];
  if (form != nullptr) strcpy32(form, codes);
  return form;
}
