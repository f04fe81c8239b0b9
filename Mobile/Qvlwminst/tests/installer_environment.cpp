#include "installer_environment.h"

#include <host/graphics_process.h>
#include <host/registry_store.h>
#include <testing/device_root_fixture.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace installer_test {
namespace {

namespace fs = std::filesystem;

host::testing::TemporaryDeviceRoot*& root() {
  static host::testing::TemporaryDeviceRoot* device_root = nullptr;
  return device_root;
}

class InstallerEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    root() = new host::testing::TemporaryDeviceRoot("qvlwminst_test");
    for (const char* file :
         {"host_display.dll", "Qvlwmvid.dll", "Qvlwminst.exe", "QvlwmvidV2.dll"})
      ASSERT_TRUE(root()->install(file)) << file << " is not built";
    restart_graphics_process();
  }
  void TearDown() override {
    host::stop_graphics_process();
    delete root();
    root() = nullptr;
  }
};

const testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new InstallerEnvironment);

}  // namespace

fs::path device_root_folder() { return root()->path(); }

void name_display_driver(const char* value_name, const std::string& file) {
  host::registry_reset();
  if (value_name == nullptr) return;
  std::string text = "[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n\"" + std::string(value_name) +
                     "\"=\"" + file + "\"\n";
  ASSERT_TRUE(host::registry_seed(text).ok());
}

void restart_graphics_process() {
  host::stop_graphics_process();
  name_display_driver("Display", "host_display.dll");
  ASSERT_TRUE(host::start_graphics_process()) << "error " << GetLastError();
}

std::string read_device_file(const std::string& relative_path) {
  std::ifstream file(device_root_folder() / relative_path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void remove_logs() {
  std::error_code ignored;
  fs::remove(device_root_folder() / "qvlwminst.txt", ignored);
  fs::remove_all(device_root_folder() / "Storage Card", ignored);
}

DWORD read_dword(LPCWSTR key_name, LPCWSTR value) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_name, 0, 0, &key) != ERROR_SUCCESS) return missing;
  DWORD data = 0;
  DWORD size = sizeof(data);
  DWORD type = 0;
  LONG result = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(data) ? data : missing;
}

DWORD run_installer() {
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(u"\\Windows\\Qvlwminst.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, nullptr, &info))
    return missing;
  WaitForSingleObject(info.hProcess, INFINITE);
  DWORD exit_code = missing;
  GetExitCodeProcess(info.hProcess, &exit_code);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return exit_code;
}

bool key_exists(LPCWSTR key_name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_name, 0, 0, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

}  // namespace installer_test
