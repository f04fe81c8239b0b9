// The command-use statistics: counted only with "-kstats", added to "STATS_syv.INI" under the
// commands' spoken names at each reader stop.
#include <string>

#include "hotkey_fixture.h"
#include "ini_profile.h"

namespace hotkey_test {
namespace {

using KeyStatistics = HotkeyTest;

int stored(const WCHAR* name) { return ReadIniInt(u"KEY_STATS", name, -1, u"\\Lang\\STATS_syv.INI"); }

TEST_F(KeyStatistics, TwoRunsAddTheirCounts) {
  for (int run = 0; run < 2; ++run) {
    set_key_statistics(1);
    for (int use = 0; use < 3; ++use) count_command_use(ID_HOME);
    count_command_use(ID_SMART_1);
    count_command_use(ID_LAYOUT_B);  // no spoken name: not saved
    count_command_use(KEY_STATISTICS_IDS);  // out of range: not counted
    EXPECT_EQ(command_use_count(ID_HOME), 3u);
    save_key_statistics(u"\\Lang");
    EXPECT_EQ(command_use_count(ID_HOME), 0u);
  }
  EXPECT_EQ(stored(u"Home"), 6);
  EXPECT_EQ(stored(u"Phone key 1"), 2);
  EXPECT_EQ(stored(u"Back"), -1);  // never used: no key
  set_key_statistics(0);
}

TEST_F(KeyStatistics, NothingCountedWithoutTheSwitch) {
  set_key_statistics(0);
  count_command_use(ID_HOME);
  EXPECT_EQ(command_use_count(ID_HOME), 0u);
  save_key_statistics(u"\\Lang");
  EXPECT_FALSE(device_file_exists("Lang/STATS_syv.INI"));
}

}  // namespace
}  // namespace hotkey_test
