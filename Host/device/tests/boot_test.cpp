// The boot over a damaged registry: the damaged file is kept aside and the phone starts from
// the installation's registry, or stops and says why when it has none.
#include "../boot.h"

#include <testing/build_paths.h>
#include <testing/device_root_fixture.h>

#include "kernel/internal/clock.h"

#include <gtest/gtest.h>

#include <windows.h>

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

TEST_F(DamagedRegistryBoot, WithoutAnInstalledRegistryTheBootStopsAndSaysWhy) {
  phone::BootResult booted = phone::boot([this](const std::string& line) { log_.push_back(line); });
  EXPECT_FALSE(booted.ok());
  EXPECT_EQ(0u, booted.problem.rfind("registry damaged", 0)) << booted.problem;
  EXPECT_EQ(nullptr, FindWindowW(u"DesktopExplorerWindow", nullptr));
}

}  // namespace
