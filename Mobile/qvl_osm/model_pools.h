// The model's fixed-size pools for its most frequent objects, on the pool engine: one pool per
// class, whose own operator new and delete take and give back blocks without headers. An
// exhausted pool serves malloc, and a block outside a pool's region goes back to free.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "pool_engine.h"

enum MODEL_POOL : unsigned {
  MODEL_POOL_CHARACTER,
  MODEL_POOL_SOLID,
  MODEL_POOL_BASE_TEXT,
  MODEL_POOL_BITMAP,
  MODEL_POOL_BASE_BITMAP,
  MODEL_POOL_CRSR_RGN,
  MODEL_POOL_MARKER,
  MODEL_POOL_CONTAINER,
  MODEL_POOL_COUNT
};

// Block size and planned blocks of each pool, by MODEL_POOL; start_model_pools plans a tenth of
// these, plus one, with a commit step of one page.
inline constexpr POOL_SPEC model_pool_table[MODEL_POOL_COUNT] = {
    {44, 100000, CLASS_POOL_STEP_PAGES},  // Character
    {56, 150000, CLASS_POOL_STEP_PAGES},  // Solid
    {60, 4000, CLASS_POOL_STEP_PAGES},    // Base_text
    {72, 20000, CLASS_POOL_STEP_PAGES},   // Bitmap
    {28, 15000, CLASS_POOL_STEP_PAGES},   // Base_bitmap
    {48, 200, CLASS_POOL_STEP_PAGES},     // crsr_rgn
    {76, 1, CLASS_POOL_STEP_PAGES},       // Marker
    {108, 15000, CLASS_POOL_STEP_PAGES},  // Container
};

// Builds the model's pools into `pools`; false when it was started before or the memory could
// not be had (every pool then stays exhausted and malloc serves all requests).
bool start_model_pools(PoolSet& pools);
// The pools of this library.
PoolSet& model_pools();
// Builds this library's pools once; later calls change nothing.
void setup_model_pools();

// A block of the pool, or malloc (size) when the pool has none or `size` exceeds its block;
// null only when both fail.
void* model_pool_new(MODEL_POOL pool, size_t size);
// Gives a block back to its pool, or to free when it lies outside the pool; null is ignored.
void model_pool_delete(MODEL_POOL pool, void* block);

// One compaction step over the next pool in turn, and the release of every pool at close-down.
EXTERN_C void osm_memory_heap_management(void);
EXTERN_C void osm_memory_heap_cleanup(void);
// The blocks of every model pool now in use, for the count of what the model holds.
EXTERN_C DWORD osm_pool_blocks_in_use(void);
