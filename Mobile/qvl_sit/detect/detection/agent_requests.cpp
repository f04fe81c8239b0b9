// Performing a request: here for a window of the own process, else through the agent of the
// window's process, its request block and its request event.
#include <string.h>

#include <compatibility.h>
#include <input_method_queries.h>

#include "agent_client_internal.h"
#include "control_messages.h"
#include "applications.h"
#include "detection_thread.h"
#include "list_box_rows.h"

namespace {

constexpr DWORD FIRST_WAIT_MS = 100;
constexpr DWORD LONG_WAIT_MS = 5000;
constexpr int LONG_WAITS = 4;
constexpr DWORD KIND_SENT_FOR_ZERO = 4;

struct Request {
  DWORD* result;
  HWND target;
  UINT message;
  void* wparam_data;
  void* lparam_data;
  DWORD wparam_size;
  DWORD lparam_size;
  DWORD kind;
};

void set_result(const Request& request, LRESULT value) {
  if (request.result != nullptr) *request.result = static_cast<DWORD>(value);
}

// The local kinds, on the caller's own buffers.
void send_local(const Request& request) {
  set_result(request, SendMessageW(request.target, request.message, reinterpret_cast<WPARAM>(request.wparam_data),
                                   reinterpret_cast<LPARAM>(request.lparam_data)));
}
void scroll_local(const Request& request) {
  set_result(request, GetScrollInfo(request.target, static_cast<int>(request.message),
                                    static_cast<SCROLLINFO*>(request.wparam_data)));
}
void dialog_units_local(const Request& request) {
  set_result(request, MapDialogRect(request.target, static_cast<RECT*>(request.wparam_data)));
}
void zero_local(const Request& request) { set_result(request, 0); }
void send_record_local(const Request& request) {
  set_result(request, SendMessageW(request.target, request.message, 0, reinterpret_cast<LPARAM>(request.wparam_data)));
}
void composition_local(const Request& request) {
  if (request.wparam_data == nullptr || request.wparam_size < 8 || request.lparam_data == nullptr) {
    set_result(request, 0);
    return;
  }
  set_result(request, read_composition_string(request.target, static_cast<DWORD*>(request.wparam_data),
                                               static_cast<WCHAR*>(request.lparam_data), request.lparam_size));
}
void input_mode_local(const Request& request) { set_result(request, read_input_mode(request.target)); }
void nothing_local(const Request&) {}
void list_box_rows_local(const Request& request) {
  set_result(request, read_list_box_rows(request.target, static_cast<DWORD>(reinterpret_cast<uintptr_t>(request.wparam_data)),
                                         request.message, static_cast<BYTE*>(request.lparam_data), request.lparam_size));
}

void list_box_view_local(const Request& request) {
  set_result(request, read_list_box_view(request.target, static_cast<const BYTE*>(request.wparam_data), request.wparam_size,
                                         static_cast<BYTE*>(request.lparam_data), request.lparam_size));
}

using LocalKind = void (*)(const Request& request);
constexpr LocalKind local_kinds[] = {
    send_local,        scroll_local, nothing_local,   dialog_units_local, send_local,
    nothing_local,     zero_local, zero_local,        send_record_local,  nothing_local,
    send_record_local, nothing_local, nothing_local,  composition_local,  input_mode_local,
    list_box_rows_local, list_box_view_local,
};

void run_locally(const Request& request) {
  constexpr DWORD count = sizeof local_kinds / sizeof local_kinds[0];
  if (request.kind < count) local_kinds[request.kind](request);
}

HANDLE create_block_mapping(DWORD agent_thread, DWORD size) {
  WCHAR name[40];
  wsprintfW(name, QVL_THRD_DATA_FORMAT, agent_thread);
  return CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
}

bool request_pending(const HookThread* agent) {
  HANDLE event = agent->request_event();
  return event != nullptr && WaitForSingleObject(event, 0) != WAIT_OBJECT_0;
}

// A block of at least `needed` bytes (the caller made sure no request is pending).
bool fit_block(HookThread* agent, DWORD needed) {
  if (agent->view != nullptr && agent->size >= needed) return true;
  release_request_block(agent);
  agent->mapping = create_block_mapping(agent->record.thread_id, needed);
  if (agent->mapping == nullptr) return false;
  agent->view = static_cast<RequestBlock*>(MapViewOfFile(agent->mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  if (agent->view == nullptr) {
    CloseHandle(agent->mapping);
    agent->mapping = nullptr;
    return false;
  }
  agent->size = needed;
  SendMessageW(agent->agent_window(), WM_HOOK_MAP, reinterpret_cast<WPARAM>(agent->mapping), needed);
  return true;
}

void write_block(RequestBlock* block, const Request& request) {
  memset(block, 0, 52);
  block->kind = request.kind;
  block->window = static_cast<DWORD>(reinterpret_cast<uintptr_t>(request.target));
  block->requester_process = GetCurrentProcessId();
  block->message = request.message;
  block->wparam = static_cast<DWORD>(reinterpret_cast<uintptr_t>(request.wparam_data));
  block->lparam = static_cast<DWORD>(reinterpret_cast<uintptr_t>(request.lparam_data));
  block->wparam_size = request.wparam_size;
  block->lparam_size = request.lparam_size;
  if (request.wparam_size != 0) memcpy(block->data, request.wparam_data, request.wparam_size);
  if (request.lparam_size != 0) memcpy(block->data + request.wparam_size, request.lparam_data, request.lparam_size);
}

void read_block(const RequestBlock* block, const Request& request) {
  set_result(request, block->result);
  if (request.wparam_size != 0) memcpy(request.wparam_data, block->data, request.wparam_size);
  if (request.lparam_size != 0) memcpy(request.lparam_data, block->data + request.wparam_size, request.lparam_size);
}

bool should_stop_waiting() { return agent_client.closing || detection_stop_requested(); }

// Waits for the agent's answer: 100 ms, then while the agent window exists up to four waits of
// 5 s, with a beep when one of them ran out.
bool wait_for_answer(HookThread* agent) {
  HANDLE event = agent->request_event();
  DWORD waited = WaitForSingleObject(event, FIRST_WAIT_MS);
  bool long_wait_ran_out = false;
  for (int round = 0; waited == WAIT_TIMEOUT && round < LONG_WAITS; ++round) {
    if (!IsWindow(agent->agent_window()) || should_stop_waiting()) break;
    waited = WaitForSingleObject(event, LONG_WAIT_MS);
    if (waited == WAIT_TIMEOUT) long_wait_ran_out = true;
  }
  if (long_wait_ran_out) ce_Beep(600, 30);
  if (waited == WAIT_FAILED) {
    CloseHandle(event);
    agent->record.request_event = 0;
  }
  return waited == WAIT_OBJECT_0;
}

// A pending request's block is never touched: the event is tested before the block is grown
// or written.
bool run_through_agent(HookThread* agent, const Request& request) {
  HANDLE event = agent->request_event();
  if (event == nullptr || request_pending(agent)) return false;
  if (!fit_block(agent, request_block_overhead + request.wparam_size + request.lparam_size)) return false;
  if (agent->view == nullptr) return false;
  write_block(agent->view, request);
  ResetEvent(event);
  if (!PostMessageW(agent->agent_window(), WM_HOOK_REQUEST, request_marker, 0)) {
    SetEvent(event);
    return false;
  }
  if (!wait_for_answer(agent)) return false;
  read_block(agent->view, request);
  return true;
}

bool perform_request(ApplicProcess* entry, Request request) {
  if (request.kind == 0) request.kind = KIND_SENT_FOR_ZERO;
  if (entry->process_id == GetCurrentProcessId()) {
    run_locally(request);
    return true;
  }
  if (entry->agent == nullptr) return false;
  return run_through_agent(entry->agent, request);
}

}  // namespace

void release_request_block(HookThread* agent) {
  if (agent->view != nullptr && IsWindow(agent->agent_window()))
    SendMessageW(agent->agent_window(), WM_HOOK_UNMAP, 0, 0);
  if (agent->view != nullptr) UnmapViewOfFile(agent->view);
  if (agent->mapping != nullptr) CloseHandle(agent->mapping);
  agent->view = nullptr;
  agent->mapping = nullptr;
  agent->size = 0;
}

void local_SendMessage(local_smessage* message, int) {
  process_lock();
  message->done = 0;
  DWORD process_id = 0;
  DWORD thread_id = GetWindowThreadProcessId(message->process_window, &process_id);
  ApplicProcess* entry = process_id != 0 ? find_process_entry(process_id, thread_id) : nullptr;
  if (entry != nullptr) {
    Request request{message->result,      message->target_window, message->message,
                    message->wparam_data, message->lparam_data,   message->wparam_size,
                    message->lparam_size, message->kind};
    message->done = perform_request(entry, request) ? 1 : 0;
  }
  process_unlock();
}

DWORD hook_request(DWORD* result, ApplicProcess* entry, HWND target, UINT message, void* wparam_data,
                   void* lparam_data, DWORD wparam_size, DWORD lparam_size, DWORD kind) {
  if (entry == nullptr) return 0;
  process_lock();
  Request request{result, target, message, wparam_data, lparam_data, wparam_size, lparam_size, kind};
  DWORD done = perform_request(entry, request) ? 1 : 0;
  process_unlock();
  return done;
}

void send_control_message_through_agent(CONTROL_REQUEST* request, int flags) {
  local_smessage message{};
  message.result = request->result;
  message.process_window = request->process_window;
  message.target_window = request->target_window;
  message.message = request->message;
  message.wparam_data = request->wparam_data;
  message.lparam_data = request->lparam_data;
  message.wparam_size = request->wparam_size;
  message.lparam_size = request->lparam_size;
  message.kind = request->kind;
  local_SendMessage(&message, flags);
  request->done = message.done;
}
