// The sockets of all simulated processes: each SOCKET value names one Linux descriptor and the
// socket's event selection, with the network events recorded for it and which of them may be
// recorded again (a recorded event waits for the call that re-enables it).
#pragma once

#include <winsock2.h>

#include <map>
#include <mutex>

namespace host::winsock {

struct SocketEntry {
  int fd = -1;
  DWORD process = 0;
  bool listening = false;
  bool nonblocking = false;
  // Event selection.
  WSAEVENT event = nullptr;
  long selected = 0;
  long recorded = 0;
  int errors[FD_MAX_EVENTS] = {};
  // Which events may be recorded now. Read is re-enabled by recv, accept by accept, write is
  // enabled by a connection and again after a send that would block; close comes once.
  bool read_enabled = true;
  bool accept_enabled = true;
  bool write_enabled = false;
  bool close_enabled = true;
  // Readiness was seen and handled; nothing more until the next recv.
  bool read_stalled = false;
};

struct SocketTable {
  std::mutex lock;
  std::map<SOCKET, SocketEntry> entries;
  std::map<DWORD, int> startups;  // per process: WSAStartup calls not yet cleaned up
  SOCKET next = 0x104;
};
SocketTable& socket_table();

// Lock held. The entry of `socket`, or null with WSAENOTSOCK as the thread's error.
SocketEntry* find_socket(SOCKET socket);
// Lock held. Records `event_bit` with its error and sets the selected event object.
void record_network_event(SocketEntry& entry, int event_bit, int error);
// Lock not held. The watcher looks again at the sockets (an event was re-enabled or selected).
void rewatch_sockets();

}  // namespace host::winsock
