// Activation at the focus over the recorded pointer: the codes as one table, the held press,
// the wheel for control-reader areas, the scroll arrows, the slide; the held pointer button;
// the first-letter search of a menu bar.
#include <gtest/gtest.h>

#include <host/input_log.h>

#include <string>

#include "focus_announcement.h"
#include "navigation_fixture.h"
#include "reader_contract.h"

namespace {

// The pointer events since the last call, one "name x,y" per event; "*" marks the reader's
// own marker.
std::string recorded_pointer() {
  static const std::pair<DWORD, const char*> names[] = {
      {MOUSEEVENTF_MOVE, "move"},       {MOUSEEVENTF_LEFTDOWN, "ldown"},
      {MOUSEEVENTF_LEFTUP, "lup"},      {MOUSEEVENTF_RIGHTDOWN, "rdown"},
      {MOUSEEVENTF_RIGHTUP, "rup"},     {MOUSEEVENTF_MIDDLEDOWN, "mdown"},
      {MOUSEEVENTF_MIDDLEUP, "mup"},    {MOUSEEVENTF_WHEEL, "wheel"}};
  std::string out;
  for (const host::PointerLogEntry& e : host::take_pointer_log()) {
    for (const auto& [flag, name] : names) {
      if ((e.flags & flag) == 0) continue;
      if (!out.empty()) out += "; ";
      out += name;
      if (flag == MOUSEEVENTF_WHEEL)
        out += std::to_string(static_cast<int>(e.wheel_data));
      else
        out += " " + std::to_string(e.point.x) + "," + std::to_string(e.point.y);
      if (e.extra_information == READER_POINTER_MARKER) out += "*";
    }
  }
  return out;
}

Area* add_area(Area* parent, AREA_TYPE type, RECT where) {
  static Area model{0ul};
  auto* area = new Area(&model, parent);
  area->SetType(type);
  copy_loc(&area->loc, &where);
  return area;
}

class Activation : public NavigationFixture {
 protected:
  // The focus on Carl's row, whose centre is (120, 70).
  ReaderSituation* arrive_at_carl() {
    ReaderSituation* rs = arrive(4);
    RECT carl = {0, 60, 240, 80};
    copy_loc(&rs->current_info.loc, &carl);
    rs->current_info.focus_area = built.area(4);
    host::take_pointer_log();
    return rs;
  }
  // A vertical scroll bar at the list's right edge, with arrow buttons when asked.
  void add_scroll_bar(bool with_buttons) {
    Area* bar = add_area(built.area(1), SCROLL, {230, 20, 240, 300});
    bar->states[static_cast<int>(AREA_STATE::orientation)] = 2;
    if (!with_buttons) return;
    add_area(bar, BUTTON, {230, 20, 240, 40})->states[static_cast<int>(AREA_STATE::button)] = 9;
    add_area(bar, BUTTON, {230, 280, 240, 300})->states[static_cast<int>(AREA_STATE::button)] = 10;
  }
};

TEST_F(Activation, CodesAsOneTable) {
  struct Case {
    DWORD code;
    bool control_reader_area;
    const char* want;
  } cases[] = {
      {0, false, "move 120,70*; ldown 120,70*; lup 120,70*"},
      {10, false, "move 120,70*; ldown 120,70*; lup 120,70*"},
      {2, false, "move 120,70*; ldown 120,70*; lup 120,70*; ldown 120,70*; lup 120,70*"},
      {3, false, "move 120,70*; rdown 120,70*; rup 120,70*; rdown 120,70*; rup 120,70*"},
      {4, false, "move 120,70*"},
      {14, false, "move 120,70*"},
      {5, false, "move 120,70*; mdown 120,70*; mup 120,70*"},
      {6, false, "move 120,70*; mdown 120,70*; mup 120,70*; mdown 120,70*; mup 120,70*"},
      {7, false, "move 120,70*; ldown 120,70*; lup 120,70*"},
      {8, false, "move 120,70*; ldown 120,70*; lup 120,70*"},
      {7, true, "wheel120*"},
      {8, true, "wheel-120*"},
      {9, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ReaderSituation* rs = arrive_at_carl();
    if (c.control_reader_area) rs->current_info.focus_area->flags2 |= AREA_FLAG2_NOT_OWNER;
    int result = activate_at_focus(c.code);
    EXPECT_EQ(result, c.code == 9 ? 0 : 1);
    EXPECT_EQ(recorded_pointer(), c.want);
    release_reader_situations();
  }
}

TEST_F(Activation, PressAndHoldKeepsTheLeftButtonDownFor1500Ms) {
  arrive_at_carl();
  ASSERT_EQ(activate_at_focus(1), 1);
  auto log = host::take_pointer_log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_TRUE(log[1].flags & MOUSEEVENTF_LEFTDOWN);
  EXPECT_TRUE(log[2].flags & MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(log[2].time - log[1].time, 1500u);
}

TEST_F(Activation, TheSlideEndsAtTheItemsCentreWithUnmarkedMoves) {
  ReaderSituation* rs = arrive_at_carl();
  RECT button = {20, 60, 120, 80};
  copy_loc(&rs->current_info.loc, &button);
  DWORD start = GetTickCount();
  ASSERT_EQ(activate_at_focus(13), 1);
  auto log = host::take_pointer_log();
  ASSERT_EQ(log.size(), 11u) << "the start and ten steps";
  EXPECT_EQ(log.front().point.x, 121) << "it starts just right of the item";
  EXPECT_EQ(log.front().time - start, 1000u);
  EXPECT_EQ(log.back().time - log.front().time, 100u);
  EXPECT_EQ(log.back().point.x, 70);
  EXPECT_EQ(log.back().point.y, 70);
  for (const auto& e : log) {
    EXPECT_EQ(e.flags & ~MOUSEEVENTF_ABSOLUTE, DWORD(MOUSEEVENTF_MOVE));
    EXPECT_EQ(e.extra_information, 0u);
  }
}

TEST_F(Activation, ScrollArrowsWithAndWithoutArrowButtons) {
  struct Case {
    bool buttons;
    DWORD code;
    const char* want;
  } cases[] = {
      {true, 11, "move 235,30*; ldown 235,30*; lup 235,30*"},
      {true, 12, "move 235,290*; ldown 235,290*; lup 235,290*"},
      {false, 11, "move 235,25*; ldown 235,25*; lup 235,25*"},
      {false, 12, "move 235,295*; ldown 235,295*; lup 235,295*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    arrive_at_carl();
    add_scroll_bar(c.buttons);
    EXPECT_EQ(activate_at_focus(c.code), 1);
    EXPECT_EQ(recorded_pointer(), c.want);
    release_reader_situations();
  }
}

TEST_F(Activation, AMenuItemOrAPlainAreaDoesNotScroll) {
  ReaderSituation* rs = arrive_at_carl();
  add_scroll_bar(true);
  rs->current_info.focus_area = built.area(6);  // a dialog
  EXPECT_EQ(activate_at_focus(12), 1);
  Area* menu = add_area(built.area(0), MENU, {0, 200, 100, 300});
  rs->current_info.focus_area = add_area(menu, ITEM, {0, 200, 100, 220});
  EXPECT_EQ(activate_at_focus(11), 1);
  EXPECT_EQ(recorded_pointer(), "");
}

TEST_F(Activation, TheCursorsOwnActivationComesFirst) {
  arrive_at_carl();
  cursor->activate_answer = 1;
  EXPECT_EQ(activate_at_focus(0), 1);
  EXPECT_EQ(recorded_pointer(), "");
}

// Activate (code 0) where the program shows no focus and the reading cursor, if taken, lies on
// plain text (a window's title, a document view's line) clicks nothing: the element is said
// again instead. A focus shown, or a cursor on a control, is clicked as ever.
TEST_F(Activation, WhereNoFocusIsShownPlainTextIsNotClicked) {
  struct Case {
    const char* name;
    bool focus_missing;
    DWORD reading_mode;
    AREA_TYPE under_cursor;
    bool want_click;
  } cases[] = {
      {"a focus shown", false, READ_PHYSICAL_FOCUS, TEXT, true},
      {"no focus and no cursor", true, READ_PHYSICAL_FOCUS, TEXT, false},
      {"no focus, the cursor on text", true, READ_READING_CURSOR, TEXT, false},
      {"no focus, the cursor on a button", true, READ_READING_CURSOR, BUTTON, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderSituation* rs = arrive_at_carl();
    ASSERT_NE(rs->chosen_focus, nullptr);
    if (c.focus_missing) rs->chosen_focus->state |= FOCUS_STATUS_NO_FOCUS;
    rs->reading_mode = c.reading_mode;
    rs->current_info.focus_area = add_area(built.area(0), c.under_cursor, {0, 60, 240, 80});
    EXPECT_EQ(activate_at_focus(0), 1);
    EXPECT_EQ(!recorded_pointer().empty(), c.want_click);
    rs->chosen_focus->state &= ~FOCUS_STATUS_NO_FOCUS;
    rs->reading_mode = READ_PHYSICAL_FOCUS;
    release_reader_situations();
  }
}

TEST_F(Activation, OnePressUntilItsReleaseAndFollowCode16Releases) {
  ReaderSituation* rs = arrive_at_carl();
  SetCursorPos(50, 60);
  host::take_pointer_log();
  EXPECT_EQ(release_pointer_button(), 0) << "nothing held";
  EXPECT_EQ(press_pointer_button(0), 1);
  EXPECT_EQ(press_pointer_button(0), 0) << "already held";
  EXPECT_EQ(recorded_pointer(), "ldown 50,60*");
  rs->mode_flags = 0;
  set_reading_cursor(rs, 16);
  EXPECT_EQ(recorded_pointer(), "lup 50,60*");
  EXPECT_EQ(held_pointer_button(), -1);
  EXPECT_EQ(press_pointer_button(1), 1) << "a new press is accepted";
  EXPECT_EQ(release_pointer_button(), 1);
  EXPECT_EQ(recorded_pointer(), "rdown 50,60*; rup 50,60*");
}

TEST_F(Activation, FirstLetterFindsAMenuBarItemInEitherCase) {
  struct Case {
    WCHAR letter;
    const char* want;
  } cases[] = {
      {u'f', "move 20,10*; ldown 20,10*; lup 20,10*"},  // "File"
      {u'E', "move 60,10*; ldown 60,10*; lup 60,10*"},  // "edit"
      {u'x', ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    arrive_at_carl();
    Area* bar = add_area(built.area(0), MENUBAR, {0, 0, 240, 20});
    Area* file = add_area(bar, ITEM, {0, 0, 40, 20});
    Area* edit = add_area(bar, ITEM, {40, 0, 80, 20});
    create_mstring(&file->text, u"File", &file->loc, 0, 0, 0);
    create_mstring(&edit->text, u"edit", &edit->loc, 0, 0, 0);
    link_reading_order(bar, {file, edit});
    first_letter_search(c.letter);
    EXPECT_EQ(recorded_pointer(), c.want);
    EXPECT_EQ(text_search_slot, nullptr);
    release_reader_situations();
  }
}

TEST_F(Activation, WithoutAMenuBarTheLetterGoesToTheFocusWindowWithAlt) {
  ReaderSituation* rs = arrive_at_carl();
  HWND window = CreateWindowW(u"STATIC", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  rs->current_info.focus_area->window = window;
  first_letter_search(u'k');
  MSG message = {};
  ASSERT_TRUE(PeekMessageW(&message, window, WM_SYSCHAR, WM_SYSCHAR, PM_REMOVE));
  EXPECT_EQ(message.wParam, WPARAM(u'k'));
  EXPECT_EQ(message.lParam, LPARAM(0x20000001));
  rs->current_info.focus_area->window = nullptr;
  DestroyWindow(window);
}

}  // namespace
