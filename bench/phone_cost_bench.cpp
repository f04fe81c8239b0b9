// What the phone costs outside a key's path, priced by count_instructions.sh in guest
// instructions (the marks of instruction_marks.h) or read from the process:
//   startup          boots the phone and the speech server, then marks the reader's start
//                    (1) and the first audio buffer played after it (2);
//   boot             boots the phone and the speech server only (the base of a start-up profile);
//   idle SECONDS     boots the phone with the reader, lets its greetings end, then marks (1)
//                    and (2) around SECONDS of virtual time with nothing on the screen changing;
//   synthesis ROUNDS speaks a sentence ROUNDS times through the speech engine alone, each played
//                    to its end on the virtual clock, and prints the seconds of audio;
//   resident KEYS    boots the phone with the reader, opens the settings page and presses Down
//                    and Up KEYS times, printing the resident size after 20 keys and at the end.
#include <windows.h>

#include <host/audio_output.h>
#include <host/speech_transcript.h>
#include <outside_speech_engine.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "boot.h"
#include "instruction_marks.h"
#include "kernel/internal/clock.h"
#include "player.h"
#include "reader_program.h"
#include "scenario.h"
#include "testing/build_paths.h"
#include "testing/device_root_fixture.h"

namespace {

enum Mark : unsigned { STRETCH_BEGINS = 1, STRETCH_ENDS = 2 };

std::atomic<bool> awaiting_audio{false};
std::atomic<size_t> samples_played{0};

void on_played_audio(size_t count) {
  samples_played += count;
  if (awaiting_audio.exchange(false)) mark_instructions(STRETCH_ENDS);
}

std::string source_file(const std::string& relative) {
  std::ifstream file(std::filesystem::path(PHONE_SOURCE_DIR) / relative);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Waits (virtual time) until no audio has played for a fifth of a second, at most ten seconds.
void wait_for_quiet() {
  for (int step = 0; step < 50; ++step) {
    size_t played = samples_played;
    Sleep(200);
    host::take_transcript();
    if (played == samples_played) return;
  }
}

bool play(phone::Player& player, const std::string& line) {
  phone::Scenario scenario = phone::parse_scenario(line + "\n");
  return scenario.error.empty() && player.play(scenario);
}

// The process's resident size in kB, from /proc.
long resident_kb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Boots a phone on a fresh device root with the speech server, runs `body` (which starts the
// reader when it needs it) and shuts the phone down; an empty answer is success.
std::string on_booted_phone(const std::function<std::string(std::vector<std::string>&)>& body) {
  host::testing::TemporaryDeviceRoot root("phone_cost_bench");
  root.write_file("registry.txt", source_file("data/registry.txt"));
  root.write_file("file_versions.txt", source_file("data/file_versions.txt"));
  constexpr char driver_file[] = "Program Files/Quorvel/Zym/Fluvane/Fluvane.sdi";
  std::filesystem::create_directories((root.path() / driver_file).parent_path());
  root.write_file(driver_file, source_file(std::string("data/") + driver_file));
  host::clock::use_virtual(true);
  std::vector<std::string> log;
  auto keep = [&log](const std::string& line) { log.push_back(line); };
  host::observe_played_audio(on_played_audio);
  std::string problem = phone::install_programs(host::testing::built_binaries().string());
  if (problem.empty()) problem = phone::boot(keep).problem;
  if (problem.empty()) problem = phone::start_speech_server(keep).problem;
  if (problem.empty()) {
    wait_for_quiet();
    problem = body(log);
    phone::stop_reader();
  }
  phone::shut_down();
  host::observe_played_audio(nullptr);
  host::clock::use_virtual(false);
  if (problem.empty() && !log.empty() && log.back().find("fail") != std::string::npos)
    problem = log.back();
  return problem;
}

std::string start_up(std::vector<std::string>& log) {
  auto keep = [&log](const std::string& line) { log.push_back(line); };
  mark_instructions(STRETCH_BEGINS);
  awaiting_audio = true;
  std::string problem = phone::start_reader(keep);
  for (int step = 0; problem.empty() && awaiting_audio && step < 100; ++step) Sleep(100);
  if (problem.empty() && awaiting_audio) problem = "the reader said nothing";
  return problem;
}

std::string idle(std::vector<std::string>& log, int seconds) {
  auto keep = [&log](const std::string& line) { log.push_back(line); };
  std::string problem = phone::start_reader(keep);
  if (!problem.empty()) return problem;
  wait_for_quiet();
  mark_instructions(STRETCH_BEGINS);
  for (int second = 0; second < seconds; ++second) Sleep(1000);
  mark_instructions(STRETCH_ENDS);
  return {};
}

std::string resident(std::vector<std::string>& log, int keys) {
  auto keep = [&log](const std::string& line) { log.push_back(line); };
  std::string problem = phone::start_reader(keep);
  if (!problem.empty()) return problem;
  phone::Player player(std::filesystem::temp_directory_path().string(), keep);
  if (!play(player, "start \\Windows\\settings.exe")) return "the settings page did not start";
  wait_for_quiet();
  long after_20 = 0;
  for (int key = 1; key <= keys; ++key) {
    if (!play(player, key % 8 < 4 ? "key down" : "key up")) return "a key was not pressed";
    wait_for_quiet();
    if (key == 20) after_20 = resident_kb();
  }
  std::printf("resident kB after 20 keys: %ld, after %d keys: %ld\n", after_20, keys,
              resident_kb());
  return {};
}

template <typename Function>
bool bind(HMODULE library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddressA(library, name)));
  return function != nullptr;
}

std::string synthesis(int rounds) {
  constexpr char sentence[] =
      "You have three new messages; the first is from Clara Dunn, received today at 10:42.";
  host::testing::TemporaryDeviceRoot root("phone_cost_bench_eci");
  if (!root.install("eci.dll")) return "eci.dll is not built";
  HMODULE library = LoadLibraryW(u"\\Windows\\eci.dll");
  decltype(&eciNew) create = nullptr;
  decltype(&eciDelete) destroy = nullptr;
  decltype(&eciAddText) add_text = nullptr;
  decltype(&eciSynthesize) synthesize = nullptr;
  decltype(&eciSpeaking) speaking = nullptr;
  if (library == nullptr || !bind(library, "eciNew", create) ||
      !bind(library, "eciDelete", destroy) || !bind(library, "eciAddText", add_text) ||
      !bind(library, "eciSynthesize", synthesize) || !bind(library, "eciSpeaking", speaking))
    return "eci.dll does not load";
  host::clock::use_virtual(true);
  host::observe_played_audio(on_played_audio);
  EciHandle instance = create();
  for (int round = 0; round < rounds; ++round) {
    add_text(instance, sentence);
    synthesize(instance);
    while (speaking(instance)) host::clock::advance(100);
  }
  destroy(instance);
  host::observe_played_audio(nullptr);
  host::clock::use_virtual(false);
  FreeLibrary(library);
  std::printf("seconds of audio a round: %.3f\n", double(samples_played) / 11025 / rounds);
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  int count = argc > 2 ? std::atoi(argv[2]) : 0;
  std::string problem;
  if (mode == "startup") {
    problem = on_booted_phone(start_up);
  } else if (mode == "boot") {
    problem = on_booted_phone([](std::vector<std::string>&) { return std::string(); });
  } else if (mode == "idle" && count > 0) {
    problem = on_booted_phone([count](std::vector<std::string>& log) { return idle(log, count); });
  } else if (mode == "resident" && count >= 20) {
    problem = on_booted_phone(
        [count](std::vector<std::string>& log) { return resident(log, count); });
  } else if (mode == "synthesis" && count > 0) {
    problem = synthesis(count);
  } else {
    std::fprintf(stderr,
                 "usage: phone_cost_bench startup | boot | idle SECONDS | synthesis ROUNDS | "
                 "resident KEYS (at least 20)\n");
    return 2;
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "phone_cost_bench: %s\n", problem.c_str());
    return 1;
  }
  return 0;
}
