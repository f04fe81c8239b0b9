// The socket calls: start-up, sockets, connections, data, options and byte order.
#include "winsock/bsd_sockets.h"
#include "winsock/socket_table.h"

#include <cstring>

namespace host::winsock {
namespace {

constexpr WORD HIGHEST_VERSION = MAKEWORD(2, 2);

// Sets the thread's error from a negative result; the call's failure value.
int failed(int result) {
  SetLastError(static_cast<DWORD>(-result));
  return SOCKET_ERROR;
}

bool is_started() {
  auto found = socket_table().startups.find(GetCurrentProcessId());
  return found != socket_table().startups.end() && found->second > 0;
}

// Lock held. The entry when the process started the library and the socket exists.
SocketEntry* usable_socket(SOCKET socket) {
  if (!is_started()) {
    SetLastError(WSANOTINITIALISED);
    return nullptr;
  }
  return find_socket(socket);
}

bool read_ipv4(const sockaddr* name, int length, uint32_t* address, uint16_t* port) {
  if (name == nullptr || length < static_cast<int>(sizeof(sockaddr_in))) {
    SetLastError(WSAEFAULT);
    return false;
  }
  const auto* where = reinterpret_cast<const sockaddr_in*>(name);
  if (where->sin_family != AF_INET) {
    SetLastError(WSAEAFNOSUPPORT);
    return false;
  }
  *address = where->sin_addr.s_addr;
  *port = where->sin_port;
  return true;
}

void write_ipv4(sockaddr* name, int* length, uint32_t address, uint16_t port) {
  if (name == nullptr || length == nullptr || *length < static_cast<int>(sizeof(sockaddr_in)))
    return;
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = address;
  where.sin_port = port;
  std::memcpy(name, &where, sizeof where);
  *length = sizeof where;
}

// The descriptor of a usable socket, or -1 with the error set.
int descriptor_of(SOCKET socket, bool* nonblocking = nullptr) {
  std::lock_guard hold(socket_table().lock);
  SocketEntry* entry = usable_socket(socket);
  if (entry == nullptr) return -1;
  if (nonblocking != nullptr) *nonblocking = entry->nonblocking;
  return entry->fd;
}

void close_sockets_of(DWORD process) {
  auto& entries = socket_table().entries;
  for (auto at = entries.begin(); at != entries.end();) {
    if (at->second.process != process) {
      ++at;
      continue;
    }
    bsd::close_descriptor(at->second.fd);
    at = entries.erase(at);
  }
}

// The descriptor of a usable socket and the IPv4 address named; -1 with the error set.
int descriptor_and_address(SOCKET socket, const sockaddr* name, int length, uint32_t* address,
                           uint16_t* port) {
  int fd = descriptor_of(socket);
  if (fd < 0 || !read_ipv4(name, length, address, port)) return -1;
  return fd;
}

// Lets the socket's write event be recorded again and has the watcher look.
void enable_write_event(SOCKET socket) {
  {
    std::lock_guard hold(socket_table().lock);
    if (SocketEntry* entry = find_socket(socket)) entry->write_enabled = true;
  }
  rewatch_sockets();
}

// A blocking call that ran out of its time limit reports a time-out, as on the platform.
int blocking_result(int result, bool nonblocking) {
  if (result == -WSAEWOULDBLOCK && !nonblocking) return -WSAETIMEDOUT;
  return result;
}

}  // namespace
}  // namespace host::winsock

using namespace host;
using namespace host::winsock;

extern "C" {

int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData) {
  if (LOBYTE(wVersionRequested) < 1) return WSAVERNOTSUPPORTED;
  if (lpWSAData == nullptr) return WSAEFAULT;
  WORD version = wVersionRequested;
  if (LOBYTE(version) > 2 || (LOBYTE(version) == 2 && HIBYTE(version) > 2)) version = HIGHEST_VERSION;
  std::memset(lpWSAData, 0, sizeof *lpWSAData);
  lpWSAData->wVersion = version;
  lpWSAData->wHighVersion = HIGHEST_VERSION;
  std::strcpy(lpWSAData->szDescription, "Sockets over the host's TCP/IP");
  std::strcpy(lpWSAData->szSystemStatus, "Running");
  lpWSAData->iMaxSockets = 100;
  std::lock_guard hold(socket_table().lock);
  ++socket_table().startups[GetCurrentProcessId()];
  return 0;
}

// The last clean-up of a process closes the sockets that it still holds.
int WSACleanup(void) {
  std::lock_guard hold(socket_table().lock);
  if (!is_started()) {
    SetLastError(WSANOTINITIALISED);
    return SOCKET_ERROR;
  }
  DWORD process = GetCurrentProcessId();
  if (--socket_table().startups[process] == 0) close_sockets_of(process);
  return 0;
}

int WSAGetLastError(void) { return static_cast<int>(GetLastError()); }
void WSASetLastError(int iError) { SetLastError(static_cast<DWORD>(iError)); }

SOCKET host_ws_socket(int af, int type, int protocol) {
  std::lock_guard hold(socket_table().lock);
  if (!is_started()) {
    SetLastError(WSANOTINITIALISED);
    return INVALID_SOCKET;
  }
  if (af != AF_INET || type != SOCK_STREAM || (protocol != 0 && protocol != IPPROTO_TCP)) {
    SetLastError(af != AF_INET ? WSAEAFNOSUPPORT : WSAEPROTONOSUPPORT);
    return INVALID_SOCKET;
  }
  int fd = bsd::open_tcp_socket();
  if (fd < 0) {
    failed(fd);
    return INVALID_SOCKET;
  }
  SOCKET socket = socket_table().next;
  socket_table().next += 4;
  SocketEntry& entry = socket_table().entries[socket];
  entry.fd = fd;
  entry.process = GetCurrentProcessId();
  return socket;
}

int closesocket(SOCKET s) {
  {
    std::lock_guard hold(socket_table().lock);
    SocketEntry* entry = usable_socket(s);
    if (entry == nullptr) return SOCKET_ERROR;
    int closed = bsd::close_descriptor(entry->fd);
    socket_table().entries.erase(s);
    if (closed < 0) return failed(closed);
  }
  rewatch_sockets();
  return 0;
}

int host_ws_bind(SOCKET s, const sockaddr* name, int namelen) {
  uint32_t address;
  uint16_t port;
  int fd = descriptor_and_address(s, name, namelen, &address, &port);
  if (fd < 0) return SOCKET_ERROR;
  int bound = bsd::bind_ipv4(fd, address, port);
  return bound < 0 ? failed(bound) : 0;
}

int host_ws_listen(SOCKET s, int backlog) {
  int fd = descriptor_of(s);
  if (fd < 0) return SOCKET_ERROR;
  int listening = bsd::listen_on(fd, backlog);
  if (listening < 0) return failed(listening);
  {
    std::lock_guard hold(socket_table().lock);
    if (SocketEntry* entry = find_socket(s)) entry->listening = true;
  }
  rewatch_sockets();
  return 0;
}

// The accepted socket takes over the listening socket's event selection and blocking mode.
SOCKET host_ws_accept(SOCKET s, sockaddr* addr, int* addrlen) {
  bool nonblocking = false;
  int fd = descriptor_of(s, &nonblocking);
  if (fd < 0) return INVALID_SOCKET;
  uint32_t address = 0;
  uint16_t port = 0;
  int accepted = bsd::accept_from(fd, nonblocking, &address, &port);
  SOCKET socket = INVALID_SOCKET;
  {
    std::lock_guard hold(socket_table().lock);
    SocketEntry* listening = find_socket(s);
    if (listening != nullptr) listening->accept_enabled = true;
    if (accepted >= 0 && listening != nullptr) {
      socket = socket_table().next;
      socket_table().next += 4;
      SocketEntry& entry = socket_table().entries[socket];
      entry.fd = accepted;
      entry.process = GetCurrentProcessId();
      entry.nonblocking = listening->nonblocking;
      entry.event = listening->event;
      entry.selected = listening->selected;
      entry.write_enabled = true;
    } else if (accepted >= 0) {
      bsd::close_descriptor(accepted);
    }
  }
  rewatch_sockets();
  if (accepted < 0) {
    failed(blocking_result(accepted, nonblocking));
    return INVALID_SOCKET;
  }
  write_ipv4(addr, addrlen, address, port);
  return socket;
}

int host_ws_connect(SOCKET s, const sockaddr* name, int namelen) {
  uint32_t address;
  uint16_t port;
  int fd = descriptor_and_address(s, name, namelen, &address, &port);
  if (fd < 0) return SOCKET_ERROR;
  int connected = bsd::connect_to(fd, address, port);
  if (connected < 0) return failed(connected);
  enable_write_event(s);
  return 0;
}

// A send that would block enables the write event for when there is room again.
int host_ws_send(SOCKET s, const char* buf, int len, int) {
  bool nonblocking = false;
  int fd = descriptor_of(s, &nonblocking);
  if (fd < 0) return SOCKET_ERROR;
  if (len < 0 || (buf == nullptr && len > 0)) {
    SetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  int sent = bsd::send_bytes(fd, buf, static_cast<std::size_t>(len));
  if (sent == -WSAEWOULDBLOCK) enable_write_event(s);
  return sent < 0 ? failed(blocking_result(sent, nonblocking)) : sent;
}

// Every recv, also a failed one, re-enables the read event.
int host_ws_recv(SOCKET s, char* buf, int len, int) {
  bool nonblocking = false;
  int fd = descriptor_of(s, &nonblocking);
  if (fd < 0) return SOCKET_ERROR;
  if (len < 0 || (buf == nullptr && len > 0)) {
    SetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  int received = bsd::receive_bytes(fd, buf, static_cast<std::size_t>(len), false);
  {
    std::lock_guard hold(socket_table().lock);
    if (SocketEntry* entry = find_socket(s)) {
      entry->read_enabled = true;
      entry->read_stalled = false;
    }
  }
  rewatch_sockets();
  return received < 0 ? failed(blocking_result(received, nonblocking)) : received;
}

int host_ws_shutdown(SOCKET s, int how) {
  int fd = descriptor_of(s);
  if (fd < 0) return SOCKET_ERROR;
  if (how < SD_RECEIVE || how > SD_BOTH) {
    SetLastError(WSAEINVAL);
    return SOCKET_ERROR;
  }
  int done = bsd::shut_down(fd, how);
  return done < 0 ? failed(done) : 0;
}

int ioctlsocket(SOCKET s, long cmd, u_long* argp) {
  if (argp == nullptr) {
    SetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  std::lock_guard hold(socket_table().lock);
  SocketEntry* entry = usable_socket(s);
  if (entry == nullptr) return SOCKET_ERROR;
  if (cmd == static_cast<long>(FIONREAD)) {
    int waiting = bsd::bytes_waiting(entry->fd);
    if (waiting < 0) return failed(waiting);
    *argp = static_cast<u_long>(waiting);
    return 0;
  }
  if (cmd == static_cast<long>(FIONBIO)) {
    // A socket with selected events stays non-blocking.
    if (*argp == 0 && entry->selected != 0) {
      SetLastError(WSAEINVAL);
      return SOCKET_ERROR;
    }
    int done = bsd::set_nonblocking(entry->fd, *argp != 0);
    if (done < 0) return failed(done);
    entry->nonblocking = *argp != 0;
    return 0;
  }
  SetLastError(WSAEINVAL);
  return SOCKET_ERROR;
}

// Time limits for blocking calls, in milliseconds as a DWORD. Address reuse is not offered.
int host_ws_setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
  int fd = descriptor_of(s);
  if (fd < 0) return SOCKET_ERROR;
  if (level != SOL_SOCKET || (optname != SO_RCVTIMEO && optname != SO_SNDTIMEO)) {
    SetLastError(WSAENOPROTOOPT);
    return SOCKET_ERROR;
  }
  if (optval == nullptr || optlen < static_cast<int>(sizeof(DWORD))) {
    SetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  DWORD milliseconds;
  std::memcpy(&milliseconds, optval, sizeof milliseconds);
  int done = bsd::set_timeout(fd, optname == SO_RCVTIMEO, milliseconds);
  return done < 0 ? failed(done) : 0;
}

int host_ws_getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen) {
  int fd = descriptor_of(s);
  if (fd < 0) return SOCKET_ERROR;
  if (level != SOL_SOCKET || optname != SO_ERROR) {
    SetLastError(WSAENOPROTOOPT);
    return SOCKET_ERROR;
  }
  if (optval == nullptr || optlen == nullptr || *optlen < static_cast<int>(sizeof(int))) {
    SetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  int error = bsd::pending_error(fd);
  std::memcpy(optval, &error, sizeof error);
  *optlen = sizeof error;
  return 0;
}

int host_ws_getsockname(SOCKET s, sockaddr* name, int* namelen) {
  int fd = descriptor_of(s);
  if (fd < 0) return SOCKET_ERROR;
  if (name == nullptr || namelen == nullptr || *namelen < static_cast<int>(sizeof(sockaddr_in))) {
    SetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  uint32_t address;
  uint16_t port;
  int done = bsd::local_address(fd, &address, &port);
  if (done < 0) return failed(done);
  write_ipv4(name, namelen, address, port);
  return 0;
}

u_short host_ws_htons(u_short hostshort) { return static_cast<u_short>((hostshort >> 8) | (hostshort << 8)); }
u_short host_ws_ntohs(u_short netshort) { return host_ws_htons(netshort); }
u_long host_ws_htonl(u_long hostlong) { return __builtin_bswap32(static_cast<uint32_t>(hostlong)); }
u_long host_ws_ntohl(u_long netlong) { return host_ws_htonl(netlong); }

// Dotted decimal, four parts, each 0-255; INADDR_NONE otherwise.
unsigned long host_ws_inet_addr(const char* cp) {
  if (cp == nullptr) return INADDR_NONE;
  uint32_t parts[4];
  int count = 0;
  const char* at = cp;
  while (count < 4) {
    if (*at < '0' || *at > '9') return INADDR_NONE;
    uint32_t value = 0;
    while (*at >= '0' && *at <= '9') {
      value = value * 10 + static_cast<uint32_t>(*at++ - '0');
      if (value > 255) return INADDR_NONE;
    }
    parts[count++] = value;
    if (count < 4 && *at++ != '.') return INADDR_NONE;
  }
  if (*at != 0) return INADDR_NONE;
  return parts[0] | (parts[1] << 8) | (parts[2] << 16) | (parts[3] << 24);
}

}  // extern "C"
