// The demonstration scenario played end to end on a fresh phone under the virtual clock: the
// contacts list opens, the down key moves its highlight bar, and every screenshot is written.
#include "booted_phone.h"
#include "../model_view.h"

#include <host/phone_model.h>
#include "shell/task_list.h"

#include <algorithm>

namespace {

namespace fs = std::filesystem;

constexpr int contacts_list_id = 100;
// The list's rows as the contacts list lays them out: below a 24-pixel title, 22 pixels each.
constexpr int first_row_top = 24;
constexpr int row_height = 22;
constexpr int blank_column = 220;  // right of every name

using phone_test::BootedPhone;
using phone_test::source_file;

HWND contacts_list() {
  HWND window = FindWindowW(u"ContactsList", nullptr);
  return window != nullptr ? GetDlgItem(window, contacts_list_id) : nullptr;
}

uint32_t row_colour(const host::Screen& screen, int row) {
  return screen.at(blank_column, first_row_top + row * row_height + row_height / 2);
}

TEST_F(BootedPhone, DemoScenarioHighlightsTheSecondThenTheThirdNameAndWritesEveryScreenshot) {
  phone::Scenario demo = phone::parse_scenario(source_file("Host/device/scenarios/demo.txt"));
  ASSERT_EQ("", demo.error);
  phone::Player player(shots().string(), [this](const std::string& line) { log_.push_back(line); });

  std::vector<LRESULT> selections;
  std::vector<uint32_t> highlighted;
  std::vector<uint32_t> left_behind;
  for (const phone::Step& step : demo.steps) {
    SCOPED_TRACE("line " + std::to_string(step.line));
    ASSERT_TRUE(player.play_step(step)) << (log_.empty() ? "" : log_.back());
    if (step.kind != phone::StepKind::key) continue;
    HWND list = contacts_list();
    ASSERT_NE(nullptr, list);
    LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    selections.push_back(selected);
    host::Screen screen;
    ASSERT_TRUE(host::capture_screen(screen));
    highlighted.push_back(row_colour(screen, static_cast<int>(selected)));
    left_behind.push_back(row_colour(screen, static_cast<int>(selected) - 1));
  }

  EXPECT_EQ((std::vector<LRESULT>{1, 2}), selections);
  WCHAR name[32] = {};
  SendMessageW(contacts_list(), LB_GETTEXT, 2, reinterpret_cast<LPARAM>(name));
  EXPECT_EQ(std::u16string(u"Clara Dunn"), std::u16string(name));
  // The highlight bar is drawn on the selected row, and the row it left is plain again.
  for (size_t i = 0; i < highlighted.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(0xFFFFFFu, left_behind[i]);
    EXPECT_NE(0xFFFFFFu, highlighted[i]);
  }
  for (const char* shot : {"1-contacts.png", "2-down.png", "3-down-again.png"}) {
    SCOPED_TRACE(shot);
    ASSERT_TRUE(fs::exists(shots() / shot));
    EXPECT_GT(fs::file_size(shots() / shot), 100u);
  }
  EXPECT_NE(log_.end(), std::find(log_.begin(), log_.end(), "key down"));
}

TEST_F(BootedPhone, OffScreenModelHoldsTheNamesTheListDrewWithTheHighlightedOneMarked) {
  ASSERT_EQ("", phone::start_model_view());
  phone::Scenario demo = phone::parse_scenario(source_file("Host/device/scenarios/demo.txt"));
  ASSERT_EQ("", demo.error);
  phone::Player player(shots().string(), [this](const std::string& line) { log_.push_back(line); });
  std::vector<std::vector<std::string>> seen;
  player.set_after_step([&seen](const phone::Step& step) {
    if (step.kind == phone::StepKind::key) seen.push_back(phone::model_lines());
  });
  ASSERT_TRUE(player.play(demo)) << (log_.empty() ? "" : log_.back());
  phone::stop_model_view();

  ASSERT_EQ(2u, seen.size());
  const char* expected_highlight[] = {"> Ben Carter", "> Clara Dunn"};
  for (size_t step = 0; step < seen.size(); ++step) {
    SCOPED_TRACE(step);
    const auto& lines = seen[step];
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "  Anna Berger"));
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), expected_highlight[step]));
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "  Jonas Keller"));
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line[0] == '>'; }));
  }
}

TEST_F(BootedPhone, ACallThatIsNeverAnsweredIsMissedAndAnAnsweredOneIsNot) {
  phone::Player player = make_player();
  DWORD missed_before = host::phone::missed_call_count();
  play(player, "call 5551234 Anna Berger\nanswer\nhangup\n");
  EXPECT_EQ(missed_before, host::phone::missed_call_count());
  play(player, "call 5559876\nhangup\nsignal 40\n");
  EXPECT_EQ(missed_before + 1, host::phone::missed_call_count());
  EXPECT_NE(log_.end(), std::find(log_.begin(), log_.end(), "signal 40%"));
}

TEST_F(BootedPhone, AnswerWithoutACallStopsTheScenarioNamingTheLine) {
  phone::Player player = make_player();
  phone::Scenario steps = phone::parse_scenario("wait 10\nanswer\n");
  ASSERT_EQ("", steps.error);
  EXPECT_FALSE(player.play(steps));
  EXPECT_EQ("line 2: no call to answer", log_.back());
}

TEST_F(BootedPhone, HomeKeyBringsTheHomeScreenAboveTheRunningApplication) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Contacts\\contacts.exe\n");
  HWND home = FindWindowW(u"DesktopExplorerWindow", nullptr);
  ASSERT_NE(nullptr, home);
  ASSERT_NE(home, GetForegroundWindow());
  play(player, "key home\n");
  EXPECT_EQ(home, GetForegroundWindow());
  EXPECT_NE(nullptr, FindWindowW(u"ContactsList", nullptr));  // still running behind it
}

TEST_F(BootedPhone, TheShellKeepsItsDesktopWindowBehindEveryApplicationAndTheHomeScreen) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Contacts\\contacts.exe\nkey home\n");
  HWND desktop = FindWindowW(u"Progman", nullptr);
  HWND home = FindWindowW(u"DesktopExplorerWindow", nullptr);
  ASSERT_NE(nullptr, desktop);
  ASSERT_NE(nullptr, home);
  EXPECT_TRUE(IsWindowVisible(desktop));
  EXPECT_EQ(nullptr, GetWindow(desktop, GW_HWNDNEXT)) << "the desktop is the bottom window";
  EXPECT_EQ(home, GetForegroundWindow());
  bool desktop_below_contacts = false;
  for (HWND w = FindWindowW(u"ContactsList", nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
    desktop_below_contacts = desktop_below_contacts || w == desktop;
  EXPECT_TRUE(desktop_below_contacts);
  DWORD shell_process = 0, desktop_process = 0;
  GetWindowThreadProcessId(home, &shell_process);
  GetWindowThreadProcessId(desktop, &desktop_process);
  EXPECT_EQ(shell_process, desktop_process);
}

TEST_F(BootedPhone, AMissingProgramStopsTheScenarioAndTheTaskListKnowsTheStartedOne) {
  phone::Player player(shots().string(), [this](const std::string& line) { log_.push_back(line); });
  phone::Scenario steps = phone::parse_scenario(
      "start \\Program Files\\Contacts\\contacts.exe\nstart \\Windows\\missing.exe\n");
  ASSERT_EQ("", steps.error);
  EXPECT_FALSE(player.play(steps));
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ("line 2: cannot start \\Windows\\missing.exe (error 2)", log_.back());
  HWND home = FindWindowW(u"DesktopExplorerWindow", nullptr);
  HWND contacts = FindWindowW(u"ContactsList", nullptr);
  ASSERT_NE(nullptr, home);
  ASSERT_NE(nullptr, contacts);
  DWORD shell_process = 0;
  GetWindowThreadProcessId(home, &shell_process);
  std::vector<shell::Task> tasks = shell::running_tasks(shell_process);
  ASSERT_EQ(1u, tasks.size());
  EXPECT_EQ(contacts, tasks[0].window);
  EXPECT_EQ(std::u16string(u"Contacts"), tasks[0].title);
}

}  // namespace
