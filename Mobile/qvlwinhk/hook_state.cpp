// The shared block, each process's own state, the library semaphore and the posts that every
// path of the hook shares.
#include "hook_state.h"

#include <host/process_local.h>

namespace {

HookState shared;
ProcessLocal<ProcessState> per_process;

constexpr DWORD semaphore_wait_ms = 100;

}  // namespace

HookState& hook_state() { return shared; }
ProcessState& process_state() { return per_process.get(); }

SemaphoreGuard::SemaphoreGuard() {
  HANDLE semaphore = process_state().semaphore;
  taken_ =
      semaphore != nullptr && WaitForSingleObject(semaphore, semaphore_wait_ms) == WAIT_OBJECT_0;
}

SemaphoreGuard::~SemaphoreGuard() {
  if (taken_) ReleaseSemaphore(process_state().semaphore, 1, nullptr);
}

bool post_counted_to_detection(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = hook_state().detect_window;
  osmshare* share = process_state().share;
  if (window == nullptr || share == nullptr) return false;
  osmshare_raise_keys_in_flight(share);
  if (PostMessageW(window, message, wParam, lParam)) return true;
  osmshare_lower_keys_in_flight(share);
  return false;
}

void send_release_action() {
  HookState& state = hook_state();
  DWORD action = state.release_action;
  state.release_action = 0;
  if (action == 0 || state.release_wait_running) return;
  if ((state.release_flags & HOTKEY_TO_MAGNIFIER) && state.magnifier_thread != 0) {
    PostThreadMessageW(state.magnifier_thread, WM_READER_EVENT, RSIT_KEY_RELEASE_ACTION, action);
  } else if (state.reader_window != nullptr) {
    PostMessageW(state.reader_window, WM_READER_EVENT, RSIT_KEY_RELEASE_ACTION, action);
  }
}

void publish_modifiers() {
  ProcessState& local = process_state();
  if (local.share == nullptr) return;
  local.share->modifiers = local.current_modifiers & KEYPRESS_MODIFIER_MASK;
  local.share->zero = 0;
}

bool map_osmshare() {
  ProcessState& local = process_state();
  if (local.share != nullptr) return true;
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      OSMSHARE_BYTES, OSMSHARE_MAPPING_NAME);
  if (mapping == nullptr) return false;
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, OSMSHARE_BYTES);
  if (view == nullptr) {
    CloseHandle(mapping);
    return false;
  }
  local.osmshare_mapping = mapping;
  local.share = static_cast<osmshare*>(view);
  return true;
}

void unmap_osmshare() {
  ProcessState& local = process_state();
  if (local.share != nullptr) UnmapViewOfFile(local.share);
  if (local.osmshare_mapping != nullptr) CloseHandle(local.osmshare_mapping);
  local.share = nullptr;
  local.osmshare_mapping = nullptr;
}
