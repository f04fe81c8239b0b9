// Version resources from a description, and the tool help snapshot failure switch.
#include <host/file_version_descriptions.h>
#include <host/toolhelp_switches.h>
#include <tlhelp32.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr char description[] =
    "# two programs\n"
    "[\\Windows\\contacts.exe]\n"
    "version = 1.2.3.4\n"
    "translation = 0407 04E4\n"
    "translation = 0409 04B0\n"
    "string 0409 04B0 CompanyName = Sample Works\n"
    "string 0407 04E4 ProductName = Kontakte\n"
    "[\\Windows\\bare.exe]\n";

class FileVersions : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(host::describe_file_versions(description), ""); }
  void TearDown() override { host::describe_file_versions(""); }

  std::vector<BYTE> read(const char16_t* path) {
    DWORD handle = 7;
    DWORD size = GetFileVersionInfoSizeW(path, &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<BYTE> block(size);
    if (size != 0) {
      EXPECT_TRUE(GetFileVersionInfoW(path, 0, size, block.data()));
    }
    return block;
  }
};

TEST_F(FileVersions, FixedPartCarriesTheFileVersionWords) {
  std::vector<BYTE> block = read(u"\\WINDOWS\\Contacts.EXE");
  ASSERT_FALSE(block.empty());
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
  ASSERT_EQ(length, 52u);
  auto* fixed = static_cast<VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010002u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00030004u);
}

TEST_F(FileVersions, TranslationsAndStringsAnswerInTheirOrder) {
  std::vector<BYTE> block = read(u"\\Windows\\contacts.exe");
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 8u);
  auto* pairs = static_cast<WORD*>(value);
  EXPECT_EQ(pairs[0], 0x0407);
  EXPECT_EQ(pairs[1], 0x04E4);
  EXPECT_EQ(pairs[2], 0x0409);
  EXPECT_EQ(pairs[3], 0x04B0);
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904b0\\CompanyName", &value, &length));
  EXPECT_EQ(std::u16string(static_cast<char16_t*>(value)), u"Sample Works");
  EXPECT_EQ(length, 13u);
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040704E4\\ProductName", &value, &length));
  EXPECT_EQ(std::u16string(static_cast<char16_t*>(value)), u"Kontakte");
  SetLastError(0);
  EXPECT_FALSE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040704e4\\CompanyName", &value, &length));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(FileVersions, SectionWithoutLinesHasOnlyTheFixedPart) {
  std::vector<BYTE> block = read(u"\\Windows\\bare.exe");
  void* value = nullptr;
  UINT length = 0;
  EXPECT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
  EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(value)->dwFileVersionMS, 0u);
  EXPECT_FALSE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
}

TEST_F(FileVersions, UndescribedFileHasNoResourceAndSmallBufferFails) {
  SetLastError(0);
  DWORD handle = 0;
  EXPECT_EQ(GetFileVersionInfoSizeW(u"\\Windows\\other.exe", &handle), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
  BYTE small[8];
  SetLastError(0);
  EXPECT_FALSE(GetFileVersionInfoW(u"\\Windows\\contacts.exe", 0, sizeof small, small));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(FileVersions, BadLineIsReportedAndKeepsTheOldDescriptions) {
  EXPECT_EQ(host::describe_file_versions("[\\a.exe]\nversion = 1.2\n"), "bad line: version = 1.2");
  EXPECT_NE(GetFileVersionInfoSizeW(u"\\Windows\\contacts.exe", nullptr), 0u);
}

TEST(ToolhelpSwitch, NextSnapshotsFailThenWorkAgain) {
  host::fail_next_toolhelp_snapshots(2);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SetLastError(0);
    EXPECT_EQ(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  }
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  CloseToolhelp32Snapshot(snapshot);
}

TEST(ProcessHandleAsModule, GivesTheProgramFile) {
  HANDLE process = OpenProcess(0, FALSE, GetCurrentProcessId());
  ASSERT_NE(process, nullptr);
  WCHAR by_process[MAX_PATH], own[MAX_PATH];
  ASSERT_NE(GetModuleFileNameW(reinterpret_cast<HMODULE>(process), by_process, MAX_PATH), 0u);
  GetModuleFileNameW(nullptr, own, MAX_PATH);
  EXPECT_EQ(std::u16string(by_process), std::u16string(own));
  CloseHandle(process);
}

}  // namespace
