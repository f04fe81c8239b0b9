// Dialogs: made from templates, modal loops, the dialog procedure's default handling and the
// keyboard interface (Tab, arrows, Enter, Escape).
#include "gwes/dialogs/dialog_template.h"

#include "gwes/controls/control_painting.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace host::gwes {
namespace {

struct Ending {
  bool ended = false;
  INT_PTR result = 0;
};

std::mutex endings_lock;
std::map<HWND, Ending>& endings() {
  static auto* map = new std::map<HWND, Ending>;
  return *map;
}

// The fonts that dialogs made from their templates' font, deleted with the dialog.
std::map<HWND, HFONT>& template_fonts() {
  static auto* map = new std::map<HWND, HFONT>;
  return *map;
}

// The default button ids that DM_SETDEFID recorded, by dialog.
std::map<HWND, WORD>& default_ids() {
  static auto* map = new std::map<HWND, WORD>;
  return *map;
}

// A dialog's base units: the system's, or those of the dialog's font (the average width of
// the letters and the height of a line), as the font sets the size of a dialog unit.
struct BaseUnits {
  int x;
  int y;
};

BaseUnits system_base_units() {
  LONG units = GetDialogBaseUnits();
  return {LOWORD(units), HIWORD(units)};
}

BaseUnits base_units_of(HFONT font) {
  if (font == nullptr) return system_base_units();
  static const char16_t letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  SIZE size{};
  TEXTMETRICW metrics{};
  bool measured = GetTextExtentPoint32W(dc, letters, 52, &size) && GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  DeleteDC(dc);
  if (!measured) return system_base_units();
  return {static_cast<int>((size.cx / 26 + 1) / 2), static_cast<int>(metrics.tmHeight)};
}

// Dialog units to pixels.
int units_x(const BaseUnits& base, int value) { return value * base.x / 4; }
int units_y(const BaseUnits& base, int value) { return value * base.y / 8; }

// The template's font, made at the screen's 96 pixels an inch; null without DS_SETFONT.
HFONT make_template_font(const DialogTemplate& source) {
  if (!(source.header.style & DS_SETFONT)) return nullptr;
  LOGFONTW logical{};
  logical.lfHeight = -static_cast<LONG>((source.point_size * 96 + 36) / 72);
  logical.lfWeight = FW_NORMAL;
  logical.lfCharSet = DEFAULT_CHARSET;
  source.font_face.copy(logical.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&logical);
}

bool can_take_focus(HWND w, bool need_tabstop) {
  LONG style = GetWindowLongW(w, GWL_STYLE);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED) && (!need_tabstop || (style & WS_TABSTOP));
}

// The next (or previous) child after `from` that `accept` takes, wrapping around.
template <class Accept>
HWND step_through_children(HWND dialog, HWND from, bool previous, Accept accept) {
  std::vector<HWND> children;
  for (HWND w = GetWindow(dialog, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) children.push_back(w);
  if (children.empty()) return nullptr;
  int n = static_cast<int>(children.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (children[i] == from) at = i;
  for (int step = 1; step <= n; ++step) {
    int i = ((at < 0 ? (previous ? n : -1) : at) + (previous ? -step : step) % n + 2 * n) % n;
    if (accept(children[i])) return children[i];
  }
  return nullptr;
}

HWND default_button(HWND dialog) {
  for (HWND w = GetWindow(dialog, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
    if (SendMessageW(w, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return w;
  return nullptr;
}

void press_button(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The row with the caret of a list box, a list view or a closed combo box and the number of
// rows; false for any other control.
bool list_rows(HWND control, int& current, int& count) {
  WCHAR class_name[32] = {};
  GetClassNameW(control, class_name, 32);
  if (_wcsicmp(class_name, u"combobox") == 0) {
    if (SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0)) return false;
    current = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
    count = static_cast<int>(SendMessageW(control, CB_GETCOUNT, 0, 0));
    return true;
  }
  if (_wcsicmp(class_name, u"listbox") == 0) {
    current = static_cast<int>(SendMessageW(control, LB_GETCARETINDEX, 0, 0));
    count = static_cast<int>(SendMessageW(control, LB_GETCOUNT, 0, 0));
    return true;
  }
  if (_wcsicmp(class_name, WC_LISTVIEW) == 0) {
    current = static_cast<int>(SendMessageW(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (current < 0)
      current = static_cast<int>(SendMessageW(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    count = static_cast<int>(SendMessageW(control, LVM_GETITEMCOUNT, 0, 0));
    return true;
  }
  return false;
}

// The phone has no Tab key: Down on a list's last row (or on an empty list) and Up on its
// first leave the list for the next or previous control that takes the focus, when there is
// one other than the list; so do they a closed combo box's last and first choices.
HWND control_past_list_end(HWND dialog, const MSG& msg) {
  if (msg.wParam != VK_DOWN && msg.wParam != VK_UP) return nullptr;
  int current = -1, count = 0;
  if (!list_rows(msg.hwnd, current, count)) return nullptr;
  bool backwards = msg.wParam == VK_UP;
  bool at_end = count == 0 || (backwards ? current == 0 : current == count - 1);
  if (!at_end) return nullptr;
  HWND next = GetNextDlgTabItem(dialog, msg.hwnd, backwards);
  return next != msg.hwnd ? next : nullptr;
}

bool handle_dialog_key(HWND dialog, const MSG& msg) {
  LRESULT code = SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  if (HWND next = control_past_list_end(dialog, msg)) {
    SetFocus(next);
    return true;
  }
  if (code & DLGC_WANTALLKEYS) return false;
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  switch (msg.wParam) {
    case VK_TAB:
      if (code & DLGC_WANTTAB) return false;
      if (HWND next = GetNextDlgTabItem(dialog, msg.hwnd, shift)) SetFocus(next);
      return true;
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      bool backwards = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
      HWND next = GetNextDlgGroupItem(dialog, msg.hwnd, backwards);
      // The phone has no Tab key: Up and Down leave a group of one control for the next or
      // previous control that takes the focus.
      bool vertical = msg.wParam == VK_UP || msg.wParam == VK_DOWN;
      // A label takes no focus, so a group step that lands on one leaves the group too.
      bool label = next != nullptr && (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_STATIC);
      bool within_group = !(vertical && (next == nullptr || next == msg.hwnd || label));
      if (!within_group) next = GetNextDlgTabItem(dialog, msg.hwnd, backwards);
      if (next != nullptr) {
        SetFocus(next);
        if (within_group && (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
          SendMessageW(next, BM_CLICK, 0, 0);
      }
      return true;
    }
    case VK_RETURN: {
      LRESULT id = SendMessageW(dialog, DM_GETDEFID, 0, 0);
      press_button(dialog, HIWORD(id) == DC_HASDEFID ? LOWORD(id) : IDOK);
      return true;
    }
    case VK_ESCAPE:
      press_button(dialog, IDCANCEL);
      return true;
  }
  return false;
}

WCHAR folded(WCHAR c) { return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - u'a' + u'A') : c; }

// Whether the control's text marks `letter` with a single '&' ("&&" is a plain '&').
bool has_mnemonic(HWND control, WCHAR letter) {
  WCHAR text[256] = {};
  GetWindowTextW(control, text, 256);
  for (const WCHAR* at = text; *at != 0; ++at) {
    if (*at != u'&') continue;
    if (*++at == 0) return false;
    if (*at != u'&' && folded(*at) == folded(letter)) return true;
  }
  return false;
}

// A character that the focused control does not take chooses the control whose text marks it:
// a push button is pressed, another button takes the focus and is clicked, a static label
// gives the focus to the control after it.
bool handle_mnemonic(HWND dialog, const MSG& msg) {
  WCHAR letter = static_cast<WCHAR>(msg.wParam);
  if (letter < u' ') return false;
  LRESULT focused_code = SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  if (msg.hwnd != dialog && (focused_code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) return false;
  for (HWND w = GetWindow(dialog, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w) || !IsWindowEnabled(w) || !has_mnemonic(w, letter)) continue;
    LRESULT code = SendMessageW(w, WM_GETDLGCODE, 0, 0);
    if (code & DLGC_STATIC) {
      if (HWND next = GetNextDlgTabItem(dialog, w, FALSE)) SetFocus(next);
    } else if (code & DLGC_BUTTON) {
      if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) SetFocus(w);
      SendMessageW(w, BM_CLICK, 0, 0);
    } else {
      SetFocus(w);
    }
    return true;
  }
  return false;
}

HWND create_controls_and_init(HWND dialog, const DialogTemplate& source, HFONT font, LPARAM param) {
  BaseUnits base = base_units_of(font);
  for (const DialogItem& item : source.items) {
    const DLGITEMTEMPLATE& h = item.header;
    HWND control = CreateWindowExW(h.dwExtendedStyle, item.class_name.c_str(), item.title.c_str(),
                                   h.style | WS_CHILD, units_x(base, h.x), units_y(base, h.y),
                                   units_x(base, h.cx), units_y(base, h.cy), dialog,
                                   reinterpret_cast<HMENU>(static_cast<uintptr_t>(h.id)), nullptr, nullptr);
    if (control != nullptr && font != nullptr)
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && first) SetFocus(first);
  return first;
}

}  // namespace
}  // namespace host::gwes

using namespace host::gwes;

extern "C" {

HWND WINAPI CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  if (lpTemplate == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DialogTemplate source = read_dialog_template(lpTemplate);
  const DLGTEMPLATE& h = source.header;
  DWORD style = h.style & ~WS_VISIBLE;
  LPCWSTR class_name = source.class_name.empty() ? u"#32770" : source.class_name.c_str();
  HFONT font = make_template_font(source);
  BaseUnits base = base_units_of(font);
  HWND dialog = CreateWindowExW(h.dwExtendedStyle, class_name, source.title.c_str(), style, units_x(base, h.x),
                                units_y(base, h.y), units_x(base, h.cx), units_y(base, h.cy), hWndParent,
                                nullptr, hInstance, nullptr);
  if (dialog == nullptr) {
    if (font != nullptr) DeleteObject(font);
    return nullptr;
  }
  if (font != nullptr) {
    {
      std::lock_guard guard(endings_lock);
      template_fonts()[dialog] = font;
    }
    SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  // The template gives the client size: grow the window by its frame.
  RECT outer, inner;
  GetWindowRect(dialog, &outer);
  GetClientRect(dialog, &inner);
  SetWindowPos(dialog, nullptr, 0, 0, 2 * units_x(base, h.cx) - inner.right, 2 * units_y(base, h.cy) - inner.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  (void)outer;
  SetWindowLongW(dialog, DWL_DLGPROC, reinterpret_cast<LONG>(lpDialogFunc));
  create_controls_and_init(dialog, source, font, dwInitParam);
  if ((h.style & WS_VISIBLE) && IsWindow(dialog)) ShowWindow(dialog, SW_SHOW);
  return IsWindow(dialog) ? dialog : nullptr;
}

INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  HWND dialog = CreateDialogIndirectParamW(hInstance, hDialogTemplate, hWndParent, lpDialogFunc, dwInitParam);
  if (dialog == nullptr) return -1;
  HWND owner = GetWindow(dialog, GW_OWNER);
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  for (;;) {
    {
      std::lock_guard guard(endings_lock);
      if (endings()[dialog].ended) break;
    }
    MSG msg;
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  INT_PTR result = 0;
  {
    std::lock_guard guard(endings_lock);
    result = endings()[dialog].result;
    endings().erase(dialog);
  }
  if (owner) EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
  return result;
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  if (!IsWindow(hDlg)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard guard(endings_lock);
    endings()[hDlg] = {true, nResult};
  }
  HWND owner = GetWindow(hDlg, GW_OWNER);
  if (owner) EnableWindow(owner, TRUE);
  ShowWindow(hDlg, SW_HIDE);
  PostMessageW(hDlg, WM_NULL, 0, 0);  // wakes the modal loop
  return TRUE;
}

BOOL WINAPI IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
  if (lpMsg == nullptr || hDlg == nullptr) return FALSE;
  if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
  if (lpMsg->message == WM_KEYDOWN && handle_dialog_key(hDlg, *lpMsg)) return TRUE;
  if (lpMsg->message == WM_CHAR && handle_mnemonic(hDlg, *lpMsg)) return TRUE;
  TranslateMessage(lpMsg);
  DispatchMessageW(lpMsg);
  return TRUE;
}

LRESULT WINAPI DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongW(hDlg, DWL_DLGPROC));
  if (proc != nullptr) {
    SetWindowLongW(hDlg, DWL_MSGRESULT, 0);
    INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
    if (Msg == WM_INITDIALOG || (Msg >= WM_CTLCOLORMSGBOX && Msg <= WM_CTLCOLORSTATIC)) return handled;
    if (handled) return GetWindowLongW(hDlg, DWL_MSGRESULT);
  }
  switch (Msg) {
    case WM_INITDIALOG: return 0;
    case WM_SETFONT:
    case WM_GETFONT: return control_font_message(hDlg, Msg, wParam, lParam);
    case WM_DESTROY: {
      HFONT made = nullptr;
      {
        std::lock_guard guard(endings_lock);
        auto found = template_fonts().find(hDlg);
        if (found != template_fonts().end()) {
          made = found->second;
          template_fonts().erase(found);
        }
      }
      if (made != nullptr) DeleteObject(made);
      std::lock_guard guard(endings_lock);
      default_ids().erase(hDlg);
      return 0;
    }
    case WM_CLOSE:
      PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return 0;
    case DM_GETDEFID: {
      {
        std::lock_guard guard(endings_lock);
        auto recorded = default_ids().find(hDlg);
        if (recorded != default_ids().end()) return MAKELONG(recorded->second, DC_HASDEFID);
      }
      HWND button = default_button(hDlg);
      return button ? MAKELONG(GetDlgCtrlID(button), DC_HASDEFID) : 0;
    }
    // Records the id only: the buttons' looks are the caller's (BM_SETSTYLE).
    case DM_SETDEFID: {
      std::lock_guard guard(endings_lock);
      default_ids()[hDlg] = static_cast<WORD>(wParam);
      return TRUE;
    }
    // A dialog covers what lies behind it: its client area in the brush that the dialog's
    // colour message gives (the dialog procedure's, else the static colour).
    case WM_ERASEBKGND: {
      auto brush = reinterpret_cast<HBRUSH>(SendMessageW(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg)));
      RECT client;
      GetClientRect(hDlg, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_STATIC));
      return 1;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !IsChild(hDlg, GetFocus())) {
        HWND first = GetNextDlgTabItem(hDlg, nullptr, FALSE);
        SetFocus(first ? first : hDlg);
      }
      return 0;
  }
  return DefWindowProcW(hDlg, Msg, wParam, lParam);
}

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  return step_through_children(hDlg, hCtl, bPrevious, [](HWND w) { return can_take_focus(w, true); });
}

// Within the group of `hCtl` (from a WS_GROUP window to the next), wrapping around.
HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  std::vector<HWND> group;
  for (HWND w = GetWindow(hDlg, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    if ((GetWindowLongW(w, GWL_STYLE) & WS_GROUP) && !group.empty()) {
      if (std::find(group.begin(), group.end(), hCtl) != group.end()) break;
      group.clear();
    }
    group.push_back(w);
  }
  auto at = std::find(group.begin(), group.end(), hCtl);
  if (at == group.end()) return hCtl;
  int n = static_cast<int>(group.size());
  int i = static_cast<int>(at - group.begin());
  for (int step = 1; step < n; ++step) {
    HWND w = group[((bPrevious ? i - step : i + step) % n + n) % n];
    if (can_take_focus(w, false)) return w;
  }
  return hCtl;
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
  if (!IsWindow(hDlg) || lpRect == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  BaseUnits base = base_units_of(reinterpret_cast<HFONT>(SendMessageW(hDlg, WM_GETFONT, 0, 0)));
  *lpRect = {units_x(base, lpRect->left), units_y(base, lpRect->top), units_x(base, lpRect->right),
             units_y(base, lpRect->bottom)};
  return TRUE;
}

LRESULT WINAPI SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SendMessageW(item, Msg, wParam, lParam) : 0;
}

UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (item == nullptr) {
    if (lpString && cchMax > 0) *lpString = 0;
    return 0;
  }
  return GetWindowTextW(item, lpString, cchMax);
}

BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SetWindowTextW(item, lpString) : FALSE;
}

UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  WCHAR text[32] = {};
  GetDlgItemTextW(hDlg, nIDDlgItem, text, 32);
  const WCHAR* p = text;
  bool negative = bSigned && *p == u'-';
  if (negative) ++p;
  long long value = 0;
  bool digits = false;
  for (; *p >= u'0' && *p <= u'9'; ++p, digits = true) value = value * 10 + (*p - u'0');
  bool ok = digits && *p == 0;
  if (lpTranslated) *lpTranslated = ok;
  return ok ? static_cast<UINT>(negative ? -value : value) : 0;
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  long long value = bSigned ? static_cast<long long>(static_cast<int>(uValue)) : uValue;
  std::u16string text;
  bool negative = value < 0;
  unsigned long long magnitude = negative ? -value : value;
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) text.insert(text.begin(), u'-');
  return SetDlgItemTextW(hDlg, nIDDlgItem, text.c_str());
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND item = GetDlgItem(hDlg, nIDButton);
  if (item == nullptr) return FALSE;
  SendMessageW(item, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  return static_cast<UINT>(SendDlgItemMessageW(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    SendDlgItemMessageW(hDlg, id, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

}  // extern "C"
