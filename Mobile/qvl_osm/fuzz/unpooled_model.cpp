// The model's pools for the fuzz build, in place of model_pools.cpp: every object comes from
// malloc and goes back to free, so the sanitizer sees an overrun of any one of them (inside a
// pool's region it would land in the next block unnoticed).
#include <stdlib.h>

#include "model_pools.h"

bool start_model_pools(PoolSet&) { return false; }

PoolSet& model_pools() {
  static PoolSet never_started;
  return never_started;
}

void setup_model_pools() {}

void* model_pool_new(MODEL_POOL, size_t size) { return malloc(size); }

void model_pool_delete(MODEL_POOL, void* block) { free(block); }

void osm_memory_heap_management(void) {}

void osm_memory_heap_cleanup(void) {}
