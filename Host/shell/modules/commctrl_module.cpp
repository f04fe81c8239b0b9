// commctrl.dll on the host: export 1 registers the common controls. The host's standard
// controls are always registered, so the call is only recorded.
#include <commctrl.h>
#include <host/common_controls_log.h>

extern "C" void WINAPI InitCommonControls(void) {
  host::record_common_controls_call({"InitCommonControls", 0, 0, GetCurrentProcessId()});
}
