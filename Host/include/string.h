// The host C library's <string.h>, plus the platform's wide string functions that the
// device's <string.h> declares.
#pragma once

#include_next <string.h>

#include "platform/crt_wide.h"
