// The maintenance link's server thread: its start and end, the connection, the receiver and the
// send slot through which other threads send to the client.
#include "remote_server_internal.h"

#include <cstring>

REMOTE_SERVER remote_server = {};

namespace {

constexpr long SELECTED_EVENTS = FD_READ | FD_WRITE | FD_ACCEPT | FD_CLOSE;
constexpr DWORD START_FAILURE = 0x80004005;
constexpr DWORD ERROR_WAIT_FIRST_MS = 50;
constexpr DWORD ERROR_WAIT_STEP_MS = 250;
constexpr DWORD DIRECT_SEND_RETRY_MS = 10;

int library_started = 0;
int server_must_end = 0;

CRITICAL_SECTION* make_lock() {
  auto* lock = new CRITICAL_SECTION;
  InitializeCriticalSection(lock);
  return lock;
}
// Guards the send slot's fields; held by the server thread while it sends from the slot, so a
// sender never takes its buffer back while it is read.
CRITICAL_SECTION& slot_lock() {
  static CRITICAL_SECTION* lock = make_lock();
  return *lock;
}
// Serialises the senders of other threads: one buffer in the slot at a time.
CRITICAL_SECTION& sender_lock() {
  static CRITICAL_SECTION* lock = make_lock();
  return *lock;
}

struct SlotHold {
  SlotHold() { EnterCriticalSection(&slot_lock()); }
  ~SlotHold() { LeaveCriticalSection(&slot_lock()); }
};

HRESULT last_socket_error() { return socket_error_result(WSAGetLastError()); }

// The address to listen on: the reader's registry value, else the loopback address.
u_long listen_address() {
  WCHAR text[32] = {};
  DWORD size = sizeof text - sizeof(WCHAR);
  DWORD type = 0;
  HKEY key;
  u_long address = INADDR_NONE;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, REMOTE_ADDRESS_KEY, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    if (RegQueryValueExW(key, REMOTE_ADDRESS_VALUE, nullptr, &type, reinterpret_cast<BYTE*>(text),
                         &size) == ERROR_SUCCESS && type == REG_SZ) {
      char narrow[32] = {};
      for (int i = 0; i < 31 && text[i] != 0; ++i) narrow[i] = text[i] < 128 ? static_cast<char>(text[i]) : '?';
      address = inet_addr(narrow);
    }
    RegCloseKey(key);
  }
  return address == INADDR_NONE ? htonl(INADDR_LOOPBACK) : address;
}

// Lock held. Empties the slot; a sender waiting for it learns whether its buffer went.
// Only a sender's buffer (ticket not 0) leaves a result; a reply or an empty slot does not.
void release_slot(int failed) {
  if (remote_server.slot_ticket != 0) {
    remote_server.released_ticket = remote_server.slot_ticket;
    remote_server.send_failed = failed;
  }
  remote_server.slot_ticket = 0;
  remote_server.send_pointer = nullptr;
  remote_server.send_count = 0;
  remote_server.arm_before_sending = 0;
  if (remote_server.sent_event != nullptr) SetEvent(remote_server.sent_event);
}

// Steps 1 to 7 of the start; the failed step, or REMOTE_STEP_NONE.
DWORD open_listening_socket(int port) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
    remote_server.error = static_cast<HRESULT>(START_FAILURE);
    return REMOTE_STEP_LIBRARY;
  }
  library_started = 1;
  remote_server.listening = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (remote_server.listening == INVALID_SOCKET) return REMOTE_STEP_SOCKET;
  sockaddr_in where = {};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = listen_address();
  where.sin_port = htons(static_cast<u_short>(port));
  if (bind(remote_server.listening, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0)
    return REMOTE_STEP_BIND;
  if (listen(remote_server.listening, 1) != 0) return REMOTE_STEP_LISTEN;
  remote_server.network_event = WSACreateEvent();
  if (remote_server.network_event == WSA_INVALID_EVENT) return REMOTE_STEP_EVENT;
  if (WSAEventSelect(remote_server.listening, remote_server.network_event, SELECTED_EVENTS) != 0)
    return REMOTE_STEP_SELECT;
  // The send events live as long as the library, so a late sender never waits on a closed one.
  if (remote_server.send_event == nullptr)
    remote_server.send_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (remote_server.sent_event == nullptr)
    remote_server.sent_event = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  if (remote_server.send_event == nullptr || remote_server.sent_event == nullptr)
    return REMOTE_STEP_EVENT;
  return REMOTE_STEP_NONE;
}

void receive_from_client();

// Sends what the slot holds; the sent event once it is all gone (also when nothing was there).
void send_pending() {
  int receive_now = 0;
  {
    SlotHold hold;
    if (remote_server.arm_before_sending) {
      remote_server.arm_before_sending = 0;
      arm_receiver();
      receive_now = remote_server.read_waiting;
    }
    while (remote_server.send_count > 0) {
      int sent = send(remote_server.client, reinterpret_cast<const char*>(remote_server.send_pointer),
                      static_cast<int>(remote_server.send_count), 0);
      if (sent == SOCKET_ERROR) {
        if (WSAGetLastError() != WSAEWOULDBLOCK) release_slot(1);
        break;
      }
      remote_server.send_pointer += sent;
      remote_server.send_count -= static_cast<DWORD>(sent);
    }
    if (remote_server.send_count == 0 && remote_server.send_pointer != nullptr) release_slot(0);
    else if (remote_server.send_count == 0) SetEvent(remote_server.sent_event);
  }
  if (receive_now) receive_from_client();
}

// Shuts the client down and closes it; 0 when the close failed (the server then ends).
int close_client() {
  SOCKET client = remote_server.client;
  shutdown(client, SD_SEND);
  char discarded[128];
  while (recv(client, discarded, sizeof discarded, 0) > 0) {
  }
  if (closesocket(client) != 0) {
    remote_server.failed_step = REMOTE_STEP_CLOSE_CLIENT;
    remote_server.error = last_socket_error();
    server_must_end = 1;
    return 0;
  }
  remote_server.client = 0;
  {
    SlotHold hold;
    release_slot(1);
  }
  InterlockedExchange(&remote_server.drop_flag, 0);
  remote_server.import_pending = 0;
  remote_server.expected = 0;
  remote_server.read_waiting = 0;
  abandon_transfer();
  return 1;
}

// A new connection takes the place of the one before, which is closed.
void accept_client() {
  SOCKET accepted = accept(remote_server.listening, nullptr, nullptr);
  if (accepted == INVALID_SOCKET) return;
  if (remote_server.client != 0 && !close_client()) {
    closesocket(accepted);
    return;
  }
  remote_server.client = accepted;
  arm_receiver();
}

void receive_from_client() {
  remote_server.read_waiting = 0;
  int got = recv(remote_server.client, reinterpret_cast<char*>(remote_server.receive_position),
                 static_cast<int>(remote_server.expected), 0);
  if (got == SOCKET_ERROR) {
    if (WSAGetLastError() == WSAEWOULDBLOCK) return;
    remote_server.error = last_socket_error();
    close_client();
    return;
  }
  if (got == 0) return;  // the end of the stream: the close event follows
  if (!take_received(static_cast<DWORD>(got))) close_client();
}

void serve_client_events() {
  WSANETWORKEVENTS events = {};
  if (WSAEnumNetworkEvents(remote_server.client, nullptr, &events) != 0) {
    close_client();
    return;
  }
  if (events.lNetworkEvents & FD_READ) {
    if (remote_server.expected > 0) receive_from_client();
    else remote_server.read_waiting = 1;
  }
  if (remote_server.client != 0 && (events.lNetworkEvents & FD_WRITE)) send_pending();
  if (remote_server.client != 0 && (events.lNetworkEvents & FD_CLOSE)) close_client();
}

// One turn of the loop; 0 when the server ends.
int serve_once() {
  HANDLE waits[2] = {remote_server.send_event, remote_server.network_event};
  DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  if (remote_server.drop_flag != 0) {
    if (remote_server.client != 0) return close_client() && remote_server.stop_flag == 0;
    InterlockedExchange(&remote_server.drop_flag, 0);  // it concerned a client already gone
  }
  if (woke == WAIT_OBJECT_0) {
    ResetEvent(remote_server.send_event);
    if (remote_server.client != 0) {
      send_pending();
    } else {
      SlotHold hold;
      release_slot(1);
    }
  }
  if (remote_server.stop_flag != 0 && remote_server.client != 0 && !close_client()) return 0;
  WSANETWORKEVENTS events = {};
  if (WSAEnumNetworkEvents(remote_server.listening, remote_server.network_event, &events) != 0) {
    remote_server.error = last_socket_error();
    return 0;
  }
  if (events.lNetworkEvents & FD_ACCEPT) accept_client();
  if (remote_server.client != 0) serve_client_events();
  return !server_must_end && remote_server.stop_flag == 0;
}

void end_server() {
  if (remote_server.client != 0) closesocket(remote_server.client);
  remote_server.client = 0;
  abandon_transfer();
  {
    // The event is closed under the slot's lock, so that a stop request never signals it
    // after it has gone.
    SlotHold hold;
    release_slot(1);
    if (remote_server.network_event != nullptr) WSACloseEvent(remote_server.network_event);
    remote_server.network_event = nullptr;
  }
  if (remote_server.listening != INVALID_SOCKET) closesocket(remote_server.listening);
  remote_server.listening = INVALID_SOCKET;
  if (library_started) WSACleanup();
  library_started = 0;
  HANDLE thread = remote_server.thread;
  remote_server.thread = nullptr;
  remote_server.state = REMOTE_STOPPED;
  CloseHandle(thread);
}

DWORD WINAPI remote_server_thread(void* port) {
  server_must_end = 0;
  remote_server.listening = INVALID_SOCKET;
  DWORD failed = open_listening_socket(static_cast<int>(reinterpret_cast<INT_PTR>(port)));
  if (failed != REMOTE_STEP_NONE) {
    if (failed != REMOTE_STEP_LIBRARY) remote_server.error = last_socket_error();
    remote_server.failed_step = failed;
    end_server();
    return 0;
  }
  InterlockedExchange(&remote_server.stop_flag, 0);
  InterlockedExchange(&remote_server.drop_flag, 0);
  ResetEvent(remote_server.send_event);
  SetEvent(remote_server.sent_event);
  remote_server.failed_step = 0;
  remote_server.error = 0;
  remote_server.state = REMOTE_RUNNING;
  while (serve_once()) {
  }
  end_server();
  return 0;
}

}  // namespace

HRESULT socket_error_result(int error) {
  if (error > 0) return static_cast<HRESULT>(0x80070000u + (static_cast<DWORD>(error) & 0xFFFF));
  return static_cast<HRESULT>(error);
}

const REMOTE_HEADER& remote_request_header() {
  return *reinterpret_cast<const REMOTE_HEADER*>(remote_server.receive_buffer);
}

void expect_bytes(DWORD phase, BYTE* at, DWORD count) {
  remote_server.phase = phase;
  remote_server.receive_position = at;
  remote_server.expected = count;
}

void arm_receiver() { expect_bytes(0, remote_server.receive_buffer, sizeof(REMOTE_HEADER)); }

int take_received(DWORD count) {
  remote_server.receive_position += count;
  remote_server.expected -= count;
  return remote_server.expected != 0 || remote_dispatch();
}

int remote_client_connected() { return remote_server.client != 0; }

void reply_without_waiting(const void* bytes, DWORD count) {
  SlotHold hold;
  remote_server.slot_ticket = 0;
  remote_server.send_pointer = static_cast<const BYTE*>(bytes);
  remote_server.send_count = count;
  SetEvent(remote_server.send_event);
}

void reply_answer(DWORD word) {
  remote_server.reply = REMOTE_ANSWER{REMOTE_LINK_MAGIC, word};
  reply_without_waiting(&remote_server.reply, sizeof remote_server.reply);
}

int direct_send(const void* bytes, DWORD count) {
  const char* at = static_cast<const char*>(bytes);
  while (count > 0) {
    int sent = send(remote_server.client, at, static_cast<int>(count), 0);
    if (sent == SOCKET_ERROR) {
      if (WSAGetLastError() == WSAEWOULDBLOCK && remote_server.stop_flag == 0) {
        Sleep(DIRECT_SEND_RETRY_MS);
        continue;
      }
      drop_request();
      return 0;
    }
    at += sent;
    count -= static_cast<DWORD>(sent);
  }
  return 1;
}

void drop_request() {
  InterlockedExchange(&remote_server.drop_flag, 1);
  SlotHold hold;
  release_slot(1);
  if (remote_server.send_event != nullptr) SetEvent(remote_server.send_event);
}

// The sender's ticket tells its own buffer's fate from that of a reply that followed it.
int queue_remote_send(const void* bytes, DWORD count, int arm_before_sending) {
  static DWORD last_ticket = 0;
  EnterCriticalSection(&sender_lock());
  if (remote_server.state != REMOTE_RUNNING || remote_server.send_event == nullptr) {
    LeaveCriticalSection(&sender_lock());
    return 0;
  }
  DWORD ticket = ++last_ticket == 0 ? ++last_ticket : last_ticket;
  {
    SlotHold hold;
    remote_server.slot_ticket = ticket;
    remote_server.send_pointer = static_cast<const BYTE*>(bytes);
    remote_server.send_count = count;
    remote_server.send_failed = 0;
    remote_server.arm_before_sending = arm_before_sending;
    ResetEvent(remote_server.sent_event);
  }
  SetEvent(remote_server.send_event);
  DWORD began = GetTickCount();
  int released = 0;
  int sent = 0;
  for (;;) {
    DWORD waited_ms = GetTickCount() - began;
    DWORD left = waited_ms < REMOTE_SEND_WAIT_MS ? REMOTE_SEND_WAIT_MS - waited_ms : 0;
    DWORD waited = WaitForSingleObject(remote_server.sent_event, left);
    SlotHold hold;
    if (remote_server.released_ticket == ticket) {
      released = 1;
      sent = remote_server.send_failed == 0;
      break;
    }
    if (waited != WAIT_OBJECT_0) {
      // The buffer is the caller's: it never stays in the slot once the call returns.
      if (remote_server.slot_ticket == ticket) {
        remote_server.slot_ticket = 0;
        remote_server.send_pointer = nullptr;
        remote_server.send_count = 0;
        remote_server.arm_before_sending = 0;
      }
      break;
    }
  }
  if (!released) drop_request();
  LeaveCriticalSection(&sender_lock());
  return sent;
}

extern "C" {

int StartRemoteServer(int port) {
  if (remote_server.thread != nullptr) return 0;
  remote_server.state = REMOTE_STARTING;
  remote_server.thread = CreateThread(nullptr, 0, remote_server_thread,
                                      reinterpret_cast<void*>(static_cast<INT_PTR>(port)),
                                      CREATE_SUSPENDED, nullptr);
  if (remote_server.thread == nullptr) {
    remote_server.failed_step = REMOTE_STEP_THREAD;
    remote_server.error = 0;
    remote_server.state = REMOTE_STOPPED;
    return 0;
  }
  ResumeThread(remote_server.thread);
  return 1;
}

void StopRemoteServer(void) {
  if (remote_server.thread == nullptr) return;
  remote_server.state = REMOTE_STOPPING;
  InterlockedExchange(&remote_server.stop_flag, 1);
  SlotHold hold;
  if (remote_server.network_event != nullptr) SetEvent(remote_server.network_event);
}

DWORD RemoteServerStatus(void) { return remote_server.state; }

DWORD RemoteServerError(unsigned long* error, unsigned long timeout_ms) {
  DWORD began = GetTickCount();
  Sleep(ERROR_WAIT_FIRST_MS);
  while (remote_server.state == REMOTE_STARTING && GetTickCount() - began <= timeout_ms)
    Sleep(ERROR_WAIT_STEP_MS);
  if (remote_server.state == REMOTE_STARTING) {
    if (error != nullptr) *error = 0;
    return 0xFFFFFFFF;
  }
  if (error != nullptr) *error = static_cast<unsigned long>(remote_server.error);
  DWORD step = remote_server.failed_step;
  remote_server.failed_step = 0;
  remote_server.error = 0;
  return step;
}

}  // extern "C"
