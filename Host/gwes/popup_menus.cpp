// TrackPopupMenuEx: no menu is drawn; the item chosen comes from the script of
// host/popup_menu_script.h.
#include <host/popup_menu_script.h>

#include "gwes/internal/answer_script.h"

namespace host {
namespace {

AnswerScript<UINT, PopupMenuCall>& script() {
  static auto* s = new AnswerScript<UINT, PopupMenuCall>;
  return *s;
}

}  // namespace

void script_popup_menu_choices(const std::vector<UINT>& choices) { script().set(choices); }

std::vector<PopupMenuCall> take_popup_menu_calls() { return script().take_calls(); }

}  // namespace host

extern "C" BOOL WINAPI TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS) {
  using namespace host;
  if (hMenu == nullptr || GetMenuItemCount(hMenu) < 0 || hwnd == nullptr || !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UINT chosen = script().next(0);
  script().record({hMenu, uFlags, x, y, hwnd, chosen});
  if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen != 0) PostMessageW(hwnd, WM_COMMAND, chosen, 0);
  return TRUE;
}
