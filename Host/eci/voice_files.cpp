#include "voice_files.h"

#include "eci/internal/engine_hooks.h"
#include "synthesizer.h"

#include <filesystem>
#include <system_error>

namespace eci {
namespace {

bool is_voice_file(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error) &&
         std::filesystem::file_size(path, error) > 0 && !error;
}

std::string voice_problem(const EngineLanguage& language, const std::string& file) {
  std::string problem = std::string("no voice for ") + language.tag + ": ";
  if (file.empty()) return problem + "espeak-ng cannot start";
  if (!is_voice_file(file)) return problem + file + " is missing";
  return problem + "espeak-ng cannot load " + file;
}

}  // namespace

std::string voice_file_of(const EngineLanguage& language) {
  std::string folder = host::speech_engine::voice_folder();
  if (folder.empty()) folder = synthesizer_data_folder();
  return folder.empty() ? std::string() : folder + "/" + language.voice_file;
}

bool voice_installed(const EngineLanguage& language) {
  std::string file = voice_file_of(language);
  if (is_voice_file(file)) return true;
  host::speech_engine::report_missing_voice(voice_problem(language, file));
  return false;
}

std::string missing_voice(const EngineLanguage& language) {
  std::string problem = voice_problem(language, voice_file_of(language));
  host::speech_engine::report_missing_voice(problem);
  return problem;
}

}  // namespace eci
