#include "device_root_fixture.h"

#include <sys/stat.h>

#include <string>

#include "kernel/internal/clock.h"

namespace {

using FileHandles = DeviceRootTest;

// Closes a handle at the end of a scope.
struct HandleCloser {
  HANDLE handle;
  ~HandleCloser() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

std::string read_all(HANDLE file) {
  char buffer[256];
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
  return std::string(buffer, read);
}

struct DispositionCase {
  DWORD disposition;
  bool file_exists;
  bool opens;
  DWORD last_error;       // after the call, success or failure
  const char* contents;   // of the file afterwards; null when it must not exist
};

TEST_F(FileHandles, CreationDispositionsTreatExistingAndMissingFilesAsThePlatformDoes) {
  const DispositionCase cases[] = {
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
  };
  for (const DispositionCase& row : cases) {
    SCOPED_TRACE(testing::Message() << "disposition " << row.disposition << ", exists "
                                    << row.file_exists);
    std::filesystem::remove(linux_path("data.bin"));
    if (row.file_exists) write_linux_file("data.bin", "old");
    SetLastError(sentinel_error);
    HANDLE file = CreateFileW(u"\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              row.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(GetLastError(), row.last_error);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, row.opens);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    EXPECT_EQ(linux_exists("data.bin"), row.contents != nullptr);
    if (row.contents) {
      EXPECT_EQ(read_linux_file("data.bin"), row.contents);
    }
  }
}

TEST_F(FileHandles, WrittenBytesReadBackAtTheFilePointer) {
  HANDLE file = CreateFileW(u"\\log.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HandleCloser closer{file};
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &written, nullptr));
  EXPECT_EQ(written, 11u);
  EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
  EXPECT_EQ(read_all(file), "world");
  EXPECT_EQ(read_all(file), "");  // at the end a read succeeds with no bytes
  EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
  EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_CURRENT), 5u);
  ASSERT_TRUE(SetEndOfFile(file));
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(file, &high), 5u);
  EXPECT_EQ(high, 0u);
  EXPECT_EQ(read_linux_file("log.txt"), "hello");
}

TEST_F(FileHandles, FilePointerUsesTheHighWord) {
  HANDLE file = CreateFileW(u"\\big.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HandleCloser closer{file};
  LONG high = 1;
  EXPECT_EQ(SetFilePointer(file, 5, &high, FILE_BEGIN), 5u);
  EXPECT_EQ(high, 1);
  high = 0;
  EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_CURRENT), 5u);
  EXPECT_EQ(high, 1);

  SetLastError(sentinel_error);
  EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  high = 0;
  EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_CURRENT), 5u);  // unchanged by the failure
  EXPECT_EQ(high, 1);
}

TEST_F(FileHandles, HandlesOnlyDoWhatTheirAccessAllows) {
  write_linux_file("data.bin", "abc");
  HANDLE reader = CreateFileW(u"\\data.bin", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE writer = CreateFileW(u"\\data.bin", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  HandleCloser close_reader{reader}, close_writer{writer};
  char buffer[4];
  DWORD count = 99;
  SetLastError(sentinel_error);
  EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(count, 0u);
  SetLastError(sentinel_error);
  EXPECT_FALSE(ReadFile(writer, buffer, 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  SetLastError(sentinel_error);
  EXPECT_FALSE(SetEndOfFile(reader));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(read_linux_file("data.bin"), "abc");
}

TEST_F(FileHandles, CallsOnAClosedHandleFailWithInvalidHandle) {
  HANDLE file = CreateFileW(u"\\a.bin", GENERIC_READ, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(CloseHandle(file));
  char buffer[1];
  DWORD count;
  SetLastError(sentinel_error);
  EXPECT_FALSE(ReadFile(file, buffer, 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(sentinel_error);
  EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FileHandles, AFolderCannotBeOpenedAsAFile) {
  make_linux_folder("Windows");
  SetLastError(sentinel_error);
  EXPECT_EQ(CreateFileW(u"\\windows", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// A file whose permissions let nobody read it is the host's unreadable file: it cannot be
// opened for reading, even by a host with every right, and is still found and listed.
TEST_F(FileHandles, AFileNobodyMayReadCannotBeOpenedForReading) {
  make_linux_folder("Windows");
  write_linux_file("Windows/locked.ini", "[a]\r\n");
  ASSERT_EQ(chmod(linux_path("Windows/locked.ini").c_str(), 0), 0);
  for (DWORD access : {static_cast<DWORD>(GENERIC_READ), static_cast<DWORD>(GENERIC_READ | GENERIC_WRITE)}) {
    SCOPED_TRACE(access);
    SetLastError(sentinel_error);
    EXPECT_EQ(CreateFileW(u"\\Windows\\locked.ini", access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  EXPECT_NE(GetFileAttributesW(u"\\Windows\\locked.ini"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(read_linux_file("Windows/locked.ini"), "[a]\r\n") << "nothing changed";
}

TEST_F(FileHandles, MissingFolderOnTheWayIsPathNotFound) {
  SetLastError(sentinel_error);
  EXPECT_EQ(CreateFileW(u"\\Nowhere\\new.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                        nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

struct SharingCase {
  DWORD first_access, first_share, second_access, second_share;
  bool second_opens;
};

TEST_F(FileHandles, SharingModesAreEnforcedBetweenOpenHandles) {
  constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE;
  constexpr DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
  const SharingCase cases[] = {
      {R, SR, R, SR, true},
      {R, SR, W, SR | SW, false},      // the first does not share writing
      {R, SR | SW, W, SR | SW, true},
      {W, 0, R, SR | SW, false},       // the first shares nothing
      {R, SR | SW, R, 0, false},       // the second will not share the first's reading
      {W, SR | SW, R, SR, false},      // the second will not share the first's writing
      {W, 0, 0, 0, true},              // a handle without data access conflicts with none
  };
  write_linux_file("shared.bin", "x");
  for (const SharingCase& row : cases) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - cases));
    HANDLE first = CreateFileW(u"\\shared.bin", row.first_access, row.first_share, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    SetLastError(sentinel_error);
    HANDLE second = CreateFileW(u"\\SHARED.BIN", row.second_access, row.second_share, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, row.second_opens);
    if (second != INVALID_HANDLE_VALUE) {
      CloseHandle(second);
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    CloseHandle(first);
    // Once the first is closed nothing stands in the way.
    second = CreateFileW(u"\\shared.bin", row.second_access, row.second_share, nullptr,
                         OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(second, INVALID_HANDLE_VALUE);
    CloseHandle(second);
  }
}

TEST_F(FileHandles, FileTimesSetAreReadBack) {
  HANDLE file = CreateFileW(u"\\dated.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HandleCloser closer{file};
  // 2005-06-07 08:09:10 UTC and a day earlier, in 100 ns since 1601.
  const uint64_t written_at = (1118131750ULL + 11644473600ULL) * 10000000ULL;
  const uint64_t created_at = written_at - 86400ULL * 10000000ULL;
  FILETIME write_time{static_cast<DWORD>(written_at), static_cast<DWORD>(written_at >> 32)};
  FILETIME creation_time{static_cast<DWORD>(created_at), static_cast<DWORD>(created_at >> 32)};
  ASSERT_TRUE(SetFileTime(file, &creation_time, nullptr, &write_time));
  FILETIME created{}, accessed{}, modified{};
  ASSERT_TRUE(GetFileTime(file, &created, &accessed, &modified));
  EXPECT_EQ(modified.dwLowDateTime, write_time.dwLowDateTime);
  EXPECT_EQ(modified.dwHighDateTime, write_time.dwHighDateTime);
  EXPECT_EQ(created.dwLowDateTime, creation_time.dwLowDateTime);
  EXPECT_EQ(created.dwHighDateTime, creation_time.dwHighDateTime);
  EXPECT_EQ(std::filesystem::last_write_time(linux_path("dated.txt")).time_since_epoch(),
            std::chrono::file_clock::from_sys(std::chrono::sys_seconds(
                std::chrono::seconds(1118131750))).time_since_epoch());
}

uint64_t ticks_of(const FILETIME& time) {
  return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

TEST_F(FileHandles, WrittenFilesTakeThePhonesTimeUnderTheVirtualClock) {
  host::clock::use_virtual(true);
  SYSTEMTIME before;
  GetSystemTime(&before);
  const SYSTEMTIME noon = {2026, 3, 0, 2, 12, 0, 0, 0};
  ASSERT_TRUE(SetSystemTime(&noon));
  FILETIME expected;
  SystemTimeToFileTime(&noon, &expected);
  HANDLE file = CreateFileW(u"\\stamped.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HandleCloser closer{file};
  FILETIME created{}, modified{};
  ASSERT_TRUE(GetFileTime(file, &created, nullptr, &modified));
  EXPECT_EQ(ticks_of(expected), ticks_of(created));
  EXPECT_EQ(ticks_of(expected), ticks_of(modified));

  host::clock::advance(5000);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "abc", 3, &written, nullptr));
  ASSERT_TRUE(GetFileTime(file, &created, nullptr, &modified));
  EXPECT_EQ(ticks_of(expected) + 5000 * 10000ULL, ticks_of(modified));
  EXPECT_EQ(ticks_of(expected), ticks_of(created)) << "creation stays";
  SetSystemTime(&before);
  host::clock::use_virtual(false);
}

}  // namespace
