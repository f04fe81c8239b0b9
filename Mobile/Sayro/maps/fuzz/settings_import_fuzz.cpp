// libFuzzer target of the settings import: arbitrary bytes received as a file and imported as
// the reader imports what the maintenance link hands it. The input's first byte chooses the
// file's name (a detection, graphic or application map, the system or menu settings, a scheme,
// a hot-key file, a map script, the update address), the second the folder it lies in (the
// import, settings or defaults folder, or one outside them); the rest is the file. The maps
// merged into the reader's lists are deleted after each input.
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stdlib.h>

#include <host/device_root.h>
#include <string>

#include "atlas_files.h"
#include "atlas_lists.h"
#include "fuzz_files.h"
#include "output_atlas.h"
#include "reader_pools.h"
#include "settings_files.h"
#include "settings_import.h"
#include "verbosity.h"

namespace {

const char16_t* const names[] = {
    u"fuzz.dtl",       u"fuzz.gdb",        u"fuzz.atl",       u"system.ucp",
    u"menu.ucp",       u"SYS00044.VS001",  u"SYS00044.VB001", u"syv00044.hkA1",
    u"fuzz.lua",       u"fuzz_prompts.ini", u"qvliupd.url",   u"fuzz.bin",
};
constexpr size_t name_count = sizeof names / sizeof names[0];

std::string root;
WCHAR import_path[MAX_PATH];
const char16_t* folders[4] = {};
const char* const linux_folders[4] = {nullptr, "/Settings", "/Defaults", "/Elsewhere"};

std::string linux_name(const char16_t* name) { return std::string(name, name + std::char_traits<char16_t>::length(name)); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/settings_import_fuzz_XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  host::set_device_root(folder);
  root = folder;
  CreateDirectoryW(u"\\Settings", nullptr);
  CreateDirectoryW(u"\\Defaults", nullptr);
  CreateDirectoryW(u"\\Elsewhere", nullptr);
  if (!import_folder(import_path, MAX_PATH)) abort();
  CreateDirectoryW(import_path, nullptr);
  wcscpy(settingspath, u"\\Settings");
  wcscpy(defaultspath, u"\\Defaults");
  custom_settingspath = 1;
  settings_folders = {u"\\Settings", u"\\Defaults", 1, 1, 0};
  folders[0] = import_path;
  folders[1] = u"\\Settings";
  folders[2] = u"\\Defaults";
  folders[3] = u"\\Elsewhere";
  pool_startup();
  setup_settings_tables();
  build_default_verbosity();
  reader_settings = new ReaderSettings;
  reader_settings->default_synth_user = new SynthUserSettings(nullptr, nullptr);
  reader_settings->default_synth_system = new SynthSystemSettings(nullptr, nullptr);
  return 0;
}

// The import folder's Linux path: the device root followed by the folder, backslashes turned.
std::string linux_folder(int index) {
  if (linux_folders[index] != nullptr) return root + linux_folders[index];
  std::string path = root;
  for (const WCHAR* at = import_path; *at != 0; ++at) path += *at == u'\\' ? '/' : static_cast<char>(*at);
  return path;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const char16_t* name = names[data[0] % name_count];
  int folder = data[1] % 4;
  std::string path = linux_folder(folder) + "/" + linux_name(name);
  write_fuzz_file(path, std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
  import_settings_folder(folders[folder], name);
  delete_atlas_list();
  delete_output_atlases();
  return 0;
}
