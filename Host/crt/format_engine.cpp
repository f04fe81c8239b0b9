// The formatting engine: reads each conversion of a wide format and its argument, and hands
// it to the field writers. Sizes as on the device: h short (and narrow text), l and w long
// (and wide text), I64 and ll 64 bits, I32 and I 32 bits; int and long are both 32 bits.
#include <stdint.h>

#include "crt/internal/format_fields.h"

namespace host::crt {
namespace {

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

int read_number(const char16_t*& p) {
  int value = 0;
  while (is_digit(*p)) value = value * 10 + (*p++ - u'0');
  return value;
}

const char16_t* read_flags(const char16_t* p, Conversion& conversion) {
  for (;; ++p) {
    switch (*p) {
      case u'-': conversion.left = true; break;
      case u'+': conversion.plus = true; break;
      case u' ': conversion.space = true; break;
      case u'0': conversion.zero = true; break;
      case u'#': conversion.alternate = true; break;
      default: return p;
    }
  }
}

// Width and precision, each given in the format or taken from the arguments with '*'.
const char16_t* read_width_and_precision(const char16_t* p, Conversion& conversion,
                                         va_list& args) {
  if (*p == u'*') {
    int width = va_arg(args, int);
    if (width < 0) conversion.left = true;
    conversion.width = width < 0 ? 0u - unsigned(width) : unsigned(width);
    ++p;
  } else {
    conversion.width = size_t(read_number(p));
  }
  if (*p != u'.') return p;
  ++p;
  if (*p == u'*') {
    int precision = va_arg(args, int);
    conversion.precision = precision < 0 ? -1 : precision;
    return p + 1;
  }
  conversion.precision = read_number(p);
  return p;
}

const char16_t* read_size(const char16_t* p, Conversion& conversion) {
  switch (*p) {
    case u'h': conversion.size = ArgumentSize::short_size; return p + 1;
    case u'w': conversion.size = ArgumentSize::long_size; return p + 1;
    case u'L': conversion.size = ArgumentSize::long_double; return p + 1;
    case u'l':
      if (p[1] == u'l') {
        conversion.size = ArgumentSize::long_long;
        return p + 2;
      }
      conversion.size = ArgumentSize::long_size;
      return p + 1;
    case u'I':
      if (p[1] == u'6' && p[2] == u'4') {
        conversion.size = ArgumentSize::long_long;
        return p + 3;
      }
      return (p[1] == u'3' && p[2] == u'2') ? p + 3 : p + 1;
    default: return p;
  }
}

void format_signed(WideOutput& out, const Conversion& conversion, va_list& args) {
  long long value;
  if (conversion.size == ArgumentSize::long_long)
    value = va_arg(args, long long);
  else if (conversion.size == ArgumentSize::short_size)
    value = short(va_arg(args, int));
  else
    value = va_arg(args, int);
  unsigned long long magnitude = static_cast<unsigned long long>(value);
  write_integer(out, conversion, value < 0 ? 0ull - magnitude : magnitude, value < 0);
}

void format_unsigned(WideOutput& out, const Conversion& conversion, va_list& args) {
  unsigned long long value;
  if (conversion.size == ArgumentSize::long_long)
    value = va_arg(args, unsigned long long);
  else if (conversion.size == ArgumentSize::short_size)
    value = static_cast<unsigned short>(va_arg(args, unsigned int));
  else
    value = va_arg(args, unsigned int);
  write_integer(out, conversion, value, false);
}

// The device prints a pointer as eight upper-case hexadecimal digits.
void format_pointer(WideOutput& out, Conversion conversion, va_list& args) {
  conversion.precision = 2 * sizeof(void*);
  write_integer(out, conversion, reinterpret_cast<uintptr_t>(va_arg(args, void*)), false);
}

// In a wide format the lower-case letter is wide text and the capital narrow; h and l
// choose explicitly.
bool is_narrow_text(const Conversion& conversion) {
  if (conversion.size == ArgumentSize::short_size) return true;
  if (conversion.size == ArgumentSize::long_size) return false;
  return conversion.type == u'S' || conversion.type == u'C';
}

void format_text(WideOutput& out, const Conversion& conversion, va_list& args) {
  bool narrow = is_narrow_text(conversion);
  if (conversion.type == u'c' || conversion.type == u'C') {
    int c = va_arg(args, int);
    write_character(out, conversion,
                    narrow ? char16_t(static_cast<unsigned char>(c)) : char16_t(c));
  } else if (narrow) {
    write_narrow_string(out, conversion, va_arg(args, const char*));
  } else {
    write_wide_string(out, conversion, va_arg(args, const char16_t*));
  }
}

void format_floating(WideOutput& out, const Conversion& conversion, va_list& args) {
  long double value = conversion.size == ArgumentSize::long_double ? va_arg(args, long double)
                                                                   : va_arg(args, double);
  write_floating(out, conversion, value);
}

// One conversion from just after its '%'; returns where the format goes on.
const char16_t* format_conversion(WideOutput& out, const char16_t* p, va_list& args) {
  Conversion conversion;
  p = read_flags(p, conversion);
  p = read_width_and_precision(p, conversion, args);
  p = read_size(p, conversion);
  conversion.type = *p;
  switch (conversion.type) {
    case 0: return p;
    case u'd': case u'i': format_signed(out, conversion, args); break;
    case u'u': case u'o': case u'x': case u'X': format_unsigned(out, conversion, args); break;
    case u'p': format_pointer(out, conversion, args); break;
    case u'c': case u'C': case u's': case u'S': format_text(out, conversion, args); break;
    case u'e': case u'E': case u'f': case u'g': case u'G':
      format_floating(out, conversion, args);
      break;
    default: out.put(conversion.type); break;  // %% and unknown letters print themselves
  }
  return p + 1;
}

}  // namespace

void format_wide(WideOutput& out, const char16_t* format, va_list args) {
  va_list arguments;
  va_copy(arguments, args);
  for (const char16_t* p = format; *p;) {
    if (*p == u'%')
      p = format_conversion(out, p + 1, arguments);
    else
      out.put(*p++);
  }
  va_end(arguments);
}

std::u16string format_wide_string(const char16_t* format, va_list args) {
  WideOutput measure(nullptr, 0);
  format_wide(measure, format, args);
  std::u16string text(measure.length(), u'\0');
  WideOutput out(text.data(), text.size());
  format_wide(out, format, args);
  return text;
}

}  // namespace host::crt
