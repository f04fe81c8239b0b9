// The platform's wide C runtime on char16_t strings (WCHAR), declared beside the host C
// library's wchar_t functions as C++ overloads; the names the host C library lacks are C
// functions. Uses no platform type names, so the C library wrappers (<wchar.h>, <stdlib.h>,
// <string.h>, <ctype.h>, <wctype.h>, <tchar.h>) can include it without touching libstdc++.
#pragma once

#include <stdarg.h>
#include <stddef.h>

#ifdef __cplusplus

#ifndef EXTERN_C
#define EXTERN_C extern "C"
#endif

// Character classes of iswctype, as the platform numbers them.
#ifndef _UPPER
#define _UPPER 0x1
#define _LOWER 0x2
#define _DIGIT 0x4
#define _SPACE 0x8
#define _PUNCT 0x10
#define _CONTROL 0x20
#define _BLANK 0x40
#define _HEX 0x80
#define _ALPHA (0x0100 | _UPPER | _LOWER)
#endif

extern "C++" {

namespace host_crt {
// Where wcstol and its kin store the end of the number: a char16_t** or null. A class rather
// than char16_t**, so that libstdc++'s &std::wcstol (std::stol on a wstring) still deduces
// the C library's wchar_t function alone.
struct EndPointer {
  EndPointer(char16_t** end_pointer) : end(end_pointer) {}
  char16_t** end;
};
}  // namespace host_crt

// Length, copy and compare. Comparisons order characters as unsigned 16-bit values.
size_t wcslen(const char16_t* string);
size_t wcsnlen(const char16_t* string, size_t max_count);
char16_t* wcscpy(char16_t* destination, const char16_t* source);
char16_t* wcsncpy(char16_t* destination, const char16_t* source, size_t count);
char16_t* wcscat(char16_t* destination, const char16_t* source);
char16_t* wcsncat(char16_t* destination, const char16_t* source, size_t count);
int wcscmp(const char16_t* left, const char16_t* right);
int wcsncmp(const char16_t* left, const char16_t* right, size_t count);

// Searching.
char16_t* wcschr(char16_t* string, char16_t c);
const char16_t* wcschr(const char16_t* string, char16_t c);
char16_t* wcsrchr(char16_t* string, char16_t c);
const char16_t* wcsrchr(const char16_t* string, char16_t c);
char16_t* wcsstr(char16_t* string, const char16_t* search);
const char16_t* wcsstr(const char16_t* string, const char16_t* search);
char16_t* wcspbrk(char16_t* string, const char16_t* set);
const char16_t* wcspbrk(const char16_t* string, const char16_t* set);
size_t wcsspn(const char16_t* string, const char16_t* set);
size_t wcscspn(const char16_t* string, const char16_t* set);
// The platform's form keeps its position per thread; the three-argument form in `context`.
char16_t* wcstok(char16_t* string, const char16_t* delimiters);
char16_t* wcstok(char16_t* string, const char16_t* delimiters, char16_t** context);

// Case and classes of UTF-16 code units, given as a WCHAR or as an int holding one (the
// device's wint_t is 16 bits wide, so any integer argument works there). Letters and case
// pairs cover ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic; other characters are
// neither letters nor cased, and map to themselves.
char16_t towupper(char16_t c);
char16_t towlower(char16_t c);
int towupper(int c);
int towlower(int c);
int iswalpha(int c);
int iswupper(int c);
int iswlower(int c);
int iswdigit(int c);
int iswxdigit(int c);
int iswalnum(int c);
int iswspace(int c);
int iswpunct(int c);
int iswcntrl(int c);
int iswprint(int c);
int iswgraph(int c);
// `classes` is a mask of _UPPER, _LOWER, _DIGIT, _SPACE, ...: true when c is in any of them.
int iswctype(int c, unsigned short classes);

// Number conversions: out of range gives LONG_MAX/LONG_MIN (ULONG_MAX) and errno ERANGE.
long wcstol(const char16_t* string, host_crt::EndPointer end, int base);
unsigned long wcstoul(const char16_t* string, host_crt::EndPointer end, int base);
double wcstod(const char16_t* string, host_crt::EndPointer end);

// Formatted output with the platform's wide conversions: %s and %ls a wide string, %S and %hs
// a narrow one, %c a wide character, %C a narrow one. The device's swprintf has no count.
int swprintf(char16_t* buffer, const char16_t* format, ...);
int vswprintf(char16_t* buffer, const char16_t* format, va_list args);

}  // extern "C++"

EXTERN_C int _wcsicmp(const char16_t* left, const char16_t* right);
EXTERN_C int _wcsnicmp(const char16_t* left, const char16_t* right, size_t count);
EXTERN_C int wcsicmp(const char16_t* left, const char16_t* right);
EXTERN_C int wcsnicmp(const char16_t* left, const char16_t* right, size_t count);
// A copy from malloc, released with free.
EXTERN_C char16_t* _wcsdup(const char16_t* string);
EXTERN_C char16_t* _wcslwr(char16_t* string);
EXTERN_C char16_t* _wcsupr(char16_t* string);

// Decimal text to a number: [white space][sign]digits. An overflow wraps, as on the device.
EXTERN_C int _wtoi(const char16_t* string);
EXTERN_C long _wtol(const char16_t* string);
EXTERN_C long long _wtoi64(const char16_t* string);
// A number to text in `radix` (2 to 36, lower-case letters); only radix 10 shows a sign.
EXTERN_C char16_t* _itow(int value, char16_t* buffer, int radix);
EXTERN_C char16_t* _ltow(long value, char16_t* buffer, int radix);
EXTERN_C char16_t* _ultow(unsigned long value, char16_t* buffer, int radix);
EXTERN_C char16_t* _i64tow(long long value, char16_t* buffer, int radix);
EXTERN_C char16_t* _ui64tow(unsigned long long value, char16_t* buffer, int radix);

// At most `count` characters. Returns the length; when the text and its terminator do not
// fit, the terminator is left out, and when the text itself does not fit the result is -1.
EXTERN_C int _snwprintf(char16_t* buffer, size_t count, const char16_t* format, ...);
EXTERN_C int _vsnwprintf(char16_t* buffer, size_t count, const char16_t* format, va_list args);

#endif  // __cplusplus
