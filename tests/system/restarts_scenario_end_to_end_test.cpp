// The restarts scenario (Host/device/scenarios/restarts.txt) played as the run command plays it,
// on the phone as the run command installs it: the home row holding the contacts list and the
// agenda, the restart key, then the removal, the new installation and its boot, then three
// restarts by key in a row. After each boot the reader says the home screen and Down in the
// contacts list says its second name; the phone restarts five times in the scenario (four by
// key, one for the new installation), and the log names no fault.
#include "full_installation.h"

#include <algorithm>

namespace {

using phone_test::FullInstallation;

TEST_F(FullInstallation, TheRestartsScenarioComesBackSpeakingAfterEveryRestartAndTheReinstallation) {
  phone::Player player(root_.path().string(), log());
  play_as_the_run(player);
  phone::Scenario installing = phone::parse_scenario("install\nboot 60000\n");
  ASSERT_TRUE(player.play(installing)) << whole_log();
  ASSERT_TRUE(phone::wait_for_reader_started_at_boot(20000)) << whole_log();
  spoken_lines();
  DWORD restarts_before = phone::restarts_done();

  phone::Scenario scenario = phone::parse_scenario(phone_test::source_file("Host/device/scenarios/restarts.txt"));
  ASSERT_EQ("", scenario.error);
  ASSERT_TRUE(player.play(scenario)) << whole_log();
  EXPECT_TRUE(logged("end of scenario"));
  // The restart key, the new installation's restart, and three restarts by key.
  EXPECT_EQ(restarts_before + 5, phone::restarts_done()) << whole_log();
  std::vector<std::string> lines = log_lines();
  EXPECT_EQ(4, std::count(lines.begin(), lines.end(), "message box \"Restart the phone\": \"Restart the phone now?\" answered Yes"))
      << whole_log();
  EXPECT_EQ(4, std::count(lines.begin(), lines.end(), "the views let go of the system's libraries for the restart"));
  EXPECT_EQ("", phone_test::fault_lines(lines)) << "the log names no fault";
  EXPECT_TRUE(views_.situations_shown()) << "the views follow the last reader";
}

}  // namespace
