// The information dialog (template 444) and its text.
#include "information_dialog.h"

#include <aygshell.h>

#include "detect_atlas.h"
#include "dialog_toolkit.h"
#include "drawing_utilities.h"
#include "heap_strings.h"
#include "model_root.h"
#include "qvl_pro_s.h"
#include "reader_resource_ids.h"
#include "reader_windows.h"
#include "shell_by_ordinal.h"

namespace {

constexpr int PROMPT_NULL = 1061;
constexpr int PROMPT_CLOSE = 2823;           // IDCLOSE
constexpr int PROMPT_BASED_ON_MAP = 3087;    // based_on_map
constexpr int PROMPT_INFORMATION_TITLE = 3257;  // IDD_APPINFO
constexpr int MAPS_IN_CHAIN = 64;
constexpr int COMMAND_MENU_CLOSE = 40186;

struct INFORMATION_DIALOG {
  HWND window;
  HWND previous_front;  // the window in front when it was asked for
  int first_activation;
  SIZE last_size;
  HWND menu_bar;
  Atlas* map;
};
INFORMATION_DIALOG information = {};
HINSTANCE dialog_instance = nullptr;

bool in_chain(Atlas* const* chain, int count, const Atlas* map) {
  for (int i = 0; i < count; ++i)
    if (chain[i] == map) return true;
  return false;
}

void add_map_text(WCHAR** text, const Atlas* map) {
  string_gap = 0;
  AddString(text, map->name != nullptr ? map->name : u"");
  if (map->app_notes == nullptr || map->app_notes[0] == 0) return;
  WCHAR* notes = expand_string(map->app_notes, CP_ACP);
  string_gap = 0;
  AddString(text, u"\r\n");
  string_gap = 0;
  AddString(text, notes != nullptr ? notes : u"");
  DeleteString(&notes);
}

void fill_text(HWND dialog) {
  WCHAR* text = information_text(information.map);
  SetDlgItemTextW(dialog, INFORMATION_TEXT, text != nullptr ? text : u"");
  DeleteString(&text);
}

void forget_dialog() {
  if (reader_windows.ok_dialog == information.window) reader_windows.ok_dialog = nullptr;
  information.window = nullptr;
  information.menu_bar = nullptr;
}

void create_menu_bar(HWND dialog) {
  SHMENUBARINFO bar = {};
  bar.cbSize = sizeof(bar);
  bar.hwndParent = dialog;
  bar.dwFlags = SHCMBF_HMENU;
  bar.nToolBarId = MENU_BAR_READER;
  bar.hInstRes = dialog_instance;
  information.menu_bar = shell_create_menu_bar(&bar) ? bar.hwndMB : nullptr;
  label_menu_bar_button(information.menu_bar, 0, PROMPT_CLOSE);
  label_menu_bar_button(information.menu_bar, 1, PROMPT_NULL);
}

// The window fills the screen as the phone's full-screen dialogs do: its title in the band at
// the top, the text under it across the whole width, the menu bar in the soft keys' strip.
void place_full_screen(HWND dialog) {
  SHINITDLGINFO init = {};
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = dialog;
  init.dwFlags = SHIDIF_SIPDOWN | SHIDIF_SIZEDLGFULLSCREEN;
  SHInitDialog(&init);
}

void on_init(HWND dialog) {
  information.first_activation = 1;
  information.window = dialog;
  reader_windows.ok_dialog = dialog;
  information.last_size = {0, 0};
  set_window_prompt_text(dialog, PROMPT_INFORMATION_TITLE);
  place_full_screen(dialog);
  create_menu_bar(dialog);
  fill_text(dialog);
}

void on_size(HWND dialog, int width, int height) {
  if (width == information.last_size.cx && height == information.last_size.cy) return;
  information.last_size = {width, height};
  MoveWindow(GetDlgItem(dialog, INFORMATION_TEXT), 0, 0, width, height - menu_bar_cover(dialog, information.menu_bar),
             TRUE);
}

void on_activate(HWND dialog) {
  if (information.first_activation) {
    information.first_activation = 0;
    SendDlgItemMessageW(dialog, INFORMATION_TEXT, EM_SETSEL, 0, 0);
    bring_to_front(dialog);
    return;
  }
  if (active_dialog != nullptr && active_dialog != dialog)
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

bool is_closing_command(int id) {
  return id == IDOK || id == IDCANCEL || id == 8 || id == COMMAND_MENU_CLOSE || id == COMMAND_SOFT_KEY_LEFT;
}

INT_PTR CALLBACK information_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      on_init(dialog);
      return TRUE;
    case WM_SIZE:
      on_size(dialog, LOWORD(lparam), HIWORD(lparam));
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) on_activate(dialog);
      return FALSE;
    case WM_HELP:
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wparam);
      if (!is_closing_command(id)) return FALSE;
      forget_dialog();
      EndDialog(dialog, 1);
      if (id != IDOK && information.previous_front != nullptr) bring_to_front(information.previous_front);
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

void set_reader_dialog_instance(HINSTANCE instance) { dialog_instance = instance; }
HINSTANCE reader_dialog_instance() { return dialog_instance; }
HWND information_dialog_window() { return information.window; }

WCHAR* information_text(Atlas* map) {
  WCHAR* text = nullptr;
  NewString(&text, u"");
  Atlas* chain[MAPS_IN_CHAIN];
  int count = 0;
  for (Atlas* at = map; at != nullptr && count < MAPS_IN_CHAIN && !in_chain(chain, count, at); at = at->linked_map) {
    if (count > 0) {
      const WCHAR* based_on = qvlpro_GetPromptW(PROMPT_BASED_ON_MAP);
      string_gap = 0;
      AddString(&text, u"\r\n\r\n", based_on != nullptr ? based_on : u"", u"\r\n");
    }
    add_map_text(&text, at);
    chain[count++] = at;
  }
  return text;
}

int show_information_dialog(Atlas* map) {
  if (map == nullptr || active_dialog != nullptr) return 0;
  // Asked again while in front, the window to go back to stays the one from before.
  HWND front = GetForegroundWindow();
  if (front != information.window || front == nullptr) information.previous_front = front;
  information.map = map;
  if (information.window == nullptr) {
    run_reader_dialog(dialog_instance, DIALOG_INFORMATION, reader_windows.main_window, information_procedure,
                      reinterpret_cast<LPARAM>(map));
    return 1;
  }
  if (GetForegroundWindow() == information.window) return 0;
  fill_text(information.window);
  bring_to_front(information.window);
  return 1;
}

int information_dialog_message(MSG* message) {
  HWND dialog = information.window;
  return dialog != nullptr && IsWindow(dialog) && IsDialogMessageW(dialog, message) ? 1 : 0;
}
