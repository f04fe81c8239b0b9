// Fuzz target: request bytes from a maintenance client into the link's receiver and dispatch,
// with no client socket (replies and direct sends fail as to a client that went away). The
// reader's folders lie in a device root of the target's own; files may be listed, stored and
// deleted there. Where a request leaves the receiver unarmed (a stream or an import), the
// reader's answer is played by arming it again.
#include <cstring>

#include "detection_lock.h"
#include "detection_thread.h"
#include "atlas_files.h"
#include "remote_server_internal.h"
#include "testing/device_root_fixture.h"

// The reader's folders (the maps' files are not part of the target).
WCHAR settingspath[ATLAS_FOLDER_LENGTH];
WCHAR defaultspath[ATLAS_FOLDER_LENGTH];

// Windows that do not exist: the link's posts fail and pile up nowhere.
HWND ReceiveWnd = reinterpret_cast<HWND>(0x7EAD0000);
HWND ReaderWnd = reinterpret_cast<HWND>(0x7EAD0004);

namespace {

void set_up_once() {
  static host::testing::TemporaryDeviceRoot* root = [] {
    auto* made = new host::testing::TemporaryDeviceRoot("remote_requests_fuzz");
    CreateDirectoryW(u"\\Settings", nullptr);
    CreateDirectoryW(u"\\Defaults", nullptr);
    wcscpy(settingspath, u"\\Settings");
    wcscpy(defaultspath, u"\\Defaults");
    HANDLE file = CreateFileW(u"\\Settings\\a.dmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written;
    WriteFile(file, "content", 7, &written, nullptr);
    CloseHandle(file);
    return made;
  }();
  (void)root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  set_up_once();
  arm_receiver();
  size_t at = 0;
  // A transfer's chunk may be large: the input is consumed in pieces, as recv would give them.
  for (int turns = 0; at < size && turns < 4096; ++turns) {
    if (remote_server.expected == 0) arm_receiver();
    DWORD piece = static_cast<DWORD>(size - at) < remote_server.expected
                      ? static_cast<DWORD>(size - at)
                      : remote_server.expected;
    std::memcpy(remote_server.receive_position, data + at, piece);
    at += piece;
    if (!take_received(piece)) {
      abandon_transfer();
      arm_receiver();
    }
  }
  abandon_transfer();
  remote_server.import_pending = 0;
  return 0;
}
