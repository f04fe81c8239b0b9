// A map's file name from its name (atlas_file_names.h). Compiled into the library and into
// the reader.
#include "atlas_file_names.h"

#include <stdio.h>
#include <string.h>

#include "atlas_files.h"
#include "detect_atlas.h"

namespace {

constexpr WCHAR forbidden_characters[] = u"<>:\"/\\|?*";
constexpr int SUFFIX_LENGTH = 32;

bool kept_in_file_name(WCHAR c) {
  return c >= 32 && c <= 127 && wcschr(forbidden_characters, c) == nullptr;
}

// Copies the characters a file name may hold, at most `room` of them.
int clean_into(WCHAR* out, const WCHAR* text, int room) {
  int length = 0;
  for (; *text != 0 && length < room; ++text)
    if (kept_in_file_name(*text)) out[length++] = *text;
  out[length] = 0;
  return length;
}

}  // namespace

void compose_atlas_file_name(WCHAR* file_name, const WCHAR* base, int number,
                             const WCHAR* extension) {
  WCHAR suffix[SUFFIX_LENGTH] = {};
  if (number != 0) swprintf(suffix, u"%02d", number);
  wcscat(suffix, u".");
  int length = wcslen(suffix);
  clean_into(suffix + length, extension, SUFFIX_LENGTH - 1 - length);
  int room = ATLAS_FILE_NAME_LENGTH - 1 - static_cast<int>(wcslen(suffix));
  int base_length = clean_into(file_name, base, room);
  wcscpy(file_name + base_length, suffix);
}

int atlas_file_exists(const WCHAR* folder, const WCHAR* file_name) {
  if (folder[0] == 0) return 0;
  WCHAR* path = build_atlas_path(folder, file_name);
  int exists = path != nullptr && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
  free_atlas_path(&path);
  return exists;
}
