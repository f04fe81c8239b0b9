// Rendering on the booted phone: a reader-like program renders an utterance of two sentences
// through Zym32, the server, Fluvane and the outside engine; the transcript holds both sentences
// in order and the program saw the index marks of both blocks pass in order.
#include "booted_phone.h"
#include "boot.h"
#include "speech_output.h"
#include "zym_protocol.h"

#include <host/speech_transcript.h>
#include <testing/program_runner.h>

namespace {

namespace fs = std::filesystem;

class RenderingOnThePhone : public phone_test::BootedPhone {
 protected:
  void SetUp() override {
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    fs::copy(fs::path(PHONE_SOURCE_DIR) / "data" / "Program Files", root_.path() / "Program Files",
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    fs::copy_file(host::testing::built_binaries() / "render_probe.exe",
                  root_.path() / "Windows" / "render_probe.exe");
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

TEST_F(RenderingOnThePhone, TwoSentencesAreHeardInOrderAndTheirMarksPassInOrder) {
  EXPECT_EQ(0u, host::testing::run_program_to_end(u"\\Windows\\render_probe.exe", nullptr,
                                                  120000));
  std::string heard;
  for (const host::TranscriptLine& line : host::take_transcript()) heard += line.text + "|";
  size_t first = heard.find("The first sentence");
  ASSERT_NE(first, std::string::npos) << heard;
  size_t second = heard.find("and the second one");
  ASSERT_NE(second, std::string::npos) << heard;
  EXPECT_LT(first, second) << heard;
  // Two starts of speech: one transcript line per sentence (the word break before the first
  // block is sent as it stands).
  EXPECT_EQ(heard, " The first sentence|and the second one|");
}

}  // namespace
