// TCP over IPv4 on the Linux socket calls, with errno turned into the platform's error codes.
#include "winsock/bsd_sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace host::bsd {
namespace {

// The platform's codes for the errno values a TCP socket reports.
int wsa_error(int error) {
  switch (error) {
    case EINTR: return 10004;
    case EBADF: return 10038;  // not a socket
    case EACCES: case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: case ENFILE: return 10024;
    case EAGAIN: return 10035;
    case EINPROGRESS: return 10035;  // a connection under way would block
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EMSGSIZE: return 10040;
    case ENOPROTOOPT: return 10042;
    case EOPNOTSUPP: return 10045;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ECONNABORTED: return 10053;
    case ECONNRESET: case EPIPE: return 10054;
    case ENOBUFS: case ENOMEM: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case EHOSTUNREACH: return 10065;
    default: return 10050;
  }
}

int result(int value) { return value >= 0 ? value : -wsa_error(errno); }

sockaddr_in ipv4(uint32_t address, uint16_t port) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = address;
  where.sin_port = port;
  return where;
}

}  // namespace

int open_tcp_socket() { return result(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)); }

int bind_ipv4(int fd, uint32_t address, uint16_t port) {
  // Linux would keep a port unusable while closed connections wait out their time; the
  // platform lets it be bound again then. Linux's address reuse allows exactly that and still
  // refuses a port that another socket is bound to.
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in where = ipv4(address, port);
  return result(::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where));
}

int listen_on(int fd, int backlog) { return result(::listen(fd, backlog)); }

int accept_from(int fd, bool nonblocking, uint32_t* address, uint16_t* port) {
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  int flags = SOCK_CLOEXEC | (nonblocking ? SOCK_NONBLOCK : 0);
  int accepted = ::accept4(fd, reinterpret_cast<sockaddr*>(&peer), &length, flags);
  if (accepted < 0) return result(accepted);
  *address = peer.sin_addr.s_addr;
  *port = peer.sin_port;
  return accepted;
}

int connect_to(int fd, uint32_t address, uint16_t port) {
  sockaddr_in where = ipv4(address, port);
  return result(::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof where));
}

int send_bytes(int fd, const void* bytes, std::size_t count) {
  return result(static_cast<int>(::send(fd, bytes, count, MSG_NOSIGNAL)));
}

int receive_bytes(int fd, void* bytes, std::size_t count, bool peek) {
  return result(static_cast<int>(::recv(fd, bytes, count, peek ? MSG_PEEK | MSG_DONTWAIT : 0)));
}

int shut_down(int fd, int how) {
  int linux_how = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
  return result(::shutdown(fd, linux_how));
}

int close_descriptor(int fd) { return result(::close(fd)); }

int set_nonblocking(int fd, bool on) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return result(flags);
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return result(::fcntl(fd, F_SETFL, flags));
}

int set_timeout(int fd, bool receiving, uint32_t milliseconds) {
  timeval limit{};
  limit.tv_sec = milliseconds / 1000;
  limit.tv_usec = (milliseconds % 1000) * 1000;
  return result(::setsockopt(fd, SOL_SOCKET, receiving ? SO_RCVTIMEO : SO_SNDTIMEO, &limit,
                             sizeof limit));
}

int bytes_waiting(int fd) {
  int count = 0;
  int done = ::ioctl(fd, FIONREAD, &count);
  return done < 0 ? result(done) : count;
}

int local_address(int fd, uint32_t* address, uint16_t* port) {
  sockaddr_in where{};
  socklen_t length = sizeof where;
  int done = ::getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length);
  if (done < 0) return result(done);
  *address = where.sin_addr.s_addr;
  *port = where.sin_port;
  return 0;
}

int pending_error(int fd) {
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) < 0) return wsa_error(errno);
  return error == 0 ? 0 : wsa_error(error);
}

WakePipe make_wake_pipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return {};
  return WakePipe{ends[0], ends[1]};
}

void wake(const WakePipe& pipe) {
  char byte = 1;
  [[maybe_unused]] ssize_t written = ::write(pipe.write_end, &byte, 1);
}

void wait_for_readiness(std::vector<Watch>& watches, const WakePipe& pipe) {
  std::vector<pollfd> polled;
  polled.push_back(pollfd{pipe.read_end, POLLIN, 0});
  for (const Watch& watch : watches) {
    short events = static_cast<short>((watch.want_read ? POLLIN | POLLRDHUP : 0) |
                                      (watch.want_write ? POLLOUT : 0));
    polled.push_back(pollfd{watch.fd, events, 0});
  }
  while (::poll(polled.data(), polled.size(), -1) < 0 && errno == EINTR) {
  }
  if (polled[0].revents != 0) {
    char drained[64];
    while (::read(pipe.read_end, drained, sizeof drained) > 0) {
    }
  }
  for (std::size_t i = 0; i < watches.size(); ++i) {
    short seen = polled[i + 1].revents;
    watches[i].readable = (seen & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) != 0;
    watches[i].writable = (seen & (POLLOUT | POLLERR)) != 0;
  }
}

}  // namespace host::bsd
