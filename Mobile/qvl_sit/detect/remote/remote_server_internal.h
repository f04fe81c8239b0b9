// The maintenance link's server state and the operations its parts share. The socket is touched
// only by the server thread; other threads reach the client only through the send slot.
#pragma once

#include <winsock2.h>

#include "remote_link.h"

// The receive buffer: header, path field and transfer record, each filled by its own phase.
constexpr DWORD REMOTE_RECEIVE_BYTES = 8 + REMOTE_PATH_BYTES + sizeof(REMOTE_TRANSFER);
static_assert(REMOTE_RECEIVE_BYTES == 1092, "receive buffer");
constexpr DWORD REMOTE_PATH_OFFSET = 8;
constexpr DWORD REMOTE_TRANSFER_OFFSET = 8 + REMOTE_PATH_BYTES;

struct REMOTE_TRANSFER_STATE {
  int target_existed;
  DWORD target_attributes;  // the target's attributes before it was made writable
  HANDLE file;              // the temporary file, INVALID_HANDLE_VALUE when none
  int write_failed;
  DWORD still_expected;
  DWORD chunk_size;
  BYTE* chunk;
  WCHAR target[MAX_PATH];
  WCHAR temporary[MAX_PATH];
};

struct REMOTE_SERVER {
  volatile DWORD state;
  DWORD failed_step;
  HRESULT error;
  HANDLE thread;
  SOCKET listening;
  WSAEVENT network_event;
  SOCKET client;  // 0: none
  volatile LONG stop_flag;
  volatile LONG drop_flag;
  // The send slot, guarded by slot_lock; senders from other threads take sender_lock first.
  const BYTE* send_pointer;
  DWORD send_count;
  DWORD slot_ticket;      // whose buffer the slot holds: a sender's ticket, 0 for a reply
  DWORD released_ticket;  // the ticket of the buffer last sent or dropped
  int send_failed;        // that buffer could not be sent
  int arm_before_sending; // the slot's buffer lets the client send again
  HANDLE send_event;      // manual reset: wakes the server thread
  HANDLE sent_event;      // auto reset: the slot was sent or emptied
  // The receiver.
  DWORD phase;
  DWORD expected;
  BYTE* receive_position;
  int read_waiting;  // a read event came while nothing was expected
  BYTE receive_buffer[REMOTE_RECEIVE_BYTES];
  REMOTE_TRANSFER_STATE transfer;
  int import_pending;
  WCHAR import_path[REMOTE_PATH_CHARACTERS];
  // Replies live here until sent.
  REMOTE_ANSWER reply;
  REMOTE_INFORMATION_RECORD information;
};
extern REMOTE_SERVER remote_server;

const REMOTE_HEADER& remote_request_header();
// Server thread: expects `count` bytes at `at`, in `phase`.
void expect_bytes(DWORD phase, BYTE* at, DWORD count);
// Server thread: expects the next request header.
void arm_receiver();
// Server thread: the handler's result; 0 closes the client.
int remote_dispatch();
// Server thread: `count` bytes arrived at the receive position; dispatches when the phase is
// complete. 0 when the client is to be closed.
int take_received(DWORD count);
// Server thread: puts the buffer into the send slot for the thread to send (no wait).
void reply_without_waiting(const void* bytes, DWORD count);
// Server thread: the short answer {magic, word} as a reply.
void reply_answer(DWORD word);
// Server thread: sends on the client socket, retrying while it would block; 1 when all went.
int direct_send(const void* bytes, DWORD count);
// Another thread: hands the buffer to the server thread and waits until it is sent (1).
int queue_remote_send(const void* bytes, DWORD count, int arm_before_sending);
// Any thread: the connected client should be dropped.
void drop_request();
// 1 while a client is connected.
int remote_client_connected();

// The folder policy: copies the path field (a zero forced at its end) into `path` and checks it
// lies directly in the settings, defaults or import folder, written without repeated
// separators; wildcards in the name part only when allowed. Returns 1 when the path may be used.
int take_program_path(const BYTE* field, WCHAR* path, int wildcards_allowed);
// The file `name` in the folder of `path` (its part up to the last backslash) into `joined`
// (MAX_PATH). 0, with `joined` empty, when the two do not fit.
int path_in_folder(const WCHAR* path, const WCHAR* name, WCHAR* joined);

// Command handlers (server thread), their result as remote_dispatch's.
int remote_list(int with_contents);
int remote_delete();
int remote_store();
// Ends a transfer that a closed client left: closes and removes the temporary file.
void abandon_transfer();

// The HRESULT of a socket error.
HRESULT socket_error_result(int error);
