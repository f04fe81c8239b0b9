// The loopback maintenance client.
#include "remote_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace remote_testing {

RemoteClient::RemoteClient(u_short port) {
  socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  DWORD limit = RECEIVE_LIMIT_MS;
  setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit), sizeof limit);
  setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&limit), sizeof limit);
  sockaddr_in where = {};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  where.sin_port = htons(port);
  if (::connect(socket_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) close();
}

RemoteClient::~RemoteClient() { close(); }

void RemoteClient::close() {
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
  socket_ = INVALID_SOCKET;
}

bool RemoteClient::send_bytes(const void* bytes, int count) {
  const char* at = static_cast<const char*>(bytes);
  while (count > 0) {
    int sent = send(socket_, at, count, 0);
    if (sent <= 0) return false;
    at += sent;
    count -= sent;
  }
  return true;
}

bool RemoteClient::send_request(DWORD command, DWORD magic) {
  REMOTE_HEADER header = {magic, command};
  return send_bytes(&header, sizeof header);
}

bool RemoteClient::send_path(const std::u16string& path) {
  std::vector<BYTE> field = path_field(path);
  return send_bytes(field.data(), static_cast<int>(field.size()));
}

bool RemoteClient::receive(void* bytes, int count) {
  char* at = static_cast<char*>(bytes);
  while (count > 0) {
    int got = recv(socket_, at, count, 0);
    if (got <= 0) return false;
    at += got;
    count -= got;
  }
  return true;
}

DWORD RemoteClient::receive_word() {
  DWORD word = 0xFFFFFFFF;
  EXPECT_TRUE(receive(&word, sizeof word));
  return word;
}

bool RemoteClient::closed_by_server() {
  char byte;
  int got = recv(socket_, &byte, 1, 0);
  return got == 0 || (got == SOCKET_ERROR && WSAGetLastError() == WSAECONNRESET);
}

std::vector<BYTE> path_field(const std::u16string& path) {
  std::vector<BYTE> field(REMOTE_PATH_BYTES, 0);
  std::memcpy(field.data(), path.data(), std::min<size_t>(path.size() * 2, REMOTE_PATH_BYTES));
  return field;
}

u_short free_port() {
  SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in where = {};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&where), sizeof where);
  int length = sizeof where;
  getsockname(probe, reinterpret_cast<sockaddr*>(&where), &length);
  closesocket(probe);
  return ntohs(where.sin_port);
}

}  // namespace remote_testing
