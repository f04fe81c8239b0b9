#include "desktop_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "device_environment.h"

namespace {

using common_test::sentinel_error;

// A popup menu: "Open" (10), a separator (12) and "Close" (11), greyed.
class DesktopMenus : public testing::Test {
 protected:
  void SetUp() override {
    menu = CreatePopupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 10, u"Open"));
    ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 12, nullptr));
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING | MF_GRAYED, 11, u"Close"));
    empty = CreatePopupMenu();
    ASSERT_NE(empty, nullptr);
  }
  void TearDown() override {
    DestroyMenu(menu);
    DestroyMenu(empty);
  }
  HMENU menu = nullptr;
  HMENU empty = nullptr;
};

TEST_F(DesktopMenus, ItemsAreCountedByPosition) {
  EXPECT_EQ(ce_GetMenuItemCount(menu), 3);
  EXPECT_EQ(ce_GetMenuItemCount(empty), 0);
}

TEST_F(DesktopMenus, ItemCountStopsAt256) {
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(AppendMenuW(empty, MF_STRING, 100 + i, u"x"));
  EXPECT_EQ(ce_GetMenuItemCount(empty), 256);
}

TEST_F(DesktopMenus, MenuStringsAreFoundByPositionOrByCommand) {
  const struct {
    bool in_empty;
    UINT item;
    UINT flags;
    const WCHAR* text;
  } cases[] = {
      {false, 0, MF_BYPOSITION, u"Open"},
      {false, 2, MF_BYPOSITION, u"Close"},
      {false, 11, MF_BYCOMMAND, u"Close"},
      {false, 1, MF_BYPOSITION, u""},
      {false, 7, MF_BYPOSITION, u""},
      {false, 99, MF_BYCOMMAND, u""},
      {true, 0, MF_BYPOSITION, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " flags " << c.flags);
    WCHAR buffer[32] = u"stale";
    int length = ce_GetMenuString(c.in_empty ? empty : menu, c.item, buffer, 32, c.flags);
    EXPECT_EQ(length, int(std::u16string(c.text).size()));
    if (length) {
      EXPECT_EQ(std::u16string(buffer), c.text);
    }
  }
}

TEST_F(DesktopMenus, MenuStateIsTheItemsStateWord) {
  EXPECT_EQ(ce_GetMenuState(menu, 0, MF_BYPOSITION) & MF_GRAYED, 0u);
  EXPECT_EQ(ce_GetMenuState(menu, 2, MF_BYPOSITION) & MF_GRAYED, UINT(MF_GRAYED));
  EXPECT_EQ(ce_GetMenuState(menu, 11, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
  EXPECT_EQ(ce_GetMenuState(menu, 9, MF_BYPOSITION), 0xFFFFFFFFu);
}

TEST(DesktopHelpers, TheTopWindowIsTheFirstChild) {
  WNDCLASSW plain = {};
  plain.lpfnWndProc = DefWindowProcW;
  plain.lpszClassName = u"CommonTopWindowTest";
  ASSERT_NE(RegisterClassW(&plain), 0);
  HWND parent = CreateWindowExW(0, u"CommonTopWindowTest", u"", WS_POPUP, 0, 0, 50, 50, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(ce_GetTopWindow(parent), nullptr);
  HWND child = CreateWindowExW(0, u"CommonTopWindowTest", u"", WS_CHILD, 0, 0, 10, 10, parent,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(ce_GetTopWindow(parent), child);
  DestroyWindow(parent);
  UnregisterClassW(u"CommonTopWindowTest", nullptr);
}

TEST(DesktopHelpers, FontsKeepTheFourteenValues) {
  HFONT font = ce_CreateFont(-12, 5, 900, 900, FW_BOLD, 1, 1, 0, ANSI_CHARSET, 0, 0, 0,
                             FF_SWISS, u"Tahoma");
  ASSERT_NE(font, nullptr);
  LOGFONTW got{};
  ASSERT_EQ(GetObjectW(font, sizeof(got), &got), int(sizeof(got)));
  EXPECT_EQ(got.lfHeight, -12);
  EXPECT_EQ(got.lfWidth, 5);
  EXPECT_EQ(got.lfEscapement, 900);
  EXPECT_EQ(got.lfWeight, FW_BOLD);
  EXPECT_EQ(got.lfItalic, 1);
  EXPECT_EQ(got.lfUnderline, 1);
  EXPECT_EQ(got.lfStrikeOut, 0);
  EXPECT_EQ(got.lfPitchAndFamily, FF_SWISS);
  EXPECT_EQ(std::u16string(got.lfFaceName), u"Tahoma");
  DeleteObject(font);
}

TEST(DesktopHelpers, OpeningASemaphoreFindsOnlyAnExistingOne) {
  SetLastError(sentinel_error);
  EXPECT_EQ(ce_OpenSemaphore(0, FALSE, u"CommonNoSuchSemaphore"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SEM_NOT_FOUND));
  // The probe must not leave a semaphore behind.
  EXPECT_EQ(ce_OpenSemaphore(0, FALSE, u"CommonNoSuchSemaphore"), nullptr);

  HANDLE original = CreateSemaphoreW(nullptr, 0, 1, u"CommonSemaphore");
  ASSERT_NE(original, nullptr);
  HANDLE opened = ce_OpenSemaphore(0, FALSE, u"CommonSemaphore");
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(ReleaseSemaphore(opened, 1, nullptr));
  EXPECT_EQ(WaitForSingleObject(original, 0), WAIT_OBJECT_0);
  CloseHandle(opened);
  CloseHandle(original);
}

TEST(DesktopHelpers, SecondsSince1970CountTheLocalTime) {
  SYSTEMTIME saved;
  GetLocalTime(&saved);
  const SYSTEMTIME billennium = {2001, 9, 0, 9, 1, 46, 40, 0};
  ASSERT_TRUE(SetLocalTime(&billennium));
  DWORD stored = 0;
  DWORD seconds = SecondsSince1970(&stored);
  SetLocalTime(&saved);
  EXPECT_GE(seconds, 1000000000u);
  EXPECT_LE(seconds, 1000000001u);
  EXPECT_EQ(stored, seconds);
  EXPECT_GE(SecondsSince1970(nullptr), 1000000002u);
}

TEST(DesktopHelpers, WindowsDirectoryIsCopiedOnlyWhenItFits) {
  struct Case {
    UINT size;
    const char16_t* text;
  } cases[] = {{MAX_PATH, u"\\Windows"}, {8, u"\\Windows"}, {7, u"unchanged"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    char16_t buffer[MAX_PATH] = u"unchanged";
    EXPECT_EQ(std::u16string(c.text).size(), ce_GetWindowsDirectory(buffer, c.size));
    EXPECT_EQ(std::u16string(c.text), buffer);
  }
}

}  // namespace
