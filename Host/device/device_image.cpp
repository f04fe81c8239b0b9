#include "device_image.h"

#include <filesystem>
#include <system_error>

namespace phone {

namespace fs = std::filesystem;

std::string make_device_root(const std::string& install_files, const std::string& device_root) {
  std::error_code error;
  if (!fs::is_directory(install_files, error))
    return "no installation files at " + install_files;
  fs::remove_all(device_root, error);
  fs::create_directories(device_root, error);
  if (error) return "cannot make the device root " + device_root + ": " + error.message();
  fs::copy(install_files, device_root, fs::copy_options::recursive, error);
  if (error) return "cannot copy the installation files: " + error.message();
  fs::create_directories(fs::path(device_root) / "Windows", error);
  return {};
}

}  // namespace phone
