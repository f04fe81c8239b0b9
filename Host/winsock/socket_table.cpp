// The socket table and the watcher thread that turns readiness into recorded network events.
#include "winsock/socket_table.h"

#include "winsock/bsd_sockets.h"

#include <thread>
#include <vector>

namespace host::winsock {
namespace {

struct WatchedSocket {
  SOCKET socket;
  int fd;
};

bsd::WakePipe& wake_pipe() {
  static bsd::WakePipe pipe = bsd::make_wake_pipe();
  return pipe;
}

// Lock held. Which readiness the entry waits for now.
bool wants_read(const SocketEntry& entry) {
  if (entry.listening) return entry.accept_enabled && (entry.selected & FD_ACCEPT) != 0;
  if (entry.read_stalled) return false;
  return (entry.read_enabled && (entry.selected & FD_READ) != 0) ||
         (entry.close_enabled && (entry.selected & FD_CLOSE) != 0);
}

bool wants_write(const SocketEntry& entry) {
  return !entry.listening && entry.write_enabled && (entry.selected & FD_WRITE) != 0;
}

// Lock held. Data, the end of the stream or an error is waiting on a connected socket.
void on_readable_connection(SocketEntry& entry) {
  char byte;
  int peeked = bsd::receive_bytes(entry.fd, &byte, 1, true);
  if (peeked > 0) {
    if (entry.read_enabled && (entry.selected & FD_READ) != 0) {
      entry.read_enabled = false;
      record_network_event(entry, FD_READ_BIT, 0);
    }
  } else if (peeked == 0 || peeked != -WSAEWOULDBLOCK) {
    if (entry.close_enabled && (entry.selected & FD_CLOSE) != 0) {
      entry.close_enabled = false;
      record_network_event(entry, FD_CLOSE_BIT, peeked == 0 ? 0 : -peeked);
    }
  }
  if (peeked != -WSAEWOULDBLOCK) entry.read_stalled = true;
}

void on_ready(SocketEntry& entry, const bsd::Watch& watch) {
  if (watch.readable && entry.listening && entry.accept_enabled) {
    entry.accept_enabled = false;
    record_network_event(entry, FD_ACCEPT_BIT, 0);
  } else if (watch.readable && !entry.listening) {
    on_readable_connection(entry);
  }
  if (watch.writable && wants_write(entry)) {
    entry.write_enabled = false;
    record_network_event(entry, FD_WRITE_BIT, 0);
  }
}

[[noreturn]] void watch_sockets() {
  for (;;) {
    std::vector<bsd::Watch> watches;
    std::vector<WatchedSocket> watched;
    {
      std::lock_guard hold(socket_table().lock);
      for (auto& [socket, entry] : socket_table().entries) {
        bool read = wants_read(entry);
        bool write = wants_write(entry);
        if (!read && !write) continue;
        watches.push_back(bsd::Watch{entry.fd, read, write});
        watched.push_back(WatchedSocket{socket, entry.fd});
      }
    }
    bsd::wait_for_readiness(watches, wake_pipe());
    std::lock_guard hold(socket_table().lock);
    for (std::size_t i = 0; i < watches.size(); ++i) {
      auto found = socket_table().entries.find(watched[i].socket);
      // A socket closed meanwhile, or whose descriptor number came back for another one.
      if (found == socket_table().entries.end() || found->second.fd != watched[i].fd) continue;
      on_ready(found->second, watches[i]);
    }
  }
}

}  // namespace

SocketTable& socket_table() {
  static auto* table = new SocketTable;
  return *table;
}

SocketEntry* find_socket(SOCKET socket) {
  auto found = socket_table().entries.find(socket);
  if (found == socket_table().entries.end()) {
    SetLastError(WSAENOTSOCK);
    return nullptr;
  }
  return &found->second;
}

void record_network_event(SocketEntry& entry, int event_bit, int error) {
  entry.recorded |= 1L << event_bit;
  entry.errors[event_bit] = error;
  if (entry.event != nullptr) SetEvent(entry.event);
}

void rewatch_sockets() {
  static std::once_flag started;
  std::call_once(started, [] { std::thread(watch_sockets).detach(); });
  bsd::wake(wake_pipe());
}

}  // namespace host::winsock
