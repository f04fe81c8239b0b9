// Marks a point of a benchmark's run for the instruction-marks plugin (instruction_marks.c),
// which notes the instructions all threads ran up to it. The marker is a system call that no
// kernel knows: run natively it fails at once with ENOSYS and costs next to nothing.
#pragma once

#include <stdint.h>
#include <sys/syscall.h>
#include <unistd.h>

// Must match MARKER_SYSCALL and the requests (WATCH_REQUEST, LEAVE_OUT_REQUEST, KEEP_REQUEST,
// WHOLE_REQUEST, BENEATH_REQUEST) of the plugin.
constexpr long instruction_marker_syscall = 0x7A11;
constexpr unsigned instruction_watch_request = 0xFFFFFFFFu;
constexpr unsigned instruction_leave_out_request = 0xFFFFFFFEu;
constexpr unsigned instruction_keep_request = 0xFFFFFFFDu;
constexpr unsigned instruction_whole_request = 0xFFFFFFFCu;
constexpr unsigned instruction_beneath_request = 0xFFFFFFFBu;

inline void mark_instructions(unsigned label) { syscall(instruction_marker_syscall, label); }

// Asks the plugin to mark `label` each time any thread runs the instruction at `address` (a
// function's entry), from now on.
inline void watch_instructions(const void* address, unsigned label) {
  syscall(instruction_marker_syscall, instruction_watch_request, address, label);
}

// From now on, every thread that runs code in [low, high) is left out of the totals (from that
// moment; what it ran before stays counted), except for the code that
// count_code_on_every_thread names.
inline void leave_out_threads_running(uintptr_t low, uintptr_t high) {
  syscall(instruction_marker_syscall, instruction_leave_out_request, low, high);
}

// Code in [low, high) counts on every thread, also on those left out.
inline void count_code_on_every_thread(uintptr_t low, uintptr_t high) {
  syscall(instruction_marker_syscall, instruction_keep_request, low, high);
}

// A call into code in [low, high) from outside it counts on every thread, also on those left
// out, with everything it calls, until it returns (a single function: low its entry, high one
// past it).
inline void count_calls_whole(uintptr_t low, uintptr_t high) {
  syscall(instruction_marker_syscall, instruction_whole_request, low, high);
}

// What a call counted whole calls in [low, high) is left out until that call returns.
inline void leave_out_calls_beneath(uintptr_t low, uintptr_t high) {
  syscall(instruction_marker_syscall, instruction_beneath_request, low, high);
}

// The marks of a stretch priced many times over (one round of a benchmark's loop, pauses left
// out): count_instructions.sh takes the median of the instructions from each begin to the end
// after it.
constexpr unsigned stretch_begin_mark = 1;
constexpr unsigned stretch_end_mark = 2;
inline void mark_stretch_begins() { mark_instructions(stretch_begin_mark); }
inline void mark_stretch_ends() { mark_instructions(stretch_end_mark); }
