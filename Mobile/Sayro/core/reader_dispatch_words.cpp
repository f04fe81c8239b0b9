// Stand-in definitions of the reader window's words; weak, so that the reader window's own
// definitions take their place once both are linked.
// FIXME: Drop this file when the reader window's words are defined by the reader window.
#include "reader_dispatch_words.h"

__attribute__((weak)) DWORD situation_counter = 0;
__attribute__((weak)) DWORD pending_command = 0;
__attribute__((weak)) DWORD pending_command_time = 0;
__attribute__((weak)) DWORD repeat_count = 0;
__attribute__((weak)) DWORD last_command = 0;
__attribute__((weak)) int paused = 0;
__attribute__((weak)) int situation_from_key = 0;
__attribute__((weak)) DWORD reader_mode = 0;
