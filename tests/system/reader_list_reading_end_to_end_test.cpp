// Continuous reading in the contacts list on the booted phone: the reading goes through the
// names without moving the list's selection, a key stops it there, and the next Down moves on
// from the selected row, said with its position. The reader starts once in a program: one test.
#include "reader_on_the_phone.h"
#include "test_record.h"

namespace {

using phone_test::list_row_said;
using phone_test::narrow;
using phone_test::selected_contact;
using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

const char* const contacts[] = {"Anna Berger", "Ben Carter",   "Clara Dunn", "David Ellis",
                                "Eva Fischer", "Felix Grant",  "Greta Hansen", "Hugo Ibsen",
                                "Ida Jensen",  "Jonas Keller"};

// The reader's lines as they come, in steps of 5 ms of the virtual clock, until `name` was
// said (at most 10 s, a safety limit).
std::vector<std::string> heard_until(const std::string& name) {
  std::vector<std::string> lines;
  for (DWORD waited = 0; waited < 10000; waited += 5) {
    Sleep(5);
    for (const host::TranscriptLine& line : host::take_transcript()) {
      size_t first = line.text.find_first_not_of(' ');
      if (first != std::string::npos && line.text != "Zym Installed") lines.push_back(line.text.substr(first));
    }
    if (std::find(lines.begin(), lines.end(), name) != lines.end()) break;
  }
  return lines;
}

size_t count_of(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}

// Read continuously from the first row (the reader key, then Down) with speech slowed, so that
// the back key comes while the ninth name is spoken, after the reading has queued the last row.
// All ten rows are shown, so the reading has nothing to page: the selection stays on the first
// row. The back key stops the reading, nothing after it is read, and the selected row is said
// again; the next Down says the second row with its position. With key description on, the
// reading stops the same way and the next Down is only named: the selection stays.
TEST_F(ReaderOnThePhone, ReadingTheContactsListLeavesItsSelectionAndTheNextDownMovesOnFromIt) {
  std::vector<std::string> opened = after("start \\Program Files\\Contacts\\contacts.exe");
  ASSERT_TRUE(holds(opened, "Anna Berger")) << shown(opened);
  ASSERT_EQ(selected_contact(), "Anna Berger");

  host::speech_engine::set_timed_silence(20);
  play(*player_, "key home\nkey down\n");
  std::vector<std::string> read = heard_until("Ida Jensen");
  ASSERT_TRUE(holds(read, "Ida Jensen")) << shown(read);
  EXPECT_EQ(read.front(), "Smart keys mode.") << shown(read);
  for (size_t row = 0; row < 9; ++row) EXPECT_EQ(count_of(read, contacts[row]), 1u) << contacts[row] << " in " << shown(read);
  EXPECT_EQ(selected_contact(), "Anna Berger") << "the reading moved the list's selection";

  std::vector<std::string> stopped = after("key back");
  EXPECT_EQ(count_of(stopped, "Jonas Keller"), 0u) << shown(stopped);
  EXPECT_EQ(count_of(stopped, "end of document"), 0u) << shown(stopped);
  std::vector<std::string> first_row = list_row_said("Anna Berger", 1, 10);
  ASSERT_GE(stopped.size(), first_row.size()) << shown(stopped);
  EXPECT_EQ(std::vector<std::string>(stopped.end() - static_cast<long>(first_row.size()), stopped.end()), first_row)
      << shown(stopped);
  EXPECT_EQ(selected_contact(), "Anna Berger");
  host::speech_engine::set_timed_silence(1);

  EXPECT_EQ(after("key down"), list_row_said("Ben Carter", 2, 10));
  EXPECT_EQ(selected_contact(), "Ben Carter");

  // Key description on (the reader key, star; the mode stays open), then Down reads.
  host::speech_engine::set_timed_silence(20);
  play(*player_, "key home\nkey star\nkey down\n");
  read = heard_until("Felix Grant");
  ASSERT_TRUE(holds(read, "Felix Grant")) << shown(read);
  EXPECT_EQ(selected_contact(), "Ben Carter") << "the reading moved the list's selection";
  stopped = after("key back");
  EXPECT_EQ(count_of(stopped, "Jonas Keller"), 0u) << shown(stopped);
  EXPECT_EQ(selected_contact(), "Ben Carter");
  host::speech_engine::set_timed_silence(1);
  EXPECT_EQ(after("key down"), std::vector<std::string>{"Down"});
  EXPECT_EQ(selected_contact(), "Ben Carter");
}

}  // namespace
