// The keys a user presses for the phone's status and actions, with the outputs real: the
// extended keys (the reader key, then Up) give 0 the battery and signal status, 1 sticky shift,
// whose next key goes to the application and ends it with a word, and Home the home screen.
// The reader starts once in a program: one test.
#include "reader_on_the_phone.h"
#include "test_record.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

using phone_test::narrow;
using phone_test::selected_contact;

std::string foreground_class() {
  WCHAR name[64] = {};
  HWND front = GetForegroundWindow();
  if (front != nullptr) GetClassNameW(front, name, 64);
  return narrow(name);
}

class PhoneKeys : public ReaderOnThePhone {
 protected:
  // An extended key: the reader key, Up, then the key; what the last one brought is given.
  std::vector<std::string> extended(const std::string& key) {
    EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
    EXPECT_EQ(after("key up"), std::vector<std::string>{"Extended keys mode."});
    return after("key " + key);
  }
};

TEST_F(PhoneKeys, TheExtendedKeysSayTheStatusAndReachStickyShiftAndTheHomeScreen) {
  readers_lines(spoken());  // the start-up's speech is over

  // The status: the battery's level and the signal's strength, each number said by itself.
  after("signal 60");
  EXPECT_EQ(extended("0"), (std::vector<std::string>{"battery", "100", "percent", "signal strength", "60", "percent"}));
  after("signal 35");
  EXPECT_EQ(extended("0"), (std::vector<std::string>{"battery", "100", "percent", "signal strength", "35", "percent"}));

  // Sticky shift by its key: the next key goes to the list, which moves, and sticky shift ends
  // with its word.
  after_opening("start \\Program Files\\Contacts\\contacts.exe");
  ASSERT_EQ(selected_contact(), "Anna Berger");
  EXPECT_EQ(extended("1"), std::vector<std::string>{"sticky keys on"});
  std::vector<std::string> said = after("key down");
  EXPECT_EQ(selected_contact(), "Ben Carter") << "the key went to the list";
  EXPECT_TRUE(holds(said, "sticky keys off")) << shown(said);
  EXPECT_TRUE(holds(said, "Ben Carter")) << shown(said);

  // The home screen by its key: it comes to the front with the contacts still running, and is
  // said; the sticky shift that the key passes through to go home is not.
  said = extended("home");
  EXPECT_EQ(foreground_class(), "DesktopExplorerWindow");
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.front(), "Home") << shown(said);
  EXPECT_FALSE(holds(said, "sticky keys on")) << shown(said);
  EXPECT_NE(FindWindowW(u"ContactsList", nullptr), nullptr) << "the contacts still run";
  EXPECT_FALSE(holds(said, "sticky keys off")) << "going home ends sticky shift quietly: " << shown(said);
}

}  // namespace
