// Windows that open on the phone as the run command installs it, each opened several times in a
// row, played on the real clock: the programs take the time to draw that they take on a phone,
// so that the reader can meet a window half drawn (a program just opened before its caret
// shows, the program the closing reader menu uncovers before the tool asked for comes). What
// the user hears as the window opens is its title once, then its focus, and no word of the
// window left or of the state in between ("Agenda", a menu's digit, "no focus", the title
// twice). The clock is a real one here because these faults need time to pass while a program
// draws, which the virtual clock never lets pass; nothing is timed, the waits are safety limits.
#include "installed_phone.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

std::string shown(const Words& lines) { return testing::PrintToString(lines); }

constexpr int RUNS = 8;

class StrayWords : public phone_test::InstalledPhone {
 protected:
  void SetUp() override {
    InstalledPhone::SetUp();
    if (HasFatalFailure()) return;
    host::clock::use_virtual(false);
  }

  Words heard(const std::string& steps) { return InstalledPhone::heard(steps + "\nsaid 30000"); }

  // The last lines of the run's log (the steps played and the situations the views showed).
  std::string log_tail() {
    std::vector<std::string> lines = log_lines();
    std::string tail;
    for (size_t i = lines.size() > 60 ? lines.size() - 60 : 0; i < lines.size(); ++i) tail += lines[i] + "\n";
    return tail;
  }

  // Plays `steps`, then `opening`, and checks the words the opening brings; the runs where they
  // differ are counted and each printed with what was heard.
  void open_again_and_again(const char* what, const Words& steps, const std::string& opening, const Words& expected,
                            const Words& closing) {
    int differing = 0;
    for (int run = 1; run <= RUNS; ++run) {
      SCOPED_TRACE(std::string(what) + ", run " + std::to_string(run));
      for (const std::string& step : steps) heard(step);
      Words opened = heard(opening);
      if (opened != expected) ++differing;
      std::printf("%s, run %d: heard %s\n", what, run, shown(opened).c_str());
      EXPECT_EQ(opened, expected) << "the words as the window opens\n" << log_tail();
      // A reader fallen silent would leave every later step to its safety limits.
      ASSERT_FALSE(opened.empty()) << "nothing said as the window opens";
      for (const std::string& step : closing) heard(step);
    }
    std::printf("%s: %d of %d runs heard other words than %s\n", what, differing, RUNS, shown(expected).c_str());
  }
};

// The speech server's settings, a tool of the reader menu (row 8, tools, then its row 3), opened
// over the agenda and over the home screen: the menu closes as the tool opens, and the program
// it uncovers is not said before the tool's window.
TEST_F(StrayWords, TheSpeechServersSettingsOpenWithTheirTitleAndTheirDriver) {
  heard("start \\Program Files\\Agenda\\agenda.exe");
  open_again_and_again("over the agenda", {"key home", "key softleft", "key 8"}, "key 3",
                       {"ZYM Configuration", "Flu Fluvane"}, {"key back"});
  heard("key back");  // the agenda closes: the home screen is in front
  open_again_and_again("over the home screen", {"key home", "key softleft", "key 8"}, "key 3",
                       {"ZYM Configuration", "Flu Fluvane"}, {"key back"});
}

// The application information (row 8, tools, then its row 4), the reader's own window: said by
// its title and its text, never "no focus" while its text is still to be drawn.
TEST_F(StrayWords, TheApplicationInformationOpensWithItsTitleAndItsText) {
  open_again_and_again("application information", {"key home", "key softleft", "key 8"}, "key 4",
                       {"Application information", "Default Application", "read only"}, {"key back"});
}

// The message editor opened from the shell and closed by its menu's Close: its title once, then
// the line of its caret.
TEST_F(StrayWords, TheMessageEditorOpensWithItsTitleOnceThenTheCaretsLine) {
  open_again_and_again("message editor", {}, "start \\Program Files\\Messages\\messages.exe",
                       {"New message", "Bring the map."}, {"key softright", "key down", "key enter"});
}

}  // namespace
