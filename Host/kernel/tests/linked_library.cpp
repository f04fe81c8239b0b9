// A library for the loader tests that a program links by import: it counts the calls made to
// it, in one global for every process that has it.
#include <windows.h>

namespace {
LONG calls = 0;
}

extern "C" LONG linked_call() { return InterlockedIncrement(&calls); }
