// The foreground situation: focus and foreground windows with their thread and process.
#include "hook_state.h"

namespace {

typedef BOOL(WINAPI* GET_FOREGROUND_INFO_CALL)(GET_FOREGROUND_INFO*);

GET_FOREGROUND_INFO_CALL foreground_info_call() {
  static GET_FOREGROUND_INFO_CALL call = [] {
    HMODULE system = GetModuleHandleW(u"COREDLL.DLL");
    if (system == nullptr) system = LoadLibraryW(u"COREDLL.DLL");
    return system ? reinterpret_cast<GET_FOREGROUND_INFO_CALL>(
                        reinterpret_cast<void*>(GetProcAddressW(system, u"GetForegroundInfo")))
                  : nullptr;
  }();
  return call;
}

}  // namespace

extern "C" int winhook_get_sit(DWORD) {
  WINHOOK_SIT& sit = hook_state().sit;
  if (GET_FOREGROUND_INFO_CALL call = foreground_info_call()) {
    GET_FOREGROUND_INFO info{};
    if (call(&info)) sit.focus = info.hwndFocus;
  }
  HWND foreground = GetForegroundWindow();
  DWORD process_id = 0;
  DWORD thread_id = foreground ? GetWindowThreadProcessId(foreground, &process_id) : 0;
  sit.changed = (thread_id != sit.thread_id || process_id != sit.process_id) ? 1 : 0;
  sit.foreground = foreground;
  sit.foreground_again = foreground;
  sit.thread_id = thread_id;
  sit.process_id = process_id;
  return 0;
}
