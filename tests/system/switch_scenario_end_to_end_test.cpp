// The task switcher scenario (Host/device/scenarios/switch.txt) played on the phone a step at a
// time: the reader says the switcher's title and each entry as Tab reaches it, and, when Alt is
// let go, the program brought to the front with its focus.
#include "scenario_checks.h"
#include "task_switcher_on_the_phone.h"

namespace {

using phone_test::Heard;
using phone_test::ScenarioCheck;
using phone_test::ScenarioOnThePhone;

std::vector<std::string> titles(const std::vector<phone_test::TaskSwitcherEntry>& entries) {
  std::vector<std::string> result;
  for (const phone_test::TaskSwitcherEntry& entry : entries) result.push_back(entry.title);
  return result;
}

// The switcher lists every titled top-level window, the one in front first (the shell's desktop
// window too), and has `selected` chosen.
void switcher_shows(int selected) {
  HWND list = phone_test::task_switcher_list();
  ASSERT_NE(list, nullptr) << "the task switcher is open";
  EXPECT_EQ(titles(phone_test::task_switcher_entries(list)),
            (std::vector<std::string>{"New message", "Contacts", "Home", "Desktop"}));
  EXPECT_EQ(phone_test::task_switcher_selected_row(list), selected);
}

void contacts_in_front() {
  EXPECT_EQ(phone_test::task_switcher_list(), nullptr) << "the task switcher closed";
  EXPECT_EQ(GetForegroundWindow(), FindWindowW(u"ContactsList", nullptr)) << "the contacts list in front";
}

TEST_F(ScenarioOnThePhone, TheSwitchScenarioSaysEachEntryAndTheChosenProgramWithItsFocus) {
  play_checked("switch.txt",
               {
                   {"start \\Program Files\\Contacts\\contacts.exe\nsaid 10000", Heard::beginning_with,
                    {"Contacts", "Anna Berger"}},
                   {"start \\Program Files\\Messages\\messages.exe\nsaid 10000", Heard::beginning_with,
                    {"New message", "Bring the map."}},
                   {"hold alt", Heard::exactly, {}},
                   {"key tab\nsaid 10000", Heard::exactly, {"Running programs", "Contacts"}, [] { switcher_shows(1); }},
                   {"key tab\nsaid 10000", Heard::exactly, {"Home"}, [] { switcher_shows(2); }},
                   {"hold shift\nkey tab\nrelease shift\nsaid 10000", Heard::exactly, {"Contacts"},
                    [] { switcher_shows(1); }},
                   {"release alt\nsaid 10000", Heard::beginning_with, {"Contacts", "Anna Berger"},
                    contacts_in_front},
                   {"end", Heard::exactly, {}},
               });
}

}  // namespace
