// Test mode of the host's speech engine (eci.dll): tests record the calls a driver makes,
// make chosen calls fail, and replace synthesis by timed silence so that timings are exact.
// Only tests include this header.
#pragma once

#include <string>
#include <vector>

namespace host::speech_engine {

// While on, every engine call is recorded with its arguments: "eciSetParam(#1, 5, 1)", with
// instances and dictionaries by their number (#1, dict#1), texts quoted, callbacks and output
// arguments by their role.
void record_calls(bool on);
// The calls recorded since the last take, oldest first.
std::vector<std::string> take_calls();

// The `occurrence`-th next call of the function `name` ("eciAddText") fails with the
// function's failure answer (0, null, a negative value, or no languages); occurrence 0 makes
// every call of it fail until the test mode is reset.
void fail_call(const std::string& name, int occurrence = 1);

// While not 0, synthesis is replaced by silence of this many milliseconds a character.
void set_timed_silence(int ms_per_character);

// While not empty, the engine looks for each language's voice file in this Linux folder, at
// the same place as in espeak-ng's data folder ("<folder>/lang/gmw/en"), instead of there.
void use_voice_folder(const std::string& linux_folder);

// Back to normal: no recording, no failures, real synthesis, the installed languages offered,
// the voices of espeak-ng's data folder.
void reset_test_mode();

}  // namespace host::speech_engine
