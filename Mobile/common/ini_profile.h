// Profile (INI) files: sections of "key=value" lines in UTF-16 files with a byte-order mark
// or 8-bit files in the current code page. The platform has no profile functions.
#pragma once

#include <windows.h>

// The value of `key` in `section` (the default when there is none), cut to `size` - 1
// characters; the number of characters placed in `buffer`. Without a key: the section's key
// names; without a section: the section names; each name zero-terminated and one more zero
// at the end (the result then counts the characters before that last zero).
DWORD ReadIniString(LPCWSTR section, LPCWSTR key, LPCWSTR default_value, LPWSTR buffer,
                    DWORD size, LPCWSTR file);
// The leading decimal number of the value (0 when there is none), `default_value` when the
// key is missing.
int ReadIniInt(LPCWSTR section, LPCWSTR key, int default_value, LPCWSTR file);
// Sets `key` in `section` to `value`, adding the section or the key where missing. The file
// keeps its form. Non-zero when the file was replaced; 0 (the old file untouched) otherwise.
BOOL WriteIniString(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file);
// Sets each of the `count` keys of `section` to its value (a null value as an empty one), in
// order, as that many WriteIniString calls would, with one reading and one replacing of the
// file. Non-zero when the file was replaced; 0 (the old file untouched) otherwise.
BOOL WriteIniStrings(LPCWSTR section, const LPCWSTR* keys, const LPCWSTR* values, DWORD count,
                     LPCWSTR file);
