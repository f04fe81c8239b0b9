// The application key codes from "app_keys.ini": the first section whose "PDA" pattern
// matches the device's OEM text gives the codes.
#include <stdio.h>
#include <stdlib.h>

#include "ini_profile.h"
#include "reader_program.h"
#include "patterns.h"
#include "system_info.h"

namespace {

constexpr DWORD INI_VALUE_CHARACTERS = 100;  // values are read as at most 99 characters
constexpr int MAX_SECTIONS = 10000;

// The number of the matching section, or 0 when none matched.
int matching_section(const WCHAR* file) {
  WCHAR oem[100] = {};
  get_oem_info(oem);
  for (int number = 1; number < MAX_SECTIONS; ++number) {
    WCHAR section[16];
    _snwprintf(section, 16, u"%d", number);
    WCHAR pattern[INI_VALUE_CHARACTERS] = {};
    ReadIniString(section, u"PDA", u"", pattern, INI_VALUE_CHARACTERS, file);
    if (pattern[0] == 0) return 0;
    if (MatchPattern(oem, pattern, nullptr)) return number;
  }
  return 0;
}

}  // namespace

void load_application_keys() {
  WCHAR file[MAX_PATH + 32];
  _snwprintf(file, MAX_PATH + 31, u"%s\\defaults\\app_keys.ini", program_state().program_folder);
  file[MAX_PATH + 31] = 0;
  int section_number = matching_section(file);
  WCHAR section[16];
  _snwprintf(section, 16, u"%d", section_number);
  for (int i = 0; i < APPLICATION_KEY_COUNT; ++i) {
    WCHAR key[4];
    _snwprintf(key, 4, u"%d", i);
    WCHAR value[INI_VALUE_CHARACTERS] = {};
    DWORD offset = static_cast<DWORD>(i);
    if (section_number != 0 &&
        ReadIniString(section, key, u"", value, INI_VALUE_CHARACTERS, file) > 0)
      offset = static_cast<DWORD>(ReadIniInt(section, key, i, file));
    qvl_systeminfo.application_keys[i] = APPLICATION_KEY_BASE + offset;
  }
}
