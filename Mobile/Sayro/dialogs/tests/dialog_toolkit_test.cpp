// The dialog toolkit: templates mirrored for a right-to-left language without touching the
// resource, subclass tables undone with their dialog, the focused control, and the focus
// rescue of control groups.
#include <gtest/gtest.h>

#include <host/module_resources.h>
#include <testing/device_root_fixture.h>

#include <string.h>

#include <string>
#include <vector>

#include "dialog_toolkit.h"
#include "reader_windows.h"
#include "reader_resource_ids.h"
#include "reader_settings.h"

namespace {

using host::resources::DialogScript;
using host::resources::ExtendedDialogScript;

DWORD extended_style_of(const std::vector<BYTE>& bytes) {
  DWORD style;
  memcpy(&style, bytes.data() + ExtendedDialogScript::extended_style_offset, sizeof(style));
  return style;
}

TEST(MirroredTemplate, TheCopysLayoutBitFollowsTheReadingDirection) {
  const struct {
    DWORD style_in_template;
    int right_to_left;
    DWORD expected;
  } cases[] = {
      {0, 1, WS_EX_LAYOUTRTL},
      {WS_EX_LAYOUTRTL | WS_EX_TOPMOST, 0, WS_EX_TOPMOST},
      {WS_EX_LAYOUTRTL, 1, WS_EX_LAYOUTRTL},
      {WS_EX_TOPMOST, 0, WS_EX_TOPMOST},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style_in_template + c.right_to_left);
    ExtendedDialogScript script(WS_POPUP, c.style_in_template, 0, 0, 50, 50, u"T");
    std::vector<BYTE> resource = script.bytes();
    DLGTEMPLATE* copy = mirrored_template_copy(resource.data(), static_cast<DWORD>(resource.size()), c.right_to_left);
    ASSERT_NE(copy, nullptr);
    std::vector<BYTE> copied(reinterpret_cast<BYTE*>(copy), reinterpret_cast<BYTE*>(copy) + resource.size());
    EXPECT_EQ(extended_style_of(copied), c.expected);
    EXPECT_EQ(resource, script.bytes()) << "the resource stays as it was";
    copied[ExtendedDialogScript::extended_style_offset + 2] = resource[ExtendedDialogScript::extended_style_offset + 2];
    EXPECT_EQ(copied, resource) << "only the layout bit differs";
    LocalFree(copy);
  }
  DialogScript plain(WS_POPUP, 0, 0, 50, 50, u"T");
  EXPECT_EQ(mirrored_template_copy(plain.bytes().data(), static_cast<DWORD>(plain.bytes().size()), 1), nullptr);
  EXPECT_EQ(mirrored_template_copy(nullptr, 0, 1), nullptr);
}

DWORD layout_seen = 0xDEAD;
int waits_ended = 0;

INT_PTR record_layout(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  layout_seen = static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)) & WS_EX_LAYOUTRTL;
  EndDialog(dialog, 7);
  return TRUE;
}

class ReaderResources : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.install("reader_resources.dll"));
    module_ = LoadLibraryW(u"reader_resources.dll");
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
    delete reader_settings;
    reader_settings = nullptr;
    set_action_wait_ender(nullptr);
  }
  std::vector<BYTE> resource_bytes(int id) {
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), RT_DIALOG);
    auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
    return std::vector<BYTE>(bytes, bytes + SizeofResource(module_, found));
  }

  host::testing::TemporaryDeviceRoot root_{"dialog_toolkit"};
  HMODULE module_ = nullptr;
};

TEST_F(ReaderResources, AReaderDialogIsLaidOutRightToLeftOnlyForSuchALanguage) {
  const struct {
    DWORD language;
    DWORD layout;
  } cases[] = {{972, WS_EX_LAYOUTRTL}, {44, 0}, {10972, WS_EX_LAYOUTRTL}, {49, 0}};
  set_action_wait_ender([] { ++waits_ended; });
  std::vector<BYTE> before = resource_bytes(DIALOG_INFORMATION);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    delete reader_settings;
    reader_settings = new ReaderSettings();
    reader_settings->global.system_language = c.language;
    waits_ended = 0;
    layout_seen = 0xDEAD;
    EXPECT_EQ(run_reader_dialog(module_, DIALOG_INFORMATION, nullptr, record_layout, 0), 7);
    EXPECT_EQ(layout_seen, c.layout);
    EXPECT_EQ(waits_ended, 1) << "a running action wait ends first";
    EXPECT_EQ(resource_bytes(DIALOG_INFORMATION), before);
  }
  EXPECT_EQ(run_reader_dialog(module_, 9999, nullptr, record_layout, 0), -1);
}

TEST_F(ReaderResources, TheTemplatesHoldTheControlsTheirDialogsUse) {
  const struct {
    int dialog;
    std::vector<int> controls;
  } cases[] = {
      {DIALOG_TASK_SWITCHER, {TASK_SWITCHER_LIST}},
      {DIALOG_INFORMATION, {INFORMATION_TEXT}},
      {DIALOG_ELEMENTS_LIST,
       {ELEMENTS_TITLE, ELEMENTS_LIST, ELEMENTS_SORT_TITLE, ELEMENTS_SORT_ORDER, ELEMENTS_LEFT_CLICK,
        ELEMENTS_RIGHT_CLICK, ELEMENTS_ROUTE, IDCANCEL, ELEMENTS_HELP}},
      {DIALOG_READER_MENU, {MENU_ROW_BUTTON, MENU_ROW_BUTTON + 8, MENU_MORE_ROW, MENU_ROW_CHECK_BOX + 8,
                            MENU_ROW_RADIO, MENU_ROW_RADIO + 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(c.dialog), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    auto* bytes = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module_, found)));
    HWND dialog = CreateDialogIndirectParamW(module_, bytes, nullptr,
                                             [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dialog, nullptr);
    for (int id : c.controls) EXPECT_NE(GetDlgItem(dialog, id), nullptr) << id;
    LOGFONTW font = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof(font), &font);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"Tahoma");
    DestroyWindow(dialog);
  }
  HICON icon = LoadIconW(module_, MAKEINTRESOURCEW(ICON_READER));
  ASSERT_NE(icon, nullptr) << "the reader's own icon";
  DestroyIcon(icon);
  HMENU bar = LoadMenuW(module_, MAKEINTRESOURCEW(MENU_BAR_READER));
  ASSERT_NE(bar, nullptr);
  MENUITEMINFOW item = {};
  item.cbSize = sizeof(item);
  item.fMask = MIIM_ID;
  GetMenuItemInfoW(bar, 0, TRUE, &item);
  EXPECT_EQ(item.wID, static_cast<UINT>(COMMAND_SOFT_KEY_LEFT));
  HMENU popup = GetSubMenu(bar, 1);
  ASSERT_NE(popup, nullptr);
  GetMenuItemInfoW(popup, 0, TRUE, &item);
  EXPECT_EQ(item.wID, static_cast<UINT>(COMMAND_ABOUT));
  GetMenuItemInfoW(popup, 1, TRUE, &item);
  EXPECT_EQ(item.wID, static_cast<UINT>(COMMAND_QUIT));
  DestroyMenu(bar);
}

// ---- Subclass tables ----

std::vector<UINT> replaced_messages;
SUBCLASS_ROW* installed_table = nullptr;

LRESULT CALLBACK counting_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  replaced_messages.push_back(message);
  return CallWindowProcW(subclassed_procedure(installed_table, window), window, message, wparam, lparam);
}

SUBCLASS_ROW subclass_table[] = {
    {10, counting_procedure, nullptr, nullptr}, {11, counting_procedure, nullptr, nullptr}, {0, nullptr, nullptr, nullptr}};

std::vector<BYTE> two_edit_template() {
  return DialogScript(WS_POPUP, 0, 0, 80, 40, u"Subclassed")
      .item(0x81, u"a", 10, WS_TABSTOP, 0, 0, 40, 12)
      .item(0x81, u"b", 11, WS_TABSTOP, 0, 14, 40, 12)
      .bytes();
}

INT_PTR subclass_then_end(HWND dialog, UINT message, WPARAM, LPARAM end_at_once) {
  if (message != WM_INITDIALOG) return FALSE;
  subclass_dialog_controls(dialog, subclass_table);
  SetDlgItemTextW(dialog, 10, u"changed");
  WCHAR text[16] = {};
  GetDlgItemTextW(dialog, 10, text, 16);
  EXPECT_EQ(std::u16string(text), u"changed") << "the replacement forwards to the saved procedure";
  if (end_at_once) EndDialog(dialog, 1);
  return TRUE;
}

TEST(SubclassTable, ProceduresGoBackWhenTheDialogIsDestroyedEvenWhenItEndsAtOnce) {
  installed_table = subclass_table;
  std::vector<BYTE> bytes = two_edit_template();
  replaced_messages.clear();
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), nullptr,
                                    subclass_then_end, 1),
            1);
  EXPECT_FALSE(replaced_messages.empty());
  for (UINT message : replaced_messages) EXPECT_NE(message, static_cast<UINT>(WM_DESTROY));
  for (const SUBCLASS_ROW* row = subclass_table; row->procedure != nullptr; ++row) {
    EXPECT_EQ(row->control, nullptr);
    EXPECT_EQ(row->saved_procedure, nullptr);
  }

  HWND dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), nullptr,
                                           subclass_then_end, 0);
  ASSERT_NE(dialog, nullptr);
  HWND edit = GetDlgItem(dialog, 11);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongW(edit, GWL_WNDPROC)), counting_procedure);
  restore_dialog_controls(subclass_table);
  EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongW(edit, GWL_WNDPROC)), counting_procedure);
  EXPECT_EQ(subclassed_procedure(subclass_table, edit), DefWindowProcW);
  DestroyWindow(dialog);
}

// ---- Focus ----

TEST(DialogFocus, TheFocusedChildOrTheChildHoldingTheFocus) {
  std::vector<BYTE> bytes = DialogScript(WS_POPUP | WS_VISIBLE, 0, 0, 80, 60, u"F")
                                .item(0x81, u"", 10, WS_TABSTOP, 0, 0, 40, 12)
                                .item(0x85, u"", 12, CBS_DROPDOWN | WS_TABSTOP, 0, 14, 40, 40)
                                .bytes();
  HWND dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), nullptr,
                                           [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  ASSERT_NE(dialog, nullptr);
  HWND other = CreateWindowExW(0, u"edit", u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SetFocus(GetDlgItem(dialog, 10));
  EXPECT_EQ(dialog_focused_control(dialog), GetDlgItem(dialog, 10));
  SetFocus(GetDlgItem(dialog, 12));
  ASSERT_NE(GetFocus(), GetDlgItem(dialog, 12)) << "the combo box's edit holds the focus";
  EXPECT_EQ(dialog_focused_control(dialog), GetDlgItem(dialog, 12));
  SetFocus(other);
  EXPECT_EQ(dialog_focused_control(dialog), nullptr);
  DestroyWindow(other);
  DestroyWindow(dialog);
}

struct RescueCase {
  const char* name;
  std::vector<WORD> buttons;  // besides the hidden 20 and the fallback 30
  int fallback_is_default;
  WORD recorded_default;      // DM_SETDEFID given before (0: none)
  int expected_default;
};

TEST(ControlGroups, HidingTheFocusedControlMovesTheFocusAndTheDefault) {
  const RescueCase cases[] = {
      {"the fallback is the default", {IDOK, 8}, 1, 0, 30},
      {"control 1 comes first", {IDOK, 8}, 0, 0, IDOK},
      {"then control 8", {8}, 0, 0, 8},
      {"else the dialog's default", {}, 0, 40, 40},
  };
  for (const RescueCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogScript script(WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, u"G");
    script.item(0x80, u"hidden", 20, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 0, 40, 12);
    script.item(0x80, u"fallback", 30, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 0, 14, 40, 12);
    script.item(0x80, u"other", 40, BS_PUSHBUTTON | WS_TABSTOP, 0, 28, 40, 12);
    for (WORD id : c.buttons) script.item(0x80, u"b", id, BS_PUSHBUTTON | WS_TABSTOP, 50, 0, 40, 12);
    HWND dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<const DLGTEMPLATE*>(script.bytes().data()),
                                             nullptr, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dialog, nullptr);
    if (c.recorded_default != 0) SendMessageW(dialog, DM_SETDEFID, c.recorded_default, 0);
    active_dialog = dialog;
    HWND hidden = GetDlgItem(dialog, 20);
    SetFocus(hidden);
    const DIALOG_CONTROL group[] = {{20, 1}};
    show_dialog_controls(0, group, 1, dialog, 30, c.fallback_is_default, nullptr);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_FALSE(IsWindowEnabled(hidden));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 30));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 30))) << "the fallback is enabled first";
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(c.expected_default, DC_HASDEFID));
    EXPECT_EQ(GetWindowLongW(hidden, GWL_STYLE) & 0xF, BS_PUSHBUTTON) << "the hidden one loses its default look";
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, c.expected_default), GWL_STYLE) & 0xF, BS_DEFPUSHBUTTON);
    show_dialog_controls(1, group, 1, dialog, 30, c.fallback_is_default, nullptr);
    EXPECT_TRUE(IsWindowVisible(hidden));
    EXPECT_TRUE(IsWindowEnabled(hidden));
    active_dialog = nullptr;
    DestroyWindow(dialog);
  }
}

TEST(ControlGroups, WithoutAFallbackOrWhenNotFocusedTheFocusStays) {
  std::vector<BYTE> bytes = DialogScript(WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, u"G")
                                .item(0x80, u"a", 20, BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 40, 12)
                                .item(0x80, u"b", 30, BS_PUSHBUTTON | WS_TABSTOP, 0, 14, 40, 12)
                                .bytes();
  HWND dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), nullptr,
                                           [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  ASSERT_NE(dialog, nullptr);
  active_dialog = dialog;
  const DIALOG_CONTROL group[] = {{20, 0}};
  SetFocus(GetDlgItem(dialog, 30));
  enable_dialog_controls(0, group, 1, dialog, 30, 0, nullptr);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 20)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 20))) << "enabling leaves the looks";
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 30));
  enable_dialog_controls(1, group, 1, dialog, 0, 0, nullptr);
  SetFocus(GetDlgItem(dialog, 20));
  enable_dialog_controls(0, group, 1, dialog, 0, 0, nullptr);
  EXPECT_NE(GetFocus(), GetDlgItem(dialog, 30)) << "no fallback: no rescue";
  active_dialog = nullptr;
  DestroyWindow(dialog);
}

}  // namespace
