// The unit selection dialog: its title and list, the soft keys, and no second dialog.
#include "zym32_fixture.h"

#include <aygshell.h>

namespace {

constexpr UINT reenter_message = WM_USER + 40;

struct Seen {
  std::u16string title;
  std::vector<std::u16string> items;
  LRESULT selected = -2;
  LONG second_dialog = 0;
};

struct Driver {
  const char16_t* title;
  HWND test_window;
  std::vector<UINT> keys;
  Seen seen;
};

// The dialog is read once it shows: its title is set, and it can be found, while its list is
// still being filled.
HWND wait_for_window(const char16_t* title) {
  for (int i = 0; i < 2000; ++i) {
    HWND found = FindWindowW(nullptr, title);
    if (found != nullptr && IsWindowVisible(found)) return found;
    Sleep(5);
  }
  return nullptr;
}

void press(UINT key) {
  keybd_event(static_cast<BYTE>(key), 0, 0, 0);
  keybd_event(static_cast<BYTE>(key), 0, KEYEVENTF_KEYUP, 0);
}

// Runs beside the dialog: reads it, has the dialog's thread ask for a second one, then presses
// the keys.
DWORD WINAPI drive_dialog(LPVOID parameter) {
  auto* driver = static_cast<Driver*>(parameter);
  HWND dialog = wait_for_window(driver->title);
  if (dialog == nullptr) return 1;
  WCHAR text[64];
  GetWindowTextW(dialog, text, 64);
  driver->seen.title = text;
  HWND list = GetDlgItem(dialog, 1000);
  LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    driver->seen.items.push_back(text);
  }
  driver->seen.selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  SendMessageW(driver->test_window, reenter_message, 0, 0);
  for (UINT key : driver->keys) {
    press(key);
    // The key reaches the list before the next one is pressed.
    for (int i = 0; i < 2000 && key == VK_DOWN && SendMessageW(list, LB_GETCURSEL, 0, 0) == driver->seen.selected; ++i)
      Sleep(5);
  }
  return 0;
}

LONG (*control_for_reentry)(DWORD, DWORD) = nullptr;
LONG reentry_result = 0;

LRESULT CALLBACK reentry_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == reenter_message) {
    reentry_result = control_for_reentry(ZYM_CONTROL_SELECT_SYNTH, 0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

class SelectionDialog : public Zym32Test {
 protected:
  void SetUp() override {
    Zym32Test::SetUp();
    SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG>(reentry_procedure));
    control_for_reentry = zym.control;
    reentry_result = 0;
  }
  LONG run(DWORD code, Driver& driver) {
    driver.test_window = window;
    HANDLE thread = CreateThread(nullptr, 0, drive_dialog, &driver, 0, nullptr);
    LONG result = zym.control(code, 0);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, bounded_wait_ms));
    CloseHandle(thread);
    driver.seen.second_dialog = reentry_result;
    return result;
  }
};

TEST_F(SelectionDialog, ListsTheSynthesisersAndAnswersTheChosenOne) {
  ASSERT_EQ(ZYM_OK, attach(ZYM_KIND_PRIMARY));
  Driver driver{u"Select Synthesiser", nullptr, {VK_DOWN, VK_TSOFT1}, {}};
  EXPECT_EQ(2, run(ZYM_CONTROL_SELECT_SYNTH, driver));
  EXPECT_EQ(u"Select Synthesiser", driver.seen.title);
  EXPECT_EQ(std::vector<std::u16string>({u"Fake Synth 1", u"Fake Synth 2"}), driver.seen.items);
  EXPECT_EQ(0, driver.seen.selected);
  EXPECT_EQ(-1, driver.seen.second_dialog);
}

TEST_F(SelectionDialog, CancelAnswersMinusOneForBrailleDisplaysToo) {
  ASSERT_EQ(ZYM_OK, attach(ZYM_KIND_PRIMARY));
  Driver driver{u"Select Braille Display", nullptr, {VK_TSOFT2}, {}};
  EXPECT_EQ(-1, run(ZYM_CONTROL_SELECT_BRAILLE, driver));
  EXPECT_EQ(std::vector<std::u16string>({u"Fake Display 1"}), driver.seen.items);
}

TEST_F(SelectionDialog, IsNotShownWhenTheServerHasNoUnitOfThatType) {
  set_server(FAKE_SERVE, 0, 1);
  ASSERT_EQ(ZYM_OK, attach(ZYM_KIND_PRIMARY));
  EXPECT_EQ(-1, zym.control(ZYM_CONTROL_SELECT_SYNTH, 0));
  EXPECT_EQ(nullptr, FindWindowW(nullptr, u"Select Synthesiser"));
}

}  // namespace
