// A scenario: what a person does with the phone, one step a line.
//   # a comment
//   wait 500            let 500 ms pass
//   start \Windows\x.exe  start a program of the device
//   key down            press and release a key of the keypad (see keypad.h)
//   screenshot first    save the screen as first.png in the output folder
//   end                 stop here
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace phone {

enum class StepKind { wait, start, key, screenshot, end };

struct Step {
  StepKind kind;
  unsigned milliseconds = 0;
  int line = 0;
  std::string argument;     // the program (start) or the screenshot's name
  uint8_t virtual_key = 0;  // key
};

struct Scenario {
  std::vector<Step> steps;
  std::string error;  // the first line that could not be read, empty when all were read
};

Scenario parse_scenario(const std::string& text);

}  // namespace phone
