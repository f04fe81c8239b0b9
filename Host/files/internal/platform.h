// The platform's header as the file system's own code includes it: without the platform's
// min and max macros, which break the standard library's headers and std::min / std::max.
#pragma once

#include <windows.h>

#undef min
#undef max
