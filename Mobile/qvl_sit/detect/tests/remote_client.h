// A maintenance client on the loopback address: a blocking socket that sends the link's requests
// and receives its answers, giving up after RECEIVE_LIMIT_MS. Used by the link's tests and by
// the test that asks the reader on the booted phone.
#pragma once

#include <winsock2.h>

#include <string>
#include <vector>

#include "remote_link.h"

namespace remote_testing {

constexpr DWORD RECEIVE_LIMIT_MS = 5000;

// A blocking client whose receives give up after RECEIVE_LIMIT_MS.
class RemoteClient {
 public:
  explicit RemoteClient(u_short port);
  ~RemoteClient();
  bool connected() const { return socket_ != INVALID_SOCKET; }

  bool send_bytes(const void* bytes, int count);
  bool send_request(DWORD command, DWORD magic = REMOTE_LINK_MAGIC);
  bool send_path(const std::u16string& path);
  // Exactly `count` bytes, or false when the link closed or the limit passed.
  bool receive(void* bytes, int count);
  bool receive_answer(REMOTE_ANSWER* answer) { return receive(answer, sizeof *answer); }
  DWORD receive_word();
  // True when the server closed the connection (nothing more arrives).
  bool closed_by_server();
  void close();

 private:
  SOCKET socket_ = INVALID_SOCKET;
};

// A 520-byte path field holding `path`.
std::vector<BYTE> path_field(const std::u16string& path);
// A free loopback port (a socket bound to port 0 told it).
u_short free_port();

}  // namespace remote_testing
