#include "reader_pools.h"

#include <stdlib.h>

namespace {

constinit PoolSet the_reader_pools;

}  // namespace

bool start_reader_pools(PoolSet& pools) {
  return pools.startup_class_table(reader_pool_table, READER_POOL_COUNT);
}

PoolSet& reader_pools() { return the_reader_pools; }

void pool_startup() { start_reader_pools(the_reader_pools); }

void pool_management() { the_reader_pools.compact_step(); }

void pool_cleanup() { the_reader_pools.cleanup(); }

// A request larger than the pool's blocks (a class derived from a pooled one) goes to malloc;
// its release finds it outside the pool and frees it.
void* reader_pool_new(READER_POOL pool, size_t size) {
  if (size > reader_pool_table[pool].block_size) return malloc(size);
  return the_reader_pools.new_block(pool, size);
}

void reader_pool_delete(READER_POOL pool, void* block) {
  if (block != nullptr) the_reader_pools.delete_block(pool, block);
}

void* pool_new_52() {
  return reader_pool_new(POOL_CURSOR_RECORD_52, reader_pool_table[POOL_CURSOR_RECORD_52].block_size);
}

void pool_delete_52(void* block) { reader_pool_delete(POOL_CURSOR_RECORD_52, block); }
