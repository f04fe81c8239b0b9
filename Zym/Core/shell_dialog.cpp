#include "shell_dialog.h"

#include <aygshell.h>

void zym_set_up_shell_dialog(HWND dialog, UINT menu_bar_id, HINSTANCE resources) {
  SHINITDLGINFO init{};
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = dialog;
  init.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN | SHIDIF_SIZEDLGFULLSCREEN;
  SHInitDialog(&init);
  SHMENUBARINFO bar{};
  bar.cbSize = sizeof(bar);
  bar.hwndParent = dialog;
  bar.dwFlags = SHCMBF_HMENU;
  bar.nToolBarId = menu_bar_id;
  bar.hInstRes = resources;
  SHCreateMenuBar(&bar);
}
