// Fuzz target: request bytes from a maintenance client into the link's receiver and dispatch,
// with no client socket (replies and direct sends fail as to a client that went away). The
// reader's folders lie in a device root of the target's own; files may be listed, stored and
// deleted there. Where a request leaves the receiver unarmed (a stream or an import), the
// reader's answer is played by arming it again.
// The first four bytes seed the sizes of the pieces that each receive hands over, as a socket
// splits a stream at will; after every piece the server's own fields are checked (paths that
// end inside their fields, an import pending only after an import request, a receive position
// inside the buffer it fills), and a broken one stops the target.
#include <cstdio>
#include <cstdlib>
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

namespace {

bool ends_inside(const WCHAR* text, size_t capacity) {
  for (size_t i = 0; i < capacity; ++i)
    if (text[i] == 0) return true;
  return false;
}

// The receive position and the bytes expected lie inside the receive buffer or the chunk.
bool receives_inside_its_buffer() {
  const BYTE* from = remote_server.receive_position;
  const BYTE* to = from + remote_server.expected;
  const BYTE* buffer = remote_server.receive_buffer;
  if (from >= buffer && to <= buffer + sizeof remote_server.receive_buffer) return true;
  const BYTE* chunk = remote_server.transfer.chunk;
  return chunk != nullptr && from >= chunk && to <= chunk + remote_server.transfer.chunk_size;
}

void check_server_fields(bool import_asked) {
  const char* broken = nullptr;
  if (!ends_inside(remote_server.transfer.temporary, MAX_PATH)) broken = "the temporary path";
  else if (!ends_inside(remote_server.transfer.target, MAX_PATH)) broken = "the target path";
  else if (!ends_inside(remote_server.import_path, REMOTE_PATH_CHARACTERS)) broken = "the import path";
  else if (remote_server.import_pending != 0 && (remote_server.import_pending != 1 || !import_asked))
    broken = "the pending import";
  else if (remote_server.expected > 0 && !receives_inside_its_buffer()) broken = "the receive position";
  if (broken == nullptr) return;
  std::fprintf(stderr, "remote_requests: %s of the server is broken\n", broken);
  std::abort();
}

// A small generator of piece sizes (xorshift), seeded by the input.
struct PieceSizes {
  uint32_t state;
  DWORD next(DWORD most) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return most <= 1 ? most : 1 + state % most;
  }
};

bool dispatched_an_import() {
  const REMOTE_HEADER& header = remote_request_header();
  return header.magic == REMOTE_LINK_MAGIC && header.command == REMOTE_IMPORT;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  set_up_once();
  if (size < 4) return 0;
  PieceSizes sizes{1};
  std::memcpy(&sizes.state, data, 4);
  if (sizes.state == 0) sizes.state = 1;
  size_t at = 4;
  arm_receiver();
  bool import_asked = false;
  // A transfer's chunk may be large: the input is consumed in pieces, as recv would give them.
  for (int turns = 0; at < size && turns < 4096; ++turns) {
    if (remote_server.expected == 0) arm_receiver();
    DWORD left = static_cast<DWORD>(size - at);
    DWORD most = left < remote_server.expected ? left : remote_server.expected;
    DWORD piece = sizes.next(most);
    std::memcpy(remote_server.receive_position, data + at, piece);
    at += piece;
    bool completes = piece == remote_server.expected;
    if (completes && dispatched_an_import() && remote_server.phase == 1) import_asked = true;
    if (!take_received(piece)) {
      remote_server.import_pending = 0;  // the client is closed
      abandon_transfer();
      arm_receiver();
    }
    check_server_fields(import_asked);
    if (remote_server.import_pending) {
      remote_server.import_pending = 0;  // the reader answers the import
      import_asked = false;
    }
  }
  abandon_transfer();
  remote_server.import_pending = 0;
  return 0;
}
