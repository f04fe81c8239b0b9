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
// The reader key and Enter take the reading cursor on the focus, the highlighted appointment's
// row, said whole. Up reaches the lines above it, the date heading and the title band; Down then
// visits the drawn rows in reading order: the date heading, each appointment's row (its time,
// read as numbers, and its subject together), and the hand-drawn button; Up walks back. Moves by
// characters stay on their row: Down after them reaches the row after it. (The hand-drawn "New"
// button is a black frame, read as a group: the rows beside it are read row by row, not column
// by column.)
TEST_F(ReaderOnThePhone, TheReadingCursorWalksTheSelfDrawnAgendaInReadingOrder) {
  std::vector<std::string> opened = after("start \\Program Files\\Agenda\\agenda.exe");
  EXPECT_TRUE(holds(opened, "09:00 Team meeting")) << shown(opened);
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(after("key enter"), (std::vector<std::string>{"reading cursor", "09:00 Team meeting"}));
  EXPECT_EQ(reached(after("key up")), "December");
  EXPECT_EQ(reached(after("key up")), "Agenda");

  std::vector<std::string> walked;
  for (int move = 0; move < 12 && (walked.empty() || walked.back() != "18:45 Train home"); ++move)
    walked.push_back(reached(after("key down")));
  // A line's last word is what a move reaches: the date's month, each appointment's row whole.
  EXPECT_EQ(walked, (std::vector<std::string>{"December", "09:00 Team meeting", "12:30 Lunch with Ben",
                                              "15:00 Dentist", "18:45 Train home"}))
      << shown(walked);
  EXPECT_EQ(reached(after("key up")), "15:00 Dentist");
  EXPECT_EQ(reached(after("key up")), "12:30 Lunch with Ben");

  for (int move = 0; move < 3; ++move) {
    std::vector<std::string> said = after("key right");
    EXPECT_FALSE(holds(said, "15:00 Dentist") || holds(said, "Lunch with Ben")) << shown(said);
  }
  EXPECT_EQ(reached(after("key down")), "15:00 Dentist");
  EXPECT_EQ(reached(after("key down")), "18:45 Train home");
  EXPECT_EQ(reached(after("key down")), "New");

  // Another program over the agenda ends the reading-cursor mode (an application change); closed
  // by the back key, it gives the agenda back the keys: its focus is read, Down moves the
  // agenda's own highlight, and the reader key and Enter take the reading cursor again, on the
  // appointment now highlighted.
  std::vector<std::string> viewer = after("start \\Program Files\\Viewer\\viewer.exe");
  EXPECT_TRUE(holds(viewer, "Flood report")) << shown(viewer);
  EXPECT_EQ(after("key back"), (std::vector<std::string>{"Agenda", "09:00 Team meeting"}));
  EXPECT_EQ(reached(after("key down")), "12:30 Lunch with Ben");
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(after("key enter"), (std::vector<std::string>{"reading cursor", "12:30 Lunch with Ben"}));
  EXPECT_EQ(reached(after("key down")), "15:00 Dentist");
  EXPECT_EQ(reached(after("key up")), "12:30 Lunch with Ben");
  EXPECT_EQ(reached(after("key up")), "09:00 Team meeting");
}

}  // namespace
