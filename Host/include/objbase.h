// COM start-up of a thread and new GUIDs.
#pragma once

#include <windows.h>

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2

// Initialises COM for the calling thread: S_OK the first time, S_FALSE when the thread has
// it already; every success is matched by one CoUninitialize. A reserved pointer other than
// null fails with E_INVALIDARG.
EXTERN_C HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
EXTERN_C void WINAPI CoUninitialize(void);

// A new GUID (random, version 4): S_OK; E_INVALIDARG for a null pointer.
EXTERN_C HRESULT WINAPI CoCreateGuid(GUID* pguid);
