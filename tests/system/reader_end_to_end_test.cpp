// The reader installed on the booted phone with the installation data speaks the focus after a
// key: what it said is read from the speech transcript.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

// The library cannot be started twice in one program, so the reader starts once here and the
// whole road runs in one test: opening the contacts list speaks its highlighted name (the
// delivered default map finds the list box, its rows and the highlight), and each Down speaks
// the next name with its position and selection. The reader key enters the key mode and says so; there 1 says
// the focus again and 3 the time; back leaves the mode, so Down moves in the list again. In the
// message editor the focus is the draft's field, whose caret waits at the end of the draft: after
// the application's name the reader says the caret's line.
TEST_F(ReaderOnThePhone, SpeaksTheFocusedNameEachDownTheKeyModesCommandsAndTheEditorsCaret) {
  std::vector<std::string> opened = after("start \\Program Files\\Contacts\\contacts.exe");
  EXPECT_TRUE(holds(opened, "Anna Berger")) << testing::PrintToString(opened);
  EXPECT_FALSE(holds(opened, "no focus")) << testing::PrintToString(opened);
  // The list box is read as a list box, its rows its items, from the control. A Down says the
  // row it reaches as the standard scheme says a row, also when the contacts' process agent
  // answered for the items only after the list was first read.
  EXPECT_EQ(after("key down"), phone_test::list_row_said("Ben Carter", 2, 10));
  EXPECT_EQ(after("key down"), phone_test::list_row_said("Clara Dunn", 3, 10));
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(after("key 1"), std::vector<std::string>{"Clara Dunn"});
  // Each command leaves the key mode: the reader key opens it again for the time, and the Down
  // after the time goes to the list.
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  std::vector<std::string> time = after("key 3");
  ASSERT_EQ(time.size(), 1u);
  EXPECT_TRUE(std::regex_match(time[0], std::regex("[0-9]{1,2} [0-9]{2} (AM|PM)"))) << time[0];
  EXPECT_EQ(after("key down"), phone_test::list_row_said("David Ellis", 4, 10));
  // The message editor: the recipient's field holds "Anna Berger"; the draft's field below it has
  // the focus, its caret after "Bring the map.", the draft's last line.
  std::vector<std::string> editor = after("start \\Program Files\\Messages\\messages.exe");
  ASSERT_FALSE(editor.empty());
  EXPECT_EQ(editor.front(), "New message");
  EXPECT_TRUE(holds(editor, "Bring the map.")) << testing::PrintToString(editor);
  EXPECT_FALSE(holds(editor, "blank")) << "the caret's line is not empty: " << testing::PrintToString(editor);
  EXPECT_FALSE(holds(editor, "no focus")) << testing::PrintToString(editor);
}

}  // namespace
