// The launcher as the start-up list starts it: its start signal, the program of its settings
// started once per boot, the marker key, its exit codes, and the 30 s of retries (virtual
// clock), after which, as after every failure to start anything, the marker is removed and a
// message box names the settings file.
#include <testing/build_paths.h>
#include <testing/device_root_fixture.h>

#include <host/message_box_script.h>
#include <host/registry_store.h>
#include <host/sound_log.h>
#include <host/start_signals.h>

#include "kernel/internal/clock.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char16_t marker_key[] = u"Software\\Quorvel\\AutoStart";

class Launcher : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    host::registry_reset();
    host::reset_start_signals();
    ASSERT_TRUE(root_.install("StartupSayro.exe"));
  }
  void TearDown() override {
    host::registry_reset();
    host::clock::use_virtual(false);
  }

  void install_program(const std::string& relative_path) const {
    fs::path target = root_.path() / relative_path;
    fs::create_directories(target.parent_path());
    // A new file, never rewritten in place: the host may still map the one there as a module.
    fs::remove(target);
    fs::copy_file(host::testing::built_binaries() / "setup_recorder.exe", target);
  }
  void settings(const std::string& text) const { root_.write_file("Windows/StartupSayro.ini", text); }
  // Runs the launcher with its launch number; its exit code as a signed number.
  static int run_launcher(const char16_t* launch_number = u"71") {
    std::u16string command_line = launch_number;
    PROCESS_INFORMATION process{};
    EXPECT_TRUE(CreateProcessW(u"\\Windows\\StartupSayro.exe", command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, nullptr, &process));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 120000));
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
  }
  std::vector<std::string> record() const {
    // The started program ends on its own; wait for its line a bounded number of steps.
    for (int step = 0; step < 50 && !fs::exists(root_.path() / "record.txt"); ++step) Sleep(100);
    Sleep(100);
    std::vector<std::string> lines;
    std::ifstream file(root_.path() / "record.txt");
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }
  static bool marker_exists() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, marker_key, 0, 0, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  static void reader_deletes_marker() { RegDeleteKeyW(HKEY_CURRENT_USER, marker_key); }
  // Whether no process of the started program runs any more (waits a bounded number of steps).
  static bool program_ended() {
    for (int step = 0; step < 100; ++step) {
      if (!program_runs()) return true;
      Sleep(100);
    }
    return false;
  }
  static bool program_runs() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 process{};
    process.dwSize = sizeof process;
    bool found = false;
    for (BOOL more = Process32First(snapshot, &process); more && !found; more = Process32Next(snapshot, &process))
      found = std::u16string(process.szExeFile) == u"Sayro.exe";
    CloseToolhelp32Snapshot(snapshot);
    return found;
  }
  // The error sounds played since the last call.
  static int error_sounds() {
    int played = 0;
    for (const host::SoundLogEntry& entry : host::take_sound_log())
      if (entry.source == host::SoundSource::message_beep && entry.flags == MB_ICONHAND) ++played;
    return played;
  }
  // The texts of the message boxes shown since the last call, each with its title.
  static std::vector<std::string> boxes() {
    std::vector<std::string> shown;
    for (const host::MessageBoxCall& box : host::take_message_box_calls()) {
      EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONHAND | MB_SETFOREGROUND));
      EXPECT_EQ(box.owner, nullptr);
      shown.push_back(std::string(box.caption.begin(), box.caption.end()) + ": " +
                      std::string(box.text.begin(), box.text.end()));
    }
    return shown;
  }

  host::testing::TemporaryDeviceRoot root_{"startup_launcher"};
};

TEST_F(Launcher, SignalsItsNumberStartsTheProgramOnceAndNotAgainInTheSameBoot) {
  install_program("Program Files/Pellor/Sayro/Sayro.exe");
  settings("[STARTUP]\npath=\"\\Program Files\\Pellor\\Sayro\\Sayro.exe\"\ncmd_line=/c /stay\n");
  HANDLE program_end = CreateEventW(nullptr, TRUE, FALSE, u"RecordingProgramEnd");
  EXPECT_EQ(1, run_launcher(u"71"));
  EXPECT_TRUE(host::wait_for_start_signal(71, 0));
  EXPECT_EQ((std::vector<std::string>{"\\Program Files\\Pellor\\Sayro\\Sayro.exe /c /stay"}), record());
  EXPECT_TRUE(marker_exists());

  EXPECT_EQ(1, run_launcher(u"72")) << "the program runs and has not deleted the marker yet";
  EXPECT_TRUE(host::wait_for_start_signal(72, 0)) << "a second run still signals";
  EXPECT_EQ(1u, record().size());

  reader_deletes_marker();  // as the reader does at its start; the next boot starts it again
  SetEvent(program_end);
  EXPECT_TRUE(program_ended());
  EXPECT_EQ(1, run_launcher());
  EXPECT_EQ(2u, record().size());
  CloseHandle(program_end);
}

// The phone lost its power while the program ran, before it deleted the marker, and the saved
// registry kept it: at the next boot the marker names no running program and the launcher
// starts the program as on any boot.
TEST_F(Launcher, AMarkerLeftByAnEarlierBootDoesNotStopTheStart) {
  install_program("Program Files/Pellor/Sayro/Sayro.exe");
  settings("[STARTUP]\npath=\\Program Files\\Pellor\\Sayro\\Sayro.exe\n");
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, marker_key, 0, nullptr, 0, 0, nullptr, &key, nullptr));
  RegCloseKey(key);
  for (const char16_t* boot : {u"81", u"82"}) {
    SCOPED_TRACE(std::string(boot, boot + 2));
    EXPECT_EQ(1, run_launcher(boot));
    EXPECT_TRUE(program_ended());
    EXPECT_TRUE(marker_exists()) << "the program (a stand-in) did not delete it";
  }
  EXPECT_EQ(2u, record().size()) << "each boot started the program";
  EXPECT_EQ(boxes(), std::vector<std::string>{});
}

TEST_F(Launcher, WithoutAPathItEndsWithMinus3RemovesTheMarkerAndNamesTheFileAndItsFault) {
  const std::string damaged = "Screen reader start-up error: The screen reader cannot start: \\Windows\\StartupSayro.ini "
                              "is damaged, it names no program to start.";
  const std::string missing =
      "Screen reader start-up error: The screen reader cannot start: \\Windows\\StartupSayro.ini is missing.";
  host::take_message_box_calls();
  host::take_sound_log();
  const std::string random_bytes("\x8f\x03[STA\x00\xffpath\x1b=", 14);
  for (const std::string& text :
       {std::string("[STARTUP]\ncmd_line=/c\n"), std::string("[STARTUP]\npath=\n"), std::string("[STAR"), random_bytes,
        std::string(""), std::string("absent")}) {
    SCOPED_TRACE(text);
    if (text != "absent") settings(text);
    else fs::remove(root_.path() / "Windows/StartupSayro.ini");
    EXPECT_EQ(-3, run_launcher());
    EXPECT_FALSE(marker_exists());
    EXPECT_EQ(boxes(), std::vector<std::string>{text == "absent" ? missing : damaged});
    EXPECT_EQ(error_sounds(), 1) << "no speech server here: the message cannot be said";
    if (text != "absent") {
      std::ifstream kept(root_.path() / "Windows/StartupSayro.ini", std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text) << "the file is left as it is";
    }
  }
}

// The platform notes a registry restored at this boot; the launcher tells the user before the
// program starts (here without a speech server: the error sound), and says nothing otherwise.
TEST_F(Launcher, ARestoredRegistryIsToldBeforeTheProgramStarts) {
  install_program("Program Files/Pellor/Sayro/Sayro.exe");
  settings("[STARTUP]\npath=\\Program Files\\Pellor\\Sayro\\Sayro.exe\n");
  for (DWORD restored : {0u, 1u, 2u}) {
    SCOPED_TRACE(restored);
    reader_deletes_marker();
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\State\\Registry", 0, nullptr, 0, 0, nullptr, &key, nullptr));
    RegSetValueExW(key, u"Restored", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&restored), sizeof restored);
    RegCloseKey(key);
    host::take_sound_log();
    EXPECT_EQ(1, run_launcher());
    EXPECT_TRUE(program_ended());
    EXPECT_EQ(error_sounds(), restored != 0 ? 1 : 0);
  }
  EXPECT_EQ(3u, record().size());
}

// A path that no program can have (a file cut in the middle of it, a quote at one end, a
// name that is not a program's) never starts, however long the launcher tries: it says at
// once that the file names no program, as without a path, and leaves the file as it is.
TEST_F(Launcher, APathThatCannotBeAProgramsIsToldAtOnce) {
  install_program("Program Files/Pellor/Sayro/Sayro.exe");
  const std::string damaged = "Screen reader start-up error: The screen reader cannot start: \\Windows\\StartupSayro.ini "
                              "is damaged, it names no program to start.";
  host::take_message_box_calls();
  for (const char* path : {"\\Program F", "\\Program Files\\Pellor\\Sayro\\Sayro.e",
                           "\"\\Program Files\\Pellor\\Sayro\\Sayro.exe", "\\Program Files\\Pellor\\Sayro\\",
                           "\\Program Files\\Pellor\\Sayro\\Sayro.ini", "\\Program Files\\Pellor\\Sayro\\Say?ro.exe",
                           "\\Program Files\\Pellor\\Sayro\\.exe"}) {
    SCOPED_TRACE(path);
    const std::string text = "[STARTUP]\npath=" + std::string(path) + "\n";
    settings(text);
    DWORD started = GetTickCount();
    EXPECT_EQ(-3, run_launcher());
    EXPECT_LT(GetTickCount() - started, 1000u) << "said before any second try";
    EXPECT_FALSE(fs::exists(root_.path() / "record.txt"));
    EXPECT_FALSE(marker_exists());
    EXPECT_EQ(boxes(), std::vector<std::string>{damaged});
    std::ifstream kept(root_.path() / "Windows/StartupSayro.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text) << "the file is left as it is";
  }
}

TEST_F(Launcher, AProgramThatCannotBeStartedIsTriedEverySecondFor30Seconds) {
  settings("[STARTUP]\npath=\\Program Files\\Pellor\\Sayro\\Sayro.exe\ncmd_line=-x\n");
  // The program's folder comes up late in the boot, after 5 s. The storage is a thread of the
  // phone, so that the virtual clock counts it from its start and the join is a wait it sees.
  std::function<void()> come_up = [this] {
    Sleep(5000);
    install_program("Program Files/Pellor/Sayro/Sayro.exe");
  };
  HANDLE storage = CreateThread(
      nullptr, 0, [](LPVOID body) -> DWORD { return (*static_cast<std::function<void()>*>(body))(), 0; }, &come_up, 0,
      nullptr);
  ASSERT_NE(nullptr, storage);
  DWORD started = GetTickCount();
  EXPECT_EQ(1, run_launcher());
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(storage, INFINITE));
  CloseHandle(storage);
  DWORD waited = GetTickCount() - started;
  EXPECT_GE(waited, 5000u);
  EXPECT_LT(waited, 7000u) << "the next try after the program came";
  EXPECT_EQ((std::vector<std::string>{"\\Program Files\\Pellor\\Sayro\\Sayro.exe -x"}), record());
  EXPECT_TRUE(marker_exists());
  EXPECT_EQ(boxes(), std::vector<std::string>{}) << "started late, but started";

  // Never there: after 30 s of tries the launcher gives up, removes the marker and says so.
  reader_deletes_marker();
  settings("[STARTUP]\npath=\\Program Files\\Pellor\\Sayro\\Missing.exe\n");
  started = GetTickCount();
  EXPECT_EQ(1, run_launcher());
  waited = GetTickCount() - started;
  EXPECT_GE(waited, 30000u);
  EXPECT_LT(waited, 32000u);
  EXPECT_FALSE(marker_exists());
  EXPECT_EQ(boxes(), std::vector<std::string>{"Screen reader start-up error: The screen reader cannot start: \\Program Files\\Pellor\\"
                                              "Sayro\\Missing.exe, named in \\Windows\\StartupSayro.ini, is missing."});
}

}  // namespace
