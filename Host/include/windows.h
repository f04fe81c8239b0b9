// The platform's umbrella header.
#pragma once

#include "platform/types.h"
#include "winerror.h"
#include "platform/kernel.h"
#include "platform/rects.h"
#include "platform/regions.h"
#include "platform/crt.h"
#include "platform/memory.h"
#include "platform/files.h"
#include "platform/nls.h"
#include "platform/power.h"
#include "platform/version.h"
#include "platform/exceptions.h"
#include "platform/resources.h"
#include "winreg.h"
#include "winuser.h"
#include "wingdi.h"
