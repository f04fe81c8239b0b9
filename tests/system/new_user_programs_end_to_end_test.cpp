// The phone as a new user finds it, installed as the run command installs it, in the programs
// beside the contacts list: typing under sticky shift in the message editor, the elements list
// asked where there is nothing to list (the agenda, the home screen, the message editor) and
// over the sound settings, the reading cursor taken in the message editor and on a check box of
// the sound settings, and the find reaching a radio button there.
#include "installed_phone.h"

#include "platform_events.h"
#include "reader_rest.h"
#include "test_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using phone_test::narrow;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

constexpr int MESSAGE_BODY = 201;  // the message editor's text field

HWND message_editor() { return FindWindowW(u"MessageEditor", nullptr); }

// The message editor's text as it stands.
std::string message_text() {
  WCHAR text[512] = {};
  GetWindowTextW(GetDlgItem(message_editor(), MESSAGE_BODY), text, 512);
  return narrow(text);
}

HWND elements_list_dialog() { return FindWindowW(nullptr, u"Elements list"); }

// Each step is followed by the reader's whole answer ("said").
class NewUserOnThePhone : public phone_test::InstalledPhone {
 protected:
  std::vector<std::string> heard(const std::string& steps) {
    return InstalledPhone::heard(steps + "\nsaid 10000");
  }
};

// Sticky shift (the reader key, Up, 1) then a letter of a connected keyboard types the capital,
// as a held Shift does, and ends sticky shift; the letter after it is small again.
TEST_F(NewUserOnThePhone, StickyShiftTypesTheNextLetterAsAHeldShiftDoesInTheMessageEditor) {
  std::vector<std::string> opened = heard("start \\Program Files\\Messages\\messages.exe");
  ASSERT_NE(message_editor(), nullptr) << shown(opened);
  const std::string draft = message_text();
  ASSERT_EQ(draft.substr(draft.size() - 4), "map.") << draft;

  EXPECT_EQ(heard("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(heard("key up"), std::vector<std::string>{"Extended keys mode."});
  EXPECT_EQ(heard("key 1"), std::vector<std::string>{"sticky keys on"});
  std::vector<std::string> typed = heard("key a");
  std::printf("sticky shift, a: typed \"%s\", heard %s\n", message_text().substr(draft.size()).c_str(),
              shown(typed).c_str());
  EXPECT_EQ(message_text(), draft + "A") << "sticky shift then a: heard " << shown(typed);
  EXPECT_TRUE(holds(typed, "sticky keys off")) << shown(typed);

  // A held Shift types the capital too; a letter with none held is small.
  heard("hold shift\nkey b\nrelease shift");
  EXPECT_EQ(message_text(), draft + "AB");
  heard("key c");
  EXPECT_EQ(message_text(), draft + "ABc") << "sticky shift ended with the letter it shifted";
}

// The elements list (the reader key, then the right soft key) where there is nothing to list:
// it says so and stays in front, so that the Back a user presses to leave it closes only the
// list, and the program under it is said again, as it was.
TEST_F(NewUserOnThePhone, TheElementsListWithNothingToListSaysSoAndBackClosesOnlyTheList) {
  struct Program {
    const char* start;  // empty: the home screen, in front as the phone boots
    const char* window_class;
    const char* said_again;  // said when the list closes
  } const programs[] = {
      {"start \\Program Files\\Agenda\\agenda.exe", "Agenda", "Agenda"},
      {"", "DesktopExplorerWindow", "Home"},
      {"start \\Program Files\\Messages\\messages.exe", "MessageEditor", "New message"},
  };
  for (const Program& program : programs) {
    SCOPED_TRACE(program.window_class);
    if (program.start[0] != 0) heard(program.start);
    std::u16string window_class(program.window_class, program.window_class + strlen(program.window_class));
    HWND window = FindWindowW(window_class.c_str(), nullptr);
    ASSERT_NE(window, nullptr);
    const std::string text_before = message_editor() != nullptr ? message_text() : "";

    EXPECT_EQ(heard("key home"), std::vector<std::string>{"Smart keys mode."});
    std::vector<std::string> listed = heard("key softright");
    EXPECT_EQ(listed, (std::vector<std::string>{"Elements list", "No elements found"}));
    ASSERT_NE(elements_list_dialog(), nullptr) << "the empty list stays: " << shown(listed);
    EXPECT_EQ(GetForegroundWindow(), elements_list_dialog()) << "the keys go to the list";

    std::vector<std::string> closed = heard("key back");
    EXPECT_EQ(elements_list_dialog(), nullptr) << shown(closed);
    EXPECT_TRUE(IsWindow(window)) << "Back closed the list alone: " << shown(closed);
    EXPECT_TRUE(holds(closed, program.said_again)) << shown(closed);
    EXPECT_FALSE(holds(closed, "deleted")) << shown(closed);
    if (message_editor() != nullptr) {
      EXPECT_EQ(message_text(), text_before) << "nothing deleted";
    }
    std::printf("%s | listed %s | Back %s\n", program.window_class, shown(listed).c_str(), shown(closed).c_str());
    // The agenda closed for the next program (in the editor Back would delete).
    if (program.start[0] != 0 && message_editor() == nullptr) heard("key back");
  }
}

// The elements list over the sound settings: its controls lie on the screen, the buttons at its
// right whole (the list box keeps its width, so that a long row is drawn and read whole); Down
// past the last element reaches the Sort box, and Up from it comes back to the element, said
// without the list's title line, which was said as the list opened.
TEST_F(NewUserOnThePhone, TheElementsListLiesOnTheScreenAndUpFromItsSortBoxComesBackToTheElement) {
  heard("start \\Windows\\settings.exe");
  heard("key home");
  std::vector<std::string> listed = heard("key softright");
  HWND dialog = elements_list_dialog();
  ASSERT_NE(dialog, nullptr) << shown(listed);
  EXPECT_TRUE(holds(listed, "elements in Sound")) << "the list's title line as it opens: " << shown(listed);
  const LONG screen_width = GetSystemMetrics(SM_CXSCREEN);
  for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
    if (!IsWindowVisible(control)) continue;
    WCHAR class_name[32] = {};
    GetClassNameW(control, class_name, 32);
    if (std::u16string_view(class_name) == u"listbox") continue;
    RECT place = {};
    GetWindowRect(control, &place);
    WCHAR text[64] = {};
    GetWindowTextW(control, text, 64);
    EXPECT_LE(place.right, screen_width) << "\"" << narrow(text) << "\" ends past the screen's right edge";
  }
  EXPECT_EQ(heard("key down"), (std::vector<std::string>{"Key clicks", "2", "of", "2", "selected"}));
  std::vector<std::string> sort_box = heard("key down");
  EXPECT_TRUE(holds(sort_box, "Screen order")) << shown(sort_box);
  // Back in the list, the element and its place alone: the list's title line was said as
  // the list opened, and the focus coming back to it says nothing of it again.
  std::vector<std::string> back_in_list = heard("key up");
  std::printf("Up from the Sort box: heard %s\n", shown(back_in_list).c_str());
  EXPECT_EQ(back_in_list, (std::vector<std::string>{"Key clicks", "2", "of", "2", "selected"}));
  // And again: down to the Sort box and back up.
  EXPECT_TRUE(holds(heard("key down"), "Screen order"));
  EXPECT_EQ(heard("key up"), (std::vector<std::string>{"Key clicks", "2", "of", "2", "selected"}));
}

// The find (the reader key, then hash, the text, Enter) in the sound settings reaches the radio
// button "Loud": it is said once, with its kind and state, as the focus on it is said.
TEST_F(NewUserOnThePhone, TheFindSaysTheRadioButtonItReachesOnceWithItsKindAndState) {
  heard("start \\Windows\\settings.exe");
  EXPECT_EQ(heard("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(heard("key hash"), std::vector<std::string>{"Find"});
  for (const char* letter : {"l", "o", "u", "d"})
    EXPECT_EQ(heard(std::string("key ") + letter), std::vector<std::string>{letter});
  std::vector<std::string> found = heard("key enter");
  std::printf("find \"loud\", Enter: heard %s\n", shown(found).c_str());
  // The find takes the reading cursor, which enters the button's group as the focus does.
  EXPECT_EQ(found, (std::vector<std::string>{"reading cursor", "Ring volume", "Loud", "radio button not selected"}));
}

// The reading cursor (the reader key, then Enter) taken in a program other than the contacts
// list: in the message editor it starts on the caret's line, the draft's last, and Up moves by
// the field's lines; on a check box of the sound settings it says the box's label with its state.
TEST_F(NewUserOnThePhone, TheReadingCursorStartsOnTheCaretsLineAndSaysACheckBoxByItsLabel) {
  struct Step {
    std::string keys;
    std::vector<std::string> heard;  // exactly these lines
    const char* what;
  } const steps[] = {
      {"start \\Program Files\\Messages\\messages.exe", {}, "the editor, its caret after the draft's last line"},
      {"key home", {"Smart keys mode."}, "the reader key's mode"},
      {"key enter", {"reading cursor", "New message", "Bring the map."}, "taken on the caret's line"},
      {"key up", {"See you at eight."}, "Up: the field's line above"},
      {"key down", {"Bring the map."}, "Down: the caret's line again"},
      {"start \\Windows\\settings.exe", {}, "the sound settings, on the Vibrate box"},
      {"key home", {"Smart keys mode."}, "the reader key's mode"},
      {"key enter", {"reading cursor", "Vibrate", "check box checked"}, "taken on the box: its label and state"},
  };
  for (size_t index = 0; index < std::size(steps); ++index) {
    const Step& step = steps[index];
    SCOPED_TRACE("step " + std::to_string(index + 1) + " \"" + step.keys + "\" (" + step.what + ")");
    std::vector<std::string> lines = heard(step.keys);
    if (step.keys.rfind("start ", 0) == 0) continue;  // a program's opening is not this test's
    EXPECT_EQ(lines, step.heard);
  }
}

}  // namespace
