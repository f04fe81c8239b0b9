#include <gtest/gtest.h>

#include <vector>

#include "compatibility.h"
#include "device_environment.h"

namespace {

using common_test::sentinel_error;

// What became of each window of the class "STATIC" that the redraw made: how it was created and
// what it was like when it was destroyed.
struct CoverRecord {
  LONG style = 0;
  RECT created = {};
  bool untitled = false;
  bool topmost_at_end = false;
  bool visible_at_end = false;
  bool destroyed = false;
};
std::vector<CoverRecord> covers;

LRESULT cover_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_CREATE) {
    const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(l);
    CoverRecord record;
    record.style = create->style;
    record.created = {create->x, create->y, create->x + create->cx, create->y + create->cy};
    record.untitled = create->lpszName != nullptr && create->lpszName[0] == 0;
    covers.push_back(record);
  } else if (message == WM_DESTROY && !covers.empty()) {
    covers.back().topmost_at_end = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    covers.back().visible_at_end = IsWindowVisible(window) != FALSE;
    covers.back().destroyed = true;
  }
  return DefWindowProcW(window, message, w, l);
}

// Two visible top-level windows with nothing to paint, and a recorder in place of the class
// "STATIC" that the redraw uses for its cover.
class CeRedrawWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW cover_class = {};
    cover_class.lpfnWndProc = cover_procedure;
    cover_class.lpszClassName = u"STATIC";
    ASSERT_NE(RegisterClassW(&cover_class), 0);
    WNDCLASSW plain = {};
    plain.lpfnWndProc = DefWindowProcW;
    plain.lpszClassName = u"CommonRedrawTest";
    ASSERT_NE(RegisterClassW(&plain), 0);
    for (HWND& window : windows) {
      window = CreateWindowExW(0, u"CommonRedrawTest", u"", WS_VISIBLE | WS_POPUP, 0, 0, 100, 100,
                               nullptr, nullptr, nullptr, nullptr);
      ASSERT_NE(window, nullptr);
      ValidateRect(window, nullptr);
    }
    covers.clear();
  }
  void TearDown() override {
    for (HWND window : windows) DestroyWindow(window);
    UnregisterClassW(u"CommonRedrawTest", nullptr);
    UnregisterClassW(u"STATIC", nullptr);
  }

  static bool has_update(HWND window, RECT* area = nullptr) {
    RECT ignored;
    return GetUpdateRect(window, area != nullptr ? area : &ignored, FALSE) != FALSE;
  }

  HWND windows[2] = {};
};

TEST_F(CeRedrawWindow, AWindowIsRedrawnByThePlatformAlone) {
  RECT part = {10, 20, 30, 40};
  EXPECT_TRUE(ce_RedrawWindow(windows[0], &part, nullptr, RDW_INVALIDATE));
  RECT area = {};
  EXPECT_TRUE(has_update(windows[0], &area));
  EXPECT_EQ(area.left, 10);
  EXPECT_EQ(area.bottom, 40);
  EXPECT_FALSE(has_update(windows[1]));
  EXPECT_TRUE(covers.empty());

  DestroyWindow(windows[1]);
  HWND gone = windows[1];
  windows[1] = nullptr;
  SetLastError(sentinel_error);
  EXPECT_FALSE(ce_RedrawWindow(gone, nullptr, nullptr, RDW_INVALIDATE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(CeRedrawWindow, WithoutAWindowTheWholeScreenIsCoveredBrieflyAndEveryWindowRedrawn) {
  EXPECT_TRUE(ce_RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE));
  ASSERT_EQ(covers.size(), 1u);
  const CoverRecord& cover = covers[0];
  EXPECT_EQ(cover.style, static_cast<LONG>(0x10C00000));
  EXPECT_EQ(cover.created.left, 0);
  EXPECT_EQ(cover.created.top, 0);
  EXPECT_EQ(cover.created.right, GetSystemMetrics(SM_CXVIRTUALSCREEN));
  EXPECT_EQ(cover.created.bottom, GetSystemMetrics(SM_CYVIRTUALSCREEN));
  EXPECT_TRUE(cover.untitled);
  EXPECT_TRUE(cover.topmost_at_end);
  EXPECT_TRUE(cover.visible_at_end);
  EXPECT_TRUE(cover.destroyed);
  EXPECT_EQ(FindWindowW(u"STATIC", nullptr), nullptr);
  for (HWND window : windows) EXPECT_TRUE(has_update(window));
}

TEST_F(CeRedrawWindow, WithoutAWindowARectangleLimitsTheCoverButNotTheRedraw) {
  RECT part = {5, 6, 50, 60};
  EXPECT_TRUE(ce_RedrawWindow(nullptr, &part, nullptr, RDW_INVALIDATE));
  ASSERT_EQ(covers.size(), 1u);
  EXPECT_EQ(covers[0].created.left, 5);
  EXPECT_EQ(covers[0].created.top, 6);
  EXPECT_EQ(covers[0].created.right, 50);
  EXPECT_EQ(covers[0].created.bottom, 60);
  RECT area = {};
  ASSERT_TRUE(has_update(windows[1], &area));
  EXPECT_EQ(area.right, 100);
  EXPECT_EQ(area.bottom, 100);
}

}  // namespace
