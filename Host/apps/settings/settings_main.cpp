// The sound settings page: two check boxes, a group of three radio buttons for the ring
// volume and a drop-down list of ring tones, with the soft-key bar ("Done", "Menu"). Up and
// down move the focus from control to control, Enter ticks the focused check box or chooses
// the focused radio button, left and right change the ring tone; the back key closes it.
#include "common/app_frame.h"
#include "common/soft_key_bar.h"

#include <windows.h>

namespace {

constexpr int row_height = 22;
constexpr int margin = 6;
constexpr int tone_id = 310;

struct Control {
  LPCWSTR window_class;
  LPCWSTR text;
  DWORD style;
  int id;
  int indent;
};

// Top to bottom, in the order the focus moves.
constexpr Control controls[] = {
    {u"button", u"Vibrate", BS_AUTOCHECKBOX | WS_TABSTOP, 301, 0},
    {u"button", u"Key clicks", BS_AUTOCHECKBOX | WS_TABSTOP, 302, 0},
    {u"static", u"Ring volume", SS_LEFT, 0, 0},
    {u"button", u"Quiet", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 303, 12},
    {u"button", u"Normal", BS_AUTORADIOBUTTON | WS_TABSTOP, 304, 12},
    {u"button", u"Loud", BS_AUTORADIOBUTTON | WS_TABSTOP, 305, 12},
    {u"static", u"Ring tone", SS_LEFT | WS_GROUP, 0, 0},
    {u"combobox", u"", CBS_DROPDOWNLIST | WS_TABSTOP, tone_id, 12},
};
constexpr LPCWSTR tones[] = {u"Classic", u"Chimes", u"Melody"};

bool create_controls(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  int top = apps::title_height + margin;
  for (const Control& control : controls) {
    int left = margin + control.indent;
    HWND made = CreateWindowExW(0, control.window_class, control.text, WS_CHILD | WS_VISIBLE | control.style, left,
                                top, client.right - margin - left, row_height - 2, window,
                                reinterpret_cast<HMENU>(control.id), nullptr, nullptr);
    if (made == nullptr) return false;
    top += row_height;
  }
  HWND tone = GetDlgItem(window, tone_id);
  for (LPCWSTR name : tones) SendMessageW(tone, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  SendMessageW(tone, CB_SETCURSEL, 0, 0);
  SendDlgItemMessageW(window, 301, BM_SETCHECK, BST_CHECKED, 0);
  SendDlgItemMessageW(window, 304, BM_SETCHECK, BST_CHECKED, 0);
  return true;
}

// The next control that takes the focus, above or below `from`, or null at either end.
HWND next_control(HWND window, HWND from, bool upwards) {
  int count = static_cast<int>(sizeof(controls) / sizeof(controls[0]));
  int at = 0;
  while (at < count && GetDlgItem(window, controls[at].id) != from) ++at;
  for (int i = at + (upwards ? -1 : 1); i >= 0 && i < count; i += upwards ? -1 : 1)
    if (controls[i].style & WS_TABSTOP) return GetDlgItem(window, controls[i].id);
  return nullptr;
}

void change_tone(HWND tone, int step) {
  int count = static_cast<int>(SendMessageW(tone, CB_GETCOUNT, 0, 0));
  int next = static_cast<int>(SendMessageW(tone, CB_GETCURSEL, 0, 0)) + step;
  if (next >= 0 && next < count) SendMessageW(tone, CB_SETCURSEL, next, 0);
}

bool take_key(HWND window, const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  switch (message.wParam) {
    case VK_UP:
    case VK_DOWN:
      if (HWND next = next_control(window, message.hwnd, message.wParam == VK_UP)) SetFocus(next);
      return true;
    case VK_LEFT:
    case VK_RIGHT:
      if (GetDlgCtrlID(message.hwnd) == tone_id) change_tone(message.hwnd, message.wParam == VK_LEFT ? -1 : 1);
      return true;
    case VK_RETURN:
      SendMessageW(message.hwnd, BM_CLICK, 0, 0);
      return true;
  }
  return false;
}

}  // namespace

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  return apps::run_application(
      instance, {u"SoundSettings", u"Sound", u"Done", u"Menu", create_controls, controls[0].id, take_key});
}
