// A scenario: what a person does with the phone, one step a line.
//   # a comment
//   wait 500            let 500 ms pass
//   end                 stop here
#pragma once

#include <string>
#include <vector>

namespace phone {

enum class StepKind { wait, end };

struct Step {
  StepKind kind;
  unsigned milliseconds = 0;
  int line = 0;
};

struct Scenario {
  std::vector<Step> steps;
  std::string error;  // the first line that could not be read, empty when all were read
};

Scenario parse_scenario(const std::string& text);

}  // namespace phone
