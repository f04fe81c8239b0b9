// The platform's start-up list: launch order by number, each program started only after the
// programs it depends on have signalled, its launch number as its command line, and a program
// that never signals holding its dependants for a bounded time only, named in the log.
#include "../startup_list.h"

#include "test_record.h"

#include <host/registry_store.h>
#include <testing/device_root_fixture.h>

#include "kernel/internal/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

class StartupList : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    host::registry_reset();
    ASSERT_TRUE(root_.install("startup_probe.exe"));
  }
  void TearDown() override {
    host::registry_reset();
    host::clock::use_virtual(false);
  }
  void seed(const std::string& text) { ASSERT_TRUE(host::registry_seed(text).ok()) << text; }

  std::vector<std::string> recorded() const {
    std::ifstream file(root_.path() / "record.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }
  static size_t index_of(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
  }
  bool logged(const std::string& line) const { return std::find(log_.begin(), log_.end(), line) != log_.end(); }

  host::testing::TemporaryDeviceRoot root_{"phone_startup_list"};
  std::vector<std::string> log_;
  std::function<void(const std::string&)> log = [this](const std::string& line) { log_.push_back(line); };
};

// How each probe behaves and what it waits for.
struct Launch {
  DWORD number;
  DWORD signal_delay_ms;  // never: 0xFFFFFFFF
  std::vector<DWORD> depends;
};
constexpr DWORD never = 0xFFFFFFFF;

std::string hex_words(const std::vector<DWORD>& numbers) {
  std::string text;
  char byte[24];
  for (DWORD number : numbers) {
    std::snprintf(byte, sizeof byte, "%s%02x,%02x", text.empty() ? "" : ",", static_cast<unsigned>(number & 0xFF),
                  static_cast<unsigned>(number >> 8));
    text += byte;
  }
  return text;
}

TEST_F(StartupList, ProgramsStartInNumberOrderEachAfterItsDependenciesSignalledAndANeverSignallingOneIsBounded) {
  // Written out of order, as the registry may hold them.
  const std::vector<Launch> launches = {
      {70, 0, {50, 60}},  // waits for 60, which signals late
      {50, 0, {}},
      {85, 0, {55}},      // 55 never signals: 85 starts after the limit
      {60, 300, {50}},
      {55, never, {}},
      {90, 0, {260}},     // a dependency above 255 is a 16-bit word
      {260, 0, {}},       // hence started after 90, which waits in vain for it first
  };
  std::string registry = "[HKEY_LOCAL_MACHINE\\Init]\n";
  std::string delays = "[HKEY_LOCAL_MACHINE\\Software\\Startup probe]\n";
  for (const Launch& launch : launches) {
    std::string number = std::to_string(launch.number);
    registry += "\"Launch" + number + "\"=\"\\\\Windows\\\\startup_probe.exe\"\n";
    if (!launch.depends.empty()) registry += "\"Depend" + number + "\"=hex:" + hex_words(launch.depends) + "\n";
    char delay[16];
    std::snprintf(delay, sizeof delay, "%08lx", static_cast<unsigned long>(launch.signal_delay_ms));
    delays += "\"" + number + "\"=dword:" + delay + "\n";
  }
  seed(registry + "\n" + delays);

  DWORD began = GetTickCount();
  std::vector<phone::StartedProgram> started = phone::run_startup_list(log);
  DWORD took = GetTickCount() - began;
  std::vector<DWORD> order;
  for (const phone::StartedProgram& program : started) order.push_back(program.number);
  EXPECT_EQ((std::vector<DWORD>{50, 55, 60, 70, 85, 90, 260}), order);
  EXPECT_FALSE(phone::wait_for_started_programs(started, log)) << "55 never signals";
  for (const phone::StartedProgram& program : started) {
    WaitForSingleObject(program.process.hProcess, 10000);
    CloseHandle(program.process.hProcess);
  }

  std::vector<std::string> lines = recorded();
  for (const Launch& launch : launches) {
    std::string number = std::to_string(launch.number);
    SCOPED_TRACE("Launch" + number);
    size_t start = index_of(lines, number + " started with \"" + number + "\"");
    ASSERT_LT(start, lines.size()) << "started with its launch number as its command line; recorded:\n"
                                   << testing::PrintToString(lines);
    EXPECT_TRUE(logged("started \\Windows\\startup_probe.exe (Launch" + number + ")"));
    for (DWORD depend : launch.depends) {
      if (depend == 55 || depend == 260) continue;  // never signals, or not yet started
      EXPECT_LT(index_of(lines, std::to_string(depend) + " signalled"), start)
          << "started only after " << depend << " signalled";
    }
  }
  EXPECT_TRUE(logged("start-up list: Launch55 never signalled; Launch85 \\Windows\\startup_probe.exe starts without it"));
  EXPECT_TRUE(logged("start-up list: Launch260 never signalled; Launch90 \\Windows\\startup_probe.exe starts without it"));
  EXPECT_TRUE(logged("start-up list: Launch55 \\Windows\\startup_probe.exe never signalled"));
  EXPECT_GE(took, 2 * phone::start_signal_limit_ms) << "each missing signal held its dependant up to the limit";
  EXPECT_LT(took, 3 * phone::start_signal_limit_ms) << "and no longer";
}

TEST_F(StartupList, ValuesThatAreNoLaunchEntriesAreLeftOutAndAMissingProgramIsLogged) {
  seed("[HKEY_LOCAL_MACHINE\\Init]\n"
       "\"Launch40\"=dword:00000001\n"                       // not a program
       "\"LaunchAB\"=\"\\\\Windows\\\\startup_probe.exe\"\n"  // no number
       "\"Depend45\"=hex:28,00,32\n"                         // odd length: the last byte is dropped
       "\"Launch45\"=\"\\\\Windows\\\\startup_probe.exe\"\n"
       "\"Launch47\"=\"\\\\Windows\\\\missing.exe\"\n"
       "\"Depend99\"=hex:2d,00\n");                          // no program of its own
  std::vector<phone::LaunchEntry> entries = phone::read_startup_list();
  ASSERT_EQ(2u, entries.size());
  EXPECT_EQ(45u, entries[0].number);
  EXPECT_EQ(std::vector<DWORD>{40}, entries[0].depends);
  EXPECT_EQ(47u, entries[1].number);
  EXPECT_EQ(u"\\Windows\\missing.exe", entries[1].program);

  std::vector<phone::StartedProgram> started = phone::run_startup_list(log);
  ASSERT_EQ(1u, started.size());
  EXPECT_TRUE(logged("start-up list: cannot start Launch47 \\Windows\\missing.exe (error 2)"));
  WaitForSingleObject(started[0].process.hProcess, 10000);
  CloseHandle(started[0].process.hProcess);
}

}  // namespace
