#include "device_root_fixture.h"

#include <unistd.h>

namespace {

class PathResolution : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    write_linux_file("windows/foo.ini", "x");
    write_linux_file("Program Files/Quorvel/app.exe", "x");
  }
};

struct ResolutionCase {
  const char16_t* device_path;
  const char* expected;  // relative Linux path, or null when the path is refused
  DWORD error;           // the last error when refused
};

TEST_F(PathResolution, DevicePathsResolveCaseInsensitivelyAndNeverLeaveTheRoot) {
  const ResolutionCase cases[] = {
      {u"\\WINDOWS\\Foo.INI", "windows/foo.ini", 0},
      {u"\\windows\\FOO.ini", "windows/foo.ini", 0},
      {u"/Windows/foo.ini", "windows/foo.ini", 0},
      {u"Windows\\foo.ini", "windows/foo.ini", 0},
      {u"\\\\Windows\\\\foo.ini", "windows/foo.ini", 0},
      {u"\\Windows\\New File.txt", "windows/New File.txt", 0},
      {u"\\program files\\QUORVEL\\App.EXE", "Program Files/Quorvel/app.exe", 0},
      {u"\\", "", 0},
      {u"\\Missing\\foo.ini", nullptr, ERROR_PATH_NOT_FOUND},
      {u"\\Windows\\foo.ini\\inside", nullptr, ERROR_PATH_NOT_FOUND},
      {u"", nullptr, ERROR_PATH_NOT_FOUND},
      {u"\\Windows\\..\\..\\etc\\passwd", nullptr, ERROR_ACCESS_DENIED},
      {u"\\Windows\\..", nullptr, ERROR_ACCESS_DENIED},
      {u"..\\outside", nullptr, ERROR_ACCESS_DENIED},
      {u"\\Windows\\a<b", nullptr, ERROR_INVALID_NAME},
      {u"\\Windows\\a*b", nullptr, ERROR_INVALID_NAME},
      {u"C:\\Windows", nullptr, ERROR_INVALID_NAME},
  };
  for (const ResolutionCase& row : cases) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - cases));
    std::string linux = "untouched";
    SetLastError(sentinel_error);
    bool resolved = host::resolve_device_path(row.device_path, linux);
    if (row.expected) {
      ASSERT_TRUE(resolved);
      std::string expected = linux_path(row.expected);
      if (expected.back() == '/') expected.pop_back();
      EXPECT_EQ(linux, expected);
    } else {
      EXPECT_FALSE(resolved);
      EXPECT_EQ(GetLastError(), row.error);
      EXPECT_EQ(linux, "untouched");
    }
  }
}

TEST_F(PathResolution, ExactSpellingWinsOverOtherCaseWhenBothExist) {
  write_linux_file("windows/Foo.INI", "y");
  std::string linux;
  ASSERT_TRUE(host::resolve_device_path(u"\\Windows\\Foo.INI", linux));
  EXPECT_EQ(linux, linux_path("windows/Foo.INI"));
  ASSERT_TRUE(host::resolve_device_path(u"\\Windows\\foo.ini", linux));
  EXPECT_EQ(linux, linux_path("windows/foo.ini"));
}

TEST_F(PathResolution, LinkThatLeavesTheRootIsRefused) {
  ASSERT_EQ(symlink("/tmp", linux_path("windows/escape").c_str()), 0);
  for (const char16_t* path : {u"\\Windows\\escape", u"\\Windows\\escape\\anything"}) {
    SCOPED_TRACE(testing::Message() << "path length " << std::u16string_view(path).size());
    std::string linux;
    SetLastError(sentinel_error);
    EXPECT_FALSE(host::resolve_device_path(path, linux));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  SetLastError(sentinel_error);
  EXPECT_EQ(CreateFileW(u"\\Windows\\escape\\new.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0,
                        nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(PathResolution, LinkThatStaysInsideTheRootIsFollowed) {
  ASSERT_EQ(symlink("../Program Files", linux_path("windows/programs").c_str()), 0);
  std::string linux;
  ASSERT_TRUE(host::resolve_device_path(u"\\Windows\\Programs\\Quorvel\\APP.exe", linux));
  EXPECT_EQ(linux, linux_path("windows/programs/Quorvel/app.exe"));
}

}  // namespace
