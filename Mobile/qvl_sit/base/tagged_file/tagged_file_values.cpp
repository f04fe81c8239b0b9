// Decoding one stored value into a record's field. A value is taken only when its stored
// type fits the destination: raw bytes into a raw field of a fitting size, each kind of
// string only into a heap string of its own width. Anything else is skipped, so bytes from
// a file can never become a pointer.
#include <string.h>

#include "heap_strings.h"
#include "string32.h"
#include "tagged_file_internal.h"

void* dump = nullptr;
int dumpindent = 0;
int dumpfollow = 0;
int DataBlock_len = 0;

namespace {

using Destination = FieldDestination;

Destination destination_taking(BYTE stored) {
  switch (stored) {
    case stored_wide_string:
    case stored_null_wide_string:
      return Destination::wide;
    case stored_narrow_string:
    case stored_null_narrow_string:
    case stored_data_block:
      return Destination::narrow;
    case stored_string32:
    case stored_null_string32:
      return Destination::codes;
    default:
      return Destination::none;
  }
}

bool is_null_kind(BYTE stored) {
  return stored == stored_null_wide_string || stored == stored_null_narrow_string ||
         stored == stored_null_string32;
}

void free_destination(void* destination, Destination kind) {
  if (kind == Destination::wide) DeleteString(static_cast<WCHAR**>(destination));
  if (kind == Destination::narrow) DeleteString(static_cast<char**>(destination));
  if (kind == Destination::codes) DeleteString32(static_cast<DWORD**>(destination));
}

// A new heap string of the destination's width holding the `length` bytes, terminated after
// the last whole character. Out of memory leaves null.
void store_counted(void* destination, Destination kind, const BYTE* bytes, WORD length) {
  if (kind == Destination::wide) {
    WCHAR** text = static_cast<WCHAR**>(destination);
    SetString(text, length / 2);
    if (*text == nullptr) return;
    memcpy(*text, bytes, length);
    (*text)[length / 2] = 0;
  } else if (kind == Destination::narrow) {
    char** text = static_cast<char**>(destination);
    SetString(text, static_cast<int>(length));
    if (*text == nullptr) return;
    memcpy(*text, bytes, length);
    (*text)[length] = 0;
  } else {
    DWORD** text = static_cast<DWORD**>(destination);
    SetString32(text, length / 4);
    if (*text == nullptr) return;
    memcpy(*text, bytes, length);
    (*text)[length / 4] = 0;
  }
}

int read_counted(FAST_FILE* file, void* destination, Destination kind) {
  WORD length = 0;
  if (!read_bytes(file, &length, sizeof length)) return 0;
  // Checked before the destination is touched, so a cut value keeps the old one.
  const BYTE* bytes = take_bytes(file, length);
  if (bytes == nullptr) return 0;
  store_counted(destination, kind, bytes, length);
  DataBlock_len = length;
  return 1;
}

// Raw bytes: the expected size, or (flag 1) fewer, or (flag 2) a 4-byte value narrowed to a
// smaller field by keeping its low bytes.
int read_raw(FAST_FILE* file, void* destination, BYTE stored, int expected, DWORD flags) {
  bool fits = expected == stored || (stored < expected && (flags & accept_shorter_value));
  if (fits) return read_bytes(file, destination, stored);
  if (stored == 4 && expected < 4 && (flags & accept_four_byte_value)) {
    DWORD value = 0;
    if (!read_bytes(file, &value, sizeof value)) return 0;
    memcpy(destination, &value, expected);
    return 1;
  }
  take_bytes(file, stored);
  return 0;
}

}  // namespace

int read_value(FAST_FILE* file, void* destination, int expected, DWORD flags, BYTE* stored) {
  *stored = 0;
  if (file == nullptr || !read_bytes(file, stored, 1)) return 0;
  Destination kind = destination_of(expected);
  if (*stored < stored_raw_limit) {
    if (kind == Destination::raw) return read_raw(file, destination, *stored, expected, flags);
    take_bytes(file, *stored);
    return 0;
  }
  if (kind == Destination::none || destination_taking(*stored) != kind) {
    skip_value(file, *stored);
    return 0;
  }
  // The string pointer is worked on in aligned room: a record's field need not be aligned.
  void* held = pointer_at<void*>(destination);
  int taken = 1;
  if (is_null_kind(*stored)) {
    if (held != nullptr) free_destination(&held, kind);
    DataBlock_len = 0;
  } else {
    taken = read_counted(file, &held, kind);
  }
  memcpy(destination, &held, sizeof held);
  return taken;
}

int ReadData(void* handle, void* destination, int expected, DWORD flags) {
  BYTE stored = 0;
  return read_value(fast_file_of(handle), destination, expected, flags, &stored);
}
