// The spoken names of raster operations: a prompt per known operation byte, the byte's
// hexadecimal text otherwise, and a prompt per kind.
#include "drawing_utilities.h"

#include <new>

#include "qvl_pro_s.h"

namespace {

struct NAMED_OPERATION {
  BYTE operation;
  int prompt;
};

constexpr NAMED_OPERATION named_operations[] = {
    {0x00, 2157}, {0x11, 2149}, {0x33, 2148}, {0x44, 2147}, {0x55, 2156}, {0x5A, 2154},
    {0x66, 2145}, {0x88, 2144}, {0x99, 2146}, {0xA5, 2155}, {0xBB, 2151}, {0xC0, 2150},
    {0xCC, 2142}, {0xEE, 2143}, {0xF0, 2152}, {0xFB, 2153}, {0xFF, 2158},
};
constexpr int PROMPT_ANY_INVERT = 2159;
constexpr int PROMPT_ROP_TYPE = 2161;
constexpr BYTE KIND_ANY_INVERT = 128;
constexpr BYTE LAST_NAMED_KIND = 15;  // rop_type .. rop_typef; later prompts are not kinds

WCHAR* heap_copy(const WCHAR* text) {
  if (text == nullptr) text = u"";
  size_t length = 0;
  while (text[length] != 0) ++length;
  WCHAR* copy = new (std::nothrow) WCHAR[length + 1];
  if (copy == nullptr) return nullptr;
  for (size_t i = 0; i <= length; ++i) copy[i] = text[i];
  return copy;
}

}  // namespace

WCHAR* rop_name(BYTE operation, BYTE kind) {
  if (kind == KIND_ANY_INVERT) return heap_copy(qvlpro_GetPromptW(PROMPT_ANY_INVERT));
  if (kind > LAST_NAMED_KIND) return heap_copy(u"");
  if (kind != 0) return heap_copy(qvlpro_GetPromptW(PROMPT_ROP_TYPE + kind));
  for (const NAMED_OPERATION& named : named_operations)
    if (named.operation == operation) return heap_copy(qvlpro_GetPromptW(named.prompt));
  WCHAR hexadecimal[8];
  _snwprintf(hexadecimal, 8, u"%#02X", operation);
  hexadecimal[7] = 0;
  return heap_copy(hexadecimal);
}

WCHAR* rop_name(DWORD packed) { return rop_name(static_cast<BYTE>(packed), static_cast<BYTE>(packed >> 8)); }
