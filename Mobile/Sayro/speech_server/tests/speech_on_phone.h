// A booted phone with the speech server's files, speech output into a folder and one
// reader-like probe program copied into \Windows; the server is stopped at the end.
#pragma once

#include "booted_phone.h"
#include "boot.h"
#include "speech_output.h"
#include "zym_protocol.h"

#include <host/speech_transcript.h>
#include <testing/program_runner.h>

#include <filesystem>
#include <string>

class SpeechOnThePhone : public phone_test::BootedPhone {
 protected:
  explicit SpeechOnThePhone(std::string probe) : probe_(std::move(probe)) {}

  void SetUp() override {
    namespace fs = std::filesystem;
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    fs::copy(fs::path(PHONE_SOURCE_DIR) / "data" / "Program Files", root_.path() / "Program Files",
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    fs::copy_file(host::testing::built_binaries() / probe_, root_.path() / "Windows" / probe_);
    fs::create_directories(root_.path() / "out");
    ASSERT_EQ("", phone::start_speech_output((root_.path() / "out").string()));
    host::take_transcript();
  }

  void TearDown() override {
    HWND server = FindWindowW(u"ZYMSERVER", u"Zym Hub");
    if (server != nullptr) {
      DWORD process_id = 0;
      GetWindowThreadProcessId(server, &process_id);
      HANDLE process = OpenProcess(0, FALSE, process_id);
      PostMessageW(server, WM_ZYM_QUIT, 0, 0);
      if (process != nullptr) {
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process, 30000));
        CloseHandle(process);
      }
    }
    phone::stop_speech_output();
    BootedPhone::TearDown();
  }

  // Runs the probe to its end, with its command line when one is given; its exit code.
  DWORD run_probe(const char16_t* arguments = nullptr) {
    std::u16string path = u"\\Windows\\" + std::u16string(probe_.begin(), probe_.end());
    return host::testing::run_program_to_end(path.c_str(), arguments, 120000);
  }

  // Every transcript line since the start, each followed by "|".
  static std::string heard() {
    std::string text;
    for (const host::TranscriptLine& line : host::take_transcript()) text += line.text + "|";
    return text;
  }

 private:
  std::string probe_;
};
