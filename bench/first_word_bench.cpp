// How soon a key's first word is heard on the phone as the run command installs it
// (installed_phone.h), on the phone's own clock: the clock is virtual and moves only when every
// thread waits, so a figure is the waits on the key's way (sleeps, time-outs, speech the answer
// queues behind), never the speed of the machine. Each key is pressed as a user who knows the
// keys presses it, while what the key before it made the reader say is still being said (real
// synthesis), and its figure runs from the key to the start of the first line of its answer.
//
// The keys are those that answer over what is being said: the history's 7, 8 and 9 and the
// single commands 1, 2 and 3 over "Smart keys mode." in the contacts list, and there the
// extended keys' right (the keys given to a program without tab pages) over "Extended keys
// mode."; Back stopping reading on in the contacts list and on a web page; the extended keys'
// Down past a page's last heading over "Extended keys mode."; the find's letters typed 300 ms apart, and each as soon as the
// echo before it is heard, in the contacts list and on a web page; Enter in the elements list on
// the sound settings; a window come to the front (the reader menu opened and closed, the home
// screen by the reader key twice, Alt+Enter closing the program). `first_word_bench [usual|largest|all]`: the usual case (a list of ten names,
// the news site's page, opened as http://news/), the largest (a list of 1000 names, a generated
// page of 1 MB whose one heading comes first), or both (the default). Each key prints
//   first word | CASE | KEY | MS | cut|after|quiet | heard
// MS being -1 when the answer never came; "cut" when the answer started while the speech before
// it was still to be heard, "after" when it waited for that speech's end, "quiet" when nothing
// was being said.
#include <windows.h>

#include <host/speech_transcript.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot.h"
#include "installed_phone.h"
#include "kernel/internal/clock.h"
#include "player.h"
#include "reader_program.h"
#include "testing/device_root_fixture.h"

namespace {

// What a key's answer begins with; empty: the key's first line, whatever it says.
struct Timed {
  std::string key;
  std::string first_line;
};

// The transcript's lines as they come; a line's text without the spaces before it. The speech
// server's own line as its unit opens is left out.
std::vector<host::TranscriptLine> heard_lines;

void take_lines() {
  for (host::TranscriptLine& line : host::take_transcript()) {
    size_t first = line.text.find_first_not_of(' ');
    if (first == std::string::npos || line.text == "Zym Installed") continue;
    line.text = line.text.substr(first);
    heard_lines.push_back(line);
  }
}

// Waits on the virtual clock until the reader has said nothing for half a second and its speech
// has ended (at most 15 s).
void wait_for_quiet() {
  DWORD quiet_ms = 0;
  for (DWORD waited = 0; waited < 15000 && quiet_ms < 500; waited += 50) {
    size_t before = heard_lines.size();
    Sleep(50);
    take_lines();
    bool speaking = static_cast<LONG>(host::speech_audible_until() - GetTickCount()) > 0;
    quiet_ms = heard_lines.size() == before && !speaking ? quiet_ms + 50 : 0;
  }
}

// Waits on the virtual clock for a line that starts after the key pressed at `at` and says
// `first_line` (any line when empty), at most three seconds, then until the reader is quiet: an
// answer that waits is seen however long it waits.
void wait_for_answer(DWORD at, const std::string& first_line) {
  auto answered = [&] {
    for (const host::TranscriptLine& line : heard_lines)
      if (static_cast<LONG>(line.time_ms - at) >= 0 && (first_line.empty() || line.text == first_line)) return true;
    return false;
  };
  for (DWORD waited = 0; waited < 3000 && !answered(); waited += 10) {
    Sleep(10);
    take_lines();
  }
  wait_for_quiet();
}

bool play(phone::Player& player, const std::string& line) {
  if (play_line(player, line)) return true;
  std::fprintf(stderr, "first_word_bench: the step \"%s\" failed\n", line.c_str());
  return false;
}

// A key pressed: when, and until when the speech before it was to be heard.
struct Press {
  DWORD at;
  DWORD speech_until;
};

Press press(phone::Player& player, const std::string& key, bool* ok) {
  take_lines();
  Press pressed{GetTickCount(), host::speech_audible_until()};
  *ok = *ok && play(player, key);
  return pressed;
}

// Prints the figure of a key pressed at `pressed` whose answer is the first line from `from` on
// that starts after the key and says `first_line` (any line when empty); gives the index after
// that line, so that the next key's answer is sought after it.
size_t report(const char* where, const Timed& timed, const Press& pressed, size_t from) {
  size_t found = heard_lines.size();
  for (size_t i = from; i < heard_lines.size() && found == heard_lines.size(); ++i)
    if (static_cast<LONG>(heard_lines[i].time_ms - pressed.at) >= 0 &&
        (timed.first_line.empty() || heard_lines[i].text == timed.first_line))
      found = i;
  long ms = -1;
  const char* how = "never";
  std::string heard;
  if (found < heard_lines.size()) {
    DWORD start = heard_lines[found].time_ms;
    ms = static_cast<long>(start - pressed.at);
    bool was_speaking = static_cast<LONG>(pressed.speech_until - pressed.at) > 0;
    how = !was_speaking ? "quiet" : static_cast<LONG>(start - pressed.speech_until) < 0 ? "cut" : "after";
    for (size_t i = found; i < heard_lines.size() && i < found + 4; ++i) heard += "\"" + heard_lines[i].text + "\" ";
  }
  std::printf("first word | %s | %s | %ld | %s | %s\n", where, timed.key.c_str(), ms, how, heard.c_str());
  std::fflush(stdout);
  return found < heard_lines.size() ? found + 1 : from;
}

// Plays the lines that lead to the keys and lets their speech end.
bool open(phone::Player& player, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (!play(player, line)) return false;
  wait_for_quiet();
  return true;
}

// Each key pressed after `lead` (played at once, its speech still being said) and timed.
bool over_the_lead(phone::Player& player, const char* where, const std::string& lead, const std::vector<Timed>& keys) {
  bool ok = true;
  for (const Timed& timed : keys) {
    ok = ok && play(player, lead);
    if (!ok) return false;
    Press pressed = press(player, timed.key, &ok);
    wait_for_answer(pressed.at, timed.first_line);
    report(where, timed, pressed, 0);
    heard_lines.clear();
    // The reader key's mode closes by its time-out.
    ok = ok && play(player, "wait 3000");
    wait_for_quiet();
    heard_lines.clear();
  }
  return ok;
}

// Reading on (the reader key, then Down), stopped by Back after `reading_ms`.
bool back_during_reading_on(phone::Player& player, const char* where, DWORD reading_ms) {
  bool ok = play(player, "key home") && play(player, "key down") &&
            play(player, "wait " + std::to_string(reading_ms));
  if (!ok) return false;
  Press pressed = press(player, "key back", &ok);
  wait_for_answer(pressed.at, "");
  report(where, {"key back (reading on)", ""}, pressed, 0);
  heard_lines.clear();
  return ok;
}

// The find (the reader key, then hash) with `letters` typed on a connected keyboard: the first
// at once after "Find" is heard; then each `apart_ms` after the one before, or, with 0, as soon
// as the echo before it is heard. Back cancels the find.
bool find_letters(phone::Player& player, const char* where, const std::string& letters, DWORD apart_ms) {
  bool ok = play(player, "key home");
  wait_for_quiet();
  heard_lines.clear();
  Press asked = press(player, "key hash", &ok);
  for (DWORD waited = 0; ok && waited < 3000 && heard_lines.empty(); waited += 10) {
    Sleep(10);
    take_lines();
  }
  size_t from = report(where, {"key hash", "Find"}, asked, 0);
  std::vector<Press> pressed;
  for (char letter : letters) {
    size_t before = heard_lines.size();
    pressed.push_back(press(player, "key " + std::string(1, letter), &ok));
    if (!ok) return false;
    if (apart_ms > 0) {
      DWORD next = pressed.back().at + apart_ms;
      while (static_cast<LONG>(next - GetTickCount()) > 0) Sleep(10);
    } else {
      for (DWORD waited = 0; waited < 3000 && heard_lines.size() == before; waited += 10) {
        Sleep(10);
        take_lines();
      }
    }
  }
  wait_for_answer(pressed.back().at, std::string(1, letters.back()));
  std::string how = apart_ms > 0 ? " (" + std::to_string(apart_ms) + " ms apart)" : " (at once after the echo)";
  for (size_t i = 0; i < letters.size(); ++i)
    from = report(where, {"key " + std::string(1, letters[i]) + how, std::string(1, letters[i])}, pressed[i], from);
  heard_lines.clear();
  ok = ok && play(player, "key back");
  wait_for_quiet();
  heard_lines.clear();
  return ok;
}

// The extended keys' Down (the next heading) after the reader key and Up, until the page's
// headings are passed; the figure is that of the Down past the last.
bool past_the_last_heading(phone::Player& player, const char* where) {
  bool ok = true;
  for (int heading = 0; heading < 40 && ok; ++heading) {
    ok = play(player, "key home") && play(player, "key up");
    Press pressed = press(player, "key down", &ok);
    wait_for_answer(pressed.at, "");
    bool at_end = false;
    for (const host::TranscriptLine& line : heard_lines)
      at_end = at_end || (static_cast<LONG>(line.time_ms - pressed.at) >= 0 && line.text == "end of page");
    if (at_end) report(where, {"key down (past the last heading)", "end of page"}, pressed, 0);
    heard_lines.clear();
    if (at_end) return ok;
  }
  std::printf("first word | %s | key down (past the last heading) | -1 | never | no end of page\n", where);
  return ok;
}

// A page of about `bytes` bytes whose one heading comes first: the rest is paragraphs with a
// link each, so that a heading move from the first passes the whole page.
std::string page_with_one_heading(size_t bytes) {
  std::string page = "<html><head><title>Long page</title></head><body><h1>Harbour news</h1>\n";
  for (int n = 1; page.size() < bytes; ++n) {
    std::string number = std::to_string(n);
    page += "<p>The harbour opens at nine and the ferries run every hour. <a href=\"f" + number +
            ".html\">Ferry times " + number + "</a></p><p>Rain is expected in the afternoon, with wind.</p>\n";
  }
  return page + "</body></html>";
}

// The extended keys' `right` (the next tab page) after the reader key and Up, over "Extended
// keys mode.": the contacts list has no tab pages, so its answer is the keys it is given.
bool next_tab_page_keys(phone::Player& player, const char* where) {
  bool ok = play(player, "key home") && play(player, "key up");
  Press pressed = press(player, "key right", &ok);
  wait_for_answer(pressed.at, "Control");
  report(where, {"key right (extended keys: next tab page)", "Control"}, pressed, 0);
  heard_lines.clear();
  return ok;
}

const std::vector<Timed> reader_keys_in_the_list = {
    {"key 1", ""}, {"key 2", ""}, {"key 3", ""}, {"key 7", ""}, {"key 8", ""}, {"key 9", ""}};

bool contacts_list(phone::Player& player, const char* where, const std::string& start) {
  return open(player, {start, "key down"}) && over_the_lead(player, where, "key home", reader_keys_in_the_list) &&
         next_tab_page_keys(player, where) && open(player, {"key up"}) && back_during_reading_on(player, where, 1500) &&
         open(player, {"wait 1000"}) && find_letters(player, where, "clara", 300) &&
         find_letters(player, where, "clara", 0) && open(player, {"key back"});
}

bool web_page(phone::Player& player, const char* where, const std::string& address) {
  return open(player, {"start \\Windows\\browser.exe " + address, "page 60000"}) &&
         back_during_reading_on(player, where, 1500) && open(player, {"wait 1000"}) &&
         past_the_last_heading(player, where) && find_letters(player, where, "rain", 300) &&
         find_letters(player, where, "rain", 0) && open(player, {"key back"});
}

bool elements_list(phone::Player& player, const char* where) {
  if (!open(player, {"start \\Windows\\settings.exe", "key home", "key softright", "key down"})) return false;
  bool ok = true;
  Press pressed = press(player, "key enter", &ok);
  wait_for_answer(pressed.at, "");
  report(where, {"key enter (elements list)", ""}, pressed, 0);
  heard_lines.clear();
  return ok && open(player, {"key back"});
}

// A window come to the front: the reader menu opened (the reader key, then the left soft key)
// and closed by Back over the contacts list, the home screen reached by the reader key twice,
// and the contacts list closed by Alt+Enter (Enter timed, under Alt already held).
bool windows_to_front(phone::Player& player, const char* where, const std::string& start) {
  struct Step {
    std::string lead, key, after;
    Timed timed;
  };
  const Step steps[] = {
      {"key home", "key softleft", "", {"key softleft (reader menu opens)", "Screen reader"}},
      {"", "key back", "", {"key back (reader menu closes)", "Contacts"}},
      {"key home", "key home", "", {"key home (reader key twice: home)", "Home"}},
      {start, "", "", {}},
      {"hold alt", "key enter", "release alt", {"alt+enter (the program closes)", "Home"}},
  };
  bool ok = open(player, {start});
  for (const Step& step : steps) {
    if (!ok) return false;
    if (step.key.empty()) {
      ok = open(player, {step.lead});
      heard_lines.clear();
      continue;
    }
    if (!step.lead.empty()) ok = play(player, step.lead);
    Press pressed = press(player, step.key, &ok);
    if (!step.after.empty()) ok = ok && play(player, step.after);
    wait_for_answer(pressed.at, step.timed.first_line);
    report(where, step.timed, pressed, 0);
    heard_lines.clear();
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string_view which = argc > 1 ? argv[1] : "all";
  bool usual = which == "usual" || which == "all";
  bool largest = which == "largest" || which == "all";
  if (!usual && !largest) {
    std::fprintf(stderr, "usage: first_word_bench [usual|largest|all]\n");
    return 2;
  }
  host::testing::TemporaryDeviceRoot root("first_word_bench");
  host::clock::use_virtual(true);
  std::vector<std::string> log;
  auto keep = [&log](const std::string& line) { log.push_back(line); };
  std::string problem = boot_installed_phone(root, keep);
  root.write_file("Web/bench/long.html", page_with_one_heading(1024 * 1024));
  if (problem.empty()) problem = phone::start_reader(keep);
  bool played = false;
  if (problem.empty()) {
    phone::Player player((root.path() / "shots").string(), keep);
    wait_for_quiet();  // the server's and the reader's greetings
    heard_lines.clear();
    played = (!usual || (contacts_list(player, "contacts, 10 names", "start \\Program Files\\Contacts\\contacts.exe") &&
                         web_page(player, "web page, news", "http://news/") &&
                         elements_list(player, "sound settings") &&
                         windows_to_front(player, "contacts, 10 names",
                                          "start \\Program Files\\Contacts\\contacts.exe"))) &&
             (!largest ||
              (contacts_list(player, "contacts, 1000 names", "start \\Program Files\\Contacts\\contacts.exe names 1000") &&
               web_page(player, "web page, 1 MB", "http://bench/long.html")));
    phone::stop_reader();
  }
  phone::shut_down();
  host::clock::use_virtual(false);
  if (!problem.empty() || !played) {
    std::fprintf(stderr, "first_word_bench: %s\n", problem.empty() ? log.back().c_str() : problem.c_str());
    return 1;
  }
  return 0;
}
