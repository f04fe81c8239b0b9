// How the control readers send a message to a control: a request record with buffers sent and
// received back, and a done flag. The applications' side installs a sender that runs the
// message in the control's own process; until then the message is sent directly, which is
// right for a control of this process.
#pragma once

#include <windows.h>

// Request kinds.
enum CONTROL_REQUEST_KIND : DWORD {
  REQUEST_MESSAGE = 0,      // sent as the message kind
  REQUEST_SCROLL_INFO = 1,  // scroll information of the bar in `message`
  REQUEST_LIST_BOX_ROWS = 15,  // a list box's rows, `message` of them (list_box_rows.h)
  REQUEST_LIST_BOX_VIEW = 16,  // a list box's view and the rows in it (list_box_rows.h)
};

// Laid out as the agent client's request record.
struct CONTROL_REQUEST {
  DWORD done;            // out: 1 when carried out
  DWORD reserved;
  DWORD* result;         // receives the message's result; may be null
  HWND process_window;   // the window whose process runs the request
  HWND target_window;    // the window the message is for
  DWORD message;         // the message, or the scroll bar for REQUEST_SCROLL_INFO
  void* wparam_data;     // data sent and received back, or the value itself when its size is 0
  void* lparam_data;
  DWORD wparam_size;
  DWORD lparam_size;
  DWORD kind;
};
static_assert(sizeof(CONTROL_REQUEST) == 44);

typedef void (*CONTROL_MESSAGE_SENDER)(CONTROL_REQUEST* request, int flags);

// Installs the sender (null: the direct one again).
void set_control_message_sender(CONTROL_MESSAGE_SENDER sender);
// Sends through the installed sender; `done` tells whether it was carried out.
void send_control_message(CONTROL_REQUEST* request, int flags);
// How many control messages went unanswered so far (a running count, for telling whether any
// of a series did).
DWORD unanswered_control_messages();
// The direct sender: the message is sent within this process.
void send_control_message_directly(CONTROL_REQUEST* request, int flags);

// Sends `message` to `window` with the two buffers (a size of 0 passes the pointer's value
// itself); true when carried out, with the result in `*result` when given.
bool control_message(HWND window, UINT message, void* wparam, DWORD wparam_size, void* lparam,
                     DWORD lparam_size, DWORD* result);
// A message with plain values.
bool control_value(HWND window, UINT message, WPARAM wparam, LPARAM lparam, DWORD* result);
