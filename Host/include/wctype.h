// The host C library's <wctype.h>, plus the platform's wide character classes on char16_t.
#pragma once

#include_next <wctype.h>

#include "platform/crt_wide.h"
