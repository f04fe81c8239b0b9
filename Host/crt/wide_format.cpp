// swprintf, _snwprintf and wsprintfW over the one formatting engine.
#include <stdint.h>

#include "crt/internal/format_engine.h"

#include <windows.h>

namespace {

using host::crt::WideOutput;

// The window manager's print stops at 1024 characters with the terminator.
constexpr size_t wsprintf_limit = 1024;

int print_unbounded(char16_t* buffer, const char16_t* format, va_list args) {
  WideOutput out(buffer, SIZE_MAX);
  host::crt::format_wide(out, format, args);
  buffer[out.length()] = 0;
  return int(out.length());
}

}  // namespace

int vswprintf(char16_t* buffer, const char16_t* format, va_list args) {
  return print_unbounded(buffer, format, args);
}

int swprintf(char16_t* buffer, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  int length = print_unbounded(buffer, format, args);
  va_end(args);
  return length;
}

extern "C" {

int _vsnwprintf(char16_t* buffer, size_t count, const char16_t* format, va_list args) {
  WideOutput out(buffer, count);
  host::crt::format_wide(out, format, args);
  size_t length = out.length();
  if (length < count) buffer[length] = 0;
  return length <= count ? int(length) : -1;
}

int _snwprintf(char16_t* buffer, size_t count, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  int length = _vsnwprintf(buffer, count, format, args);
  va_end(args);
  return length;
}

int WINAPI wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args) {
  WideOutput out(buffer, wsprintf_limit - 1);
  host::crt::format_wide(out, format, args);
  size_t length = out.length() < wsprintf_limit - 1 ? out.length() : wsprintf_limit - 1;
  buffer[length] = 0;
  return int(length);
}

int WINAPIV wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  int length = wvsprintfW(buffer, format, args);
  va_end(args);
  return length;
}

}  // extern "C"
