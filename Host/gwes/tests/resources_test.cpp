// Module resources found by id, the window system's loaders, and the shell's full-screen
// dialog with its menu bar chosen by the soft keys.
#include <windows.h>
#include <aygshell.h>
#include <host/popup_menu_script.h>
#include <commctrl.h>

#include "gwes_test_support.h"
#include "resource_sample_suite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using gwes_test::sentinel_error;

constexpr char resources_root[] = "resources_test";
class Resources : public gwes_test::ResourceSampleSuite<resources_root> {
 protected:
  static HWND menu_bar_owner() {
    return CreateWindowExW(0, u"static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr, nullptr,
                           nullptr);
  }
  // The sample's menu bar 103 (Open, and the drop-down More) for `owner`.
  SHMENUBARINFO menu_bar_of(HWND owner) const {
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.hwndParent = owner;
    bar.dwFlags = SHCMBF_HMENU;
    bar.nToolBarId = 103;
    bar.hInstRes = module_;
    return bar;
  }
};

TEST_F(Resources, AreFoundByTypeAndIdInTheModuleThatOwnsThem) {
  HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(105), RT_RCDATA);
  ASSERT_NE(nullptr, found);
  EXPECT_EQ(3u, SizeofResource(module_, found));
  auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
  ASSERT_NE(nullptr, bytes);
  EXPECT_EQ(std::vector<BYTE>({1, 2, 3}), std::vector<BYTE>(bytes, bytes + 3));

  struct Case {
    const char* what;
    HMODULE module;
    WORD id;
    LPCWSTR type;
    DWORD error;
  } cases[] = {{"another id", module_, 106, RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
               {"another type", module_, 105, RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
               {"the program has none", nullptr, 105, RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
               {"no module", reinterpret_cast<HMODULE>(0x1000), 105, RT_RCDATA, ERROR_INVALID_HANDLE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetLastError(sentinel_error);
    EXPECT_EQ(nullptr, FindResourceW(c.module, MAKEINTRESOURCEW(c.id), c.type));
    EXPECT_EQ(c.error, GetLastError());
  }
}

TEST_F(Resources, StringsComeFromTheirBundlesCutToTheBuffer) {
  struct Case {
    UINT id;
    int room;
    std::u16string text;
  } cases[] = {{7, 64, u"seven"}, {16, 64, u"sixteen"}, {17, 64, u"seventeen is long"},
               {17, 6, u"seven"}, {8, 64, u""}, {40, 64, u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    WCHAR buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(static_cast<int>(c.text.size()), LoadStringW(module_, c.id, buffer, c.room));
    if (!c.text.empty()) {
      EXPECT_EQ(c.text, std::u16string(buffer));
    }
  }
}

std::u16string item_text(HMENU menu, int position, UINT& id, HMENU& submenu) {
  WCHAR text[32] = {};
  MENUITEMINFOW item{};
  item.cbSize = sizeof(item);
  item.fMask = MIIM_ID | MIIM_TYPE | MIIM_SUBMENU;
  item.dwTypeData = text;
  item.cch = 32;
  EXPECT_TRUE(GetMenuItemInfoW(menu, position, TRUE, &item));
  id = item.wID;
  submenu = item.hSubMenu;
  return text;
}

TEST_F(Resources, MenusAreBuiltWithTheirItemsAndPopups) {
  HMENU menu = LoadMenuW(module_, MAKEINTRESOURCEW(103));
  ASSERT_NE(nullptr, menu);
  ASSERT_EQ(2, GetMenuItemCount(menu));
  UINT id = 0;
  HMENU submenu = nullptr;
  EXPECT_EQ(u"Open", item_text(menu, 0, id, submenu));
  EXPECT_EQ(40u, id);
  EXPECT_EQ(u"More", item_text(menu, 1, id, submenu));
  ASSERT_NE(nullptr, submenu);
  ASSERT_EQ(2, GetMenuItemCount(submenu));
  EXPECT_EQ(u"Find", item_text(submenu, 1, id, submenu));
  EXPECT_EQ(42u, id);
  DestroyMenu(menu);
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, LoadMenuW(module_, MAKEINTRESOURCEW(101)));
  EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), GetLastError());
}

TEST_F(Resources, BitmapsKeepTheirSizeAndPixels) {
  HBITMAP bitmap = LoadBitmapW(module_, MAKEINTRESOURCEW(104));
  ASSERT_NE(nullptr, bitmap);
  DIBSECTION section{};
  ASSERT_EQ(static_cast<int>(sizeof(section)), GetObjectW(bitmap, sizeof(section), &section));
  EXPECT_EQ(2, section.dsBm.bmWidth);
  EXPECT_EQ(2, section.dsBm.bmHeight);
  // Rows are stored from the bottom: the bottom row first.
  auto* pixels = static_cast<const DWORD*>(section.dsBm.bmBits);
  ASSERT_NE(nullptr, pixels);
  EXPECT_EQ(std::vector<DWORD>({0x000000FF, 0x00FFFFFF, 0x00FF0000, 0x0000FF00}),
            std::vector<DWORD>(pixels, pixels + 4));
  DeleteObject(bitmap);
  EXPECT_EQ(nullptr, LoadBitmapW(module_, MAKEINTRESOURCEW(105)));
}

// The dialog makes itself a full-screen dialog with the menu bar, then presses a soft key.
struct Observed {
  RECT dialog{};
  RECT bar{};
  RECT band{};
  HWND band_window = nullptr;
  HWND bar_window = nullptr;
  HWND bar_owner = nullptr;
  UINT soft_key = VK_TSOFT2;
};
Observed observed;

// The window the dialog owns above the work area, where its title is shown.
HWND owned_title_band(HWND dialog) {
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
    RECT area{};
    GetWindowRect(window, &area);
    if (GetWindow(window, GW_OWNER) == dialog && area.top == 0) return window;
  }
  return nullptr;
}

INT_PTR full_screen_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN | SHIDIF_SIZEDLGFULLSCREEN};
      EXPECT_TRUE(SHInitDialog(&init));
      SHMENUBARINFO bar{};
      bar.cbSize = sizeof(bar);
      bar.hwndParent = dialog;
      bar.dwFlags = SHCMBF_HMENU;
      bar.nToolBarId = 102;
      bar.hInstRes = GetModuleHandleW(u"resource_sample.dll");
      EXPECT_TRUE(SHCreateMenuBar(&bar));
      observed.bar_window = bar.hwndMB;
      observed.band_window = owned_title_band(dialog);
      GetWindowRect(observed.band_window, &observed.band);
      GetWindowRect(dialog, &observed.dialog);
      GetWindowRect(bar.hwndMB, &observed.bar);
      observed.bar_owner = GetWindow(bar.hwndMB, GW_OWNER);
      PostMessageW(dialog, WM_USER + 1, 0, 0);
      return TRUE;
    }
    case WM_USER + 1:
      keybd_event(static_cast<BYTE>(observed.soft_key), 0, 0, 0);
      keybd_event(static_cast<BYTE>(observed.soft_key), 0, KEYEVENTF_KEYUP, 0);
      return TRUE;
    case WM_COMMAND:
      EndDialog(dialog, 100 + LOWORD(wparam));
      return TRUE;
  }
  return FALSE;
}

TEST_F(Resources, AFullScreenDialogFromATemplateGetsAMenuBarThatTheSoftKeysDrive) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  struct Case {
    UINT soft_key;
    INT_PTR result;
  } cases[] = {{VK_TSOFT1, 100 + IDOK}, {VK_TSOFT2, 100 + IDCANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soft_key);
    observed = Observed{};
    observed.soft_key = c.soft_key;
    EXPECT_EQ(c.result, DialogBoxParamW(module_, MAKEINTRESOURCEW(101), nullptr, full_screen_procedure, 0));
    EXPECT_EQ(work.left, observed.dialog.left);
    EXPECT_EQ(work.top, observed.dialog.top);
    EXPECT_EQ(work.right, observed.dialog.right);
    // The dialog fills the work area; its menu bar lies in the soft keys' strip under it, at the
    // screen's bottom, over the soft keys of the program behind.
    EXPECT_EQ(work.bottom, observed.dialog.bottom);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN) - SHELL_MENU_BAR_HEIGHT, observed.bar.top);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), observed.bar.bottom);
    EXPECT_EQ(work.left, observed.bar.left);
    EXPECT_EQ(work.right, observed.bar.right);
    EXPECT_NE(nullptr, observed.bar_owner);
    EXPECT_FALSE(IsWindow(observed.bar_window));  // gone with its dialog
    ASSERT_NE(nullptr, observed.band_window) << "the title band above the work area";
    EXPECT_EQ(work.left, observed.band.left);
    EXPECT_EQ(0, observed.band.top);
    EXPECT_EQ(work.right, observed.band.right);
    EXPECT_EQ(work.top, observed.band.bottom);
    EXPECT_FALSE(IsWindow(observed.band_window));
  }
  SetLastError(sentinel_error);
  EXPECT_EQ(-1, DialogBoxParamW(module_, MAKEINTRESOURCEW(99), nullptr, full_screen_procedure, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), GetLastError());
}

std::u16string button_label(HWND bar, int index) {
  WCHAR text[32] = {};
  TBBUTTONINFOW info{sizeof(info), TBIF_TEXT | TBIF_BYINDEX, 0, 0, 0, 0, 0, 0, text, 32};
  return SendMessageW(bar, TB_GETBUTTONINFOW, index, reinterpret_cast<LPARAM>(&info)) == index ? text : u"?";
}

TEST_F(Resources, AMenuBarsButtonsTakeNewLabelsByIndexOrByCommand) {
  HWND owner = menu_bar_owner();
  SHMENUBARINFO bar = menu_bar_of(owner);
  ASSERT_TRUE(SHCreateMenuBar(&bar));
  EXPECT_EQ(u"Open", button_label(bar.hwndMB, 0));
  EXPECT_EQ(u"More", button_label(bar.hwndMB, 1));
  WCHAR close[] = u"Close";
  TBBUTTONINFOW by_command{sizeof(by_command), TBIF_TEXT, 0, 0, 0, 0, 0, 0, close, 0};
  EXPECT_TRUE(SendMessageW(bar.hwndMB, TB_SETBUTTONINFOW, 40, reinterpret_cast<LPARAM>(&by_command)));
  WCHAR none[] = u" ";
  TBBUTTONINFOW by_index{sizeof(by_index), TBIF_TEXT | TBIF_BYINDEX, 0, 0, 0, 0, 0, 0, none, 0};
  EXPECT_TRUE(SendMessageW(bar.hwndMB, TB_SETBUTTONINFOW, 1, reinterpret_cast<LPARAM>(&by_index)));
  EXPECT_EQ(u"Close", button_label(bar.hwndMB, 0));
  EXPECT_EQ(u" ", button_label(bar.hwndMB, 1));
  EXPECT_FALSE(SendMessageW(bar.hwndMB, TB_SETBUTTONINFOW, 99, reinterpret_cast<LPARAM>(&by_command)))
      << "no button has that command";
  EXPECT_FALSE(SendMessageW(bar.hwndMB, TB_SETBUTTONINFOW, 2, reinterpret_cast<LPARAM>(&by_index)));
  DestroyWindow(owner);
}

// The soft key of a drop-down opens its pop-up above the bar on the key's side, and the item
// chosen there reaches the bar's owner as a command.
TEST_F(Resources, ADropDownsSoftKeyOpensItsPopupAndTheChoiceReachesTheOwner) {
  HWND owner = menu_bar_owner();
  SHMENUBARINFO bar = menu_bar_of(owner);
  ASSERT_TRUE(SHCreateMenuBar(&bar));
  host::take_popup_menu_calls();
  host::script_popup_menu_choices({42});
  SendMessageW(bar.hwndMB, WM_HOTKEY, 2, MAKELPARAM(0, VK_TSOFT2));
  auto calls = host::take_popup_menu_calls();
  ASSERT_EQ(calls.size(), 1u);
  RECT at{};
  GetWindowRect(bar.hwndMB, &at);
  EXPECT_EQ(GetMenuItemCount(calls[0].menu), 2) << "the drop-down's own items, Sort and Find";
  EXPECT_EQ(calls[0].flags, static_cast<UINT>(TPM_RIGHTALIGN | TPM_BOTTOMALIGN));
  EXPECT_EQ(calls[0].x, at.right);
  EXPECT_EQ(calls[0].y, at.top);
  MSG posted{};
  ASSERT_TRUE(PeekMessageW(&posted, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(posted.wParam), 42);
  DestroyWindow(owner);
}

// The bar answers the menu it was made from; a change to the drop-down's pop-up (a label, an
// item taken out) is what its soft key opens, and an empty bar has no menu.
TEST_F(Resources, AMenuBarGivesItsMenuWhoseChangedPopupTheSoftKeyOpens) {
  HWND owner = menu_bar_owner();
  SHMENUBARINFO bar = menu_bar_of(owner);
  ASSERT_TRUE(SHCreateMenuBar(&bar));
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(bar.hwndMB, SHCMBM_GETMENU, 0, 0));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 2) << "Open and the drop-down More";
  HMENU popup = GetSubMenu(menu, 1);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(ModifyMenuW(popup, 42, MF_BYCOMMAND | MF_STRING, 42, u"Search"));
  EXPECT_TRUE(DeleteMenu(popup, 41, MF_BYCOMMAND));

  host::take_popup_menu_calls();
  host::script_popup_menu_choices({42});
  SendMessageW(bar.hwndMB, WM_HOTKEY, 2, MAKELPARAM(0, VK_TSOFT2));
  auto calls = host::take_popup_menu_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].menu, popup);
  ASSERT_EQ(GetMenuItemCount(popup), 1) << "Sort deleted";
  WCHAR text[16] = {};
  MENUITEMINFOW item{};
  item.cbSize = sizeof(item);
  item.fMask = MIIM_ID | MIIM_TYPE;
  item.dwTypeData = text;
  item.cch = 16;
  ASSERT_TRUE(GetMenuItemInfoW(popup, 0, TRUE, &item));
  EXPECT_EQ(item.wID, 42u);
  EXPECT_EQ(std::u16string(text), u"Search");

  SHMENUBARINFO empty{};
  empty.cbSize = sizeof(empty);
  empty.hwndParent = owner;
  empty.dwFlags = SHCMBF_EMPTYBAR;
  ASSERT_TRUE(SHCreateMenuBar(&empty));
  EXPECT_EQ(SendMessageW(empty.hwndMB, SHCMBM_GETMENU, 0, 0), 0) << "an empty bar has no menu";
  DestroyWindow(owner);
}

}  // namespace
