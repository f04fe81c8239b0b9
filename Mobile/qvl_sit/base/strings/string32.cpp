#include "string32.h"

#include <limits.h>
#include <string.h>
#include <wchar.h>

#include <new>

namespace {

constexpr DWORD PRIVATE_USE_FIRST = 0xE000;
constexpr DWORD PRIVATE_USE_END = 0xF800;
constexpr DWORD PRIVATE_USE_SHIFT = 0x2000;

DWORD* allocate_codes(int count) { return new (std::nothrow) DWORD[count]; }

// A new copy of a 32-bit text with room for one code more than it needs.
DWORD* copy_of(const DWORD* text) {
  DWORD* copy = allocate_codes(strlen32(text) + 2);
  if (copy != nullptr) strcpy32(copy, text);
  return copy;
}

DWORD* copy_of(const WCHAR* text) {
  DWORD* copy = allocate_codes(static_cast<int>(wcslen(text)) + 2);
  if (copy != nullptr) widen_copy32(copy, text);
  return copy;
}

// The length that narrow_copy32 copies, terminator not counted.
int narrowed_length(const DWORD* text) {
  int length = 0;
  while ((text[length] & 0xFFFF) != 0) ++length;
  return length;
}

WCHAR* narrowed_copy_of(const DWORD* text) {
  WCHAR* copy = new (std::nothrow) WCHAR[narrowed_length(text) + 2];
  if (copy != nullptr) narrow_copy32(copy, text);
  return copy;
}

}  // namespace

DWORD extended_char(DWORD code) {
  return code >= PRIVATE_USE_FIRST && code < PRIVATE_USE_END ? code + PRIVATE_USE_SHIFT : code;
}

// From the last unit back: code i is written over units 2i and 2i + 1, which are read by then.
void widen_in_place(void* buffer, int count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  for (int i = count - 1; i >= 0; --i) {
    WCHAR unit;
    memcpy(&unit, bytes + i * sizeof(WCHAR), sizeof unit);
    DWORD code = unit;
    memcpy(bytes + i * sizeof(DWORD), &code, sizeof code);
  }
}

void widen_bytes_in_place(void* buffer, int count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  for (int i = count - 1; i >= 0; --i) {
    DWORD code = static_cast<DWORD>(static_cast<LONG>(static_cast<signed char>(bytes[i])));
    memcpy(bytes + i * sizeof(DWORD), &code, sizeof code);
  }
}

int strlen32(const DWORD* text) {
  int length = 0;
  while (text[length] != 0) ++length;
  return length;
}

DWORD* strchr32(const DWORD* text, DWORD code) {
  if (text == nullptr) return nullptr;
  for (;; ++text) {
    if (*text == code) return const_cast<DWORD*>(text);
    if (*text == 0) return nullptr;
  }
}

DWORD* strcpy32(DWORD* destination, const DWORD* text) {
  while ((*destination++ = *text++) != 0) {
  }
  return destination;
}

WCHAR* narrow_copy32(WCHAR* destination, const DWORD* text) {
  while ((*destination++ = static_cast<WCHAR>(*text++)) != 0) {
  }
  return destination;
}

DWORD* widen_copy32(DWORD* destination, const WCHAR* text) {
  while ((*destination++ = *text++) != 0) {
  }
  return destination;
}

// Codes are unsigned 32-bit values, so their difference may not fit an int: it is clamped,
// keeping its sign.
int strcmp32(const DWORD* a, const DWORD* b) {
  while (*a == *b && *a != 0) {
    ++a;
    ++b;
  }
  long long difference = static_cast<long long>(*a) - static_cast<long long>(*b);
  if (difference > INT_MAX) return INT_MAX;
  if (difference < INT_MIN) return INT_MIN;
  return static_cast<int>(difference);
}

void NewString32(DWORD** target, const DWORD* text) {
  static const DWORD empty[1] = {0};
  *target = copy_of(text != nullptr ? text : empty);
}

void NewString32(DWORD** target, const WCHAR* text) { *target = copy_of(text != nullptr ? text : u""); }

void SetString32(DWORD** target, const DWORD* text) {
  DWORD* copy = text != nullptr ? copy_of(text) : nullptr;
  DeleteString32(target);
  *target = copy;
}

void SetString32(DWORD** target, const WCHAR* text) {
  DWORD* copy = text != nullptr ? copy_of(text) : nullptr;
  DeleteString32(target);
  *target = copy;
}

void SetString32(DWORD** target, int count) {
  DeleteString32(target);
  *target = count >= 0 ? allocate_codes(count + 3) : nullptr;
  if (*target != nullptr) **target = 0;
}

void DeleteString32(DWORD** target) {
  delete[] *target;
  *target = nullptr;
}

void SetStringFrom32(WCHAR** target, const DWORD* text) {
  WCHAR* copy = text != nullptr ? narrowed_copy_of(text) : nullptr;
  delete[] *target;
  *target = copy;
}

void NewStringFrom32_CopyNULL(WCHAR** target, const DWORD* text) {
  *target = text != nullptr ? narrowed_copy_of(text) : nullptr;
}
