// The installation played as a scenario on a fresh phone: "install" runs the device's installer
// with the system's package, whose setup library restarts the phone; "boot" waits for the new
// boot, whose start-up list starts the launcher and so the reader, which speaks the home screen;
// "uninstall" ends the reader and removes the system.
#include "full_installation.h"

#include <host/start_signals.h>

namespace {

using phone_test::FullInstallation;

TEST_F(FullInstallation, TheInstallStepRestartsThePhoneWhoseStartUpListStartsTheReaderAndUninstallEndsIt) {
  phone::Player player = phone::Player(root_.path().string(), log());
  player.set_package(package_);
  auto play = [&player](const char* steps) {
    phone::Scenario scenario = phone::parse_scenario(steps);
    EXPECT_EQ("", scenario.error);
    return player.play(scenario);
  };
  EXPECT_FALSE(phone::reader_installed());

  ASSERT_TRUE(play("install\nboot 60000\n")) << (log_.empty() ? "" : log_.back());
  EXPECT_TRUE(logged("installed " + package_.name));
  EXPECT_TRUE(logged("restart requested: the phone restarted, the scenario goes on"));
  EXPECT_TRUE(logged("phone booted again"));
  EXPECT_EQ(1u, phone::restarts_done());
  // The reader of the new boot is the start-up list's: the launcher signalled its number.
  ASSERT_TRUE(phone::wait_for_reader_started_at_boot(20000)) << "the reader's window after the boot";
  EXPECT_TRUE(logged("started \\Windows\\StartupSayro.EXE (Launch99)"));
  EXPECT_TRUE(host::wait_for_start_signal(99, 0));
  EXPECT_EQ((std::vector<std::string>{"Home", "Running applications:", "none"}), spoken_lines())
      << "the reader's first situation, the home screen";

  ASSERT_TRUE(play("uninstall\n")) << (log_.empty() ? "" : log_.back());
  EXPECT_TRUE(logged("removed " + package_.name));
  EXPECT_FALSE(phone::reader_window_shown());
  EXPECT_FALSE(phone::reader_installed());
  EXPECT_EQ(std::vector<std::string>{}, spoken_lines()) << "the reader said nothing more";
}

}  // namespace
