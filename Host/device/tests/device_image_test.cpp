#include "../device_image.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(DeviceImage, FreshRootHoldsTheInstallationFilesAndNothingOlder) {
  fs::path base = fs::temp_directory_path() / ("device_image_" + std::to_string(getpid()));
  fs::create_directories(base / "data" / "Program Files");
  std::ofstream(base / "data" / "Program Files" / "a.txt") << "installed";
  fs::create_directories(base / "root");
  std::ofstream(base / "root" / "stale.txt") << "left from an earlier run";

  EXPECT_EQ("", phone::make_device_root((base / "data").string(), (base / "root").string()));
  EXPECT_TRUE(fs::exists(base / "root" / "Program Files" / "a.txt"));
  EXPECT_TRUE(fs::is_directory(base / "root" / "Windows"));
  EXPECT_FALSE(fs::exists(base / "root" / "stale.txt"));

  EXPECT_NE("", phone::make_device_root((base / "missing").string(), (base / "root").string()));
  fs::remove_all(base);
}

}  // namespace
