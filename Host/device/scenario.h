// A scenario: what a person does with the phone, one step a line.
//   # a comment
//   wait 500            let 500 ms pass
//   said 5000           wait until something was said since the steps after the last "said"
//                        began (since the phone started, before any step) and the speech has
//                        ended (the last audio heard, then no line for a moment), at most
//                        5000 ms (fails after): what a step makes the reader say is said in
//                        full before the next step can stop it; straight after another "said"
//                        only the end of the speech (nothing to wait for where the reader does
//                        not run)
//   start \Windows\x.exe [arguments]  start a program of the device (words after ".exe" are
//                        its command line)
//   key down            press and release a key of the keypad (see keypad.h)
//   hold alt            press a key and keep it down
//   release alt         let a held key go
//   type Hello there    the characters reach the focus window as the multi-tap input types them
//   screenshot first    save the screen as first.png in the output folder
//   scheme \Windows\h.xml  the home screen's scheme becomes that file; the home screen makes
//                        its plug-ins again
//   call 5551234 Anna   a call comes in from that number (and name) and rings
//   answer              the ringing call is answered
//   hangup              the last call ends (missed when it was never answered)
//   signal 80           the radio's signal strength in percent
//   page 5000           wait until the browser's page is complete, at most 5000 ms (fails after)
//   install             the device's installer installs the system's package (its setup library
//                        may restart the phone)
//   uninstall           the device's installer removes the package again
//   boot 60000          wait until the phone has restarted and booted again since the scenario
//                        began or the last boot step, at most 60000 ms (fails after)
//   end                 stop here
// A '#' at the start of a line, or after a space, starts a comment that runs to the line's end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace phone {

enum class StepKind {
  wait, said, start, key, hold, release, type, screenshot, scheme, call, answer, hangup, signal, page, install, uninstall,
  boot, end
};

struct Step {
  StepKind kind;
  unsigned milliseconds = 0;
  int line = 0;
  std::string argument;     // the program (start), the screenshot's name, the scheme's path, the caller's
                            // number or the text (type)
  std::string name;         // the caller's name (call)
  unsigned percent = 0;     // signal
  uint8_t virtual_key = 0;  // key, hold, release
};

struct Scenario {
  std::vector<Step> steps;
  std::string error;  // the first line that could not be read, empty when all were read
};

Scenario parse_scenario(const std::string& text);

}  // namespace phone
