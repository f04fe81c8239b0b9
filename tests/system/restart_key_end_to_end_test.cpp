// The restart a user reaches by keys, on a phone installed as the user's would be and as the run
// command installs it (the home screen's plug-in, the start-up list, the run command's views):
// the extended keys' 5 changes the verbosity scheme, the right soft key opens the reader's popup
// menu of device services, whose restart asks first; the reader saves the changed settings and
// restarts the phone, which the scenario's boot step sees; the reader that the next boot starts
// speaks again, also after three restarts in a row.
#include "full_installation.h"
#include "settings_file_fields.h"

#include <host/message_box_script.h>
#include <host/popup_menu_script.h>

#include <algorithm>

namespace {

using phone_test::FullInstallation;

// The global verbosity scheme in the reader's settings file.
constexpr uint16_t FIELD_VERBOSITY_SCHEME = 1837;
constexpr char settings_file[] = "Program Files/Pellor/Sayro/Settings/controls.ucp";

std::vector<std::string> last_two(const std::vector<std::string>& lines) {
  if (lines.size() < 2) return lines;
  return {lines.end() - 2, lines.end()};
}

class RestartByKeys : public FullInstallation {
 protected:
  bool play(const std::string& steps) {
    phone::Scenario scenario = phone::parse_scenario(steps);
    EXPECT_EQ("", scenario.error);
    return player_.play(scenario);
  }
  // Installed and booted, scheme 2 chosen (which only the settings hold), and the popup menu's
  // restart asked and answered Yes; the scenario's boot step waits for the phone's restart.
  void restart_with_scheme_two() {
    play_as_the_run(player_);
    restarts_before_ = phone::restarts_done();
    ASSERT_TRUE(play("install\nboot 60000\n")) << (log_.empty() ? "" : log_.back());
    ASSERT_TRUE(phone::wait_for_reader_started_at_boot(20000));
    spoken_lines();  // the home screen, said at the reader's start
    ASSERT_EQ(restarts_before_ + 1, phone::restarts_done());

    // Scheme 4 in force: the next scheme twice makes scheme 2.
    ASSERT_TRUE(play("key home\nkey up\nkey 5\n"));
    EXPECT_EQ(last_two(spoken_lines()), (std::vector<std::string>{"verbosity", "text only"}));
    ASSERT_TRUE(play("key home\nkey up\nkey 5\n"));
    EXPECT_EQ(last_two(spoken_lines()), (std::vector<std::string>{"verbosity", "text and kind"}));

    // The popup menu's restart (item 5), and Yes to its question.
    host::take_popup_menu_calls();
    host::script_popup_menu_choices({5});
    host::script_message_box_answers({IDYES});
    ASSERT_TRUE(play("key home\nkey up\nkey softright\nboot 60000\n")) << (log_.empty() ? "" : log_.back());
  }

  phone::Player player_{root_.path().string(), log()};
  DWORD restarts_before_ = 0;  // the restarts of the tests before this one in the program
};

// "text only", chosen on the verbosity dial (the extended keys' 4, then 0) beside a faster speed
// (the speed dial's Up), is in force after the restart, as the speed is.
TEST_F(RestartByKeys, TextOnlyChosenOnTheDialIsKeptAcrossARestart) {
  play_as_the_run(player_);
  ASSERT_TRUE(play("install\nboot 60000\n")) << (log_.empty() ? "" : log_.back());
  ASSERT_TRUE(phone::wait_for_reader_started_at_boot(20000));
  spoken_lines();
  ASSERT_TRUE(play("key home\nkey up\nkey 4\nkey 0\n"));
  EXPECT_EQ(last_two(spoken_lines()), (std::vector<std::string>{"verbosity", "text only"}));
  ASSERT_TRUE(play("key home\nkey 5\nkey up\nkey enter\n"));
  std::vector<std::string> speed = last_two(spoken_lines());
  ASSERT_EQ(speed.size(), 2u);
  EXPECT_EQ(speed[0], "speed");
  host::script_popup_menu_choices({5});
  host::script_message_box_answers({IDYES});
  ASSERT_TRUE(play("key home\nkey up\nkey softright\nboot 60000\n")) << (log_.empty() ? "" : log_.back());
  ASSERT_TRUE(phone::wait_for_reader_started_at_boot(60000));
  spoken_lines();
  ASSERT_TRUE(play("key home\nkey up\nkey 4\n"));
  EXPECT_EQ(last_two(spoken_lines()), (std::vector<std::string>{"verbosity", "text only"})) << "after the restart";
  ASSERT_TRUE(play("key back\nkey home\nkey 5\nkey softright\n"));
  EXPECT_EQ(last_two(spoken_lines()), speed) << "the speed after the restart";
}

bool holds_part(const std::vector<std::string>& lines, const std::string& wanted) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(wanted) != std::string::npos; });
}

TEST_F(RestartByKeys, ThePopupMenusRestartAsksSavesTheSettingsAndRestartsThePhone) {
  ASSERT_NO_FATAL_FAILURE(restart_with_scheme_two());
  EXPECT_EQ(restarts_before_ + 2, phone::restarts_done()) << "the scenario's boot saw the phone restart";
  std::vector<host::PopupMenuCall> popups = host::take_popup_menu_calls();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].chosen, 5u);
  // The scenario's log names the question, answered Yes, and the restart it asked for.
  EXPECT_TRUE(logged("message box \"Restart the phone\": \"Restart the phone now?\" answered Yes"));
  EXPECT_TRUE(logged("restart requested: the phone restarted, the scenario goes on"));
  // The settings saved before the restart hold scheme 2 (index 1), which only the change made.
  auto stored = phone_test::stored_fields(root_.path() / settings_file, FIELD_VERBOSITY_SCHEME);
  ASSERT_TRUE(stored.has_value()) << "the reader's settings file";
  ASSERT_FALSE(stored->empty());
  EXPECT_EQ(stored->front().value, std::string("\x01\x00", 2));
}

// After the restart the start-up list's launcher starts the reader again: it speaks, with the
// scheme the restart saved in force, and reads the contacts list as Down moves it.
TEST_F(RestartByKeys, TheReaderOfTheNextBootSpeaksWithTheSavedScheme) {
  ASSERT_NO_FATAL_FAILURE(restart_with_scheme_two());
  ASSERT_TRUE(phone::wait_for_reader_started_at_boot(60000))
      << "the reader's window after the restart; the launcher started " << launcher_starts() << " times";
  std::vector<std::string> heard = spoken_lines();
  EXPECT_TRUE(holds_part(heard, "Home")) << "the reader of the next boot speaks: " << testing::PrintToString(heard);
  // The saved scheme (2) is in force, so the next one is scheme 3.
  ASSERT_TRUE(play("key home\nkey up\nkey 5\n"));
  EXPECT_EQ(last_two(spoken_lines()), (std::vector<std::string>{"verbosity", "full"}));
  ASSERT_TRUE(play("start \\Program Files\\Contacts\\contacts.exe\n"));
  spoken_lines();
  ASSERT_TRUE(play("key down\n"));
  heard = spoken_lines();
  EXPECT_TRUE(holds_part(heard, "Ben Carter")) << "Down moves the contacts list and is said: "
                                               << testing::PrintToString(heard);
}

// The restart key as a user plays it on the shown pop-up: the extended keys (the reader key,
// then Up), the right soft key's pop-up of device services, Down to its fourth row "Restart the
// phone", Enter; the question is shown once the pop-up has gone, and Enter answers it with its
// default button, Yes.
constexpr char restart_key[] =
    "key home\nkey up\nkey softright\nsaid 10000\nkey down\nkey down\nkey down\nkey enter\nwait 2000\nsaid 10000\n"
    "key enter\nboot 60000\n";

class RestartAsTheRunInstalls : public FullInstallation {
 protected:
  void SetUp() override {
    FullInstallation::SetUp();
    if (HasFatalFailure()) return;
    play_as_the_run(player_);
    ASSERT_TRUE(play("install\nboot 60000\n")) << whole_log();
    ASSERT_TRUE(phone::wait_for_reader_started_at_boot(20000)) << whole_log();
    spoken_lines();
    ASSERT_TRUE(views_.situations_shown()) << "the run command's views beside the reader";
  }
  bool play(const std::string& steps) {
    phone::Scenario scenario = phone::parse_scenario(steps);
    EXPECT_EQ("", scenario.error);
    return player_.play(scenario);
  }
  // The home row holds the contacts list and the agenda, then the restart key restarts the
  // phone; after the boot the reader says the home screen and Down in the contacts list says
  // its second name, the views follow the new reader and the log names no fault.
  void restart_by_key_and_hear_the_reader() {
    ASSERT_TRUE(play(phone_test::use_contacts_and_agenda)) << whole_log();
    spoken_lines();
    DWORD restarts_before = phone::restarts_done();
    ASSERT_TRUE(play(restart_key)) << whole_log();
    EXPECT_EQ(restarts_before + 1, phone::restarts_done());
    EXPECT_TRUE(logged("message box \"Restart the phone\": \"Restart the phone now?\" answered Yes")) << whole_log();
    std::vector<std::string> heard = spoken_lines();
    EXPECT_TRUE(holds_part(heard, "Home")) << "the reader of the new boot says the home screen: "
                                           << testing::PrintToString(heard) << "\n" << whole_log();
    EXPECT_TRUE(views_.situations_shown()) << "the views follow the new reader";
    ASSERT_TRUE(play("start \\Program Files\\Contacts\\contacts.exe\nsaid 10000\n")) << whole_log();
    spoken_lines();
    ASSERT_TRUE(play("key down\n"));
    heard = spoken_lines();
    EXPECT_TRUE(holds_part(heard, "Ben Carter")) << "Down moves the contacts list and is said: "
                                                 << testing::PrintToString(heard);
    ASSERT_TRUE(play("key back\nsaid 10000\n"));
    spoken_lines();
    EXPECT_EQ("", phone_test::fault_lines(log_lines())) << "the log names no fault";
  }

  phone::Player player_{root_.path().string(), log()};
};

TEST_F(RestartAsTheRunInstalls, TheRestartKeyWithTheHomeRowInUseBringsBackAReaderThatSpeaks) {
  ASSERT_NO_FATAL_FAILURE(restart_by_key_and_hear_the_reader());
  EXPECT_TRUE(logged("the views let go of the system's libraries for the restart")) << whole_log();
}

TEST_F(RestartAsTheRunInstalls, ThreeRestartsByKeyInARowEachBringBackAReaderThatSpeaks) {
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("restart " + std::to_string(round));
    ASSERT_NO_FATAL_FAILURE(restart_by_key_and_hear_the_reader());
  }
}

}  // namespace
