// The rows of the built-in map tables: map name, file name, identity.
#pragma once

#include <windows.h>

struct BUILTIN_MAP {
  const WCHAR* name;
  const WCHAR* file_name;
  GUID guid;
};

constexpr int BUILTIN_DETECTION_MAPS = 45;
constexpr int BUILTIN_SETTINGS_MAPS = 2;

extern const BUILTIN_MAP builtin_detection_maps[BUILTIN_DETECTION_MAPS];
extern const BUILTIN_MAP builtin_settings_maps[BUILTIN_SETTINGS_MAPS];
