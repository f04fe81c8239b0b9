// UTF-8 for the registry file: the host's shared conversions.
#pragma once

#include "kernel/internal/unicode_text.h"

namespace host::registry {

using text::append_utf16;
using text::append_utf8;
using text::code_point_of_pair;
using text::decode_utf8;
using text::is_high_surrogate;
using text::is_low_surrogate;
using text::next_utf8;
using text::utf8_from_utf16;

}  // namespace host::registry
