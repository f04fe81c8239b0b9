// A scenario file of Host/device/scenarios played on the reader on the phone a step or a few at
// a time, the reader's lines checked after each: the file is the one a user plays, and a
// failure names its line, the step expected there and the lines expected and said.
#pragma once

#include <sstream>

#include "reader_on_the_phone.h"

namespace phone_test {

struct ScenarioCheck {
  std::string steps;              // the file's next steps, one a line (comments aside)
  std::vector<std::string> said;  // what the reader says after them
  bool said_in_full = true;       // false: these lines are among what it says
};

// The steps followed by the wait that lets them be said in full (the scenarios' habit).
inline std::string and_wait(const std::string& steps) { return steps + "\nwait 3000"; }

class ScenarioFileOnThePhone : public ReaderOnThePhone {
 protected:
  // Plays the file through its checks in order; the reader's lines after each check's steps.
  std::vector<std::vector<std::string>> play_file(const std::string& name, const std::vector<ScenarioCheck>& checks) {
    std::vector<std::vector<std::string>> heard;
    std::string text = source_file("Host/device/scenarios/" + name);
    phone::Scenario file = phone::parse_scenario(text);
    if (text.empty() || !file.error.empty()) {
      ADD_FAILURE() << name << ": " << (text.empty() ? "missing or empty" : file.error);
      return heard;
    }
    std::vector<std::string> raw = lines_of(text);
    size_t next = 0;
    for (const ScenarioCheck& check : checks) {
      std::vector<std::string> said;
      std::string where;
      for (const std::string& expected : lines_of(check.steps)) {
        if (next >= file.steps.size() || file.steps[next].kind == phone::StepKind::end) {
          ADD_FAILURE() << name << " ends before the step \"" << expected << "\"";
          return heard;
        }
        const phone::Step& step = file.steps[next++];
        const std::string& line = raw[step.line - 1];
        where = name + " line " + std::to_string(step.line) + " \"" + line + "\"";
        if (!is_step(expected, step)) {
          ADD_FAILURE() << where << ": the step expected there is \"" << expected << "\"";
          return heard;
        }
        // A started program's controls have their states before the next step.
        std::vector<std::string> lines = step.kind == phone::StepKind::start ? after_opening(line) : after(line);
        said.insert(said.end(), lines.begin(), lines.end());
      }
      if (check.said_in_full) {
        EXPECT_EQ(check.said, said) << "after " << where;
      } else {
        for (const std::string& line : check.said)
          EXPECT_TRUE(holds(said, line)) << "after " << where << ": \"" << line << "\" is not among "
                                         << testing::PrintToString(said);
      }
      heard.push_back(said);
    }
    bool ended = next == file.steps.size() || file.steps[next].kind == phone::StepKind::end;
    EXPECT_TRUE(ended) << name << " line " << file.steps[next].line << ": a step that no check plays";
    return heard;
  }

 private:
  static std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static bool is_step(const std::string& expected_line, const phone::Step& step) {
    phone::Scenario expected = phone::parse_scenario(expected_line);
    if (!expected.error.empty() || expected.steps.size() != 1) return false;
    const phone::Step& want = expected.steps[0];
    return want.kind == step.kind && want.argument == step.argument && want.name == step.name &&
           want.milliseconds == step.milliseconds && want.percent == step.percent && want.virtual_key == step.virtual_key;
  }
};

}  // namespace phone_test
