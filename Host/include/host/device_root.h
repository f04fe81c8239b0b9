// The phone's file system lives in one Linux folder, the device root. Host facilities and
// tests use these calls; system code only ever sees device paths.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Chooses the device root (an existing Linux folder). Tests use a fresh temporary one.
void set_device_root(const std::string& linux_folder);
const std::string& device_root();

// Resolves a device path ("\Windows\Foo.ini", case-insensitive per component) to a Linux
// path inside the device root. Components that exist are matched case-insensitively; the
// rest are kept as written (for files about to be created). Returns false and sets the
// platform's last error (ERROR_PATH_NOT_FOUND, ERROR_INVALID_NAME, ERROR_ACCESS_DENIED for
// a path that would leave the root) when the path cannot be resolved.
bool resolve_device_path(std::u16string_view device_path, std::string& linux_path);

}  // namespace host
