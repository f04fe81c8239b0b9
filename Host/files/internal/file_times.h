// FILETIME (100 ns since 1601, UTC) to and from Linux times.
#pragma once

#include <time.h>

#include "files/internal/platform.h"

namespace host::files {

FILETIME filetime_from_timespec(const struct timespec& time);
struct timespec timespec_from_filetime(const FILETIME& time);

}  // namespace host::files
