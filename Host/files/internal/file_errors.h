// The platform's error codes for the Linux failures of file calls, and the test hooks that
// every file call consults first.
#pragma once

#include <optional>
#include <string_view>

#include "files/internal/platform.h"

namespace host::files {

// The platform's code for a Linux errno of a file call.
DWORD error_from_errno(int error);
// Sets the last error from errno and returns false, for one-line failure returns.
bool fail_from_errno();
bool fail_with(DWORD error);

// Consumes an armed failure: true (and the last error set) when this call must fail.
bool take_injected_failure();
// As take_injected_failure, for the hooks of CreateFileMappingW and MapViewOfFile: the
// mapping's name and the mapped file's name (either may be empty) choose whether an armed
// failure with a target applies.
bool take_injected_mapping_failure(std::u16string_view mapping_name, std::u16string_view file_name);
bool take_injected_view_failure(std::u16string_view mapping_name, std::u16string_view file_name);
// Consumes an armed short write: the byte count the next write is cut to.
std::optional<DWORD> take_short_write();

}  // namespace host::files
