// The host C library's <stdlib.h>, plus the platform's wide number conversions (_wtoi,
// wcstol, _itow, ...) that the device's <stdlib.h> declares.
#pragma once

#include_next <stdlib.h>

#include "platform/crt_wide.h"
