#include "device_root_fixture.h"
#include "testing/device_root_fixture.h"

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class FindFiles : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    write_linux_file("Data/b.txt", "bb");
    write_linux_file("Data/A.txt", "a");
    write_linux_file("Data/c.TXT", "ccc");
    write_linux_file("Data/a2.txt", "");
    make_linux_folder("Data/Sub");
  }

  // The names a search finds, in order; an empty list when FindFirstFileW fails.
  std::vector<std::u16string> found_names(const char16_t* pattern) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(pattern, &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      names.emplace_back(data.cFileName);
    } while (FindNextFileW(search, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(search));
    return names;
  }
};

using Names = std::vector<std::u16string>;

TEST_F(FindFiles, OrderIsByNameIgnoringCaseAndRepeatable) {
  const Names expected = {u"A.txt", u"a2.txt", u"b.txt", u"c.TXT", u"Sub"};
  EXPECT_EQ(found_names(u"\\Data\\*"), expected);
  EXPECT_EQ(found_names(u"\\DATA\\*"), expected);
}

struct PatternCase {
  const char16_t* pattern;
  Names names;
};

TEST_F(FindFiles, WildcardsMatchIgnoringCase) {
  const PatternCase cases[] = {
      {u"\\Data\\*.txt", {u"A.txt", u"a2.txt", u"b.txt", u"c.TXT"}},
      {u"\\Data\\?.TXT", {u"A.txt", u"b.txt", u"c.TXT"}},
      {u"\\Data\\a*", {u"A.txt", u"a2.txt"}},
      {u"\\Data\\*.*", {u"A.txt", u"a2.txt", u"b.txt", u"c.TXT", u"Sub"}},
      {u"\\Data\\SUB", {u"Sub"}},
      {u"\\Data\\*2*", {u"a2.txt"}},
  };
  for (const PatternCase& row : cases) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - cases));
    EXPECT_EQ(found_names(row.pattern), row.names);
  }
}

TEST_F(FindFiles, SearchWithoutMatchFailsWithThePlatformsErrors) {
  WIN32_FIND_DATAW data;
  SetLastError(sentinel_error);
  EXPECT_EQ(FindFirstFileW(u"\\Data\\nothing*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  SetLastError(sentinel_error);
  EXPECT_EQ(FindFirstFileW(u"\\Missing\\*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FindFiles, FindDataDescribesTheEntry) {
  ASSERT_TRUE(SetFileAttributesW(u"\\Data\\c.TXT", FILE_ATTRIBUTE_READONLY));
  WIN32_FIND_DATAW data;
  std::memset(&data, 0xCC, sizeof data);
  HANDLE search = FindFirstFileW(u"\\data\\C.txt", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::u16string(data.cFileName), u"c.TXT");
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(data.nFileSizeLow, 3u);
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_EQ(data.dwOID, 0u);
  HANDLE file = CreateFileW(u"\\Data\\c.TXT", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME written;
  ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &written));
  CloseHandle(file);
  EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, written.dwLowDateTime);
  EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, written.dwHighDateTime);
  FindClose(search);

  search = FindFirstFileW(u"\\Data\\Sub", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(data.nFileSizeLow, 0u);
  FindClose(search);
}

TEST_F(FindFiles, FindCloseTakesOnlySearchHandles) {
  HANDLE file = CreateFileW(u"\\Data\\b.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SetLastError(sentinel_error);
  EXPECT_FALSE(FindClose(file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_NE(GetFileSize(file, nullptr), INVALID_FILE_SIZE);  // the file handle still works
  CloseHandle(file);

  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(u"\\Data\\*", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(FindClose(search));
  SetLastError(sentinel_error);
  EXPECT_FALSE(FindNextFileW(search, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace

namespace {

TEST(SpecialFolders, KnownFoldersHaveTheirDevicePathsAndCanBeCreated) {
  host::testing::TemporaryDeviceRoot root("special_folders");
  char16_t path[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_WINDOWS, FALSE));
  EXPECT_EQ(std::u16string(u"\\Windows"), path);
  ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PROGRAMS, TRUE));
  EXPECT_EQ(std::u16string(u"\\Windows\\Start Menu\\Programs"), path);
  EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY),
            GetFileAttributesW(path) & FILE_ATTRIBUTE_DIRECTORY);
  SetLastError(0xDEADBEEF);
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 0x7F, FALSE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

}  // namespace
