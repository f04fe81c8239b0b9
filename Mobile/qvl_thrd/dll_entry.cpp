// The library's entry and exports: the agent per process and the requester's registration.
#include <windows.h>

#include "agent.h"

extern HINSTANCE qvl_thrd_module;

namespace {
constexpr LONG component_build = 2007;
}

extern "C" BOOL DllMain(HANDLE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    qvl_thrd_module = static_cast<HINSTANCE>(module);
    return agent_process_attach() ? TRUE : FALSE;
  }
  if (reason == DLL_PROCESS_DETACH) agent_process_detach();
  return TRUE;
}

extern "C" {

HOOK_SHARE* Get_Hook() { return &shared_state().share; }

int Init_thread() {
  shared_state().share.requester_process = GetCurrentProcessId();
  return 0;
}

// Only the registered requester can give up its registration.
int Close_thread(int) {
  HOOK_SHARE& share = shared_state().share;
  DWORD self = GetCurrentProcessId();
  InterlockedCompareExchange(reinterpret_cast<LONG*>(&share.requester_process), 0,
                             static_cast<LONG>(self));
  return 0;
}

LONG VersionCheck(short flag) { return flag == 0 ? component_build : 0; }
}
