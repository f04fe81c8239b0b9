// TrackPopupMenuEx: no menu is drawn; the item chosen comes from the script of
// host/popup_menu_script.h.
#include <host/popup_menu_script.h>

#include "kernel/internal/recorder.h"

#include <deque>
#include <mutex>

namespace host {
namespace {

struct Script {
  std::mutex lock;
  std::deque<UINT> choices;
  Recorder<PopupMenuCall> calls;
};

Script& script() {
  static auto* s = new Script;
  return *s;
}

UINT next_choice() {
  std::lock_guard guard(script().lock);
  if (script().choices.empty()) return 0;
  UINT chosen = script().choices.front();
  script().choices.pop_front();
  return chosen;
}

}  // namespace

void script_popup_menu_choices(const std::vector<UINT>& choices) {
  std::lock_guard guard(script().lock);
  script().choices.assign(choices.begin(), choices.end());
}

std::vector<PopupMenuCall> take_popup_menu_calls() { return script().calls.take(); }

}  // namespace host

extern "C" BOOL WINAPI TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS) {
  using namespace host;
  if (hMenu == nullptr || GetMenuItemCount(hMenu) < 0 || hwnd == nullptr || !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UINT chosen = next_choice();
  script().calls.add({hMenu, uFlags, x, y, hwnd, chosen});
  if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen != 0) PostMessageW(hwnd, WM_COMMAND, chosen, 0);
  return TRUE;
}
