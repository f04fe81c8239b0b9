// A scenario file of Host/device/scenarios played on the booted phone with its reader a step at
// a time, the reader's lines after each step checked against a table of what the user hears.
// A failure names the step, the lines expected and the lines heard.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "reader_on_the_phone.h"

namespace phone_test {

// The step lines of a scenario text: comments, spaces around and empty lines taken away.
inline std::vector<std::string> scenario_step_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    for (size_t i = 0; i < line.size(); ++i)
      if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) line.resize(i);
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    lines.push_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
  }
  return lines;
}

enum class Heard {
  exactly,         // the reader's lines are these
  beginning_with,  // the reader's lines begin with these: where a slower machine may cut the rest
};

// One check: the scenario lines played together (joined by '\n'), the reader's lines after
// them, and what else must hold then (a check of the screen, where speech cannot show it).
struct ScenarioCheck {
  std::string steps;
  Heard match;
  std::vector<std::string> heard;
  std::function<void()> then = nullptr;
};

class ScenarioOnThePhone : public ReaderOnThePhone {
 protected:
  // Plays the scenario file a check at a time. The checks' steps, in order, must be the file's
  // steps, so that what is checked is the file as it stands.
  void play_checked(const std::string& scenario_file, const std::vector<ScenarioCheck>& checks) {
    std::vector<std::string> in_file = scenario_step_lines(source_file("Host/device/scenarios/" + scenario_file));
    std::vector<std::string> in_checks;
    for (const ScenarioCheck& check : checks)
      for (const std::string& line : scenario_step_lines(check.steps)) in_checks.push_back(line);
    ASSERT_EQ(in_file, in_checks) << scenario_file << " and the test's steps";
    readers_lines(spoken());  // the start-up's speech is over
    for (const ScenarioCheck& check : checks) {
      SCOPED_TRACE(scenario_file + ", step \"" + check.steps + "\"");
      std::vector<std::string> said = after(check.steps);
      if (check.match == Heard::beginning_with && said.size() > check.heard.size()) said.resize(check.heard.size());
      EXPECT_EQ(said, check.heard) << "the reader's lines after the step (their beginning where that is checked)";
      if (check.then) check.then();
    }
  }
};

}  // namespace phone_test
