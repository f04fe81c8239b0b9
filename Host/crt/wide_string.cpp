// Length, copy, compare and search on char16_t strings.
#include <stdlib.h>

#include <windows.h>

namespace {

int compare_units(char16_t left, char16_t right) { return int(left) - int(right); }

bool contains(const char16_t* set, char16_t c) {
  for (; *set; ++set)
    if (*set == c) return true;
  return false;
}

thread_local char16_t* wcstok_position = nullptr;

}  // namespace

size_t wcslen(const char16_t* string) {
  const char16_t* end = string;
  while (*end) ++end;
  return size_t(end - string);
}

size_t wcsnlen(const char16_t* string, size_t max_count) {
  size_t length = 0;
  while (length < max_count && string[length]) ++length;
  return length;
}

char16_t* wcscpy(char16_t* destination, const char16_t* source) {
  char16_t* out = destination;
  while ((*out++ = *source++)) {
  }
  return destination;
}

char16_t* wcsncpy(char16_t* destination, const char16_t* source, size_t count) {
  size_t i = 0;
  for (; i < count && source[i]; ++i) destination[i] = source[i];
  for (; i < count; ++i) destination[i] = 0;
  return destination;
}

char16_t* wcscat(char16_t* destination, const char16_t* source) {
  wcscpy(destination + wcslen(destination), source);
  return destination;
}

char16_t* wcsncat(char16_t* destination, const char16_t* source, size_t count) {
  char16_t* out = destination + wcslen(destination);
  for (size_t i = 0; i < count && source[i]; ++i) *out++ = source[i];
  *out = 0;
  return destination;
}

int wcscmp(const char16_t* left, const char16_t* right) {
  while (*left && *left == *right) ++left, ++right;
  return compare_units(*left, *right);
}

int wcsncmp(const char16_t* left, const char16_t* right, size_t count) {
  for (; count; --count, ++left, ++right)
    if (*left != *right || !*left) return compare_units(*left, *right);
  return 0;
}

const char16_t* wcschr(const char16_t* string, char16_t c) {
  for (;; ++string) {
    if (*string == c) return string;
    if (!*string) return nullptr;
  }
}

const char16_t* wcsrchr(const char16_t* string, char16_t c) {
  const char16_t* found = nullptr;
  for (;; ++string) {
    if (*string == c) found = string;
    if (!*string) return found;
  }
}

const char16_t* wcsstr(const char16_t* string, const char16_t* search) {
  size_t length = wcslen(search);
  for (; *string; ++string)
    if (wcsncmp(string, search, length) == 0) return string;
  return length == 0 ? string : nullptr;
}

const char16_t* wcspbrk(const char16_t* string, const char16_t* set) {
  for (; *string; ++string)
    if (contains(set, *string)) return string;
  return nullptr;
}

char16_t* wcschr(char16_t* string, char16_t c) {
  return const_cast<char16_t*>(wcschr(const_cast<const char16_t*>(string), c));
}
char16_t* wcsrchr(char16_t* string, char16_t c) {
  return const_cast<char16_t*>(wcsrchr(const_cast<const char16_t*>(string), c));
}
char16_t* wcsstr(char16_t* string, const char16_t* search) {
  return const_cast<char16_t*>(wcsstr(const_cast<const char16_t*>(string), search));
}
char16_t* wcspbrk(char16_t* string, const char16_t* set) {
  return const_cast<char16_t*>(wcspbrk(const_cast<const char16_t*>(string), set));
}

size_t wcsspn(const char16_t* string, const char16_t* set) {
  size_t count = 0;
  while (string[count] && contains(set, string[count])) ++count;
  return count;
}

size_t wcscspn(const char16_t* string, const char16_t* set) {
  size_t count = 0;
  while (string[count] && !contains(set, string[count])) ++count;
  return count;
}

char16_t* wcstok(char16_t* string, const char16_t* delimiters, char16_t** context) {
  char16_t* token = string ? string : *context;
  if (!token) return nullptr;
  token += wcsspn(token, delimiters);
  if (!*token) {
    *context = token;
    return nullptr;
  }
  char16_t* end = token + wcscspn(token, delimiters);
  if (*end) *end++ = 0;
  *context = end;
  return token;
}

char16_t* wcstok(char16_t* string, const char16_t* delimiters) {
  return wcstok(string, delimiters, &wcstok_position);
}

extern "C" {

int _wcsnicmp(const char16_t* left, const char16_t* right, size_t count) {
  for (; count; --count, ++left, ++right) {
    char16_t l = towlower(*left);
    char16_t r = towlower(*right);
    if (l != r || !l) return compare_units(l, r);
  }
  return 0;
}

int _wcsicmp(const char16_t* left, const char16_t* right) {
  return _wcsnicmp(left, right, size_t(-1));
}
int wcsicmp(const char16_t* left, const char16_t* right) { return _wcsicmp(left, right); }
int wcsnicmp(const char16_t* left, const char16_t* right, size_t count) {
  return _wcsnicmp(left, right, count);
}

char16_t* _wcsdup(const char16_t* string) {
  if (!string) return nullptr;
  size_t size = (wcslen(string) + 1) * sizeof(char16_t);
  auto* copy = static_cast<char16_t*>(malloc(size));
  return copy ? wcscpy(copy, string) : nullptr;
}

char16_t* _wcslwr(char16_t* string) {
  for (char16_t* c = string; *c; ++c) *c = towlower(*c);
  return string;
}

char16_t* _wcsupr(char16_t* string) {
  for (char16_t* c = string; *c; ++c) *c = towupper(*c);
  return string;
}

}  // extern "C"
