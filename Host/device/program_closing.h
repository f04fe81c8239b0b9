// Ending a program of the phone the way the phone does: its top windows are asked to close,
// and only a program that does not end then is terminated.
#pragma once

#include <windows.h>

namespace phone {

// Closes the program and gives its process handle back.
void close_program(HANDLE process, DWORD process_id);

}  // namespace phone
