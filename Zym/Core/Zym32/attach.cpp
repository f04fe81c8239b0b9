// Attach and detach of one client thread, and starting the server program.
#include "requests.h"
#include "zym32.h"

#include "debug_print.h"

#include <cstdlib>

namespace {

constexpr DWORD server_start_limit_ms = 120000;
constexpr DWORD server_poll_ms = 10;

// The server's folder as the installation wrote it, else the folder of this library.
void server_program_path(WCHAR (&path)[MAX_PATH]) {
  path[0] = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ZYM_SETTINGS_KEY, 0, 0, &key) == ERROR_SUCCESS) {
    DWORD type = 0;
    DWORD size = sizeof(path) - 16 * sizeof(WCHAR);
    if (RegQueryValueExW(key, ZYM_SERVER_FOLDER_VALUE, nullptr, &type,
                         reinterpret_cast<BYTE*>(path), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
      path[0] = 0;
    path[MAX_PATH - 16] = 0;
    RegCloseKey(key);
  }
  if (path[0] == 0) {
    GetModuleFileNameW(zym_process().module, path, MAX_PATH - 16);
    WCHAR* slash = wcsrchr(path, u'\\');
    if (slash != nullptr) *slash = 0;
  }
  size_t length = wcslen(path);
  if (length > 0 && path[length - 1] == u'\\') path[length - 1] = 0;
  wcscat(path, u"\\zym.exe");
}

// Starts the server and waits for its window; false when none appeared in time. A program
// that cannot be started is not waited for.
bool start_server(ZYM_COMMON_BLOCK* block) {
  WCHAR path[MAX_PATH];
  server_program_path(path);
  WCHAR command_line[] = u"zym.exe /s";
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(path, command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                      &started))
    return true;
  CloseHandle(started.hProcess);
  CloseHandle(started.hThread);
  DWORD start = GetTickCount();
  while (block->server_window == nullptr) {
    if (GetTickCount() - start > server_start_limit_ms) return false;
    Sleep(server_poll_ms);
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  }
  return true;
}

void release_thread_state(ZymThreadState* state) {
  if (state->header != nullptr) UnmapViewOfFile(state->header);
  if (state->channel_mapping != nullptr) CloseHandle(state->channel_mapping);
  if (state->semaphore != nullptr) CloseHandle(state->semaphore);
  free(state);
  zym_set_thread_state(nullptr);
}

bool open_channel(ZymThreadState* state) {
  WCHAR name[32];
  zym_channel_name(GetCurrentThreadId(), name);
  state->channel_mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
  if (state->channel_mapping == nullptr) return false;
  auto* channel = static_cast<ZYM_CHANNEL*>(
      MapViewOfFile(state->channel_mapping, FILE_MAP_WRITE, 0, 0, sizeof(ZYM_CHANNEL)));
  if (channel == nullptr) return false;
  state->header = &channel->header;
  state->data = channel->data;
  state->voice = channel->voice;
  state->semaphore = zym_open_semaphore();
  return state->semaphore != nullptr;
}

// Finds the own record and fills the client's part of it.
bool fill_own_record(ZymThreadState* state, DWORD kind, HWND window, UINT message) {
  ZymSemaphoreLock lock(state->semaphore);
  if (!lock.held()) return false;
  ZYM_CLIENT* record = zym_client_of_thread(zym_block(), GetCurrentThreadId());
  if (record == nullptr) return false;
  record->window = window;
  record->message = message;
  record->kind = kind;
  record->floor = 0;
  for (int unit = 0; unit < ZYM_UNIT_ENTRIES; ++unit) {
    record->index_cache[unit] = 0;
    record->speaking_cache[unit] = 0;
    record->stale[unit] = 1;
  }
  state->own_record = record;
  return true;
}

}  // namespace

extern "C" {

DWORD ZymInitEx(DWORD kind, HWND window, UINT message, void*) {
  ZYM_COMMON_BLOCK* block = zym_block();
  if (block == nullptr) return ZYM_ERR_NOT_RUNNING;
  zym_process().task_switch_window = FindWindowW(ZYM_TASK_SWITCH_CLASS, nullptr);
  if (zym_live_server() == nullptr && !start_server(block)) return ZYM_ERR_NOT_RUNNING;
  HWND server = block->server_window;
  if (server == nullptr) return ZYM_ERR_NOT_RUNNING;
  if (static_cast<DWORD>(SendMessageW(server, WM_ZYM_PING, 0, 0)) != ZYM_PROTOCOL_BUILD)
    return ZYM_ERR_WRONG_VERSION;
  if (zym_thread_state() != nullptr) return ZYM_ERR_ALREADY_ATTACHED;

  auto* state = static_cast<ZymThreadState*>(calloc(1, sizeof(ZymThreadState)));
  if (state == nullptr) return ZYM_ERR_NOT_RUNNING;
  zym_set_thread_state(state);
  if (SendMessageW(server, WM_ZYM_ATTACH, GetCurrentThreadId(), GetCurrentProcessId()) == 0) {
    release_thread_state(state);
    return ZYM_ERR_NOT_RUNNING;
  }
  if (!open_channel(state) || !fill_own_record(state, kind, window, message)) {
    release_thread_state(state);
    return ZYM_ERR_NOT_RUNNING;
  }
  return ZYM_OK;
}

DWORD ZymInit(DWORD kind, HWND window, UINT message) {
  return ZymInitEx(kind, window, message, nullptr);
}

// Without a live server the thread state is kept: a restarted server gives the thread a new
// channel under the same name.
DWORD ZymEnd(void) {
  ZymCall call;
  if (zym_begin_call(call) != ZYM_OK) return ZYM_ERR_NOT_RUNNING;
  ZymThreadState* state = call.state;
  DWORD offset = zym_offset_of(call.block, state->own_record);
  UnmapViewOfFile(state->header);
  CloseHandle(state->channel_mapping);
  state->header = nullptr;
  state->channel_mapping = nullptr;
  SendMessageW(call.server, WM_ZYM_DETACH, 0, offset);
  release_thread_state(state);
  return ZYM_OK;
}

}  // extern "C"
