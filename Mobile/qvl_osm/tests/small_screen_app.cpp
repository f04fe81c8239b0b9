// A program for the model's end-to-end test: in its own process it draws a small screen (a
// title, three list rows, the second highlighted as a blue bar with white text, and a button
// frame). With the command line "redraw" it draws only the third row again with new text.
#include <windows.h>

namespace {

constexpr int ROW_LEFT = 8;
constexpr int FIRST_ROW_TOP = 30;
constexpr int ROW_HEIGHT = 20;

HFONT make_font(int height, int weight) {
  LOGFONTW logical{};
  logical.lfHeight = height;
  logical.lfWeight = weight;
  const WCHAR face[] = u"Phone Mono";
  for (int i = 0; face[i] != 0; ++i) logical.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&logical);
}

int length_of(const WCHAR* text) {
  int length = 0;
  while (text[length] != 0) ++length;
  return length;
}

bool draw_row(HDC dc, int index, const WCHAR* text, bool highlighted) {
  RECT bar{0, FIRST_ROW_TOP + index * ROW_HEIGHT, 120, FIRST_ROW_TOP + (index + 1) * ROW_HEIGHT};
  HBRUSH brush = CreateSolidBrush(highlighted ? RGB(0, 0, 255) : RGB(255, 255, 255));
  FillRect(dc, &bar, brush);
  DeleteObject(brush);
  SetTextColor(dc, highlighted ? RGB(255, 255, 255) : RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  return ExtTextOutW(dc, ROW_LEFT, bar.top + 2, 0, nullptr, text, length_of(text), nullptr) != 0;
}

bool draw_screen(HDC dc) {
  RECT whole{0, 0, 120, 120};
  FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HFONT title = make_font(16, FW_BOLD);
  HGDIOBJ previous = SelectObject(dc, title);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  bool drawn = ExtTextOutW(dc, ROW_LEFT, 6, 0, nullptr, u"Inbox", 5, nullptr) != 0;
  HFONT body = make_font(14, FW_NORMAL);
  SelectObject(dc, body);
  drawn = draw_row(dc, 0, u"Alpha", false) && drawn;
  drawn = draw_row(dc, 1, u"Bravo", true) && drawn;
  drawn = draw_row(dc, 2, u"Charlie", false) && drawn;
  RECT button{20, 96, 100, 116};
  FrameRect(dc, &button, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SelectObject(dc, previous);
  DeleteObject(title);
  DeleteObject(body);
  return drawn;
}

bool redraw_third_row(HDC dc) {
  HFONT body = make_font(14, FW_NORMAL);
  HGDIOBJ previous = SelectObject(dc, body);
  bool drawn = draw_row(dc, 2, u"Delta", false);
  SelectObject(dc, previous);
  DeleteObject(body);
  return drawn;
}

}  // namespace

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR command_line, int) {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 1;
  bool redraw = command_line != nullptr && command_line[0] == u'r';
  bool drawn = redraw ? redraw_third_row(screen) : draw_screen(screen);
  ReleaseDC(nullptr, screen);
  return drawn ? 0 : 2;
}
