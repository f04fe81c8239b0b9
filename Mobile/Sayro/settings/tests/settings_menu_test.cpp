#include <gtest/gtest.h>
#include "settings_menu.h"
TEST(SettingsMenu, Builds) { EXPECT_EQ(0, menu_id_allowed(20)); }
