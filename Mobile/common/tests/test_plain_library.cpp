// A library for the tests that loads but has no key-scan function.
#include <windows.h>

EXTERN_C BOOL DllMain(HANDLE, DWORD, LPVOID) { return TRUE; }
