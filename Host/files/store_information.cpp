// GetStoreInformation: the device root's file system stands for the object store.
#include <host/device_root.h>
#include <sys/statvfs.h>
#include <windows.h>

#include <algorithm>
#include <string>

namespace {

DWORD clamp_to_dword(unsigned long long value) {
  return DWORD(std::min<unsigned long long>(value, 0xFFFFFFFFull));
}

}  // namespace

extern "C" BOOL WINAPI GetStoreInformation(LPSTORE_INFORMATION lpsi) {
  if (lpsi == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct statvfs volume = {};
  const std::string& root = host::device_root();
  if (root.empty() || statvfs(root.c_str(), &volume) != 0) {
    SetLastError(ERROR_NOT_READY);
    return FALSE;
  }
  const unsigned long long unit = volume.f_frsize != 0 ? volume.f_frsize : volume.f_bsize;
  lpsi->dwStoreSize = clamp_to_dword(unit * volume.f_blocks);
  lpsi->dwFreeSize = std::min(lpsi->dwStoreSize, clamp_to_dword(unit * volume.f_bavail));
  return TRUE;
}
