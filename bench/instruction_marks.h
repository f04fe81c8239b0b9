// Marks a point of a benchmark's run for the instruction-marks plugin (instruction_marks.c),
// which notes the instructions all threads ran up to it. The marker is a system call that no
// kernel knows: run natively it fails at once with ENOSYS and costs next to nothing.
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

// Must match MARKER_SYSCALL of the plugin.
constexpr long instruction_marker_syscall = 0x7A11;

inline void mark_instructions(unsigned label) { syscall(instruction_marker_syscall, label); }
