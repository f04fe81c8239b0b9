// Text helpers of the file system: UTF-8 (Linux names) to and from UTF-16 (device names),
// the device's case-insensitive comparison and its wildcard match.
#pragma once

#include <string>
#include <string_view>

#include "kernel/internal/unicode_text.h"

namespace host::files {

using text::utf8_from_utf16;
// False when the Linux name has malformed UTF-8 (a name the device cannot show).
using text::utf16_from_utf8;

// The upper-case form the device compares names by (Latin, Greek and Cyrillic letters).
char16_t fold_case(char16_t c);
bool equal_ignoring_case(std::u16string_view a, std::u16string_view b);
// Orders names case-insensitively, ties broken by the exact text, so a listing is stable.
bool name_less(std::u16string_view a, std::u16string_view b);

// `*` matches any run of characters, `?` any one character; letters compare
// case-insensitively. "*.*" matches every name, as on the device.
bool wildcard_match(std::u16string_view pattern, std::u16string_view name);

// The text of a zero-terminated device string (empty for null).
std::u16string_view device_text(const char16_t* text);

}  // namespace host::files
