// The system tweaks on the booted phone: set while the reader runs, back after its stop ("-q").
#include <optional>
#include <string>
#include <vector>

#include "reader_on_the_phone.h"
#include "user_registry_values.h"

namespace {

using phone_test::ReaderOnThePhone;
using phone_test::user_value;

DWORD screen_reader_flag() {
  DWORD flag = 0xDEAD;
  SystemParametersInfoW(70, 0, &flag, 0);
  return flag;
}

bool originals_kept() { return user_value(u"Software\\Quorvel\\Sayro\\SystemTweaks", u"Row1").has_value(); }

TEST_F(ReaderOnThePhone, TheSystemTweaksHoldWhileTheReaderRunsAndAreBackAfterItsStop) {
  readers_lines(spoken());  // the start-up's speech is over
  const std::vector<BYTE> off = {0, 0, 0, 0};
  const std::vector<BYTE> on = {1, 0, 0, 0};
  const std::vector<BYTE> no = {'N', 0, 'o', 0, 0, 0};
  EXPECT_EQ(screen_reader_flag(), 1u);
  EXPECT_EQ(user_value(u"ControlPanel\\Sip", u"SUGGWORDS"), off) << "word suggestions off";
  EXPECT_EQ(user_value(u"Software\\Microsoft\\Office\\9.0\\Common\\General", u"AcbControl"), on);
  EXPECT_EQ(user_value(u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoComplete", u"Append Completion"),
            no);
  EXPECT_TRUE(originals_kept());

  phone::stop_reader();
  EXPECT_EQ(screen_reader_flag(), 0u);
  EXPECT_EQ(user_value(u"ControlPanel\\Sip", u"SUGGWORDS"), std::nullopt) << "created by the reader, deleted";
  EXPECT_EQ(user_value(u"Software\\Microsoft\\Office\\9.0\\Common\\General", u"AcbControl"), std::nullopt);
  EXPECT_EQ(user_value(u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoComplete", u"Append Completion"),
            std::nullopt);
  EXPECT_FALSE(originals_kept());
}

}  // namespace
