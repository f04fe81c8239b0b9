// FILETIME (100 ns since 1601, UTC) to and from Linux times; written files take the phone's
// time.
#pragma once

#include <time.h>

#include "files/internal/platform.h"

namespace host::files {

FILETIME filetime_from_timespec(const struct timespec& time);
struct timespec timespec_from_filetime(const FILETIME& time);

// Gives the open file the phone's system time as its last write time, so that under the
// virtual clock a file written now carries the time the phone shows.
void stamp_last_write(int fd);

}  // namespace host::files
