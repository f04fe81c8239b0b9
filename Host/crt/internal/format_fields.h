// One conversion of a format (%-08.3I64x and the like) and the writers of its field.
#pragma once

#include "crt/internal/format_engine.h"

namespace host::crt {

enum class ArgumentSize { normal, short_size, long_size, long_long, long_double };

struct Conversion {
  bool left = false;       // '-'
  bool plus = false;       // '+'
  bool space = false;      // ' '
  bool zero = false;       // '0': pad with zeros (strings too, as on the device)
  bool alternate = false;  // '#'
  size_t width = 0;
  int precision = -1;  // -1: none given
  ArgumentSize size = ArgumentSize::normal;
  char16_t type = 0;
};

// `prefix` (sign, 0x) and `body_length` characters that `write_body` puts, padded to the
// conversion's width.
template <class WriteBody>
void write_field(WideOutput& out, const Conversion& conversion, std::u16string_view prefix,
                 size_t body_length, WriteBody write_body) {
  size_t length = prefix.size() + body_length;
  size_t padding = conversion.width > length ? conversion.width - length : 0;
  if (!conversion.left && !conversion.zero) out.put_repeated(u' ', padding);
  out.put(prefix);
  if (!conversion.left && conversion.zero) out.put_repeated(u'0', padding);
  write_body();
  if (conversion.left) out.put_repeated(u' ', padding);
}

// d i u o x X p: `magnitude` and its sign, already read at the conversion's size.
void write_integer(WideOutput& out, Conversion conversion, unsigned long long magnitude,
                   bool negative);
// c C s S: a narrow or a wide character or string (null prints "(null)").
void write_character(WideOutput& out, const Conversion& conversion, char16_t c);
void write_wide_string(WideOutput& out, const Conversion& conversion, const char16_t* text);
void write_narrow_string(WideOutput& out, const Conversion& conversion, const char* text);
// e E f g G, with the device's three-digit exponent.
void write_floating(WideOutput& out, Conversion conversion, long double value);

}  // namespace host::crt
