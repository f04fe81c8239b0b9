// Per-process and per-thread state of the client library, and its library entry.
#include "client_state.h"

#include "zym32.h"

#include <host/process_local.h>

namespace {

ProcessLocal<ZymProcessState> process_state;

void on_process_attach(HMODULE module) {
  ZymProcessState& state = *process_state;
  state = ZymProcessState{};
  state.module = module;
  state.thread_slot = TlsAlloc();
  zym_open_common_block(state.common);
}

void on_process_detach() {
  ZymProcessState& state = *process_state;
  zym_close_common_block(state.common);
  if (state.thread_slot != TLS_OUT_OF_INDEXES) TlsFree(state.thread_slot);
  state = ZymProcessState{};
}

}  // namespace

ZymProcessState& zym_process() { return *process_state; }

ZYM_COMMON_BLOCK* zym_block() { return process_state->common.block; }

ZymThreadState* zym_thread_state() {
  DWORD slot = process_state->thread_slot;
  return slot == TLS_OUT_OF_INDEXES ? nullptr : static_cast<ZymThreadState*>(TlsGetValue(slot));
}

void zym_set_thread_state(ZymThreadState* state) {
  DWORD slot = process_state->thread_slot;
  if (slot != TLS_OUT_OF_INDEXES) TlsSetValue(slot, state);
}

HWND zym_live_server() {
  ZYM_COMMON_BLOCK* block = zym_block();
  if (block == nullptr || block->server_window == nullptr) return nullptr;
  return IsWindow(block->server_window) ? block->server_window : nullptr;
}

bool zym_task_switch_visible() {
  HWND window = process_state->task_switch_window;
  return window != nullptr && IsWindow(window) && IsWindowVisible(window);
}

extern "C" BOOL DllMain(HANDLE module, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      on_process_attach(static_cast<HMODULE>(module));
      break;
    case DLL_PROCESS_DETACH:
      on_process_detach();
      break;
    case DLL_THREAD_ATTACH:
      zym_set_thread_state(nullptr);
      break;
    case DLL_THREAD_DETACH:
      if (zym_thread_state() != nullptr) ZymEnd();
      break;
  }
  return TRUE;
}
