// The situation library's fixed-size pools for its most frequent objects, one per class, on
// the pool engine: a class's own operator new and delete take and give back blocks without
// headers. An exhausted pool, or an object larger than the block (a derived class), is served
// by malloc; a block outside its pool's region goes back to free.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "pool_engine.h"

enum CLASS_POOL : unsigned {
  POOL_AREA,
  POOL_APPLIC,
  POOL_APPLICPROCESS,
  POOL_WININFO,
  POOL_SHAPEINFO,
  POOL_MSTRING,
  POOL_TEST_MSTRING,
  POOL_LAYOUTNODE,
  POOL_LAYOUTRUN,
  POOL_GRIDCELL,
  POOL_LAYOUTGROUP,
  POOL_SITUATION,
  POOL_DETRULETARGET,
  POOL_OSMCONTOURFOCUS,
  POOL_OSMINVERTFOCUS,
  POOL_AREASTATUSFOCUS,
  POOL_OSMBEAMFOCUS,
  POOL_OSMCOLOURFOCUS,
  POOL_OSMFLOATFOCUS,
  POOL_OPERATION,
  POOL_DETECTFILTER,
  POOL_WINDETRULE,
  POOL_GRAPHICDETRULE,
  POOL_SHAPEDETRULE,
  POOL_HOOKTHREAD,
  CLASS_POOL_COUNT
};

// Block size and planned blocks of each pool, by CLASS_POOL; setup_class_pools plans a tenth
// of these, plus one, with a commit step of one page.
inline constexpr POOL_SPEC class_pool_table[CLASS_POOL_COUNT] = {
    {436, 50000, CLASS_POOL_STEP_PAGES},  // Area
    {344, 1500, CLASS_POOL_STEP_PAGES},   // Applic
    {48, 1500, CLASS_POOL_STEP_PAGES},    // ApplicProcess
    {352, 10000, CLASS_POOL_STEP_PAGES},  // WININFO
    {264, 20000, CLASS_POOL_STEP_PAGES},  // SHAPEINFO
    {1824, 50000, CLASS_POOL_STEP_PAGES}, // MSTRING
    {16, 20, CLASS_POOL_STEP_PAGES},      // TEST_MSTRING
    {56, 500, CLASS_POOL_STEP_PAGES},     // LayoutNode
    {44, 500, CLASS_POOL_STEP_PAGES},     // LayoutRun
    {40, 30, CLASS_POOL_STEP_PAGES},      // GridCell
    {204, 200, CLASS_POOL_STEP_PAGES},    // LayoutGroup
    {336, 8, CLASS_POOL_STEP_PAGES},      // Situation
    {156, 20000, CLASS_POOL_STEP_PAGES},  // DetRuleTarget
    {112, 100, CLASS_POOL_STEP_PAGES},    // OSMContourFocus
    {84, 150, CLASS_POOL_STEP_PAGES},     // OSMInvertFocus
    {76, 150, CLASS_POOL_STEP_PAGES},     // AREAStatusFocus
    {92, 100, CLASS_POOL_STEP_PAGES},     // OSMBeamFocus
    {80, 100, CLASS_POOL_STEP_PAGES},     // OSMColourFocus
    {88, 600, CLASS_POOL_STEP_PAGES},     // OSMFloatFocus
    {272, 6000, CLASS_POOL_STEP_PAGES},   // Operation
    {120, 12000, CLASS_POOL_STEP_PAGES},  // DetectFilter
    {88, 1000, CLASS_POOL_STEP_PAGES},    // WinDetRule
    {184, 2000, CLASS_POOL_STEP_PAGES},   // GraphicDetRule
    {44, 1000, CLASS_POOL_STEP_PAGES},    // ShapeDetRule
    {576, 1500, CLASS_POOL_STEP_PAGES},   // HookThread
};

// Builds the class pools into `pools`; false when it was started before or the memory could
// not be had (every pool then stays exhausted and malloc serves all requests).
bool start_class_pools(PoolSet& pools);
// The pools of this library.
PoolSet& class_pools();

// Builds this library's pools; called once at the library's start-up.
void setup_class_pools();
// One compaction step over the next pool in turn (after each detection cycle).
void class_pool_management();
// Empties every pool and releases their memory (close-down only, when they were built).
void class_pool_cleanup();
// The blocks of every class pool now in use, for the count of what the library holds.
EXTERN_C DWORD qvl_sit_pool_blocks_in_use(void);

// A block of the pool, or malloc (size) when the pool has none or `size` exceeds its block;
// null only when both fail.
void* class_pool_new(CLASS_POOL pool, size_t size);
// Gives a block back to its pool, or to free when it lies outside the pool; null is ignored.
void class_pool_delete(CLASS_POOL pool, void* block);

// Base of a pooled class: `class Situation : public Tree2, public ClassPooled<Situation,
// POOL_SITUATION>`. New gives null rather than an exception when memory is out.
template <class Derived, CLASS_POOL pool>
class ClassPooled {
 public:
  static void* operator new(size_t size) noexcept {
    static_assert(sizeof(Derived) <= class_pool_table[pool].block_size,
                  "a pooled class fits its pool's blocks");
    return class_pool_new(pool, size);
  }
  static void operator delete(void* block, size_t) noexcept { class_pool_delete(pool, block); }
};
