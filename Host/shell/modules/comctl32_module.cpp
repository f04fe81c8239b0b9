// comctl32.dll on the host: InitCommonControlsEx is recorded; a record of the wrong size
// fails, as the platform checks it.
#include <commctrl.h>
#include <host/common_controls_log.h>

extern "C" BOOL WINAPI InitCommonControlsEx(LPINITCOMMONCONTROLSEX lpInitCtrls) {
  if (lpInitCtrls == nullptr) {
    host::record_common_controls_call({"InitCommonControlsEx", 0, 0, GetCurrentProcessId()});
    return FALSE;
  }
  host::record_common_controls_call(
      {"InitCommonControlsEx", lpInitCtrls->dwSize, lpInitCtrls->dwICC, GetCurrentProcessId()});
  return lpInitCtrls->dwSize == sizeof(INITCOMMONCONTROLSEX);
}
