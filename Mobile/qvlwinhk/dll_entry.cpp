// The library's entry: what a process does when it loads and unloads the monitor.
#include "hook_state.h"
#include "platform_version.h"

extern "C" {
DWORD key_adjust_loaded = 0;
KEY_ADJUST key_adjust = {};
QVL_SYSTEMINFO winhook_qvl_systeminfo = {};
}

namespace {

constexpr LONG component_build = 2007;
const WCHAR semaphore_name[] = u"yXrpJXP84K5";

}  // namespace

void winhook_process_attach() {
  HookState& state = hook_state();
  ProcessState& local = process_state();
  local.platform_version = read_platform_version();
  if (local.semaphore == nullptr) {
    local.semaphore = OpenSemaphoreW(SEMAPHORE_ALL_ACCESS, FALSE, semaphore_name);
    if (local.semaphore == nullptr)
      local.semaphore = CreateSemaphoreW(nullptr, 1, 1, semaphore_name);
  }
  if (local.load_count++ == 0) local.serial = InterlockedIncrement(&state.serial_counter);
  InterlockedIncrement(&state.load_count);
  if (state.detect_window != nullptr && !map_osmshare()) state.detect_window = nullptr;
}

void winhook_process_detach() {
  HookState& state = hook_state();
  ProcessState& local = process_state();
  if (local.semaphore != nullptr) CloseHandle(local.semaphore);
  local.semaphore = nullptr;
  if (local.load_count > 0) --local.load_count;
  InterlockedDecrement(&state.load_count);
  unmap_osmshare();
  InterlockedCompareExchange(reinterpret_cast<LONG*>(&state.osmshare_owner), 0,
                             static_cast<LONG>(GetCurrentProcessId()));
  for (int set = 0; set < hotkey_set_count; ++set) release_local_view(static_cast<HotKeySet>(set));
}

extern "C" BOOL DllMain(HANDLE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) winhook_process_attach();
  if (reason == DLL_PROCESS_DETACH) winhook_process_detach();
  return TRUE;
}

extern "C" LONG VersionCheck(short flag) { return flag == 0 ? component_build : 0; }
