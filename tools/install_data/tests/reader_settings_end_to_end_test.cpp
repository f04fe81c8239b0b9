// The reader on the phone on the sound settings page, whose check boxes, radio buttons and
// drop-down list the shipped map finds as controls with the focus they tell.
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// Opening the page says the first check box, which has the focus; Down moves the focus from
// control to control and each is said by its text: the radio buttons' group by its caption as
// the focus enters it, the drop-down list by the line beside it and its choice, and a new
// choice alone.
// FIXME: the control's kind and its checked state are not heard (nor a ticked check box's new
// state): the system verbosity schemes are built while no prompt file is loaded, so every
// state of them is silent, and with prompts their state rows speak from the state's name prompt
// on ("check state", "any"), not from its spoken values. Both checks come when the schemes
// speak states.
TEST_F(ReaderOnThePhone, MovingThroughTheSettingsPageSaysEachControlAndTheChosenTone) {
  std::vector<std::string> opened = after("start \\Windows\\settings.exe");
  EXPECT_TRUE(holds(opened, "Sound")) << shown(opened);
  EXPECT_TRUE(holds(opened, "Vibrate")) << shown(opened);

  EXPECT_EQ(after("key down"), std::vector<std::string>{"Key clicks"});
  after("key enter");
  std::vector<std::string> group = after("key down");
  ASSERT_FALSE(group.empty());
  EXPECT_EQ(group.front(), "Ring volume") << shown(group);
  EXPECT_TRUE(holds(group, "Quiet")) << shown(group);
  EXPECT_FALSE(holds(group, "Key clicks")) << shown(group);
  EXPECT_EQ(after("key down"), std::vector<std::string>{"Normal"});
  EXPECT_EQ(after("key down"), std::vector<std::string>{"Loud"});
  EXPECT_EQ(after("key down"), (std::vector<std::string>{"Ring tone", "Classic"}));
  EXPECT_EQ(after("key right"), std::vector<std::string>{"Chimes"});
  EXPECT_EQ(after("key up"), std::vector<std::string>{"Loud"});
}

}  // namespace
