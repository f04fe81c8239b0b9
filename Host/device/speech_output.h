// What the phone said during a run, written into its output folder beside its log and
// screenshots: the transcript and the speech audio.
#pragma once

#include <string>

namespace phone {

constexpr char transcript_file_name[] = "transcript.txt";
constexpr char speech_file_name[] = "speech.wav";

// Starts writing both files into `folder` (a Linux folder); answers what failed, or empty.
std::string start_speech_output(const std::string& folder);
// Closes both files.
void stop_speech_output();

}  // namespace phone
