#include "voice_folder.h"

#include <host/speech_engine_test_mode.h>

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace host::testing {

namespace fs = std::filesystem;

namespace {
std::atomic<int> next_serial{0};
}  // namespace

TemporaryVoiceFolder::TemporaryVoiceFolder() {
  path_ = fs::temp_directory_path() /
          ("voices_" + std::to_string(getpid()) + "_" + std::to_string(next_serial++));
  fs::remove_all(path_);
  fs::create_directories(path_);
  host::speech_engine::use_voice_folder(path_.string());
}

TemporaryVoiceFolder::~TemporaryVoiceFolder() {
  host::speech_engine::use_voice_folder("");
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void TemporaryVoiceFolder::write_voice(const std::string& voice_file, const std::string& name,
                                       const std::string& language) const {
  fs::path target = path_ / voice_file;
  fs::create_directories(target.parent_path());
  std::ofstream(target, std::ios::binary) << "name " << name << "\nlanguage " << language << "\n";
}

}  // namespace host::testing
