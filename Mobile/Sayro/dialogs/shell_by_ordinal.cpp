// The shell's menu bar and full-screen handlers, bound by ordinal on first use.
#include "shell_by_ordinal.h"

#include <commctrl.h>

#include "qvl_pro_s.h"

namespace {

constexpr WORD ORDINAL_CREATE_MENU_BAR = 82;
constexpr WORD ORDINAL_HANDLE_SETTING_CHANGE = 83;
constexpr WORD ORDINAL_HANDLE_ACTIVATE = 84;
constexpr WORD ORDINAL_UI_METRICS = 289;
constexpr DWORD UI_METRIC_FONT_PIXELS = 2;
constexpr int DEFAULT_FONT_PIXELS = 13;

typedef BOOL(WINAPI* CREATE_MENU_BAR)(SHMENUBARINFO*);
typedef BOOL(WINAPI* HANDLE_ACTIVATE)(HWND, WPARAM, LPARAM, SHACTIVATEINFO*, DWORD);
typedef BOOL(WINAPI* HANDLE_SETTING_CHANGE)(HWND, WPARAM, LPARAM, SHACTIVATEINFO*);
typedef HRESULT(WINAPI* UI_METRICS)(DWORD, void*, DWORD, DWORD*);

// The export as a plain address, which each caller casts to the function's own type.
void* shell_export(WORD ordinal) {
  static HMODULE shell = nullptr;
  if (shell == nullptr) shell = LoadLibraryW(u"aygshell.dll");
  return shell != nullptr ? reinterpret_cast<void*>(GetProcAddress(shell, MAKEINTRESOURCEW(ordinal))) : nullptr;
}

}  // namespace

BOOL shell_create_menu_bar(SHMENUBARINFO* info) {
  auto create = reinterpret_cast<CREATE_MENU_BAR>(shell_export(ORDINAL_CREATE_MENU_BAR));
  return create != nullptr ? create(info) : FALSE;
}

BOOL shell_handle_activate(HWND window, WPARAM wparam, LPARAM lparam, SHACTIVATEINFO* record, DWORD flags) {
  auto handle = reinterpret_cast<HANDLE_ACTIVATE>(shell_export(ORDINAL_HANDLE_ACTIVATE));
  return handle != nullptr ? handle(window, wparam, lparam, record, flags) : FALSE;
}

BOOL shell_handle_setting_change(HWND window, WPARAM wparam, LPARAM lparam, SHACTIVATEINFO* record) {
  auto handle = reinterpret_cast<HANDLE_SETTING_CHANGE>(shell_export(ORDINAL_HANDLE_SETTING_CHANGE));
  return handle != nullptr ? handle(window, wparam, lparam, record) : FALSE;
}

int shell_font_size_pixels() {
  auto query = reinterpret_cast<UI_METRICS>(shell_export(ORDINAL_UI_METRICS));
  DWORD pixels = 0;
  if (query == nullptr || query(UI_METRIC_FONT_PIXELS, &pixels, sizeof pixels, nullptr) != S_OK || pixels == 0 ||
      pixels > 200)
    return DEFAULT_FONT_PIXELS;
  return static_cast<int>(pixels);
}

void label_menu_bar_button(HWND bar, int index, int prompt) {
  const WCHAR* text = qvlpro_GetPromptW(prompt);
  if (bar == nullptr || text == nullptr) return;
  TBBUTTONINFOW info = {};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
  info.pszText = const_cast<WCHAR*>(text);
  SendMessageW(bar, TB_SETBUTTONINFOW, index, reinterpret_cast<LPARAM>(&info));
}

int menu_bar_cover(HWND window, HWND bar) {
  RECT bar_area = {};
  RECT client = {};
  if (bar == nullptr || !GetWindowRect(bar, &bar_area) || !GetClientRect(window, &client)) return 0;
  POINT bottom = {0, client.bottom};
  ClientToScreen(window, &bottom);
  int covered = bottom.y - bar_area.top;
  if (covered < 0) return 0;
  return covered < client.bottom ? covered : client.bottom;
}
