// Whether this client may change what the units output now, and which client is active.
#pragma once

#include "requests.h"

// 0 when the call may go on, 15 when arbitration holds the client back, 10 when the common
// semaphore could not be had.
DWORD zym_arbitrate(const ZymCall& call);

// How long a kind-1 client waits for the foreground client's answer to notification 1.
constexpr DWORD ZYM_ANSWER_WAIT_MS = 1000;
