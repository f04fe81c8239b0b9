// The edit control: single and multi-line text with a caret and a selection, typing,
// cursor keys and the EM_* queries; drawn line by line from its first visible line with the
// selection highlighted and the caret placed by the widths of the characters before it. A
// multi-line control scrolls by whole lines: it follows the caret as keys and typing move it,
// and EM_LINESCROLL and EM_SCROLLCARET scroll it on request.
#include "gwes/controls/control_painting.h"
#include "gwes/controls/string_list.h"
#include "gwes/internal/controls.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace host::gwes {
namespace {

constexpr int text_margin = 1;

struct Edit {
  std::u16string text;
  int anchor = 0;
  int caret = 0;
  bool modified = false;
  int limit = 30000;
  WCHAR password = 0;
  std::u16string undo;
  bool can_undo = false;
  bool focused = false;
  int first_line = 0;  // the line shown at the top of a multi-line control
  // The line starts of the text as it stood at `starts_version` of `version`, kept between
  // messages; every change of the text raises `version`.
  unsigned version = 0;
  mutable unsigned starts_version = ~0u;
  mutable bool starts_multi = false;
  mutable std::vector<int> starts;
  // The x after each character from its line's start (the sum of the advances up to it), as
  // shown in `widths_font` at `widths_version` of `version`: the caret and the points asked of
  // the control are read from them instead of measuring the line up to the character each time.
  mutable unsigned widths_version = ~0u;
  mutable HFONT widths_font = nullptr;
  mutable WCHAR widths_password = 0;
  mutable bool widths_multi = false;
  mutable std::vector<int> widths;
  void text_changed() { ++version; }
  int start() const { return std::min(anchor, caret); }
  int end() const { return std::max(anchor, caret); }
};

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
bool multiline(HWND hwnd) { return (style_of(hwnd) & ES_MULTILINE) != 0; }

const std::vector<int>& line_starts(const Edit& e, bool multi) {
  if (e.starts_version == e.version && e.starts_multi == multi) return e.starts;
  e.starts.assign(1, 0);
  if (multi)
    for (size_t i = 0; i + 1 < e.text.size(); ++i)
      if (e.text[i] == u'\r' && e.text[i + 1] == u'\n') e.starts.push_back(static_cast<int>(i + 2));
  e.starts_version = e.version;
  e.starts_multi = multi;
  return e.starts;
}

int line_of(const std::vector<int>& starts, int index) {
  return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), index) - starts.begin()) - 1;
}

int line_length(const Edit& e, const std::vector<int>& starts, int line) {
  int begin = starts[line];
  int finish = line + 1 < static_cast<int>(starts.size()) ? starts[line + 1] - 2 : static_cast<int>(e.text.size());
  return finish - begin;
}

// The text as shown: password characters in place of the characters (made in `masked`).
const std::u16string& shown_text(const Edit& e, std::u16string& masked) {
  if (!e.password) return e.text;
  masked.assign(e.text.size(), e.password);
  return masked;
}

int text_width(HDC dc, const std::u16string& text, int from, int count) {
  SIZE size{};
  if (count <= 0) return 0;
  GetTextExtentPoint32W(dc, text.c_str() + from, count, &size);
  return size.cx;
}

// A device context of the edit window for measuring, handed back at the end of the scope.
class MeasuringDc {
 public:
  explicit MeasuringDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {
    previous_font_ = SelectObject(dc_, font_to_paint_with(hwnd));
  }
  ~MeasuringDc() {
    SelectObject(dc_, previous_font_);
    ReleaseDC(hwnd_, dc_);
  }
  MeasuringDc(const MeasuringDc&) = delete;
  MeasuringDc& operator=(const MeasuringDc&) = delete;
  operator HDC() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
  HGDIOBJ previous_font_;
};

int line_height(HWND hwnd) { return control_line_height(MeasuringDc(hwnd)); }

// The formatting rectangle: the client area inside the text margin.
RECT formatting_rect(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  InflateRect(&client, -text_margin, -text_margin);
  if (client.right < client.left) client.right = client.left;
  if (client.bottom < client.top) client.bottom = client.top;
  return client;
}

// Whole lines that fit the formatting rectangle; at least one.
int visible_lines(HWND hwnd) {
  RECT format = formatting_rect(hwnd);
  return std::max(1, static_cast<int>(format.bottom - format.top) / std::max(1, line_height(hwnd)));
}

// The widths of the text as shown, measured line by line in the font selected into `dc`.
const std::vector<int>& line_widths(HDC dc, HFONT font, const Edit& e, const std::vector<int>& starts, bool multi) {
  if (e.widths_version == e.version && e.widths_font == font && e.widths_password == e.password &&
      e.widths_multi == multi)
    return e.widths;
  std::u16string masked;
  const std::u16string& text = shown_text(e, masked);
  e.widths.assign(text.size(), 0);
  // A line's delimiter counts with it, as measuring up to a position on it would count it.
  int lines = static_cast<int>(starts.size());
  for (int line = 0; line < lines; ++line) {
    int length = (line + 1 < lines ? starts[line + 1] : static_cast<int>(text.size())) - starts[line];
    SIZE size{};
    if (length > 0) GetTextExtentExPointW(dc, text.c_str() + starts[line], length, -1, nullptr, &e.widths[starts[line]], &size);
  }
  e.widths_version = e.version;
  e.widths_font = font;
  e.widths_password = e.password;
  e.widths_multi = multi;
  return e.widths;
}

// The client point of a character position: x after the characters before it on its line.
POINT point_of(HWND hwnd, const Edit& e, const std::vector<int>& starts, int index) {
  int line = line_of(starts, index);
  MeasuringDc dc(hwnd);
  const std::vector<int>& widths = line_widths(dc, font_to_paint_with(hwnd), e, starts, multiline(hwnd));
  int before = index - starts[line];
  int x = text_margin + (before > 0 ? widths[starts[line] + before - 1] : 0);
  return {x, text_margin + (line - e.first_line) * control_line_height(dc)};
}

void place_caret(HWND hwnd, const Edit& e) {
  if (!e.focused) return;
  POINT at = point_of(hwnd, e, line_starts(e, multiline(hwnd)), e.caret);
  SetCaretPos(at.x, at.y);
}

void set_first_line(HWND hwnd, Edit& e, int line) {
  int lines = static_cast<int>(line_starts(e, multiline(hwnd)).size());
  line = std::clamp(line, 0, lines - 1);
  if (line == e.first_line) return;
  e.first_line = line;
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Scrolls the fewest lines that bring the caret's line into view.
void scroll_caret_into_view(HWND hwnd, Edit& e) {
  if (!multiline(hwnd)) return;
  int line = line_of(line_starts(e, true), e.caret);
  int shown = visible_lines(hwnd);
  if (line < e.first_line)
    set_first_line(hwnd, e, line);
  else if (line >= e.first_line + shown)
    set_first_line(hwnd, e, line - shown + 1);
  place_caret(hwnd, e);
}

// The position nearest a client point: the line under it (clamped to the text's lines), then
// the character boundary nearest its x on that line. The line's end is its delimiter.
LRESULT char_from_point(HWND hwnd, const Edit& e, short x, short y) {
  auto starts = line_starts(e, multiline(hwnd));
  int lines = static_cast<int>(starts.size());
  MeasuringDc dc(hwnd);
  int height = std::max(1, control_line_height(dc));
  int offset = y - text_margin;
  int line = e.first_line + (offset < 0 ? -1 - (-offset - 1) / height : offset / height);
  line = std::clamp(line, 0, lines - 1);
  std::u16string masked;
  const std::u16string& text = shown_text(e, masked);
  int length = line_length(e, starts, line);
  int best = 0;
  int best_distance = 0x7FFFFFFF;
  for (int count = 0; count <= length; ++count) {
    int distance = std::abs(text_margin + text_width(dc, text, starts[line], count) - x);
    if (distance < best_distance) {
      best = count;
      best_distance = distance;
    }
  }
  return MAKELONG(starts[line] + best, line);
}

// One line of text, the selected part in the highlight colours.
void draw_edit_line(HDC dc, const std::u16string& text, int begin, int length, int top, const Edit& e) {
  int x = text_margin;
  int cuts[] = {begin, std::clamp(e.start(), begin, begin + length), std::clamp(e.end(), begin, begin + length),
                begin + length};
  COLORREF normal_text = GetTextColor(dc);
  COLORREF normal_back = GetBkColor(dc);
  for (int part = 0; part < 3; ++part) {
    int count = cuts[part + 1] - cuts[part];
    if (count <= 0) continue;
    bool selected = part == 1 && e.focused;
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : normal_text);
    SetBkColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHT) : normal_back);
    ExtTextOutW(dc, x, top, selected ? ETO_OPAQUE : 0, nullptr, text.c_str() + cuts[part], count, nullptr);
    x += text_width(dc, text, cuts[part], count);
  }
  SetTextColor(dc, normal_text);
  SetBkColor(dc, normal_back);
}

void paint_edit(HWND hwnd, const Edit& e) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  HGDIOBJ previous_font = SelectObject(dc, font_to_paint_with(hwnd));
  RECT client;
  GetClientRect(hwnd, &client);
  bool read_only = (style_of(hwnd) & ES_READONLY) != 0 || !IsWindowEnabled(hwnd);
  FillRect(dc, &client, control_colours(hwnd, dc, read_only ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT));
  SetBkMode(dc, TRANSPARENT);
  std::u16string masked;
  const std::u16string& text = shown_text(e, masked);
  auto starts = line_starts(e, multiline(hwnd));
  int height = control_line_height(dc);
  for (int line = e.first_line; line < static_cast<int>(starts.size()); ++line) {
    int top = text_margin + (line - e.first_line) * height;
    if (top >= client.bottom) break;
    draw_edit_line(dc, text, starts[line], line_length(e, starts, line), top, e);
  }
  SelectObject(dc, previous_font);
  EndPaint(hwnd, &paint);
}

void sync_text(HWND hwnd, Edit& e, bool notify) {
  DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(e.text.c_str()));
  InvalidateRect(hwnd, nullptr, TRUE);
  place_caret(hwnd, e);
  if (notify) {
    notify_parent(hwnd, EN_UPDATE);
    notify_parent(hwnd, EN_CHANGE);
  }
}

std::u16string filtered(HWND hwnd, std::u16string insert) {
  DWORD style = style_of(hwnd);
  for (char16_t& c : insert) {
    if ((style & ES_UPPERCASE) && c >= u'a' && c <= u'z') c -= 32;
    if ((style & ES_LOWERCASE) && c >= u'A' && c <= u'Z') c += 32;
  }
  return insert;
}

void replace_selection(HWND hwnd, Edit& e, std::u16string insert) {
  insert = filtered(hwnd, std::move(insert));
  int room = e.limit - (static_cast<int>(e.text.size()) - (e.end() - e.start()));
  if (static_cast<int>(insert.size()) > room) {
    insert.resize(std::max(room, 0));
    notify_parent(hwnd, EN_MAXTEXT);
  }
  e.undo = e.text;
  e.can_undo = true;
  int at = e.start();
  e.text.replace(at, e.end() - at, insert);
  e.text_changed();
  e.anchor = e.caret = at + static_cast<int>(insert.size());
  e.modified = true;
  sync_text(hwnd, e, true);
  scroll_caret_into_view(hwnd, e);
}

void move_caret(HWND hwnd, Edit& e, int to, bool extend) {
  e.caret = std::clamp(to, 0, static_cast<int>(e.text.size()));
  if (!extend) e.anchor = e.caret;
  scroll_caret_into_view(hwnd, e);
  place_caret(hwnd, e);
}

// Backspace, and the phone's Back key: the selection, or the character before the caret, goes.
void delete_before_caret(HWND hwnd, Edit& e) {
  if (style_of(hwnd) & ES_READONLY) return;
  if (e.start() == e.end()) {
    if (e.caret == 0) return;
    e.anchor = e.caret - 1;
  }
  replace_selection(hwnd, e, u"");
}

void handle_key(HWND hwnd, Edit& e, WPARAM key) {
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  auto starts = line_starts(e, multiline(hwnd));
  int line = line_of(starts, e.caret);
  int column = e.caret - starts[line];
  int lines = static_cast<int>(starts.size());
  switch (key) {
    case VK_LEFT: move_caret(hwnd, e, e.caret - 1 - (e.caret >= 2 && e.text[e.caret - 1] == u'\n'), shift); break;
    case VK_RIGHT: move_caret(hwnd, e, e.caret + 1 + (e.caret < (int)e.text.size() && e.text[e.caret] == u'\r'), shift); break;
    case VK_HOME: move_caret(hwnd, e, starts[line], shift); break;
    case VK_END: move_caret(hwnd, e, starts[line] + line_length(e, starts, line), shift); break;
    case VK_UP:
    case VK_DOWN: {
      int target = line + (key == VK_UP ? -1 : 1);
      if (target < 0 || target >= lines) break;
      move_caret(hwnd, e, starts[target] + std::min(column, line_length(e, starts, target)), shift);
      break;
    }
    case VK_ESCAPE: delete_before_caret(hwnd, e); break;  // the phone's Back key
    case VK_DELETE:
      if (style_of(hwnd) & ES_READONLY) break;
      if (e.start() == e.end()) e.caret = std::min(e.caret + 1, static_cast<int>(e.text.size()));
      replace_selection(hwnd, e, u"");
      break;
  }
}

void handle_char(HWND hwnd, Edit& e, WCHAR c) {
  if (style_of(hwnd) & ES_READONLY) return;
  if (c == 0x08) {
    delete_before_caret(hwnd, e);
  } else if (c == u'\r') {
    if (multiline(hwnd)) replace_selection(hwnd, e, u"\r\n");
  } else if (c >= 0x20) {
    if ((style_of(hwnd) & ES_NUMBER) && (c < u'0' || c > u'9')) return;
    replace_selection(hwnd, e, std::u16string(1, c));
  }
}

LRESULT line_message(HWND hwnd, Edit& e, UINT message, WPARAM wParam, LPARAM lParam) {
  auto starts = line_starts(e, multiline(hwnd));
  int lines = static_cast<int>(starts.size());
  int caret_line = line_of(starts, e.start());
  switch (message) {
    case EM_GETLINECOUNT: return lines;
    case EM_LINEINDEX: {
      int line = static_cast<int>(wParam) == -1 ? caret_line : static_cast<int>(wParam);
      return line >= 0 && line < lines ? starts[line] : -1;
    }
    case EM_LINEFROMCHAR:
      return static_cast<int>(wParam) == -1 ? caret_line
                                            : line_of(starts, std::min<int>(wParam, e.text.size()));
    case EM_LINELENGTH:
      if (static_cast<int>(wParam) == -1) return line_length(e, starts, caret_line) - (e.end() - e.start());
      if (static_cast<int>(wParam) < 0) return 0;  // no character there
      return line_length(e, starts, line_of(starts, std::min<int>(wParam, e.text.size())));
    case EM_GETLINE: {
      int line = multiline(hwnd) ? static_cast<int>(wParam) : 0;
      if (line < 0 || line >= lines) return 0;
      auto* out = reinterpret_cast<WCHAR*>(lParam);
      int room = *reinterpret_cast<WORD*>(out);
      int count = std::min(room, line_length(e, starts, line));
      std::copy_n(e.text.begin() + starts[line], count, out);
      return count;
    }
  }
  return 0;
}

LRESULT query_message(HWND hwnd, Edit& e, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case EM_GETSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = e.start();
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = e.end();
      return MAKELONG(e.start(), e.end());
    case EM_SETSEL: {
      int size = static_cast<int>(e.text.size());
      int from = static_cast<int>(wParam), to = static_cast<int>(lParam);
      if (from == -1) {
        e.anchor = e.caret;
      } else {
        e.anchor = std::clamp(from, 0, size);
        e.caret = to < 0 ? size : std::clamp(to, 0, size);
      }
      place_caret(hwnd, e);
      return 0;
    }
    case EM_REPLACESEL: replace_selection(hwnd, e, text_from(lParam)); return 0;
    case EM_GETMODIFY: return e.modified;
    case EM_SETMODIFY: e.modified = wParam != 0; return 0;
    case EM_LIMITTEXT: e.limit = wParam ? static_cast<int>(wParam) : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return e.limit;
    case EM_SETPASSWORDCHAR: e.password = static_cast<WCHAR>(wParam); return 0;
    case EM_GETPASSWORDCHAR: return e.password;
    case EM_SETREADONLY: {
      DWORD style = style_of(hwnd);
      SetWindowLongW(hwnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
      return TRUE;
    }
    case EM_CANUNDO: return e.can_undo;
    case EM_UNDO:
      if (!e.can_undo) return FALSE;
      std::swap(e.text, e.undo);
      e.text_changed();
      e.anchor = e.caret = static_cast<int>(e.text.size());
      sync_text(hwnd, e, true);
      return TRUE;
    case EM_EMPTYUNDOBUFFER: e.can_undo = false; return 0;
    case EM_GETFIRSTVISIBLELINE: return e.first_line;
    case EM_SCROLLCARET: scroll_caret_into_view(hwnd, e); return TRUE;
    case EM_LINESCROLL:
      if (!multiline(hwnd)) return FALSE;
      set_first_line(hwnd, e, e.first_line + static_cast<int>(lParam));
      place_caret(hwnd, e);
      return TRUE;
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = formatting_rect(hwnd);
      return 0;
    case EM_POSFROMCHAR: {
      // Any position at or past the end of the text has no character: -1.
      int index = static_cast<int>(wParam);
      if (index < 0 || index >= static_cast<int>(e.text.size())) return -1;
      POINT at = point_of(hwnd, e, line_starts(e, multiline(hwnd)), index);
      return MAKELONG(at.x, at.y);
    }
    case EM_CHARFROMPOS:
      return char_from_point(hwnd, e, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  }
  return line_message(hwnd, e, message, wParam, lParam);
}

}  // namespace

LRESULT edit_control_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Edit* e = control_state<Edit>(hwnd);
  if (message == WM_CREATE) {
    e = new Edit;
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    e->text = text_from(reinterpret_cast<LPARAM>(create->lpszName));
    if (create->style & ES_PASSWORD) e->password = u'*';
    SetWindowLongW(hwnd, 0, reinterpret_cast<LONG>(e));
    return 0;
  }
  if (e == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      delete e;
      SetWindowLongW(hwnd, 0, 0);
      return 0;
    case WM_SETTEXT:
      e->text = filtered(hwnd, text_from(lParam));
      e->text_changed();
      e->anchor = e->caret = 0;
      e->first_line = 0;
      e->modified = false;
      e->can_undo = false;
      sync_text(hwnd, *e, false);
      return TRUE;
    case WM_GETDLGCODE: {
      // A multi-line edit takes every key but Escape, which still closes its dialog.
      const auto* asked = reinterpret_cast<const MSG*>(lParam);
      bool escape = asked != nullptr && asked->message == WM_KEYDOWN && asked->wParam == VK_ESCAPE;
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (multiline(hwnd) && !escape ? DLGC_WANTALLKEYS : 0);
    }
    case WM_SETFOCUS:
      e->focused = true;
      CreateCaret(hwnd, nullptr, 1, line_height(hwnd));
      place_caret(hwnd, *e);
      ShowCaret(hwnd);
      notify_parent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      e->focused = false;
      DestroyCaret();
      notify_parent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_PAINT: paint_edit(hwnd, *e); return 0;
    case WM_SETFONT: {
      LRESULT done = control_font_message(hwnd, message, wParam, lParam);
      place_caret(hwnd, *e);
      return done;
    }
    case WM_GETFONT: return control_font_message(hwnd, message, wParam, lParam);
    case WM_KEYDOWN: handle_key(hwnd, *e, wParam); return 0;
    case WM_CHAR: handle_char(hwnd, *e, static_cast<WCHAR>(wParam)); return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
  }
  if (message >= EM_GETSEL && message <= EM_CHARFROMPOS) return query_message(hwnd, *e, message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace host::gwes
