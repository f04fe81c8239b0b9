// The device's installer with a test package whose setup library records its calls: the order
// of the setup library's calls around the copying and the removal of the files, the
// registration of the package's server, the registry values the package adds and takes away;
// a setup library that cancels or lacks its exports stops the installation before any file is
// copied. And the package description's errors.
#include "../installer.h"

#include "test_record.h"

#include <host/registry_store.h>
#include <testing/build_paths.h>
#include <testing/device_root_fixture.h>

#include "kernel/internal/clock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr char package_description[] =
    "; the test package\n"
    "[Package]\n"
    "Name = Test Tool\n"
    "SetupLibrary = test_setup.dll\n"
    "\n"
    "[Files]\n"
    "tool_data.txt = %InstallDir%\\Test Maker\\Tool\n"
    "test_setup.dll = \\Windows, register\n";

constexpr char package_registry[] =
    "[HKEY_LOCAL_MACHINE\\Software\\Test Maker\\Tool]\n"
    "\"Folder\"=\"\\\\Program Files\\\\Test Maker\\\\Tool\"\n"
    "\"Level\"=dword:00000003\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Test Maker\\Tool]\n"
    "@=\"the tool\"\n";

class Installer : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    host::registry_reset();
    ASSERT_TRUE(host::registry_load().ok()) << "an empty registry, flushed to the device root's file";
    fs::create_directories(built_);
    std::ofstream(built_ / "package.txt") << package_description;
    std::ofstream(built_ / "registry.txt") << package_registry;
    std::ofstream(built_ / "tool_data.txt") << "the tool's data\n";
    fs::copy_file(host::testing::built_binaries() / "test_setup.dll", built_ / "test_setup.dll");
    fs::copy_file(host::testing::built_binaries() / "startup_probe.exe", built_ / "startup_probe.exe");
    ASSERT_EQ("", phone::read_package(built_.string(), built_.string(), package_));
    // A value of another program under the package's company key, which the removal keeps.
    ASSERT_TRUE(host::registry_seed("[HKEY_LOCAL_MACHINE\\Software\\Test Maker]\n\"Other\"=\"kept\"\n").ok());
  }
  void TearDown() override {
    fs::remove_all(built_);
    host::registry_reset();
    host::clock::use_virtual(false);
  }

  std::vector<std::string> take_record() const {
    std::vector<std::string> lines;
    std::ifstream file(root_.path() / "record.txt");
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    file.close();
    fs::remove(root_.path() / "record.txt");
    return lines;
  }
  static bool exists(const char16_t* device_path) { return GetFileAttributesW(device_path) != 0xFFFFFFFF; }
  static bool has_value(HKEY root, const char16_t* key_path, const char16_t* value) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, key_path, 0, 0, &key) != ERROR_SUCCESS) return false;
    bool found = RegQueryValueExW(key, value, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
  }
  static bool has_key(HKEY root, const char16_t* key_path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, key_path, 0, 0, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }

  host::testing::TemporaryDeviceRoot root_{"phone_installer"};
  fs::path built_ = fs::temp_directory_path() / ("phone_installer_package_" + std::to_string(getpid()));
  phone::Package package_;
  std::vector<std::string> log_;
  phone::InstallLog log = [this](const std::string& line) { log_.push_back(line); };
};

constexpr char16_t data_file[] = u"\\Program Files\\Test Maker\\Tool\\tool_data.txt";
constexpr char16_t tool_key[] = u"Software\\Test Maker\\Tool";

TEST_F(Installer, InstallsAroundTheSetupLibraryAndRemovesEverythingThePackageAdded) {
  ASSERT_EQ("", phone::install_package(package_, phone::default_install_folder, log));
  EXPECT_EQ((std::vector<std::string>{
                "Install_Init parent 0 first 1 previously 0 folder \\Program Files, data file absent",
                "DllRegisterServer \\Windows\\test_setup.dll, data file present",
                "Install_Exit folder \\Program Files failed 0 0 0 0 0, data file present",
            }),
            take_record());
  EXPECT_TRUE(exists(data_file));
  EXPECT_TRUE(exists(u"\\Windows\\test_setup.dll"));
  EXPECT_TRUE(has_value(HKEY_LOCAL_MACHINE, tool_key, u"Folder"));
  EXPECT_TRUE(has_value(HKEY_LOCAL_MACHINE, tool_key, u"Level"));
  EXPECT_TRUE(has_value(HKEY_CURRENT_USER, tool_key, nullptr));
  EXPECT_NE(std::string::npos, host::registry_text().find("\"Instl\"=dword:00000001"));
  // The registry was flushed to its file.
  std::ifstream saved(root_.path() / "registry.txt");
  EXPECT_NE(std::string::npos, std::string(std::istreambuf_iterator<char>(saved), {}).find("Test Maker"));

  ASSERT_EQ("", phone::remove_package(package_, log));
  EXPECT_EQ((std::vector<std::string>{
                "Uninstall_Init folder \\Program Files, data file present",
                "DllUnregisterServer \\Windows\\test_setup.dll, data file present",
                "Uninstall_Exit, data file absent",
            }),
            take_record());
  EXPECT_FALSE(exists(data_file));
  EXPECT_FALSE(exists(u"\\Program Files\\Test Maker")) << "the folders the package made are gone";
  EXPECT_TRUE(exists(u"\\Program Files"));
  EXPECT_FALSE(exists(u"\\Windows\\test_setup.dll"));
  EXPECT_FALSE(exists(u"\\Windows\\AppMgr\\Test Tool.dll")) << "the kept setup library";
  EXPECT_FALSE(has_key(HKEY_LOCAL_MACHINE, tool_key));
  EXPECT_FALSE(has_key(HKEY_CURRENT_USER, tool_key));
  EXPECT_TRUE(has_value(HKEY_LOCAL_MACHINE, u"Software\\Test Maker", u"Other")) << "another program's value";
  EXPECT_FALSE(has_key(HKEY_LOCAL_MACHINE, u"Software\\Apps\\Test Tool"));
  EXPECT_EQ("the package Test Tool is not installed", phone::remove_package(package_, log));
}

// A package file that a program still has loaded cannot be deleted at the removal; the setup
// library's Uninstall_Exit may free its name (it parks the file), and only a file still there
// after it is reported.
TEST_F(Installer, AFileInUseAtTheRemovalIsReportedOnlyWhenTheSetupLibraryDidNotFreeIt) {
  for (bool park : {false, true}) {
    SCOPED_TRACE(park ? "parked by the setup library" : "left in place");
    log_.clear();
    if (park) ASSERT_TRUE(host::registry_seed("[HKEY_LOCAL_MACHINE\\Software\\Test setup]\n\"Park\"=dword:00000001\n").ok());
    ASSERT_EQ("", phone::install_package(package_, phone::default_install_folder, log));
    HMODULE in_use = LoadLibraryW(u"\\Windows\\test_setup.dll");
    ASSERT_NE(nullptr, in_use);
    ASSERT_EQ("", phone::remove_package(package_, log));
    take_record();
    EXPECT_FALSE(exists(data_file));
    if (park) {
      EXPECT_TRUE(log_.end() == std::find_if(log_.begin(), log_.end(), [](const std::string& line) {
                    return line.find("cannot remove") != std::string::npos;
                  })) << testing::PrintToString(log_);
      EXPECT_FALSE(exists(u"\\Windows\\test_setup.dll"));
      EXPECT_TRUE(exists(u"\\Windows\\test_setup.dl~"));
    } else {
      EXPECT_EQ(1, std::count(log_.begin(), log_.end(), "cannot remove \\Windows\\test_setup.dll (error 32)"))
          << testing::PrintToString(log_);
      EXPECT_TRUE(exists(u"\\Windows\\test_setup.dll"));
    }
    EXPECT_TRUE(FreeLibrary(in_use));
    DeleteFileW(u"\\Windows\\test_setup.dll");
    DeleteFileW(u"\\Windows\\test_setup.dl~");
  }
}

TEST_F(Installer, ASecondInstallationIsToldThePackageIsInstalledAlready) {
  ASSERT_EQ("", phone::install_package(package_, phone::default_install_folder, log));
  take_record();
  ASSERT_EQ("", phone::install_package(package_, phone::default_install_folder, log));
  std::vector<std::string> record = take_record();
  ASSERT_FALSE(record.empty());
  EXPECT_EQ("Install_Init parent 0 first 1 previously 1 folder \\Program Files, data file present", record[0]);
}

TEST_F(Installer, ASetupLibraryThatCancelsOrIsNoneStopsTheInstallationBeforeAnyFileIsCopied) {
  // Each case a package of its own name: a library once loaded keeps its code for the program.
  struct Case {
    const char* name;
    const char* setup_library;
    bool cancel;
    std::string problem;
    std::vector<std::string> record;
  };
  const Case cases[] = {
      {"cancels", "test_setup.dll", true, "the setup library cancelled the installation",
       {"Install_Init parent 0 first 1 previously 0 folder \\Program Files, data file absent"}},
      {"lacks the exports", "startup_probe.exe", false,
       "the setup library \\Windows\\AppMgr\\Test Tool lacks the exports.dll lacks one of Install_Init, Install_Exit, Uninstall_Init, "
       "Uninstall_Exit",
       {}},
      {"is missing", "missing_setup.dll", false, "the package's setup library missing_setup.dll is missing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.cancel) {
      ASSERT_TRUE(host::registry_seed("[HKEY_LOCAL_MACHINE\\Software\\Test setup]\n\"Cancel\"=dword:00000001\n").ok());
    }
    phone::Package package = package_;
    package.name += std::string(" ") + c.name;
    package.setup_library = c.setup_library;
    EXPECT_EQ(c.problem, phone::install_package(package, phone::default_install_folder, log));
    EXPECT_EQ(c.record, take_record());
    EXPECT_FALSE(exists(data_file));
    std::string kept = "\\Windows\\AppMgr\\" + package.name + ".dll";
    EXPECT_FALSE(exists(std::u16string(kept.begin(), kept.end()).c_str()));
    EXPECT_FALSE(has_key(HKEY_LOCAL_MACHINE, tool_key));
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Test setup");
  }
}

TEST(PackageDescription, LinesThatCannotBeReadAreNamed) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"[Package]\nName = A\n[Files]\na.dll \\Windows\n", "line 4: a file line needs \"<file> = <folder>\""},
      {"[Package]\nName = A\n[Files]\na.dll = \\Windows, hidden\n", "line 4: unknown file option"},
      {"[Package]\nName = A\n[Files]\na.dll = Windows\n", "line 4: a folder must be a device path or start with %InstallDir%"},
      {"[Package]\nName = A\n[Files]\n../a.dll = \\Windows\n", "line 4: a file must be a name inside the built files"},
      {"[Package]\nVersion = 2\n", "line 2: unknown package setting Version"},
      {"a.dll = \\Windows\n", "line 1: a line outside [Package] and [Files]"},
      {"[Files]\na.dll = \\Windows\n", "the package has no Name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    phone::Package package;
    EXPECT_EQ(c.problem, phone::parse_package_description(c.text, package));
  }
  phone::Package package;
  ASSERT_EQ("", phone::parse_package_description(package_description, package));
  ASSERT_EQ(2u, package.files.size());
  EXPECT_EQ(u"\\Program Files\\Test Maker\\Tool\\tool_data.txt",
            phone::device_path_of(package.files[0], phone::default_install_folder));
  EXPECT_FALSE(package.files[0].self_registering);
  EXPECT_EQ(u"\\Windows\\test_setup.dll", phone::device_path_of(package.files[1], u"\\Storage"));
  EXPECT_TRUE(package.files[1].self_registering);
}

}  // namespace
