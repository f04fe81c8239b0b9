// The phone's storage as it is after installation: a device root made from the installation
// files in data/.
#pragma once

#include <string>

namespace phone {

// Makes `device_root` a fresh copy of `install_files` (the folder tree of data/). Returns an
// empty string, or what went wrong.
std::string make_device_root(const std::string& install_files, const std::string& device_root);

}  // namespace phone
