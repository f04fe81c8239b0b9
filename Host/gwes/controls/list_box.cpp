// The list box: items with texts and data, single or multiple selection, keys that move the
// selection; the visible rows drawn with the selected ones highlighted.
#include "gwes/controls/control_painting.h"
#include "gwes/controls/string_list.h"
#include "gwes/internal/controls.h"

#include <algorithm>

namespace host::gwes {
namespace {

struct ListBox {
  explicit ListBox(DWORD style)
      : items((style & LBS_SORT) != 0), multiple((style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0),
        notify((style & LBS_NOTIFY) != 0), wants_keys((style & LBS_WANTKEYBOARDINPUT) != 0) {}
  StringList items;
  bool multiple;
  bool notify;
  bool wants_keys;
  int current = -1;  // the selection (single) or the focus item (multiple)
  int top = 0;
  int item_height = 16;
  int horizontal_extent = 0;  // pixels the rows may be scrolled across
};

int visible_rows(HWND hwnd, const ListBox& box) {
  RECT client;
  GetClientRect(hwnd, &client);
  return std::max(1, static_cast<int>(client.bottom / box.item_height));
}

// An item's row in the client area; above or below the view when the item is not shown.
RECT item_rect(HWND hwnd, const ListBox& box, int index) {
  RECT client;
  GetClientRect(hwnd, &client);
  int y = (index - box.top) * box.item_height;
  return {0, y, client.right, y + box.item_height};
}

// Marks an item's row for painting (a row out of view marks nothing).
void invalidate_item(HWND hwnd, const ListBox& box, int index) {
  if (!box.items.valid(index)) return;
  RECT row = item_rect(hwnd, box, index);
  InvalidateRect(hwnd, &row, TRUE);
}

// A new selection repaints only the rows whose look changed: the old and the new item (and in a
// list of several selections each item that lost its selection). When the view moves to show
// the new item, the rows still in view are moved on the screen and only the uncovered ones paint.
void select(HWND hwnd, ListBox& box, int index, bool by_user) {
  if (box.items.count() == 0) return;
  index = std::clamp(index, 0, box.items.count() - 1);
  int previous = box.current;
  int previous_top = box.top;
  bool changed = index != previous;
  box.current = index;
  int rows = visible_rows(hwnd, box);
  if (index < box.top) box.top = index;
  if (index >= box.top + rows) box.top = index - rows + 1;
  bool scrolled = box.top != previous_top;
  if (scrolled)
    ScrollWindowEx(hwnd, 0, (previous_top - box.top) * box.item_height, nullptr, nullptr, nullptr,
                   nullptr, SW_INVALIDATE | SW_ERASE);
  if (box.multiple) {
    for (int i = 0; i < box.items.count(); ++i) {
      bool now = i == index;
      if (box.items.at(i).selected != now) invalidate_item(hwnd, box, i);
      box.items.at(i).selected = now;
    }
  }
  invalidate_item(hwnd, box, previous);
  invalidate_item(hwnd, box, index);
  if (changed && by_user && box.notify) notify_parent(hwnd, LBN_SELCHANGE);
}

LRESULT parent_key_answer(HWND hwnd, const ListBox& box, WPARAM key) {
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return -1;
  WPARAM key_and_caret = MAKEWPARAM(static_cast<WORD>(key), static_cast<WORD>(box.current));
  return static_cast<int>(SendMessageW(parent, WM_VKEYTOITEM, key_and_caret, reinterpret_cast<LPARAM>(hwnd)));
}

LRESULT handle_key(HWND hwnd, ListBox& box, WPARAM key) {
  int rows = visible_rows(hwnd, box);
  int at = box.current;
  switch (key) {
    case VK_DOWN: at = at < 0 ? 0 : at + 1; break;
    case VK_UP: at = at < 0 ? 0 : at - 1; break;
    case VK_HOME: at = 0; break;
    case VK_END: at = box.items.count() - 1; break;
    case VK_NEXT: at = at < 0 ? 0 : at + rows - 1; break;
    case VK_PRIOR: at = at < 0 ? 0 : at - rows + 1; break;
    default: return 0;
  }
  select(hwnd, box, at, true);
  return 0;
}

LRESULT selection_message(HWND hwnd, ListBox& box, UINT message, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  switch (message) {
    case LB_SETCURSEL:
      if (box.multiple) return LB_ERR;
      if (!box.items.valid(index)) {
        box.current = -1;
        return index == -1 ? 0 : LB_ERR;
      }
      select(hwnd, box, index, false);
      return index;
    case LB_GETCURSEL:
      return box.current;
    case LB_SETSEL: {
      int item = static_cast<int>(lParam);
      if (!box.multiple) return LB_ERR;
      if (item == -1) {
        for (int i = 0; i < box.items.count(); ++i) box.items.at(i).selected = wParam != 0;
        return 0;
      }
      if (!box.items.valid(item)) return LB_ERR;
      box.items.at(item).selected = wParam != 0;
      box.current = item;
      return 0;
    }
    case LB_GETSEL:
      if (!box.items.valid(index)) return LB_ERR;
      return box.multiple ? box.items.at(index).selected : index == box.current;
    case LB_GETSELCOUNT: {
      if (!box.multiple) return LB_ERR;
      int n = 0;
      for (int i = 0; i < box.items.count(); ++i) n += box.items.at(i).selected;
      return n;
    }
    case LB_GETSELITEMS: {
      if (!box.multiple) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      for (int i = 0; i < box.items.count() && n < index; ++i)
        if (box.items.at(i).selected) out[n++] = i;
      return n;
    }
    case LB_GETCARETINDEX: return box.current;
    case LB_SETCARETINDEX:
      if (!box.items.valid(index)) return LB_ERR;
      box.current = index;
      return 0;
  }
  return LB_ERR;
}

LRESULT item_message(HWND hwnd, ListBox& box, UINT message, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  switch (message) {
    case LB_ADDSTRING: {
      int at = box.items.add(text_from(lParam), box.current);
      InvalidateRect(hwnd, nullptr, TRUE);
      return at;
    }
    case LB_INSERTSTRING: {
      int at = box.items.insert(index, text_from(lParam), box.current);
      return at < 0 ? LB_ERR : at;
    }
    case LB_DELETESTRING:
      if (!box.items.remove(index, box.current)) return LB_ERR;
      return box.items.count();
    case LB_RESETCONTENT:
      box.items.clear();
      box.current = -1;
      box.top = 0;
      return 0;
    case LB_GETCOUNT: return box.items.count();
    case LB_GETTEXT: return box.items.copy_text(index, reinterpret_cast<LPWSTR>(lParam));
    case LB_GETTEXTLEN: return box.items.valid(index) ? static_cast<LRESULT>(box.items.at(index).text.size()) : LB_ERR;
    case LB_FINDSTRING: return box.items.find(index, text_from(lParam), false);
    case LB_FINDSTRINGEXACT: return box.items.find(index, text_from(lParam), true);
    case LB_SELECTSTRING: {
      int found = box.items.find(index, text_from(lParam), false);
      if (found >= 0) select(hwnd, box, found, false);
      return found;
    }
    case LB_GETITEMDATA: return box.items.valid(index) ? box.items.at(index).data : LB_ERR;
    case LB_SETITEMDATA:
      if (!box.items.valid(index)) return LB_ERR;
      box.items.at(index).data = lParam;
      return 0;
    case LB_GETTOPINDEX: return box.top;
    case LB_SETTOPINDEX:
      if (!box.items.valid(index)) return LB_ERR;
      box.top = index;
      return 0;
    case LB_GETITEMHEIGHT: return box.item_height;
    case LB_SETITEMHEIGHT:
      if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
      box.item_height = LOWORD(lParam);
      return 0;
    case LB_GETITEMRECT: {
      if (!box.items.valid(index)) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = item_rect(hwnd, box, index);
      return 1;
    }
  }
  return selection_message(hwnd, box, message, wParam, lParam);
}

}  // namespace

LRESULT list_box_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ListBox* box = control_state<ListBox>(hwnd);
  switch (message) {
    case WM_CREATE:
      SetWindowLongW(hwnd, 0, reinterpret_cast<LONG>(new ListBox(GetWindowLongW(hwnd, GWL_STYLE))));
      return 0;
    case WM_DESTROY:
      delete box;
      SetWindowLongW(hwnd, 0, 0);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_GETFONT: return control_font_message(hwnd, message, wParam, lParam);
    case WM_SETFONT:
      // Rows are as high as a line of the font with a pixel above and below.
      if (box) box->item_height = font_line_height(reinterpret_cast<HFONT>(wParam)) + 2;
      return control_font_message(hwnd, message, wParam, lParam);
    case WM_PAINT:
      paint_list_box(hwnd);
      return 0;
    case WM_SETFOCUS:
      if (box && box->notify) notify_parent(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (box && box->notify) notify_parent(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      if (box) select(hwnd, *box, box->top + HIWORD(lParam) / box->item_height, true);
      return 0;
  }
  if (box == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_KEYDOWN) {
    // With LBS_WANTKEYBOARDINPUT the parent sees the key first: -2 means it handled it, -1
    // lets the list box act, and 0 or more moves the caret to that item.
    if (box->wants_keys) {
      LRESULT answer = parent_key_answer(hwnd, *box, wParam);
      if (answer == -2) return 0;
      if (answer >= 0) {
        select(hwnd, *box, static_cast<int>(answer), true);
        return 0;
      }
    }
    return handle_key(hwnd, *box, wParam);
  }
  if (message == LB_SETHORIZONTALEXTENT) {
    box->horizontal_extent = static_cast<int>(wParam);
    return 0;
  }
  if (message == LB_GETHORIZONTALEXTENT) return box->horizontal_extent;
  if (message == WM_CHAR) {
    int found = box->items.find(box->current, std::u16string(1, static_cast<char16_t>(wParam)), false);
    if (found >= 0) select(hwnd, *box, found, true);
    return 0;
  }
  if (message >= LB_ADDSTRING && message <= LB_FINDSTRINGEXACT)
    return item_message(hwnd, *box, message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace host::gwes
