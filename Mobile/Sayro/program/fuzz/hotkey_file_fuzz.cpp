// libFuzzer target of the hot-key file reader: arbitrary bytes written as a hot-key file and
// read into the reader's command table, whose bindings are then written back as the user's
// files and freed. The input's first byte chooses, by bit 0, whether older records are
// accepted and, by bit 1, whether the maintenance dump is written; the rest is the file.
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <host/device_root.h>
#include <string>

#include "atlas_files.h"
#include "command_table.h"
#include "hotkey_files.h"

namespace {

std::string device_root;
WCHAR maintenance[] = u"fuzz";

void write_file(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr) abort();
  fwrite(data, 1, size, file);
  fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/hotkey_file_fuzz_XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  host::set_device_root(folder);
  device_root = folder;
  CreateDirectoryW(u"\\Settings", nullptr);
  wcscpy(settingspath, u"\\Settings");
  custom_settingspath = 1;
  set_hotkey_command_table(command_table(), COMMAND_TABLE_ROWS);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  write_file(device_root + "/Settings/fuzz.hk", data + 1, size - 1);
  special_access = (data[0] & 2) ? maintenance : nullptr;
  reset_key_names(true);
  read_hotkey_file(u"\\Settings\\fuzz.hk", data[0] & 1, nullptr);
  special_access = nullptr;
  write_hotkey_file(keyboard_layout(0), 1, 44);
  HOTKEY_COMMAND* rows = command_table();
  for (int index = 0; index < COMMAND_TABLE_ROWS; ++index) free_bindings(rows[index]);
  return 0;
}
