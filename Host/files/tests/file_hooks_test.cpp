#include "device_root_fixture.h"

#include <stdio.h>

namespace {

using FileHooks = DeviceRootTest;

TEST_F(FileHooks, ShortWriteStoresAndReportsOnlyTheGivenCountOnce) {
  HANDLE file = CreateFileW(u"\\out.bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  host::shorten_next_file_write(3);
  DWORD written = 99;
  EXPECT_TRUE(WriteFile(file, "0123456789", 10, &written, nullptr));
  EXPECT_EQ(written, 3u);
  EXPECT_TRUE(WriteFile(file, "abc", 3, &written, nullptr));
  EXPECT_EQ(written, 3u);
  CloseHandle(file);
  EXPECT_EQ(read_linux_file("out.bin"), "012abc");
}

TEST_F(FileHooks, InjectedFailureFailsTheNextFileCallOnlyWithTheGivenError) {
  host::fail_next_file_operation(ERROR_DISK_FULL);
  SetLastError(sentinel_error);
  EXPECT_EQ(CreateFileW(u"\\a.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_FALSE(linux_exists("a.txt"));

  HANDLE file = CreateFileW(u"\\a.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  host::fail_next_file_operation(ERROR_WRITE_FAULT);
  DWORD written = 99;
  SetLastError(sentinel_error);
  EXPECT_FALSE(WriteFile(file, "abc", 3, &written, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
  EXPECT_EQ(written, 0u);
  CloseHandle(file);
  EXPECT_EQ(read_linux_file("a.txt"), "");
}

TEST_F(FileHooks, HooksReachTheCRuntimesOpensAndWideWrites) {
  host::fail_next_file_operation(ERROR_ACCESS_DENIED);
  SetLastError(sentinel_error);
  EXPECT_EQ(_wfopen(u"\\a.ini", u"w"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(linux_exists("a.ini"));

  FILE* stream = _wfopen(u"\\a.ini", u"w");
  ASSERT_NE(stream, nullptr);
  host::shorten_next_file_write(2);
  EXPECT_LT(fputws(u"abcd", stream), 0);
  fclose(stream);
  EXPECT_EQ(read_linux_file("a.ini"), "ab");
}

TEST_F(FileHooks, ClearedHooksDoNothing) {
  host::fail_next_file_operation(ERROR_DISK_FULL);
  host::shorten_next_file_write(1);
  host::clear_file_hooks();
  HANDLE file = CreateFileW(u"\\a.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, "abc", 3, &written, nullptr));
  EXPECT_EQ(written, 3u);
  CloseHandle(file);
}

}  // namespace
