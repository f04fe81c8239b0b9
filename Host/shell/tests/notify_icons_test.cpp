// Shell_NotifyIconW over the status area's table of icons keyed by window and id.
#include <host/notify_icons.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr DWORD sentinel = 0xDEADBEEF;
const HWND owner = reinterpret_cast<HWND>(0x1234);

NOTIFYICONDATA icon_record(UINT id, UINT flags = 0, const char16_t* tip = u"") {
  NOTIFYICONDATA data;
  std::memset(&data, 0xA5, sizeof data);  // poison what the flags do not name
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = id;
  data.uFlags = flags;
  data.uCallbackMessage = WM_USER + 7;
  data.hIcon = reinterpret_cast<HICON>(0x42);
  std::memcpy(data.szTip, tip, (std::char_traits<char16_t>::length(tip) + 1) * sizeof(WCHAR));
  return data;
}

class NotifyIcons : public ::testing::Test {
 protected:
  void SetUp() override { host::reset_notify_icons(); }
  void TearDown() override { host::reset_notify_icons(); }
};

TEST_F(NotifyIcons, AddModifyAndDeleteAnIcon) {
  NOTIFYICONDATA data = icon_record(100, NIF_MESSAGE | NIF_ICON | NIF_TIP, u"Speech server");
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  data = icon_record(100, NIF_TIP, u"Speech off");
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data));

  auto icons = host::notify_icons();
  ASSERT_EQ(1u, icons.size());
  EXPECT_EQ(owner, icons[0].window);
  EXPECT_EQ(WM_USER + 7, icons[0].callback_message);
  EXPECT_EQ(reinterpret_cast<HICON>(0x42), icons[0].icon);
  EXPECT_EQ(u"Speech off", icons[0].tip);

  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  EXPECT_TRUE(host::notify_icons().empty());
}

TEST_F(NotifyIcons, DeletionMadeToFailThreeTimesSucceedsOnTheFourthWithTheErrorCleared) {
  NOTIFYICONDATA data = icon_record(5);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  host::fail_next_notify_icon_deletions(3);
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SCOPED_TRACE(attempt);
    SetLastError(sentinel);
    EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &data));
    EXPECT_EQ(static_cast<DWORD>(ERROR_TIMEOUT), GetLastError());
    EXPECT_EQ(1u, host::notify_icons().size()) << "a failed deletion leaves the icon";
  }
  SetLastError(sentinel);
  EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
  EXPECT_TRUE(host::notify_icons().empty());
}

TEST_F(NotifyIcons, BadRequestsFailWithTheirErrors) {
  NOTIFYICONDATA present = icon_record(1);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &present));
  NOTIFYICONDATA unknown = icon_record(2);
  NOTIFYICONDATA short_record = icon_record(1);
  short_record.cbSize = 88;
  struct Case {
    const char* name;
    DWORD message;
    NOTIFYICONDATA* record;
    DWORD error;
  } cases[] = {
      {"delete an unknown id", NIM_DELETE, &unknown, ERROR_NOT_FOUND},
      {"modify an unknown id", NIM_MODIFY, &unknown, ERROR_NOT_FOUND},
      {"add an existing icon", NIM_ADD, &present, ERROR_ALREADY_EXISTS},
      {"record of the wrong size", NIM_ADD, &short_record, ERROR_INVALID_PARAMETER},
      {"no record", NIM_DELETE, nullptr, ERROR_INVALID_PARAMETER},
      {"unknown request", 7, &present, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(sentinel);
    EXPECT_FALSE(Shell_NotifyIconW(c.message, c.record));
    EXPECT_EQ(c.error, GetLastError());
  }
  EXPECT_EQ(1u, host::notify_icons().size());
}

TEST_F(NotifyIcons, SameIdOfAnotherWindowIsAnotherIcon) {
  NOTIFYICONDATA first = icon_record(9);
  NOTIFYICONDATA second = icon_record(9);
  second.hWnd = reinterpret_cast<HWND>(0x5678);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &first));
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &second));
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &first));
  auto icons = host::notify_icons();
  ASSERT_EQ(1u, icons.size());
  EXPECT_EQ(second.hWnd, icons[0].window);
}

}  // namespace
