// The page view: draws the laid-out page through the graphics engine (words with ExtTextOutW,
// controls as boxes, the focus and the caret), scrolls with Page Up and Page Down, and passes
// pointer presses and keys on to the document.
#include <compact_dom.h>
#include <host/html_page_view.h>
#include <host/process_local.h>
#include <mshtml.h>

#include "browser/browser.h"
#include "common/app_frame.h"
#include "common/soft_key_bar.h"

namespace browser {
namespace {

constexpr LONG line_step = 16;
constexpr COLORREF text_colour = RGB(0, 0, 0);
constexpr COLORREF link_colour = RGB(0, 0, 192);
constexpr COLORREF button_face = RGB(212, 208, 200);

// Made once in each browser process (a second browser shares the program's image).
HFONT page_font() {
  static auto* font = new ProcessLocal<HFONT>;
  if (font->get() == nullptr) {
    LOGFONTW logical{};
    logical.lfHeight = 16;
    const char16_t face[] = u"Phone Sans";
    std::char_traits<char16_t>::copy(logical.lfFaceName, face, std::char_traits<char16_t>::length(face));
    font->get() = CreateFontIndirectW(&logical);
  }
  return font->get();
}

POINT scroll_position() {
  LONG x = 0, y = 0;
  if (state().document != nullptr) host::html_scroll_position(state().document, &x, &y);
  return POINT{x, y};
}

void draw_text(HDC dc, LONG x, LONG y, const std::u16string& text, COLORREF colour) {
  if (text.empty()) return;
  SetTextColor(dc, colour);
  ExtTextOutW(dc, x, y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

// Text of a field drawn line by line (CR LF apart) inside its box.
void draw_lines(HDC dc, const RECT& box, const std::u16string& text, const std::u16string& separator) {
  LONG y = box.top + 2;
  size_t at = 0;
  while (at <= text.size() && y < box.bottom) {
    size_t end = text.find(separator, at);
    if (end == std::u16string::npos) end = text.size();
    draw_text(dc, box.left + 2, y, text.substr(at, end - at), text_colour);
    y += line_step;
    at = end + separator.size();
  }
}

void draw_box(HDC dc, const RECT& box, COLORREF fill) {
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ previous = SelectObject(dc, brush);
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
  SelectObject(dc, previous);
  DeleteObject(brush);
}

void draw_piece(HDC dc, const host::HtmlPiece& piece, const RECT& box) {
  using K = host::HtmlPieceKind;
  switch (piece.kind) {
    case K::text: draw_text(dc, box.left, box.top, piece.text, piece.link ? link_colour : text_colour); return;
    case K::text_field:
    case K::select_box:
      draw_box(dc, box, RGB(255, 255, 255));
      draw_text(dc, box.left + 2, box.top + 2, piece.text, text_colour);
      break;
    case K::password_field:
      draw_box(dc, box, RGB(255, 255, 255));
      draw_text(dc, box.left + 2, box.top + 2, std::u16string(piece.text.size(), u'*'), text_colour);
      break;
    case K::text_area:
      draw_box(dc, box, RGB(255, 255, 255));
      draw_lines(dc, box, piece.text, u"\r\n");
      break;
    case K::list_box:
      draw_box(dc, box, RGB(255, 255, 255));
      draw_lines(dc, box, piece.text, u"\n");
      break;
    case K::button:
      draw_box(dc, box, button_face);
      draw_text(dc, box.left + 6, box.top + 2, piece.text, text_colour);
      break;
    case K::check_box:
    case K::radio_button:
      draw_box(dc, box, piece.checked ? RGB(0, 0, 0) : RGB(255, 255, 255));
      break;
    case K::image:
      draw_box(dc, box, RGB(224, 224, 224));
      draw_text(dc, box.left + 2, box.top + 2, piece.text, text_colour);
      break;
    case K::rule:
    case K::frame: draw_box(dc, box, RGB(255, 255, 255)); break;
  }
  if (piece.focused) {
    RECT around{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
    DrawFocusRect(dc, &around);
  }
}

bool is_control_piece(host::HtmlPieceKind kind) {
  using K = host::HtmlPieceKind;
  return kind != K::text && kind != K::image && kind != K::rule && kind != K::frame && kind != K::text_area;
}

void paint(HWND view) {
  PAINTSTRUCT paint_info;
  HDC dc = BeginPaint(view, &paint_info);
  RECT client;
  GetClientRect(view, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (state().document != nullptr) {
    HGDIOBJ previous = SelectObject(dc, page_font());
    SetBkMode(dc, TRANSPARENT);
    POINT scroll = scroll_position();
    // The compact flavour shows its form controls (text areas aside) as windows of their own.
    bool controls_are_windows = state().flavour == host::HtmlFlavour::compact;
    // Only what is in view is asked for: the document keeps its pieces indexed by position.
    for (const host::HtmlPiece& piece :
         host::html_page_pieces_in_rows(state().document, client.top + scroll.y, client.bottom + scroll.y)) {
      if (controls_are_windows && is_control_piece(piece.kind)) continue;
      RECT box = piece.box;
      OffsetRect(&box, -scroll.x, -scroll.y);
      draw_piece(dc, piece, box);
    }
    SelectObject(dc, previous);
  }
  EndPaint(view, &paint_info);
}

// The caret follows the focused field of the document while the view has the focus.
void place_caret(HWND view) {
  if (GetFocus() != view) return;
  RECT caret{};
  if (state().document == nullptr || !host::html_caret_rect(state().document, &caret)) {
    HideCaret(view);
    return;
  }
  POINT scroll = scroll_position();
  SetCaretPos(caret.left - scroll.x, caret.top - scroll.y);
  ShowCaret(view);
}

LONG page_height(HWND view) {
  RECT client;
  GetClientRect(view, &client);
  return client.bottom - client.top;
}

void scroll_by(HWND view, LONG dy) {
  POINT scroll = scroll_position();
  scroll_page_to(scroll.x, scroll.y + dy);
  (void)view;
}

bool on_key(HWND view, WPARAM key) {
  IUnknown* document = state().document;
  if (document == nullptr) return false;
  LONG page = page_height(view) - line_step;
  switch (key) {
    case VK_PRIOR: scroll_by(view, -page); return true;
    case VK_NEXT: scroll_by(view, page); return true;
    case VK_TAB:
      if (!host::html_move_focus(document, (GetKeyState(VK_SHIFT) & 0x8000) == 0)) return false;
      // In the compact flavour a control's own window takes the focus.
      if (state().flavour == host::HtmlFlavour::compact) focus_control_window();
      return true;
    case VK_UP:
    case VK_DOWN:
      if (host::html_edit_key(document, key)) return true;
      scroll_by(view, key == VK_UP ? -line_step : line_step);
      return true;
    default: return host::html_edit_key(document, static_cast<UINT>(key));
  }
}

LRESULT CALLBACK page_view_procedure(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paint(view);
      place_caret(view);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTTAB;
    case WM_SETFOCUS:
      CreateCaret(view, nullptr, 2, line_step);
      place_caret(view);
      return 0;
    case WM_KILLFOCUS:
      DestroyCaret();
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(view);
      POINT scroll = scroll_position();
      if (state().document != nullptr)
        host::html_press_at(state().document, static_cast<SHORT>(LOWORD(lParam)) + scroll.x,
                            static_cast<SHORT>(HIWORD(lParam)) + scroll.y);
      return 0;
    }
    case WM_KEYDOWN:
      on_key(view, wParam);
      return 0;
    case WM_CHAR:
      if (state().document != nullptr && wParam >= 0x20) host::html_type_character(state().document, static_cast<char16_t>(wParam));
      return 0;
    case WM_BROWSER_VIEW_CHANGED: {
      // Several changes may have been posted; one redraw serves them all.
      MSG pending;
      while (PeekMessageW(&pending, view, WM_BROWSER_VIEW_CHANGED, WM_BROWSER_VIEW_CHANGED, PM_REMOVE)) {
      }
      sync_control_windows();
      InvalidateRect(view, nullptr, FALSE);
      return 0;
    }
  }
  return DefWindowProcW(view, message, wParam, lParam);
}

}  // namespace

bool register_page_view(HINSTANCE instance) {
  WNDCLASSW view_type{};
  view_type.lpfnWndProc = page_view_procedure;
  view_type.hInstance = instance;
  view_type.lpszClassName = page_view_class;
  return RegisterClassW(&view_type) != 0;
}

RECT page_view_place(HWND frame) {
  RECT client;
  GetClientRect(frame, &client);
  return RECT{client.left, client.top + apps::title_height, client.right, client.bottom - apps::soft_key_bar_height};
}

void scroll_page_to(LONG x, LONG y) {
  IUnknown* document = state().document;
  if (document == nullptr) return;
  IHTMLDocument2* html = nullptr;
  ICompactDocument* compact = nullptr;
  if (SUCCEEDED(document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html)))) {
    IHTMLWindow2* window = nullptr;
    if (SUCCEEDED(html->get_parentWindow(&window)) && window != nullptr) {
      window->scrollTo(x, y);
      window->Release();
    }
    html->Release();
  } else if (SUCCEEDED(document->QueryInterface(IID_ICompactDocument, reinterpret_cast<void**>(&compact)))) {
    ICompactWindow* window = nullptr;
    if (SUCCEEDED(compact->get_parentWindow(&window)) && window != nullptr) {
      POINT scroll = scroll_position();
      window->scrollBy(x - scroll.x, y - scroll.y);
      window->Release();
    }
    compact->Release();
  }
}

}  // namespace browser
