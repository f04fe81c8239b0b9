#include "device_environment.h"

#include <host/graphics_process.h>
#include <host/registry_store.h>

#include <gtest/gtest.h>

#include <memory>

#include "testing/device_root_fixture.h"

namespace common_test {
namespace {

const char* const installed_files[] = {"host_display.dll", "test_keyboard.dll", "test_plain.dll"};

class DeviceEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    root_ = std::make_unique<host::testing::TemporaryDeviceRoot>("common_test");
    for (const char* file : installed_files) ASSERT_TRUE(root_->install(file)) << file;
    seed_registry("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n\"Display\"=\"host_display.dll\"\n");
    ASSERT_TRUE(host::start_graphics_process()) << "error " << GetLastError();
    host::registry_reset();
  }
  void TearDown() override {
    host::stop_graphics_process();
    root_.reset();
  }

 private:
  std::unique_ptr<host::testing::TemporaryDeviceRoot> root_;
};

const testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new DeviceEnvironment);

}  // namespace

void seed_registry(const char* text) {
  host::registry_reset();
  ASSERT_TRUE(host::registry_seed(text).ok()) << text;
}

}  // namespace common_test
