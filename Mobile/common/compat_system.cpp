// Folders and the beep.
#include "compatibility.h"

BOOL ce_CreateDirectoryEx(LPCWSTR, LPCWSTR new_folder, LPSECURITY_ATTRIBUTES security) {
  return CreateDirectoryW(new_folder, security);
}

BOOL ce_Beep(DWORD, DWORD) { return MessageBeep(0); }
