// Shortcuts in the platform's short text form: written and read back, the file's bytes as the
// platform writes them, the errors of creating and reading, and the split of a target into its
// program and arguments.
#include <host/shortcuts.h>
#include <shellapi.h>

#include <testing/device_root_fixture.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

class Shortcuts : public testing::Test {
 protected:
  std::string file_text(const std::string& relative) const {
    std::ifstream file(root_.path() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  host::testing::TemporaryDeviceRoot root_{"shell_shortcuts"};
};

TEST_F(Shortcuts, AShortcutIsWrittenInTheShortTextFormAndReadBack) {
  struct Case {
    const char16_t* target;
    const char* written;
  };
  const Case cases[] = {
      {u"\"\\Windows\\a.exe\" /c", "19#\"\\Windows\\a.exe\" /c"},
      {u"\"\\Program Files\\Pellor\\Sayro\\Sayro.exe\" -remote_train",
       "53#\"\\Program Files\\Pellor\\Sayro\\Sayro.exe\" -remote_train"},
      {u"\\Windows\\b.exe", "14#\\Windows\\b.exe"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    std::u16string name = u"\\Windows\\shortcut" + std::u16string(1, u'0' + number) + u".lnk";
    std::u16string target = c.target;
    ASSERT_TRUE(SHCreateShortcut(name.data(), target.data()));
    EXPECT_EQ(c.written, file_text("Windows/shortcut" + std::to_string(number) + ".lnk"));
    char16_t read[MAX_PATH];
    std::fill(std::begin(read), std::end(read), u'\x7f');
    ASSERT_TRUE(SHGetShortcutTarget(name.c_str(), read, MAX_PATH));
    EXPECT_EQ(target, std::u16string(read));
    ++number;
  }
}

TEST_F(Shortcuts, AnExistingShortcutIsKeptAndBadTargetsAndFilesAreRefused) {
  WCHAR name[] = u"\\Windows\\a.lnk";
  WCHAR first[] = u"\"\\Windows\\a.exe\"";
  WCHAR second[] = u"\"\\Windows\\b.exe\"";
  ASSERT_TRUE(SHCreateShortcut(name, first));
  SetLastError(0xDEAD);
  EXPECT_FALSE(SHCreateShortcut(name, second));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_EXISTS), GetLastError());
  EXPECT_EQ("16#\"\\Windows\\a.exe\"", file_text("Windows/a.lnk"));

  std::u16string too_long(257, u'a');
  WCHAR other[] = u"\\Windows\\long.lnk";
  SetLastError(0xDEAD);
  EXPECT_FALSE(SHCreateShortcut(other, too_long.data()));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());

  char16_t read[MAX_PATH];
  SetLastError(0xDEAD);
  EXPECT_FALSE(SHGetShortcutTarget(name, read, 10));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  // The last holds a zero character inside its target, which would be read back cut short.
  for (std::string bad : {std::string("no hash here"), std::string("#\"\\Windows\\a.exe\""),
                          std::string("99#\"\\Windows\\a.exe\""), std::string("1x#abc"), std::string("0#"),
                          std::string("5#ab\0cd", 7)}) {
    SCOPED_TRACE(bad);
    root_.write_file("Windows/bad.lnk", bad);
    SetLastError(0xDEAD);
    EXPECT_FALSE(SHGetShortcutTarget(u"\\Windows\\bad.lnk", read, MAX_PATH));
    EXPECT_EQ(static_cast<DWORD>(ERROR_BAD_FORMAT), GetLastError());
  }
  SetLastError(0xDEAD);
  EXPECT_FALSE(SHGetShortcutTarget(u"\\Windows\\missing.lnk", read, MAX_PATH));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
}

TEST(ShortcutTargets, AreSplitIntoTheProgramAndItsArguments) {
  struct Case {
    const char16_t* target;
    const char16_t* program;
    const char16_t* arguments;
  };
  const Case cases[] = {
      {u"\"\\Program Files\\Zym\\ZYM.exe\" /c", u"\\Program Files\\Zym\\ZYM.exe", u"/c"},
      {u"\"\\Windows\\a.exe\"", u"\\Windows\\a.exe", u""},
      {u"\\Windows\\a.exe -q  now", u"\\Windows\\a.exe", u"-q  now"},
      {u"\"\\Windows\\open quote.exe", u"\\Windows\\open quote.exe", u""},
  };
  for (const Case& c : cases) {
    host::ShortcutTarget split = host::split_shortcut_target(c.target);
    EXPECT_EQ(c.program, split.program);
    EXPECT_EQ(c.arguments, split.arguments);
  }
}

}  // namespace
