// The standard controls and the caret as they appear on the screen: each control paints its
// client area through the engine with its parent's colours, and a shown caret blinks by
// inverting its rectangle.
#include "graphics_environment.h"

#include "../../gwes/tests/dialog_template_builder.h"

#include "kernel/internal/clock.h"

#include <host/message_box_script.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using gdi_test::black;
using gdi_test::blue;
using gdi_test::capture;
using gdi_test::green;
using gdi_test::red;
using gdi_test::rgb;
using gdi_test::white;

constexpr int left = 20;
constexpr int top = 30;

// System colours the display shows unchanged, so that pixels can be compared exactly.
constexpr int colour_indexes[] = {COLOR_WINDOW,    COLOR_WINDOWTEXT, COLOR_STATIC,  COLOR_STATICTEXT,
                                  COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, COLOR_BTNFACE, COLOR_BTNTEXT};
constexpr COLORREF pure_colours[] = {white, black, white, black, blue, white, green, black};

LRESULT CALLBACK parent_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class ControlPainting : public testing::Test {
 protected:
  void SetUp() override {
    gdi_test::clear_screen();
    save_colours();
    SetSysColors(8, colour_indexes, pure_colours);
    WNDCLASSW parent_class{};
    parent_class.lpfnWndProc = parent_procedure;
    parent_class.lpszClassName = u"ControlPaintingParent";
    parent_class.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    RegisterClassW(&parent_class);
    parent_ = CreateWindowExW(0, u"ControlPaintingParent", u"", WS_POPUP | WS_VISIBLE, left, top, 200, 200,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, parent_);
    UpdateWindow(parent_);
  }
  void TearDown() override {
    DestroyWindow(parent_);
    SetSysColors(8, colour_indexes, saved_.data());
    host::clock::use_virtual(false);
  }

  HWND child(LPCWSTR window_class, DWORD style, LPCWSTR text, int x, int y, int width, int height) {
    HWND control = CreateWindowExW(0, window_class, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                                   parent_, nullptr, nullptr, nullptr);
    EXPECT_NE(nullptr, control);
    return control;
  }

  // Screen pixel at a point of the parent's client area.
  static uint32_t pixel(const host::Screen& screen, int x, int y) { return screen.at(left + x, top + y); }

  // How many pixels of the parent's rectangle have `colour`.
  static int count(const host::Screen& screen, const RECT& r, COLORREF colour) {
    int found = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) found += pixel(screen, x, y) == rgb(colour);
    return found;
  }

  HWND parent_ = nullptr;

 private:
  void save_colours() {
    saved_.clear();
    for (int index : colour_indexes) saved_.push_back(GetSysColor(index));
  }
  std::vector<COLORREF> saved_;
};

HBRUSH& parent_static_brush() {
  static HBRUSH brush = nullptr;
  return brush;
}

// The parent colours its static controls when a test asks it to.
LRESULT CALLBACK parent_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORSTATIC && parent_static_brush() != nullptr) {
    SetTextColor(reinterpret_cast<HDC>(wParam), white);
    return reinterpret_cast<LRESULT>(parent_static_brush());
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(ControlPainting, WindowBackgroundIsErasedWithTheClassBrush) {
  host::Screen screen = capture();
  EXPECT_EQ(200 * 200, count(screen, {0, 0, 200, 200}, white));
}

TEST_F(ControlPainting, StaticTextIsDrawnOnTheLeftOrTheRightAsItsStyleAsks) {
  HWND on_left = child(u"static", SS_LEFT, u"MMMM", 0, 0, 150, 20);
  HWND on_right = child(u"static", SS_RIGHT, u"MMMM", 0, 40, 150, 20);
  UpdateWindow(on_left);
  UpdateWindow(on_right);
  host::Screen screen = capture();
  EXPECT_GT(count(screen, {0, 0, 75, 20}, black), 0);
  EXPECT_EQ(0, count(screen, {75, 0, 150, 20}, black));
  EXPECT_EQ(0, count(screen, {0, 40, 75, 60}, black));
  EXPECT_GT(count(screen, {75, 40, 150, 60}, black), 0);
}

// The rows a control's text reaches down to, in the parent's client area.
int lowest_ink_row(const host::Screen& screen, const RECT& r, COLORREF colour) {
  int lowest = -1;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (screen.at(left + x, top + y) == rgb(colour)) lowest = y;
  return lowest;
}

TEST_F(ControlPainting, AControlRepaintsItsTextInTheFontItWasGiven) {
  HWND label = child(u"static", SS_LEFT, u"Hello", 0, 0, 190, 60);
  UpdateWindow(label);
  int system_font_bottom = lowest_ink_row(capture(), {0, 0, 190, 60}, black);
  ASSERT_GT(system_font_bottom, 0);
  EXPECT_LT(system_font_bottom, 16) << "the system font is a line of 14 pixels";
  LOGFONTW logical{};
  logical.lfHeight = 40;
  HFONT tall = CreateFontIndirectW(&logical);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(tall), TRUE);
  UpdateWindow(label);
  EXPECT_GT(lowest_ink_row(capture(), {0, 0, 190, 60}, black), 25) << "drawn in the 40-pixel font";
  DestroyWindow(label);
  DeleteObject(tall);
}

TEST_F(ControlPainting, AListBoxRowIsALineOfItsFontWithAPixelAboveAndBelow) {
  HWND list = child(u"listbox", 0, u"", 0, 0, 190, 100);
  EXPECT_EQ(16, SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)) << "a line of the system font";
  LOGFONTW logical{};
  logical.lfHeight = 24;
  HFONT tall = CreateFontIndirectW(&logical);
  SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(tall), FALSE);
  EXPECT_EQ(26, SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  DestroyWindow(list);
  DeleteObject(tall);
}

// Dialog units follow the template's font: a quarter of its average letter width across, an
// eighth of its height down.
TEST_F(ControlPainting, TheDialogUnitsOfATemplateFollowItsFont) {
  gwes_test::TemplateBuilder t(WS_POPUP | WS_VISIBLE | DS_SETFONT, 120, 80, u"Settings", 9, u"Phone Mono");
  t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 40, 40, 14, IDOK, 0x80, u"OK");
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, nullptr, 0);
  ASSERT_NE(nullptr, dialog);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SIZE letters{};
  GetTextExtentPoint32W(dc, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  SelectObject(dc, previous);
  DeleteDC(dc);
  int base_x = (letters.cx / 26 + 1) / 2;
  ASSERT_GT(base_x, 4);
  RECT r;
  GetWindowRect(GetDlgItem(dialog, IDOK), &r);
  POINT client_top{0, 0};
  ClientToScreen(dialog, &client_top);
  EXPECT_EQ(40 * metrics.tmHeight / 8, r.top - client_top.y);
  EXPECT_EQ(8 * base_x / 4, r.left - client_top.x);
  RECT mapped{8, 40, 48, 54};
  ASSERT_TRUE(MapDialogRect(dialog, &mapped));
  EXPECT_EQ(r.left - client_top.x, mapped.left);
  EXPECT_EQ(r.bottom - client_top.y, mapped.bottom);
  DestroyWindow(dialog);
}

TEST_F(ControlPainting, ParentChoosesTheColoursOfItsStaticControls) {
  parent_static_brush() = CreateSolidBrush(red);
  HWND label = child(u"static", SS_LEFT, u"Hi", 0, 0, 100, 20);
  UpdateWindow(label);
  host::Screen screen = capture();
  DeleteObject(parent_static_brush());
  parent_static_brush() = nullptr;
  EXPECT_EQ(rgb(red), pixel(screen, 90, 10));
  EXPECT_GT(count(screen, {0, 0, 100, 20}, white), 0);  // the text in the parent's colour
  EXPECT_EQ(0, count(screen, {0, 0, 100, 20}, black));
}

TEST_F(ControlPainting, CheckBoxShowsItsMarkOnlyWhenChecked) {
  HWND box = child(u"button", BS_AUTOCHECKBOX, u"", 0, 0, 100, 20);
  UpdateWindow(box);
  RECT inside{3, 6, 11, 14};  // inside the 13-pixel square, vertically centred
  EXPECT_EQ(0, count(capture(), inside, black));
  SendMessageW(box, BM_CLICK, 0, 0);
  UpdateWindow(box);
  EXPECT_GT(count(capture(), inside, black), 0);
}

TEST_F(ControlPainting, RadioButtonsOfAGroupShowWhichOneIsChosen) {
  HWND first = child(u"button", BS_AUTORADIOBUTTON | WS_GROUP, u"", 0, 0, 100, 20);
  HWND second = child(u"button", BS_AUTORADIOBUTTON, u"", 0, 20, 100, 20);
  SendMessageW(first, BM_CLICK, 0, 0);
  SendMessageW(second, BM_CLICK, 0, 0);
  UpdateWindow(first);
  UpdateWindow(second);
  host::Screen screen = capture();
  EXPECT_EQ(rgb(white), pixel(screen, 6, 10));  // centre of the first mark
  EXPECT_EQ(rgb(black), pixel(screen, 6, 30));  // centre of the second
}

TEST_F(ControlPainting, PushedButtonIsInvertedInside) {
  HWND button = child(u"button", BS_PUSHBUTTON, u"", 0, 0, 60, 24);
  UpdateWindow(button);
  EXPECT_EQ(rgb(green), pixel(capture(), 30, 12));
  SendMessageW(button, BM_SETSTATE, TRUE, 0);
  UpdateWindow(button);
  EXPECT_EQ(rgb(RGB(255, 0, 255)), pixel(capture(), 30, 12));  // green inverted
  EXPECT_EQ(rgb(black), pixel(capture(), 0, 0));                // the frame stays
}

TEST_F(ControlPainting, ListBoxHighlightsItsSelectedRowOnly) {
  HWND list = child(u"listbox", 0, u"", 0, 0, 150, 100);
  SendMessageW(list, LB_SETITEMHEIGHT, 0, 20);
  for (LPCWSTR item : {u"One", u"Two", u"Three"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  UpdateWindow(list);
  host::Screen screen = capture();
  EXPECT_EQ(rgb(white), pixel(screen, 140, 10));
  EXPECT_EQ(rgb(blue), pixel(screen, 140, 30));
  EXPECT_EQ(rgb(white), pixel(screen, 140, 50));
  EXPECT_GT(count(screen, {0, 20, 60, 40}, white), 0);  // the selected text in the highlight text colour
  EXPECT_GT(count(screen, {0, 40, 60, 60}, black), 0);  // the others in the window text colour
}

// A selection that scrolls the list moves the rows still in view on the screen and repaints
// only the uncovered row and the rows whose highlight changed; the result matches a whole repaint.
TEST_F(ControlPainting, ListBoxScrollMovesTheRowsAndRepaintsOnlyWhatChanged) {
  HWND list = child(u"listbox", 0, u"", 0, 0, 150, 100);
  SendMessageW(list, LB_SETITEMHEIGHT, 0, 20);
  for (LPCWSTR item : {u"One", u"Two", u"Three", u"Four", u"Five", u"Six", u"Seven", u"Eight"})
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageW(list, LB_SETCURSEL, 4, 0);
  UpdateWindow(list);
  SendMessageW(list, LB_SETCURSEL, 5, 0);
  RECT pending{};
  ASSERT_TRUE(GetUpdateRect(list, &pending, FALSE));
  RECT changed_rows{0, 60, 150, 100};  // the old selection moved up a row, and the new last row
  EXPECT_TRUE(EqualRect(&changed_rows, &pending));
  UpdateWindow(list);
  host::Screen scrolled = capture();
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  host::Screen repainted = capture();
  RECT view{0, 0, 150, 100};
  int differing = 0;
  for (int y = view.top; y < view.bottom; ++y)
    for (int x = view.left; x < view.right; ++x) differing += pixel(scrolled, x, y) != pixel(repainted, x, y);
  EXPECT_EQ(0, differing);
  EXPECT_EQ(rgb(blue), pixel(scrolled, 140, 90));
  EXPECT_EQ(rgb(white), pixel(scrolled, 140, 70));
  EXPECT_GT(count(scrolled, {0, 0, 60, 20}, black), 0);  // "Two" moved into the first row
}

// A window painted all red, to cover part of another.
HWND covering_window(const RECT& on_screen) {
  static HBRUSH red_brush = CreateSolidBrush(red);
  WNDCLASSW cover_class{};
  cover_class.lpfnWndProc = DefWindowProcW;
  cover_class.lpszClassName = u"ControlPaintingCover";
  cover_class.hbrBackground = red_brush;
  RegisterClassW(&cover_class);
  HWND cover = CreateWindowExW(0, u"ControlPaintingCover", u"", WS_POPUP | WS_VISIBLE, on_screen.left,
                               on_screen.top, on_screen.right - on_screen.left,
                               on_screen.bottom - on_screen.top, nullptr, nullptr, nullptr, nullptr);
  UpdateWindow(cover);
  return cover;
}

// Where the source of a scroll cannot be seen (another window covers it, or it lies off the
// screen), its bits are not copied: what they would land on is repainted, and the list shows on
// the screen as a whole repaint shows it.
TEST_F(ControlPainting, ListBoxScrollRepaintsWhereItsSourceCouldNotBeSeen) {
  struct Case {
    const char* name;
    POINT parent_at;  // on the screen
    RECT cover;       // in the list's client area; empty for none
  } cases[] = {
      {"the left half of the third row covered", {left, top}, {0, 40, 75, 60}},
      {"the fourth row and below off the screen", {left, 260}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowPos(parent_, nullptr, c.parent_at.x, c.parent_at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    HWND list = child(u"listbox", 0, u"", 0, 0, 150, 100);
    SendMessageW(list, LB_SETITEMHEIGHT, 0, 20);
    for (LPCWSTR item : {u"One", u"Two", u"Three", u"Four", u"Five", u"Six", u"Seven", u"Eight"})
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    UpdateWindow(parent_);
    UpdateWindow(list);
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    RECT cover_on_screen = c.cover;
    OffsetRect(&cover_on_screen, origin.x, origin.y);
    HWND cover = IsRectEmpty(&c.cover) ? nullptr : covering_window(cover_on_screen);
    SendMessageW(list, LB_SETCURSEL, 5, 0);  // the list scrolls a row up
    UpdateWindow(list);
    host::Screen scrolled = capture();
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    host::Screen repainted = capture();
    int differing = 0, red_above_cover = 0, ink_in_first_row = 0;
    for (int y = origin.y; y < std::min<int>(origin.y + 100, scrolled.height); ++y)
      for (int x = origin.x; x < origin.x + 150; ++x) {
        differing += scrolled.at(x, y) != repainted.at(x, y);
        red_above_cover += y < cover_on_screen.top && scrolled.at(x, y) == rgb(red);
        ink_in_first_row += y < origin.y + 20 && scrolled.at(x, y) == rgb(black);
      }
    EXPECT_EQ(0, differing);
    EXPECT_EQ(0, red_above_cover) << "the cover's bits were copied into the list";
    EXPECT_GT(ink_in_first_row, 0) << "\"Two\" moved into the first row";
    if (cover != nullptr) DestroyWindow(cover);
    DestroyWindow(list);
  }
}

// What ScrollWindowEx leaves to repaint: the strip the move uncovered, and besides it the part
// whose source cannot be seen, under another window or off the screen.
TEST_F(ControlPainting, ScrollWindowExLeavesToRepaintWhatItCouldNotCopy) {
  struct Case {
    const char* name;
    int parent_top;  // on the screen (320 high); the parent is 200 x 200
    RECT cover;      // in the parent's client area; empty for none
    RECT expected;
  } cases[] = {
      {"all of it seen", top, {}, {0, 180, 200, 200}},
      {"a window over part of the source", top, {0, 100, 100, 150}, {0, 80, 200, 200}},
      {"the lower part off the screen", 200, {}, {0, 100, 200, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowPos(parent_, nullptr, left, c.parent_top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT cover_on_screen = c.cover;
    OffsetRect(&cover_on_screen, left, c.parent_top);
    HWND cover = IsRectEmpty(&c.cover) ? nullptr : covering_window(cover_on_screen);
    UpdateWindow(parent_);
    RECT updated{-1, -1, -1, -1};
    EXPECT_EQ(SIMPLEREGION, ScrollWindowEx(parent_, 0, -20, nullptr, nullptr, nullptr, &updated, SW_INVALIDATE));
    EXPECT_TRUE(EqualRect(&c.expected, &updated))
        << updated.left << "," << updated.top << "," << updated.right << "," << updated.bottom;
    RECT pending{};
    EXPECT_TRUE(GetUpdateRect(parent_, &pending, FALSE));
    EXPECT_TRUE(EqualRect(&c.expected, &pending));
    if (cover != nullptr) DestroyWindow(cover);
    ValidateRect(parent_, nullptr);
  }
}

TEST_F(ControlPainting, DropDownListShowsItsSelectionBesideTheArrow) {
  HWND combo = child(u"combobox", CBS_DROPDOWNLIST, u"", 0, 0, 120, 20);
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Loud"));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  UpdateWindow(combo);
  host::Screen screen = capture();
  EXPECT_GT(count(screen, {2, 2, 60, 18}, black), 0);       // the text
  EXPECT_EQ(rgb(green), pixel(screen, 102, 4));              // the arrow's face
  EXPECT_GT(count(screen, {103, 5, 117, 15}, black), 0);    // the arrow
}

TEST_F(ControlPainting, EditDrawsItsTextAndPlacesTheCaretAfterTheCharactersBeforeIt) {
  HWND edit = child(u"edit", ES_MULTILINE, u"ab\r\ncd", 0, 0, 150, 60);
  UpdateWindow(edit);
  EXPECT_GT(count(capture(), {0, 0, 40, 15}, black), 0);
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 2, 2);
  POINT caret{};
  ASSERT_TRUE(GetCaretPos(&caret));
  HDC dc = GetDC(edit);
  SIZE ab{};
  GetTextExtentPoint32W(dc, u"ab", 2, &ab);
  ReleaseDC(edit, dc);
  EXPECT_EQ(1 + ab.cx, caret.x);
  EXPECT_EQ(1, caret.y);
}

// A message box shown on the phone covers all of its window: its title band and frame too, in
// its own colour with its title drawn, so that nothing of what lay behind it shows through.
DWORD WINAPI ask_about(LPVOID) {
  MessageBoxW(nullptr, u"Sayro\r\nVersion 1.0", u"About the screen reader", MB_OK);
  return 0;
}

// How many pixels of the screen's rectangle have `colour`.
int count_on_screen(const host::Screen& screen, const RECT& r, COLORREF colour) {
  int found = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) found += screen.at(x, y) == rgb(colour);
  return found;
}

TEST_F(ControlPainting, AMessageBoxCoversWhatLayBehindItWithItsTitleBand) {
  DestroyWindow(parent_);
  parent_ = nullptr;
  {
    gdi_test::ScreenDc screen;
    RECT all{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HBRUSH behind = CreateSolidBrush(red);
    FillRect(screen, &all, behind);
    DeleteObject(behind);
  }
  host::show_message_boxes(true);
  HANDLE thread = CreateThread(nullptr, 0, ask_about, nullptr, 0, nullptr);
  HWND box = nullptr;
  for (int tries = 0; tries < 2000 && box == nullptr; ++tries) {
    HWND found = FindWindowW(nullptr, u"About the screen reader");
    if (found != nullptr && IsWindowVisible(found)) box = found;
    else Sleep(1);
  }
  ASSERT_NE(box, nullptr);
  RECT outer{};
  GetWindowRect(box, &outer);
  POINT client{0, 0};
  ClientToScreen(box, &client);
  ASSERT_GT(client.y, outer.top) << "the box has a title band";
  // Painting runs on the box's own thread: the screen is looked at once it has painted (a
  // safety limit only).
  host::Screen shot = capture();
  for (int tries = 0; tries < 2000 && count_on_screen(shot, outer, red) != 0; ++tries) {
    Sleep(1);
    shot = capture();
  }
  EXPECT_EQ(count_on_screen(shot, outer, red), 0) << "what lay behind shows through the box";
  EXPECT_GT(count_on_screen(shot, {outer.left, outer.top, outer.right, client.y}, black), 0) << "its title";
  EXPECT_EQ(count_on_screen(shot, {outer.left - 1, outer.top, outer.left, outer.bottom}, red), outer.bottom - outer.top)
      << "the screen beside the box is left as it was";

  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  HWND focus = GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info) ? info.hwndFocus : nullptr;
  PostMessageW(focus != nullptr ? focus : box, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  CloseHandle(thread);
  host::show_message_boxes(false);
}

class Caret : public ControlPainting {};

TEST_F(Caret, ShownCaretBlinksByInvertingItsRectangle) {
  host::clock::use_virtual(true);
  ASSERT_TRUE(CreateCaret(parent_, nullptr, 2, 10));
  ASSERT_TRUE(SetCaretPos(50, 50));
  RECT caret{50, 50, 52, 60};
  EXPECT_EQ(0, count(capture(), caret, black));
  ASSERT_TRUE(ShowCaret(parent_));
  EXPECT_EQ(20, count(capture(), caret, black));

  host::clock::advance(GetCaretBlinkTime());
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  EXPECT_EQ(0, count(capture(), caret, black));

  host::clock::advance(GetCaretBlinkTime());
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  EXPECT_EQ(20, count(capture(), caret, black));
  DestroyCaret();
  EXPECT_EQ(0, count(capture(), caret, black));
}

TEST_F(Caret, HidingOrMovingAShownCaretRestoresWhatWasUnderIt) {
  ASSERT_TRUE(CreateCaret(parent_, nullptr, 2, 10));
  SetCaretPos(10, 10);
  ShowCaret(parent_);
  SetCaretPos(30, 10);
  host::Screen screen = capture();
  EXPECT_EQ(0, count(screen, {10, 10, 12, 20}, black));
  EXPECT_EQ(20, count(screen, {30, 10, 32, 20}, black));
  HideCaret(parent_);
  EXPECT_EQ(0, count(capture(), {30, 10, 32, 20}, black));
  ShowCaret(parent_);
  EXPECT_EQ(20, count(capture(), {30, 10, 32, 20}, black));
  DestroyCaret();
}

TEST_F(Caret, PaintingTheWindowLeavesTheCaretShownOnce) {
  ASSERT_TRUE(CreateCaret(parent_, nullptr, 2, 10));
  SetCaretPos(10, 10);
  ShowCaret(parent_);
  InvalidateRect(parent_, nullptr, TRUE);
  UpdateWindow(parent_);  // erases the background under a caret taken down first
  EXPECT_EQ(20, count(capture(), {10, 10, 12, 20}, black));
  DestroyCaret();
}

}  // namespace

// A window's standard scroll bar lies beside its client area, where the program does not
// paint: the system draws it (its arrow buttons at both ends, its track between them), so that
// nothing that was on the screen there shows through.
TEST_F(ControlPainting, AStandardScrollBarIsDrawnBesideTheClientArea) {
  {
    gdi_test::ScreenDc screen_dc;
    RECT under{left, top, left + 200, top + 200};
    HBRUSH brush = CreateSolidBrush(red);
    FillRect(screen_dc, &under, brush);  // what was on the screen before the controls
    DeleteObject(brush);
  }
  HWND text = child(u"edit", ES_MULTILINE | ES_READONLY | WS_VSCROLL, u"Default Application", 0, 0, 100, 80);
  HWND list = child(u"listbox", WS_VSCROLL, u"", 0, 100, 100, 60);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"8 kHz"));
  UpdateWindow(text);
  UpdateWindow(list);
  host::Screen screen = capture();
  int bar = GetSystemMetrics(SM_CXVSCROLL);
  struct Case {
    const char* name;
    RECT bar;
  } cases[] = {{"edit", {100 - bar, 0, 100, 80}}, {"list box", {100 - bar, 100, 100, 160}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(0, count(screen, c.bar, red)) << "the screen under the bar shows through";
    RECT up_button{c.bar.left, c.bar.top, c.bar.right, c.bar.top + bar};
    RECT down_button{c.bar.left, c.bar.bottom - bar, c.bar.right, c.bar.bottom};
    EXPECT_GT(count(screen, up_button, green), bar * bar / 2) << "the button's face";
    EXPECT_GT(count(screen, down_button, green), bar * bar / 2) << "the button's face";
  }
  DestroyWindow(text);
  DestroyWindow(list);
}

// The thumb lies in the track where the position lies in the range, as long as the page is.
TEST_F(ControlPainting, AScrollBarsThumbShowsThePositionAndThePage) {
  HWND window = child(u"ControlPaintingParent", WS_VSCROLL, u"", 0, 0, 100, 130);
  int bar = GetSystemMetrics(SM_CXVSCROLL);
  RECT track{100 - bar, bar, 100, 130 - bar};  // 104 pixels long
  struct Case {
    int position;
    RECT thumb;  // where the face is, within the track
  } cases[] = {{0, {track.left, track.top, track.right, track.top + 26}},
               {75, {track.left, track.bottom - 26, track.right, track.bottom}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 99, 25, c.position, 0};
    SetScrollInfo(window, SB_VERT, &info, TRUE);
    host::Screen screen = capture();
    RECT inner{c.thumb.left + 1, c.thumb.top + 1, c.thumb.right - 1, c.thumb.bottom - 1};
    EXPECT_EQ((inner.right - inner.left) * (inner.bottom - inner.top), count(screen, inner, green))
        << "the thumb's face, a quarter of the track";
    RECT rest = c.position == 0 ? RECT{track.left, c.thumb.bottom, track.right, track.bottom}
                                : RECT{track.left, track.top, track.right, c.thumb.top};
    EXPECT_EQ(0, count(screen, rest, green)) << "the track beside the thumb";
  }
  DestroyWindow(window);
}
