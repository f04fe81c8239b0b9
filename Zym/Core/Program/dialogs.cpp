// The quit question, the about box, the progress dialog and the notification icon.
#include "zym_program.h"
#include "zym_program_dialogs.h"

#include <aygshell.h>
#include <shellapi.h>

namespace {

bool asking = false;
NOTIFYICONDATA tray_icon = {};
HMENU tray_menu = nullptr;
constexpr POINT TRAY_MENU_POINT = {200, 300};

}  // namespace

bool zym_quit_question_agrees() {
  if (asking) return false;
  if (!zym_any_client_attached()) return true;
  asking = true;
  int answer = MessageBoxW(zym_server().window, zym_server_text(ZYM_TEXT_QUIT_CONFIRM),
                           zym_server_text(ZYM_TEXT_QUIT_HEADER),
                           MB_YESNO | MB_ICONEXCLAMATION | MB_SETFOREGROUND);
  asking = false;
  return answer != IDNO;
}

void zym_show_about(HWND owner) {
  WCHAR text[ZYM_TEXT_CHARS + 16];
  _snwprintf(text, ZYM_TEXT_CHARS + 16, u"ZYM %s 2.50", zym_server_text(ZYM_TEXT_VERSION));
  MessageBoxW(owner, text, zym_server_text(ZYM_TEXT_INFOBOX), MB_OK | MB_ICONINFORMATION);
}

HWND zym_create_progress_dialog(HWND owner) {
  return CreateDialogParamW(zym_program().resources, MAKEINTRESOURCEW(ZYM_DIALOG_PROGRESS), owner,
                            [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR {
                              return message == WM_INITDIALOG;
                            },
                            0);
}

void zym_prepare_tray_icon() {
  tray_icon = NOTIFYICONDATA{};
  tray_icon.cbSize = sizeof(tray_icon);
  tray_icon.hWnd = zym_server().window;
  tray_icon.uID = 1;
  tray_icon.uFlags = NIF_MESSAGE | NIF_ICON;
  tray_icon.uCallbackMessage = WM_ZYM_TRAY;
  // The package carries neither icon 117 nor menu 109 and the icon is never shown: the
  // record keeps no icon and the menu stays absent.
  tray_menu = LoadMenuW(zym_program().resources, MAKEINTRESOURCEW(ZYM_MENU_TRAY));
}

void zym_remove_tray_icon() {
  Shell_NotifyIconW(NIM_DELETE, &tray_icon);
  if (tray_menu != nullptr) DestroyMenu(tray_menu);
  tray_menu = nullptr;
}

// The icon is never added, so its callback only comes when someone sends it: a tap held at
// the menu's point pops up the menu's first submenu; a double tap on icon 1 asks for the
// configuration dialog.
LRESULT zym_tray_message(WPARAM icon, LPARAM mouse_message) {
  HWND window = zym_server().window;
  if (mouse_message == WM_LBUTTONDBLCLK && icon == 1) {
    PostMessageW(window, WM_ZYM_CONFIG, ZYM_CONFIG_DIALOG, 0);
    return 0;
  }
  if (mouse_message != WM_LBUTTONDOWN) return 0;
  POINT at = {TRAY_MENU_POINT.x * zym_layout_scale(LOGPIXELSX),
              TRAY_MENU_POINT.y * zym_layout_scale(LOGPIXELSY)};
  SHRGINFO gesture{sizeof(SHRGINFO), window, at, SHRG_RETURNCMD};
  if (SHRecognizeGesture(&gesture) != GN_CONTEXTMENU || tray_menu == nullptr) return 0;
  TrackPopupMenuEx(GetSubMenu(tray_menu, 0), TPM_BOTTOMALIGN, at.x, at.y, window, nullptr);
  PostMessageW(window, WM_NULL, 0, 0);
  return 0;
}
