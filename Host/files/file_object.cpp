// Open files as kernel objects, and the conversion of their times.
#include "files/internal/platform.h"

#include <unistd.h>

#include "files/internal/file_object.h"
#include "files/internal/file_times.h"

namespace host::files {

File::File(int fd, FileKey key, DWORD access, DWORD share, std::string linux_path)
    : fd(fd), key(key), access(access), share(share), linux_path(std::move(linux_path)) {}

File::~File() {
  {
    std::lock_guard guard(file_system_lock());
    unregister_open(this);
  }
  close(fd);
}

std::shared_ptr<File> file_from_handle(HANDLE handle) {
  std::shared_ptr<File> file = handle_lookup_as<File>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

namespace {
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t epoch_difference = 11644473600LL;
constexpr int64_t ticks_per_second = 10000000LL;
}  // namespace

FILETIME filetime_from_timespec(const struct timespec& time) {
  int64_t ticks = (static_cast<int64_t>(time.tv_sec) + epoch_difference) * ticks_per_second +
                  time.tv_nsec / 100;
  uint64_t value = ticks < 0 ? 0 : static_cast<uint64_t>(ticks);
  return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

struct timespec timespec_from_filetime(const FILETIME& time) {
  int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                                       time.dwLowDateTime);
  struct timespec out;
  out.tv_sec = static_cast<time_t>(ticks / ticks_per_second - epoch_difference);
  out.tv_nsec = static_cast<long>((ticks % ticks_per_second) * 100);
  return out;
}

void stamp_last_write(int fd) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = timespec_from_filetime(now);
  futimens(fd, times);
}

}  // namespace host::files
