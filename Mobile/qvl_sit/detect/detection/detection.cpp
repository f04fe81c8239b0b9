#include <string.h>

#include "area.h"
#include "area_tree.h"
#include "damaged_region.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "detection_lock.h"
#include "detection_records.h"
#include "detection_stages.h"
#include "detinfo.h"
#include "model_root.h"
#include "model_access.h"
#include "mstring.h"
#include "situation.h"
#include "situation_stages.h"

namespace {

constexpr DWORD AREA_FLAG2_NEXT_OF_PREVIOUS = 0x10000;
constexpr int FIRST_LEVEL = 1;
constexpr int LAST_LEVEL = 14;

void run(void (*stage)(Situation*), Situation* situation) {
  if (stage != nullptr) stage(situation);
}

// An area of the situation's own kind (root or pending root) with its default filter from the
// reader's map.
Area* make_frame_area(Situation* situation, AREA_TYPE type) {
  Area* area = new Area(situation->map_count);
  if (area == nullptr) return nullptr;
  area->SetType(type);
  const DETECTION_STAGES& stages = detection_stages();
  Detect_Atlas* map = stages.reader_map != nullptr ? stages.reader_map() : nullptr;
  DetectFilter* filter = map != nullptr ? map->get_default_filter(type) : nullptr;
  if (filter != nullptr) area->filter = filter->Open();
  return area;
}

void grow_tree(Situation* situation) {
  for (int level = FIRST_LEVEL; level <= LAST_LEVEL; ++level) {
    situation->level_bit = 1u << level;
    situation->level_index = level;
    level_pass(situation->root, situation, 0);
  }
}

void fix_up_tree(Situation* situation) {
  const DETECTION_STAGES& stages = detection_stages();
  run(stages.structure_pass, situation);
  run(stages.menu_ime_pass, situation);
  run(stages.build_line_orders, situation);
  run(stages.build_screen_order, situation);
  run(stages.segment_pass, situation);
  settle_text_direction(situation->root);
  run(stages.label_stage, situation);
  run(stages.choose_windows, situation);
}

// The elements of a list from its head up to its last pipeline element.
int pipeline_count(const LIST3& list, const List3* last) {
  if (last == nullptr) return 0;
  int count = 0;
  for (const List3* e = list.first; e != nullptr; e = e->next) {
    ++count;
    if (e == last) break;
  }
  return count;
}

// Same counts of pipeline elements, and pairwise the same.
bool same_list(const LIST3& a, const List3* last_a, const LIST3& b, const List3* last_b,
               int (*same)(List3*, List3*)) {
  int count = pipeline_count(a, last_a);
  if (count != pipeline_count(b, last_b)) return false;
  List3* x = a.first;
  List3* y = b.first;
  for (int i = 0; i < count; ++i, x = x->next, y = y->next)
    if (same != nullptr && same(x, y) == 0) return false;
  return true;
}

bool same_contents(const Area* a, const Area* b) {
  return a->type == b->type && memcmp(a->value_struct, b->value_struct, sizeof a->value_struct) == 0 &&
         a->copy_byte == b->copy_byte && memcmp(a->states, b->states, sizeof a->states) == 0 &&
         texts_equal(a->text, b->text) && texts_equal(a->second_text, b->second_text);
}

// The area compared in place of one that stands for its previous sibling.
const Area* compared_area(const Area* area) {
  if ((area->flags2 & AREA_FLAG2_NEXT_OF_PREVIOUS) != 0 && area->links[1].prev != nullptr)
    return area->links[1].prev;
  return area;
}

bool trees_differ(const Area* a, const Area* b, HRGN damaged) {
  const Area* x = a->links[1].first_child;
  const Area* y = b->links[1].first_child;
  for (; x != nullptr || y != nullptr; x = x->links[1].next, y = y->links[1].next) {
    if (x == nullptr || y == nullptr) return true;
    const Area* cx = compared_area(x);
    const Area* cy = compared_area(y);
    if (!loc_equal_loc(&cx->loc, &cy->loc)) return true;
    if (loc_intersect_hrgn(&cx->loc, damaged) && !same_contents(cx, cy)) return true;
    if (x->links[1].first_child != nullptr || y->links[1].first_child != nullptr)
      if (trees_differ(x, y, damaged)) return true;
  }
  return false;
}

}  // namespace

bool same_screen(const Situation* now, const Situation* before, HRGN damaged) {
  const DETECTION_STAGES& stages = detection_stages();
  if (!same_list(now->foci, now->last_pipeline_focus, before->foci, before->last_pipeline_focus,
                 stages.same_focus))
    return false;
  if (!same_list(now->focus_regions, now->last_pipeline_region, before->focus_regions,
                 before->last_pipeline_region, stages.same_focus_region))
    return false;
  if (damaged == nullptr) return false;
  return !trees_differ(now->root, before->root, damaged);
}

unsigned long Situation::detect_areas(int force, Situation* previous) {
  forget_level_records();
  delete_Area(&root);
  pending_root = make_frame_area(this, INVALID);
  root = make_frame_area(this, ROOT);
  if (pending_root == nullptr || root == nullptr) {
    delete_Area(&pending_root);
    return VERDICT_NONE;
  }
  grow_tree(this);
  delete_Area(&pending_root);
  if (root->first_child == nullptr || root->first_child->first_child == nullptr)
    return VERDICT_NONE;
  virtual_object_stage(this);
  run(detection_stages().focus_search, this);
  fix_up_tree(this);
  dom_stage(this);
  if (window_step_failed != 0) return VERDICT_NONE;
  if (force == 0 && previous != nullptr && previous->root != nullptr &&
      same_screen(this, previous, damaged))
    return VERDICT_SAME;
  return top_window_area != nullptr ? VERDICT_NEW : VERDICT_NONE;
}

namespace {

void close_analysis(Situation* situation) {
  const DETECTION_STAGES& stages = detection_stages();
  if (stages.close_detectors != nullptr) stages.close_detectors(situation);
  if (situation->root != nullptr) clear_detection_links(situation->root);
}

// Gives the situation's window records to the previous one, whose own are destroyed.
void hand_window_records(Situation* situation, Situation* previous) {
  if (previous == nullptr || situation->window_root == nullptr) return;
  delete previous->window_root;
  previous->window_root = situation->window_root;
  situation->window_root = nullptr;
}

unsigned long analyse(Situation* situation, int force, Situation* previous) {
  const DETECTION_STAGES& stages = detection_stages();
  if (stages.window_step != nullptr) stages.window_step(situation, previous);
  if (stages.shape_open != nullptr) stages.shape_open(situation);
  unsigned long verdict = VERDICT_NONE;
  if (situation->window_step_failed == 0) {
    verdict = situation->detect_areas(force, previous);
    if (verdict != VERDICT_NONE) {
      console_stage(situation, previous);
      scroll_stage(situation);
    }
  }
  // The previous situation keeps the newest records unless this one replaces it.
  if (verdict != VERDICT_NEW) hand_window_records(situation, previous);
  close_analysis(situation);
  return verdict;
}

}  // namespace

unsigned long detect_situation(int force, Situation** result) {
  *result = nullptr;
  install_model_access();
  Situation* situation = new Situation(SITUATION_DETECTION);
  if (situation == nullptr) return VERDICT_NONE;
  situation->display_container = display;
  // The hook's record as the reader published it.
  const WINHOOK_SIT* hook = static_cast<const WINHOOK_SIT*>(winhook_sit);
  if (hook != nullptr) situation->hook = *hook;
  situation->damaged = CreateRectRgn(0, 0, 0, 0);
  if (situation->damaged != nullptr && damaged_region != nullptr)
    CombineRgn(situation->damaged, damaged_region, nullptr, RGN_COPY);
  else if (situation->damaged != nullptr) {
    DeleteObject(situation->damaged);
    situation->damaged = nullptr;
  }
  Situation* previous = last_situation();
  unsigned long verdict = analyse(situation, force, previous);
  if (verdict != VERDICT_NEW) {
    delete situation;
    return verdict;
  }
  if (previous != nullptr) {
    previous->last_mark = 0;
    delete previous->window_root;
    previous->window_root = nullptr;
  }
  situation->last_mark = 1;
  *result = situation;
  return VERDICT_NEW;
}
