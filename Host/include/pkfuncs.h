// Kernel calls of the platform that run code inside another process: a call made through
// PerformCallBack4 runs on the calling thread while that thread counts as a thread of the
// target process (its loads attach to that process, GetCurrentProcessId reports it).
#pragma once

#include "platform/types.h"

typedef struct _CALLBACKINFO {
  HANDLE hProc;   // the process to run in
  FARPROC pfn;    // called with pvArg0 and the three arguments of PerformCallBack4
  PVOID pvArg0;
} CALLBACKINFO, *PCALLBACKINFO;

// Calls pcbi->pfn(pcbi->pvArg0, arg1, arg2, arg3) inside pcbi->hProc and returns its result;
// 0 with ERROR_INVALID_HANDLE (or ERROR_INVALID_PARAMETER) when it cannot be called.
EXTERN_C DWORD WINAPI PerformCallBack4(CALLBACKINFO* pcbi, LPVOID arg1, LPVOID arg2,
                                       LPVOID arg3);
// A pointer valid in another process. All processes share one address space here.
EXTERN_C LPVOID WINAPI MapPtrToProcess(LPVOID lpv, HANDLE hProc);
EXTERN_C LPVOID WINAPI UnMapPtr(LPVOID lpv);
