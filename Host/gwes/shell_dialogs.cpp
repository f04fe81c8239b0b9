// The shell's full-screen dialogs and menu bar, as far as applications' dialogs use them.
#include <aygshell.h>
#include <host/shell_metrics.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace {

constexpr int soft_key_count = 2;
constexpr int back_key_hot_key = soft_key_count + 1;
const UINT soft_keys[soft_key_count] = {VK_TSOFT1, VK_TSOFT2};

HMENU bar_menu(HWND bar) { return reinterpret_cast<HMENU>(GetWindowLongW(bar, GWL_USERDATA)); }

// The item that soft key `index` chooses: the menu's item at that position.
bool soft_key_item(HWND bar, int index, MENUITEMINFOW& item, WCHAR (&text)[64]) {
  HMENU menu = bar_menu(bar);
  if (menu == nullptr) return false;
  item = MENUITEMINFOW{};
  item.cbSize = sizeof(item);
  item.fMask = MIIM_ID | MIIM_TYPE | MIIM_SUBMENU | MIIM_STATE;
  item.dwTypeData = text;
  item.cch = 64;
  return GetMenuItemInfoW(menu, index, TRUE, &item) != FALSE;
}

// Button labels given with TB_SETBUTTONINFOW, in place of the menu items' texts.
std::mutex labels_lock;
std::map<HWND, std::array<std::optional<std::u16string>, soft_key_count>>& given_labels() {
  static auto* map = new std::map<HWND, std::array<std::optional<std::u16string>, soft_key_count>>;
  return *map;
}

// The button's label: the one given, else its menu item's text.
std::u16string button_label(HWND bar, int index, const WCHAR* item_text) {
  std::lock_guard guard(labels_lock);
  auto found = given_labels().find(bar);
  if (found != given_labels().end() && found->second[index]) return *found->second[index];
  return item_text;
}

// The button that a TB_*BUTTONINFOW names: by index, or by a plain item's command id.
int button_of(HWND bar, WPARAM id_or_index, const TBBUTTONINFOW& info) {
  if (info.dwMask & TBIF_BYINDEX) return id_or_index < soft_key_count ? static_cast<int>(id_or_index) : -1;
  for (int index = 0; index < soft_key_count; ++index) {
    MENUITEMINFOW item;
    WCHAR text[64];
    if (soft_key_item(bar, index, item, text) && item.hSubMenu == nullptr && item.wID == id_or_index) return index;
  }
  return -1;
}

LRESULT button_info(HWND bar, UINT message, WPARAM id_or_index, TBBUTTONINFOW* info) {
  if (info == nullptr) return message == TB_SETBUTTONINFOW ? FALSE : -1;
  int index = button_of(bar, id_or_index, *info);
  MENUITEMINFOW item;
  WCHAR text[64];
  if (index < 0 || !soft_key_item(bar, index, item, text)) return message == TB_SETBUTTONINFOW ? FALSE : -1;
  if (message == TB_SETBUTTONINFOW) {
    if ((info->dwMask & TBIF_TEXT) && info->pszText != nullptr) {
      std::lock_guard guard(labels_lock);
      given_labels()[bar][index] = info->pszText;
    }
    InvalidateRect(bar, nullptr, TRUE);
    return TRUE;
  }
  if (info->dwMask & TBIF_COMMAND) info->idCommand = static_cast<int>(item.wID);
  if ((info->dwMask & TBIF_TEXT) && info->pszText != nullptr && info->cchText > 0) {
    std::u16string label = button_label(bar, index, text);
    label.resize(std::min<size_t>(label.size(), info->cchText - 1));
    label.copy(info->pszText, label.size());
    info->pszText[label.size()] = 0;
  }
  return index;
}

// A plain item sends its command to the bar's owner; a drop-down opens its pop-up above the
// bar, on the key's side, and the item chosen there is sent to the owner.
void choose(HWND bar, int index) {
  MENUITEMINFOW item;
  WCHAR text[64];
  if (!soft_key_item(bar, index, item, text) || (item.fState & MFS_GRAYED)) return;
  HWND owner = GetWindow(bar, GW_OWNER);
  if (item.hSubMenu == nullptr) {
    PostMessageW(owner, WM_COMMAND, MAKEWPARAM(item.wID, 0), reinterpret_cast<LPARAM>(bar));
    return;
  }
  RECT area;
  GetWindowRect(bar, &area);
  UINT side = index == 0 ? TPM_LEFTALIGN : TPM_RIGHTALIGN;
  TrackPopupMenuEx(item.hSubMenu, side | TPM_BOTTOMALIGN, index == 0 ? area.left : area.right, area.top, owner,
                   nullptr);
}

void paint(HWND bar) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(bar, &ps);
  RECT area;
  GetClientRect(bar, &area);
  FillRect(dc, &area, GetSysColorBrush(COLOR_MENU));
  SetBkMode(dc, TRANSPARENT);
  for (int index = 0; index < soft_key_count; ++index) {
    MENUITEMINFOW item;
    WCHAR text[64];
    if (!soft_key_item(bar, index, item, text)) continue;
    std::u16string label = button_label(bar, index, text);
    DrawTextW(dc, label.c_str(), -1, &area, (index == 0 ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE);
  }
  EndPaint(bar, &ps);
}

// The Back key's override bits live in the bar's extra word.
DWORD back_key_bits(HWND bar) { return static_cast<DWORD>(GetWindowLongW(bar, 0)); }

LRESULT override_key(HWND bar, WPARAM key, LPARAM lparam) {
  if (key != VK_TBACK) return 0;
  DWORD before = back_key_bits(bar);
  DWORD mask = LOWORD(lparam) & (SHMBOF_NODEFAULT | SHMBOF_NOTIFY);
  DWORD bits = (before & ~mask) | (HIWORD(lparam) & mask);
  SetWindowLongW(bar, 0, static_cast<LONG>(bits));
  if ((bits & SHMBOF_NOTIFY) && !(before & SHMBOF_NOTIFY)) RegisterHotKey(bar, back_key_hot_key, 0, VK_TBACK);
  if (!(bits & SHMBOF_NOTIFY) && (before & SHMBOF_NOTIFY)) UnregisterHotKey(bar, back_key_hot_key);
  return static_cast<LRESULT>(before);
}

void hand_back_key_to_owner(HWND bar, LPARAM lparam) {
  if (!(back_key_bits(bar) & SHMBOF_NOTIFY)) return;
  SendMessageW(GetWindow(bar, GW_OWNER), WM_HOTKEY, back_key_hot_key, MAKELPARAM(LOWORD(lparam), VK_TBACK));
}

LRESULT CALLBACK menu_bar_procedure(HWND bar, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_HOTKEY:
      if (wparam >= 1 && wparam <= soft_key_count) choose(bar, static_cast<int>(wparam) - 1);
      if (wparam == back_key_hot_key) hand_back_key_to_owner(bar, lparam);
      return 0;
    case SHCMBM_OVERRIDEKEY:
      return override_key(bar, wparam, lparam);
    case SHCMBM_GETMENU:
      return reinterpret_cast<LRESULT>(bar_menu(bar));
    case TB_SETBUTTONINFOW:
    case TB_GETBUTTONINFOW:
      return button_info(bar, message, wparam, reinterpret_cast<TBBUTTONINFOW*>(lparam));
    case WM_PAINT:
      paint(bar);
      return 0;
    case WM_DESTROY:
      for (int index = 0; index < soft_key_count; ++index) UnregisterHotKey(bar, index + 1);
      UnregisterHotKey(bar, back_key_hot_key);
      if (HMENU menu = bar_menu(bar)) DestroyMenu(menu);
      {
        std::lock_guard guard(labels_lock);
        given_labels().erase(bar);
      }
      return 0;
    default:
      return DefWindowProcW(bar, message, wparam, lparam);
  }
}

void register_menu_bar_class() {
  WNDCLASSW bar_class{};
  bar_class.lpfnWndProc = menu_bar_procedure;
  bar_class.cbWndExtra = sizeof(LONG);
  bar_class.lpszClassName = SHELL_MENU_BAR_CLASS;
  RegisterClassW(&bar_class);  // fails harmlessly when already registered
}

RECT work_area() {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

// The soft keys' strip at the screen's bottom, under the work area, where the phone's programs
// draw their soft keys: a menu bar lies there, over the program's own.
RECT soft_key_strip() {
  RECT area = work_area();
  LONG bottom = GetSystemMetrics(SM_CYSCREEN);
  return {area.left, bottom - SHELL_MENU_BAR_HEIGHT, area.right, bottom};
}

// The title band of a full-screen dialog: the phone has no shell bar of its own above the work
// area, so the dialog's title is drawn there, as the programs draw theirs, by a window that
// the dialog owns (and takes with it when it goes).
constexpr WCHAR title_band_class[] = u"title_band";
constexpr int title_band_indent = 6;

void paint_title_band(HWND band) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(band, &ps);
  RECT area;
  GetClientRect(band, &area);
  HBRUSH blue = CreateSolidBrush(RGB(0, 64, 160));
  FillRect(dc, &area, blue);
  DeleteObject(blue);
  WCHAR title[128] = {};
  GetWindowTextW(GetWindow(band, GW_OWNER), title, 128);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  area.left += title_band_indent;
  DrawTextW(dc, title, -1, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  EndPaint(band, &ps);
}

LRESULT CALLBACK title_band_procedure(HWND band, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_PAINT) return DefWindowProcW(band, message, wparam, lparam);
  paint_title_band(band);
  return 0;
}

// The window of that class that `owner` owns, or null.
HWND owned_window_of_class(HWND owner, const WCHAR* wanted) {
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
    WCHAR class_name[32] = {};
    GetClassNameW(window, class_name, 32);
    if (GetWindow(window, GW_OWNER) == owner && wcscmp(class_name, wanted) == 0) return window;
  }
  return nullptr;
}

void make_title_band(HWND dialog, const RECT& area) {
  if (area.top <= 0 || owned_window_of_class(dialog, title_band_class) != nullptr) return;
  WNDCLASSW band_class{};
  band_class.lpfnWndProc = title_band_procedure;
  band_class.lpszClassName = title_band_class;
  RegisterClassW(&band_class);  // fails harmlessly when already registered
  HWND focus = GetFocus();
  CreateWindowExW(0, title_band_class, u"", WS_POPUP | WS_VISIBLE, area.left, 0, area.right - area.left, area.top,
                  dialog, nullptr, nullptr, nullptr);
  if (focus != nullptr && GetFocus() != focus) SetFocus(focus);
}

std::atomic<DWORD> font_pixels{host::default_shell_font_pixels};

// The three ways the size is told: hundredths of a point, pixels, percent of the standard size.
constexpr int metric_points = 1;
constexpr int metric_pixels = 2;
constexpr int metric_percent = 3;
constexpr DWORD pixels_per_inch = 96;

DWORD metric_value(int metric, DWORD pixels) {
  switch (metric) {
    case metric_points: return pixels * 72 * 100 / pixels_per_inch;
    case metric_pixels: return pixels;
    default: return pixels * 100 / host::default_shell_font_pixels;
  }
}

}  // namespace

namespace host {

void set_shell_font_size(DWORD pixels, LPARAM message_lparam) {
  font_pixels = pixels;
  UINT change = RegisterWindowMessageW(u"SH_UIMETRIC_CHANGE");
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr; window = GetWindow(window, GW_HWNDNEXT))
    PostMessageW(window, change, 0, message_lparam);
}

DWORD shell_font_size() { return font_pixels; }
void reset_shell_font_size() { font_pixels = default_shell_font_pixels; }

}  // namespace host

extern "C" {

HRESULT WINAPI SHGetUIMetrics(int shuim, PVOID pvBuffer, DWORD cbBufferSize, DWORD* pcbRequired) {
  if (shuim < metric_points || shuim > metric_percent) return E_INVALIDARG;
  if (pcbRequired != nullptr) *pcbRequired = sizeof(DWORD);
  if (pvBuffer == nullptr) return S_OK;
  if (cbBufferSize < sizeof(DWORD)) return E_INVALIDARG;
  *static_cast<DWORD*>(pvBuffer) = metric_value(shuim, font_pixels);
  return S_OK;
}


BOOL WINAPI SHInitDialog(PSHINITDLGINFO pshidi) {
  if (pshidi == nullptr || !IsWindow(pshidi->hDlg)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!(pshidi->dwMask & SHIDIM_FLAGS)) return TRUE;
  DWORD flags = pshidi->dwFlags;
  if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR)) {
    // The work area, above the soft keys' strip where the menu bar goes; without a menu bar the
    // strip too.
    RECT area = work_area();
    RECT strip = soft_key_strip();
    area.bottom = (flags & SHIDIF_FULLSCREENNOMENUBAR) ? strip.bottom : std::min(area.bottom, strip.top);
    MoveWindow(pshidi->hDlg, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    make_title_band(pshidi->hDlg, area);
  }
  // The simulated phone has no input panel, so it is always down (SHIDIF_SIPDOWN).
  return TRUE;
}

BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* pmbi) {
  if (pmbi == nullptr || !IsWindow(pmbi->hwndParent)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HMENU menu = nullptr;
  if (!(pmbi->dwFlags & SHCMBF_EMPTYBAR)) {
    if (!(pmbi->dwFlags & SHCMBF_HMENU)) {
      SetLastError(ERROR_NOT_SUPPORTED);
      return FALSE;
    }
    menu = LoadMenuW(pmbi->hInstRes, MAKEINTRESOURCEW(pmbi->nToolBarId));
    if (menu == nullptr) return FALSE;
  }
  register_menu_bar_class();
  RECT strip = soft_key_strip();
  DWORD style = WS_POPUP | ((pmbi->dwFlags & SHCMBF_HIDDEN) ? 0 : WS_VISIBLE);
  // The bar never holds the focus: keys stay with the window's field (the Back key is handed there).
  HWND focus = GetFocus();
  HWND bar = CreateWindowExW(0, SHELL_MENU_BAR_CLASS, u"", style, strip.left, strip.top, strip.right - strip.left,
                             strip.bottom - strip.top, pmbi->hwndParent, nullptr, nullptr, nullptr);
  if (bar == nullptr) {
    if (menu != nullptr) DestroyMenu(menu);
    return FALSE;
  }
  SetWindowLongW(bar, GWL_USERDATA, reinterpret_cast<LONG>(menu));
  if (focus != nullptr && GetFocus() != focus) SetFocus(focus);
  // A soft key already taken by another window leaves that key without effect here.
  for (int index = 0; index < soft_key_count; ++index) RegisterHotKey(bar, index + 1, 0, soft_keys[index]);
  pmbi->hwndMB = bar;
  return TRUE;
}

HWND WINAPI SHFindMenuBar(HWND hwnd) { return owned_window_of_class(hwnd, SHELL_MENU_BAR_CLASS); }

void WINAPI SHSendBackToFocusWindow(UINT uMsg, WPARAM, LPARAM lp) {
  HWND focus = GetFocus();
  if (uMsg != WM_HOTKEY || HIWORD(lp) != VK_TBACK || focus == nullptr) return;
  if (LOWORD(lp) & MOD_KEYUP) {
    SendMessageW(focus, WM_KEYUP, VK_BACK, 0);
    return;
  }
  SendMessageW(focus, WM_KEYDOWN, VK_BACK, 0);
  SendMessageW(focus, WM_CHAR, VK_BACK, 0);
}

BOOL WINAPI SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM, SHACTIVATEINFO* psai, DWORD) {
  if (psai == nullptr || !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool active = LOWORD(wParam) != WA_INACTIVE;
  if (!active) {
    HWND focus = GetFocus();
    psai->hwndLastFocus = focus != nullptr && IsChild(hwnd, focus) ? focus : nullptr;
  }
  psai->fActive = active ? 1 : 0;
  return TRUE;
}

BOOL WINAPI SHHandleWMSettingChange(HWND hwnd, WPARAM, LPARAM, SHACTIVATEINFO* psai) {
  if (psai == nullptr || !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
