#include "device_environment.h"

#include <host/device_root.h>
#include <host/graphics_process.h>
#include <host/registry_store.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace common_test {
namespace {

namespace fs = std::filesystem;

const char* const installed_files[] = {"host_display.dll", "test_keyboard.dll", "test_plain.dll"};

class DeviceEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("common_test_" + std::to_string(getpid()));
    fs::create_directories(root_ / "Windows");
    for (const char* file : installed_files)
      fs::copy_file(fs::path(PHONE_BIN_DIR) / file, root_ / "Windows" / file,
                    fs::copy_options::overwrite_existing);
    host::set_device_root(root_.string());
    seed_registry("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n\"Display\"=\"host_display.dll\"\n");
    ASSERT_TRUE(host::start_graphics_process()) << "error " << GetLastError();
    host::registry_reset();
  }
  void TearDown() override {
    host::stop_graphics_process();
    fs::remove_all(root_);
  }

 private:
  fs::path root_;
};

const testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new DeviceEnvironment);

}  // namespace

void seed_registry(const char* text) {
  host::registry_reset();
  ASSERT_TRUE(host::registry_seed(text).ok()) << text;
}

}  // namespace common_test
