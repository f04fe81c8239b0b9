// The blocks of the reader's own pools now in use, for the test on the running phone that
// counts what the reader holds before and after a burst of work.
#include <windows.h>

#include "reader_pools.h"

extern "C" DWORD sayro_pool_blocks_in_use(void) { return reader_pools().blocks_in_use(); }
