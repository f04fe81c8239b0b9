#include "heap_strings.h"

#include <string.h>
#include <wchar.h>

#include <new>
#include <type_traits>

int string_gap = 1;

namespace {

size_t length_of(const WCHAR* text) { return wcslen(text); }
size_t length_of(const char* text) { return strlen(text); }

template <typename Char>
Char* allocate(size_t count) {
  return new (std::nothrow) Char[count];
}

// A new copy with room for one character more than it needs; null when memory is out.
template <typename Char>
Char* copy_of(const Char* text) {
  size_t length = length_of(text);
  Char* copy = allocate<Char>(length + 2);
  if (copy != nullptr) memcpy(copy, text, (length + 1) * sizeof(Char));
  return copy;
}

template <typename Char>
Char* empty_copy() {
  Char* copy = allocate<Char>(2);
  if (copy != nullptr) copy[0] = 0;
  return copy;
}

template <typename Char>
Char* empty_buffer(int count) {
  Char* buffer = count < 0 ? nullptr : allocate<Char>(static_cast<size_t>(count) + 3);
  if (buffer != nullptr) buffer[0] = 0;
  return buffer;
}

// The text in the target's width: a copy for the same width, a conversion otherwise.
char* converted(const char* text, char*) { return copy_of(text); }
WCHAR* converted(const WCHAR* text, WCHAR*) { return copy_of(text); }
char* converted(const WCHAR* text, char*) { return shrink_string(text); }
WCHAR* converted(const char* text, WCHAR*) { return expand_string(text, CP_ACP); }

template <typename Target, typename Text>
Target* copy_or_empty(const Text* text) {
  return text == nullptr ? empty_copy<Target>() : converted(text, static_cast<Target*>(nullptr));
}

template <typename Target, typename Text>
Target* copy_or_null(const Text* text) {
  return text == nullptr ? nullptr : converted(text, static_cast<Target*>(nullptr));
}

template <typename Char>
void free_string(Char** target) {
  delete[] *target;
  *target = nullptr;
}

bool ends_without_gap(unsigned code) { return code <= 0x20 || code == '=' || code == '(' || code == '['; }
bool starts_without_gap(unsigned code) { return code <= 0x20 || code == ',' || code == ')' || code == ']'; }

template <typename Char>
unsigned code_of(Char c) {
  return static_cast<std::make_unsigned_t<Char>>(c);
}

// Joins `text` (already in the target's width) to the non-null *target.
template <typename Char>
void join(Char** target, const Char* text) {
  size_t old_length = length_of(*target);
  size_t new_length = length_of(text);
  Char* joined = allocate<Char>(old_length + new_length + 2);
  if (joined == nullptr) return;
  memcpy(joined, *target, old_length * sizeof(Char));
  size_t at = old_length;
  if (old_length != 0 && string_gap != 0 && !ends_without_gap(code_of((*target)[old_length - 1])) &&
      !starts_without_gap(code_of(text[0]))) {
    joined[at++] = ' ';
  }
  memcpy(joined + at, text, (new_length + 1) * sizeof(Char));
  delete[] *target;
  *target = joined;
}

template <typename Target, typename Text>
void add(Target** target, const Text* text) {
  if (*target == nullptr) {
    *target = copy_or_empty<Target>(text);
    return;
  }
  if (text != nullptr && text[0] != 0) {
    Target* same_width = converted(text, static_cast<Target*>(nullptr));
    if (same_width != nullptr) join(target, static_cast<const Target*>(same_width));
    delete[] same_width;
  }
  string_gap = 1;
}

template <typename Target, typename Text>
void add_three(Target** target, const Text* a, const Text* b, const Text* c) {
  int kept_gap = string_gap;
  Text* joined = copy_or_empty<Text>(a);
  string_gap = 0;
  add(&joined, b);
  string_gap = 0;
  add(&joined, c);
  string_gap = kept_gap;
  add(target, static_cast<const Text*>(joined));
  delete[] joined;
}

}  // namespace

void NewString(WCHAR** target, const WCHAR* text) { *target = copy_or_empty<WCHAR>(text); }
void NewString(char** target, const char* text) { *target = copy_or_empty<char>(text); }
void NewString(char** target, const WCHAR* text) { *target = copy_or_empty<char>(text); }
void NewString(WCHAR** target, const char* text) { *target = copy_or_empty<WCHAR>(text); }
void NewString(WCHAR** target, int count) { *target = empty_buffer<WCHAR>(count); }
void NewString(char** target, int count) { *target = empty_buffer<char>(count); }

void NewString_CopyNULL(WCHAR** target, const WCHAR* text) { *target = copy_or_null<WCHAR>(text); }
void NewString_CopyNULL(char** target, const char* text) { *target = copy_or_null<char>(text); }
void NewString_CopyNULL(char** target, const WCHAR* text) { *target = copy_or_null<char>(text); }
void NewString_CopyNULL(WCHAR** target, const char* text) { *target = copy_or_null<WCHAR>(text); }

// Same width: copy first, so that `text` may be *target itself.
void SetString(WCHAR** target, const WCHAR* text) {
  WCHAR* copy = copy_or_null<WCHAR>(text);
  delete[] *target;
  *target = copy;
}

void SetString(char** target, const char* text) {
  char* copy = copy_or_null<char>(text);
  delete[] *target;
  *target = copy;
}

// Mixed widths: `text` cannot be the old string, which is freed first.
void SetString(char** target, const WCHAR* text) {
  free_string(target);
  *target = copy_or_null<char>(text);
}

void SetString(WCHAR** target, const char* text) {
  free_string(target);
  *target = copy_or_null<WCHAR>(text);
}

void SetString(WCHAR** target, int count) {
  free_string(target);
  *target = empty_buffer<WCHAR>(count);
}

void SetString(char** target, int count) {
  free_string(target);
  *target = empty_buffer<char>(count);
}

void DeleteString(WCHAR** target) { free_string(target); }
void DeleteString(char** target) { free_string(target); }

void AddString(WCHAR** target, const WCHAR* text) { add(target, text); }
void AddString(char** target, const char* text) { add(target, text); }
void AddString(char** target, const WCHAR* text) { add(target, text); }
void AddString(WCHAR** target, const char* text) { add(target, text); }

void AddString(WCHAR** target, const WCHAR* a, const WCHAR* b, const WCHAR* c) { add_three(target, a, b, c); }
void AddString(char** target, const char* a, const char* b, const char* c) { add_three(target, a, b, c); }
void AddString(char** target, const WCHAR* a, const WCHAR* b, const WCHAR* c) { add_three(target, a, b, c); }
void AddString(WCHAR** target, const char* a, const char* b, const char* c) { add_three(target, a, b, c); }

char* shrink_string(const WCHAR* text) {
  if (text == nullptr) return nullptr;
  int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  int length = size > 0 ? size - 1 : 0;
  char* narrowed = allocate<char>(static_cast<size_t>(length) + 2);
  if (narrowed == nullptr) return nullptr;
  WideCharToMultiByte(CP_ACP, 0, text, -1, narrowed, length + 1, nullptr, nullptr);
  narrowed[length] = 0;
  return narrowed;
}

// A copy, like the 16-bit form, so that every result may be freed by the caller.
char* shrink_string(const char* text) { return text == nullptr ? nullptr : copy_of(text); }

WCHAR* expand_string(const char* text, UINT code_page) {
  if (text == nullptr) return nullptr;
  int size = MultiByteToWideChar(code_page, 0, text, -1, nullptr, 0);
  int length = size > 0 ? size - 1 : 0;
  WCHAR* widened = allocate<WCHAR>(static_cast<size_t>(length) + 2);
  if (widened == nullptr) return nullptr;
  MultiByteToWideChar(code_page, 0, text, -1, widened, length + 1);
  widened[length] = 0;
  return widened;
}
