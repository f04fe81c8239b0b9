// The server program as a process: single instance, "/q", "/c" and the "/q /s" of a second
// instance.
#include "program_fixture.h"

#include <testing/program_runner.h>
#include <host/message_box_script.h>
#include <host/sound_log.h>

namespace program_test {
namespace {

constexpr const WCHAR* SERVER_PROGRAM = u"\\Program Files\\Quorvel\\Zym\\Zym.exe";
constexpr DWORD PROGRAM_LIMIT_MS = 20000;

class ServerProcessTest : public server_test::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    if (HasFatalFailure()) return;
    // The fixture's own server window would answer for a running server: none runs here.
    DestroyWindow(server_window);
    server_window = nullptr;
    install_library(".", "Zym.exe");
  }

  void TearDown() override {
    if (server_process_ != nullptr) {
      HWND running = FindWindowW(ZYM_SERVER_CLASS, ZYM_SERVER_TITLE);
      if (running != nullptr) PostMessageW(running, WM_ZYM_QUIT, 0, 0);
      WaitForSingleObject(server_process_, PROGRAM_LIMIT_MS);
      CloseHandle(server_process_);
    }
    ServerTest::TearDown();
  }

  HWND start_server(const WCHAR* arguments) {
    WCHAR command_line[64];
    _snwprintf(command_line, 64, u"Zym.exe %s", arguments);
    PROCESS_INFORMATION started{};
    EXPECT_TRUE(CreateProcessW(SERVER_PROGRAM, command_line, nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, nullptr, &started));
    CloseHandle(started.hThread);
    server_process_ = started.hProcess;
    for (int round = 0; round < 3000; ++round) {
      HWND window = FindWindowW(ZYM_SERVER_CLASS, ZYM_SERVER_TITLE);
      if (window != nullptr) return window;
      if (WaitForSingleObject(server_process_, 10) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
  }

  HANDLE server_process_ = nullptr;
};

TEST_F(ServerProcessTest, QuitSwitchOfAFirstInstanceEndsAtOnce) {
  EXPECT_EQ(0u, host::testing::run_program_to_end(SERVER_PROGRAM, u"/q", PROGRAM_LIMIT_MS));
  EXPECT_EQ(FindWindowW(ZYM_SERVER_CLASS, ZYM_SERVER_TITLE), nullptr);
}

TEST_F(ServerProcessTest, SecondInstanceEndsWithOneAndPassesASilentQuitOn) {
  install_driver("Synth", "test_synth.dll");
  HWND running = start_server(u"/s");
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(1, SendMessageW(running, WM_ZYM_CONFIG, ZYM_CONFIG_SYNTH_COUNT, 0));
  // The texts file is written at the first start.
  EXPECT_NE(GetFileAttributesW(u"\\Program Files\\Quorvel\\Zym\\zym00044.ini"), 0xFFFFFFFF);

  EXPECT_EQ(1u, host::testing::run_program_to_end(SERVER_PROGRAM, u"/q /s", PROGRAM_LIMIT_MS));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(server_process_, PROGRAM_LIMIT_MS));
  DWORD code = 1;
  GetExitCodeProcess(server_process_, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(FindWindowW(ZYM_SERVER_CLASS, ZYM_SERVER_TITLE), nullptr);
}

TEST_F(ServerProcessTest, ConfigureSwitchStartsWithNoUnits) {
  install_driver("Synth", "test_synth.dll");
  HWND running = start_server(u"/c /s");
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(0, SendMessageW(running, WM_ZYM_CONFIG, ZYM_CONFIG_SYNTH_COUNT, 0));
  // The configuration dialog opens from the posted request.
  HWND dialog = nullptr;
  for (int round = 0; round < 500 && dialog == nullptr; ++round) {
    Sleep(10);
    dialog = FindWindowW(nullptr, u"ZYM Configuration");
  }
  EXPECT_NE(dialog, nullptr);
}

bool error_sound_played() {
  for (const host::SoundLogEntry& entry : host::take_sound_log())
    if (entry.source == host::SoundSource::message_beep && entry.flags == MB_ICONHAND) return true;
  return false;
}

// A driver folder that lost its description file leaves the server without a synthesiser: the
// phone plays its error sound, the user is shown the description file that is missing, and the
// server writes none. A folder in the file's place is named as unusable, not as missing.
TEST_F(ServerProcessTest, AStartWithoutSpeechNamesTheMissingDescriptionFile) {
  install_library("Synth", "test_synth.dll");
  host::take_message_box_calls();
  host::take_sound_log();
  HWND running = start_server(u"/s");
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(0, SendMessageW(running, WM_ZYM_CONFIG, ZYM_CONFIG_SYNTH_COUNT, 0));
  std::vector<host::MessageBoxCall> asked = host::take_message_box_calls();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].caption, u"ZYM Error");
  EXPECT_EQ(asked[0].text,
            u"No speech: driver description file missing:\n\\Program Files\\Quorvel\\Zym\\Synth\\Synth.sdi");
  EXPECT_EQ(GetFileAttributesW(u"\\Program Files\\Quorvel\\Zym\\Synth\\Synth.sdi"), 0xFFFFFFFF);
  EXPECT_TRUE(error_sound_played());
}

TEST_F(ServerProcessTest, AFolderInTheDescriptionsPlaceIsNamedAsUnusable) {
  install_library("Synth", "test_synth.dll");
  ASSERT_TRUE(CreateDirectoryW(u"\\Program Files\\Quorvel\\Zym\\Synth\\Synth.sdi", nullptr));
  host::take_message_box_calls();
  host::take_sound_log();
  HWND running = start_server(u"/s");
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(0, SendMessageW(running, WM_ZYM_CONFIG, ZYM_CONFIG_SYNTH_COUNT, 0));
  std::vector<host::MessageBoxCall> asked = host::take_message_box_calls();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, u"No speech: driver description file damaged or unreadable:\n"
                           u"\\Program Files\\Quorvel\\Zym\\Synth\\Synth.sdi");
  EXPECT_TRUE(error_sound_played());
}

// With its description the driver speaks and nobody is told of a problem.
TEST_F(ServerProcessTest, AStartWithSpeechShowsNoMessage) {
  install_driver("Synth", "test_synth.dll");
  host::take_message_box_calls();
  HWND running = start_server(u"/s");
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(1, SendMessageW(running, WM_ZYM_CONFIG, ZYM_CONFIG_SYNTH_COUNT, 0));
  EXPECT_TRUE(host::take_message_box_calls().empty());
}

}  // namespace
}  // namespace program_test
