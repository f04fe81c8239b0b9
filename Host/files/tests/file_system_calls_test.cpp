#include "device_root_fixture.h"

#include <string>

namespace {

using FileSystemCalls = DeviceRootTest;

TEST_F(FileSystemCalls, MoveOntoAnExistingFileFailsAndLeavesBoth) {
  write_linux_file("windows/a.txt", "first");
  write_linux_file("windows/b.txt", "second");
  SetLastError(sentinel_error);
  EXPECT_FALSE(MoveFileW(u"\\Windows\\A.txt", u"\\WINDOWS\\B.TXT"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(read_linux_file("windows/a.txt"), "first");
  EXPECT_EQ(read_linux_file("windows/b.txt"), "second");
}

TEST_F(FileSystemCalls, MoveRenamesFilesAndFoldersWithTheirContents) {
  write_linux_file("windows/a.txt", "first");
  make_linux_folder("Data");
  ASSERT_TRUE(MoveFileW(u"\\windows\\a.txt", u"\\data\\Renamed.txt"));
  EXPECT_FALSE(linux_exists("windows/a.txt"));
  EXPECT_EQ(read_linux_file("Data/Renamed.txt"), "first");
  ASSERT_TRUE(MoveFileW(u"\\Data", u"\\Moved"));
  EXPECT_EQ(read_linux_file("Moved/Renamed.txt"), "first");
}

TEST_F(FileSystemCalls, MoveChangingOnlyLetterCaseRenames) {
  write_linux_file("readme.txt", "x");
  ASSERT_TRUE(MoveFileW(u"\\readme.txt", u"\\README.TXT"));
  EXPECT_TRUE(linux_exists("README.TXT"));
  EXPECT_FALSE(linux_exists("readme.txt"));
}

TEST_F(FileSystemCalls, OpenFileCannotBeDeletedOrMoved) {
  write_linux_file("busy.txt", "x");
  HANDLE file = CreateFileW(u"\\busy.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SetLastError(sentinel_error);
  EXPECT_FALSE(DeleteFileW(u"\\busy.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  SetLastError(sentinel_error);
  EXPECT_FALSE(MoveFileW(u"\\busy.txt", u"\\elsewhere.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(file);
  EXPECT_TRUE(DeleteFileW(u"\\busy.txt"));
  EXPECT_FALSE(linux_exists("busy.txt"));
}

TEST_F(FileSystemCalls, ReadOnlyFileSurvivesCreateAlwaysAndDeleteUntilItsAttributeIsCleared) {
  HANDLE file = CreateFileW(u"\\locked.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_READONLY, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, "keep", 4, &written, nullptr));  // the creating handle writes
  CloseHandle(file);
  EXPECT_EQ(GetFileAttributesW(u"\\locked.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));

  struct Attempt {
    const char* what;
    DWORD access, disposition;
  };
  for (const Attempt& attempt : {Attempt{"create always", GENERIC_WRITE, CREATE_ALWAYS},
                                 Attempt{"open for writing", GENERIC_WRITE, OPEN_EXISTING},
                                 Attempt{"truncate", GENERIC_WRITE, TRUNCATE_EXISTING}}) {
    SCOPED_TRACE(attempt.what);
    SetLastError(sentinel_error);
    EXPECT_EQ(CreateFileW(u"\\locked.txt", attempt.access, 0, nullptr, attempt.disposition, 0,
                          nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  SetLastError(sentinel_error);
  EXPECT_FALSE(DeleteFileW(u"\\locked.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(read_linux_file("locked.txt"), "keep");

  HANDLE reader = CreateFileW(u"\\locked.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  CloseHandle(reader);

  ASSERT_TRUE(SetFileAttributesW(u"\\locked.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileW(u"\\locked.txt"));
  EXPECT_FALSE(linux_exists("locked.txt"));
}

TEST_F(FileSystemCalls, DeleteReportsMissingFilesAndRefusesFolders) {
  make_linux_folder("Windows");
  SetLastError(sentinel_error);
  EXPECT_FALSE(DeleteFileW(u"\\Windows\\missing.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  SetLastError(sentinel_error);
  EXPECT_FALSE(DeleteFileW(u"\\Windows"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(linux_exists("Windows"));
}

TEST_F(FileSystemCalls, CopyHonoursTheFailIfExistsFlag) {
  write_linux_file("source.txt", "new");
  write_linux_file("target.txt", "old");
  SetLastError(sentinel_error);
  EXPECT_FALSE(CopyFileW(u"\\Source.txt", u"\\Target.txt", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(read_linux_file("target.txt"), "old");
  EXPECT_TRUE(CopyFileW(u"\\Source.txt", u"\\Target.txt", FALSE));
  EXPECT_EQ(read_linux_file("target.txt"), "new");
  EXPECT_TRUE(CopyFileW(u"\\source.txt", u"\\copy.txt", TRUE));
  EXPECT_EQ(read_linux_file("copy.txt"), "new");
  SetLastError(sentinel_error);
  EXPECT_FALSE(CopyFileW(u"\\missing.txt", u"\\other.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(linux_exists("other.txt"));
}

TEST_F(FileSystemCalls, CopyCarriesTheAttributesAndRefusesAReadOnlyTarget) {
  write_linux_file("source.txt", "x");
  ASSERT_TRUE(SetFileAttributesW(u"\\source.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(CopyFileW(u"\\source.txt", u"\\copy.txt", FALSE));
  EXPECT_EQ(GetFileAttributesW(u"\\copy.txt"),
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  SetLastError(sentinel_error);
  EXPECT_FALSE(CopyFileW(u"\\source.txt", u"\\copy.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(FileSystemCalls, FoldersAreCreatedOnceAndRemovedOnlyWhenEmpty) {
  ASSERT_TRUE(CreateDirectoryW(u"\\My Documents", nullptr));
  SetLastError(sentinel_error);
  EXPECT_FALSE(CreateDirectoryW(u"\\MY DOCUMENTS", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  SetLastError(sentinel_error);
  EXPECT_FALSE(CreateDirectoryW(u"\\Missing\\Child", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  write_linux_file("My Documents/note.txt", "x");
  SetLastError(sentinel_error);
  EXPECT_FALSE(RemoveDirectoryW(u"\\My Documents"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  SetLastError(sentinel_error);
  EXPECT_FALSE(RemoveDirectoryW(u"\\My Documents\\note.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  ASSERT_TRUE(DeleteFileW(u"\\My Documents\\note.txt"));
  EXPECT_TRUE(RemoveDirectoryW(u"\\my documents"));
  EXPECT_FALSE(linux_exists("My Documents"));
}

struct AttributeCase {
  const char16_t* path;
  DWORD attributes;
  DWORD error;  // when the attributes are INVALID_FILE_ATTRIBUTES
};

TEST_F(FileSystemCalls, AttributesDescribeFilesAndFolders) {
  write_linux_file("windows/plain.txt", "x");
  write_linux_file("windows/marked.txt", "x");
  ASSERT_TRUE(SetFileAttributesW(u"\\windows\\marked.txt",
                                 FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE));
  const AttributeCase cases[] = {
      {u"\\windows\\plain.txt", FILE_ATTRIBUTE_NORMAL, 0},
      {u"\\windows\\marked.txt",
       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE, 0},
      {u"\\Windows", FILE_ATTRIBUTE_DIRECTORY, 0},
      {u"\\windows\\missing.txt", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
      {u"\\missing\\file.txt", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
  };
  for (const AttributeCase& row : cases) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - cases));
    SetLastError(sentinel_error);
    EXPECT_EQ(GetFileAttributesW(row.path), row.attributes);
    EXPECT_EQ(GetLastError(), row.attributes == INVALID_FILE_ATTRIBUTES ? row.error
                                                                        : sentinel_error);
  }
}

TEST_F(FileSystemCalls, AttributesFollowAFileThatIsRenamed) {
  write_linux_file("a.txt", "x");
  ASSERT_TRUE(SetFileAttributesW(u"\\a.txt", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(MoveFileW(u"\\a.txt", u"\\b.txt"));
  EXPECT_EQ(GetFileAttributesW(u"\\b.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
}

TEST_F(FileSystemCalls, DeleteAndRenameFileGivesTheDestinationTheSourcesBytes) {
  write_linux_file("old.dat", "old");
  write_linux_file("new.tmp", "new");
  ASSERT_TRUE(SetFileAttributesW(u"\\old.dat", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(DeleteAndRenameFile(u"\\OLD.DAT", u"\\new.tmp"));
  EXPECT_EQ(read_linux_file("old.dat"), "new");
  EXPECT_FALSE(linux_exists("new.tmp"));
  EXPECT_EQ(GetFileAttributesW(u"\\old.dat"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
}

TEST_F(FileSystemCalls, DeleteAndRenameFileRefusalsLeaveBothFiles) {
  write_linux_file("old.dat", "old");
  write_linux_file("new.tmp", "new");
  SetLastError(sentinel_error);
  EXPECT_FALSE(DeleteAndRenameFile(u"\\missing.dat", u"\\new.tmp"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  SetLastError(sentinel_error);
  EXPECT_FALSE(DeleteAndRenameFile(u"\\old.dat", u"\\missing.tmp"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ASSERT_TRUE(SetFileAttributesW(u"\\old.dat", FILE_ATTRIBUTE_READONLY));
  SetLastError(sentinel_error);
  EXPECT_FALSE(DeleteAndRenameFile(u"\\old.dat", u"\\new.tmp"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(SetFileAttributesW(u"\\old.dat", FILE_ATTRIBUTE_NORMAL));
  HANDLE file = CreateFileW(u"\\old.dat", GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SetLastError(sentinel_error);
  EXPECT_FALSE(DeleteAndRenameFile(u"\\old.dat", u"\\new.tmp"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(file);
  EXPECT_EQ(read_linux_file("old.dat"), "old");
  EXPECT_EQ(read_linux_file("new.tmp"), "new");
}

TEST_F(FileSystemCalls, TempPathIsTheDevicesTempFolder) {
  WCHAR buffer[MAX_PATH];
  EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 6u);
  EXPECT_EQ(std::u16string(buffer), u"\\Temp\\");
  EXPECT_EQ(GetFileAttributesW(buffer), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetTempPathW(6, buffer), 7u);  // too small: the size needed, terminator included
}

}  // namespace
