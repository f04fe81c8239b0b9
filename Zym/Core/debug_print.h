// The debug print that the server, the client library and the driver share: one whole line
// at a time to the platform's debug output, serialised across processes by a named mutex.
#pragma once

#include <windows.h>

#define ZYM_DEBUG_MUTEX_NAME u"ZYM dprintf"

constexpr DWORD ZYM_DEBUG_WAIT_MS = 1000;
constexpr int ZYM_DEBUG_LINE_CHARS = 1500;

// Formats like swprintf and writes the text; prints nothing when the mutex stays taken for
// more than ZYM_DEBUG_WAIT_MS. Text beyond ZYM_DEBUG_LINE_CHARS characters is cut.
void zym_debug_print(const WCHAR* format, ...);
