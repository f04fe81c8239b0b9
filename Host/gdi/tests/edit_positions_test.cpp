// The multi-line edit control measures its characters with its font: positions map to
// client points and back, and the control scrolls by whole lines, on request and after its caret.
#include "graphics_environment.h"
#include "../../gwes/tests/pumped_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class EditPositions : public testing::Test {
 protected:
  void SetUp() override {
    parent = CreateWindowExW(0, u"static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(nullptr, parent);
    SetForegroundWindow(parent);
    pump();
  }
  void TearDown() override {
    DestroyWindow(parent);
    pump();
  }
  HWND child(LPCWSTR class_name, DWORD style, LPCWSTR text, int id) {
    return CreateWindowExW(0, class_name, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 100, parent,
                           reinterpret_cast<HMENU>(id), nullptr, nullptr);
  }
  HWND parent = nullptr;
};

short x_of(LRESULT point) { return static_cast<short>(LOWORD(point)); }
short y_of(LRESULT point) { return static_cast<short>(HIWORD(point)); }

// Ten lines "line 0" .. "line 9" in a field 100 pixels high.
std::u16string ten_lines() {
  std::u16string text;
  for (int i = 0; i < 10; ++i) text += (i ? u"\r\nline " : u"line ") + std::u16string(1, u'0' + i);
  return text;
}

TEST_F(EditPositions, AMultiLineEditMapsPositionsToPointsAndBack) {
  HWND edit = child(u"edit", ES_MULTILINE, u"ab\r\ncde", 9);
  LRESULT a = SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
  LRESULT b = SendMessageW(edit, EM_POSFROMCHAR, 1, 0);
  LRESULT c = SendMessageW(edit, EM_POSFROMCHAR, 4, 0);
  EXPECT_EQ(1, x_of(a));
  EXPECT_EQ(1, y_of(a));
  EXPECT_GT(x_of(b), x_of(a));
  EXPECT_EQ(y_of(a), y_of(b));
  EXPECT_EQ(x_of(a), x_of(c));
  EXPECT_GT(y_of(c), y_of(a));
  // The delimiter stands just past its line's last character; the text's end has no point.
  EXPECT_EQ(y_of(a), y_of(SendMessageW(edit, EM_POSFROMCHAR, 2, 0)));
  EXPECT_EQ(-1, SendMessageW(edit, EM_POSFROMCHAR, 7, 0));
  EXPECT_EQ(-1, SendMessageW(edit, EM_POSFROMCHAR, 70, 0));

  struct Case {
    LRESULT point;
    LRESULT expected;
  };
  const Case cases[] = {
      {b, MAKELONG(1, 0)},
      {c, MAKELONG(4, 1)},
      {MAKELONG(190, y_of(a)), MAKELONG(2, 0)},  // right of the line: its delimiter
      {MAKELONG(190, 90), MAKELONG(7, 1)},       // below the text: the last line's end
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(testing::Message() << x_of(row.point) << "," << y_of(row.point));
    EXPECT_EQ(row.expected, SendMessageW(edit, EM_CHARFROMPOS, 0, row.point));
  }
}

// Each point of a long line is its line's margin plus the width of the characters before it,
// also after the text changes and the control's measures are read again.
TEST_F(EditPositions, PointsAlongALongLineAreTheWidthsOfTheCharactersBeforeThem) {
  std::u16string text = u"short\r\n";
  for (int i = 0; i < 300; ++i) text += static_cast<char16_t>(u'a' + i % 26);
  HWND edit = child(u"edit", ES_MULTILINE, text.c_str(), 9);
  auto expected_x = [edit](const std::u16string& shown, int from, int count) {
    HDC dc = GetDC(edit);
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0));
    HGDIOBJ before = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    SIZE size{};
    if (count > 0) GetTextExtentPoint32W(dc, shown.c_str() + from, count, &size);
    SelectObject(dc, before);
    ReleaseDC(edit, dc);
    return 1 + static_cast<int>(size.cx);
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The first line, its delimiter, and positions along the long line up to its last character.
    for (int index : {0, 3, 5, 6, 7, 8, 50, 306}) {
      SCOPED_TRACE(index);
      int start = index < 7 ? 0 : 7;
      EXPECT_EQ(expected_x(text, start, index - start), x_of(SendMessageW(edit, EM_POSFROMCHAR, index, 0)));
    }
    // A letter typed in the long line moves the points after it.
    SendMessageW(edit, EM_SETSEL, 10, 10);
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"W"));
    text.insert(10, u"W");
  }
}

TEST_F(EditPositions, AMultiLineEditScrollsByLinesAndFollowsItsCaret) {
  HWND edit = child(u"edit", ES_MULTILINE, ten_lines().c_str(), 9);
  RECT format{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  EXPECT_EQ(1, format.left);
  EXPECT_EQ(1, format.top);
  EXPECT_EQ(199, format.right);
  EXPECT_EQ(99, format.bottom);
  int height = y_of(SendMessageW(edit, EM_POSFROMCHAR, 8, 0)) - y_of(SendMessageW(edit, EM_POSFROMCHAR, 0, 0));
  ASSERT_GT(height, 0);
  int shown = 98 / height;
  ASSERT_LT(shown, 10);

  EXPECT_EQ(TRUE, SendMessageW(edit, EM_LINESCROLL, 0, 3));
  EXPECT_EQ(3, SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_EQ(1, y_of(SendMessageW(edit, EM_POSFROMCHAR, 24, 0)));  // "line 3" at the top
  EXPECT_EQ(1 - 3 * height, y_of(SendMessageW(edit, EM_POSFROMCHAR, 0, 0)));
  EXPECT_EQ(MAKELONG(24, 3), SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELONG(1, 2)));
  // Never past the last line, never above the first.
  SendMessageW(edit, EM_LINESCROLL, 0, 40);
  EXPECT_EQ(9, SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
  SendMessageW(edit, EM_LINESCROLL, 0, -40);
  EXPECT_EQ(0, SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));

  // Setting the selection does not scroll; EM_SCROLLCARET brings its line to the bottom.
  SendMessageW(edit, EM_SETSEL, 72, 72);
  EXPECT_EQ(0, SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(9 - shown + 1, SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
  // The caret moved by keys takes the view along.
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, 0);
  EXPECT_EQ(9 - shown + 1, SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
  press(VK_HOME);
  EXPECT_EQ(0, SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
  for (int i = 0; i < shown; ++i) press(VK_DOWN);
  EXPECT_EQ(1, SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));

  HWND single = child(u"edit", 0, u"one line", 10);
  EXPECT_EQ(FALSE, SendMessageW(single, EM_LINESCROLL, 0, 1));
  EXPECT_EQ(0, SendMessageW(single, EM_GETFIRSTVISIBLELINE, 0, 0));
}

}  // namespace
