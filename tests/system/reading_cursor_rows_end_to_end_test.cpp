// The reading cursor taken by a new user's keys (the reader key, then Enter) outside a text
// field, on the phone as the run command installs it: in the agenda, whose rows the program
// draws itself, it moves by rows and says each row whole; reading on (the reader key, then Down)
// from the last row ends as it ends without a reading cursor, in the contacts list and the
// agenda: "end of document", then the focus, and the keys act on the program again; a Down that
// a sticky mode passes to the contacts list says the row reached.
#include "installed_phone.h"
#include "reader_on_the_phone.h"

#include "test_record.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using phone_test::narrow;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

using phone_test::selected_contact;

// Each step is followed by the reader's whole answer ("said").
class ReadingCursorOnThePhone : public phone_test::InstalledPhone {
 protected:
  std::vector<std::string> heard(const std::string& steps) {
    return InstalledPhone::heard(steps + "\nsaid 10000");
  }
};

struct Step {
  const char* keys;
  std::vector<std::string> heard;  // exactly these lines
};

// In the agenda the reading cursor is taken on the highlighted appointment and moves by the
// appointments: Down and Up say the row reached whole ("12:30 Lunch with Ben"), never a piece of
// it ("12:30", then "Lunch with Ben" on the same row); past the last row Down reaches the
// hand-drawn button.
TEST_F(ReadingCursorOnThePhone, TheReadingCursorMovesByTheAgendasRows) {
  heard("start \\Program Files\\Agenda\\agenda.exe");
  const Step steps[] = {
      {"key home", {"Smart keys mode."}},
      {"key enter", {"reading cursor", "09:00 Team meeting"}},
      {"key down", {"12:30 Lunch with Ben"}},
      {"key down", {"15:00 Dentist"}},
      {"key up", {"12:30 Lunch with Ben"}},
      {"key up", {"09:00 Team meeting"}},
      {"key down", {"12:30 Lunch with Ben"}},
      {"key down", {"15:00 Dentist"}},
      {"key down", {"18:45 Train home"}},
      {"key down", {"New"}},
  };
  for (size_t index = 0; index < std::size(steps); ++index) {
    const Step& step = steps[index];
    SCOPED_TRACE("step " + std::to_string(index + 1) + " \"" + step.keys + "\"");
    std::vector<std::string> lines = heard(step.keys);
    std::printf("agenda | %s | heard %s\n", step.keys, shown(lines).c_str());
    EXPECT_EQ(lines, step.heard);
  }
}

// Reading on from the last row with the reading cursor taken there ends as without one: the
// rows from the cursor's, "end of document", then the focus, where the keys act on the program
// again (Up moves its highlight).
TEST_F(ReadingCursorOnThePhone, ReadingOnFromTheLastRowEndsWithTheEndOfDocumentAndTheFocus) {
  struct Program {
    const char* name;
    const char* start;
    int downs;  // to the last row
    std::vector<std::string> taken;
    std::vector<std::string> read;  // after the reader key's "Smart keys mode."
    std::vector<std::string> up;
  } const programs[] = {
      {"contacts list", "start \\Program Files\\Contacts\\contacts.exe", 9,
       {"reading cursor", "Jonas Keller", "10", "of", "10", "selected"},
       {"Jonas Keller", "end of document", "Contacts", "Jonas Keller", "10", "of", "10", "selected"},
       {"Ida Jensen", "9", "of", "10", "selected"}},
      {"agenda", "start \\Program Files\\Agenda\\agenda.exe", 3,
       {"reading cursor", "18:45 Train home"},
       {"18:45 Train home", "New", "Open Menu", "end of document", "18:45 Train home"},
       {"15:00 Dentist"}},
  };
  for (const Program& program : programs) {
    SCOPED_TRACE(program.name);
    heard(program.start);
    for (int down = 0; down < program.downs; ++down) heard("key down");
    EXPECT_EQ(heard("key home"), std::vector<std::string>{"Smart keys mode."});
    EXPECT_EQ(heard("key enter"), program.taken);
    ASSERT_TRUE(play("key home\nkey down\n")) << whole_log();
    std::vector<std::string> read = lines_said("end of document");
    std::vector<std::string> rest = lines_said();
    read.insert(read.end(), rest.begin(), rest.end());
    if (!read.empty() && read.front() == "Smart keys mode.") read.erase(read.begin());
    std::printf("%s | reading on | heard %s\n", program.name, shown(read).c_str());
    EXPECT_EQ(read, program.read);
    std::vector<std::string> up = heard("key up");
    std::printf("%s | up | heard %s\n", program.name, shown(up).c_str());
    EXPECT_EQ(up, program.up) << "the keys act on the program again";
    if (std::string(program.name) == "contacts list") EXPECT_EQ(selected_contact(), "Ida Jensen");
  }
}

// With the reading cursor taken in the contacts list, a Down that a sticky mode passes to the
// list (the reader key, Up, then 2 for the second sticky mode or 1 for sticky shift) moves the
// list's highlight and says the row reached, as it does without a reading cursor, not only the
// state the cursor's old row lost ("not selected"); the reading cursor goes with it, so that
// its own Down reads on from the row reached.
TEST_F(ReadingCursorOnThePhone, ADownThroughAStickyModeSaysTheRowReached) {
  heard("start \\Program Files\\Contacts\\contacts.exe");
  struct Move {
    const char* keys;
    std::vector<std::string> heard;  // exactly these lines
    const char* selected;            // the list's highlighted row after it
  } const moves[] = {
      {"key home", {"Smart keys mode."}, "Anna Berger"},
      {"key enter", {"reading cursor", "Anna Berger", "1", "of", "10", "selected"}, "Anna Berger"},
      {"key home", {"Smart keys mode."}, "Anna Berger"},
      {"key up", {"Extended keys mode."}, "Anna Berger"},
      {"key 2", {"Control"}, "Anna Berger"},
      {"key down", {"Ben Carter", "2", "of", "10", "selected"}, "Ben Carter"},
      {"key home", {"Smart keys mode."}, "Ben Carter"},
      {"key up", {"Extended keys mode."}, "Ben Carter"},
      {"key 1", {"sticky keys on"}, "Ben Carter"},
      {"key down", {"sticky keys off", "Clara Dunn", "3", "of", "10", "selected"}, "Clara Dunn"},
      // The reading cursor's own Down, from the row reached; the list's highlight stays.
      {"key down", {"David Ellis", "4", "of", "10", "not selected"}, "Clara Dunn"},
  };
  for (size_t index = 0; index < std::size(moves); ++index) {
    const Move& move = moves[index];
    SCOPED_TRACE("step " + std::to_string(index + 1) + " \"" + move.keys + "\"");
    std::vector<std::string> lines = heard(move.keys);
    std::printf("contacts list | %s | heard %s | highlighted %s\n", move.keys, shown(lines).c_str(),
                selected_contact().c_str());
    EXPECT_EQ(lines, move.heard);
    EXPECT_EQ(selected_contact(), move.selected);
  }
}

}  // namespace

