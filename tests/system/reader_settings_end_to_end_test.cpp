// The reader on the phone on the sound settings page, whose check boxes, radio buttons and
// drop-down list the shipped map finds as controls with the focus they tell.
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// Opening the page says the first check box, which has the focus; Down moves the focus from
// control to control and each is said by its text and its kind with its checked state (the
// kind is in the words of the state); ticking a check box says its new state; the radio
// buttons' group is said by its caption as the focus enters it, once, the drop-down list by the
// line beside it and its choice, and a new choice alone.
TEST_F(ReaderOnThePhone, MovingThroughTheSettingsPageSaysEachControlAndTheChosenTone) {
  std::vector<std::string> opened = after("start \\Windows\\settings.exe");
  EXPECT_TRUE(holds(opened, "Sound")) << shown(opened);
  EXPECT_TRUE(holds(opened, "Vibrate")) << shown(opened);
  // FIXME: the page's opening says the focused check box "Vibrate" by its text alone, without
  // "check box checked", which moving onto it says.

  EXPECT_EQ(after("key down"), (std::vector<std::string>{"Key clicks", "check box not checked"}));
  EXPECT_EQ(after("key enter"), std::vector<std::string>{"check box checked"});
  // The group's caption once, before the button: the group has no line after it.
  EXPECT_EQ(after("key down"),
            (std::vector<std::string>{"Ring volume", "Quiet", "radio button not selected"}));
  EXPECT_EQ(after("key down"), (std::vector<std::string>{"Normal", "radio button selected"}));
  EXPECT_EQ(after("key down"), (std::vector<std::string>{"Loud", "radio button not selected"}));
  EXPECT_EQ(after("key down"), (std::vector<std::string>{"Ring tone", "Classic"}));
  EXPECT_EQ(after("key right"), std::vector<std::string>{"Chimes"});
  EXPECT_EQ(after("key up"), (std::vector<std::string>{"Loud", "radio button not selected"}));
}

}  // namespace
