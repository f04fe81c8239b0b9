// The phone's restart, asked by the shell's restart request or by the reboot control: a program
// running before it is gone after it without its close-down, and so is what it held open, the
// registry written before it is
// there after it, the start-up list runs again; a scenario goes on after it.
#include "booted_phone.h"

#include "../installer.h"
#include "../model_view.h"
#include "../restart.h"
#include "test_record.h"

#include <host/registry_store.h>
#include <host/restart_log.h>
#include <pkfuncs.h>

#include <unistd.h>

#include <mutex>

namespace {

using RestartFunction = BOOL(WINAPI*)(UINT, DWORD);

class PhoneRestart : public phone_test::BootedPhone {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.install("startup_probe.exe"));
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    host::take_restart_requests();
    // The restart logs from its own thread.
    phone::allow_restarts([this](const std::string& line) {
      std::lock_guard hold(restart_log_lock_);
      restart_log_.push_back(line);
    });
  }
  void TearDown() override {
    phone::disallow_restarts();
    BootedPhone::TearDown();
  }

  std::vector<std::string> recorded() const {
    std::ifstream file(root_.path() / "record.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }
  size_t count(const std::string& line) const {
    std::vector<std::string> lines = recorded();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }
  static void shell_restart() {
    HMODULE shell = LoadLibraryW(u"\\Windows\\aygshell.dll");
    auto restart = reinterpret_cast<RestartFunction>(reinterpret_cast<void*>(GetProcAddress(shell, MAKEINTRESOURCEW(2011))));
    ASSERT_NE(nullptr, restart);
    EXPECT_TRUE(restart(EWX_REBOOT, 0xFFFFFFFF));
    FreeLibrary(shell);
  }
  // Whether a named mutex exists: a program making it again would find it.
  static bool mutex_exists(const char16_t* name) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    bool existed = mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
    if (mutex != nullptr) CloseHandle(mutex);
    return existed;
  }
  static void reboot_control() { EXPECT_TRUE(KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, nullptr)); }
  size_t restarts_logged() {
    std::lock_guard hold(restart_log_lock_);
    return static_cast<size_t>(std::count(restart_log_.begin(), restart_log_.end(), "phone restarted"));
  }

  std::mutex restart_log_lock_;
  std::vector<std::string> restart_log_;
};

TEST_F(PhoneRestart, EndsEveryProgramWithoutItsCloseDownKeepsTheFlushedRegistryAndRunsTheStartUpListAgain) {
  struct Case {
    const char* request;
    void (*ask)();
  };
  const Case cases[] = {{"the shell's restart request", shell_restart}, {"the reboot control", reboot_control}};
  // A program of the start-up list that records each of its starts.
  HKEY init = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Init", 0, nullptr, 0, 0, nullptr, &init, nullptr));
  const char16_t probe[] = u"\\Windows\\startup_probe.exe";
  RegSetValueExW(init, u"Launch60", 0, REG_SZ, reinterpret_cast<const BYTE*>(probe), sizeof probe);
  RegCloseKey(init);

  for (size_t round = 0; round < std::size(cases); ++round) {
    const Case& c = cases[round];
    SCOPED_TRACE(c.request);
    PROCESS_INFORMATION running{};
    WCHAR stay[] = u"stay";
    ASSERT_TRUE(CreateProcessW(u"\\Windows\\startup_probe.exe", stay, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               nullptr, &running));
    CloseHandle(running.hThread);
    for (int poll = 0; poll < 1000 && FindWindowW(u"ProbeWindow", nullptr) == nullptr; ++poll) Sleep(10);
    ASSERT_NE(nullptr, FindWindowW(u"ProbeWindow", nullptr));
    ASSERT_TRUE(mutex_exists(u"ProbeInstance")) << "the running program holds its instance check";
    DWORD shell_before = 0;
    GetWindowThreadProcessId(FindWindowW(u"DesktopExplorerWindow", nullptr), &shell_before);
    // Written, not flushed: the restart flushes it.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Restart test", 0, nullptr, 0, 0, nullptr, &key, nullptr));
    DWORD value = static_cast<DWORD>(round + 1);
    RegSetValueExW(key, u"Written before", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);

    DWORD restarts_before = phone::restarts_done();
    c.ask();
    ASSERT_TRUE(phone::wait_for_requested_restarts(60000));
    EXPECT_EQ(restarts_before + 1, phone::restarts_done());
    EXPECT_EQ(1u, host::take_restart_requests().size());

    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(running.hProcess, 0)) << "the running program is gone";
    CloseHandle(running.hProcess);
    EXPECT_EQ(nullptr, FindWindowW(u"ProbeWindow", nullptr));
    EXPECT_EQ(0u, count("stay closing down")) << "without its close-down";
    EXPECT_FALSE(mutex_exists(u"ProbeInstance")) << "its instance check went with it";
    DWORD read = 0;
    DWORD size = sizeof read;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Restart test", 0, 0, &key));
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"Written before", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size));
    RegCloseKey(key);
    EXPECT_EQ(round + 1, read) << "the registry written before the restart";
    EXPECT_EQ(round + 1, count("60 started with \"60\"")) << "the start-up list ran again";
    HWND shell = FindWindowW(u"DesktopExplorerWindow", nullptr);
    ASSERT_NE(nullptr, shell) << "the shell is up again";
    DWORD shell_after = 0;
    GetWindowThreadProcessId(shell, &shell_after);
    EXPECT_NE(shell_before, shell_after) << "in a new process";
    EXPECT_EQ(round + 1, restarts_logged());
  }
}

// A program that asks the shell for the restart goes on until it waits: a reboot control it
// sends a moment later is recorded too, and the two make one restart.
TEST_F(PhoneRestart, AProgramThatAsksTheShellAndThenSendsTheRebootControlDoesBothBeforeItIsEnded) {
  DWORD restarts_before = phone::restarts_done();
  PROCESS_INFORMATION asking{};
  WCHAR restart[] = u"restart";
  ASSERT_TRUE(CreateProcessW(u"\\Windows\\startup_probe.exe", restart, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             nullptr, &asking));
  CloseHandle(asking.hThread);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(asking.hProcess, 60000));
  CloseHandle(asking.hProcess);
  ASSERT_TRUE(phone::wait_for_requested_restarts(60000));
  EXPECT_EQ(restarts_before + 1, phone::restarts_done());

  std::vector<host::RestartRequest> requests = host::take_restart_requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ(host::RestartKind::shell_restart, requests[0].kind);
  EXPECT_EQ(host::RestartKind::kernel_reboot, requests[1].kind);
  EXPECT_EQ(asking.dwProcessId, requests[0].process_id);
  EXPECT_EQ(asking.dwProcessId, requests[1].process_id);
  EXPECT_EQ(1u, count("restart asked the shell"));
  EXPECT_EQ(1u, count("restart sent the reboot control"));
}

// The installer's whole path: the setup library registers a program in the start-up list and
// restarts; after the restart the start-up list starts it.
// A package of the start-up probe in the folder `built`, whose setup library registers the
// probe in the start-up list and restarts the phone.
void make_probe_package(const std::filesystem::path& built, phone::Package& package) {
  namespace fs = std::filesystem;
  fs::create_directories(built);
  std::ofstream(built / "package.txt") << "[Package]\nName = Probe\nSetupLibrary = test_setup.dll\n"
                                          "[Files]\nstartup_probe.exe = \\Windows\n";
  fs::copy_file(host::testing::built_binaries() / "test_setup.dll", built / "test_setup.dll");
  fs::copy_file(host::testing::built_binaries() / "startup_probe.exe", built / "startup_probe.exe");
  ASSERT_EQ("", phone::read_package(built.string(), built.string(), package));
  ASSERT_TRUE(host::registry_seed("[HKEY_LOCAL_MACHINE\\Software\\Test setup]\n\"Register and restart\"=dword:00000001\n").ok());
}

TEST_F(PhoneRestart, AProgramThatAnInstallationRegisteredIsStartedByTheStartUpListAfterItsRestart) {
  namespace fs = std::filesystem;
  fs::path built = fs::temp_directory_path() / ("phone_restart_package_" + std::to_string(getpid()));
  phone::Package package;
  ASSERT_NO_FATAL_FAILURE(make_probe_package(built, package));
  DWORD restarts_before = phone::restarts_done();

  EXPECT_EQ("", phone::install_package(package, phone::default_install_folder, [](const std::string&) {}));
  ASSERT_TRUE(phone::wait_for_requested_restarts(60000));
  fs::remove_all(built);
  EXPECT_EQ(restarts_before + 1, phone::restarts_done());
  std::vector<std::string> lines = recorded();
  auto installed = std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("Install_Exit", 0) == 0; });
  auto started = std::find(lines.begin(), lines.end(), "70 started with \"70\"");
  ASSERT_NE(lines.end(), started) << "the start-up list started the registered program";
  EXPECT_LT(installed, started);
  EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "70 started with \"70\"")) << "once, after the restart";
}

// The registry lost twice after the installation (damaged, and its last good copy too): the
// phone starts from the installation's registry with what the installation wrote, kept beside
// its setup library, so the start-up list starts the registered program again. The removal
// forgets what was kept.
TEST_F(PhoneRestart, WhatAnInstallationWroteComesBackWhenTheRegistryStartsFromTheInstallationsRegistry) {
  namespace fs = std::filesystem;
  fs::path built = fs::temp_directory_path() / ("phone_kept_entries_package_" + std::to_string(getpid()));
  phone::Package package;
  ASSERT_NO_FATAL_FAILURE(make_probe_package(built, package));
  ASSERT_EQ("", phone::install_package(package, phone::default_install_folder, [](const std::string&) {}));
  ASSERT_TRUE(phone::wait_for_requested_restarts(60000));
  ASSERT_EQ(1u, count("70 started with \"70\""));
  const fs::path kept = root_.path() / "Windows/AppMgr/Probe.registry.txt";
  std::ifstream kept_file(kept, std::ios::binary);
  const std::string entries((std::istreambuf_iterator<char>(kept_file)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, entries.find("\"Launch70\"=\"\\\\Windows\\\\startup_probe.exe\"")) << entries;
  EXPECT_NE(std::string::npos, entries.find("[HKEY_LOCAL_MACHINE\\Software\\Apps\\Probe]")) << entries;
  EXPECT_EQ(std::string::npos, entries.find("Register and restart")) << "there before the installation: " << entries;

  phone::disallow_restarts();
  phone::shut_down();
  host::registry_reset();
  for (const char* file : {"registry.txt", "registry.txt.last"}) std::ofstream(root_.path() / file) << "\x8f\x03 not a registry";
  std::vector<std::string> log;
  phone::BootResult booted = phone::boot([&log](const std::string& line) { log.push_back(line); },
                                         phone_test::source_file("data/registry.txt"));
  ASSERT_TRUE(booted.ok()) << booted.problem;
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "registry entries of the installation written again: Probe.registry.txt"));
  for (int poll = 0; poll < 100 && count("70 started with \"70\"") < 2; ++poll) Sleep(100);
  EXPECT_EQ(2u, count("70 started with \"70\"")) << "the start-up list holds the program again";

  EXPECT_EQ("", phone::remove_package(package, [](const std::string&) {}));
  fs::remove_all(built);
  EXPECT_FALSE(fs::exists(kept));
}

// The same path played as a scenario: "install" runs the installer, "boot" waits for the boot
// after the setup library's restart, "uninstall" removes the package. The steps fail with
// what stopped them: no package, a package not installed, no boot in time.
TEST_F(PhoneRestart, TheInstallBootAndUninstallStepsPlayTheInstallersPathAndNameWhatStopsThem) {
  namespace fs = std::filesystem;
  fs::path built = fs::temp_directory_path() / ("phone_scenario_package_" + std::to_string(getpid()));
  phone::Package package;
  ASSERT_NO_FATAL_FAILURE(make_probe_package(built, package));
  auto logged = [this](const std::string& line) { return std::find(log_.begin(), log_.end(), line) != log_.end(); };

  struct Failing {
    const char* steps;
    const char* reason;
  };
  const Failing failing[] = {
      {"install\n", "line 1: no package to install"},
      {"wait 10\nuninstall\n", "line 2: no package to uninstall"},
  };
  for (const Failing& f : failing) {
    SCOPED_TRACE(f.steps);
    phone::Player without_package = make_player();
    EXPECT_FALSE(without_package.play(phone::parse_scenario(f.steps)));
    EXPECT_TRUE(logged(f.reason)) << log_.back();
  }
  phone::Player player = make_player();
  player.set_package(package);
  EXPECT_FALSE(player.play(phone::parse_scenario("uninstall\n")));
  EXPECT_TRUE(logged("line 1: cannot uninstall Probe: the package Probe is not installed")) << log_.back();
  EXPECT_FALSE(player.play(phone::parse_scenario("boot 500\n"))) << "no restart was asked";
  EXPECT_TRUE(logged("line 1: the phone did not boot again within 500 ms")) << log_.back();

  play(player, "install\nboot 60000\n");
  EXPECT_EQ(1u, restarts_logged());
  EXPECT_TRUE(logged("installed Probe"));
  EXPECT_TRUE(logged("phone booted again"));
  std::vector<std::string> lines = recorded();
  auto installed = std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("Install_Exit", 0) == 0; });
  auto started = std::find(lines.begin(), lines.end(), "70 started with \"70\"");
  ASSERT_NE(lines.end(), started) << "the start-up list of the new boot started the registered program";
  EXPECT_LT(installed, started);
  EXPECT_FALSE(player.play(phone::parse_scenario("boot 500\n"))) << "that boot was waited for already";

  play(player, "uninstall\n");
  fs::remove_all(built);
  EXPECT_TRUE(logged("removed Probe"));
  EXPECT_EQ("Uninstall_Exit, data file absent", recorded().back());
  EXPECT_EQ(0xFFFFFFFFu, GetFileAttributesW(u"\\Windows\\startup_probe.exe")) << "the package's file is gone";
}

TEST_F(PhoneRestart, AScenarioGoesOnAfterTheRestart) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Agenda\\agenda.exe\nwait 30\n");
  ASSERT_NE(nullptr, FindWindowW(u"Agenda", nullptr));
  shell_restart();
  play(player, "wait 10\nstart \\Program Files\\Contacts\\contacts.exe\n");
  auto has = [this](const std::string& line) { return std::find(log_.begin(), log_.end(), line) != log_.end(); };
  EXPECT_TRUE(std::any_of(log_.begin(), log_.end(), [](const std::string& line) {
    return line.rfind("shell restart request flags 2 at ", 0) == 0;
  }));
  EXPECT_TRUE(has("restart requested: the phone restarted, the scenario goes on"));
  EXPECT_EQ(1u, restarts_logged());
  EXPECT_NE(nullptr, FindWindowW(u"DesktopExplorerWindow", nullptr));
  EXPECT_NE(nullptr, FindWindowW(u"ContactsList", nullptr)) << "the step after the restart was played";
  EXPECT_EQ(nullptr, FindWindowW(u"Agenda", nullptr)) << "the agenda did not survive the restart";
}

// The home screen with its default scheme, whose plug-in (the row of recently used programs)
// the shell loads at every boot. A restart ends the shell without its close-down; the shell's
// module and the plug-in's library then leave memory in either order, and nothing of the ended
// shell may call the plug-in after its library has gone: the phone lives through the restarts,
// and the new shell's row shows the programs used before them.
class HomeScreenRestart : public PhoneRestart {
 protected:
  void SetUp() override {
    install_home_screen_scheme();
    PhoneRestart::SetUp();
  }
  void TearDown() override {
    phone::stop_model_view();
    PhoneRestart::TearDown();
  }
  // The model's rows as text, once the home row shows `program` (the plug-in looks at the list
  // every 500 ms until it holds one); empty when it never does.
  static std::string home_row_with(const std::string& program) {
    std::string text;
    for (int look = 0; look < 20; ++look) {
      Sleep(100);
      text.clear();
      bool found = false;
      for (const phone::ModelRow& row : phone::model_rows()) {
        text += row.text + "\n";
        found = found || row.text.find(program) != std::string::npos;
      }
      if (found) return text;
    }
    return {};
  }
};

TEST_F(HomeScreenRestart, ThePhoneLivesThroughRestartsWithThePluginLoadedAndTheNewShellsRowShowsTheProgramsUsed) {
  phone::Player player = make_player();
  ASSERT_EQ("", phone::start_model_view());
  play(player, "start \\Program Files\\Contacts\\contacts.exe\nstart \\Program Files\\Agenda\\agenda.exe\n"
               "key back\nkey back\nscheme \\Windows\\homescreen.xml\nwait 100\n");
  ASSERT_NE("", home_row_with("agenda")) << "the plug-in's row before the restarts";
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("restart " + std::to_string(round));
    // The model view's link goes with the graphics process: closed across the restart.
    phone::stop_model_view();
    DWORD restarts_before = phone::restarts_done();
    shell_restart();
    ASSERT_TRUE(phone::wait_for_requested_restarts(60000));
    EXPECT_EQ(restarts_before + 1, phone::restarts_done());
    EXPECT_EQ(static_cast<size_t>(round), restarts_logged());
    ASSERT_NE(nullptr, FindWindowW(u"DesktopExplorerWindow", nullptr)) << "the shell of the new boot";
    ASSERT_EQ("", phone::start_model_view());
    // The home screen's plug-ins made again and repainted, now that the model sees the screen.
    play(player, "scheme \\Windows\\homescreen.xml\nwait 100\n");
    EXPECT_NE("", home_row_with("agenda")) << "the new shell's plug-in shows the row again";
  }
}

}  // namespace
