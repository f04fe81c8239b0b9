// Ending a program of the phone the way the phone does: its top windows are asked to close,
// and only a program that does not end then is terminated.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <vector>

namespace phone {

// The rows of the processes running now, from a toolhelp snapshot.
std::vector<PROCESSENTRY32> process_entries();

// The ids of the processes running but the phone's own and the graphics process (which the
// shut-down stops, as the platform's own).
std::vector<DWORD> running_programs();

// Closes the program and gives its process handle back.
void close_program(HANDLE process, DWORD process_id);

// Closes, as above, every program still running but the phone's own and the graphics process:
// those the user opened from the home screen or that another program started. The phone's
// close-down runs it last, so that no program's thread still runs when the phone's own
// objects go.
void close_remaining_programs();

// A program's own way to end: a second start of `path` with `command_line` tells the running
// one to quit; one that has not ended within `limit_ms` is closed as above. A program that has
// ended already is only forgotten. `program` is emptied.
void end_through_second_start(const char16_t* path, WCHAR* command_line, PROCESS_INFORMATION& program,
                              DWORD limit_ms);

}  // namespace phone
