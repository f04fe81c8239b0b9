#include "model_pools.h"

#include <stdlib.h>

namespace {

constinit PoolSet the_model_pools;

}  // namespace

bool start_model_pools(PoolSet& pools) {
  return pools.startup_class_table(model_pool_table, MODEL_POOL_COUNT);
}

PoolSet& model_pools() { return the_model_pools; }

void setup_model_pools() { start_model_pools(the_model_pools); }

// A request larger than the pool's blocks (a class derived from a pooled one) goes to malloc;
// its release finds it outside the pool and frees it. The engine's inline short paths come
// first (a repaint takes and gives back blocks for every character and object it redraws);
// a commit, an exhausted pool, a busy lock or a block from malloc take the full path.
void* model_pool_new(MODEL_POOL pool, size_t size) {
  if (size > model_pool_table[pool].block_size) return malloc(size);
  void* block;
  if (the_model_pools.try_pop(pool, block)) return block;
  return the_model_pools.new_block(pool, size);
}

void model_pool_delete(MODEL_POOL pool, void* block) {
  if (block == nullptr || the_model_pools.try_push(pool, block)) return;
  the_model_pools.delete_block(pool, block);
}

void osm_memory_heap_management(void) { the_model_pools.compact_step(); }

DWORD osm_pool_blocks_in_use(void) { return the_model_pools.blocks_in_use(); }

void osm_memory_heap_cleanup(void) { the_model_pools.cleanup(); }
