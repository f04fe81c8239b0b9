// A move in a list that paints far more than it needs, against a move in the same list painted
// once, on the phone as the run command installs it (installed_phone.h) with the reader and the
// speech server: the contacts list started plain or with "flood" (which paints the list ten
// times after each move, all within the screen's settle time), then Down and Up ROUNDS times
// each. Every move is marked for the instruction-marks plugin from the key (1) to the quiet
// after its speech (2); count_instructions.sh takes the median move of each list and their
// ratio.
//
// What a move costs the system, not the program that floods: the threads that run the contacts
// program's own code (its painting) and the speech engine's (synthesis and playing, which are
// the same for both lists) are left out of the count, except the code of the display
// interceptor, which records the program's drawing on the program's thread. Everything else
// counts: the model's fetching and applying of the records, the detection, the reader, the
// agent, the poll thread.
//
// With a third argument "whole" the work the system causes on the contacts program's thread is
// counted besides (installed_phone.h: the interceptor's recording with the platform calls it
// makes, the questions the reader and the agent send that the list box answers).
//
// Usage: flood_bench plain|flood ROUNDS [whole]
#include <windows.h>

#include <host/audio_output.h>
#include <host/speech_transcript.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
#include "testing/device_root_fixture.h"

namespace {

std::atomic<size_t> buffers_played{0};

void on_played_audio(size_t) { ++buffers_played; }

std::string spoken() { return spoken_until_quiet([] { return static_cast<size_t>(buffers_played); }); }

bool play(phone::Player& player, const std::string& line) { return play_line(player, line); }

std::string moves(bool flood, int rounds, bool whole, const std::function<void(const std::string&)>& keep) {
  phone::Player player(std::filesystem::temp_directory_path().string(), keep);
  std::string start = "start \\Program Files\\Contacts\\contacts.exe";
  if (flood) start += " flood";
  if (!play(player, start)) return "the contacts list did not start";
  std::string opened = spoken();
  if (opened.find("Anna Berger") == std::string::npos) return "the list's opening said " + opened;
  if (!(whole ? count_the_system_whole("contacts.exe") : count_the_system_only("contacts.exe")))
    return "the contacts program, the engine, the interceptor or the driver is not loaded";
  for (int round = 0; round < rounds; ++round) {
    for (const char* key : {"key down", "key up"}) {
      mark_stretch_begins();
      if (!play(player, key)) return std::string("not pressed: ") + key;
      std::string said = spoken();
      mark_stretch_ends();
      // The name once, first (the row's position and selection may follow it).
      const std::string name = key[4] == 'd' ? "Ben Carter" : "Anna Berger";
      size_t at = said.find(name);
      if (at == std::string::npos || said.find(name, at + 1) != std::string::npos ||
          said.substr(0, at).find(" / ") != std::string::npos)
        return std::string(key) + " said " + said;
    }
  }
  std::printf("%s list: %d moves, each said its name once\n", flood ? "flooding" : "plain", 2 * rounds);
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::string which = argc > 1 ? argv[1] : "";
  int rounds = argc > 2 ? std::atoi(argv[2]) : 0;
  bool whole = argc > 3 && std::string(argv[3]) == "whole";
  if ((which != "plain" && which != "flood") || rounds <= 0) {
    std::fprintf(stderr, "usage: flood_bench plain|flood ROUNDS [whole]\n");
    return 2;
  }
  host::testing::TemporaryDeviceRoot root("flood_bench");
  host::clock::use_virtual(true);
  std::vector<std::string> log;
  auto keep = [&log](const std::string& line) { log.push_back(line); };
  host::observe_played_audio(on_played_audio);
  std::string problem = boot_installed_phone(root, keep);
  if (problem.empty()) problem = phone::start_reader(keep);
  if (problem.empty()) {
    spoken();  // the server's and the reader's greetings
    problem = moves(which == "flood", rounds, whole, keep);
    phone::stop_reader();
  }
  phone::shut_down();
  host::observe_played_audio(nullptr);
  host::clock::use_virtual(false);
  if (!problem.empty()) {
    std::fprintf(stderr, "flood_bench: %s\n", problem.c_str());
    return 1;
  }
  return 0;
}
