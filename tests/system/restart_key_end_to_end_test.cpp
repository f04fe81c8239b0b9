// The restart a user reaches by keys, on a phone installed as the user's would be: the extended
// keys' 5 changes the verbosity scheme, the right soft key opens the reader's popup menu of
// device services, whose restart asks first (the answer Yes comes from the test's script); the
// reader saves the changed settings and
// restarts the phone, which the scenario's boot step sees; the reader that the start-up list
// starts again speaks with the saved scheme.
#include "full_installation.h"

#include <host/message_box_script.h>
#include <host/popup_menu_script.h>
#include <host/restart_log.h>

namespace {

using phone_test::FullInstallation;

std::vector<std::string> last_two(const std::vector<std::string>& lines) {
  if (lines.size() < 2) return lines;
  return {lines.end() - 2, lines.end()};
}

TEST_F(FullInstallation, ThePopupMenusRestartSavesTheSettingsAndRestartsThePhone) {
  phone::Player player = phone::Player(root_.path().string(), log());
  player.set_package(package_);
  auto play = [&player](const std::string& steps) {
    phone::Scenario scenario = phone::parse_scenario(steps);
    EXPECT_EQ("", scenario.error);
    return player.play(scenario);
  };
  ASSERT_TRUE(play("install\nboot 60000\n")) << (log_.empty() ? "" : log_.back());
  ASSERT_TRUE(phone::wait_for_reader_started_at_boot(20000));
  spoken_lines();  // the home screen, said at the reader's start
  ASSERT_EQ(1u, phone::restarts_done());

  // Scheme 4 in force: the next scheme twice makes scheme 2, which only the settings hold.
  ASSERT_TRUE(play("key home\nkey up\nkey 5\n"));
  EXPECT_EQ(last_two(spoken_lines()), (std::vector<std::string>{"verbosity", "text only"}));
  ASSERT_TRUE(play("key home\nkey up\nkey 5\n"));
  EXPECT_EQ(last_two(spoken_lines()), (std::vector<std::string>{"verbosity", "text and kind"}));

  // The popup menu's restart (item 5), and Yes to its question.
  host::take_popup_menu_calls();
  host::take_message_box_calls();
  host::script_popup_menu_choices({5});
  host::script_message_box_answers({IDYES});
  ASSERT_TRUE(play("key home\nkey up\nkey softright\nboot 60000\n")) << (log_.empty() ? "" : log_.back());
  EXPECT_EQ(2u, phone::restarts_done()) << "the scenario's boot saw the phone restart";
  std::vector<host::PopupMenuCall> popups = host::take_popup_menu_calls();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].chosen, 5u);
  std::vector<host::MessageBoxCall> questions = host::take_message_box_calls();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(std::string(questions[0].caption.begin(), questions[0].caption.end()), "Restart the phone");
  EXPECT_EQ(std::string(questions[0].text.begin(), questions[0].text.end()), "Restart the phone now?");
  EXPECT_EQ(questions[0].answer, IDYES);

  // The reader of the new boot: its window, shown once the start-up list's launcher started it
  // (the restart freed the instance check that the ended reader held).
  for (int step = 0; step < 600 && !phone::reader_window_shown(); ++step) Sleep(100);
  ASSERT_TRUE(phone::reader_window_shown()) << "the reader's window after the restart; the launcher started "
                                            << launcher_starts() << " times; last log line: "
                                            << (log_.empty() ? "" : log_.back());
  // The saved scheme (2) is in force, so the next one is scheme 3.
  spoken_lines();
  ASSERT_TRUE(play("key home\nkey up\nkey 5\n"));
  EXPECT_EQ(last_two(spoken_lines()), (std::vector<std::string>{"verbosity", "full"}));
}

}  // namespace
