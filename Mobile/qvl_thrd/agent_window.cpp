// The agent's hidden window: the protocol messages from the requester.
#include "agent_window.h"

#include "agent.h"
#include "agent_state.h"
#include "request_kinds.h"

namespace {

using MessageHandler = LRESULT (*)(AgentState& state, WPARAM wparam, LPARAM lparam);

void unmap_block(AgentState& state) {
  if (state.block != nullptr) UnmapViewOfFile(state.block);
  if (state.mapping != nullptr) CloseHandle(state.mapping);
  state.block = nullptr;
  state.mapping = nullptr;
  state.block_size = 0;
}

// Takes one announcement back, never below zero.
void take_announcement() {
  LONG& count = shared_state().announcements;
  for (LONG seen = count; seen > 0; seen = count) {
    if (InterlockedCompareExchange(&count, seen - 1, seen) == seen) return;
  }
}

LRESULT on_up(AgentState& state, WPARAM wparam, LPARAM) {
  state.requester_value = static_cast<DWORD>(wparam);
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
  GetModuleFileNameW(nullptr, state.program, MAX_PATH);
  AgentRecord& record = shared_state().share.agent;
  record = AgentRecord{};
  record.thread_id = state.thread_id;
  record.window = static_cast<DWORD>(reinterpret_cast<uintptr_t>(state.window));
  for (int i = 0; i < MAX_PATH - 1 && state.program[i] != 0; ++i) record.program[i] = state.program[i];
  take_announcement();
  return 0;
}

// Runs a request only from the registered requester and only with a mapped block.
LRESULT on_request(AgentState& state, WPARAM wparam, LPARAM) {
  HOOK_SHARE& share = shared_state().share;
  share.reserved12 = 0;
  if (wparam == request_marker && state.block != nullptr && share.requester_process != 0 &&
      state.block->requester_process == share.requester_process) {
    execute_request(state.block, state.block_size);
  }
  SetEvent(state.request_event);
  return 0;
}

LRESULT on_unmap(AgentState& state, WPARAM, LPARAM) {
  unmap_block(state);
  return 0;
}

LRESULT on_map(AgentState& state, WPARAM, LPARAM lparam) {
  unmap_block(state);
  DWORD size = static_cast<DWORD>(lparam);
  if (size < request_head_size) return 0;
  WCHAR name[40];
  wsprintfW(name, QVL_THRD_DATA_FORMAT, state.thread_id);
  state.mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name);
  if (state.mapping == nullptr) return 0;
  state.block = static_cast<RequestBlock*>(MapViewOfFile(state.mapping, FILE_MAP_ALL_ACCESS, 0, 0, size));
  if (state.block == nullptr) {
    unmap_block(state);
    return 0;
  }
  state.block_size = size;
  return 1;
}

LRESULT on_reset(AgentState&, WPARAM, LPARAM) { return 0; }

constexpr MessageHandler protocol_handlers[] = {
    on_up, nullptr, on_request, on_unmap, on_map, on_reset, nullptr,
};

}  // namespace

void agent_release_block(AgentState& state) { unmap_block(state); }

LRESULT CALLBACK agent_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message >= WM_HOOK_UP && message <= WM_HOOK_QUIT) {
    MessageHandler handler = protocol_handlers[message - WM_HOOK_UP];
    if (handler != nullptr) return handler(agent_state(), wparam, lparam);
    return 0;
  }
  switch (message) {
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      end_agent(true);
      PostQuitMessage(0);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}
