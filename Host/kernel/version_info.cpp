// GetVersionExW: the platform version of the phone, or the one a test set.
#include "kernel/internal/call_trace.h"
#include <host/platform_version.h>
#include <windows.h>

#include <cstring>
#include <mutex>

namespace host {
namespace {

constexpr PlatformVersion phone_version = {VER_PLATFORM_WIN32_CE, 5, 2, 19202};

// Four words, replaced whole under a lock so that a reader never sees half of a change.
struct VersionState {
  std::mutex lock;
  PlatformVersion version = phone_version;
};

VersionState& state() {
  static auto* version = new VersionState;
  return *version;
}

}  // namespace

void set_platform_version(const PlatformVersion& version) {
  std::lock_guard guard(state().lock);
  state().version = version;
}

PlatformVersion platform_version() {
  std::lock_guard guard(state().lock);
  return state().version;
}

void reset_platform_version() { set_platform_version(phone_version); }

}  // namespace host

extern "C" BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW lpVersionInformation) {
  host::trace_call("GetVersionExW");
  if (lpVersionInformation == nullptr ||
      lpVersionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const host::PlatformVersion version = host::platform_version();
  lpVersionInformation->dwMajorVersion = version.major;
  lpVersionInformation->dwMinorVersion = version.minor;
  lpVersionInformation->dwBuildNumber = version.build;
  lpVersionInformation->dwPlatformId = version.platform_id;
  std::memset(lpVersionInformation->szCSDVersion, 0, sizeof lpVersionInformation->szCSDVersion);
  return TRUE;
}
