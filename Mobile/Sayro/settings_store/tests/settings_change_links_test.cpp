// The settings-change links: without the reader's windows a change is only kept in the
// settings; installed links receive each call with its flag.
#include <gtest/gtest.h>

#include <vector>

#include "settings_change_links.h"

namespace {

std::vector<int> calls;

TEST(SettingsChangeLinks, InstalledLinksReceiveEachCall) {
  static const SETTINGS_CHANGE_LINKS links = {[] { calls.push_back(1); },
                                              [] { calls.push_back(2); },
                                              [](int flag) { calls.push_back(10 + flag); }};
  set_settings_change_links(&links);
  calls.clear();
  mark_settings_changed();
  mark_current_map_changed();
  apply_settings_and_refresh_menu(1);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 11}));
  set_settings_change_links(nullptr);
  mark_settings_changed();
  apply_settings_and_refresh_menu(0);
  EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
