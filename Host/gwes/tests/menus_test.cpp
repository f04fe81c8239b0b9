// Menus: items inserted by position and by command read back with their flags and texts.
#include <windows.h>

#include <aygshell.h>
#include <host/popup_menu_script.h>

#include <gtest/gtest.h>

#include "kernel/internal/clock.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr DWORD sentinel_error = 0xDEADBEEF;

MENUITEMINFOW read_item(HMENU menu, UINT item, BOOL by_position, char16_t* text, UINT size) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_ID | MIIM_TYPE | MIIM_STATE | MIIM_SUBMENU;
  info.dwTypeData = text;
  info.cch = size;
  EXPECT_TRUE(GetMenuItemInfoW(menu, item, by_position, &info));
  return info;
}

TEST(Menus, ItemsAreInsertedBeforeTheNamedItemAndReadBack) {
  HMENU menu = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 10, u"Open"));
  ASSERT_TRUE(AppendMenuW(menu, MF_STRING | MF_CHECKED, 30, u"Close"));
  ASSERT_TRUE(InsertMenuW(menu, 30, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 20, u"Save"));
  ASSERT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                          u"More"));
  EXPECT_EQ(4, GetMenuItemCount(menu));
  EXPECT_EQ(sub, GetSubMenu(menu, 0));
  EXPECT_EQ(nullptr, GetSubMenu(menu, 1));

  struct Case {
    UINT position;
    UINT id;
    UINT state;
    const char16_t* text;
  } cases[] = {{1, 10, 0, u"Open"}, {2, 20, MF_GRAYED, u"Save"}, {3, 30, MF_CHECKED, u"Close"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    char16_t text[16] = {};
    MENUITEMINFOW info = read_item(menu, c.position, TRUE, text, 16);
    EXPECT_EQ(c.id, info.wID);
    EXPECT_EQ(c.state, info.fState);
    EXPECT_EQ(std::u16string(c.text), text);
  }
  char16_t text[3] = {};
  MENUITEMINFOW by_command = read_item(menu, 30, FALSE, text, 3);
  EXPECT_EQ(std::u16string(u"Cl"), text);  // cut to the buffer
  EXPECT_EQ(5u, by_command.cch);
  DestroyMenu(sub);
  DestroyMenu(menu);
}

TEST(Menus, BadMenusAndItemsFail) {
  HMENU menu = CreateMenu();
  SetLastError(sentinel_error);
  EXPECT_FALSE(InsertMenuW(menu, 99, MF_BYCOMMAND, 1, u"x"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_TRUE(DestroyMenu(menu));
  SetLastError(sentinel_error);
  EXPECT_EQ(-1, GetMenuItemCount(menu));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE), GetLastError());
}

// The texts of a menu's items in order, a pop-up item as "[text]".
std::vector<std::u16string> item_texts(HMENU menu) {
  std::vector<std::u16string> texts;
  for (int index = 0; index < GetMenuItemCount(menu); ++index) {
    char16_t text[16] = {};
    MENUITEMINFOW info = read_item(menu, index, TRUE, text, 16);
    texts.push_back(info.hSubMenu != nullptr ? u"[" + std::u16string(text) + u"]" : std::u16string(text));
  }
  return texts;
}

// Each change made to a menu of Open (10), a pop-up More, Save (20) and Close (30): the items
// left, and whether the pop-up still exists.
TEST(Menus, ItemsAreChangedDeletedAndRemovedByCommandOrByPosition) {
  struct Case {
    const char* what;
    std::function<BOOL(HMENU menu, HMENU popup, HMENU other)> change;
    std::vector<std::u16string> items;
    bool popup_left;
  } cases[] = {
      {"a new text by command", [](HMENU m, HMENU, HMENU) { return ModifyMenuW(m, 20, MF_BYCOMMAND | MF_STRING, 20, u"Keep"); },
       {u"Open", u"[More]", u"Keep", u"Close"}, true},
      {"a new id and text by position",
       [](HMENU m, HMENU, HMENU) { return ModifyMenuW(m, 3, MF_BYPOSITION | MF_STRING, 31, u"Quit"); },
       {u"Open", u"[More]", u"Save", u"Quit"}, true},
      {"the pop-up's label, the same pop-up kept",
       [](HMENU m, HMENU p, HMENU) {
         return ModifyMenuW(m, 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(p), u"Extra");
       },
       {u"Open", u"[Extra]", u"Save", u"Close"}, true},
      {"the pop-up replaced by another, the old one destroyed",
       [](HMENU m, HMENU, HMENU o) {
         return ModifyMenuW(m, 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(o), u"Other");
       },
       {u"Open", u"[Other]", u"Save", u"Close"}, false},
      {"the pop-up made a plain item, the pop-up destroyed",
       [](HMENU m, HMENU, HMENU) { return ModifyMenuW(m, 1, MF_BYPOSITION | MF_STRING, 15, u"Plain"); },
       {u"Open", u"Plain", u"Save", u"Close"}, false},
      {"an item deleted by command", [](HMENU m, HMENU, HMENU) { return DeleteMenu(m, 10, MF_BYCOMMAND); },
       {u"[More]", u"Save", u"Close"}, true},
      {"the pop-up deleted with its menu", [](HMENU m, HMENU, HMENU) { return DeleteMenu(m, 1, MF_BYPOSITION); },
       {u"Open", u"Save", u"Close"}, false},
      {"the pop-up removed, its menu left", [](HMENU m, HMENU, HMENU) { return RemoveMenu(m, 1, MF_BYPOSITION); },
       {u"Open", u"Save", u"Close"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HMENU menu = CreatePopupMenu();
    HMENU popup = CreatePopupMenu();
    HMENU other = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 10, u"Open");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"More");
    AppendMenuW(menu, MF_STRING, 20, u"Save");
    AppendMenuW(menu, MF_STRING, 30, u"Close");
    EXPECT_TRUE(c.change(menu, popup, other));
    EXPECT_EQ(item_texts(menu), c.items);
    EXPECT_EQ(GetMenuItemCount(popup) >= 0, c.popup_left);
    if (c.popup_left) DestroyMenu(popup);
    DestroyMenu(menu);
    DestroyMenu(other);
  }
}

// Items that are not there and menus that are not menus: nothing changes.
TEST(Menus, ChangesOfMissingItemsFailAndLeaveTheMenuAsItWas) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 10, u"Open");
  AppendMenuW(menu, MF_STRING, 20, u"Save");
  HMENU gone = CreatePopupMenu();
  DestroyMenu(gone);
  struct Case {
    const char* what;
    std::function<BOOL()> change;
    DWORD error;
  } cases[] = {
      {"modify: no such command", [&] { return ModifyMenuW(menu, 99, MF_BYCOMMAND, 99, u"x"); }, ERROR_INVALID_PARAMETER},
      {"modify: past the last position", [&] { return ModifyMenuW(menu, 2, MF_BYPOSITION, 99, u"x"); },
       ERROR_INVALID_PARAMETER},
      {"modify: a pop-up that is no menu",
       [&] { return ModifyMenuW(menu, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(gone), u"x"); },
       ERROR_INVALID_MENU_HANDLE},
      {"delete: no such command", [&] { return DeleteMenu(menu, 99, MF_BYCOMMAND); }, ERROR_INVALID_PARAMETER},
      {"remove: past the last position", [&] { return RemoveMenu(menu, 5, MF_BYPOSITION); }, ERROR_INVALID_PARAMETER},
      {"delete: no menu", [&] { return DeleteMenu(gone, 0, MF_BYPOSITION); }, ERROR_INVALID_MENU_HANDLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetLastError(sentinel_error);
    EXPECT_FALSE(c.change());
    EXPECT_EQ(c.error, GetLastError());
    EXPECT_EQ(item_texts(menu), (std::vector<std::u16string>{u"Open", u"Save"}));
  }
  DestroyMenu(menu);
}

LRESULT CALLBACK plain_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

HWND plain_window() {
  static bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = plain_procedure;
    wc.lpszClassName = u"GwesMenuOwner";
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowExW(0, u"GwesMenuOwner", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST(PopupMenus, TheScriptedChoiceIsAnsweredOrPostedAsACommand) {
  HWND owner = plain_window();
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 41, u"First");
  host::take_popup_menu_calls();
  host::script_popup_menu_choices({41, 41});
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_BOTTOMALIGN, 200, 300, owner, nullptr), 41);
  EXPECT_TRUE(TrackPopupMenuEx(menu, 0, 5, 6, owner, nullptr));
  MSG posted{};
  ASSERT_TRUE(PeekMessageW(&posted, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(posted.wParam, 41u);
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, owner, nullptr), 0);  // dismissed
  EXPECT_FALSE(TrackPopupMenuEx(nullptr, 0, 0, 0, owner, nullptr));
  auto calls = host::take_popup_menu_calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].x, 200);
  EXPECT_EQ(calls[0].flags & TPM_BOTTOMALIGN, static_cast<UINT>(TPM_BOTTOMALIGN));
  DestroyMenu(menu);
  DestroyWindow(owner);
}

// A pop-up shown on the phone: its items that can be chosen, in a list above and left of the
// point, run on the caller's thread until a key ends it.
struct ShownPopup {
  HMENU menu;
  UINT chosen = 0;
};

DWORD WINAPI track_shown_popup(LPVOID parameter) {
  auto* popup = static_cast<ShownPopup*>(parameter);
  HWND owner = plain_window();
  popup->chosen = static_cast<UINT>(
      TrackPopupMenuEx(popup->menu, TPM_RETURNCMD | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 240, 300, owner, nullptr));
  DestroyWindow(owner);
  return 0;
}

HWND wait_for_popup() {
  for (int tries = 0; tries < 2000; ++tries) {
    HWND frame = FindWindowW(u"HostPopupMenu", nullptr);
    if (frame != nullptr && IsWindowVisible(frame)) return frame;  // shown once its list is filled
    Sleep(1);
  }
  return nullptr;
}

std::u16string list_text(HWND list, int index) {
  WCHAR text[32] = {};
  SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

TEST(PopupMenus, OnThePhoneTheItemsAreShownAndTheKeysChooseOrDismiss) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 41, u"About");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | MF_GRAYED, 42, u"Greyed");
  AppendMenuW(menu, MF_STRING, 43, u"Quit");
  host::show_popup_menus(true);
  struct Case {
    std::vector<WPARAM> keys;
    UINT chosen;
  } cases[] = {{{VK_RETURN}, 41}, {{VK_DOWN, VK_RETURN}, 43}, {{VK_DOWN, VK_ESCAPE}, 0}, {{VK_F2}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    ShownPopup popup{menu};
    HANDLE thread = CreateThread(nullptr, 0, track_shown_popup, &popup, 0, nullptr);
    HWND frame = wait_for_popup();
    ASSERT_NE(frame, nullptr);
    HWND list = GetDlgItem(frame, 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2) << "the separator and the greyed item are left out";
    EXPECT_EQ(list_text(list, 0), u"About");
    EXPECT_EQ(list_text(list, 1), u"Quit");
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0) << "the first item highlighted";
    RECT at{};
    GetWindowRect(frame, &at);
    EXPECT_LE(at.right, 240);
    EXPECT_LE(at.bottom, 300) << "above the point";
    EXPECT_GT(at.bottom - at.top, 2 * static_cast<LONG>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)) - 1);
    for (WPARAM key : c.keys) PostMessageW(list, WM_KEYDOWN, key, 0);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(popup.chosen, c.chosen);
    EXPECT_EQ(FindWindowW(u"HostPopupMenu", nullptr), nullptr) << "the pop-up is gone";
  }
  host::show_popup_menus(false);
  DestroyMenu(menu);
}

TEST(Gestures, AHeldTapIsAContextMenuGestureAndALiftedOneIsNot) {
  host::clock::use_virtual(true);
  HWND client = plain_window();
  SHRGINFO info{sizeof(SHRGINFO), client, {200, 300}, SHRG_RETURNCMD};
  EXPECT_EQ(SHRecognizeGesture(&info), static_cast<DWORD>(GN_CONTEXTMENU));
  PostMessageW(client, WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(SHRecognizeGesture(&info), 0u);
  MSG up;
  while (PeekMessageW(&up, nullptr, 0, 0, PM_REMOVE)) {
  }
  info.cbSize = 0;
  EXPECT_EQ(SHRecognizeGesture(&info), 0u);
  DestroyWindow(client);
  host::clock::use_virtual(false);
}

}  // namespace
