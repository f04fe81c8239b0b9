// A display driver's escape entry for the tests: it keeps every call with its seven arguments,
// writes a mark into the output and answers a result made from the code.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <vector>

#include "interceptor_state.h"

ULONG fake_driver_escape(DHPDEV device, SURFOBJ* surface, ULONG code, ULONG in_size, PVOID in,
                         ULONG out_size, PVOID out);
// What the fake answers for a code.
ULONG fake_driver_result(ULONG code);
// The calls since the last take.
std::vector<EscapeCall> take_driver_calls();
