// Storing a file from the maintenance link: the transfer record, then the content in pieces into
// "remote.tmp" beside the target, which then takes the target's place in one rename. A failed
// write or rename keeps the old file.
#include "remote_server_internal.h"

#include <cstring>
#include <new>

namespace {

constexpr DWORD PLAIN_ATTRIBUTES =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL;

REMOTE_TRANSFER_STATE& transfer() { return remote_server.transfer; }
const REMOTE_TRANSFER& transfer_record() {
  return *reinterpret_cast<const REMOTE_TRANSFER*>(remote_server.receive_buffer +
                                                   REMOTE_TRANSFER_OFFSET);
}

// The client's flags-and-attributes value reduced to the plain file attributes.
DWORD plain_attributes(DWORD requested) {
  DWORD plain = requested & PLAIN_ATTRIBUTES;
  return plain == 0 ? FILE_ATTRIBUTE_NORMAL : plain;
}

void expect_next_piece() {
  DWORD piece = transfer().still_expected < transfer().chunk_size ? transfer().still_expected
                                                                  : transfer().chunk_size;
  expect_bytes(2, transfer().chunk, piece);
}

void free_chunk() {
  delete[] transfer().chunk;
  transfer().chunk = nullptr;
}

// The new file's times and attributes, set on the target once it is in place.
void apply_record(const REMOTE_TRANSFER& record) {
  HANDLE file = CreateFileW(transfer().target, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    SetFileTime(file, &record.creation_time, &record.last_access_time, &record.last_write_time);
    CloseHandle(file);
  }
  SetFileAttributesW(transfer().target, plain_attributes(record.attributes));
}

// Puts the temporary file in the target's place; a read-only target is made writable first and
// gets its attributes back when the rename fails.
int replace_target() {
  if (!transfer().target_existed) return MoveFileW(transfer().temporary, transfer().target) != 0;
  SetFileAttributesW(transfer().target, FILE_ATTRIBUTE_ARCHIVE);
  if (DeleteAndRenameFile(transfer().target, transfer().temporary)) return 1;
  SetFileAttributesW(transfer().target, transfer().target_attributes);
  return 0;
}

// The content is complete: the outcome, the answer and the receiver armed again.
int finish_transfer() {
  const REMOTE_TRANSFER& record = transfer_record();
  DWORD outcome = 0;
  if (transfer().file != INVALID_HANDLE_VALUE) {
    SetFileTime(transfer().file, &record.creation_time, &record.last_access_time,
                &record.last_write_time);
    CloseHandle(transfer().file);
    transfer().file = INVALID_HANDLE_VALUE;
    if (!transfer().write_failed && replace_target()) {
      apply_record(record);
      outcome = 1;
    } else {
      DeleteFileW(transfer().temporary);
    }
  }
  free_chunk();
  arm_receiver();
  if (outcome == 0) {
    // The client is closed after a failed transfer: the answer goes before that.
    const REMOTE_ANSWER failed = {REMOTE_LINK_MAGIC, 0};
    direct_send(&failed, sizeof failed);
    return 0;
  }
  reply_answer(outcome);
  return 1;
}

// Phase 1: the record is complete.
int begin_transfer() {
  const REMOTE_TRANSFER& record = transfer_record();
  REMOTE_TRANSFER_STATE& state = transfer();
  if (!take_program_path(reinterpret_cast<const BYTE*>(record.target), state.target, 0)) return 0;
  if (record.size > 0 && record.chunk_size == 0) return 0;
  // A target whose folder leaves no room for the temporary name is refused as one outside the
  // folders.
  if (!path_in_folder(state.target, u"remote.tmp", state.temporary)) return 0;
  state.target_attributes = GetFileAttributesW(state.target);
  state.target_existed = state.target_attributes != INVALID_FILE_ATTRIBUTES;
  state.write_failed = 0;
  state.file = CreateFileW(state.temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  state.still_expected = record.size;
  if (record.size == 0) return finish_transfer();
  state.chunk_size = record.chunk_size < REMOTE_CHUNK_LIMIT ? record.chunk_size : REMOTE_CHUNK_LIMIT;
  state.chunk = new (std::nothrow) BYTE[state.chunk_size];
  if (state.chunk == nullptr) {
    abandon_transfer();
    return 0;
  }
  expect_next_piece();
  return 1;
}

// Phase 2: a piece is complete; it counts as received even when it could not be written.
int continue_transfer() {
  REMOTE_TRANSFER_STATE& state = transfer();
  DWORD piece = state.still_expected < state.chunk_size ? state.still_expected : state.chunk_size;
  if (state.file != INVALID_HANDLE_VALUE && !state.write_failed) {
    DWORD written = 0;
    if (!WriteFile(state.file, state.chunk, piece, &written, nullptr) || written != piece)
      state.write_failed = 1;
  }
  state.still_expected -= piece;
  if (state.still_expected > 0) {
    expect_next_piece();
    return 1;
  }
  return finish_transfer();
}

}  // namespace

int remote_store() {
  switch (remote_server.phase) {
    case 0:
      expect_bytes(1, remote_server.receive_buffer + REMOTE_TRANSFER_OFFSET, sizeof(REMOTE_TRANSFER));
      return 1;
    case 1:
      return begin_transfer();
    default:
      return continue_transfer();
  }
}

void abandon_transfer() {
  REMOTE_TRANSFER_STATE& state = transfer();
  if (state.file != INVALID_HANDLE_VALUE && state.file != nullptr) {
    CloseHandle(state.file);
    DeleteFileW(state.temporary);
  }
  state.file = INVALID_HANDLE_VALUE;
  free_chunk();
}
