// The magnifier while typing in the message editor on the booted phone, as a new user turns it
// on (the reader key, Up, then 6) and types: the magnified view follows the caret, so that the
// word just typed is on the display, twice as large, after each word.
#include <host/display_escapes.h>

#include <cstring>

#include "magnified_screen.h"
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

constexpr int FACTOR = phone_test::MAGNIFIED_FACTOR;
constexpr int BODY_ID = 201;  // the editor's text field
constexpr LONG LINE_HEIGHT = 12;

std::string shown_lines(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

POINT place_of(HWND body, int index) {
  LRESULT at = SendMessageW(body, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
  EXPECT_NE(at, -1) << index;
  POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  MapWindowPoints(body, nullptr, &point, 1);
  return point;
}

// The box on the screen of the word's letters from `first` up to the letter `last` (left out):
// the mark around the caret lies over the word's last letters.
RECT word_box(HWND body, int first, int last) {
  POINT start = place_of(body, first);
  POINT end = place_of(body, last);
  return RECT{start.x, start.y, end.x, end.y + LINE_HEIGHT};
}

// Whether the display shows the box of the drawn screen magnified: some place of the view whose
// pixels are those of the box, each a square of FACTOR x FACTOR.
bool shows_magnified(const host::Screen& shown, const host::Screen& drawn, RECT box) {
  int view_width = drawn.width / FACTOR, view_height = drawn.height / FACTOR;
  for (int oy = 0; oy + view_height <= drawn.height; ++oy)
    for (int ox = 0; ox + view_width <= drawn.width; ++ox) {
      if (box.left < ox || box.top < oy || box.right > ox + view_width || box.bottom > oy + view_height) continue;
      bool same = true;
      for (LONG y = box.top; y < box.bottom && same; ++y)
        for (LONG x = box.left; x < box.right && same; ++x)
          same = shown.at((x - ox) * FACTOR, (y - oy) * FACTOR) == drawn.at(x, y);
      if (same) return true;
    }
  return false;
}

TEST_F(ReaderOnThePhone, WhileTypingInTheMessageEditorTheMagnifiedViewFollowsTheCaret) {
  after_opening("start \\Program Files\\Messages\\messages.exe");
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  EXPECT_EQ(after("key up"), std::vector<std::string>{"Extended keys mode."});
  std::vector<std::string> on = after("key 6");
  EXPECT_EQ(on, (std::vector<std::string>{"magnifier", "on"})) << shown_lines(on);
  HWND body = GetDlgItem(FindWindowW(u"MessageEditor", nullptr), BODY_ID);
  ASSERT_NE(body, nullptr);
  // Each word typed after the draft's text.
  const char* const words[] = {"Hello", " there"};
  std::vector<RECT> boxes;
  for (const char* word : words) {
    SCOPED_TRACE(word);
    int before = GetWindowTextLengthW(body);
    after(std::string("type ") + word);
    int length = static_cast<int>(std::strlen(word));
    ASSERT_EQ(GetWindowTextLengthW(body), before + length);
    int first = before + (word[0] == ' ' ? 1 : 0);
    RECT box = word_box(body, first, before + length - 2);
    ASSERT_LT(box.left, box.right);
    boxes.push_back(box);
    host::Screen shown;
    host::Screen drawn;
    ASSERT_TRUE(host::capture_screen(shown));
    ASSERT_TRUE(host::capture_drawn_screen(drawn));
    ASSERT_EQ(shown.width, drawn.width);
    int ink = 0;
    for (LONG y = box.top; y < box.bottom; ++y)
      for (LONG x = box.left; x < box.right; ++x) ink += drawn.at(x, y) != 0xFFFFFF ? 1 : 0;
    EXPECT_GT(ink, 0) << "the word is drawn in its box";
    EXPECT_FALSE(shown.pixels == drawn.pixels) << "the display is magnified";
    EXPECT_TRUE(shows_magnified(shown, drawn, box))
        << "the word typed at " << phone_test::at(box.left, box.top) << " is in the magnified view";
  }
  EXPECT_GT(boxes.back().left, boxes.front().left) << "the caret moved on along the line";
}

}  // namespace
