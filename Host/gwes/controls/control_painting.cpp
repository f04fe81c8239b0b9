// Painting of the static, button, list box and combo box controls.
#include "gwes/controls/control_painting.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace host::gwes {
namespace {

constexpr int check_box_size = 13;
constexpr int check_text_gap = 4;
constexpr int text_indent = 2;

DWORD style_of(HWND control) { return static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)); }

std::u16string window_text(HWND control) {
  int length = GetWindowTextLengthW(control);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
  return text;
}

// A device context for the whole client area, handed back at the end of the scope.
class PaintScope {
 public:
  explicit PaintScope(HWND control) : control_(control) {
    font_.emplace(control, BeginPaint(control, &paint_));
    GetClientRect(control, &client_);
  }
  ~PaintScope() {
    font_.reset();
    EndPaint(control_, &paint_);
  }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC dc() const { return paint_.hdc; }
  const RECT& client() const { return client_; }
  const RECT& asked() const { return paint_.rcPaint; }  // the area to paint

 private:
  HWND control_;
  PAINTSTRUCT paint_{};
  std::optional<FontInDc> font_;
  RECT client_{};
};

void frame(HDC dc, const RECT& r) { FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); }

void fill_system(HDC dc, const RECT& r, int colour) { FillRect(dc, &r, GetSysColorBrush(colour)); }

void draw_text(HDC dc, const std::u16string& text, RECT r, UINT format) {
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

bool is_check_box(DWORD kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool is_radio_button(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

// The window-symbol font at the size of the box.
HFONT symbol_font(int size) {
  LOGFONTW logical{};
  logical.lfHeight = size;
  logical.lfCharSet = SYMBOL_CHARSET;
  const WCHAR face[] = u"Marlett";
  std::copy(std::begin(face), std::end(face), logical.lfFaceName);
  return CreateFontIndirectW(&logical);
}

struct SymbolLayer {
  WCHAR glyph;
  int colour;  // system colour index
};

// A check box is drawn as the platform draws it, in layers of the window-symbol font one over
// the other: its frame as four layers (shadow, highlight, dark shadow, light), then its check
// mark (grey in the third state) or, unchecked, its interior. Programs that read the screen tell
// a drawn check box and its state from these layers; a mark counts as the box's own only right
// after the four frame layers, so a checked box has no interior layer under it.
std::vector<SymbolLayer> check_box_layers(LONG check) {
  std::vector<SymbolLayer> layers{
      {u'c', COLOR_BTNSHADOW}, {u'd', COLOR_BTNHIGHLIGHT}, {u'e', COLOR_3DDKSHADOW}, {u'f', COLOR_3DLIGHT}};
  if (check == BST_CHECKED) layers.push_back({u'b', COLOR_WINDOWTEXT});
  else if (check == BST_INDETERMINATE) layers.push_back({u'b', COLOR_GRAYTEXT});
  else layers.push_back({u'g', COLOR_WINDOW});
  return layers;
}

void draw_check_box(HDC dc, const RECT& box, LONG check) {
  HFONT font = symbol_font(box.bottom - box.top);
  HGDIOBJ old_font = SelectObject(dc, font);
  COLORREF old_colour = GetTextColor(dc);
  int old_mode = SetBkMode(dc, TRANSPARENT);
  for (const SymbolLayer& layer : check_box_layers(check)) {
    SetTextColor(dc, GetSysColor(layer.colour));
    ExtTextOutW(dc, box.left, box.top, 0, nullptr, &layer.glyph, 1, nullptr);
  }
  SetBkMode(dc, old_mode);
  SetTextColor(dc, old_colour);
  SelectObject(dc, old_font);
  DeleteObject(font);
}

// The round mark of a radio button, filled when checked.
void draw_radio_mark(HDC dc, const RECT& box, LONG check) {
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ old_brush = SelectObject(dc, GetSysColorBrush(COLOR_WINDOW));
  Ellipse(dc, box.left, box.top, box.right, box.bottom);
  if (check == BST_CHECKED) {
    SelectObject(dc, GetSysColorBrush(COLOR_WINDOWTEXT));
    Ellipse(dc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
  }
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
}

void paint_push_button(const PaintScope& paint, HWND control, DWORD kind, LONG state) {
  HDC dc = paint.dc();
  RECT face = paint.client();
  FillRect(dc, &face, control_colours(control, dc, WM_CTLCOLORBTN));
  frame(dc, face);
  if (kind == BS_DEFPUSHBUTTON) {
    RECT inner{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    frame(dc, inner);
  }
  draw_text(dc, window_text(control), face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT inside{face.left + 3, face.top + 3, face.right - 3, face.bottom - 3};
  if (state & BST_PUSHED) InvertRect(dc, &inside);
  if (state & BST_FOCUS) DrawFocusRect(dc, &inside);
}

void paint_group_box(const PaintScope& paint, HWND control) {
  HDC dc = paint.dc();
  RECT all = paint.client();
  FillRect(dc, &all, control_colours(control, dc, WM_CTLCOLORSTATIC));
  int half_line = control_line_height(dc) / 2;
  RECT border{all.left, all.top + half_line, all.right, all.bottom};
  frame(dc, border);
  std::u16string text = window_text(control);
  if (text.empty()) return;
  RECT label{all.left + 6, all.top, all.right - 6, all.top + 2 * half_line};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_CALCRECT | DT_SINGLELINE);
  label.left -= 2;
  label.right += 2;
  FillRect(dc, &label, control_colours(control, dc, WM_CTLCOLORSTATIC));
  draw_text(dc, text, label, DT_CENTER | DT_SINGLELINE);
}

void paint_check_or_radio(const PaintScope& paint, HWND control, DWORD kind, LONG state) {
  HDC dc = paint.dc();
  RECT all = paint.client();
  FillRect(dc, &all, control_colours(control, dc, WM_CTLCOLORSTATIC));
  int top = (all.bottom - all.top - check_box_size) / 2;
  RECT box{all.left, top, all.left + check_box_size, top + check_box_size};
  if (is_radio_button(kind))
    draw_radio_mark(dc, box, state & 3);
  else
    draw_check_box(dc, box, state & 3);
  std::u16string text = window_text(control);
  RECT label{box.right + check_text_gap, all.top, all.right, all.bottom};
  draw_text(dc, text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if ((state & BST_FOCUS) && !text.empty()) {
    RECT extent = label;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_SINGLELINE);
    int height = extent.bottom - extent.top;
    RECT focus{extent.left - 1, (all.bottom - height) / 2 - 1, extent.right + 1, (all.bottom + height) / 2 + 1};
    DrawFocusRect(dc, &focus);
  }
}

std::u16string list_item_text(HWND control, UINT length_message, UINT text_message, int index) {
  LRESULT length = SendMessageW(control, length_message, index, 0);
  if (length < 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  LRESULT copied = SendMessageW(control, text_message, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied < 0 ? 0 : static_cast<size_t>(copied));
  return text;
}

bool list_item_selected(HWND control, int index, bool multiple) {
  if (multiple) return SendMessageW(control, LB_GETSEL, index, 0) > 0;
  return SendMessageW(control, LB_GETCURSEL, 0, 0) == index;
}

// One row of a list: highlighted in the system's highlight colours when selected.
void draw_list_row(HDC dc, const RECT& row, const std::u16string& text, bool selected) {
  COLORREF previous = GetTextColor(dc);
  if (selected) {
    fill_system(dc, row, COLOR_HIGHLIGHT);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  RECT label{row.left + text_indent, row.top, row.right, row.bottom};
  draw_text(dc, text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(dc, previous);
}

void draw_down_arrow(HDC dc, const RECT& box) {
  fill_system(dc, box, COLOR_BTNFACE);
  frame(dc, box);
  int middle = (box.left + box.right) / 2;
  int top = (box.top + box.bottom) / 2 - 2;
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  for (int row = 0; row < 4; ++row) {
    MoveToEx(dc, middle - 3 + row, top + row, nullptr);
    LineTo(dc, middle + 4 - row, top + row);
  }
  SelectObject(dc, old_pen);
}

}  // namespace

HBRUSH control_colours(HWND control, HDC dc, UINT message) {
  HWND parent = GetParent(control);
  LRESULT brush = 0;
  if (parent != nullptr) brush = SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  if (brush == 0) brush = DefWindowProcW(control, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  return reinterpret_cast<HBRUSH>(brush);
}

int control_line_height(HDC dc) {
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(dc, &metrics)) return 13;
  return metrics.tmHeight + metrics.tmExternalLeading;
}

void paint_static(HWND control) {
  PaintScope paint(control);
  HDC dc = paint.dc();
  RECT all = paint.client();
  FillRect(dc, &all, control_colours(control, dc, WM_CTLCOLORSTATIC));
  DWORD style = style_of(control);
  UINT format = DT_WORDBREAK | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
  if ((style & 3) == SS_CENTER) format |= DT_CENTER;
  if ((style & 3) == SS_RIGHT) format |= DT_RIGHT;
  draw_text(dc, window_text(control), all, format);
}

// An owner-drawn button is drawn by its parent, whole, with its focus and pushed state.
void ask_parent_to_draw(const PaintScope& paint, HWND control, LONG state) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = ((state & BST_FOCUS) ? ODS_FOCUS : 0) | ((state & BST_PUSHED) ? ODS_SELECTED : 0);
  item.hwndItem = control;
  item.hDC = paint.dc();
  item.rcItem = paint.client();
  SendMessageW(GetParent(control), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void paint_button(HWND control) {
  PaintScope paint(control);
  DWORD kind = style_of(control) & BS_TYPEMASK;
  LONG state = static_cast<LONG>(SendMessageW(control, BM_GETSTATE, 0, 0));
  if (kind == BS_OWNERDRAW)
    ask_parent_to_draw(paint, control, state);
  else if (kind == BS_GROUPBOX)
    paint_group_box(paint, control);
  else if (is_check_box(kind) || is_radio_button(kind))
    paint_check_or_radio(paint, control, kind, state);
  else
    paint_push_button(paint, control, kind, state);
}

// Only the rows that meet the area asked for are drawn.
void paint_list_box(HWND control) {
  PaintScope paint(control);
  HDC dc = paint.dc();
  RECT all = paint.client();
  RECT asked = paint.asked();
  FillRect(dc, &asked, control_colours(control, dc, WM_CTLCOLORLISTBOX));
  bool multiple = (style_of(control) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
  int count = static_cast<int>(SendMessageW(control, LB_GETCOUNT, 0, 0));
  int height = static_cast<int>(SendMessageW(control, LB_GETITEMHEIGHT, 0, 0));
  if (height <= 0) return;
  int first = static_cast<int>(SendMessageW(control, LB_GETTOPINDEX, 0, 0));
  int bottom = std::min(all.bottom, asked.bottom);
  for (int index = first, top = all.top; index < count && top < bottom; ++index, top += height) {
    if (top + height <= asked.top) continue;
    RECT row{all.left, top, all.right, top + height};
    draw_list_row(dc, row, list_item_text(control, LB_GETTEXTLEN, LB_GETTEXT, index),
                  list_item_selected(control, index, multiple));
  }
}

void paint_combo_box(HWND control) {
  PaintScope paint(control);
  HDC dc = paint.dc();
  RECT all = paint.client();
  FillRect(dc, &all, control_colours(control, dc, WM_CTLCOLORLISTBOX));
  frame(dc, all);
  int arrow_width = all.bottom - all.top;
  RECT arrow{all.right - arrow_width, all.top, all.right, all.bottom};
  draw_down_arrow(dc, arrow);
  if ((style_of(control) & 3) != CBS_DROPDOWNLIST) return;  // the edit child shows the text
  RECT field{all.left + 2, all.top + 2, arrow.left - 1, all.bottom - 2};
  draw_list_row(dc, field, window_text(control), GetFocus() == control);
}

}  // namespace host::gwes
