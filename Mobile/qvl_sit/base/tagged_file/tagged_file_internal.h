// What the parts of the tagged file format share: the file object behind a handle and the
// reading steps that the value decoding and the dump build on.
#pragma once

#include <string.h>

#include "tagged_files.h"

// The steps below are inline: a settings file's every field passes through them several times.

// The file object, or null for a null handle or one that could not be opened.
inline FAST_FILE* fast_file_of(void* handle) {
  if (handle == nullptr || handle == FAST_FILE_INVALID) return nullptr;
  return static_cast<FAST_FILE*>(handle);
}

// The pointer stored at `place` in a record. Records are laid out by their tables alone, so
// a pointer field need not be aligned.
template <typename Pointer>
Pointer pointer_at(const void* place) {
  Pointer pointer;
  memcpy(&pointer, place, sizeof pointer);
  return pointer;
}

// The next `count` bytes of a read handle, advancing past them; null (and the error flag
// set) when the error flag is already set or fewer bytes remain.
inline const BYTE* take_bytes(FAST_FILE* file, DWORD count) {
  if (file->error || count > file->size - file->position) {
    file->error = 1;
    return nullptr;
  }
  const BYTE* bytes = file->data + file->position;
  file->position += count;
  return bytes;
}

// ReadFromFile on an open read file: copies the next `count` bytes; 0 as take_bytes fails.
inline int read_bytes(FAST_FILE* file, void* data, DWORD count) {
  const BYTE* bytes = take_bytes(file, count);
  if (bytes == nullptr) return 0;
  memcpy(data, bytes, count);
  return 1;
}

// Skips a value of stored type `type` whose type byte was just read.
void skip_value(FAST_FILE* file, BYTE type);

// What a field of the expected type holds: raw bytes, or a heap string of one width. Expected
// types 192..198 name a stored kind; 0 asks for a block or an 8-bit string.
enum class FieldDestination { raw, wide, narrow, codes, none };
inline FieldDestination destination_of(int expected) {
  switch (expected) {
    case field_wide_string:
    case stored_wide_string:
    case stored_null_wide_string:
      return FieldDestination::wide;
    case 0:
    case field_narrow_string:
    case stored_narrow_string:
    case stored_null_narrow_string:
    case stored_data_block:
      return FieldDestination::narrow;
    case field_string32:
    case stored_string32:
    case stored_null_string32:
      return FieldDestination::codes;
    default:
      if (expected > 0 && expected < stored_raw_limit) return FieldDestination::raw;
      return FieldDestination::none;
  }
}

// ReadData that also tells the stored type byte (0 when none could be read).
int read_value(FAST_FILE* file, void* destination, int expected, DWORD flags, BYTE* stored);
