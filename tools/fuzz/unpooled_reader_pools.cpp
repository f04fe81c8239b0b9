// The reader's pools for the fuzz builds, in place of reader_pools.cpp: every pooled object
// comes from malloc and goes back to free, so the sanitizer sees an overrun of any one of them
// (inside a pool's region it would land in the next block unnoticed).
#include <stdlib.h>

#include "reader_pools.h"

bool start_reader_pools(PoolSet&) { return false; }

PoolSet& reader_pools() {
  static PoolSet never_started;
  return never_started;
}

void pool_startup() {}
void pool_management() {}
void pool_cleanup() {}

void* reader_pool_new(READER_POOL, size_t size) { return malloc(size); }
void reader_pool_delete(READER_POOL, void* block) { free(block); }

void* pool_new_52() { return malloc(52); }
void pool_delete_52(void* block) { free(block); }
