// Command-use statistics ("-kstats"): a count per command id, added at reader stop to
// "STATS_syv.INI" under the commands' spoken names.
#include <string.h>
#include <wchar.h>

#include "hotkey_files.h"
#include "ini_profile.h"
#include "qvl_pro_s.h"

namespace {

constexpr WCHAR STATISTICS_SECTION[] = u"KEY_STATS";

DWORD use_counts[KEY_STATISTICS_IDS];
int statistics_on = 0;

}  // namespace

void set_key_statistics(int on) {
  statistics_on = on;
  memset(use_counts, 0, sizeof use_counts);
}

void count_command_use(DWORD command_id) {
  if (statistics_on && command_id < KEY_STATISTICS_IDS) ++use_counts[command_id];
}

DWORD command_use_count(DWORD command_id) {
  return command_id < KEY_STATISTICS_IDS ? use_counts[command_id] : 0;
}

void save_key_statistics(const WCHAR* folder) {
  if (!statistics_on || folder == nullptr) return;
  WCHAR path[MAX_PATH];
  _snwprintf(path, MAX_PATH, u"%s\\STATS_syv.INI", folder);
  path[MAX_PATH - 1] = 0;
  for (int index = 0; index < hotkey_command_table.count; ++index) {
    const HOTKEY_COMMAND& row = hotkey_command_table.rows[index];
    DWORD id = row.command_id;
    if (id == 0 || id >= KEY_STATISTICS_IDS || row.prompt >= NO_PROMPT) continue;
    const WCHAR* name = qvlpro_GetPromptW(static_cast<int>(row.prompt));
    if (name == nullptr || name[0] == 0 || use_counts[id] == 0) continue;
    int sum = ReadIniInt(STATISTICS_SECTION, name, 0, path) + static_cast<int>(use_counts[id]);
    WCHAR value[16];
    _snwprintf(value, 16, u"%d", sum);
    value[15] = 0;
    WriteIniString(STATISTICS_SECTION, name, value, path);
    use_counts[id] = 0;
  }
}
