#include "installed_phone.h"

#include <filesystem>

#include "boot.h"
#include "device_image.h"
#include "testing/build_paths.h"

std::string boot_installed_phone(const host::testing::TemporaryDeviceRoot& root,
                                 const std::function<void(const std::string&)>& log) {
  // The run command's device root: a copy of data/ (the device root's folder is made afresh).
  std::string problem =
      phone::make_device_root((std::filesystem::path(PHONE_SOURCE_DIR) / "data").string(), root.path().string());
  if (problem.empty()) problem = phone::install_programs(host::testing::built_binaries().string());
  if (problem.empty()) problem = phone::boot(log).problem;
  if (problem.empty()) problem = phone::start_speech_server(log).problem;
  return problem;
}
