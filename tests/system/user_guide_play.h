// Playing the user's guide (docs/user-guide.md) on the phone as the run command installs it: the
// guide read as the test runs, the keys pressed by the guide's names, the reader's hot-key mode,
// what the reader said after each step with the phone's time it began, and whether it holds to
// a row's "what you hear".
#pragma once

#include "full_installation.h"

#include <tlhelp32.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "program_closing.h"
#include "reader_on_the_phone.h"
#include "reader_process_call.h"
#include "reader_rest.h"
#include "scenario.h"
#include "user_guide_rows.h"

namespace phone_test {

constexpr DWORD MODE_NORMAL = 0;
constexpr DWORD MODE_READING_CURSOR = 1;
constexpr DWORD MODE_READER_KEY = 16;
constexpr DWORD MODE_EXTENDED_KEYS = 17;

inline std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

inline bool holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : ", ") + ("\"" + line + "\"");
  return text.empty() ? "(nothing)" : text;
}

inline std::string read_guide() {
  std::ifstream in(std::filesystem::path(PHONE_SOURCE_DIR) / "docs/user-guide.md", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The scenario lines that press a key by the guide's name: "alt+a" holds Alt around A. A
// chord is split where it acts: the lead holds its modifier (nothing by itself), the rest
// presses the key under it and lets the modifier go.
inline std::string chord_lead_steps(const std::string& key) {
  size_t plus = key.find('+');
  return plus == std::string::npos ? "" : "hold " + key.substr(0, plus) + "\n";
}
inline std::string chord_key_steps(const std::string& key) {
  size_t plus = key.find('+');
  if (plus == std::string::npos) return "key " + key + "\n";
  return "key " + key.substr(plus + 1) + "\nrelease " + key.substr(0, plus) + "\n";
}
inline std::string key_steps(const std::string& key) { return chord_lead_steps(key) + chord_key_steps(key); }

// Runs in the reader's process: its hot-key mode.
inline DWORD hotkey_mode_in_reader_process(PVOID argument, PVOID, PVOID, PVOID) {
  using ModeExport = DWORD (*)();
  auto mode = reinterpret_cast<ModeExport>(
      reinterpret_cast<void*>(GetProcAddressA(GetModuleHandleW(nullptr), "sayro_hotkey_mode")));
  if (mode == nullptr) return 0;
  *static_cast<DWORD*>(argument) = mode();
  return 1;
}

// Where the guide says a key leaves the user: the normal mode, the same mode, or either.
enum class ModeAfter { any, left, kept };
inline ModeAfter mode_after(const GuideRow& row) {
  if (row.does.find("Leaves the mode") != std::string::npos || row.does.find("leaves the dial") != std::string::npos ||
      row.does.find("Leaves the dial") != std::string::npos || row.does.find("and leaves") != std::string::npos)
    return ModeAfter::left;
  if (row.does.find("mode stays open") != std::string::npos || row.does.find("dial stays open") != std::string::npos ||
      row.does.find("Refused") != std::string::npos)
    return ModeAfter::kept;
  return ModeAfter::any;
}

// Whether the hot-key mode after a row's key is where the guide says the key leaves the user;
// "" when it is.
inline std::string mode_problem(const GuideRow& row, long mode_before, long mode) {
  ModeAfter wanted = mode_after(row);
  if (wanted == ModeAfter::left && mode == mode_before && mode_before != 0)
    return "the guide says the key leaves the mode; hot-key mode " + std::to_string(mode) + " after it";
  if (wanted == ModeAfter::kept && mode != mode_before)
    return "the guide says the mode stays open; hot-key mode " + std::to_string(mode_before) + " became " +
           std::to_string(mode);
  // The reader menu's and the elements list's keys are their own: no mode of the reader opens.
  if (row.action.empty() && mode != MODE_NORMAL)
    return "a key of the reader's window left hot-key mode " + std::to_string(mode);
  return "";
}

class UserGuideOnThePhone : public phone_test::FullInstallation {
 protected:
  void SetUp() override {
    FullInstallation::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(install_and_wait_for_the_reader());
    player_ = std::make_unique<phone::Player>(root_.path().string(), log());
    play_as_the_run(*player_);
    views_.open_beside_reader();  // as the run command opens them
    play("wait 3000\nsaid 10000\n");
    heard();
  }
  void TearDown() override {
    player_.reset();
    FullInstallation::TearDown();
  }

  void play(const std::string& steps) {
    phone::Scenario scenario = phone::parse_scenario(steps);
    ASSERT_EQ("", scenario.error) << steps;
    ASSERT_TRUE(player_->play(scenario)) << steps << "\n" << whole_log();
  }

  // What the reader said, each line with the phone's time it began: waits for a first line (at
  // most 4 s), then until the reader rests.
  static std::vector<host::TranscriptLine> heard_lines() {
    std::vector<host::TranscriptLine> lines;
    DWORD quiet_ms = 0;
    bool any = false;
    for (DWORD waited = 0; waited < 14000; waited += phone_test::rest_step_ms) {
      Sleep(phone_test::rest_step_ms);
      std::vector<host::TranscriptLine> more = host::take_transcript();
      for (host::TranscriptLine& line : more) {
        size_t first = line.text.find_first_not_of(' ');
        if (first == std::string::npos || line.text == "Zym Installed") continue;
        line.text = line.text.substr(first);
        lines.push_back(line);
      }
      any = any || !more.empty();
      quiet_ms = more.empty() ? quiet_ms + phone_test::rest_step_ms : 0;
      if (!any ? waited >= 4000 : quiet_ms >= 100 && phone_test::reader_at_rest()) break;
    }
    return lines;
  }

  // What the reader said, as heard_lines() waits for it.
  static std::vector<std::string> heard() {
    std::vector<std::string> texts;
    for (const host::TranscriptLine& line : heard_lines()) texts.push_back(line.text);
    return texts;
  }

  std::vector<std::string> after(const std::string& steps) {
    play(steps);
    return heard();
  }

  // Presses a key by the guide's name and gives what the reader said after it.
  std::vector<std::string> press(const std::string& key) { return after(key_steps(key)); }

  // The reader's hot-key mode; -1 without a reader.
  static long hotkey_mode() {
    HANDLE reader = phone_test::open_reader_process();
    if (reader == nullptr) return -1;
    DWORD mode = 0;
    bool called = phone_test::call_in(reader, hotkey_mode_in_reader_process, &mode);
    CloseHandle(reader);
    return called ? static_cast<long>(mode) : -1;
  }

  // Whether a window of the reader's own (its menu, its lists, its dials' pop-ups) is in front.
  static bool reader_window_in_front() {
    HWND front = GetForegroundWindow();
    if (front == nullptr) return false;
    DWORD process = 0;
    GetWindowThreadProcessId(front, &process);
    HANDLE reader = phone_test::open_reader_process();
    if (reader == nullptr) return false;
    DWORD reader_id = GetProcessId(reader);
    CloseHandle(reader);
    return process == reader_id;
  }

  static void close_running(const char16_t* program) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    std::vector<DWORD> found;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
      if (_wcsicmp(entry.szExeFile, program) == 0) found.push_back(entry.th32ProcessID);
    CloseToolhelp32Snapshot(snapshot);
    for (DWORD id : found) phone::close_program(OpenProcess(0, FALSE, id), id);
  }

  // Back to the normal mode over the home screen, then the steps that open a context: the
  // reader's modes and windows left with Back, the phone's programs closed.
  void fresh(const std::vector<std::string>& context_steps) {
    for (int tries = 0; tries < 4 && (hotkey_mode() != MODE_NORMAL || reader_window_in_front()); ++tries) {
      press("back");
    }
    for (const char16_t* program : {u"contacts.exe", u"browser.exe", u"settings.exe", u"agenda.exe", u"messages.exe",
                                    u"viewer.exe"})
      close_running(program);
    play("wait 500\n");
    heard();
    std::string steps;
    for (const std::string& step : context_steps) steps += step + "\n";
    if (!steps.empty()) play(steps);
    heard();
  }

  // A row that turns something on or off (speech, key description, the magnifier) is played
  // again after the keys that open its mode, and the verbosity is put back to the standard
  // scheme, so that the next row starts from the phone as installed.
  void undo_lasting_change(const GuideRow& row, const std::vector<std::string>& entry_keys) {
    bool toggles = row.does.find("on or off") != std::string::npos || row.does.find("off or on") != std::string::npos;
    if (toggles) {
      std::string steps;
      for (const std::string& step : entry_keys) steps += "key " + step + "\nwait 1500\n";
      play("wait 12000\n");
      long mode = hotkey_mode();
      if (mode == MODE_NORMAL || mode == MODE_READING_CURSOR) play(steps);
      press(row.keys.front());
    }
    if (row.does.find("verbosity") != std::string::npos || row.action.find("verbosity") != std::string::npos) {
      play("wait 12000\n");
      for (int tries = 0; tries < 4 && hotkey_mode() != MODE_NORMAL; ++tries) press("back");
      for (const char* key : {"home", "up", "4", "3"}) press(key);
    }
  }

  std::unique_ptr<phone::Player> player_;
};

inline std::string words_problem(const GuideWords& words, const std::vector<std::string>& heard) {
  auto has = [&heard](const std::string& wanted) {
    // A word alone is a line of its own; words with a space may stand inside a longer line.
    bool phrase = wanted.find(' ') != std::string::npos;
    for (const std::string& line : heard)
      if (line == wanted || (phrase && line.find(wanted) != std::string::npos)) return true;
    return false;
  };
  if (words.silence) return heard.empty() ? "" : "the guide says nothing is heard";
  for (const std::vector<std::vector<std::string>>& group : words.required) {
    bool one = std::any_of(group.begin(), group.end(), [&has](const std::vector<std::string>& alternative) {
      return std::all_of(alternative.begin(), alternative.end(), has);
    });
    if (!one) return "the guide's words \"" + group.front().front() + "\" are not heard";
  }
  if (words.anything && heard.empty()) return "the guide says something is heard";
  return "";
}

}  // namespace phone_test
