#include "speech_output.h"

#include <host/audio_output.h>
#include <host/speech_transcript.h>

namespace phone {

std::string start_speech_output(const std::string& folder) {
  std::string transcript = folder + "/" + transcript_file_name;
  std::string speech = folder + "/" + speech_file_name;
  if (!host::write_transcript_to(transcript)) return "cannot write " + transcript;
  if (!host::write_audio_output_to(speech)) {
    host::stop_writing_transcript();
    return "cannot write " + speech;
  }
  return {};
}

void stop_speech_output() {
  host::stop_writing_transcript();
  host::stop_writing_audio_output();
}

}  // namespace phone
