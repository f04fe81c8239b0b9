// The scenario elements.txt played on the phone: on the sound settings page the reader key (the
// key the installed hot-key file binds to it) and the right soft key open the elements list,
// whose title line counts the page's two check boxes; Down says the second, "Key clicks"; Left
// Click has the reader tick it in the page, and the reader says so.
#include "installed_keys.h"
#include "scenario_file_checks.h"

namespace {

using phone_test::ScenarioCheck;

constexpr int KEY_CLICKS_BOX = 302;

class ElementsScenario : public phone_test::ScenarioFileOnThePhone {};

TEST_F(ElementsScenario, ListsThePagesCheckBoxesMovesToKeyClicksAndTicksItByLeftClick) {
  readers_lines(spoken());
  std::string reader_key = phone_test::reader_key_name();
  ASSERT_NE(reader_key, "") << "the installed hot-key file binds a keypad key to the reader key";

  using phone_test::and_wait;
  const std::vector<ScenarioCheck> checks = {
      // Whether the first box's state is said yet depends on when the page's agent is listed.
      {and_wait("start \\Windows\\settings.exe"), {"Sound", "Vibrate"}, false},
      {and_wait("key " + reader_key), {"Smart keys mode."}},
      {and_wait("key softright"), {"Elements list", "2", "elements in Sound", "Vibrate", "2", "items"}},
      {and_wait("key down"), {"Key clicks"}},
      // The page again, its focus on the box now ticked.
      {and_wait("key enter"), {"Key clicks", "check box checked"}},
  };
  play_file("elements.txt", checks);
  HWND page = FindWindowW(u"SoundSettings", nullptr);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(FindWindowW(nullptr, u"Elements list"), nullptr) << "the list closed";
  EXPECT_EQ(SendDlgItemMessageW(page, KEY_CLICKS_BOX, BM_GETCHECK, 0, 0), BST_CHECKED) << "ticked in the page";
}

}  // namespace
