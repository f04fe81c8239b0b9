// The demonstration scenario played end to end on a fresh phone under the virtual clock: the
// agenda opens, the down key moves its highlight bar, back brings the home screen; the contacts
// list, a web page and the home screen's row follow, and every screenshot is written.
#include "booted_phone.h"
#include "../model_view.h"

#include <host/phone_model.h>
#include "shell/task_list.h"

#include <algorithm>

namespace {

namespace fs = std::filesystem;

// The agenda's rows as it lays them out: below the title band and its date heading, 24 pixels
// each; the highlight bar is navy.
constexpr int first_row_top = 51;
constexpr int row_height = 24;
constexpr int blank_column = 230;  // right of every subject
constexpr uint32_t white = 0xFFFFFF;

using phone_test::BootedPhone;
using phone_test::source_file;

// True when the row shows the highlight bar (the display rounds the bar's navy), false when plain.
bool row_lit(const host::Screen& screen, int row) {
  return screen.at(blank_column, first_row_top + row * row_height + row_height / 2) != white;
}

TEST_F(BootedPhone, DemoScenarioMovesTheAgendasHighlightDownTwiceThenShowsTheHomeScreen) {
  install_web_pages();
  phone::Scenario demo = phone::parse_scenario(source_file("Host/device/scenarios/demo.txt"));
  ASSERT_EQ("", demo.error);
  phone::Player player(shots().string(), [this](const std::string& line) { log_.push_back(line); });

  std::vector<std::vector<bool>> rows_after_keys;
  bool agenda_after_back = true;
  for (const phone::Step& step : demo.steps) {
    SCOPED_TRACE("line " + std::to_string(step.line));
    ASSERT_TRUE(player.play_step(step)) << (log_.empty() ? "" : log_.back());
    if (step.kind != phone::StepKind::key) continue;
    if (FindWindowW(u"Agenda", nullptr) == nullptr) {
      agenda_after_back = false;
      continue;
    }
    host::Screen screen;
    ASSERT_TRUE(host::capture_screen(screen));
    rows_after_keys.push_back({row_lit(screen, 0), row_lit(screen, 1), row_lit(screen, 2)});
  }

  // The bar is on the second row, then the third; the row it left is plain again.
  EXPECT_EQ((std::vector<std::vector<bool>>{{false, true, false}, {false, false, true}}), rows_after_keys);
  EXPECT_FALSE(agenda_after_back) << "back closes the agenda";
  EXPECT_NE(nullptr, FindWindowW(u"DesktopExplorerWindow", nullptr));
  for (const char* shot : {"1-agenda.png", "2-down.png", "3-down-again.png", "4-home.png", "5-contacts.png",
                           "6-next-contact.png", "7-web-page.png", "8-home-again.png", "9-home-row.png"}) {
    SCOPED_TRACE(shot);
    ASSERT_TRUE(fs::exists(shots() / shot));
    EXPECT_GT(fs::file_size(shots() / shot), 100u);
  }
}

TEST_F(BootedPhone, OffScreenModelHoldsTheAppointmentsTheAgendaDrewWithTheHighlightedOneMarked) {
  ASSERT_EQ("", phone::start_model_view());
  install_web_pages();
  phone::Scenario demo = phone::parse_scenario(source_file("Host/device/scenarios/demo.txt"));
  ASSERT_EQ("", demo.error);
  phone::Player player(shots().string(), [this](const std::string& line) { log_.push_back(line); });
  std::vector<std::vector<std::string>> seen;
  player.set_after_step([&seen](const phone::Step& step) {
    if (step.kind == phone::StepKind::key) seen.push_back(phone::model_lines());
  });
  ASSERT_TRUE(player.play(demo)) << (log_.empty() ? "" : log_.back());
  phone::stop_model_view();

  ASSERT_GE(seen.size(), 3u);  // the agenda's keys come first
  const char* expected_highlight[] = {"> 12:30 Lunch with Ben", "> 15:00 Dentist"};
  for (size_t step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    const auto& lines = seen[step];
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "  09:00 Team meeting"));
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), expected_highlight[step]));
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "  18:45 Train home"));
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line[0] == '>'; }));
  }
  EXPECT_NE(seen[2].end(), std::find(seen[2].begin(), seen[2].end(), "  Home"));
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

// The reader says nothing where it does not run: "said" does not wait out its limit there.
TEST_F(BootedPhone, ASaidStepWhereNoReaderRunsHasNothingToWaitFor) {
  phone::Player player = make_player();
  DWORD began = GetTickCount();
  play(player, "start \\Program Files\\Contacts\\contacts.exe\nsaid 60000\n");
  EXPECT_LT(GetTickCount() - began, 10000u);
  EXPECT_NE(log_.end(), std::find(log_.begin(), log_.end(), "said: no reader runs, nothing to wait for"));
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
