// The synthesiser tables on the booted phone: a reader-like program opens the synthesiser that
// Fluvane offers over the outside engine with English prompts and German screen text; the
// prompt voice and the text voice each speak in their language.
#include "booted_phone.h"
#include "boot.h"
#include "speech_output.h"
#include "zym_protocol.h"

#include <host/speech_transcript.h>
#include <testing/program_runner.h>

namespace {

namespace fs = std::filesystem;

class SynthTablesOnThePhone : public phone_test::BootedPhone {
 protected:
  void SetUp() override {
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    fs::copy(fs::path(PHONE_SOURCE_DIR) / "data" / "Program Files", root_.path() / "Program Files",
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    fs::copy_file(host::testing::built_binaries() / "synth_tables_probe.exe",
                  root_.path() / "Windows" / "synth_tables_probe.exe");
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

TEST_F(SynthTablesOnThePhone, ThePromptAndTextVoicesSpeakInTheirLanguages) {
  EXPECT_EQ(0u, host::testing::run_program_to_end(u"\\Windows\\synth_tables_probe.exe", nullptr,
                                                  120000));
  std::string heard;
  std::string english, german;
  for (const host::TranscriptLine& line : host::take_transcript()) {
    heard += line.language + ":" + line.text + "|";
    if (line.text.find("Good morning") != std::string::npos) english = line.language;
    if (line.text.find("Guten Morgen") != std::string::npos) german = line.language;
  }
  // What was heard, for a failure message; each text once, in its voice's language.
  EXPECT_EQ("en-GB", english) << heard;
  EXPECT_EQ(0u, german.rfind("de", 0)) << heard;
}

}  // namespace
