// A program for the model's end-to-end test of the window-symbol font: in its own process it
// draws, as owner-drawn dialogs do, a checked check box (four layers and a check mark), a
// selected radio button (four layers and a dot) and a close button, each control's glyphs one
// over the other at one place. With the command line "window" it draws them in a window of its
// own instead, as a program on the phone does, and runs until the window is closed.
#include <windows.h>

namespace {

constexpr int ROW_TOP = 40;

HFONT symbol_font() {
  LOGFONTW logical{};
  logical.lfHeight = 13;
  logical.lfCharSet = SYMBOL_CHARSET;
  const WCHAR face[] = u"Marlett";
  for (int i = 0; face[i] != 0; ++i) logical.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&logical);
}

// Each glyph drawn on its own at x, in the colour given.
bool draw_layers(HDC dc, int x, const WCHAR* glyphs, const COLORREF* colours) {
  bool drawn = true;
  for (int i = 0; glyphs[i] != 0; ++i) {
    SetTextColor(dc, colours[i]);
    drawn = ExtTextOutW(dc, x, ROW_TOP, 0, nullptr, &glyphs[i], 1, nullptr) != 0 && drawn;
  }
  return drawn;
}

bool draw_controls(HDC dc) {
  RECT whole{0, 0, 120, 120};
  FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HFONT font = symbol_font();
  HGDIOBJ previous = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  const COLORREF shadow = RGB(128, 128, 128), light = RGB(255, 255, 255), black = RGB(0, 0, 0);
  const COLORREF box[] = {shadow, light, black, RGB(192, 192, 192), black};
  bool drawn = draw_layers(dc, 10, u"cdefa", box);
  drawn = draw_layers(dc, 40, u"jklmh", box) && drawn;
  const COLORREF close[] = {black};
  drawn = draw_layers(dc, 80, u"r", close) && drawn;
  SelectObject(dc, previous);
  DeleteObject(font);
  return drawn;
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      draw_controls(dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int run_window(HINSTANCE instance) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = instance;
  window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  window_class.lpszClassName = u"SymbolGlyphs";
  if (RegisterClassW(&window_class) == 0) return 3;
  HWND window = CreateWindowExW(0, u"SymbolGlyphs", u"Symbols", WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 3;
  SetForegroundWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

bool asks_for_window(LPCWSTR command_line) {
  const WCHAR word[] = u"window";
  if (command_line == nullptr) return false;
  for (int i = 0; word[i] != 0; ++i)
    if (command_line[i] != word[i]) return false;
  return true;
}

}  // namespace

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  if (asks_for_window(command_line)) return run_window(instance);
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 1;
  bool drawn = draw_controls(screen);
  ReleaseDC(nullptr, screen);
  return drawn ? 0 : 2;
}
