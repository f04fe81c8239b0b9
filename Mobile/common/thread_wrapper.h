// The thread wrapper of the shared source.
#pragma once

#include <windows.h>

// Starts `start` on a new thread at once (no security attributes, the default stack), passing
// `parameter`, and stores the thread's identifier through `thread_id` when it is given.
// Returns the thread's handle, which the caller closes; null on failure.
HANDLE create_thread(LPTHREAD_START_ROUTINE start, DWORD* thread_id, LPVOID parameter);
