// The combo box: a list of items with one selected, shown as the control's text. Drop-down
// and simple styles edit the text in an edit child; a drop-down list only selects.
#include "gwes/controls/control_painting.h"
#include "gwes/controls/string_list.h"
#include "gwes/internal/controls.h"

#include <algorithm>

namespace host::gwes {
namespace {

constexpr int edit_id = 1001;

struct ComboBox {
  explicit ComboBox(DWORD style) : items((style & CBS_SORT) != 0) {}
  StringList items;
  int current = -1;
  bool dropped = false;
};

bool has_edit(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & 3) != CBS_DROPDOWNLIST; }

void show_selection(HWND hwnd, ComboBox& box) {
  std::u16string text = box.items.valid(box.current) ? box.items.at(box.current).text : u"";
  DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (HWND edit = GetDlgItem(hwnd, edit_id)) SetWindowTextW(edit, text.c_str());
  InvalidateRect(hwnd, nullptr, TRUE);
}

void select(HWND hwnd, ComboBox& box, int index, bool by_user) {
  if (box.items.count() == 0) return;
  index = std::clamp(index, 0, box.items.count() - 1);
  bool changed = index != box.current;
  box.current = index;
  show_selection(hwnd, box);
  // A selection the user makes is one to process (CBN_SELENDOK) before it is a change.
  if (by_user) notify_parent(hwnd, CBN_SELENDOK);
  if (changed && by_user) notify_parent(hwnd, CBN_SELCHANGE);
}

LRESULT list_message(HWND hwnd, ComboBox& box, UINT message, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  switch (message) {
    case CB_ADDSTRING: {
      int at = box.items.add(text_from(lParam), box.current);
      return at;
    }
    case CB_INSERTSTRING: {
      int at = box.items.insert(index, text_from(lParam), box.current);
      return at < 0 ? CB_ERR : at;
    }
    case CB_DELETESTRING:
      if (!box.items.remove(index, box.current)) return CB_ERR;
      return box.items.count();
    case CB_RESETCONTENT:
      box.items.clear();
      box.current = -1;
      show_selection(hwnd, box);
      return CB_OKAY;
    case CB_GETCOUNT: return box.items.count();
    case CB_GETCURSEL: return box.current;
    case CB_SETCURSEL:
      if (!box.items.valid(index)) {
        box.current = -1;
        show_selection(hwnd, box);
        return CB_ERR;
      }
      select(hwnd, box, index, false);
      return index;
    case CB_GETLBTEXT: return box.items.copy_text(index, reinterpret_cast<LPWSTR>(lParam));
    case CB_GETLBTEXTLEN: return box.items.valid(index) ? static_cast<LRESULT>(box.items.at(index).text.size()) : CB_ERR;
    case CB_FINDSTRING: return box.items.find(index, text_from(lParam), false);
    case CB_FINDSTRINGEXACT: return box.items.find(index, text_from(lParam), true);
    case CB_SELECTSTRING: {
      int found = box.items.find(index, text_from(lParam), false);
      if (found >= 0) select(hwnd, box, found, false);
      return found;
    }
    case CB_GETITEMDATA: return box.items.valid(index) ? box.items.at(index).data : CB_ERR;
    case CB_SETITEMDATA:
      if (!box.items.valid(index)) return CB_ERR;
      box.items.at(index).data = lParam;
      return CB_OKAY;
    case CB_SHOWDROPDOWN:
      if (box.dropped != (wParam != 0)) notify_parent(hwnd, wParam ? CBN_DROPDOWN : CBN_CLOSEUP);
      box.dropped = wParam != 0;
      return TRUE;
    case CB_GETDROPPEDSTATE: return box.dropped;
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
    case CB_LIMITTEXT: {
      HWND edit = GetDlgItem(hwnd, edit_id);
      if (edit == nullptr) return CB_ERR;
      if (message == CB_GETEDITSEL) return SendMessageW(edit, EM_GETSEL, wParam, lParam);
      if (message == CB_SETEDITSEL)
        SendMessageW(edit, EM_SETSEL, LOWORD(lParam), static_cast<SHORT>(HIWORD(lParam)));
      else
        SendMessageW(edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    }
  }
  return CB_ERR;
}

// A drop-down box given the height of its dropped list (as a dialog template gives it) shows
// only its closed field: the line of its font with a margin. The list itself is not drawn
// open, so a taller window would stand over the controls below it.
void keep_closed_height(HWND hwnd) {
  if ((GetWindowLongW(hwnd, GWL_STYLE) & 3) == CBS_SIMPLE) return;
  // The line of the box's font, else of the system font.
  int line = HIWORD(GetDialogBaseUnits());
  if (HDC dc = GetDC(hwnd)) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ before = font != nullptr ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) line = metrics.tmHeight;
    if (before != nullptr) SelectObject(dc, before);
    ReleaseDC(hwnd, dc);
  }
  int closed = line + 6;
  RECT r;
  GetWindowRect(hwnd, &r);
  if (r.bottom - r.top > 2 * closed)
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, closed, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void create(HWND hwnd) {
  SetWindowLongW(hwnd, 0, reinterpret_cast<LONG>(new ComboBox(GetWindowLongW(hwnd, GWL_STYLE))));
  if (!has_edit(hwnd)) return;
  RECT client;
  GetClientRect(hwnd, &client);
  CreateWindowExW(0, u"edit", u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_COMBOBOX, 0, 0, client.right,
                  std::min<LONG>(client.bottom, 20), hwnd, reinterpret_cast<HMENU>(edit_id), nullptr, nullptr);
}

}  // namespace

LRESULT combo_box_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboBox* box = control_state<ComboBox>(hwnd);
  switch (message) {
    case WM_CREATE:
      create(hwnd);
      keep_closed_height(hwnd);
      return 0;
    case WM_DESTROY:
      delete box;
      SetWindowLongW(hwnd, 0, 0);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_GETFONT: return control_font_message(hwnd, message, wParam, lParam);
    case WM_SETFONT: {
      if (HWND edit = GetDlgItem(hwnd, edit_id)) SendMessageW(edit, message, wParam, lParam);
      LRESULT result = control_font_message(hwnd, message, wParam, lParam);
      keep_closed_height(hwnd);
      return result;
    }
    case WM_PAINT:
      paint_combo_box(hwnd);
      return 0;
    case WM_SETFOCUS:
      if (HWND edit = GetDlgItem(hwnd, edit_id)) SetFocus(edit);
      InvalidateRect(hwnd, nullptr, FALSE);
      notify_parent(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      // A click anywhere on the box focuses it (its edit, when it has one, through WM_SETFOCUS).
      SetFocus(hwnd);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      notify_parent(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == edit_id && HIWORD(wParam) == EN_CHANGE) notify_parent(hwnd, CBN_EDITCHANGE);
      return 0;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      if (HWND edit = GetDlgItem(hwnd, edit_id)) return SendMessageW(edit, message, wParam, lParam);
      break;
  }
  if (box == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_KEYDOWN) {
    if (wParam == VK_DOWN) select(hwnd, *box, box->current + 1, true);
    if (wParam == VK_UP) select(hwnd, *box, std::max(box->current - 1, 0), true);
    return 0;
  }
  if (message >= CB_GETEDITSEL && message <= CB_FINDSTRINGEXACT) return list_message(hwnd, *box, message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace host::gwes
