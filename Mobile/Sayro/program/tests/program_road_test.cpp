// The reader on the booted phone with the installation data: it starts and keeps its reader
// window up, a second start opens its menu (which the reader says) and ends with 502, "-q" ends
// it (its process ends with 0 after saving its settings) and ends with 510 itself, and a phone
// without the prompt file sees 506 in an English box.
#include "booted_phone.h"
#include "../model_view.h"
#include "../reader_program.h"

#include <host/debug_sink.h>
#include <host/handle_table.h>
#include <host/message_box_script.h>
#include <host/speech_engine_test_mode.h>
#include <host/speech_transcript.h>
#include <testing/program_runner.h>

#include <algorithm>

namespace {

constexpr DWORD PROGRAM_LIMIT_MS = 60000;
constexpr int WINDOW_POLLS = 3000;

class ReaderOnThePhone : public phone_test::BootedPhone {
 protected:
  ReaderOnThePhone() : BootedPhone(true) {}
  void SetUp() override {
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(phone::run_interceptor_installer());
    host::take_message_box_calls();
    host::debug_sink::clear();
  }
  void TearDown() override {
    if (reader_.hProcess != nullptr) {
      host::testing::run_program_to_end(phone::reader_program_path, u"-q", PROGRAM_LIMIT_MS);
      WaitForSingleObject(reader_.hProcess, PROGRAM_LIMIT_MS);
      CloseHandle(reader_.hProcess);
    }
    host::speech_engine::reset_test_mode();
    BootedPhone::TearDown();
  }

  // The speech server with its synthesiser's driver file, so that what the reader says reaches
  // the transcript.
  void start_speech() {
    constexpr char driver_file[] = "Program Files/Quorvel/Zym/Fluvane/Fluvane.sdi";
    std::filesystem::create_directories((root_.path() / driver_file).parent_path());
    root_.write_file(driver_file, phone_test::source_file(std::string("data/") + driver_file));
    host::speech_engine::set_timed_silence(1);
    ASSERT_TRUE(phone::start_speech_server([this](const std::string& line) { log_.push_back(line); }).ok());
  }

  // What was said, a line each without the spaces before it, waiting a bounded number of
  // virtual-clock steps for the speech to settle.
  static std::vector<std::string> spoken_lines() {
    std::vector<std::string> lines;
    for (int step = 0; step < 40; ++step) {
      Sleep(100);
      std::vector<host::TranscriptLine> more = host::take_transcript();
      if (more.empty() && !lines.empty()) break;
      for (const host::TranscriptLine& line : more) {
        size_t first = line.text.find_first_not_of(' ');
        if (first != std::string::npos) lines.push_back(line.text.substr(first));
      }
    }
    return lines;
  }

  // Starts the reader; true once its reader window is up.
  bool start_reader() {
    if (!CreateProcessW(phone::reader_program_path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        nullptr, &reader_))
      return false;
    CloseHandle(reader_.hThread);
    for (int poll = 0; poll < WINDOW_POLLS; ++poll) {
      if (FindWindowW(u"Quorvel_wex95_reader", nullptr) != nullptr) return true;
      if (WaitForSingleObject(reader_.hProcess, 10) == WAIT_OBJECT_0) return false;
    }
    return false;
  }
  DWORD run(const WCHAR* arguments) {
    return host::testing::run_program_to_end(phone::reader_program_path, arguments, PROGRAM_LIMIT_MS);
  }
  // As run, and what the started program left open: a handle a line.
  DWORD run_and_see_what_is_left(const WCHAR* arguments, std::string& left) {
    std::u16string line = arguments != nullptr ? arguments : u"";
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(phone::reader_program_path, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        nullptr, &started))
      return 0xFFFFFFFF;
    CloseHandle(started.hThread);
    DWORD code = 0xFFFFFFFF;
    if (WaitForSingleObject(started.hProcess, PROGRAM_LIMIT_MS) == WAIT_OBJECT_0) GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hProcess);
    for (const host::OpenHandle& handle : host::open_handles_of(started.dwProcessId)) left += host::describe(handle) + "\n";
    return code;
  }

  PROCESS_INFORMATION reader_{};
};

TEST_F(ReaderOnThePhone, StartsWithTheInstalledDataAndASecondStartOpensItsMenu) {
  start_speech();
  ASSERT_TRUE(start_reader());
  EXPECT_TRUE(host::take_message_box_calls().empty());
  spoken_lines();  // the home screen, as the reader starts
  std::string left;
  EXPECT_EQ(run_and_see_what_is_left(nullptr, left), 502u);
  EXPECT_EQ(left, "") << "handles the second start left open";
  // The menu request reached the running reader's window, which opened its menu dialog (made
  // first, then titled as it shows its start node).
  HWND menu = nullptr;
  WCHAR title[64] = {};
  for (int poll = 0; poll < WINDOW_POLLS && (menu == nullptr || title[0] == 0); ++poll) {
    menu = FindWindowW(u"#32770", nullptr);
    if (menu != nullptr) GetWindowTextW(menu, title, 64);
    if (menu == nullptr || title[0] == 0) Sleep(10);
  }
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(std::u16string(title), u"Screen reader") << "the settings menu's start node";
  // The reader says the menu's title and its first row: its digit and the first item's name.
  std::vector<std::string> said = spoken_lines();
  EXPECT_EQ(said, (std::vector<std::string>{"Screen reader", "1", "speech"})) << testing::PrintToString(said);
  EXPECT_EQ(WaitForSingleObject(reader_.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(ReaderOnThePhone, QuitEndsTheRunningReaderWhichSavesItsSettings) {
  ASSERT_TRUE(start_reader());
  std::filesystem::path controls = root_.path() / "Program Files/Pellor/Sayro/Settings/controls.ucp";
  std::filesystem::remove(controls);
  EXPECT_EQ(run(u"-q"), 510u);
  ASSERT_EQ(WaitForSingleObject(reader_.hProcess, PROGRAM_LIMIT_MS), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 0xFFFFFFFF;
  GetExitCodeProcess(reader_.hProcess, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(std::filesystem::exists(controls));
  EXPECT_EQ(FindWindowW(u"Quorvel_wex95_reader", nullptr), nullptr);
  CloseHandle(reader_.hProcess);
  reader_ = {};
}

// No prompt text exists: the English built-in words, naming the file and what is wrong with it,
// said through the speech server and shown.
TEST_F(ReaderOnThePhone, WithoutThePromptFileTheStartEnds506AndSaysWhy) {
  start_speech();
  std::filesystem::remove(root_.path() / "Windows/Language/PRO00044.INI");
  host::take_transcript();
  EXPECT_EQ(run(nullptr), 506u);
  const std::string message =
      "The screen reader cannot start: the prompt file \\Windows\\Language\\PRO00044.INI is missing.";
  std::vector<std::string> said = spoken_lines();
  EXPECT_NE(std::find(said.begin(), said.end(), message), said.end()) << testing::PrintToString(said);
  std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(std::string(boxes[0].text.begin(), boxes[0].text.end()), message);
  EXPECT_EQ(std::string(boxes[0].caption.begin(), boxes[0].caption.end()), "Screen reader start-up error");
}

}  // namespace
