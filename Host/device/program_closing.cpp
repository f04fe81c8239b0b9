#include "program_closing.h"

namespace phone {
namespace {

// How long a program may take to end after its windows were asked to close.
constexpr DWORD closing_limit_ms = 5000;

BOOL CALLBACK ask_to_close(HWND window, LPARAM process_id) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == static_cast<DWORD>(process_id)) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

}  // namespace

void close_program(HANDLE process, DWORD process_id) {
  EnumWindows(ask_to_close, static_cast<LPARAM>(process_id));
  if (WaitForSingleObject(process, closing_limit_ms) != WAIT_OBJECT_0) {
    TerminateProcess(process, 0);
    WaitForSingleObject(process, closing_limit_ms);
  }
  CloseHandle(process);
}

}  // namespace phone
