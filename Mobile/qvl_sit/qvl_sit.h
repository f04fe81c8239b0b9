// The situation library's C exports.
#pragma once

#include <windows.h>

// 2007, the build of the component libraries, for 0; 0 for anything else.
EXTERN_C LONG VersionCheck(short flag);

EXTERN_C BOOL DllMain(HANDLE module, DWORD reason, LPVOID reserved);
