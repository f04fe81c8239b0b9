// The simulated phone's transcript: every text that the speech engine speaks, with the time
// its speech starts and its language. Tests read it back; the simulated phone also writes it
// to a text file in its output folder.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct TranscriptLine {
  DWORD time_ms;         // tick count when its speech starts
  std::string language;  // the language's tag, "en-GB"
  std::string text;      // UTF-8, as spoken
};

constexpr size_t transcript_line_limit = 1024;

void add_to_transcript(DWORD time_ms, const std::string& language, const std::string& text);
// The lines since the last call, oldest first; the transcript is emptied.
std::vector<TranscriptLine> take_transcript();

// Every line added since the program began (take_transcript leaves it as it is): a step that
// waits for speech sees the lines come.
uint64_t transcript_lines_spoken();
// The speech engine notes until when the audio it plays is heard (tick count), and that it
// stopped (`time_ms` then now): a step waits for the speech to end.
void note_speech_audible_until(DWORD time_ms);
void note_speech_stopped(DWORD time_ms);
// The tick count until which the last audio played is heard.
DWORD speech_audible_until();
// The engine's texts queued for playing and not yet in the transcript: the engine notes each
// text it queues (+1), each it plays after adding it to the transcript (-1) and those a stop
// drops. A step that waits for speech to end waits for these too, as the engine plays a queued
// text only when its driver next asks whether it speaks.
void note_transcript_lines_queued(long change);
long transcript_lines_queued();
// The engines that queued speech were ended with their processes (a restart): what they queued
// is never played, so no line is queued any more and the speech is silent from `time_ms`.
void forget_queued_speech(DWORD time_ms);

// Appends every later line to a text file at a Linux path ("     812 ms  [en-GB] Hello").
// Returns false when the file cannot be made.
bool write_transcript_to(const std::string& linux_path);
void stop_writing_transcript();

}  // namespace host
