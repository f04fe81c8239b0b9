// The libraries a module file imports, read from the file itself, so that the loader can find
// each one where the platform looks for it before the dynamic loader is asked.
#pragma once

#include <string>
#include <vector>

namespace host {

// The names a 32-bit ELF shared object says it needs (its DT_NEEDED entries), in file order.
// False for a file that cannot be read or is no such object (nothing is then named).
bool read_imported_names(const std::string& linux_path, std::vector<std::string>& names);

}  // namespace host
