#include "installed_phone.h"

#include <filesystem>

#include <windows.h>

#include <host/speech_transcript.h>

#include "boot.h"
#include "device_image.h"
#include "player.h"
#include "scenario.h"
#include "testing/build_paths.h"

std::string boot_installed_phone(const host::testing::TemporaryDeviceRoot& root,
                                 const std::function<void(const std::string&)>& log) {
  // The run command's device root: a copy of data/ (the device root's folder is made afresh).
  std::string problem =
      phone::make_device_root((std::filesystem::path(PHONE_SOURCE_DIR) / "data").string(), root.path().string());
  if (problem.empty()) problem = phone::install_programs(host::testing::built_binaries().string());
  if (problem.empty()) problem = phone::boot(log).problem;
  if (problem.empty()) problem = phone::start_speech_server(log).problem;
  return problem;
}

std::string spoken_until_quiet(const std::function<size_t()>& audio_buffers) {
  std::string all;
  for (int step = 0; step < 40; ++step) {
    size_t played = audio_buffers();
    Sleep(200);
    std::string more;
    for (const host::TranscriptLine& line : host::take_transcript()) more += line.text + " / ";
    if (more.empty() && !all.empty() && played == audio_buffers()) break;
    all += more;
  }
  return all;
}

bool play_line(phone::Player& player, const std::string& line) {
  phone::Scenario scenario = phone::parse_scenario(line + "\n");
  return scenario.error.empty() && player.play(scenario);
}
