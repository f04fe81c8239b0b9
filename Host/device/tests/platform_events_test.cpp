// The phone's log names what the platform was asked between steps (message boxes, sounds) and
// a restart request ends the scenario cleanly, noted in the log.
#include "booted_phone.h"

#include <host/message_box_script.h>
#include <host/restart_log.h>
#include <host/sound_log.h>
#include <mmsystem.h>
#include <pkfuncs.h>

#include <algorithm>

namespace {

using phone_test::BootedPhone;

using RestartFunction = BOOL(WINAPI*)(UINT, DWORD);

class PhoneEventLog : public BootedPhone {
 protected:
  void SetUp() override {
    BootedPhone::SetUp();
    host::take_message_box_calls();
    host::take_sound_log();
    host::take_restart_requests();
    log_.clear();
  }
  void TearDown() override {
    host::script_message_box_answers({});
    BootedPhone::TearDown();
  }

  size_t lines_with(const std::string& text) const {
    return std::count_if(log_.begin(), log_.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }
};

TEST_F(PhoneEventLog, MessageBoxesAndSoundsAreLoggedAfterTheStep) {
  host::script_message_box_answers({IDYES});
  MessageBoxW(nullptr, u"Restart the phone now?", u"Soft reset", MB_YESNO | MB_SETFOREGROUND);
  PlaySoundW(u"\\Windows\\start.wav", nullptr, SND_ASYNC | SND_NODEFAULT);
  MessageBeep(0);
  phone::Player player = make_player();
  play(player, "wait 10\n");

  EXPECT_EQ(1u, lines_with("message box \"Soft reset\": \"Restart the phone now?\" answered Yes"));
  EXPECT_EQ(1u, lines_with("sound \\Windows\\start.wav flags 3 at ")) << "the missing file";
  EXPECT_EQ(1u, lines_with(", not played"));
  EXPECT_EQ(1u, lines_with("beep type 0"));
  EXPECT_EQ("end of scenario", log_.back());
}

TEST_F(PhoneEventLog, RestartRequestEndsTheScenarioWithTheRestartNoted) {
  HMODULE shell = LoadLibraryW(u"aygshell.dll");
  ASSERT_NE(nullptr, shell);
  auto restart = reinterpret_cast<RestartFunction>(reinterpret_cast<void*>(GetProcAddress(shell, MAKEINTRESOURCEW(2011))));
  ASSERT_NE(nullptr, restart);
  phone::Player player = make_player();
  play(player, "wait 10\n");
  restart(EWX_REBOOT, 0);
  KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, nullptr);
  play(player, "wait 20\nwait 30\n");

  EXPECT_EQ(1u, lines_with("shell restart request flags 2"));
  EXPECT_EQ(1u, lines_with("reboot control"));
  EXPECT_EQ(1u, lines_with("restart requested"));
  EXPECT_EQ(1u, lines_with("wait 20 ms"));
  EXPECT_EQ(0u, lines_with("wait 30 ms")) << "no step after the restart is played";
  EXPECT_NE(std::string::npos, log_.back().find("restart requested"));
  FreeLibrary(shell);
}

}  // namespace
