// The platform's version information: GetVersionExW and its record.
#pragma once

#include <stddef.h>

#include "platform/types.h"

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
#define VER_PLATFORM_WIN32_CE 3

typedef struct _OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
} OSVERSIONINFOW, *POSVERSIONINFOW, *LPOSVERSIONINFOW;
static_assert(sizeof(OSVERSIONINFOW) == 276, "OSVERSIONINFOW layout");
static_assert(offsetof(OSVERSIONINFOW, dwPlatformId) == 16, "OSVERSIONINFOW layout");
static_assert(offsetof(OSVERSIONINFOW, szCSDVersion) == 20, "OSVERSIONINFOW layout");
typedef OSVERSIONINFOW OSVERSIONINFO;
typedef LPOSVERSIONINFOW LPOSVERSIONINFO;

// Fills the record whose first word holds its own size (276); any other size fails with
// ERROR_INVALID_PARAMETER and leaves the record as it was.
EXTERN_C BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW lpVersionInformation);
#define GetVersionEx GetVersionExW
