// The speech link on the booted phone: a reader-like program that links the client library by
// import, as the reader does, attaches its window, opens the synthesiser that Fluvane offers
// over the outside engine, speaks and replays a text, restarts the server and, after the reopen
// that notification 7 makes, speaks again. The transcript holds what it said.
#include "booted_phone.h"
#include "boot.h"
#include "speech_output.h"
#include "zym_protocol.h"

#include <host/speech_transcript.h>
#include <testing/program_runner.h>

namespace {

namespace fs = std::filesystem;

class SpeechLinkOnThePhone : public phone_test::BootedPhone {
 protected:
  void SetUp() override {
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    fs::copy(fs::path(PHONE_SOURCE_DIR) / "data" / "Program Files", root_.path() / "Program Files",
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    fs::copy_file(host::testing::built_binaries() / "speech_link_probe.exe",
                  root_.path() / "Windows" / "speech_link_probe.exe");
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
};

TEST_F(SpeechLinkOnThePhone, SpeaksReplaysAndSpeaksAgainAfterTheServerRestarted) {
  EXPECT_EQ(0u, host::testing::run_program_to_end(u"\\Windows\\speech_link_probe.exe", nullptr,
                                                  120000));
  std::string heard;
  for (const host::TranscriptLine& line : host::take_transcript()) heard += line.text + "|";
  size_t first = heard.find("Hello there");
  ASSERT_NE(first, std::string::npos) << heard;
  // Spoken once and replayed once from the history.
  EXPECT_NE(heard.find("Hello there", first + 1), std::string::npos) << heard;
  EXPECT_NE(heard.find("Again"), std::string::npos) << heard;
}

}  // namespace
