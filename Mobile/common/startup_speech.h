// Start-up problems said aloud: the phone's user may not see a message box, so whatever cannot
// start says why through the speech server (started when none runs), as a client of its own on a
// thread of its own, and waits until it has been said. Where nothing can speak (no server, no
// synthesiser) the phone plays its error sound instead.
#pragma once

#include <windows.h>

// Says `text` once; true when a synthesiser took it, false when the error sound was played.
bool say_startup_problem(const WCHAR* text);

// What is wrong with a file that could not be used, in the words of a message: "missing" (nothing
// there), "unreadable" (a folder in its place, or it cannot be opened) or "damaged" (there and
// readable, its contents unusable).
const WCHAR* file_fault(const WCHAR* path);
