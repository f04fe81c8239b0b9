// Who the calling thread is, without a call into the platform: the address of a byte of this
// library's thread-local storage, which differs between threads that run at the same time and is
// never 0. Initial-exec storage is reached through the thread register alone (a glyph's blit
// asks on every call).
#pragma once

#include <stdint.h>

extern __thread char thread_token_byte [[gnu::tls_model("initial-exec")]];

inline uintptr_t this_thread_token() { return reinterpret_cast<uintptr_t>(&thread_token_byte); }
