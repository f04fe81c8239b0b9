// A fresh device with the server folder, the server's state reset, the unit window class,
// the common block with one attached client and its channel, and the test driver libraries.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driver.h"
#include "server_core.h"
#include "test_driver_state.h"
#include "testing/device_root_fixture.h"
#include "unit.h"
#include "common_block.h"

namespace server_test {

// The server folder on the device, as the platform names it and as the device root lays it out.
constexpr const WCHAR* SERVER_FOLDER = u"\\Program Files\\Quorvel\\Zym\\";
constexpr const char* SERVER_FOLDER_ON_ROOT = "Program Files/Quorvel/Zym";

class ServerTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Installs a built test library in a subfolder of the server folder.
  void install_library(const std::string& subfolder, const std::string& library);
  // Writes a description file; `keys` are its "key=value" lines of section "ZYM Driver".
  void write_description(const std::string& relative_path, const std::string& keys);
  // Installs the library and describes it in "<subfolder>/<subfolder>.sdi".
  void install_driver(const std::string& subfolder, const std::string& library,
                      const std::string& extra_keys = "");
  void write_settings(const std::string& contents);
  std::u16string library_path(const std::string& subfolder, const std::string& library);

  // The recorded state of a test library; the fixture keeps the library loaded meanwhile.
  TestDriverState* state_of(const std::string& subfolder, const std::string& library);
  static int count_calls(const TestDriverState* state, const char* name);
  static std::vector<std::string> call_names(const TestDriverState* state);

  driver* find_driver(const WCHAR* display_name);
  int listed_drivers();
  driver* make_driver(const std::string& subfolder, const std::string& library,
                      DWORD close_seconds = 0);
  Unit* make_unit(driver* owner, DWORD type, DWORD number = 1);

  // The attached client's request to a unit; the result the window answers.
  LRESULT request(Unit* unit, DWORD code, UINT message = WM_ZYM_SYNTH_REQUEST);
  LRESULT request_at(Unit* unit, DWORD code, LPARAM offset, UINT message = WM_ZYM_SYNTH_REQUEST);
  // Delivers every pending message of the thread.
  void pump();

  // The device root's folder on the host.
  std::filesystem::path root_path() const { return root_->path(); }

  ZymServerCore& server = zym_server();
  ZYM_CHANNEL* channel = nullptr;
  ZYM_REQUEST& header() { return channel->header; }
  DWORD client_offset = 0;
  HWND server_window = nullptr;

 private:
  std::unique_ptr<host::testing::TemporaryDeviceRoot> root_;
  ZymCommonBlockView view_;
  std::vector<HMODULE> held_libraries_;
};

}  // namespace server_test
