// The platform's umbrella header.
#pragma once

#include "platform/types.h"
#include "winerror.h"
#include "platform/kernel.h"
#include "platform/rects.h"
#include "platform/regions.h"
#if __has_include("platform/crt.h")
#include "platform/crt.h"
#endif
#if __has_include("platform/memory.h")
#include "platform/memory.h"
#endif
#if __has_include("platform/files.h")
#include "platform/files.h"
#endif
#if __has_include("platform/nls.h")
#include "platform/nls.h"
#endif
#if __has_include("winreg.h")
#include "winreg.h"
#endif
#if __has_include("winuser.h")
#include "winuser.h"
#endif
#if __has_include("wingdi.h")
#include "wingdi.h"
#endif
