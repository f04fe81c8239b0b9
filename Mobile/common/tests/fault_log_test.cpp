// The fault log: the log file and the exception report in the flash folder (or the root
// folder), written once per process from guarded sections.
#include <host/sound_log.h>
#include <host/system_metrics.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fault_log.h"
#include "fault_log_internal.h"
#include "state_environment.h"

namespace {

namespace fs = std::filesystem;

const char kFlashFolder[] =
    "[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\FlshDrv]\n\"FolderName\"=\"Storage Card\"\n";

std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class FaultLog : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_log_writer();
    root_ = state_test::device_folder();
    clean();
    fs::create_directories(root_ / "Storage Card");
    host::take_sound_log();
  }
  void TearDown() override {
    clean();
    reset_log_writer();
  }

  void clean() {
    std::error_code ignored;
    fs::remove_all(root_ / "Storage Card", ignored);
    fs::remove(root_ / "qvl_log.txt", ignored);
    for (const fs::path& report : reports(root_)) fs::remove(report, ignored);
  }

  static std::vector<fs::path> reports(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
      if (entry.path().filename().string().rfind("exception_", 0) == 0) found.push_back(entry.path());
    return found;
  }

  fs::path root_;
};

TEST_F(FaultLog, TheLogFileIsCreatedWithAHeaderThenAppended) {
  state_test::seed_registry(kFlashFolder);
  log_write("first\n");
  log_write("");
  log_write("second\n");
  EXPECT_EQ(
      "*******************************\n** \\Storage Card\\qvl_log.txt\n"
      "*******************************\n\nfirst\nsecond\n",
      read_file(root_ / "Storage Card" / "qvl_log.txt"));
}

TEST_F(FaultLog, TheFirstWriteInAProcessReplacesAnOldLog) {
  state_test::seed_registry("");
  std::ofstream(root_ / "qvl_log.txt") << "old run\n";
  log_write("new run\n");
  std::string text = read_file(root_ / "qvl_log.txt");
  EXPECT_EQ(std::string::npos, text.find("old run"));
  EXPECT_NE(std::string::npos, text.find("** \\qvl_log.txt\n"));
}

TEST_F(FaultLog, WithoutTheFolderNameOrItsFolderFilesGoToTheRoot) {
  state_test::seed_registry("");
  log_write("no folder named\n");
  EXPECT_NE(std::string::npos, read_file(root_ / "qvl_log.txt").find("no folder named"));

  reset_log_writer();
  fs::remove_all(root_ / "Storage Card");
  state_test::seed_registry(kFlashFolder);
  log_write("folder missing\n");
  EXPECT_NE(std::string::npos, read_file(root_ / "qvl_log.txt").find("folder missing"));
}

TEST_F(FaultLog, TheReportNumberAddsTheTimesParts) {
  SYSTEMTIME time = {};
  time.wYear = 2026;
  time.wMonth = 3;
  time.wDay = 3;
  time.wHour = 14;
  time.wMinute = 5;
  time.wSecond = 9;
  EXPECT_EQ(34, report_number(time));
}

struct FaultingBody {
  static void write_low_address(void*) { *reinterpret_cast<volatile int*>(0x10) = 1; }
};

DWORD WINAPI guarded_thread(LPVOID) {
  if (run_guarded(FaultingBody::write_low_address, nullptr, "C:\\src\\reader\\main.cpp",
                  "reader_main", 10, 20))
    return 1;
  return 54321;
}

TEST_F(FaultLog, AnAccessViolationInAGuardedThreadWritesOneReport) {
  state_test::seed_registry(kFlashFolder);
  host::set_oem_info(u"Host Phone");
  HANDLE thread = CreateThread(nullptr, 0, guarded_thread, nullptr, 0, nullptr);
  ASSERT_NE(nullptr, thread);
  ASSERT_EQ(DWORD(WAIT_OBJECT_0), WaitForSingleObject(thread, 30000));
  DWORD exit_code = 0;
  GetExitCodeThread(thread, &exit_code);
  CloseHandle(thread);
  EXPECT_EQ(54321u, exit_code);  // the thread went on after the guard and ended cleanly

  std::vector<fs::path> found = reports(root_ / "Storage Card");
  ASSERT_EQ(1u, found.size());
  std::string report = read_file(found[0]);
  const char* expected[] = {
      "*******************************\n\\Storage Card\\exception_",
      "Model\tHost Phone\n",
      "CPU\tHost ARMv4I\nVersion\t1\n",
      "Core\tARM920T\nInst Set\t4\n",
      "\n*******************************\nEXCEPTION HANDLER\n*******************************\n",
      "  File:\t\tmain.cpp\n  Func:\t\treader_main\n  Between lines:\t10 - 20\n",
      "  Type:\t\tAccess violation\n  Writing addr\t00000010\n  Except addr\t",
      "  REGISTERS\n  r0\t\t00000000\n",
      "  Bytes at PC:\n",
      "\n  **********************************\n\n",
  };
  for (const char* part : expected) EXPECT_NE(std::string::npos, report.find(part)) << part;
  std::vector<host::SoundLogEntry> sounds = host::take_sound_log();
  ASSERT_EQ(1u, sounds.size());
  EXPECT_EQ(u"\\exception1.wav", sounds[0].sound);
  host::set_oem_info(u"");
}

TEST_F(FaultLog, OnlyTheFirstExceptionOfAProcessIsReported) {
  state_test::seed_registry(kFlashFolder);
  EXCEPTION_RECORD record = {};
  record.ExceptionCode = 0xC0000094;
  CONTEXT context = {};
  EXCEPTION_POINTERS pointers = {&record, &context};
  EXPECT_EQ(EXCEPTION_EXECUTE_HANDLER, exception_handler(&pointers, "a.cpp", "", 0, 0));
  std::vector<fs::path> found = reports(root_ / "Storage Card");
  ASSERT_EQ(1u, found.size());
  std::string first = read_file(found[0]);
  EXPECT_NE(std::string::npos, first.find("  Type:\t\tInt divide by zero\n\n"));
  EXPECT_EQ(std::string::npos, first.find("Func:"));
  EXPECT_EQ(std::string::npos, first.find("Between lines"));

  EXPECT_EQ(EXCEPTION_CONTINUE_SEARCH, exception_handler(&pointers, "a.cpp", "f", 1, 2));
  EXPECT_EQ(1u, reports(root_ / "Storage Card").size());
  EXPECT_EQ(first, read_file(found[0]));
}

TEST_F(FaultLog, UnreadableBytesAtThePcPrintAsDots) {
  state_test::seed_registry("");
  void* reserved = VirtualAlloc(nullptr, 0x10000, MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(nullptr, reserved);
  EXCEPTION_RECORD record = {};
  record.ExceptionCode = 0x12345678;
  CONTEXT context = {};
  context.Pc = ULONG(reinterpret_cast<uintptr_t>(reserved));
  EXCEPTION_POINTERS pointers = {&record, &context};
  exception_handler(&pointers, "a.cpp", "f", 0, 0);
  VirtualFree(reserved, 0, MEM_RELEASE);
  std::vector<fs::path> found = reports(root_);  // no folder named: the root folder
  ASSERT_EQ(1u, found.size());
  std::string report = read_file(found[0]);
  EXPECT_NE(std::string::npos, report.find("Exception not known\n"));
  std::string dots = "  Bytes at PC:\n  ";
  for (int i = 0; i < 14; ++i) dots += ".. ";
  dots += "\n\n  Dwords at PC:\n";
  for (int i = 0; i < 8; ++i) dots += "  ........\n";
  EXPECT_NE(std::string::npos, report.find(dots)) << report;
  EXPECT_NE(std::string::npos, report.find("  State\t\tmem reserve\n"));
}

TEST_F(FaultLog, AReportNeverReplacesAnOlderOne) {
  state_test::seed_registry(kFlashFolder);
  // Every number a time can give is taken, up to 199.
  for (int number = 2; number < 200; ++number)
    std::ofstream(root_ / "Storage Card" / ("exception_" + std::to_string(number) + ".txt"))
        << "old " << number;
  EXCEPTION_RECORD record = {};
  CONTEXT context = {};
  EXCEPTION_POINTERS pointers = {&record, &context};
  exception_handler(&pointers, "a.cpp", "f", 0, 0);
  EXPECT_TRUE(fs::exists(root_ / "Storage Card" / "exception_200.txt"));
  EXPECT_EQ("old 34", read_file(root_ / "Storage Card" / "exception_34.txt"));
}

}  // namespace
