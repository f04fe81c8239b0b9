#include "test_device_root.h"

#include <host/device_root.h>
#include <unistd.h>

#include <string>

namespace {

// Removed when the test program ends.
struct TemporaryRoot {
  std::filesystem::path folder;
  TemporaryRoot() {
    folder = std::filesystem::temp_directory_path() /
             ("qvlwmvidv2_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "Windows");
    host::set_device_root(folder.string());
  }
  ~TemporaryRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

}  // namespace

std::filesystem::path test_device_root() {
  static TemporaryRoot root;
  return root.folder;
}
