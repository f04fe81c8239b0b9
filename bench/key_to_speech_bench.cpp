// From a key press to the reader's speech on the phone as the run command installs it
// (installed_phone.h): the reader and the speech server
// run as on the phone (real synthesis), the clock is virtual, and a fixed set of scenarios
// presses keys: the reader menu, the contacts list scrolled, the settings page (a dialog of
// controls), typing in the message editor and a web page read by element. Each key marks four
// points for the instruction-marks plugin: the step handed to the keypad, each situation the
// detection hands to the reader (RSIT_NEW_SITUATION posted to the reader's window), the first
// request the speech server is sent after the key (a synthesiser unit request), and the first
// audio buffer played after it. A watch on the entry of winhook_changed, which the detection
// thread calls first when it starts a detection (its settle wait is over: the settle timer
// expired, or the screen was seen to change), marks the end of the settle; the last detection
// and hand-over before a key's speech request are the ones spoken. count_instructions.sh prices each key from the
// marks and gives the median and the 95th percentile over the set and per scenario. Run
// without the plugin, it prints what each key said, to check that the scenarios still speak.
// With an argument ROUNDS it presses only Down and Up in the contacts list, ROUNDS times each
// (for a profile of the contacts keys, at N and 2N; ROUNDS contactsN in a list of N names, ROUNDS
// scrollN 2 x ROUNDS Downs that each scroll a list of N names); with ROUNDS settings, Down and Up on the
// settings page between its two check boxes instead, with ROUNDS radio between its first two
// radio buttons, with ROUNDS lineN letters typed at the end of the message editor's one line of
// N characters (the line grows by one a letter), with ROUNDS web10k or web1m the reading
// cursor's Down on a generated web page of 10 KB or 1 MB, and with 1 open1m the browser started
// on the 1 MB page (the start is the key; its first audio is the page's title). A further argument "own" leaves the program's
// threads (its painting) and the speech engine's out of the count (installed_phone.h), so that a
// key's figure is the system's own work for it: ROUNDS contacts own, ROUNDS settings own;
// "whole" counts besides the work the system causes on the program's threads (the
// interceptor's recording with the platform calls it makes, the questions the reader and the
// agent send that the program's controls answer): ROUNDS contacts whole, ROUNDS line200 whole.
// Each key also prints the virtual milliseconds from the key to its first speech request and to
// its first audio buffer ("waits KEY request MS audio MS", -1 when not reached): work takes no
// virtual time, so these are the fixed waits (sleeps and time-outs) on the key's path.
#include <windows.h>

#include <host/audio_output.h>
#include <host/message_observer.h>
#include <host/speech_transcript.h>

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boot.h"
#include "installed_phone.h"
#include "instruction_marks.h"
#include "kernel/internal/clock.h"
#include "player.h"
#include "reader_contract.h"
#include "reader_program.h"
#include "scenario.h"
#include "testing/build_paths.h"
#include "testing/device_root_fixture.h"
#include "zym_protocol.h"

namespace {

// Mark labels: the point's kind plus MARK_KINDS times the key's number; a detection's start is
// marked by the plugin's watch with its kind alone.
enum MarkKind : unsigned {
  KEY_PRESSED = 1,
  SPEECH_REQUESTED = 2,
  AUDIO_PLAYED = 3,
  DETECTION_STARTED = 4,
  SITUATION_HANDED_OVER = 5,
};
constexpr unsigned MARK_KINDS = 8;

std::atomic<unsigned> current_key{0};
std::atomic<bool> awaiting_request{false};
// Armed by the key's first request, so that the tail of earlier speech does not count.
std::atomic<bool> awaiting_audio{false};
std::atomic<unsigned> buffers_played{0};
// Virtual time of the key's press and how long after it the request and the audio came.
std::atomic<uint64_t> pressed_at{0};
std::atomic<int64_t> request_after{-1};
std::atomic<int64_t> audio_after{-1};

int64_t since_pressed() { return static_cast<int64_t>(host::clock::now_ms() - pressed_at); }

void mark(MarkKind kind) { mark_instructions(kind + MARK_KINDS * current_key); }

void on_sent_message(HWND, UINT message) {
  if (message != WM_ZYM_SYNTH_REQUEST || !awaiting_request.exchange(false)) return;
  mark(SPEECH_REQUESTED);
  request_after = since_pressed();
  awaiting_audio = true;
}

void on_posted_message(HWND, UINT message, WPARAM code) {
  if (message == WM_READER_EVENT && code == RSIT_NEW_SITUATION) mark(SITUATION_HANDED_OVER);
}

// The address of an exported function of a library the phone loaded (null when not loaded).
void* loaded_function(const char* library, const char* function) {
  struct Search {
    const char* library;
    std::string path;
  } search{library, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* wanted = static_cast<Search*>(data);
        std::string_view name(info->dlpi_name);
        if (!name.ends_with(wanted->library)) return 0;
        wanted->path = name;
        return 1;
      },
      &search);
  if (search.path.empty()) return nullptr;
  void* handle = dlopen(search.path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  void* address = dlsym(handle, function);
  dlclose(handle);
  return address;
}

// Marks each start of a detection: the detection thread asks the hook library whether the
// windows changed before anything else (and nothing else asks it).
bool watch_detection_starts() {
  void* entry = loaded_function("qvlwinhk.dll", "winhook_changed");
  if (entry == nullptr) return false;
  watch_instructions(entry, DETECTION_STARTED);
  return true;
}

void on_played_audio(size_t) {
  ++buffers_played;
  if (!awaiting_audio.exchange(false)) return;
  mark(AUDIO_PLAYED);
  audio_after = since_pressed();
}

// A scenario: lines played first (starting a program), then the steps that are priced, each a
// scenario line that presses one key.
struct KeyScenario {
  const char* name;
  std::vector<const char*> opening;
  std::vector<const char*> keys;
};

// The web page: a title, text blocks, links, a heading and a form field, served by the host as
// http://bench/.
constexpr char web_page[] =
    "<html><head><title>Bench page</title></head><body><h1>Morning news</h1>"
    "<p>The harbour opens at nine.</p><p><a href=\"ferries.html\">Ferry times</a></p>"
    "<p>Rain is expected in the afternoon.</p><h2>Sport</h2><p><a href=\"scores.html\">Scores</a></p>"
    "<form><input type=\"text\" value=\"your name\"></form><p>The end of the page.</p></body></html>";

const KeyScenario scenarios[] = {
    // The reader key, the left soft key opens the reader menu, its rows, Back closes it.
    {"menu", {}, {"key home", "key softleft", "key down", "key down", "key up", "key back"}},
    {"list scroll", {"start \\Program Files\\Contacts\\contacts.exe"},
     {"key down", "key down", "key down", "key down", "key up", "key down", "key up", "key up"}},
    {"dialog", {"start \\Windows\\settings.exe"}, {"key down", "key down", "key down", "key up", "key up"}},
    {"typing", {"start \\Program Files\\Messages\\messages.exe"},
     {"type h", "type e", "type l", "type l", "type o", "type ."}},
    // The reading cursor on the page (the reader key, then Enter) moves by element.
    {"web page", {"start \\Windows\\browser.exe http://bench/", "page 10000", "key home", "key enter"},
     {"key down", "key down", "key down", "key down", "key up", "key down"}},
};

std::string spoken() { return spoken_until_quiet([] { return static_cast<size_t>(buffers_played); }); }

bool play(phone::Player& player, const std::string& line) { return play_line(player, line); }

// A page of about `bytes` bytes for the web rounds: a title, then sections of a heading, a text
// with a link and a second text, as many as fill the size.
std::string generated_page(size_t bytes) {
  std::string page = "<html><head><title>Bench page</title></head><body><h1>Morning news</h1>\n";
  for (int section = 1; page.size() < bytes; ++section) {
    std::string n = std::to_string(section);
    page += "<h2>Section " + n + "</h2><p>The harbour opens at nine and the ferries run every hour. <a href=\"f" + n +
            ".html\">Ferry times " + n + "</a></p><p>Rain is expected in the afternoon, with wind from the west.</p>\n";
  }
  return page + "</body></html>";
}

// Presses one key with its marks; prints what it said.
bool press(phone::Player& player, const KeyScenario& scenario, const char* step) {
  ++current_key;
  request_after = -1;
  audio_after = -1;
  pressed_at = host::clock::now_ms();
  awaiting_request = true;
  mark(KEY_PRESSED);
  if (!play(player, step)) return false;
  std::string said = spoken();
  awaiting_request = false;
  awaiting_audio = false;
  std::printf("key %u (%s, %s): %s\n", current_key.load(), scenario.name, step, said.c_str());
  std::printf("waits %u request %lld audio %lld\n", current_key.load(),
              static_cast<long long>(request_after.load()), static_cast<long long>(audio_after.load()));
  return true;
}

// The rows of the contacts list in view, the last one in part (a Down onto it scrolls the list).
constexpr int rows_in_contacts_view = 13;

// Letters typed at the end of the message editor's one line of `length` characters.
KeyScenario letters_on_a_line(int rounds, int length) {
  static std::string opening;
  static std::vector<std::string> letters;
  opening = "start \\Program Files\\Messages\\messages.exe line " + std::to_string(length);
  KeyScenario chosen = scenarios[3];
  chosen.opening = {opening.c_str()};
  chosen.keys.clear();
  letters.clear();
  const std::string_view words = "seatrain";
  for (int round = 0; round < rounds; ++round) letters.push_back("type " + std::string(1, words[round % words.size()]));
  for (const std::string& letter : letters) chosen.keys.push_back(letter.c_str());
  return chosen;
}

// Down and Up, `rounds` times each, in the contacts list or on the settings page (`where`:
// contacts, settings or radio); contactsN: in a contacts list of N names.
KeyScenario down_up_rounds(int rounds, std::string_view where) {
  static std::string opening;
  KeyScenario chosen = scenarios[where.starts_with("contacts") ? 1 : 2];
  if (where.starts_with("contacts") && where.size() > 8) {
    opening = std::string(chosen.opening[0]) + " names " + std::string(where.substr(8));
    chosen.opening = {opening.c_str()};
  }
  chosen.keys.clear();
  if (where == "radio") chosen.opening.insert(chosen.opening.end(), {"key down", "key down"});
  for (int round = 0; round < rounds; ++round) {
    chosen.keys.push_back("key down");
    chosen.keys.push_back("key up");
  }
  return chosen;
}

// The reading cursor's Down, `rounds` times, on a generated page of 10 KB or 1 MB (`where`:
// web10k, web1m; the pages are served as http://bench/web10k.html and web1m.html); or with
// open1m the 1 MB page opened, the browser's start being the key.
KeyScenario web_rounds(int rounds, std::string_view where) {
  static std::string start;
  start = "start \\Windows\\browser.exe http://bench/" + std::string(where == "open1m" ? "web1m" : where) + ".html";
  KeyScenario chosen = scenarios[4];
  chosen.keys.clear();
  if (where == "open1m") {
    chosen.opening.clear();
    chosen.keys.push_back(start.c_str());
    return chosen;
  }
  chosen.opening = {start.c_str(), "page 60000", "key home", "key enter"};
  for (int round = 0; round < rounds; ++round) chosen.keys.push_back("key down");
  return chosen;
}

// Downs that scroll: in a contacts list of `names` names, the highlight is first taken to the
// last row in view (not priced; the list scrolls to show it whole), then each of 2 x `rounds`
// Downs scrolls the list by a row.
KeyScenario scrolling_downs(int rounds, long names) {
  static std::string opening;
  KeyScenario chosen = scenarios[1];
  opening = std::string(chosen.opening[0]) + " names " + std::to_string(names);
  chosen.opening = {opening.c_str()};
  for (int row = 0; row < rows_in_contacts_view - 1; ++row) chosen.opening.push_back("key down");
  chosen.keys.assign(static_cast<size_t>(2 * rounds), "key down");
  return chosen;
}

// The program a scenario starts (the file name of its opening's "start" line), empty when none.
std::string started_program(const KeyScenario& scenario) {
  for (std::string_view line : scenario.opening) {
    if (!line.starts_with("start ")) continue;
    line = line.substr(0, line.find(' ', line.find_last_of('\\')));
    return std::string(line.substr(line.find_last_of('\\') + 1));
  }
  return {};
}

// What a key's figure counts: all threads, the system's own work, or that with the work it
// causes on the program's threads.
enum class Counted { everything, own, whole };

bool run_scenarios(phone::Player& player, std::span<const KeyScenario> chosen, Counted counted = Counted::everything) {
  for (const KeyScenario& scenario : chosen) {
    for (const char* line : scenario.opening)
      if (!play(player, line)) return false;
    spoken();  // the opening's speech is not priced
    std::string program = started_program(scenario);
    if ((counted == Counted::own && !count_the_system_only(program.c_str())) ||
        (counted == Counted::whole && !count_the_system_whole(program.c_str()))) {
      std::fprintf(stderr, "key_to_speech_bench: the program, the engine, the interceptor or the driver is not loaded\n");
      return false;
    }
    for (const char* key : scenario.keys)
      if (!press(player, scenario, key)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds_only = argc > 1 ? std::atoi(argv[1]) : 0;
  std::string_view rounds_where = argc > 2 ? argv[2] : "contacts";
  std::string_view counting = argc > 3 ? argv[3] : "";
  Counted counted = counting == "own" ? Counted::own : counting == "whole" ? Counted::whole : Counted::everything;
  host::testing::TemporaryDeviceRoot root("key_to_speech_bench");
  host::clock::use_virtual(true);
  std::vector<std::string> log;
  auto keep = [&log](const std::string& line) { log.push_back(line); };
  std::string problem = boot_installed_phone(root, keep);
  root.write_file("Web/bench/index.html", web_page);
  root.write_file("Web/bench/web10k.html", generated_page(10 * 1024));
  root.write_file("Web/bench/web1m.html", generated_page(1024 * 1024));
  if (problem.empty()) problem = phone::start_reader(keep);
  if (problem.empty() && !watch_detection_starts()) problem = "the hook library's winhook_changed was not found";
  bool played = false;
  if (problem.empty()) {
    host::observe_sent_messages(on_sent_message);
    host::observe_posted_messages(on_posted_message);
    host::observe_played_audio(on_played_audio);
    spoken();  // the server's and the reader's greetings
    {
      phone::Player player((root.path() / "shots").string(), keep);
      if (rounds_only > 0) {
        auto count_after = [&](size_t prefix) { return std::atoi(std::string(rounds_where.substr(prefix)).c_str()); };
        KeyScenario chosen = rounds_where.starts_with("line")     ? letters_on_a_line(rounds_only, count_after(4))
                             : rounds_where.starts_with("scroll") ? scrolling_downs(rounds_only, count_after(6))
                             : rounds_where.starts_with("web") || rounds_where == "open1m"
                                 ? web_rounds(rounds_only, rounds_where)
                                 : down_up_rounds(rounds_only, rounds_where);
        played = run_scenarios(player, {&chosen, 1}, counted);
      } else {
        played = run_scenarios(player, scenarios);
      }
    }
    host::observe_sent_messages(nullptr);
    host::observe_posted_messages(nullptr);
    host::observe_played_audio(nullptr);
    phone::stop_reader();
  }
  phone::shut_down();
  host::clock::use_virtual(false);
  if (!problem.empty() || !played) {
    std::fprintf(stderr, "key_to_speech_bench: %s\n", problem.empty() ? log.back().c_str() : problem.c_str());
    return 1;
  }
  return 0;
}
