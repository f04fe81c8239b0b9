// Removing and installing the system again in one run of the phone installed as the run command
// installs it. Played by the device's installer alone, "uninstall", "install" and "boot" bring
// back a reader that speaks the home screen and reads a list. Played as the run command plays a
// scenario, with its views of the reader open in the phone's own program, "uninstall" closes the
// views first (they hold the reader's libraries loaded) and a boot that starts the reader opens
// them again.
#include "full_installation.h"

#include "package.h"
#include "platform_events.h"

namespace {

using phone_test::FullInstallation;

bool holds(const std::vector<std::string>& lines, const std::string& wanted) {
  return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

using Reinstallation = FullInstallation;

// The installer alone: the reader of the new installation speaks again.
TEST_F(Reinstallation, UninstallInstallAndBootInOneRunBringBackAReaderThatSpeaks) {
  ASSERT_NO_FATAL_FAILURE(install_and_wait_for_the_reader());
  std::vector<std::string> heard = spoken_lines();
  ASSERT_TRUE(holds(heard, "Home")) << testing::PrintToString(heard);
  phone::take_platform_events();  // the installation's restart, already done
  phone::Player player(root_.path().string(), log());
  player.set_package(package_);
  auto play = [&player](const char* steps) {
    phone::Scenario scenario = phone::parse_scenario(steps);
    EXPECT_EQ("", scenario.error);
    return player.play(scenario);
  };
  ASSERT_TRUE(play("uninstall\n")) << whole_log();
  EXPECT_TRUE(logged("removed " + package_.name));
  EXPECT_FALSE(phone::reader_window_shown());
  ASSERT_TRUE(play("install\nboot 60000\n")) << whole_log();
  ASSERT_TRUE(phone::wait_for_reader_started_at_boot(20000)) << whole_log();
  heard = spoken_lines();
  EXPECT_TRUE(holds(heard, "Home")) << "the new reader speaks the home screen: " << testing::PrintToString(heard);
  ASSERT_TRUE(play("start \\Program Files\\Contacts\\contacts.exe\n"));
  spoken_lines();
  ASSERT_TRUE(play("key down\n"));
  heard = spoken_lines();
  EXPECT_TRUE(holds(heard, "Ben Carter")) << "Down moves the contacts list and is said: " << testing::PrintToString(heard);
}

// As the run command plays it: the home screen's plug-in loaded and its row holding the
// contacts list and the agenda, the run command's views open in the phone's own program. The
// agent that the programs started since the installation still hold is parked by the setup
// library (a loaded library can be renamed, not deleted), so the removal leaves no file of the
// package; the libraries the views let go leave memory with the views, so the reader of the new
// installation starts from fresh data and speaks, and the log names no fault.
TEST_F(Reinstallation, UninstallInstallAndBootInOneRunRemoveEveryFileAndTheReaderSpeaksAgain) {
  phone::Player player(root_.path().string(), log());
  play_as_the_run(player);
  auto play = [&player](const char* steps) {
    phone::Scenario scenario = phone::parse_scenario(steps);
    EXPECT_EQ("", scenario.error);
    return player.play(scenario);
  };
  ASSERT_TRUE(play("install\nboot 60000\n")) << whole_log();
  ASSERT_TRUE(phone::wait_for_reader_started_at_boot(20000));
  std::vector<std::string> heard = spoken_lines();
  ASSERT_TRUE(holds(heard, "Home")) << testing::PrintToString(heard);
  ASSERT_TRUE(views_.situations_shown()) << "the views follow the reader the boot started";
  ASSERT_TRUE(views_.model_shown());
  ASSERT_TRUE(play(phone_test::use_contacts_and_agenda)) << whole_log();
  spoken_lines();

  ASSERT_TRUE(play("uninstall\n")) << whole_log();
  EXPECT_TRUE(logged("removed " + package_.name));
  {
    std::lock_guard hold(log_lock_);
    for (const std::string& line : log_) EXPECT_EQ(std::string::npos, line.find("cannot remove")) << line;
  }
  for (const phone::PackageFile& file : package_.files) {
    std::u16string path = phone::device_path_of(file, phone::default_install_folder);
    EXPECT_FALSE(exists(path.c_str())) << file.source << " is left on the phone";
  }
  EXPECT_FALSE(views_.situations_shown()) << "the views were closed for the removal";

  DWORD restarts_before = phone::restarts_done();
  ASSERT_TRUE(play("install\nboot 60000\n")) << whole_log();
  EXPECT_EQ(restarts_before + 1, phone::restarts_done()) << "the installation's restart, seen by the boot step";
  heard = spoken_lines();
  EXPECT_TRUE(holds(heard, "Home")) << "the new reader speaks the home screen: " << testing::PrintToString(heard)
                                     << "\nthe phone's log:\n" << whole_log();
  EXPECT_TRUE(views_.situations_shown()) << "the views follow the new reader";

  ASSERT_TRUE(play("start \\Program Files\\Contacts\\contacts.exe\n"));
  spoken_lines();
  ASSERT_TRUE(play("key down\n"));
  heard = spoken_lines();
  EXPECT_TRUE(holds(heard, "Ben Carter")) << "Down moves the contacts list and is said: " << testing::PrintToString(heard);
  EXPECT_EQ("", phone_test::fault_lines(log_lines())) << "the log names no fault";
}

}  // namespace
