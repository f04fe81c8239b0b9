#include "device_root_fixture.h"
#include <host/file_hooks.h>
#include <testing/build_paths.h>

#include <cstring>
#include <string>

namespace {

constexpr DWORD safety_limit_ms = 20000;

using FileMappings = DeviceRootTest;

TEST_F(FileMappings, NamedMappingWrittenThroughOneViewIsReadThroughAnotherOpenedByName) {
  HANDLE created = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                      u"SharedBlock");
  ASSERT_NE(created, nullptr);
  auto* writer = static_cast<char*>(MapViewOfFile(created, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(writer, nullptr);
  std::strcpy(writer, "through the first view");

  HANDLE opened = OpenFileMappingW(FILE_MAP_READ, FALSE, u"SharedBlock");
  ASSERT_NE(opened, nullptr);
  auto* reader = static_cast<const char*>(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(reader, nullptr);
  EXPECT_STREQ(reader, "through the first view");
  writer[0] = 'T';
  EXPECT_EQ(reader[0], 'T');

  EXPECT_TRUE(UnmapViewOfFile(reader));
  EXPECT_TRUE(UnmapViewOfFile(writer));
  CloseHandle(opened);
  CloseHandle(created);
}

TEST_F(FileMappings, CreatingAnExistingNameOpensItWhateverSizeIsAsked) {
  HANDLE first = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0x10000,
                                    u"Block");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  SetLastError(sentinel_error);
  HANDLE second = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0x100000,
                                     u"Block");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_NE(second, first);

  auto* one = static_cast<LONG*>(MapViewOfFile(first, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  auto* two = static_cast<LONG*>(MapViewOfFile(second, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  one[100] = 42;
  EXPECT_EQ(two[100], 42);
  // The mapping kept the first size: a view of the second size does not fit.
  SetLastError(sentinel_error);
  EXPECT_EQ(MapViewOfFile(second, FILE_MAP_READ, 0, 0, 0x100000), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  UnmapViewOfFile(one);
  UnmapViewOfFile(two);
  CloseHandle(first);
  CloseHandle(second);
}

TEST_F(FileMappings, NamedMappingIsSharedWithAnotherSimulatedProcess) {
  make_linux_folder("Windows");
  std::filesystem::copy_file(std::filesystem::path(PHONE_BIN_DIR) / "mapping_peer.exe",
                             linux_path("Windows/mapping_peer.exe"));
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                      u"PeerBlock");
  ASSERT_NE(mapping, nullptr);
  auto* shared = static_cast<volatile LONG*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(shared, nullptr);
  shared[0] = 41;

  std::u16string command_line = u"PeerBlock";
  PROCESS_INFORMATION peer{};
  ASSERT_TRUE(CreateProcessW(u"\\Windows\\mapping_peer.exe", command_line.data(), nullptr,
                             nullptr, FALSE, 0, nullptr, nullptr, nullptr, &peer));
  ASSERT_EQ(WaitForSingleObject(peer.hProcess, safety_limit_ms), WAIT_OBJECT_0);
  DWORD exit_code = 0;
  GetExitCodeProcess(peer.hProcess, &exit_code);
  EXPECT_EQ(exit_code, 41u);             // it read what this process wrote
  EXPECT_EQ(shared[1], 42);               // and this process reads what it wrote
  EXPECT_EQ(static_cast<DWORD>(shared[2]), peer.dwProcessId);
  EXPECT_NE(peer.dwProcessId, GetCurrentProcessId());
  CloseHandle(peer.hProcess);
  CloseHandle(peer.hThread);
  UnmapViewOfFile(const_cast<LONG*>(shared));
  CloseHandle(mapping);
}

// A process's views go with it, as its address space does: a mapping that only the view of an
// ended process held is gone, and its name makes a new, zero-filled one.
TEST_F(FileMappings, TheViewsOfAnEndedProcessNoLongerKeepItsMapping) {
  make_linux_folder("Windows");
  std::filesystem::copy_file(std::filesystem::path(PHONE_BIN_DIR) / "mapping_peer.exe",
                             linux_path("Windows/mapping_peer.exe"));
  std::u16string command_line = u"+LeftBlock";
  PROCESS_INFORMATION peer{};
  ASSERT_TRUE(CreateProcessW(u"\\Windows\\mapping_peer.exe", command_line.data(), nullptr,
                             nullptr, FALSE, 0, nullptr, nullptr, nullptr, &peer));
  ASSERT_EQ(WaitForSingleObject(peer.hProcess, safety_limit_ms), WAIT_OBJECT_0);
  DWORD exit_code = 1;
  GetExitCodeProcess(peer.hProcess, &exit_code);
  EXPECT_EQ(exit_code, 0u);
  CloseHandle(peer.hProcess);
  CloseHandle(peer.hThread);

  SetLastError(sentinel_error);
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, u"LeftBlock");
  ASSERT_NE(mapping, nullptr);
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "a new mapping under the name";
  auto* block = static_cast<volatile LONG*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0], 0);
  UnmapViewOfFile(const_cast<LONG*>(block));
  CloseHandle(mapping);
}

TEST_F(FileMappings, PagingFileMappingsStartZeroFilledAndUnnamedOnesAreDistinct) {
  HANDLE first = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0x20000,
                                    nullptr);
  HANDLE second = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0x20000,
                                     nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  auto* one = static_cast<unsigned char*>(MapViewOfFile(first, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  auto* two = static_cast<unsigned char*>(MapViewOfFile(second, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  size_t nonzero = 0;
  for (size_t i = 0; i < 0x20000; ++i) nonzero += one[i] != 0;
  EXPECT_EQ(nonzero, 0u);
  one[5] = 7;
  EXPECT_EQ(two[5], 0);
  UnmapViewOfFile(one);
  UnmapViewOfFile(two);
  CloseHandle(first);
  CloseHandle(second);
}

TEST_F(FileMappings, AZeroLengthFileCannotBeMapped) {
  write_linux_file("empty.dat", "");
  HANDLE file = CreateFileForMappingW(u"\\empty.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SetLastError(sentinel_error);
  EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
  CloseHandle(file);
}

TEST_F(FileMappings, FileMappingShowsTheFileAndWritesReachIt) {
  std::string contents(0x11000, '.');
  contents[0x10000] = 'X';
  write_linux_file("map.dat", contents);
  HANDLE file = CreateFileForMappingW(u"\\Map.dat", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  CloseHandle(file);  // the mapping keeps the file open

  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0x10000, 0x1000));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[0], 'X');
  view[1] = 'Y';
  EXPECT_TRUE(FlushViewOfFile(view + 1, 1));
  EXPECT_EQ(read_linux_file("map.dat")[0x10001], 'Y');

  SetLastError(sentinel_error);
  EXPECT_FALSE(DeleteFileW(u"\\map.dat"));  // mapped: still open
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_TRUE(UnmapViewOfFile(view));
  CloseHandle(mapping);
  EXPECT_TRUE(DeleteFileW(u"\\map.dat"));
}

TEST_F(FileMappings, ReadOnlyFileMappingNeedsOnlyReadAccess) {
  write_linux_file("map.dat", "mapped text");
  HANDLE file = CreateFileW(u"\\map.dat", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SetLastError(sentinel_error);
  EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::string(view, 11), "mapped text");
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  CloseHandle(file);
}

struct ViewCase {
  DWORD protection, access, offset;
  SIZE_T size;
  DWORD error;
};

TEST_F(FileMappings, ViewsThatCannotBeGivenAreRefused) {
  const ViewCase cases[] = {
      {PAGE_READONLY, FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},
      {PAGE_READONLY, FILE_MAP_ALL_ACCESS, 0, 0, ERROR_ACCESS_DENIED},
      {PAGE_READWRITE, FILE_MAP_READ, 100, 0, ERROR_MAPPED_ALIGNMENT},
      {PAGE_READWRITE, FILE_MAP_READ, 0x20000, 0, ERROR_INVALID_PARAMETER},
      {PAGE_READWRITE, FILE_MAP_READ, 0, 0x20001, ERROR_INVALID_PARAMETER},
      {PAGE_READWRITE, FILE_MAP_READ, 0x10000, 0x10001, ERROR_INVALID_PARAMETER},
  };
  for (const ViewCase& row : cases) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - cases));
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, row.protection, 0,
                                        0x20000, nullptr);
    ASSERT_NE(mapping, nullptr);
    SetLastError(sentinel_error);
    EXPECT_EQ(MapViewOfFile(mapping, row.access, 0, row.offset, row.size), nullptr);
    EXPECT_EQ(GetLastError(), row.error);
    CloseHandle(mapping);
  }
}

TEST_F(FileMappings, NamedMappingLivesWhileAViewRemains) {
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                      u"Lingering");
  ASSERT_NE(mapping, nullptr);
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  CloseHandle(mapping);
  view[0] = 'k';  // still mapped
  HANDLE again = OpenFileMappingW(FILE_MAP_READ, FALSE, u"Lingering");
  ASSERT_NE(again, nullptr);
  CloseHandle(again);
  EXPECT_TRUE(UnmapViewOfFile(view));
  SetLastError(sentinel_error);
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, u"Lingering"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileMappings, NameOfAnotherKindOfObjectIsRefused) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, u"TakenName");
  ASSERT_NE(event, nullptr);
  SetLastError(sentinel_error);
  EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                               u"TakenName"),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(sentinel_error);
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, u"TakenName"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(event);
}

TEST_F(FileMappings, OnlyAViewsBaseAddressUnmapsIt) {
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                      nullptr);
  ASSERT_NE(mapping, nullptr);
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  int local = 0;
  SetLastError(sentinel_error);
  EXPECT_FALSE(UnmapViewOfFile(&local));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  SetLastError(sentinel_error);
  EXPECT_FALSE(UnmapViewOfFile(view + 16));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  EXPECT_TRUE(UnmapViewOfFile(view));
  SetLastError(sentinel_error);
  EXPECT_FALSE(UnmapViewOfFile(view));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  CloseHandle(mapping);
}

TEST_F(FileMappings, ArmedHooksFailTheNextMappingAndTheNextViewOnceEach) {
  write_linux_file("hooked.dat", "some bytes");
  HANDLE file = CreateFileForMappingW(u"\\hooked.dat", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  host::fail_next_file_mapping(ERROR_NOT_ENOUGH_MEMORY);
  SetLastError(sentinel_error);
  EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);

  host::fail_next_map_view(ERROR_ACCESS_DENIED);
  SetLastError(sentinel_error);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::string(view, 10), "some bytes");

  host::fail_next_map_view(ERROR_ACCESS_DENIED);
  host::clear_file_hooks();
  const void* second = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  EXPECT_NE(second, nullptr);
  UnmapViewOfFile(second);
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  CloseHandle(file);
}

TEST_F(FileMappings, ATargetedHookPassesOverOtherMappingsAndFailsTheNamedOneOrTheOneOverTheNamedFile) {
  write_linux_file("Chosen.dat", "chosen bytes");
  HANDLE file = CreateFileForMappingW(u"\\chosen.dat", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Over the file, found by its name in any case.
  host::fail_next_file_mapping(ERROR_NOT_ENOUGH_MEMORY, u"CHOSEN.DAT");
  HANDLE other = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 32, u"other block");
  EXPECT_NE(other, nullptr) << "another mapping is not the target";
  SetLastError(sentinel_error);
  EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  HANDLE over_file = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(over_file, nullptr) << "used up";

  // By the mapping's name.
  host::fail_next_file_mapping(ERROR_OUTOFMEMORY, u"named block");
  HANDLE named = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 32, u"Named Block");
  EXPECT_EQ(named, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_OUTOFMEMORY));

  // Views: of the named mapping only, then of the mapping over the named file.
  host::fail_next_map_view(ERROR_ACCESS_DENIED, u"chosen.dat");
  void* other_view = MapViewOfFile(other, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  EXPECT_NE(other_view, nullptr);
  SetLastError(sentinel_error);
  EXPECT_EQ(MapViewOfFile(over_file, FILE_MAP_READ, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  host::fail_next_map_view(ERROR_ACCESS_DENIED, u"other block");
  EXPECT_EQ(MapViewOfFile(other, FILE_MAP_ALL_ACCESS, 0, 0, 0), nullptr);
  auto* view = static_cast<const char*>(MapViewOfFile(over_file, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::string(view, 12), "chosen bytes");
  UnmapViewOfFile(view);
  UnmapViewOfFile(other_view);
  CloseHandle(over_file);
  CloseHandle(other);
  CloseHandle(file);
}

}  // namespace
