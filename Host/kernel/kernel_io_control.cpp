// KernelIoControl: the hardware layer's controls the system asks: the processor description
// of the phone's ARM core, and the reboot, which is recorded and handed to the simulated
// phone's restart when it has one (host/restart_log.h).
#include "kernel/internal/call_trace.h"
#include <host/restart_log.h>
#include <pkfuncs.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

void copy_text(WCHAR* out, size_t capacity, std::u16string_view text) {
  const size_t length = std::min(text.size(), capacity - 1);
  std::copy_n(text.data(), length, out);
  out[length] = 0;
}

PROCESSOR_INFO phone_processor() {
  PROCESSOR_INFO info = {};
  info.wVersion = 1;
  copy_text(info.szProcessCore, 40, u"ARM920T");
  info.wCoreRevision = 1;
  copy_text(info.szProcessorName, 40, u"Host ARMv4I");
  info.wProcessorRevision = 0;
  copy_text(info.szVendor, 100, u"Host");
  info.dwInstructionSet = PROCESSOR_16BITINSTRUCTION;
  info.dwClockSpeed = 400000000;
  return info;
}

}  // namespace

extern "C" BOOL WINAPI KernelIoControl(DWORD dwIoControlCode, LPVOID, DWORD, LPVOID lpOutBuf,
                                       DWORD nOutBufSize, LPDWORD lpBytesReturned) {
  host::trace_call("KernelIoControl", [&] { return host::trace_hex(dwIoControlCode); });
  if (dwIoControlCode == IOCTL_HAL_REBOOT) {
    host::record_restart_request(host::RestartKind::kernel_reboot, 0, 0);
    return TRUE;
  }
  if (dwIoControlCode != IOCTL_PROCESSOR_INFORMATION) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  if (lpBytesReturned != nullptr) *lpBytesReturned = sizeof(PROCESSOR_INFO);
  if (lpOutBuf == nullptr || nOutBufSize < sizeof(PROCESSOR_INFO)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const PROCESSOR_INFO info = phone_processor();
  std::memcpy(lpOutBuf, &info, sizeof info);
  return TRUE;
}
