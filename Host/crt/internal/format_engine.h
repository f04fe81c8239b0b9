// The one formatting engine behind swprintf, _snwprintf, wsprintfW and NKDbgPrintfW: the
// platform's wide conversions (%s a wide string, %S a narrow one, %I64d, ...) written into a
// caller's buffer.
#pragma once

#include <stdarg.h>
#include <stddef.h>

#include <string>
#include <string_view>

namespace host::crt {

// A buffer of `capacity` characters. Text beyond the capacity is counted, not stored, and
// nothing here writes a terminator.
class WideOutput {
 public:
  WideOutput(char16_t* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}

  void put(char16_t c) {
    if (length_ < capacity_) buffer_[length_] = c;
    ++length_;
  }
  void put_repeated(char16_t c, size_t count) {
    while (count--) put(c);
  }
  void put(std::u16string_view text) {
    for (char16_t c : text) put(c);
  }
  // Characters produced so far, stored or not.
  size_t length() const { return length_; }

 private:
  char16_t* buffer_;
  size_t capacity_;
  size_t length_ = 0;
};

void format_wide(WideOutput& out, const char16_t* format, va_list args);
// The whole text, however long.
std::u16string format_wide_string(const char16_t* format, va_list args);

}  // namespace host::crt
