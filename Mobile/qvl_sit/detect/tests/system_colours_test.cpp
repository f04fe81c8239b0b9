// The snapshot of the system colours: the platform's colours by index with the highest valid
// one, the shell colour scheme from the registry, refreshing on a colour change and writing
// the kept colours back.
#include <gtest/gtest.h>

#include <host/registry_store.h>
#include <testing/build_paths.h>
#include <winreg.h>

#include <fstream>
#include <sstream>
#include <string>

#include "colour_conversion.h"
#include "system_colours.h"

namespace {

constexpr int FLAG = 0x40000000;

const WCHAR* const scheme_key = u"Software\\Microsoft\\Color";

void set_scheme(const DWORD* colours, DWORD count) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, scheme_key, 0, nullptr, 0, 0, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  RegSetValueExW(key, u"ShColor", 0, REG_BINARY, reinterpret_cast<const BYTE*>(colours),
                 count * sizeof(DWORD));
  RegCloseKey(key);
}

void remove_scheme() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, scheme_key, 0, 0, &key) != ERROR_SUCCESS) return;
  RegDeleteValueW(key, u"ShColor");
  RegCloseKey(key);
}

class SystemColours : public ::testing::Test {
 protected:
  void SetUp() override {
    remove_scheme();
    window_colour_ = GetSysColor(COLOR_WINDOW);
  }
  void TearDown() override {
    int index = COLOR_WINDOW;
    COLORREF colour = window_colour_;
    SetSysColors(1, &index, &colour);
    remove_scheme();
  }
  COLORREF window_colour_ = 0;
};

TEST_F(SystemColours, TheColoursThePlatformHasUpToTheHighestIndex) {
  load_system_colours();
  refresh_system_colours();
  EXPECT_EQ(sysc.count, 71);
  EXPECT_EQ(sysc.highest_index, C_SYS_COLORS - 1);
  for (int index = 0; index < 71; ++index) {
    if (index < C_SYS_COLORS)
      EXPECT_EQ(sysc.colours[index], convert_colour(GetSysColor(index | FLAG))) << index;
    else
      EXPECT_EQ(sysc.colours[index], MODEL_NO_COLOUR) << index;
  }
  EXPECT_EQ(sysc.named[SLOT_WHITE], convert_colour(RGB(255, 255, 255)));
  EXPECT_EQ(sysc.named[SLOT_BUTTON_SHADOW], sysc.colours[16]);
  for (DWORD colour : sysc.shell) EXPECT_EQ(colour, MODEL_NO_COLOUR);
}

TEST_F(SystemColours, TheShellSchemeIsTakenAsFarAsItGoes) {
  const DWORD scheme[3] = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
  set_scheme(scheme, 3);
  load_system_colours();
  refresh_system_colours();
  for (int i = 0; i < 41; ++i)
    EXPECT_EQ(sysc.shell[i], i < 3 ? convert_colour(scheme[i]) : MODEL_NO_COLOUR) << i;

  DWORD long_scheme[50];
  for (DWORD i = 0; i < 50; ++i) long_scheme[i] = RGB(i, i, i);
  set_scheme(long_scheme, 50);
  refresh_system_colours();
  for (int i = 0; i < 41; ++i) EXPECT_EQ(sysc.shell[i], convert_colour(long_scheme[i])) << i;
}

TEST_F(SystemColours, AColourChangeRefreshesAndRestoringWritesTheKeptColoursBack) {
  load_system_colours();
  refresh_system_colours();
  int index = COLOR_WINDOW;
  COLORREF changed = RGB(10, 20, 30);
  ASSERT_TRUE(SetSysColors(1, &index, &changed));
  on_system_colour_change();
  EXPECT_EQ(sysc.colours[5], convert_colour(changed));
  EXPECT_EQ(sysc.named[SLOT_WINDOW], convert_colour(changed));

  COLORREF other = RGB(99, 99, 99);
  ASSERT_TRUE(SetSysColors(1, &index, &other));
  restore_system_colours();
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), changed);
}

TEST_F(SystemColours, ThePhonesRegistryHoldsAFullShellScheme) {
  std::ifstream file(std::string(PHONE_SOURCE_DIR) + "/data/registry.txt");
  std::stringstream text;
  text << file.rdbuf();
  ASSERT_TRUE(host::registry_seed(text.str()).ok());
  load_system_colours();
  refresh_system_colours();
  for (DWORD colour : sysc.shell) EXPECT_NE(colour, MODEL_NO_COLOUR);
  EXPECT_EQ(sysc.shell[0], convert_colour(RGB(255, 255, 255)));
  EXPECT_EQ(sysc.shell[40], convert_colour(RGB(128, 0, 0)));
}

}  // namespace
