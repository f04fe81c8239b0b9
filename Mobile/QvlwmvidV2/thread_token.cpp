// The byte whose address names the calling thread.
#include "thread_token.h"

__thread char thread_token_byte [[gnu::tls_model("initial-exec")]] = 0;
