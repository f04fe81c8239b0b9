// What the phone costs outside a key's path, priced by count_instructions.sh in guest
// instructions (the marks of instruction_marks.h) or read from the process; each mode but
// synthesis boots the phone as the run command installs it (installed_phone.h):
//   startup          boots the phone and the speech server, then marks the reader's start
//                    (1) and the first audio buffer played after it (2);
//   boot             boots the phone and the speech server only (the base of a start-up profile);
//   idle SECONDS [home|filled|contacts]
//                    boots the phone with the reader, lets its greetings end, shows the screen
//                    (the home screen with its recent-programs row empty, the same row filled by
//                    two programs opened and closed, or the contacts list), then marks (1) and
//                    (2) around SECONDS of virtual time with nothing on the screen changing;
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
#include <string>
#include <vector>

#include "boot.h"
#include "installed_phone.h"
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

// Boots the phone as the run command installs it (installed_phone.h) with the speech server,
// runs `body` (which starts the reader when it needs it) and shuts the phone down; an empty
// answer is success.
std::string on_booted_phone(const std::function<std::string(std::vector<std::string>&)>& body) {
  host::testing::TemporaryDeviceRoot root("phone_cost_bench");
  host::clock::use_virtual(true);
  std::vector<std::string> log;
  auto keep = [&log](const std::string& line) { log.push_back(line); };
  host::observe_played_audio(on_played_audio);
  std::string problem = boot_installed_phone(root, keep);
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

// The screen the idle phone rests on: the home screen with its recent-programs row empty, the
// home screen after two programs were opened and closed (the row filled), or the contacts list.
enum class IdleScreen { home, filled, contacts };

// Plays the lines that bring the idle screen to the front; false when one failed.
bool show_idle_screen(phone::Player& player, IdleScreen screen) {
  switch (screen) {
    case IdleScreen::home: return true;
    case IdleScreen::contacts: return play(player, "start \\Program Files\\Contacts\\contacts.exe");
    case IdleScreen::filled:
      // As the home scenario fills it: two programs lead the recent list, Back closes each, and
      // the home screen reads its scheme again.
      for (const char* line : {"start \\Program Files\\Contacts\\contacts.exe", "wait 2000",
                               "start \\Program Files\\Agenda\\agenda.exe", "wait 2000", "key back", "wait 2000",
                               "key back", "wait 2000", "scheme \\Windows\\homescreen.xml", "wait 2000"})
        if (!play(player, line)) return false;
      return true;
  }
  return false;
}

std::string idle(std::vector<std::string>& log, int seconds, IdleScreen screen) {
  auto keep = [&log](const std::string& line) { log.push_back(line); };
  std::string problem = phone::start_reader(keep);
  if (!problem.empty()) return problem;
  wait_for_quiet();
  {
    phone::Player player(std::filesystem::temp_directory_path().string(), keep);
    if (!show_idle_screen(player, screen)) return "the idle screen was not shown";
  }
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

bool idle_screen_named(const std::string& name, IdleScreen& screen) {
  if (name == "home") screen = IdleScreen::home;
  else if (name == "filled") screen = IdleScreen::filled;
  else if (name == "contacts") screen = IdleScreen::contacts;
  else return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  int count = argc > 2 ? std::atoi(argv[2]) : 0;
  std::string problem;
  IdleScreen screen = IdleScreen::home;
  if (mode == "startup") {
    problem = on_booted_phone(start_up);
  } else if (mode == "boot") {
    problem = on_booted_phone([](std::vector<std::string>&) { return std::string(); });
  } else if (mode == "idle" && count > 0 && idle_screen_named(argc > 3 ? argv[3] : "home", screen)) {
    problem = on_booted_phone([count, screen](std::vector<std::string>& log) { return idle(log, count, screen); });
  } else if (mode == "resident" && count >= 20) {
    problem = on_booted_phone(
        [count](std::vector<std::string>& log) { return resident(log, count); });
  } else if (mode == "synthesis" && count > 0) {
    problem = synthesis(count);
  } else {
    std::fprintf(stderr,
                 "usage: phone_cost_bench startup | boot | idle SECONDS [home|filled|contacts] | "
                 "synthesis ROUNDS | "
                 "resident KEYS (at least 20)\n");
    return 2;
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "phone_cost_bench: %s\n", problem.c_str());
    return 1;
  }
  return 0;
}
