// The host C library's <ctype.h>, plus the platform's wide character classes (iswspace,
// towupper, ...) that the device's <ctype.h> declares.
#pragma once

#include_next <ctype.h>

#include "platform/crt_wide.h"
