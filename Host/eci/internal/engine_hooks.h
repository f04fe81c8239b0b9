// What the speech engine (eci.dll) asks of the host's test mode and settings, which live in
// the host library so that tests and the phone reach them without the engine exporting more.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host::speech_engine {

// Called at the start of every engine call: records it when recording is on (`arguments` is
// asked only then) and answers whether the call must fail.
bool enter_call(const char* name, const std::function<std::string()>& arguments);

// Milliseconds of silence a character, or 0 for real synthesis.
int timed_silence_ms_per_character();

// The language codes chosen by offer_languages; none: the installed languages.
std::optional<std::vector<int>> offered_languages();

// The folder the test mode chose for the voice files; empty: espeak-ng's data folder.
std::string voice_folder();

// espeak-ng's sample rate: `start` starts espeak-ng on the first call in the Linux process, later
// calls give its answer again. Each start of espeak-ng makes a thread of its own, and eci.dll,
// which leaves memory with the processes that loaded it, would otherwise start it at each load.
int outside_engine_sample_rate(int (*start)());

// Notes a voice the engine cannot have ("no voice for en-GB: <file> is missing") for the
// phone's log; a problem already noted is not noted again.
void report_missing_voice(const std::string& problem);

}  // namespace host::speech_engine
