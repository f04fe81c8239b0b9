// A maintenance client on the loopback address for the link's tests, and a fixture that runs
// the server in a fresh device root with the reader's two folders.
#pragma once

#include <gtest/gtest.h>
#include <winsock2.h>

#include <memory>
#include <string>
#include <vector>

#include "remote_link.h"
#include "testing/device_root_fixture.h"

namespace remote_testing {

constexpr DWORD RECEIVE_LIMIT_MS = 5000;
#define SETTINGS_FOLDER u"\\Sayro\\Settings"
#define DEFAULTS_FOLDER u"\\Sayro\\Defaults"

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

// Runs the server on a free port in a fresh device root with the two folders made.
class RemoteLinkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<RemoteClient> connect();
  // A device file with the given bytes.
  void write_device_file(const std::u16string& path, const std::string& bytes);
  std::string read_device_file(const std::u16string& path);
  // Waits (bounded) for a message posted to `window` on this thread.
  bool take_posted(HWND window, UINT message, MSG* taken);

  std::unique_ptr<host::testing::TemporaryDeviceRoot> root;
  u_short port = 0;
  HWND reader_window = nullptr;
};

}  // namespace remote_testing
