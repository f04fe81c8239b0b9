// The information dialog: its text along the "based on" chain, its refusal while another
// reader dialog is modal, and a second request while it is open behind another window.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <aygshell.h>
#include <host/registry_store.h>
#include <testing/device_root_fixture.h>

#include <string>

#include "reader_dialog_resources.h"
#include "heap_strings.h"
#include "information_dialog.h"
#include "model_root.h"
#include "output_atlas.h"
#include "qvl_pro_s.h"
#include "reader_windows.h"
#include "reader_resource_ids.h"

namespace {

Output_Atlas* make_map(const char16_t* name, const char* notes) {
  auto* map = new Output_Atlas();
  SetString(&map->name, name);
  if (notes != nullptr) SetString(&map->app_notes, notes);
  return map;
}

std::u16string text_of(Atlas* map) {
  WCHAR* text = information_text(map);
  std::u16string result = text != nullptr ? text : u"(none)";
  DeleteString(&text);
  return result;
}

class InformationDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(resources_.load(
        root_,
        "based_on_map = based on\r\nIDD_APPINFO = Application information\r\n"
        "IDCLOSE = Close\r\nnull = \r\n"));
    displayRect = {0, 0, 240, 320};
  }
  void TearDown() override {
    resources_.release();
  }

  host::testing::TemporaryDeviceRoot root_{"information_dialog"};
  ReaderDialogResources resources_;
};

TEST_F(InformationDialog, TheTextFollowsTheBasedOnChainOnceEach) {
  Output_Atlas* mail = make_map(u"Mail", "Read with care\r\nand caf\xE9");
  Output_Atlas* defaults = make_map(u"Mail defaults", nullptr);
  Output_Atlas* base = make_map(u"Base", "");
  // Twins link each other.
  mail->linked_map = defaults;
  defaults->linked_map = mail;
  EXPECT_EQ(text_of(mail), u"Mail\r\nRead with care\r\nand caf\u00E9\r\n\r\nbased on\r\nMail defaults");
  EXPECT_EQ(text_of(defaults), u"Mail defaults\r\n\r\nbased on\r\nMail\r\nRead with care\r\nand caf\u00E9");
  defaults->linked_map = base;
  EXPECT_EQ(text_of(mail), u"Mail\r\nRead with care\r\nand caf\u00E9\r\n\r\nbased on\r\nMail defaults"
                           u"\r\n\r\nbased on\r\nBase")
      << "empty notes add no line break";
  EXPECT_EQ(text_of(base), u"Base");
  mail->linked_map = nullptr;
  defaults->linked_map = nullptr;
  delete mail;
  delete defaults;
  delete base;
}

TEST_F(InformationDialog, RefusedWithoutAMapOrWhileAnotherReaderDialogIsModal) {
  Output_Atlas* map = make_map(u"Notes", "x");
  HWND menu = CreateWindowExW(0, u"static", u"Menu", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
  active_dialog = menu;
  EXPECT_EQ(show_information_dialog(map), 0);
  EXPECT_EQ(information_dialog_window(), nullptr);
  active_dialog = nullptr;
  EXPECT_EQ(show_information_dialog(nullptr), 0);
  DestroyWindow(menu);
  delete map;
}

// What the dialog looked like while the script ran inside its modal loop.
struct Seen {
  std::u16string title;
  std::u16string text;
  std::u16string fresh_text;
  std::u16string left_button;
  std::u16string right_button;
  HWND kept_dialog = nullptr;
  int again_in_front = -1;
  int again_behind = -1;
  bool in_front_after = false;
  int refused_while_modal = -1;
};
Seen seen;
Output_Atlas* shown_map = nullptr;
HWND other_window = nullptr;

std::u16string item_text(HWND dialog, int item) {
  WCHAR text[256] = {};
  GetDlgItemTextW(dialog, item, text, 256);
  return text;
}

std::u16string button_text(HWND bar, int index) {
  WCHAR text[32] = {};
  TBBUTTONINFOW info = {sizeof(info), TBIF_TEXT | TBIF_BYINDEX, 0, 0, 0, 0, 0, 0, text, 32};
  SendMessageW(bar, TB_GETBUTTONINFOW, index, reinterpret_cast<LPARAM>(&info));
  return text;
}

LRESULT CALLBACK script_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_APP) return DefWindowProcW(window, message, wparam, lparam);
  HWND dialog = information_dialog_window();
  WCHAR title[64] = {};
  GetWindowTextW(dialog, title, 64);
  seen.title = title;
  seen.text = item_text(dialog, INFORMATION_TEXT);
  seen.kept_dialog = reader_windows.ok_dialog;
  HWND bar = SHFindMenuBar(dialog);
  seen.left_button = button_text(bar, 0);
  seen.right_button = button_text(bar, 1);
  seen.again_in_front = show_information_dialog(shown_map);
  SetForegroundWindow(other_window);
  SetString(&shown_map->app_notes, "changed");
  seen.again_behind = show_information_dialog(shown_map);
  seen.in_front_after = GetForegroundWindow() == dialog;
  seen.fresh_text = item_text(dialog, INFORMATION_TEXT);
  active_dialog = other_window;
  seen.refused_while_modal = show_information_dialog(shown_map);
  active_dialog = nullptr;
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(COMMAND_SOFT_KEY_LEFT, 0), 0);
  return 0;
}

TEST_F(InformationDialog, AskedAgainBehindAnotherWindowItComesForwardWithAFreshText) {
  WNDCLASSW script_class = {};
  script_class.lpfnWndProc = script_procedure;
  script_class.lpszClassName = u"InformationScript";
  RegisterClassW(&script_class);
  HWND script = CreateWindowExW(0, u"InformationScript", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HWND before = CreateWindowExW(0, u"static", u"Before", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                nullptr, nullptr);
  other_window = CreateWindowExW(0, u"static", u"Other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
  SetForegroundWindow(before);
  shown_map = make_map(u"Notes", "first");
  seen = Seen{};
  PostMessageW(script, WM_APP, 0, 0);
  EXPECT_EQ(show_information_dialog(shown_map), 1);

  EXPECT_EQ(seen.title, u"Application information");
  EXPECT_EQ(seen.text, u"Notes\r\nfirst");
  EXPECT_EQ(seen.left_button, u"Close");
  EXPECT_EQ(seen.right_button, u"");
  EXPECT_NE(seen.kept_dialog, nullptr) << "the reader's loop and the dialog closing see it";
  EXPECT_EQ(seen.again_in_front, 0);
  EXPECT_EQ(seen.again_behind, 1);
  EXPECT_TRUE(seen.in_front_after);
  EXPECT_EQ(seen.fresh_text, u"Notes\r\nchanged");
  EXPECT_EQ(seen.refused_while_modal, 0);
  EXPECT_EQ(information_dialog_window(), nullptr);
  EXPECT_EQ(reader_windows.ok_dialog, nullptr);
  EXPECT_EQ(GetForegroundWindow(), other_window) << "the soft key's close brings back the window of the last request";
  DestroyWindow(other_window);
  DestroyWindow(before);
  DestroyWindow(script);
  delete shown_map;
}

HWND other_reader_dialog = nullptr;

LRESULT CALLBACK activation_script(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_APP) return DefWindowProcW(window, message, wparam, lparam);
  active_dialog = other_reader_dialog;
  SendMessageW(information_dialog_window(), WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  return 0;
}

TEST_F(InformationDialog, ActivatedLaterWhileAnotherReaderDialogIsModalItClosesAsWithOk) {
  WNDCLASSW script_class = {};
  script_class.lpfnWndProc = activation_script;
  script_class.lpszClassName = u"InformationActivation";
  RegisterClassW(&script_class);
  HWND script = CreateWindowExW(0, u"InformationActivation", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                nullptr);
  HWND before = CreateWindowExW(0, u"static", u"Before", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                nullptr, nullptr);
  other_reader_dialog = CreateWindowExW(0, u"static", u"Menu", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                        nullptr, nullptr, nullptr);
  SetForegroundWindow(before);
  // The other dialog lies just below the information dialog, so its closing hands the keys to it,
  // not to the window from before.
  SetWindowPos(other_reader_dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Output_Atlas* map = make_map(u"Notes", nullptr);
  PostMessageW(script, WM_APP, 0, 0);
  EXPECT_EQ(show_information_dialog(map), 1);
  active_dialog = nullptr;
  EXPECT_EQ(information_dialog_window(), nullptr) << "closed";
  EXPECT_NE(GetForegroundWindow(), before) << "closed as with OK: the window from before is not brought back";
  for (HWND window : {other_reader_dialog, before, script}) DestroyWindow(window);
  delete map;
}

}  // namespace
