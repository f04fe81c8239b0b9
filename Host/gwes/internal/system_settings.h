// System metrics and colours as the window system itself reads them.
#pragma once

#include <windows.h>

namespace host::gwes {

int metric(int index);
RECT screen_rect();

}  // namespace host::gwes
