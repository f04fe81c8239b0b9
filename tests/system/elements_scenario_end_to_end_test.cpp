// The elements list scenario (Host/device/scenarios/elements.txt) played on the phone a step at
// a time: on the sound settings page the reader key (the key the installed hot-key file binds to
// it) and the right soft key open the elements list, whose title line counts the page's two
// check boxes; Down says the second, "Key clicks", the second of two rows; Left Click has the reader tick it in the page,
// and the reader says so.
#include "installed_keys.h"
#include "scenario_checks.h"

namespace {

using phone_test::Heard;
using phone_test::ScenarioOnThePhone;

constexpr int KEY_CLICKS_BOX = 302;
constexpr int ELEMENTS_LIST_BOX = 3078;

HWND elements_list() { return FindWindowW(nullptr, u"Elements list"); }
HWND sound_page() { return FindWindowW(u"SoundSettings", nullptr); }

void list_shows_the_check_boxes() {
  ASSERT_NE(elements_list(), nullptr) << "the elements list is open";
  EXPECT_EQ(SendDlgItemMessageW(elements_list(), ELEMENTS_LIST_BOX, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(GetForegroundWindow(), elements_list()) << "the keys go to the list";
}

void key_clicks_ticked() {
  EXPECT_EQ(elements_list(), nullptr) << "the list closed";
  ASSERT_NE(sound_page(), nullptr);
  EXPECT_EQ(SendDlgItemMessageW(sound_page(), KEY_CLICKS_BOX, BM_GETCHECK, 0, 0), BST_CHECKED) << "ticked in the page";
}

TEST_F(ScenarioOnThePhone, TheElementsScenarioListsThePagesCheckBoxesAndTicksKeyClicksByLeftClick) {
  std::string reader_key = phone_test::reader_key_name(root_.path());
  ASSERT_NE(reader_key, "") << "the installed hot-key file binds a keypad key to the reader key";
  play_checked("elements.txt",
               {
                   // Whether the first box's state is said yet depends on when the page's agent is
                   // listed.
                   {"start \\Windows\\settings.exe\nsaid 10000", Heard::beginning_with, {"Sound", "Vibrate"},
                    [] { ASSERT_EQ(SendDlgItemMessageW(sound_page(), KEY_CLICKS_BOX, BM_GETCHECK, 0, 0), BST_UNCHECKED); }},
                   {"key " + reader_key + "\nsaid 10000", Heard::exactly, {"Smart keys mode."}},
                   // The list's rows are said with their position and selection.
                   {"key softright\nsaid 10000", Heard::exactly,
                    {"Elements list", "2", "elements in Sound", "Vibrate", "1", "of", "2", "selected"},
                    list_shows_the_check_boxes},
                   {"key down\nsaid 10000", Heard::exactly, {"Key clicks", "2", "of", "2", "selected"}},
                   // The page again, its focus on the box now ticked.
                   {"key enter\nsaid 10000", Heard::exactly, {"Key clicks", "check box checked"}, key_clicks_ticked},
                   {"end", Heard::exactly, {}},
               });
}

}  // namespace
