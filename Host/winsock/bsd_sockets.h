// The Linux side of the platform's sockets: TCP over IPv4 on BSD sockets, with the results
// already in the platform's terms. Calls return a count or descriptor (>= 0) or minus a
// WSAE* error code. Addresses and ports are in network byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host::bsd {

int open_tcp_socket();
// Binds to the address and port; a port still held by connections in their closing wait is
// free again, but one that a socket listens on or is bound to stays in use.
int bind_ipv4(int fd, uint32_t address, uint16_t port);
int listen_on(int fd, int backlog);
// The new descriptor, blocking or not as asked; the peer's address into the outputs.
int accept_from(int fd, bool nonblocking, uint32_t* address, uint16_t* port);
int connect_to(int fd, uint32_t address, uint16_t port);
int send_bytes(int fd, const void* bytes, std::size_t count);
int receive_bytes(int fd, void* bytes, std::size_t count, bool peek);
int shut_down(int fd, int how);  // how: 0 receiving, 1 sending, 2 both
int close_descriptor(int fd);
int set_nonblocking(int fd, bool on);
int set_timeout(int fd, bool receiving, uint32_t milliseconds);
int bytes_waiting(int fd);
int local_address(int fd, uint32_t* address, uint16_t* port);
// The socket's pending error as a WSAE* code (0 for none).
int pending_error(int fd);

// Readiness waiting for the event watcher.
struct Watch {
  int fd;
  bool want_read;
  bool want_write;
  bool readable = false;  // also set on a hang-up or error
  bool writable = false;
};
// A pipe whose read end wakes wait_for_readiness.
struct WakePipe {
  int read_end = -1;
  int write_end = -1;
};
WakePipe make_wake_pipe();
void wake(const WakePipe& pipe);
// Blocks until a watched descriptor is ready or the pipe is woken (and drains it).
void wait_for_readiness(std::vector<Watch>& watches, const WakePipe& pipe);

}  // namespace host::bsd
