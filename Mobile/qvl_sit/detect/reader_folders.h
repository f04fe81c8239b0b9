// The reader's folders, written by the reader before the maps are loaded: the user settings
// folder and the defaults folder, as device paths without a trailing backslash (empty: none).
#pragma once

#include <windows.h>

extern "C" {
extern WCHAR settingspath[MAX_PATH];
extern WCHAR defaultspath[MAX_PATH];
}
