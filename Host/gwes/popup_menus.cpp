// TrackPopupMenuEx: a test's queued choice answers at once; otherwise, once the phone has
// asked for pop-ups to be shown, the menu's items appear in a list above the given point and
// the keys choose (Enter takes the highlighted item; Back, a soft key or Home dismisses), in a
// modal loop on the calling thread. Without either the pop-up is dismissed at once.
#include <host/popup_menu_script.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "gwes/internal/answer_script.h"

namespace host {
namespace {

AnswerScript<UINT, PopupMenuCall>& script() {
  static auto* s = new AnswerScript<UINT, PopupMenuCall>;
  return *s;
}

std::atomic<bool> shown{false};

constexpr WCHAR popup_class[] = u"HostPopupMenu";
constexpr int popup_list_id = 1;
constexpr int popup_width = 120;  // the least width; a wider item widens the list
constexpr int popup_border = 1;
constexpr int popup_text_margin = 8;

struct PopupItem {
  UINT id;
  std::u16string text;
};

// The items that can be chosen: not separators, submenus or greyed items.
std::vector<PopupItem> items_of(HMENU menu) {
  std::vector<PopupItem> items;
  int count = GetMenuItemCount(menu);
  for (int index = 0; index < count; ++index) {
    WCHAR text[64] = {};
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_ID | MIIM_TYPE | MIIM_SUBMENU | MIIM_STATE;
    item.dwTypeData = text;
    item.cch = 64;
    if (!GetMenuItemInfoW(menu, index, TRUE, &item)) continue;
    if ((item.fType & MFT_SEPARATOR) || item.hSubMenu != nullptr || (item.fState & MFS_GRAYED)) continue;
    items.push_back({item.wID, text});
  }
  return items;
}

void register_popup_class() {
  WNDCLASSW popup{};
  popup.lpfnWndProc = DefWindowProcW;
  popup.hbrBackground = GetSysColorBrush(COLOR_MENU);
  popup.lpszClassName = popup_class;
  RegisterClassW(&popup);  // fails harmlessly when already registered
}

// The list's width: the widest item's text in the list's font with a margin, at least the
// least width.
int list_width(HWND list, const std::vector<PopupItem>& items) {
  HDC dc = GetDC(list);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
  HGDIOBJ before = font != nullptr ? SelectObject(dc, font) : nullptr;
  int widest = 0;
  for (const PopupItem& item : items) {
    SIZE size{};
    if (GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &size))
      widest = std::max<int>(widest, size.cx);
  }
  if (before != nullptr) SelectObject(dc, before);
  ReleaseDC(list, dc);
  return std::max(popup_width, widest + popup_text_margin);
}

bool dismissing_key(WPARAM key) {
  return key == VK_ESCAPE || key == VK_F1 || key == VK_F2 || key == VK_LWIN || key == VK_RWIN;
}

// The list of the items at (x, y) as the flags align it, kept on the screen; the item chosen
// with the keys, or 0.
UINT choose_from_list(const std::vector<PopupItem>& items, UINT flags, int x, int y, HWND owner) {
  register_popup_class();
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  HWND frame = CreateWindowExW(0, popup_class, u"", WS_POPUP | WS_BORDER, 0, 0, popup_width, 10, owner, nullptr,
                               nullptr, nullptr);
  if (frame == nullptr) return 0;
  HWND list = CreateWindowExW(0, u"listbox", u"", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, popup_width, 10, frame,
                              reinterpret_cast<HMENU>(popup_list_id), nullptr, nullptr);
  if (list == nullptr) {
    DestroyWindow(frame);
    return 0;
  }
  for (const PopupItem& item : items) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
  int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)) * static_cast<int>(items.size());
  int width = std::min<int>(list_width(list, items), screen.right - screen.left - 2 * popup_border);
  // The frame's outer size, its border included, is what the flags align.
  int outer_width = width + 2 * popup_border, outer_height = height + 2 * popup_border;
  int left = (flags & TPM_RIGHTALIGN) ? x - outer_width : (flags & TPM_CENTERALIGN) ? x - outer_width / 2 : x;
  int top = (flags & TPM_BOTTOMALIGN) ? y - outer_height : (flags & TPM_VCENTERALIGN) ? y - outer_height / 2 : y;
  left = std::max<int>(screen.left, std::min<int>(left, screen.right - outer_width));
  top = std::max<int>(screen.top, std::min<int>(top, screen.bottom - outer_height));
  MoveWindow(frame, left, top, outer_width, outer_height, FALSE);
  MoveWindow(list, 0, 0, width, height, FALSE);
  SendMessageW(list, LB_SETCURSEL, 0, 0);
  HWND before = GetFocus();
  ShowWindow(frame, SW_SHOWNORMAL);
  SetFocus(list);
  UINT chosen = 0;
  MSG message;
  for (;;) {
    BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (message.message == WM_KEYDOWN && message.hwnd == list) {
      if (message.wParam == VK_RETURN) {
        LRESULT at = SendMessageW(list, LB_GETCURSEL, 0, 0);
        if (at >= 0 && static_cast<size_t>(at) < items.size()) chosen = items[at].id;
        break;
      }
      if (dismissing_key(message.wParam)) break;
    }
    if (message.message == WM_HOTKEY) break;  // a soft key of the menu bar
    TranslateMessage(&message);
    DispatchMessageW(&message);
    if (!IsWindow(frame)) break;
  }
  if (IsWindow(frame)) DestroyWindow(frame);
  if (before != nullptr && IsWindow(before)) SetFocus(before);
  return chosen;
}

}  // namespace

void script_popup_menu_choices(const std::vector<UINT>& choices) { script().set(choices); }

std::vector<PopupMenuCall> take_popup_menu_calls() { return script().take_calls(); }

void show_popup_menus(bool show) { shown = show; }

}  // namespace host

extern "C" BOOL WINAPI TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS) {
  using namespace host;
  if (hMenu == nullptr || GetMenuItemCount(hMenu) < 0 || hwnd == nullptr || !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UINT chosen = 0;
  if (!script().next_if_any(chosen) && shown) {
    std::vector<PopupItem> items = items_of(hMenu);
    if (!items.empty()) chosen = choose_from_list(items, uFlags, x, y, hwnd);
  }
  script().record({hMenu, uFlags, x, y, hwnd, chosen});
  if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen != 0) PostMessageW(hwnd, WM_COMMAND, chosen, 0);
  return TRUE;
}
