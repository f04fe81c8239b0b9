// The up-down control: a position in a range that the arrow keys step, shown in its buddy.
// With a list box as its buddy it is the phone's spinner: a step moves the list's selection,
// and the list tells its parent as if the user had chosen there.
#include "gwes/internal/controls.h"

#include <commctrl.h>

#include <string>

namespace host::gwes {
namespace {

struct UpDown {
  explicit UpDown(DWORD style_bits) : style(style_bits) {}
  DWORD style;
  HWND buddy = nullptr;
  int lower = 0;
  int upper = 100;
  int position = 0;
};

UpDown* state_of(HWND hwnd) { return reinterpret_cast<UpDown*>(GetWindowLongW(hwnd, 0)); }

bool buddy_is_list_box(const UpDown& spin) {
  WCHAR name[16] = {};
  return spin.buddy != nullptr && GetClassNameW(spin.buddy, name, 16) > 0 && std::u16string(name) == u"listbox";
}

void show_position(UpDown& spin) {
  if (spin.buddy == nullptr) return;
  if (buddy_is_list_box(spin)) {
    SendMessageW(spin.buddy, LB_SETCURSEL, spin.position, 0);
    return;
  }
  if (!(spin.style & UDS_SETBUDDYINT)) return;
  std::string digits = std::to_string(spin.position);
  SetWindowTextW(spin.buddy, std::u16string(digits.begin(), digits.end()).c_str());
}

int clamp_position(const UpDown& spin, int position) {
  int low = spin.lower < spin.upper ? spin.lower : spin.upper;
  int high = spin.lower < spin.upper ? spin.upper : spin.lower;
  if (position < low) return (spin.style & UDS_WRAP) ? high : low;
  if (position > high) return (spin.style & UDS_WRAP) ? low : high;
  return position;
}

// One step by the user: the parent may refuse it (UDN_DELTAPOS answering non-zero).
void step(HWND hwnd, UpDown& spin, int delta) {
  if (buddy_is_list_box(spin)) {
    spin.lower = 0;
    spin.upper = static_cast<int>(SendMessageW(spin.buddy, LB_GETCOUNT, 0, 0)) - 1;
    if (spin.upper < 0) return;
    spin.position = static_cast<int>(SendMessageW(spin.buddy, LB_GETCURSEL, 0, 0));
  }
  NMUPDOWN change{};
  change.hdr.hwndFrom = hwnd;
  change.hdr.idFrom = static_cast<UINT>(GetDlgCtrlID(hwnd));
  change.hdr.code = UDN_DELTAPOS;
  change.iPos = spin.position;
  change.iDelta = delta;
  HWND parent = GetParent(hwnd);
  if (parent != nullptr && SendMessageW(parent, WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change)) != 0)
    return;
  int moved = clamp_position(spin, spin.position + change.iDelta);
  if (moved == spin.position) return;
  spin.position = moved;
  show_position(spin);
  if (buddy_is_list_box(spin)) notify_parent(spin.buddy, LBN_SELCHANGE);
}

}  // namespace

LRESULT up_down_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  UpDown* spin = state_of(hwnd);
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      auto* made = new UpDown(static_cast<DWORD>(create->style));
      SetWindowLongW(hwnd, 0, reinterpret_cast<LONG>(made));
      // The window made just before this one, when asked for.
      if (made->style & UDS_AUTOBUDDY) made->buddy = GetWindow(hwnd, GW_HWNDPREV);
      return 0;
    }
    case WM_DESTROY:
      delete spin;
      SetWindowLongW(hwnd, 0, 0);
      return 0;
  }
  if (spin == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  bool horizontal = (spin->style & UDS_HORZ) != 0;
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (wParam == static_cast<WPARAM>(horizontal ? VK_RIGHT : VK_UP)) step(hwnd, *spin, 1);
      if (wParam == static_cast<WPARAM>(horizontal ? VK_LEFT : VK_DOWN)) step(hwnd, *spin, -1);
      return 0;
    case UDM_SETBUDDY: {
      HWND before = spin->buddy;
      spin->buddy = reinterpret_cast<HWND>(wParam);
      return reinterpret_cast<LRESULT>(before);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(spin->buddy);
    case UDM_SETRANGE:
      spin->upper = static_cast<short>(LOWORD(lParam));
      spin->lower = static_cast<short>(HIWORD(lParam));
      return 0;
    case UDM_GETRANGE: return MAKELONG(spin->upper, spin->lower);
    case UDM_SETRANGE32:
      spin->lower = static_cast<int>(wParam);
      spin->upper = static_cast<int>(lParam);
      return 0;
    case UDM_GETRANGE32:
      if (wParam != 0) *reinterpret_cast<int*>(wParam) = spin->lower;
      if (lParam != 0) *reinterpret_cast<int*>(lParam) = spin->upper;
      return 0;
    case UDM_SETPOS: {
      int before = spin->position;
      spin->position = clamp_position(*spin, static_cast<short>(LOWORD(lParam)));
      show_position(*spin);
      return before;
    }
    case UDM_GETPOS: return MAKELONG(static_cast<WORD>(spin->position), 0);
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace host::gwes
