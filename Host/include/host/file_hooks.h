// Test hooks of the file system, so that the system's error paths can be driven.
// Each hook is armed once and is used up by the first file call of any thread that it
// applies to.
#pragma once

#include <windows.h>

namespace host {

// The next file call (open, read, write, seek, delete, move, copy, folder, attribute or
// search call, C runtime open or wide line read and write) fails with `error` as its last
// error.
void fail_next_file_operation(DWORD error);

// The next write (WriteFile, or the C runtime's wide write) stores only `bytes` bytes and
// reports that count.
void shorten_next_file_write(DWORD bytes);

// The next CreateFileMappingW fails with `error` as its last error. With `target`, only the
// next one whose mapping has that name or maps a file of that name (case-insensitive): a test
// on the booted phone reaches one program's mapping while the other processes run on.
void fail_next_file_mapping(DWORD error, const char16_t* target = nullptr);

// The next MapViewOfFile fails with `error` as its last error; with `target`, only the next
// view of a mapping of that name or over a file of that name.
void fail_next_map_view(DWORD error, const char16_t* target = nullptr);

// Disarms every hook.
void clear_file_hooks();

}  // namespace host
