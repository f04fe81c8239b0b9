// The maintenance link's fixture: the server on a free loopback port in a fresh device root with
// the reader's two folders, and the loopback client.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "remote_client.h"
#include "remote_link.h"
#include "testing/device_root_fixture.h"

namespace remote_testing {

#define SETTINGS_FOLDER u"\\Sayro\\Settings"
#define DEFAULTS_FOLDER u"\\Sayro\\Defaults"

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
