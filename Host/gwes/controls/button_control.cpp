// The button: push buttons, check boxes (two and three states) and radio buttons. Its state
// (check, pushed, focus as BST_* bits) is the window's first extra word.
#include "gwes/controls/control_painting.h"
#include "gwes/internal/controls.h"

namespace host::gwes {
namespace {

DWORD kind_of(HWND hwnd) { return GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK; }
LONG state_of(HWND hwnd) { return GetWindowLongW(hwnd, 0); }
void set_state(HWND hwnd, LONG state) {
  SetWindowLongW(hwnd, 0, state);
  InvalidateRect(hwnd, nullptr, FALSE);
}

bool is_radio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

// An automatic radio button unchecks the other radio buttons of its group.
void uncheck_group(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  HWND first = hwnd;
  for (HWND w = hwnd; w && !(GetWindowLongW(w, GWL_STYLE) & WS_GROUP);) {
    HWND before = GetWindow(w, GW_HWNDPREV);
    if (before == nullptr) break;
    first = w = before;
  }
  for (HWND w = first; w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w != first && (GetWindowLongW(w, GWL_STYLE) & WS_GROUP)) break;
    if (w != hwnd && GetParent(w) == parent && is_radio(kind_of(w)))
      SendMessageW(w, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void click(HWND hwnd) {
  DWORD kind = kind_of(hwnd);
  LONG check = state_of(hwnd) & 3;
  if (kind == BS_AUTOCHECKBOX) SendMessageW(hwnd, BM_SETCHECK, check ? BST_UNCHECKED : BST_CHECKED, 0);
  if (kind == BS_AUTO3STATE) SendMessageW(hwnd, BM_SETCHECK, (check + 1) % 3, 0);
  if (kind == BS_AUTORADIOBUTTON) {
    SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
    uncheck_group(hwnd);
  }
  notify_parent(hwnd, BN_CLICKED);
}

LRESULT dialog_code(DWORD kind) {
  if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (is_radio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  return kind == BS_GROUPBOX ? DLGC_STATIC : DLGC_BUTTON;
}

}  // namespace

LRESULT button_control_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LONG state = state_of(hwnd);
  switch (message) {
    case WM_SETFONT:
    case WM_GETFONT: return control_font_message(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE: return dialog_code(kind_of(hwnd));
    case WM_PAINT:
      paint_button(hwnd);
      return 0;
    case WM_SETTEXT: {
      // A new label is drawn: the button's whole face, as its text may have grown or shrunk.
      LRESULT done = DefWindowProcW(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return done;
    }
    case BM_GETCHECK: return state & 3;
    case BM_SETCHECK: {
      DWORD kind = kind_of(hwnd);
      bool three = kind == BS_3STATE || kind == BS_AUTO3STATE;
      LONG check = static_cast<LONG>(wParam) & 3;
      if (check == BST_INDETERMINATE && !three) check = BST_CHECKED;
      set_state(hwnd, (state & ~3) | check);
      return 0;
    }
    case BM_GETSTATE: return state;
    case BM_SETSTATE:
      set_state(hwnd, wParam ? (state | BST_PUSHED) : (state & ~BST_PUSHED));
      return 0;
    case BM_SETSTYLE:
      SetWindowLongW(hwnd, GWL_STYLE, (GetWindowLongW(hwnd, GWL_STYLE) & ~0xFFFF) | LOWORD(wParam));
      return 0;
    case BM_CLICK:
      click(hwnd);
      return 0;
    case WM_SETFOCUS:
      set_state(hwnd, state | BST_FOCUS);
      if (GetWindowLongW(hwnd, GWL_STYLE) & BS_NOTIFY) notify_parent(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      set_state(hwnd, state & ~(BST_FOCUS | BST_PUSHED));
      if (GetWindowLongW(hwnd, GWL_STYLE) & BS_NOTIFY) notify_parent(hwnd, BN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) set_state(hwnd, state | BST_PUSHED);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && (state & BST_PUSHED)) {
        set_state(hwnd, state & ~BST_PUSHED);
        click(hwnd);
      }
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      set_state(hwnd, state_of(hwnd) | BST_PUSHED);
      return 0;
    case WM_LBUTTONUP:
      if (state & BST_PUSHED) {
        set_state(hwnd, state & ~BST_PUSHED);
        click(hwnd);
      }
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace host::gwes
