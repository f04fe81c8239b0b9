// Resolution of device paths to Linux paths inside the device root, with what the file
// calls need to know besides the Linux path.
#pragma once

#include <string>
#include <string_view>

namespace host::files {

struct ResolvedPath {
  std::string linux_path;
  std::string parent;       // Linux path of the folder that holds it
  std::u16string name;      // the last component as written ("" for the root itself)
  bool exists = false;      // the last component names an existing file or folder
  bool is_root = false;
};

enum class LastComponent { plain, pattern };

// Resolves `device_path`; false with the platform's last error set (ERROR_PATH_NOT_FOUND
// for a missing or empty folder on the way, ERROR_INVALID_NAME for a bad character,
// ERROR_ACCESS_DENIED for ".." or a link that leaves the device root). With `pattern` the
// last component may hold the wildcards * and ? and is not looked up.
bool resolve(std::u16string_view device_path, ResolvedPath& out,
             LastComponent last = LastComponent::plain);

}  // namespace host::files
