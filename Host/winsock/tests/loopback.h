// A listening socket on the loopback address and blocking clients for it, for the socket tests.
#pragma once

#include <winsock2.h>

namespace winsock_testing {

inline sockaddr_in loopback_address(u_short port) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  where.sin_port = htons(port);
  return where;
}

// A socket listening on a free loopback port; INVALID_SOCKET on failure.
inline SOCKET listen_on_free_port(u_short* port) {
  SOCKET listening = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in where = loopback_address(0);
  if (bind(listening, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
      listen(listening, 4) != 0) {
    closesocket(listening);
    return INVALID_SOCKET;
  }
  int length = sizeof where;
  getsockname(listening, reinterpret_cast<sockaddr*>(&where), &length);
  *port = ntohs(where.sin_port);
  return listening;
}

// A blocking client connected to the port, whose receives give up after 5 s.
inline SOCKET connect_client(u_short port) {
  SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  DWORD limit = 5000;
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit), sizeof limit);
  setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&limit), sizeof limit);
  sockaddr_in where = loopback_address(port);
  if (connect(client, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
    closesocket(client);
    return INVALID_SOCKET;
  }
  return client;
}

}  // namespace winsock_testing
