// The maintenance link's requests: dispatch by command and the handlers that need no files.
#include "detection_lock.h"
#include "detection_thread.h"
#include "reader_contract.h"
#include "atlas_files.h"
#include "remote_server_internal.h"

#include <cstring>

namespace {

int remote_echo() {
  std::memcpy(&remote_server.reply, remote_server.receive_buffer, sizeof remote_server.reply);
  arm_receiver();
  reply_without_waiting(&remote_server.reply, sizeof remote_server.reply);
  return 1;
}

int remote_version() {
  arm_receiver();
  reply_answer(REMOTE_FORMAT_VERSION);
  return 1;
}

// The receiver stays unarmed until the stream begins.
int remote_stream() {
  PostMessageW(ReceiveWnd, WM_OSM_STREAM, STREAM_REQUEST, 0);
  return 1;
}

void copy_folder(WCHAR* field, const WCHAR* folder) {
  std::memset(field, 0, REMOTE_PATH_BYTES);
  for (DWORD i = 0; i + 1 < REMOTE_PATH_CHARACTERS && folder[i] != 0; ++i) field[i] = folder[i];
}

int remote_information() {
  REMOTE_INFORMATION_RECORD& record = remote_server.information;
  std::memset(&record, 0, sizeof record);
  record.magic = REMOTE_LINK_MAGIC;
  record.kind = REMOTE_INFORMATION_KIND;
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof version;
  if (GetVersionExW(&version)) {
    record.major_version = version.dwMajorVersion;
    record.minor_version = version.dwMinorVersion;
  }
  copy_folder(record.settingspath, settingspath);
  copy_folder(record.defaultspath, defaultspath);
  arm_receiver();
  reply_without_waiting(&record, sizeof record);
  return 1;
}

// Commands that carry a path field receive it in phase 0 and are handled in phase 1.
int expect_path_field() {
  expect_bytes(1, remote_server.receive_buffer + REMOTE_PATH_OFFSET, REMOTE_PATH_BYTES);
  return 1;
}

int remote_list_files() { return remote_server.phase == 0 ? expect_path_field() : remote_list(0); }
int remote_list_contents() { return remote_server.phase == 0 ? expect_path_field() : remote_list(1); }
int remote_delete_files() { return remote_server.phase == 0 ? expect_path_field() : remote_delete(); }

// No answer here: the reader reloads its system settings file and its detection maps, and
// answers through reload_import_done.
int remote_reload() {
  PostMessageW(ReaderWnd, WM_READER_EVENT, RSIT_RELOAD_MAPS, 0);
  arm_receiver();
  return 1;
}

// The receiver stays unarmed until the reader answers through reload_import_done.
int remote_import() {
  if (remote_server.phase == 0) return expect_path_field();
  if (!take_program_path(remote_server.receive_buffer + REMOTE_PATH_OFFSET, remote_server.import_path,
                         0))
    return 0;
  remote_server.import_pending = 1;
  PostMessageW(ReaderWnd, WM_READER_EVENT, RSIT_IMPORT_FILE, 0);
  return 1;
}

using RemoteHandler = int (*)();
const RemoteHandler remote_handlers[REMOTE_COMMAND_COUNT] = {
    remote_echo,         remote_version,       remote_stream, remote_information,
    remote_list_files,   remote_list_contents, remote_store,  remote_reload,
    remote_delete_files, remote_import,
};

}  // namespace

int remote_dispatch() {
  const REMOTE_HEADER& header = remote_request_header();
  if (header.magic != REMOTE_LINK_MAGIC || header.command >= REMOTE_COMMAND_COUNT) return 0;
  return remote_handlers[header.command]();
}

extern "C" {

const WCHAR* get_import_filename(void) { return remote_server.import_path; }

// Only an import waits for this answer; after a reload it does nothing.
void reload_import_done(void) {
  if (!remote_server.import_pending) return;
  remote_server.import_pending = 0;
  static const REMOTE_ANSWER done = {REMOTE_LINK_MAGIC, REMOTE_IMPORT_DONE};
  queue_remote_send(&done, sizeof done, 1);
}

}  // extern "C"
