// libFuzzer target of the hot keys' loading at start-up: which of the user's and the defaults
// folder's hot-key and keyboard files apply to a layout and set, the fallback to layout A set
// 1 and the conversion of the older single file, the files read into the command table and
// the layout's default keys given with their conflicts resolved. The bindings are freed after
// each input.
// Input: a choice byte (bits 0-3: the layout, by its letter from A; bits 4-5: the set 1, 2, 3 or
// any; bit 6: the default keys forced; bit 7: the settings name no set yet, so that the older
// file is converted), then files as tools/fuzz/placed_files.h lays them: placement bit 0 the
// defaults folder, else the settings folder; bits 1-2 the file: the layout and set's hot-key
// file, its keyboard file, layout A set 1's hot-key file (its keyboard file with bit 3), or
// the older single file of the settings folder.
// The installed prompt file is loaded first, from the folder HOTKEY_LOADING_FUZZ_LANGUAGE names:
// a layout is known by its prompt, and without it every layout would be the first of the table.
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <host/device_root.h>

#include <filesystem>
#include <string>

#include "../../../../tools/fuzz/placed_files.h"
#include "atlas_files.h"
#include "command_table.h"
#include "hotkey_files.h"
#include "language_prompts.h"
#include "reader_settings.h"

namespace {

constexpr int reader_language = 44;
constexpr size_t most_files = 6;
std::string device_root;

void empty_folders() {
  for (const char* folder : {"/Settings", "/Defaults"}) {
    std::filesystem::remove_all(device_root + folder);
    std::filesystem::create_directories(device_root + folder);
  }
}

// The device path a placement names for that layout and set.
void placed_path(WCHAR* path, uint8_t placement, const KEYBOARD_LAYOUT* layout, int set) {
  int in_defaults = placement & 1;
  WCHAR hotkeys[MAX_PATH], keyboard[MAX_PATH];
  switch ((placement >> 1) & 3) {
    case 0:
    case 1:
      hotkey_file_name(hotkeys, MAX_PATH, in_defaults, layout, set, reader_language, keyboard);
      wcscpy(path, (placement & 2) ? keyboard : hotkeys);
      return;
    case 2:
      hotkey_file_name(hotkeys, MAX_PATH, in_defaults, keyboard_layout(0), 1, reader_language,
                       keyboard);
      wcscpy(path, (placement & 8) ? keyboard : hotkeys);
      return;
    default:
      _snwprintf(path, MAX_PATH, u"%s\\syv%05d.hk0", settingspath, reader_language);
      return;
  }
}

// The installed prompts of the reader's language, copied into the device root and loaded.
void load_installed_prompts() {
  const char* folder = getenv("HOTKEY_LOADING_FUZZ_LANGUAGE");
  if (folder == nullptr) {
    fprintf(stderr, "HOTKEY_LOADING_FUZZ_LANGUAGE must name the installed language folder\n");
    abort();
  }
  std::filesystem::create_directories(device_root + "/Language");
  std::filesystem::copy_file(std::string(folder) + "/PRO00044.INI",
                             device_root + "/Language/PRO00044.INI");
  if (load_prompts_for_language(reader_language, u"\\Language") <= 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/hotkey_loading_fuzz_XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  host::set_device_root(folder);
  device_root = folder;
  wcscpy(settingspath, u"\\Settings");
  wcscpy(defaultspath, u"\\Defaults");
  custom_settingspath = 1;
  load_installed_prompts();
  set_hotkey_command_table(command_table(), COMMAND_TABLE_ROWS);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  empty_folders();
  const KEYBOARD_LAYOUT* layout = keyboard_layout(data[0] & 15);
  static const int sets[] = {1, 2, 3, -1};
  int set = sets[(data[0] >> 4) & 3];
  for (const fuzz_files::PlacedFile& file : fuzz_files::placed_files(data, size, 1, most_files)) {
    WCHAR path[MAX_PATH];
    placed_path(path, file.placement, layout, set);
    fuzz_files::write_device_file(path, file.bytes);  // a name with a wildcard makes none
  }
  reader_settings = new ReaderSettings;
  reader_settings->global.system_language = reader_language;
  reader_settings->global.keyboard_lang = reader_language;
  reader_settings->global.hotkey_set = (data[0] & 0x80) ? 0 : 1;
  load_hotkeys((data[0] >> 6) & 1, layout, set, reader_language);
  HOTKEY_COMMAND* rows = command_table();
  for (int index = 0; index < COMMAND_TABLE_ROWS; ++index) free_bindings(rows[index]);
  delete reader_settings;
  reader_settings = nullptr;
  return 0;
}
