// The host C library's <wchar.h>, plus the platform's wide runtime on char16_t strings.
#pragma once

#include_next <wchar.h>

#include "platform/crt_wide.h"
