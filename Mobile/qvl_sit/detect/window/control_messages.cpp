// The control readers' way to a control's messages.
#include "control_messages.h"

#include "list_box_rows.h"

namespace {

CONTROL_MESSAGE_SENDER installed_sender = send_control_message_directly;
DWORD unanswered = 0;

// Within this process a buffer is passed by its address, a value as itself: both are the
// pointer's value.
WPARAM pass(void* data) { return reinterpret_cast<WPARAM>(data); }

}  // namespace

void set_control_message_sender(CONTROL_MESSAGE_SENDER sender) {
  installed_sender = sender != nullptr ? sender : send_control_message_directly;
}

void send_control_message(CONTROL_REQUEST* request, int flags) {
  request->done = 0;
  installed_sender(request, flags);
  if (request->done == 0) ++unanswered;
}

DWORD unanswered_control_messages() { return unanswered; }

void send_control_message_directly(CONTROL_REQUEST* request, int) {
  request->done = 0;
  if (!IsWindow(request->target_window)) return;
  DWORD result;
  if (request->kind == REQUEST_SCROLL_INFO) {
    result = GetScrollInfo(request->target_window, static_cast<int>(request->message),
                           static_cast<SCROLLINFO*>(request->lparam_data));
    if (result == 0) return;
  } else if (request->kind == REQUEST_LIST_BOX_ROWS) {
    result = static_cast<DWORD>(read_list_box_rows(
        request->target_window, static_cast<DWORD>(pass(request->wparam_data)), request->message,
        static_cast<BYTE*>(request->lparam_data), request->lparam_size));
  } else if (request->kind == REQUEST_LIST_BOX_VIEW) {
    result = static_cast<DWORD>(read_list_box_view(
        request->target_window, static_cast<const BYTE*>(request->wparam_data), request->wparam_size,
        static_cast<BYTE*>(request->lparam_data), request->lparam_size));
  } else {
    result = static_cast<DWORD>(SendMessageW(
        request->target_window, request->message, pass(request->wparam_data),
        static_cast<LPARAM>(pass(request->lparam_data))));
  }
  if (request->result != nullptr) *request->result = result;
  request->done = 1;
}

bool control_message(HWND window, UINT message, void* wparam, DWORD wparam_size, void* lparam,
                     DWORD lparam_size, DWORD* result) {
  DWORD ignored = 0;
  CONTROL_REQUEST request = {};
  request.result = result != nullptr ? result : &ignored;
  request.process_window = window;
  request.target_window = window;
  request.message = message;
  request.wparam_data = wparam;
  request.lparam_data = lparam;
  request.wparam_size = wparam_size;
  request.lparam_size = lparam_size;
  request.kind = REQUEST_MESSAGE;
  send_control_message(&request, 0);
  return request.done != 0;
}

bool control_value(HWND window, UINT message, WPARAM wparam, LPARAM lparam, DWORD* result) {
  return control_message(window, message, reinterpret_cast<void*>(wparam), 0,
                         reinterpret_cast<void*>(lparam), 0, result);
}
