// Switches, message texts and the DRIVER_FAIL text.
#include "program_fixture.h"

#include "ini_profile.h"

namespace program_test {
namespace {

TEST(ZymSwitches, EachSwitchIsFoundAnywhereInEitherCase) {
  struct Case {
    const WCHAR* line;
    bool quit, configure, silent, load_disabled, no_drivers, all_in_process;
  };
  const Case cases[] = {
      {u"", false, false, false, false, false, false},
      {u"/Q /s", true, false, true, false, false, false},
      {u"x/cy", false, true, false, false, false, false},
      {u"/F /n /X", false, false, false, true, true, true},
      {u"q c s", false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    zym_reset_program();
    zym_read_switches(c.line);
    const ZymSwitches& core = zym_server().switches;
    EXPECT_EQ(zym_program().switches.quit, c.quit);
    EXPECT_EQ(zym_program().switches.configure, c.configure);
    EXPECT_EQ(core.silent, c.silent);
    EXPECT_EQ(core.load_disabled, c.load_disabled);
    EXPECT_EQ(core.no_drivers, c.no_drivers);
    EXPECT_EQ(core.all_in_process, c.all_in_process);
  }
  zym_reset_program();
}

TEST(ZymDriverFailText, OnlyTheFirstPercentSIsTheNameAndTheRestIsLiteral) {
  zym_reset_server();
  struct Case {
    const WCHAR* text;
    const WCHAR* expected;
  };
  const Case cases[] = {
      {u"", u"The Fluvane driver has been disabled after repeated crashes."},
      {u"%s %s %d %n", u"Fluvane %s %d %n"},
      {u"no name", u"no name"},
  };
  for (const Case& c : cases) {
    wcscpy(zym_server().texts[ZYM_TEXT_DRIVER_FAIL], c.text);
    WCHAR out[256];
    zym_driver_fail_text(u"Fluvane", out, 256);
    EXPECT_EQ(std::u16string(out), std::u16string(c.expected));
  }
  wcscpy(zym_server().texts[ZYM_TEXT_DRIVER_FAIL], u"%s driver");
  WCHAR small[8];
  zym_driver_fail_text(u"Fluvane", small, 8);
  EXPECT_EQ(std::u16string(small), u"Fluvane");
  zym_reset_server();
}

TEST_F(ProgramTest, TextsFileIsWrittenWhenMissingAndItsLineBreaksRead) {
  CreateDirectoryW(u"\\Program Files", nullptr);
  CreateDirectoryW(u"\\Program Files\\Quorvel", nullptr);
  CreateDirectoryW(u"\\Program Files\\Quorvel\\Zym", nullptr);
  WCHAR path[MAX_PATH];
  zym_texts_path(path);
  EXPECT_EQ(std::u16string(path), u"\\Program Files\\Quorvel\\Zym\\zym00044.ini");
  zym_load_texts(path);
  WCHAR read[ZYM_TEXT_CHARS];
  ReadIniString(u"ZYM", u"ZYMINSTALLED", u"?", read, ZYM_TEXT_CHARS, path);
  EXPECT_EQ(std::u16string(read), u"Zym Installed");
  EXPECT_EQ(std::u16string(zym_server_text(ZYM_TEXT_QUIT_CONFIRM)),
            u"There are applications still using ZYM.  \rAre you sure you want to quit?");

  WriteIniString(u"ZYM", u"STAGE1", u"A\\nB", path);
  zym_load_texts(path);
  EXPECT_EQ(std::u16string(zym_server_text(ZYM_TEXT_STAGE1)), u"A \rB");
  EXPECT_EQ(std::u16string(zym_server_text(ZYM_TEXT_ZYMINSTALLED)), u"Zym Installed");
}

TEST_F(ProgramTest, LanguageNumberComesFromTheServersKey) {
  EXPECT_EQ(zym_read_language(), 44u);
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, ZYM_SETTINGS_KEY, 0, nullptr, 0, 0,
                                           nullptr, &key, nullptr));
  DWORD language = 49;
  RegSetValueExW(key, ZYM_LANGUAGE_VALUE, 0, REG_DWORD, reinterpret_cast<BYTE*>(&language),
                 sizeof(language));
  RegCloseKey(key);
  EXPECT_EQ(zym_read_language(), 49u);
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, ZYM_SETTINGS_KEY);
}


}  // namespace
}  // namespace program_test
