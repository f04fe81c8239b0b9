// Virtual-key mapping with a built-in table of the US layout of the PC keyboard (scan code
// set 1) for when the platform's own mapping is missing or incomplete.
#pragma once

#include <windows.h>

// As MapVirtualKeyW for map types 0-3 (0 for other types); the platform answers instead when
// it maps right Ctrl to its extended scan code.
UINT MapVirtualKeyFallback(UINT code, UINT map_type);
