// A walk of a user's keys over the phone as the run command installs it (the installer with the
// package's setup library, the start-up list's reader, the run command's views open beside it):
// the reader key twice over a web page without links, Right, the right soft key, Back closing
// the browser, Enter on the home screen opening the browser again from its row, Up and Back.
// The phone lives through it, and afterwards the contacts list opens and Down is said.
#include "full_installation.h"

#include "platform_events.h"
#include "player.h"
#include "run_views.h"
#include "scenario.h"

namespace {

using phone_test::FullInstallation;

bool holds(const std::vector<std::string>& lines, const std::string& wanted) {
  return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

class KeyWalk : public FullInstallation {
 protected:
  void install_web_pages() {
    const std::filesystem::path pages = std::filesystem::path(PHONE_SOURCE_DIR) / "data/Web";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pages))
      if (entry.is_regular_file()) {
        std::string relative = std::filesystem::relative(entry.path(), pages).generic_string();
        root_.write_file("Web/" + relative, phone_test::source_file("data/Web/" + relative));
      }
  }
  std::string whole_log() {
    std::lock_guard hold(log_lock_);
    std::string text;
    for (const std::string& line : log_) text += line + "\n";
    return text;
  }
};

TEST_F(KeyWalk, BrowserClosedAndOpenedAgainFromTheHomeRowLeavesAPhoneThatSpeaks) {
  install_web_pages();
  ASSERT_NO_FATAL_FAILURE(install_and_wait_for_the_reader());
  phone::take_platform_events();  // the installation's restart, already done
  spoken_lines();
  phone::RunViews views(log());
  views.open_beside_reader();
  ASSERT_TRUE(views.situations_shown());

  phone::Player player(root_.path().string(), log());
  player.set_package(package_);
  player.set_before_step([&views](const phone::Step& step) { views.before_step(step); });
  player.set_after_step([&views](const phone::Step& step) {
    views.after_step(step);
    views.log_what_is_shown();
  });
  auto play = [&player](const char* steps) {
    phone::Scenario scenario = phone::parse_scenario(steps);
    EXPECT_EQ("", scenario.error);
    return player.play(scenario);
  };
  ASSERT_TRUE(play("wait 3000\n"
                   "start \\Windows\\browser.exe http://news/weather.html\n"
                   "key home\n"
                   "key home\n"
                   "key right\n"
                   "key softright\n"
                   "key back\n"
                   "key enter\n"
                   "key up\n"
                   "key back\n"))
      << whole_log();
  spoken_lines();

  ASSERT_TRUE(play("said 10000\nstart \\Program Files\\Contacts\\contacts.exe\nsaid 10000\n")) << whole_log();
  std::vector<std::string> heard = spoken_lines();
  ASSERT_TRUE(play("key down\n")) << whole_log();
  heard = spoken_lines();
  EXPECT_TRUE(holds(heard, "Ben Carter")) << "Down in the contacts list is said: " << testing::PrintToString(heard)
                                          << "\nthe phone's log:\n" << whole_log();
  views.close();
}

}  // namespace
