// A program for the interceptor's end-to-end test: in its own process it draws "Hello" at
// (10, 20) on the screen in the "Phone Mono" face, as an application does. Exit code 0 when
// the text was drawn.
#include <windows.h>

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 1;
  LOGFONTW logical{};
  logical.lfHeight = 16;
  const WCHAR face[] = u"Phone Mono";
  for (int i = 0; face[i] != 0; ++i) logical.lfFaceName[i] = face[i];
  HFONT font = CreateFontIndirectW(&logical);
  HGDIOBJ previous = SelectObject(screen, font);
  SetTextColor(screen, RGB(0, 0, 255));
  BOOL drawn = ExtTextOutW(screen, 10, 20, 0, nullptr, u"Hello", 5, nullptr);
  SelectObject(screen, previous);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  return drawn ? 0 : 2;
}
