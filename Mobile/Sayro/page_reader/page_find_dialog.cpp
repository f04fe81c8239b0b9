// The page reader's find dialog: a full-screen dialog with the input panel down and a menu bar
// of OK and Cancel; the Back key deletes in the field. OK copies the field's first line (at
// most the search text's limit) into the search text.
#include "page_find_dialog.h"

#include <aygshell.h>
#include <wchar.h>

#include "dialog_toolkit.h"
#include "information_dialog.h"
#include "page_reader.h"
#include "shell_by_ordinal.h"

namespace {

void set_up_shell(HWND dialog) {
  SHINITDLGINFO init{};
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = dialog;
  init.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN | SHIDIF_SIZEDLGFULLSCREEN;
  SHInitDialog(&init);
  SHMENUBARINFO bar{};
  bar.cbSize = sizeof(bar);
  bar.hwndParent = dialog;
  bar.dwFlags = SHCMBF_HMENU;
  bar.nToolBarId = PAGE_FIND_MENU_BAR;
  bar.hInstRes = reader_dialog_instance();
  HWND made = shell_create_menu_bar(&bar) ? bar.hwndMB : nullptr;
  page_reader_state.find_menu_bar = made;
  if (made == nullptr) return;
  label_menu_bar_button(made, 0, PROMPT_FIND_OK);
  label_menu_bar_button(made, 1, PROMPT_FIND_CANCEL);
  // The Back key deletes in the field instead of leaving the dialog.
  SendMessageW(made, SHCMBM_OVERRIDEKEY, VK_TBACK,
               MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
}

void initialise(HWND dialog) {
  set_up_shell(dialog);
  set_item_prompt_text(dialog, PAGE_FIND_LABEL, PROMPT_FIND_TEXT_LABEL);
  SetFocus(GetDlgItem(dialog, PAGE_FIND_FIELD));
  SetForegroundWindow(dialog);
}

// OK: a non-empty field becomes the search text (its first line, cut at the limit).
void take_search_text(HWND dialog) {
  WCHAR field[PAGE_SEARCH_TEXT_LIMIT + 1] = {};
  GetDlgItemTextW(dialog, PAGE_FIND_FIELD, field, PAGE_SEARCH_TEXT_LIMIT + 1);
  field[PAGE_SEARCH_TEXT_LIMIT] = 0;
  for (WCHAR* c = field; *c != 0; ++c)
    if (*c == u'\r' || *c == u'\n') *c = 0;
  if (field[0] != 0) wcscpy(page_reader_state.search_text, field);
}

void finish(HWND dialog, int result) {
  page_reader_state.find_dialog = dialog;
  EndDialog(dialog, result);
}

INT_PTR CALLBACK find_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      initialise(dialog);
      return FALSE;  // the focus was set here
    case WM_GETTEXT:
      page_reader_state.find_dialog = dialog;
      return FALSE;
    case WM_HOTKEY:
      if (HIWORD(lparam) == VK_TBACK) SHSendBackToFocusWindow(message, wparam, lparam);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        take_search_text(dialog);
        finish(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        finish(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

INT_PTR run_page_find_dialog(HWND owner) {
  page_reader_state.find_dialog = nullptr;
  return run_reader_dialog(reader_dialog_instance(), PAGE_FIND_DIALOG, owner, find_procedure, 0);
}

HWND page_search_dialog() { return page_reader_state.find_dialog; }

int page_search_dialog_open() { return page_reader_state.find_dialog != nullptr ? 1 : 0; }

void forget_page_search_dialog() { page_reader_state.find_dialog = nullptr; }
