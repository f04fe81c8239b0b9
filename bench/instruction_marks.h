// Marks a point of a benchmark's run for the instruction-marks plugin (instruction_marks.c),
// which notes the instructions all threads ran up to it. The marker is a system call that no
// kernel knows: run natively it fails at once with ENOSYS and costs next to nothing.
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

// Must match MARKER_SYSCALL and WATCH_REQUEST of the plugin.
constexpr long instruction_marker_syscall = 0x7A11;
constexpr unsigned instruction_watch_request = 0xFFFFFFFFu;

inline void mark_instructions(unsigned label) { syscall(instruction_marker_syscall, label); }

// Asks the plugin to mark `label` each time any thread runs the instruction at `address` (a
// function's entry), from now on.
inline void watch_instructions(const void* address, unsigned label) {
  syscall(instruction_marker_syscall, instruction_watch_request, address, label);
}

// The marks of a stretch priced many times over (one round of a benchmark's loop, pauses left
// out): count_instructions.sh takes the median of the instructions from each begin to the end
// after it.
constexpr unsigned stretch_begin_mark = 1;
constexpr unsigned stretch_end_mark = 2;
inline void mark_stretch_begins() { mark_instructions(stretch_begin_mark); }
inline void mark_stretch_ends() { mark_instructions(stretch_end_mark); }
