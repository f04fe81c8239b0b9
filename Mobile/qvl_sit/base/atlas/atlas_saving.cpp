// The folders of maps, the files they are written to, and the library's save pass over its
// detection and graphic maps (the policy itself: atlas_save_policy.cpp).
#include <string.h>

#include "atlas_files.h"
#include "atlas_lists.h"
#include "detect_atlas.h"
#include "map_files.h"
#include "tagged_files.h"

WCHAR settingspath[ATLAS_FOLDER_LENGTH] = {};
WCHAR defaultspath[ATLAS_FOLDER_LENGTH] = {};
DWORD custom_settingspath = 0;
WCHAR quorvelpath[ATLAS_FOLDER_LENGTH] = {};
WCHAR* quorvel_flag = nullptr;
WCHAR* special_access = nullptr;
WCHAR detectext[ATLAS_EXTENSION_LENGTH] = u"dtl";
WCHAR graphicext[ATLAS_EXTENSION_LENGTH] = u"gdb";

namespace {

constexpr char atlas_magic[4] = {'A', 'T', 'L', '!'};

int save_list(List2* head) {
  int written = 0;
  for (List2* element = head; element != nullptr; element = element->next)
    if (save_atlas(static_cast<Atlas*>(element))) written = 1;
  return written;
}

}  // namespace

WCHAR* build_atlas_path(const WCHAR* folder, const WCHAR* name) {
  if (folder == nullptr || name == nullptr) return nullptr;
  size_t length = wcslen(folder) + 1 + wcslen(name) + 1;
  auto* path = new (std::nothrow) WCHAR[length];
  if (path == nullptr) return nullptr;
  wcscpy(path, folder);
  wcscat(path, u"\\");
  wcscat(path, name);
  return path;
}

void free_atlas_path(WCHAR** path) {
  delete[] *path;
  *path = nullptr;
}

int write_atlas_file(Atlas* map, const WCHAR* folder) {
  WCHAR* path = build_atlas_path(folder, map->file_name);
  void* file = path != nullptr ? FastOpenFileWrite(path, 0) : FAST_FILE_INVALID;
  free_atlas_path(&path);
  if (file == FAST_FILE_INVALID) return 0;
  WriteToFile(file, atlas_magic, sizeof atlas_magic);
  map->Save(file);
  return FastCloseFileWrite(file);
}

int save_changed_detect_atlases_now() {
  int detection_written = save_list(detect_atlas_head);
  int graphic_written = save_list(gfx_atlas_head);
  atlas_first_save_done = 1;
  if (graphic_written) return 3;
  return detection_written ? 2 : 0;
}
