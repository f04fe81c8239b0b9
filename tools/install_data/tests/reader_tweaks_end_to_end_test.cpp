// The system tweaks on the booted phone: set while the reader runs, back after its stop ("-q").
#include <optional>
#include <string>
#include <vector>

#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::optional<std::vector<BYTE>> value_of(const WCHAR* key_name, const WCHAR* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key_name, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  BYTE bytes[64];
  DWORD size = sizeof(bytes), type = 0;
  LONG result = RegQueryValueExW(key, name, nullptr, &type, bytes, &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return std::nullopt;
  return std::vector<BYTE>(bytes, bytes + size);
}

DWORD screen_reader_flag() {
  DWORD flag = 0xDEAD;
  SystemParametersInfoW(70, 0, &flag, 0);
  return flag;
}

bool originals_kept() { return value_of(u"Software\\Quorvel\\Sayro\\SystemTweaks", u"Row1").has_value(); }

TEST_F(ReaderOnThePhone, TheSystemTweaksHoldWhileTheReaderRunsAndAreBackAfterItsStop) {
  readers_lines(spoken());  // the start-up's speech is over
  const std::vector<BYTE> off = {0, 0, 0, 0};
  const std::vector<BYTE> on = {1, 0, 0, 0};
  const std::vector<BYTE> no = {'N', 0, 'o', 0, 0, 0};
  EXPECT_EQ(screen_reader_flag(), 1u);
  EXPECT_EQ(value_of(u"ControlPanel\\Sip", u"SUGGWORDS"), off) << "word suggestions off";
  EXPECT_EQ(value_of(u"Software\\Microsoft\\Office\\9.0\\Common\\General", u"AcbControl"), on);
  EXPECT_EQ(value_of(u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoComplete", u"Append Completion"),
            no);
  EXPECT_TRUE(originals_kept());

  phone::stop_reader();
  EXPECT_EQ(screen_reader_flag(), 0u);
  EXPECT_EQ(value_of(u"ControlPanel\\Sip", u"SUGGWORDS"), std::nullopt) << "created by the reader, deleted";
  EXPECT_EQ(value_of(u"Software\\Microsoft\\Office\\9.0\\Common\\General", u"AcbControl"), std::nullopt);
  EXPECT_EQ(value_of(u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoComplete", u"Append Completion"),
            std::nullopt);
  EXPECT_FALSE(originals_kept());
}

}  // namespace
