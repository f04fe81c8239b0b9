#include "device_root_fixture.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

void DeviceRootTest::SetUp() {
  char pattern[] = "/tmp/device_root_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  root_ = pattern;
  host::set_device_root(root_.string());
  host::clear_file_hooks();
  host::reset_locale_settings();
}

void DeviceRootTest::TearDown() {
  host::clear_file_hooks();
  // Read-only files and folders are made writable again so that the folder can go.
  std::error_code ignored;
  for (auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(root_, ignored);
}

std::string DeviceRootTest::linux_path(const std::string& relative) const {
  return (root_ / relative).string();
}

void DeviceRootTest::write_linux_file(const std::string& relative, const std::string& bytes) const {
  std::filesystem::create_directories((root_ / relative).parent_path());
  std::ofstream out(root_ / relative, std::ios::binary);
  out << bytes;
}

std::string DeviceRootTest::read_linux_file(const std::string& relative) const {
  std::ifstream in(root_ / relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void DeviceRootTest::make_linux_folder(const std::string& relative) const {
  std::filesystem::create_directories(root_ / relative);
}

bool DeviceRootTest::linux_exists(const std::string& relative) const {
  return std::filesystem::exists(std::filesystem::symlink_status(root_ / relative));
}
