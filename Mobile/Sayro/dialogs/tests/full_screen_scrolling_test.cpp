// The scrolling of a full-screen dialog: the amounts of each request at the ends and in the
// middle, and a focused control out of sight scrolled just into view.
#include <gtest/gtest.h>

#include <host/module_resources.h>

#include <vector>

#include "full_screen_scrolling.h"

namespace {

constexpr int FAR_EDIT = 30;
constexpr int NEAR_EDIT = 31;

FULL_SCREEN_SCROLLING scrolling;

INT_PTR CALLBACK scrolling_dialog(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (scroll_full_screen_dialog(dialog, message, wparam, lparam, &scrolling)) return TRUE;
  return message == WM_INITDIALOG;
}

class FullScreenScrolling : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = host::resources::DialogScript(WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 400, u"Scrolling")
                 .item(0x81, u"near", NEAR_EDIT, WS_TABSTOP, 0, 0, 40, 12)
                 .item(0x81, u"far", FAR_EDIT, WS_TABSTOP, 0, 300, 40, 12)
                 .bytes();
    dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()), nullptr,
                                        scrolling_dialog, 0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_GT(scrolling.total_height, 200);
    resize_client(100);
  }
  void TearDown() override { DestroyWindow(dialog); }
  void resize_client(int height) {
    RECT outer, client;
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &client);
    MoveWindow(dialog, 0, 0, outer.right - outer.left, outer.bottom - outer.top - client.bottom + height, TRUE);
  }
  RECT place_of(int item) {
    RECT place;
    GetWindowRect(GetDlgItem(dialog, item), &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
  }

  std::vector<BYTE> bytes_;
  HWND dialog = nullptr;
};

TEST_F(FullScreenScrolling, TheSizeSetsTheLargestPositionAndTheScrollBar) {
  EXPECT_EQ(scrolling.client_height, 100);
  EXPECT_EQ(scrolling.largest_position, scrolling.total_height - 100);
  SCROLLINFO bar = {};
  bar.cbSize = sizeof(bar);
  bar.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(dialog, SB_VERT, &bar));
  EXPECT_EQ(bar.nMax, scrolling.total_height);
  EXPECT_EQ(bar.nPage, 100u);
  resize_client(scrolling.total_height + 50);
  EXPECT_EQ(scrolling.largest_position, 0) << "a client taller than the contents leaves nothing to scroll";
}

TEST_F(FullScreenScrolling, EachRequestMovesByItsAmountAndNeverPastTheEnds) {
  const struct {
    WORD request;
    int thumb;
    int from;
    int to;
  } cases[] = {
      {SB_LINEDOWN, 0, 0, 5},      {SB_LINEDOWN, 0, 298, 300},  {SB_LINEDOWN, 0, 300, 300},
      {SB_LINEUP, 0, 100, 95},     {SB_LINEUP, 0, 3, 0},        {SB_LINEUP, 0, 0, 0},
      {SB_PAGEDOWN, 0, 0, 90},     {SB_PAGEDOWN, 0, 250, 300},  {SB_PAGEUP, 0, 100, 10},
      {SB_PAGEUP, 0, 50, 0},       {SB_THUMBPOSITION, 123, 0, 123}, {SB_THUMBTRACK, 77, 200, 77},
      {SB_THUMBPOSITION, 900, 10, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "request " << c.request << " from " << c.from);
    scrolling.total_height = 400;
    scrolling.client_height = 100;
    scrolling.largest_position = 300;
    scrolling.position = c.from;
    SetScrollPos(dialog, SB_VERT, c.from, FALSE);
    int top_before = place_of(NEAR_EDIT).top;
    SendMessageW(dialog, WM_VSCROLL, MAKEWPARAM(c.request, c.thumb), 0);
    EXPECT_EQ(scrolling.position, c.to);
    EXPECT_EQ(GetScrollPos(dialog, SB_VERT), c.to);
    EXPECT_EQ(place_of(NEAR_EDIT).top, top_before - (c.to - c.from)) << "the children move with the contents";
  }
}

TEST_F(FullScreenScrolling, AFocusedControlBelowTheVisiblePartIsScrolledJustIntoView) {
  SetFocus(GetDlgItem(dialog, FAR_EDIT));
  SendMessageW(dialog, WM_TIMER, FULL_SCREEN_SCROLL_TIMER, 0);
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(place_of(FAR_EDIT).bottom, client.bottom - 1);
  EXPECT_GT(scrolling.position, 0);
  int position = scrolling.position;
  SendMessageW(dialog, WM_TIMER, FULL_SCREEN_SCROLL_TIMER, 0);
  EXPECT_EQ(scrolling.position, position) << "the same focus is not followed again";
  SetFocus(GetDlgItem(dialog, NEAR_EDIT));
  SendMessageW(dialog, WM_TIMER, FULL_SCREEN_SCROLL_TIMER, 0);
  EXPECT_EQ(place_of(NEAR_EDIT).top, 0) << "one above comes back, as far as the start allows";
  EXPECT_EQ(scrolling.position, 0);
}

}  // namespace
