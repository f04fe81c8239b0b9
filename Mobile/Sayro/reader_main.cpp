// The reader program's entry.
#include <windows.h>

// FIXME: the program's start-up and message loop are still to be built; until then the
// entry returns at once.
extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) { return 0; }
