// The reader installed on the booted phone with the installation data, and what it said, read
// from the speech transcript a line at a time. The library cannot be started twice in one
// program: each program that uses this fixture runs one test.
#pragma once

#include <gtest/gtest.h>

#include <host/speech_engine_test_mode.h>
#include <host/speech_transcript.h>
#include <tlhelp32.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "booted_phone.h"
#include "reader_agent_wait.h"
#include "reader_rest.h"
#include "reader_program.h"
#include "test_record.h"

namespace phone_test {

class ReaderOnThePhone : public BootedPhone {
 protected:
  void SetUp() override {
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    // The speech server finds its synthesiser driver through the driver file of the device data.
    constexpr char driver_file[] = "Program Files/Quorvel/Zym/Fluvane/Fluvane.sdi";
    std::filesystem::create_directories((root_.path() / driver_file).parent_path());
    root_.write_file(driver_file, source_file(std::string("data/") + driver_file));
    host::speech_engine::set_timed_silence(1);
    auto log = [this](const std::string& line) { log_.push_back(line); };
    ASSERT_TRUE(phone::start_speech_server(log).ok());
    player_ = std::make_unique<phone::Player>(shots().string(), log);
    before_reader_starts();
    if (HasFatalFailure()) return;
    ASSERT_EQ(phone::start_reader(log, reader_arguments()), "");
    // The reader's start-up speech is over before the test begins, so that a test's first step
    // hears only what that step made the reader say.
    for (int tries = 0; tries < 3 && startup_lines_.empty(); ++tries) startup_lines_ = readers_lines(spoken());
    if (startup_lines_.empty()) return;  // a reader started to stay silent
    play(*player_, "said 10000\n");
    std::vector<std::string> more = readers_lines(spoken());
    startup_lines_.insert(startup_lines_.end(), more.begin(), more.end());
  }
  void TearDown() override {
    player_.reset();
    phone::stop_reader();
    host::speech_engine::reset_test_mode();
    BootedPhone::TearDown();
  }

  // What the phone does before the reader starts (the player plays already).
  virtual void before_reader_starts() {}

  // The reader's command line; a test that starts it otherwise gives its own.
  virtual std::u16string reader_arguments() const { return {}; }

  // The transcript's lines: waits on the virtual clock for the first line (at most 4 s), then
  // until the reader has come to rest, no line having come for 100 ms (at most 10 s more).
  static std::vector<host::TranscriptLine> spoken_transcript() {
    std::vector<host::TranscriptLine> all;
    DWORD quiet_ms = 0;
    for (DWORD waited = 0; waited < 14000; waited += rest_step_ms) {
      Sleep(rest_step_ms);
      std::vector<host::TranscriptLine> more = host::take_transcript();
      all.insert(all.end(), more.begin(), more.end());
      quiet_ms = more.empty() ? quiet_ms + rest_step_ms : 0;
      if (all.empty() ? waited >= 4000 : quiet_ms >= 100 && reader_at_rest()) break;
    }
    return all;
  }

  // What the reader said, as spoken_transcript waits for it, a line of text each.
  static std::string spoken() {
    std::string all;
    for (const host::TranscriptLine& line : spoken_transcript()) all += line.text + "\n";
    return all;
  }

  // What the reader said, a line each without the spaces before it. The speech server says its
  // own line when its unit opens; every other line is the reader's.
  static std::vector<std::string> readers_lines(const std::string& spoken) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = spoken.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = spoken.substr(start, end - start);
      size_t first = line.find_first_not_of(' ');
      if (first != std::string::npos && line != "Zym Installed") lines.push_back(line.substr(first));
    }
    return lines;
  }

  // Plays one scenario line and gives the reader's lines that followed it.
  std::vector<std::string> after(const std::string& step) {
    play(*player_, step + "\n");
    return readers_lines(spoken());
  }

  // Opens a program with a scenario line and gives the reader's lines that followed; then, once
  // the program's agent is listed, has the library detect again and lets what that says pass, so
  // that the program's controls have their states before the test types into them.
  std::vector<std::string> after_opening(const std::string& step) {
    std::vector<std::string> lines = after(step);
    EXPECT_TRUE(detect_with_agent(2000)) << "the agent of the program opened by " << step;
    spoken();
    return lines;
  }

  // Waits on the virtual clock until `state` holds, at most `limit_ms` (a safety limit); false
  // when it never did.
  template <class State>
  static bool wait_until(State state, DWORD limit_ms = 10000) {
    for (DWORD waited = 0; !state(); waited += 10) {
      if (waited >= limit_ms) return false;
      Sleep(10);
    }
    return true;
  }

  static bool holds(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }

  std::unique_ptr<phone::Player> player_;
  std::vector<std::string> startup_lines_;  // what the reader said as it started
};

// Whether a program of that file name runs.
inline bool running(const char16_t* program) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry))
    found = _wcsicmp(entry.szExeFile, program) == 0;
  CloseToolhelp32Snapshot(snapshot);
  return found;
}

// The contact the contacts list has selected now, "" when none.
inline std::string selected_contact() {
  HWND list = GetDlgItem(FindWindowW(u"ContactsList", nullptr), 100);
  int row = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
  WCHAR text[64] = {};
  if (row >= 0) SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
  return narrow(text);
}

// What the standard scheme, the reader's first, says of a list's highlighted row reached within
// the list: its text, its position among the rows and its selection ("Ben Carter", "2", "of",
// "10", "selected": the numbers come as lines of their own).
inline std::vector<std::string> list_row_said(const std::string& text, int position, int rows) {
  return {text, std::to_string(position), "of", std::to_string(rows), "selected"};
}

// The line a move of the reading cursor reached: the last thing said after it (the window's name
// may come first), leaving out what is said after it of a list it entered (its count, "10",
// "items") or of a list's row (its position and selection, "9", "of", "10", "not selected").
inline std::string line_reached(std::vector<std::string> lines) {
  if (lines.size() >= 2 && lines.back() == "items") lines.resize(lines.size() - 2);
  if (!lines.empty() && (lines.back() == "selected" || lines.back() == "not selected")) lines.pop_back();
  if (lines.size() >= 3 && lines[lines.size() - 2] == "of") lines.resize(lines.size() - 3);
  return lines.empty() ? "" : lines.back();
}

}  // namespace phone_test
