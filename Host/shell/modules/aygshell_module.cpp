// aygshell.dll on the host: the shell's restart request is recorded and never carried out.
#include <host/restart_log.h>
#include <windows.h>

extern "C" BOOL WINAPI ExitWindowsEx(UINT uFlags, DWORD dwReserved) {
  host::record_restart_request(host::RestartKind::shell_restart, uFlags, dwReserved);
  return TRUE;
}
