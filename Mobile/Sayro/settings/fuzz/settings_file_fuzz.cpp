// libFuzzer target of the settings-file reader: arbitrary bytes written as a settings file
// and read into a fresh settings object, as the reader reads its three files. The input's
// first byte chooses the main section expected (0: the system file, 1: the controls file,
// 2: the menu file, by its value modulo 3) and, with bit 7, the maintenance mode with its
// text dump; the rest is the file. Each object is deleted after the read, so that entries
// left half-linked show up to the sanitizer.
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake). With SETTINGS_FILE_FUZZ_SEEDS set
// to a folder, the first start writes a controls, a system and a menu file there, made by the
// writers.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <host/device_root.h>
#include <string>

#include "fuzz_files.h"
#include "heap_strings.h"
#include "reader_pools.h"
#include "settings_files.h"
#include "verbosity.h"

namespace {

constexpr WORD expected_sections[] = {SECTION_SYSTEM_UCP, SECTION_UCP, SECTION_MENU_UCP};
std::string settings_file;  // the Linux path of "\Settings\fuzz.ucp"

// A settings object with an entry of every kind, written by both writers.
void write_seeds(const std::string& folder, const std::string& root) {
  ReaderSettings* settings = reader_settings;
  auto* synth = new SynthUserSettings(&settings->synth_users_head, &settings->synth_users_tail);
  auto* voice = new SynthVoice(&synth->voices_head, &synth->voices_tail);
  SetString(&voice->name, u"Anna");
  voice->len = 2;
  voice->vblock = new DWORD[2]{50, 60};
  auto* adjust = new LangAdjust(&synth->adjusts_head, &synth->adjusts_tail);
  adjust->num_lang_adjust = 1;
  adjust->lang_adjust = new DWORD[2]{0x40000001, 44};
  new BrailleUserSettings(&settings->braille_users_head, &settings->braille_users_tail);
  new DetectFilterCPItem(&settings->filter_bindings_head, &settings->filter_bindings_tail);
  auto* action = new Action(&settings->user_actions_head, &settings->user_actions_tail);
  action->record.id = 12;
  new Operation(&action->operations_head, &action->operations_tail);
  new Action(&settings->default_actions_head, &settings->default_actions_tail);
  new BrailleSystemSettings(&settings->braille_systems_head, &settings->braille_systems_tail);
  controls_changed = 1;
  write_controls_ucp(settings);
  write_system_ucp(u"system.ucp", settings);
  write_fuzz_file(folder + "/controls",
                  '\x01' + read_fuzz_file(root + "/Settings/controls.ucp"));
  write_fuzz_file(folder + "/system", '\x80' + read_fuzz_file(root + "/Defaults/system.ucp"));
  // The menu: a root with two items, the first with one of its own.
  const unsigned char menu[] = {2,    'U', 'C', 'P', '!', 0x3b, 0, 0x3a, 0, 0xbb, 0x0a,
                                4,    1,   0,   0,   0,   0x3a, 0, 0x3a, 0, 0,    0,
                                0,    0,   0x3a, 0,  0,   0,    0, 0,    0, 0};
  write_fuzz_file(folder + "/menu",
                  std::string(reinterpret_cast<const char*>(menu), sizeof menu));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/settings_file_fuzz_XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  host::set_device_root(folder);
  std::string root = folder;
  CreateDirectoryW(u"\\Settings", nullptr);
  CreateDirectoryW(u"\\Defaults", nullptr);
  settings_file = root + "/Settings/fuzz.ucp";
  settings_folders = {u"\\Settings", u"\\Defaults", 1, 1, 0};
  pool_startup();
  setup_settings_tables();
  build_default_verbosity();
  if (const char* seeds = getenv("SETTINGS_FILE_FUZZ_SEEDS")) {
    reader_settings = new ReaderSettings;
    write_seeds(seeds, root);
    delete reader_settings;
    reader_settings = nullptr;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  write_fuzz_file(settings_file, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  settings_folders.maintenance = (data[0] & 0x80) != 0;
  reader_settings = new ReaderSettings;
  reader_settings->default_synth_user = new SynthUserSettings(nullptr, nullptr);
  reader_settings->default_synth_system = new SynthSystemSettings(nullptr, nullptr);
  read_ucp_file(u"fuzz.ucp", u"\\Settings", expected_sections[(data[0] & 0x7F) % 3]);
  delete reader_settings;
  reader_settings = nullptr;
  return 0;
}
