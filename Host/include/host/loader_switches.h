// Test hook of the loader: a library that cannot be loaded, as when its file is damaged.
#pragma once

#include <windows.h>

namespace host {

// The next LoadLibraryW, in any process, of a library whose file name (the last part of the
// path, case-insensitive) is `file_name` loads nothing and fails with `error`. A null name
// disarms the hook.
void fail_next_library_load(const char16_t* file_name, DWORD error);

}  // namespace host
