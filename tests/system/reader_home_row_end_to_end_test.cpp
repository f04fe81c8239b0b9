// The reader on the home screen's row of recently used programs, through the scenario
// home.txt played a step at a time: the contacts started and closed again with Back leave the
// home screen in front, and the reader says its title and the row's selected program; the
// agenda started and closed the same way, the row shows the programs as last used without a
// reset of the home screen: the agenda first and selected, whose name the reader says, and
// Right and Left move the selection, the plug-in drawing the selected name as text under its
// icon blitted in XOR mode, and the reader says each name.
#include <algorithm>
#include <iterator>
#include <sstream>

#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

// One step of the scenario and the reader's lines that followed it.
struct StepSaid {
  std::string step;
  std::vector<std::string> lines;
};

void PrintTo(const StepSaid& said, std::ostream* out) {
  *out << said.step << " -> " << testing::PrintToString(said.lines);
}

// The scenario's steps: its lines without comments and blank lines.
std::vector<std::string> steps_of(const std::string& scenario) {
  std::vector<std::string> steps;
  std::istringstream in(scenario);
  for (std::string line; std::getline(in, line);) {
    size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line[first] != '#') steps.push_back(line);
  }
  return steps;
}

bool is_wait(const std::string& step) { return step.rfind("said ", 0) == 0; }

bool begins_with(const std::vector<std::string>& lines, const std::vector<std::string>& start) {
  return lines.size() >= start.size() && std::equal(start.begin(), start.end(), lines.begin());
}

// The phone booted with its default home screen scheme, which names the plug-in.
class ReaderOnTheHomeRow : public ReaderOnThePhone {
 protected:
  void SetUp() override {
    install_home_screen_scheme();
    ReaderOnThePhone::SetUp();
  }

  // Plays the scenario a step at a time; the waits, which give each step its time when the
  // file is played whole, say nothing of their own.
  std::vector<StepSaid> play_steps(const std::string& scenario_file) {
    std::vector<StepSaid> said;
    for (const std::string& step : steps_of(phone_test::source_file(scenario_file))) {
      std::vector<std::string> lines = after(step);
      if (is_wait(step))
        EXPECT_EQ(lines, std::vector<std::string>{}) << "after " << said.back().step;
      else
        said.push_back({step, lines});
    }
    return said;
  }
};

TEST_F(ReaderOnTheHomeRow, TheRowShowsTheProgramsAsLastUsedWhenTheHomeScreenIsShownAgain) {
  readers_lines(spoken());  // the start-up's speech is over
  std::vector<StepSaid> said = play_steps("Host/device/scenarios/home.txt");

  enum Match { begins, whole };
  struct Expected {
    std::string step;
    std::vector<std::string> lines;
    Match match;
  } expected[] = {
      {"start \\Program Files\\Contacts\\contacts.exe", {"Contacts", "Anna Berger"}, begins},
      // The home screen in front and its row's selected program: the row read the list when it
      // first held a program, the contacts alone.
      {"key back", {"Home", "contacts"}, whole},
      {"start \\Program Files\\Agenda\\agenda.exe", {"Agenda"}, begins},
      // The home screen shown again: the row read the changed list, the agenda first, selected.
      {"key back", {"Home", "agenda"}, whole},
      {"key right", {"contacts"}, whole},
      {"key left", {"agenda"}, whole},
      {"end", {}, whole},
  };
  ASSERT_EQ(said.size(), std::size(expected)) << testing::PrintToString(said);
  for (size_t i = 0; i < said.size(); ++i) {
    const Expected& step = expected[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + step.step);
    EXPECT_EQ(said[i].step, step.step);
    if (step.match == whole)
      EXPECT_EQ(said[i].lines, step.lines);
    else
      EXPECT_TRUE(begins_with(said[i].lines, step.lines)) << testing::PrintToString(said[i].lines);
  }
}

}  // namespace
