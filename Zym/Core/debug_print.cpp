// The debug print: named mutex, bounded wait, one bounded buffer, one write.
#include "debug_print.h"

#include <host/process_local.h>

#include <cstdarg>

namespace {

// The mutex is opened on first use in each process and kept for the process's life.
struct DebugMutex {
  HANDLE handle = nullptr;
  ~DebugMutex() {
    if (handle != nullptr) CloseHandle(handle);
  }
};
ProcessLocal<DebugMutex> debug_mutex;

HANDLE process_debug_mutex() {
  DebugMutex& mutex = *debug_mutex;
  if (mutex.handle == nullptr) mutex.handle = CreateMutexW(nullptr, FALSE, ZYM_DEBUG_MUTEX_NAME);
  return mutex.handle;
}

}  // namespace

void zym_debug_print(const WCHAR* format, ...) {
  HANDLE mutex = process_debug_mutex();
  if (mutex == nullptr) return;
  DWORD wait = WaitForSingleObject(mutex, ZYM_DEBUG_WAIT_MS);
  if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) return;
  WCHAR line[ZYM_DEBUG_LINE_CHARS + 1];
  va_list arguments;
  va_start(arguments, format);
  int written = _vsnwprintf(line, ZYM_DEBUG_LINE_CHARS, format, arguments);
  va_end(arguments);
  line[(written < 0 || written > ZYM_DEBUG_LINE_CHARS) ? ZYM_DEBUG_LINE_CHARS : written] = 0;
  OutputDebugStringW(line);
  ReleaseMutex(mutex);
}
