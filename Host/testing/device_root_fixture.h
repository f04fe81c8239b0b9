// A fresh device root for a test: a temporary Linux folder that the platform uses as the
// phone's file system while the object lives, with built deliverables installed on request.
#pragma once

#include <filesystem>
#include <string>

namespace host::testing {

class TemporaryDeviceRoot {
 public:
  // Makes the folder (with \Windows) and makes it the device root.
  explicit TemporaryDeviceRoot(const std::string& purpose);
  ~TemporaryDeviceRoot();
  TemporaryDeviceRoot(const TemporaryDeviceRoot&) = delete;
  TemporaryDeviceRoot& operator=(const TemporaryDeviceRoot&) = delete;

  // Copies a built binary ("qvl_mem.dll") into a device folder ("Windows", "Program Files/X").
  // Returns false when the binary has not been built, or when the file there is one the host
  // maps as a module (overwriting it would change code the host may run).
  bool install(const std::string& binary, const std::string& device_folder = "Windows") const;
  // Writes a file with `contents` at a device-relative location ("Windows/a.ini").
  void write_file(const std::string& relative_path, const std::string& contents) const;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Where the build puts every binary.
std::filesystem::path built_binaries();

}  // namespace host::testing
