// A temporary folder of the speech engine's voice files for a test: while the object lives, the
// engine (eci.dll) looks for its voices there rather than in espeak-ng's data folder, so only
// the voices the test writes are installed.
#pragma once

#include <filesystem>
#include <string>

namespace host::testing {

class TemporaryVoiceFolder {
 public:
  TemporaryVoiceFolder();
  ~TemporaryVoiceFolder();
  TemporaryVoiceFolder(const TemporaryVoiceFolder&) = delete;
  TemporaryVoiceFolder& operator=(const TemporaryVoiceFolder&) = delete;

  // Writes an espeak-ng voice file at `voice_file` ("lang/gmw/en") named `name`, speaking the
  // espeak-ng language `language` ("en-gb").
  void write_voice(const std::string& voice_file, const std::string& name,
                   const std::string& language) const;
  // Where the engine looks for a voice file ("<folder>/lang/gmw/en").
  std::string file(const std::string& voice_file) const { return (path_ / voice_file).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace host::testing
