#include "device_root_fixture.h"

#include <host/device_root.h>
#include <testing/build_paths.h>

#include "kernel/internal/modules.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

namespace host::testing {

namespace fs = std::filesystem;

namespace {
std::atomic<int> next_serial{0};
}  // namespace

fs::path built_binaries() { return fs::path(PHONE_BIN_DIR); }

TemporaryDeviceRoot::TemporaryDeviceRoot(const std::string& purpose) {
  path_ = fs::temp_directory_path() / (purpose + "_" + std::to_string(getpid()) + "_" +
                                       std::to_string(next_serial++));
  fs::remove_all(path_);
  fs::create_directories(path_ / "Windows");
  set_device_root(path_.string());
}

TemporaryDeviceRoot::~TemporaryDeviceRoot() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

bool TemporaryDeviceRoot::install(const std::string& binary,
                                  const std::string& device_folder) const {
  fs::path source = built_binaries() / binary;
  if (!fs::exists(source)) return false;
  fs::create_directories(path_ / device_folder);
  fs::path target = path_ / device_folder / binary;
  // The file of a module the host maps is never overwritten in place: its code would change
  // under the host.
  struct stat64 info{};
  if (stat64(target.c_str(), &info) == 0 && is_mapped_module_file({info.st_dev, info.st_ino}))
    return false;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing);
  return true;
}

void TemporaryDeviceRoot::write_file(const std::string& relative_path,
                                     const std::string& contents) const {
  fs::path target = path_ / relative_path;
  fs::create_directories(target.parent_path());
  std::ofstream(target, std::ios::binary) << contents;
}

}  // namespace host::testing
