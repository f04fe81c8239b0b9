// What the parts of the tagged file format share: the file object behind a handle and the
// reading steps that the value decoding and the dump build on.
#pragma once

#include <string.h>

#include "tagged_files.h"

// The file object, or null for a null handle or one that could not be opened.
FAST_FILE* fast_file_of(void* handle);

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
const BYTE* take_bytes(FAST_FILE* file, DWORD count);
// Skips a value of stored type `type` whose type byte was just read.
void skip_value(FAST_FILE* file, BYTE type);

// What a field of the expected type holds: raw bytes, or a heap string of one width. Expected
// types 192..198 name a stored kind; 0 asks for a block or an 8-bit string.
enum class FieldDestination { raw, wide, narrow, codes, none };
FieldDestination destination_of(int expected);

// ReadData that also tells the stored type byte (0 when none could be read).
int read_value(FAST_FILE* file, void* destination, int expected, DWORD flags, BYTE* stored);
