// The file name of a map made from its name, shared by the library's maps and the reader's
// application maps: only characters a file name may hold, and always room for the counter
// and the extension.
#pragma once

#include <windows.h>

// base + counter ("%02d"; none for 0) + "." + extension into `file_name` (ATLAS_FILE_NAME_LENGTH
// characters): characters below 32 or above 127 and < > : " / \ | ? * are dropped, and the
// base is shortened so that the rest fits.
void compose_atlas_file_name(WCHAR* file_name, const WCHAR* base, int number,
                             const WCHAR* extension);
// 1 when folder\file_name exists; 0 for an empty folder.
int atlas_file_exists(const WCHAR* folder, const WCHAR* file_name);
