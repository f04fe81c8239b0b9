// The reader window's words that the situation stages read and write: the situation counter,
// the pending command of the popup menu, the repeat words, the pause and the key-caused mark,
// and the reader mode bits of the keyboard modes.
#pragma once

#include <windows.h>

extern DWORD situation_counter;     // situations installed since the base last shifted
extern DWORD pending_command;       // an operation left to run with the next situation (0: none)
extern DWORD pending_command_time;  // its tick count
extern DWORD repeat_count;
extern DWORD last_command;
extern int paused;              // situations are handed back unread while set
extern int situation_from_key;  // the situation was caused by a key
extern DWORD reader_mode;       // the reader mode bits of the keyboard modes

// Reader mode bits the focus stages set.
constexpr DWORD READER_MODE_READING_CURSOR = 0x2;
constexpr DWORD READER_MODE_CURSOR_KEYS = 0x400;
constexpr DWORD READER_MODE_MODE11_BITS = 0x800 | 0x40;
