// Loading a language's prompt file: "%s\PRO%05d.INI" in a folder (prefix KOV for file type
// 1, VUD for type 2), UTF-16 with the byte-order mark FF FE or else 8-bit text in the ANSI
// code page, mapped whole and matched label by label.
#pragma once

#include <windows.h>

// The file's path into `path` of MAX_PATH units; false when the folder is null or too long.
bool prompt_file_path(WCHAR* path, int language, const WCHAR* folder, int type);

// Loads the file into a fresh set of prompts and returns the number of prompts set. When the
// file cannot be opened or mapped, or sets no prompt, returns 0 and the prompts loaded
// before stay in place.
int load_prompt_file(int language, const WCHAR* folder, int type);

// 1 when the file exists, holds at least two bytes and begins with FF FE; else 0.
int is_unicode_prompt_file(int language, const WCHAR* folder, int type);
