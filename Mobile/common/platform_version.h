// The platform version that the component libraries read when a process loads them.
#pragma once

#include <windows.h>

// The platform's version record; all version fields 0 when the platform gives none.
OSVERSIONINFOW read_platform_version();
