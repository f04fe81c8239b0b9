// Controls tell their parent about events with WM_COMMAND.
#include "gwes/internal/controls.h"

namespace host::gwes {

void notify_parent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent == nullptr) return;
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

}  // namespace host::gwes
