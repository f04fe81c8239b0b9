#include "platform_version.h"

OSVERSIONINFOW read_platform_version() {
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExW(&version)) {
    version = {};
    version.dwOSVersionInfoSize = sizeof version;
  }
  return version;
}
