// The boot over a damaged registry: the damaged file is kept aside and the phone starts from
// the registry's last good copy, else from the installation's registry, or stops and says why
// when it has none; where it started from is noted. The registration of the
// install table's COM servers at the first boot of a device root, kept for the next boots.
#include "../boot.h"

#include <testing/build_paths.h>
#include <testing/device_root_fixture.h>

#include "kernel/internal/clock.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <host/registry_store.h>
#include <tlhelp32.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string installed_registry() {
  std::ifstream file(std::filesystem::path(PHONE_SOURCE_DIR) / "data" / "registry.txt");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// One key path far deeper than the registry allows.
std::string registry_with_a_very_deep_key() {
  std::string path = "[HKEY_LOCAL_MACHINE";
  for (int level = 0; level < 20000; ++level) path += "\\a";
  return "; damaged\n\n" + path + "]\n\"x\"=dword:00000001\n";
}

class DamagedRegistryBoot : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    root_.write_file("registry.txt", registry_with_a_very_deep_key());
    ASSERT_EQ("", phone::install_programs(host::testing::built_binaries().string()));
  }
  void TearDown() override {
    phone::shut_down();
    host::clock::use_virtual(false);
  }
  bool logged(const std::string& start) const {
    return std::any_of(log_.begin(), log_.end(),
                       [&](const std::string& line) { return line.rfind(start, 0) == 0; });
  }

  host::testing::TemporaryDeviceRoot root_{"phone_damaged_registry"};
  std::vector<std::string> log_;
};

TEST_F(DamagedRegistryBoot, ThePhoneStartsFromTheInstalledRegistryAndKeepsTheDamagedFileAside) {
  phone::BootResult booted =
      phone::boot([this](const std::string& line) { log_.push_back(line); }, installed_registry());
  ASSERT_TRUE(booted.ok()) << booted.problem;
  EXPECT_TRUE(logged("registry damaged: ")) << "the damage is named in the log";
  EXPECT_TRUE(logged("registry started again from the installation's registry"));
  EXPECT_NE(nullptr, FindWindowW(u"DesktopExplorerWindow", nullptr)) << "the home screen is up";
  EXPECT_TRUE(std::filesystem::exists(root_.path() / "registry.txt.damaged"));
}

// How the boot notes where the registry started from, for the programs that tell the user.
DWORD registry_start_noted() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\State\\Registry", 0, KEY_READ, &key) != ERROR_SUCCESS) return 99;
  DWORD value = 99, size = sizeof value;
  RegQueryValueExW(key, u"Restored", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return value;
}

TEST_F(DamagedRegistryBoot, WithItsLastGoodCopyTheRegistryIsRestoredAndNoted) {
  root_.write_file("registry.txt.last", installed_registry() + "\n[HKEY_CURRENT_USER\\Software\\Mine]\n\"Kept\"=dword:00000007\n");
  phone::BootResult booted = phone::boot([this](const std::string& line) { log_.push_back(line); }, installed_registry());
  ASSERT_TRUE(booted.ok()) << booted.problem;
  EXPECT_TRUE(logged("registry restored: ")) << "the damage and the restoration are named in the log";
  EXPECT_FALSE(logged("registry started again from the installation's registry"));
  EXPECT_EQ(registry_start_noted(), 1u);
  HKEY mine = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Mine", 0, KEY_READ, &mine), ERROR_SUCCESS)
      << "the user's own keys come back with the copy";
  if (mine != nullptr) RegCloseKey(mine);
  EXPECT_TRUE(std::filesystem::exists(root_.path() / "registry.txt.damaged"));
}

// Removed, with no copy beside it: the phone boots from the installation's registry and writes it
// as its own.
TEST_F(DamagedRegistryBoot, ARemovedRegistryWithoutACopyStartsFromTheInstallationsRegistry) {
  std::filesystem::remove(root_.path() / "registry.txt");
  phone::BootResult booted = phone::boot([this](const std::string& line) { log_.push_back(line); }, installed_registry());
  ASSERT_TRUE(booted.ok()) << booted.problem;
  EXPECT_TRUE(logged("registry started again from the installation's registry"));
  EXPECT_NE(nullptr, FindWindowW(u"DesktopExplorerWindow", nullptr)) << "the home screen is up";
  EXPECT_EQ(registry_start_noted(), 2u);
  EXPECT_TRUE(std::filesystem::is_regular_file(root_.path() / "registry.txt"));
  EXPECT_TRUE(std::filesystem::is_regular_file(root_.path() / "registry.txt.last"));
}

TEST_F(DamagedRegistryBoot, WithoutAnInstalledRegistryTheBootStopsAndSaysWhy) {
  phone::BootResult booted = phone::boot([this](const std::string& line) { log_.push_back(line); });
  EXPECT_FALSE(booted.ok());
  EXPECT_EQ(0u, booted.problem.rfind("registry damaged", 0)) << booted.problem;
  EXPECT_EQ(nullptr, FindWindowW(u"DesktopExplorerWindow", nullptr));
}

// The test server's class {5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E41}, with its interface's methods
// of IUnknown only.
const CLSID test_value_class = {0x5C3F0E41, 0x7A2B, 0x4D3C, {0x9E, 0x1F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x41}};
constexpr char16_t test_server_path[] = u"\\Windows\\com_test_server.dll";
constexpr char16_t test_server_key[] = u"CLSID\\{5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E41}\\InprocServer32";

class ServerRegistrationBoot : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    root_.write_file("registry.txt", installed_registry());
  }
  void install(std::span<const phone::InstalledFile> servers) {
    ASSERT_EQ("", phone::install_programs(host::testing::built_binaries().string(), servers));
  }
  void TearDown() override {
    phone::shut_down();
    if (server_ != nullptr) FreeLibrary(server_);
    host::clock::use_virtual(false);
  }
  // Boots, keeping the log, and shuts down again.
  std::vector<std::string> boot_once() {
    std::vector<std::string> log;
    phone::BootResult booted = phone::boot([&log](const std::string& line) { log.push_back(line); });
    EXPECT_TRUE(booted.ok()) << booted.problem;
    phone::shut_down();
    return log;
  }
  // How often the server's DllRegisterServer ran in this test: the test keeps the server
  // loaded from its first look on, so that its count stays in memory meanwhile (a library that
  // every program let go leaves memory with its data).
  LONG registrations() {
    if (server_ == nullptr) server_ = LoadLibraryW(test_server_path);
    if (server_ == nullptr) return -1;
    auto count = reinterpret_cast<LONG (*)()>(reinterpret_cast<void*>(GetProcAddress(server_, u"test_registration_count")));
    return count != nullptr ? count() : -1;
  }
  static std::u16string registered_server() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, test_server_key, 0, 0, &key) != ERROR_SUCCESS) return u"<none>";
    char16_t value[MAX_PATH] = {};
    DWORD size = sizeof(value) - sizeof(char16_t);
    LONG result = RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? std::u16string(value) : u"<none>";
  }

  host::testing::TemporaryDeviceRoot root_{"phone_server_registration"};
  HMODULE server_ = nullptr;
};

TEST_F(ServerRegistrationBoot, AServerIsRegisteredAtTheFirstBootAndItsKeysStayForTheNextWithoutRegisteringAgain) {
  static constexpr phone::InstalledFile servers[] = {{"com_test_server.dll", "Windows", true}};
  install(servers);
  LONG before = registrations();
  ASSERT_GE(before, 0);
  std::vector<std::string> first = boot_once();
  EXPECT_NE(first.end(), std::find(first.begin(), first.end(), "registered \\Windows\\com_test_server.dll"));
  EXPECT_EQ(before + 1, registrations());
  EXPECT_EQ(u"\\Windows\\com_test_server.dll", registered_server());

  // The next boot reads the registry file again: the keys are there, the server is not asked.
  host::registry_reset();
  EXPECT_EQ(u"<none>", registered_server());
  std::vector<std::string> second = boot_once();
  EXPECT_EQ(second.end(), std::find_if(second.begin(), second.end(),
                                       [](const std::string& line) { return line.rfind("registered ", 0) == 0; }));
  EXPECT_EQ(before + 1, registrations());
  EXPECT_EQ(u"\\Windows\\com_test_server.dll", registered_server());
  IUnknown* object = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(test_value_class, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&object)));
  object->Release();
  CoFreeUnusedLibraries();
}

// A module without DllRegisterServer fails its registration; the failure is logged, not
// recorded, and tried again at the next boot. The phone still comes up.
TEST_F(ServerRegistrationBoot, AFailedRegistrationIsLoggedAndTriedAgainAtTheNextBoot) {
  static constexpr phone::InstalledFile servers[] = {{"attach_counter.dll", "Windows", true}};
  install(servers);
  const std::string failure = "cannot register \\Windows\\attach_counter.dll (0x800401F9)";
  for (int boot = 1; boot <= 2; ++boot) {
    SCOPED_TRACE("boot " + std::to_string(boot));
    host::registry_reset();
    std::vector<std::string> log = boot_once();
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), failure));
  }
}

}  // namespace

namespace {

// The phone's registry holds only its own values; the quick install adds the system's package:
// its files where the package puts them, its registry values and its setup library's.
class QuickInstallBoot : public testing::Test {
 protected:
  void SetUp() override { host::clock::use_virtual(true); }
  void TearDown() override {
    phone::shut_down();
    host::clock::use_virtual(false);
  }
  static std::u16string string_value(HKEY root, const char16_t* key_path, const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, key_path, 0, 0, &key) != ERROR_SUCCESS) return u"<none>";
    char16_t value[MAX_PATH] = {};
    DWORD size = sizeof(value) - sizeof(char16_t);
    LONG result = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? std::u16string(value) : u"<none>";
  }

  host::testing::TemporaryDeviceRoot root_{"phone_quick_install"};
};

TEST_F(QuickInstallBoot, ThePackagesFilesAndTheValuesOfThePackageAndItsSetupLibraryAreThereAfterTheBoot) {
  std::string phone_registry = installed_registry();
  EXPECT_EQ(std::string::npos, phone_registry.find("InjectDLL")) << "the setup library writes it";
  EXPECT_EQ(std::string::npos, phone_registry.find("Quorvel\\Sayro")) << "the package writes it";
  root_.write_file("registry.txt", phone_registry);
  ASSERT_EQ("", phone::install_programs(host::testing::built_binaries().string()));
  std::vector<std::string> log;
  phone::BootResult booted = phone::boot([&log](const std::string& line) { log.push_back(line); });
  ASSERT_TRUE(booted.ok()) << booted.problem;

  for (const char16_t* file : {u"\\Program Files\\Pellor\\Sayro\\Sayro.exe", u"\\Program Files\\Pellor\\Sayro\\Qvlwminst.exe",
                               u"\\Program Files\\Quorvel\\Zym\\Zym.exe", u"\\Windows\\qvl_thrd.dll",
                               u"\\Windows\\Defaults\\Default Application.dtp", u"\\Windows\\home.exe"})
    EXPECT_NE(0xFFFFFFFFu, GetFileAttributesW(file)) << std::string(file, file + std::char_traits<char16_t>::length(file));
  EXPECT_EQ(u"\\Windows\\qvl_thrd.dll", string_value(HKEY_LOCAL_MACHINE, u"System\\Kernel", u"InjectDLL"));
  EXPECT_EQ(u"\\Windows\\Language", string_value(HKEY_CURRENT_USER, u"Software\\Quorvel\\Sayro", u"Language"));
  EXPECT_EQ(u"\\Program Files\\Quorvel\\Zym", string_value(HKEY_LOCAL_MACHINE, u"Software\\Quorvel\\Zym", u"ServerFolder"));
  // The start-up list started the phone's own programs with their launch numbers.
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "graphics process started with host_display.dll"));
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "started home.exe (Launch50)"));
  EXPECT_NE(nullptr, FindWindowW(u"DesktopExplorerWindow", nullptr));
}

}  // namespace

namespace {

// The close-down ends every program, also one that neither the start-up list nor a scenario
// step started (as the home screen opens one): none of its threads runs on while the phone's
// own objects go.
class CloseDown : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    root_.write_file("registry.txt", installed_registry());
    ASSERT_EQ("", phone::install_programs(host::testing::built_binaries().string()));
  }
  void TearDown() override {
    phone::shut_down();
    host::clock::use_virtual(false);
  }
  static std::vector<DWORD> other_processes() {
    std::vector<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
      if (entry.th32ProcessID != GetCurrentProcessId()) found.push_back(entry.th32ProcessID);
    CloseToolhelp32Snapshot(snapshot);
    return found;
  }

  host::testing::TemporaryDeviceRoot root_{"phone_close_down"};
};

TEST_F(CloseDown, AProgramOpenedOutsideTheStartUpListEndsWithThePhone) {
  std::vector<std::string> log;
  phone::BootResult booted = phone::boot([&log](const std::string& line) { log.push_back(line); });
  ASSERT_TRUE(booted.ok()) << booted.problem;
  PROCESS_INFORMATION opened{};
  ASSERT_TRUE(CreateProcessW(u"\\Program Files\\Contacts\\contacts.exe", nullptr, nullptr, nullptr, FALSE, 0,
                             nullptr, nullptr, nullptr, &opened));
  CloseHandle(opened.hThread);
  for (int poll = 0; poll < 3000 && FindWindowW(u"ContactsList", nullptr) == nullptr; ++poll) Sleep(10);
  ASSERT_NE(nullptr, FindWindowW(u"ContactsList", nullptr)) << "the contacts list shows no window";
  ASSERT_NE(std::vector<DWORD>{}, other_processes());

  phone::shut_down();
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(opened.hProcess, 0)) << "the program still runs";
  CloseHandle(opened.hProcess);
  EXPECT_EQ(std::vector<DWORD>{}, other_processes());
  EXPECT_EQ(nullptr, FindWindowW(u"ContactsList", nullptr));
}

}  // namespace
