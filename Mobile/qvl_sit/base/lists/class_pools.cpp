#include "class_pools.h"

#include <stdlib.h>

namespace {

constinit PoolSet the_class_pools;

}  // namespace

bool start_class_pools(PoolSet& pools) {
  return pools.startup_class_table(class_pool_table, CLASS_POOL_COUNT);
}

PoolSet& class_pools() { return the_class_pools; }

void setup_class_pools() { start_class_pools(the_class_pools); }

void class_pool_management() { the_class_pools.compact_step(); }

void class_pool_cleanup() { the_class_pools.cleanup(); }

DWORD qvl_sit_pool_blocks_in_use(void) { return the_class_pools.blocks_in_use(); }

// A derived class larger than the pool's blocks goes to malloc; its release finds it outside
// the pool and frees it.
void* class_pool_new(CLASS_POOL pool, size_t size) {
  if (size > class_pool_table[pool].block_size) return malloc(size);
  return the_class_pools.new_block(pool, size);
}

void class_pool_delete(CLASS_POOL pool, void* block) {
  if (block != nullptr) the_class_pools.delete_block(pool, block);
}
