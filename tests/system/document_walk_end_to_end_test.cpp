// The reading cursor walking the agenda's self-drawn screen on the booted phone: the screen has
// no controls, so the cursor is the document cursor over the texts the detection found.
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// The line a move reached: the last thing said after it (the window's name comes first).
std::string reached(const std::vector<std::string>& lines) { return lines.empty() ? "" : lines.back(); }

// FIXME: the reading cursor's place in the agenda is not kept over another program's window:
// that window's situation holds no area of the agenda, so no cursor is carried through it and
// the agenda gets a new one when it shows again; only control readers are kept meanwhile (in
// the registry of kept readers). Moves by objects have no shipped key.
// The reader key and Enter take the reading cursor, which says the whole screen in reading
// order. Down then visits the drawn texts line by line in that order: the title band, the date
// heading, each appointment's time (said whole, read as numbers) and then its
// subject, the hand-drawn button and the soft keys; Up walks back. Moves by characters stay on
// their line: Down after them reaches the line after it. (The hand-drawn "New" button is a
// black frame, read as a group: the rows beside it are read row by row, not column by column.)
TEST_F(ReaderOnThePhone, TheReadingCursorWalksTheSelfDrawnAgendaInReadingOrder) {
  std::vector<std::string> opened = after("start \\Program Files\\Agenda\\agenda.exe");
  EXPECT_TRUE(holds(opened, "09:00 Team meeting")) << shown(opened);
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  std::vector<std::string> screen = after("key enter");
  const std::vector<std::string> in_order{
      "Monday ", "14", "December", "09:00", "Team meeting", "12:30", "Lunch with Ben",
      "15:00", "Dentist", "18:45", "Train home", "New", "Open", "Menu"};
  ASSERT_GE(screen.size(), in_order.size()) << shown(screen);
  EXPECT_EQ(std::vector<std::string>(screen.end() - in_order.size(), screen.end()), in_order)
      << shown(screen);

  std::vector<std::string> walked;
  for (int move = 0; move < 12 && (walked.empty() || walked.back() != "Train home"); ++move)
    walked.push_back(reached(after("key down")));
  // A line's last word is what a move reaches: the date's month, each time whole.
  EXPECT_EQ(walked, (std::vector<std::string>{"Agenda", "December", "09:00", "Team meeting", "12:30",
                                              "Lunch with Ben", "15:00", "Dentist", "18:45", "Train home"}))
      << shown(walked);
  EXPECT_EQ(reached(after("key up")), "18:45");
  EXPECT_EQ(reached(after("key up")), "Dentist");

  for (int move = 0; move < 3; ++move) {
    std::vector<std::string> said = after("key right");
    EXPECT_FALSE(holds(said, "Dentist") || holds(said, "Train home")) << shown(said);
  }
  EXPECT_EQ(reached(after("key down")), "18:45");
  EXPECT_EQ(reached(after("key down")), "Train home");
  EXPECT_EQ(reached(after("key down")), "New");

  // Another program over the agenda ends the reading-cursor mode (an application change); closed
  // by the back key, it gives the agenda back the keys: its focus is read, Down moves the
  // agenda's own highlight, and the reader key and Enter take the reading cursor again.
  std::vector<std::string> viewer = after("start \\Program Files\\Viewer\\viewer.exe");
  EXPECT_TRUE(holds(viewer, "Flood report")) << shown(viewer);
  EXPECT_EQ(after("key back"), (std::vector<std::string>{"Agenda", "09:00 Team meeting"}));
  EXPECT_EQ(reached(after("key down")), "12:30 Lunch with Ben");
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  std::vector<std::string> again = after("key enter");
  ASSERT_GE(again.size(), in_order.size());
  EXPECT_EQ(std::vector<std::string>(again.end() - in_order.size(), again.end()), in_order)
      << shown(again);
  EXPECT_EQ(reached(after("key down")), "Agenda");
  EXPECT_EQ(reached(after("key down")), "December");
}

}  // namespace
