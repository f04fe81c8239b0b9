// A profile file read once, for a reader that looks many values up in the same file: the
// lookups answer as ReadIniString (ini_profile.h) on the file as it was read, without reading
// it again.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct IniText {
  bool opened = false;                // false: the file did not open (every lookup defaults)
  std::vector<std::u16string> lines;  // each with its line end, as the file holds it
};

// Reads `file` whole; an unreadable file gives an IniText that is not opened. Memory running out
// gives one that is not opened too, with ERROR_NOT_ENOUGH_MEMORY.
IniText ReadIniText(LPCWSTR file);
// ReadIniString on a file read by ReadIniText.
DWORD ReadIniStringFrom(const IniText& text, LPCWSTR section, LPCWSTR key, LPCWSTR default_value,
                        LPWSTR buffer, DWORD size);
