// Reading a map file: the magic, then items until the map section closes. Sections are kept
// on a stack of MAP_READER_DEPTH entries; deeper ones are skipped whole. A file that ends
// before its map section closes gives no map, so a damaged file never replaces one.
#include <string.h>
#include <wchar.h>

#include "atlas_files.h"
#include "atlas_locks.h"
#include "detect_atlas.h"
#include "map_file_reader.h"
#include "map_files.h"

namespace {

constexpr char atlas_magic[4] = {'A', 'T', 'L', '!'};

bool has_magic(void* file) {
  char magic[sizeof atlas_magic];
  return ReadFromFile(file, magic, sizeof magic) && memcmp(magic, atlas_magic, sizeof magic) == 0;
}

void skip_section(MAP_READER* reader) {
  dump_section_skipped(reader->depth);
  ReadSkipSection(reader->file);
}

void open_or_skip(MAP_READER* reader, WORD id) {
  dump_section_line(id, reader->depth);
  if (reader->depth >= MAP_READER_DEPTH) {
    ++reader->skipped_deep;
    skip_section(reader);
    return;
  }
  if (!open_map_section(reader, id)) {
    skip_section(reader);
    return;
  }
  reader->stack[reader->depth++] = id;
  dumpindent = reader->depth;
}

// 0 when the read ends here.
bool close_innermost(MAP_READER* reader) {
  if (reader->depth == 0) return false;
  WORD id = reader->stack[--reader->depth];
  dumpindent = reader->depth;
  close_map_section(reader, id);
  return reader->depth != 0;
}

void read_items(MAP_READER* reader) {
  while (!reader->abandoned) {
    WORD id = ReadSection(reader->file);
    if (fileerror(reader->file)) return;
    if (id == 0) {
      if (!close_innermost(reader)) return;
    } else if (id < first_field_id) {
      open_or_skip(reader, id);
    } else {
      read_map_field(reader, id);
    }
  }
}

bool later(const FILETIME& a, const FILETIME& b) { return CompareFileTime(&a, &b) > 0; }

// The map of a read, or null when the read gave none; a map that is not kept is deleted.
Detect_Atlas* result_of(MAP_READER* reader) {
  Detect_Atlas* map = reader->map;
  if (map == nullptr) return nullptr;
  bool kept = reader->map_closed && !reader->abandoned &&
              (reader->existing == nullptr ||
               later(map->time_changed, reader->existing->time_of_default));
  if (!kept) {
    delete map;
    return nullptr;
  }
  if (reader->narrow_class_read && !reader->wide_class_read) map->set_changed();
  map->file_version = 1;
  return map;
}

Detect_Atlas* read_open_file(void* file, const WCHAR* name, DWORD kinds, int from_defaults,
                             Atlas* existing) {
  MAP_READER reader = {};
  reader.file = file;
  reader.file_name = name;
  reader.kinds = kinds;
  reader.from_defaults = from_defaults;
  reader.existing = existing;
  reader.context_index = -1;
  if (!has_magic(file)) return nullptr;
  int indent = dumpindent;
  dumpindent = 0;
  read_items(&reader);
  dumpindent = indent;
  return result_of(&reader);
}

}  // namespace

int is_plain_map_file_name(const WCHAR* name) {
  if (name == nullptr || name[0] == 0) return 0;
  if (wcslen(name) >= ATLAS_FILE_NAME_LENGTH) return 0;
  if (wcschr(name, u'\\') != nullptr || wcschr(name, u'/') != nullptr) return 0;
  return wcsstr(name, u"..") == nullptr;
}

Detect_Atlas* load_detect_atlas_file(const WCHAR* folder, const WCHAR* name, DWORD kinds,
                                     int from_defaults, Atlas* existing) {
  if (!is_plain_map_file_name(name)) return nullptr;
  DetectLockHold hold(true);
  WCHAR* path = build_atlas_path(folder, name);
  void* file = path != nullptr ? FastOpenFileRead(path) : FAST_FILE_INVALID;
  free_atlas_path(&path);
  if (file == FAST_FILE_INVALID) return nullptr;
  Detect_Atlas* map = read_open_file(file, name, kinds, from_defaults, existing);
  FastCloseFile(file);
  return map;
}
