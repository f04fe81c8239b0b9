// SHRecognizeGesture: a tap is a tap-and-hold when the calling thread's queue holds no
// left-button release before the hold time has passed.
#include <windows.h>

#include <aygshell.h>

namespace {

constexpr DWORD HOLD_MS = 500;
constexpr DWORD LONG_HOLD_MS = 1000;
constexpr DWORD STEP_MS = 10;

bool lifted_within(DWORD hold_ms) {
  DWORD waited = 0;
  while (true) {
    MSG message;
    if (PeekMessageW(&message, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE)) return true;
    if (waited >= hold_ms) return false;
    Sleep(STEP_MS);
    waited += STEP_MS;
  }
}

}  // namespace

extern "C" DWORD WINAPI SHRecognizeGesture(SHRGINFO* shrg) {
  if (shrg == nullptr || shrg->cbSize != sizeof(SHRGINFO) || !IsWindow(shrg->hwndClient)) return 0;
  if (lifted_within((shrg->dwFlags & SHRG_LONGDELAY) ? LONG_HOLD_MS : HOLD_MS)) return 0;
  if (shrg->dwFlags & SHRG_RETURNCMD) return GN_CONTEXTMENU;
  HWND target = (shrg->dwFlags & SHRG_NOTIFYPARENT) ? GetParent(shrg->hwndClient) : shrg->hwndClient;
  if (target == nullptr) return 0;
  NMRGINFO info{};
  info.hdr.hwndFrom = shrg->hwndClient;
  info.hdr.idFrom = static_cast<UINT>(GetDlgCtrlID(shrg->hwndClient));
  info.hdr.code = GN_CONTEXTMENU;
  info.ptAction = shrg->ptDown;
  return static_cast<DWORD>(SendMessageW(target, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info)));
}
