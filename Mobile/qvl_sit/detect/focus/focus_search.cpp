// The focus search: every area, innermost first, lets its filter's focus rules look for foci
// in what its children did not claim; then the foci are merged within their area group and
// the areas that hold them are marked.
#include "focus_search.h"

#include "area.h"
#include "detect_filter.h"
#include "focus.h"
#include "focus_rule.h"
#include "rectangles.h"
#include "situation.h"

namespace {

FOCUS_CANDIDATES installed_candidates = {};

constexpr DWORD FILTER_FLAG_CLAIMS = 0x1;
constexpr DWORD GROUP_LEVEL_LIMIT = 4096;
constexpr DWORD AREA_FLAG2_AROUND_FOCUS = 0x80;
constexpr DWORD AREA_FLAG2_AROUND_CURSOR = 0x40;

void destroy_list(LIST3* list) {
  while (list->first != nullptr) delete list->first;
}

DetectFilter* filter_in_force(const Area* area, DetectFilter* inherited) {
  DetectFilter* own = area->filter;
  if (own == nullptr || own->record.normal_colours_use_parent != 0) return inherited;
  return own;
}

const location* search_base(const Area* area) {
  return area->visibility == AREA_FULLY_VISIBLE ? &area->loc : &area->visible_loc;
}

void run_rules(Area* area, Situation* situation, location* where) {
  if (area->filter == nullptr) return;
  for (FocusRule* rule = area->filter->first_focus_rule(); rule != nullptr;
       rule = rule->next_rule())
    rule->get_foci(area, situation, where);
}

// Searches the area's subtree; adds what the area claims to `parent_claims`.
void search_area(Area* area, DetectFilter* inherited, Situation* situation,
                 location* parent_claims) {
  DetectFilter* filter = filter_in_force(area, inherited);
  if (area->text != nullptr && filter != nullptr)
    area->text->mark_colour_mismatch(&filter->record.colour_rule);
  location claims = {};
  for (Area* child = area->first_child_area(); child != nullptr; child = child->next_area())
    search_area(child, filter, situation, &claims);
  location where = {};
  copy_loc(&where, search_base(area));
  if (!location_empty(&claims)) loc_diff_loc(&where, &claims);
  run_rules(area, situation, &where);
  delete_loc_region(&where);
  delete_loc_region(&claims);
  if (area->filter != nullptr && (area->filter->record.flags & FILTER_FLAG_CLAIMS))
    location_combine_loc(parent_claims, &area->loc, RGN_OR);
}

Area* focus_group(Area* area) {
  while (area != nullptr && area->type_info->level_bits >= GROUP_LEVEL_LIMIT)
    area = area->parent_area();
  return area;
}

void merge_item(Focus* focus) {
  Area* group = focus_group(focus->area);
  Focus* earlier = focus->Prev();
  while (earlier != nullptr) {
    Focus* before = earlier->Prev();
    if (earlier->focus_type() == FOCUS_ITEM && earlier->state == focus->state &&
        focus_group(earlier->area) == group) {
      location_combine_loc(&focus->loc, &earlier->loc, RGN_OR);
      delete earlier;
    }
    earlier = before;
  }
}

void drop_unshown(Focus* cursor, Situation* situation) {
  Area* group = focus_group(cursor->area);
  Focus* focus = cursor->Head();
  while (focus != nullptr) {
    Focus* following = focus->Next();
    if (!(focus->state & FOCUS_SHOWN) && focus_group(focus->area) == group) {
      if (focus->method == 1 && installed_candidates.release_caret_regions != nullptr)
        installed_candidates.release_caret_regions(focus, situation);
      delete focus;
    }
    focus = following;
  }
}

void merge_foci(Situation* situation) {
  auto* focus = static_cast<Focus*>(situation->foci.last);
  while (focus != nullptr) {
    DWORD type = focus->focus_type();
    if (type == FOCUS_ITEM && (focus->state & FOCUS_MERGE)) merge_item(focus);
    if (type == FOCUS_CURSOR && (focus->state & FOCUS_SHOWN) &&
        !(focus->state & FOCUS_FROM_REGION))
      drop_unshown(focus, situation);
    if (type == FOCUS_ITEM && (focus->state & FOCUS_RECTANGLE_ONLY)) delete_loc_region(&focus->loc);
    focus = focus->Prev();
  }
}

bool type_has_state(const Area* area, AREA_STATE state) {
  return (area->type_info->state_mask >> static_cast<int>(state)) & 1;
}

BYTE& state_of(Area* area, AREA_STATE state) { return area->states[static_cast<int>(state)]; }

void mark_selected(Area* area, const location* region) {
  if (type_has_state(area, AREA_STATE::selected)) {
    BYTE& selected = state_of(area, AREA_STATE::selected);
    // Every area of the tree is asked: one apart from the region relates by code 0, as
    // loc_compare_loc says, without the call.
    int relation = rects_intersect(&area->loc.rectangle, &region->rectangle)
                       ? loc_compare_loc(&area->loc, region, 0)
                       : 0;
    if (relation == 1 || relation == 2) {
      selected = 2;
      if (area->text != nullptr) area->text->mark_in_loc(region);
    } else {
      if (selected == 0) selected = 1;
      if (relation != 0 && area->text != nullptr && area->text->mark_in_loc(region))
        selected = 2;
    }
  }
  for (Area* child = area->first_child_area(); child != nullptr; child = child->next_area())
    mark_selected(child, region);
}

// True when an area of the subtree was given the focus state.
bool mark_focused(Area* area, Focus* focus) {
  if (!rects_intersect(&area->loc.rectangle, &focus->loc.rectangle)) return false;  // code 0
  int relation = loc_compare_loc(&area->loc, &focus->loc, 0);
  if (relation == 0) return false;
  if (relation == 3) {
    area->flags2 |= AREA_FLAG2_AROUND_FOCUS;
    if (focus->focus_type() == FOCUS_CURSOR) area->flags2 |= AREA_FLAG2_AROUND_CURSOR;
  }
  bool below = false;
  for (Area* child = area->first_child_area(); child != nullptr; child = child->next_area())
    below = mark_focused(child, focus) || below;
  if (!type_has_state(area, AREA_STATE::focus)) return below;
  if (relation == 1 || relation == 2 || !below) {
    state_of(area, AREA_STATE::focus) = 2;
    return true;
  }
  return below;
}

void mark_areas(Situation* situation) {
  for (List3* element = situation->focus_regions.first; element != nullptr;
       element = element->next) {
    auto* region = static_cast<FocusRegion*>(element);
    if (region->area != nullptr) mark_selected(region->area, &region->loc);
  }
  for (auto* focus = static_cast<Focus*>(situation->foci.first); focus != nullptr;
       focus = focus->Next()) {
    if (focus->area != nullptr) mark_focused(focus->area, focus);
  }
}

}  // namespace

void set_focus_candidates(const FOCUS_CANDIDATES* candidates) {
  installed_candidates = candidates != nullptr ? *candidates : FOCUS_CANDIDATES{};
}

void focus_search(Situation* situation) {
  destroy_list(&situation->focus_regions);
  destroy_list(&situation->foci);
  if (installed_candidates.reset_focus_candidates != nullptr)
    installed_candidates.reset_focus_candidates(situation);
  if (installed_candidates.build_status_candidates != nullptr)
    installed_candidates.build_status_candidates(situation);
  if (situation->root != nullptr) {
    location claims = {};
    search_area(situation->root, nullptr, situation, &claims);
    delete_loc_region(&claims);
  }
  merge_foci(situation);
  mark_areas(situation);
  situation->last_pipeline_focus = situation->foci.last;
  situation->last_pipeline_region = situation->focus_regions.last;
}

long focus_compare_type(List3* focus) {
  return static_cast<long>(static_cast<Focus*>(focus)->CompareType());
}

// The second reserved word is left out: the reader keeps its attribute mask there in the focus
// of the situation it holds, which is the previous one of the next detection, while a new
// situation's foci hold 0. Compared, it would make every unchanged screen a new situation once
// the reader had read the last one (a program painting the same list ten times gave ten).
int same_focus(List3* a, List3* b) {
  auto* x = static_cast<Focus*>(a);
  auto* y = static_cast<Focus*>(b);
  if (x->method != y->method || x->confidence != y->confidence) return 0;
  return (x->state & FOCUS_FROM_REGION) != 0 || loc_equal_loc(&x->loc, &y->loc);
}

int same_focus_region(List3* a, List3* b) {
  return loc_equal_loc(&static_cast<FocusRegion*>(a)->loc, &static_cast<FocusRegion*>(b)->loc);
}
