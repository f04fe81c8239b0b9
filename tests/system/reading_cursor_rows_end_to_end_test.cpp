// The reading cursor taken by a new user's keys (the reader key, then Enter) outside a text
// field, on the phone as the run command installs it: in the agenda, whose rows the program
// draws itself, it moves by rows and says each row whole.
#include "installed_phone.h"

#include "test_record.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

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

}  // namespace
