// The program file of a process reached through a process handle, as GetModuleFileNameW
// answers for a process handle passed in place of a module.
#pragma once

#include <windows.h>

#include <string>

namespace host {

// True and the program's device path when the handle is a process handle.
bool process_image_path(HMODULE handle, std::u16string* path);

}  // namespace host
