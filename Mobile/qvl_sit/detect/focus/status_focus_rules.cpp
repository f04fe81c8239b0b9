// Area-status foci: the innermost selected area of a branch offers a region, the innermost
// focused area a focus; area-status rules claim them by the detector that made the area and
// by size.
#include "area.h"
#include "focus_claiming.h"
#include "focus_classes.h"
#include "focus_rule_families.h"

namespace {

constexpr unsigned long STATUS_REGION_METHOD = 6;
constexpr unsigned long STATUS_FOCUS_METHOD = 7;

struct MADE_BELOW {
  bool focus = false;
  bool region = false;
};

CANDIDATE_LIST status_list(Situation* situation) {
  return {&situation->status_candidates, &situation->status_candidates_last};
}

bool has_state(const Area* area, AREA_STATE state) {
  int index = static_cast<int>(state);
  return ((area->type_info->state_mask >> index) & 1) != 0 && area->states[index] == 2;
}

AREAStatusFocus* new_status_candidate(unsigned long method, const Area* area,
                                      const location* where, Situation* situation) {
  auto* candidate = new AREAStatusFocus(method, &situation->status_candidates);
  if (candidate == nullptr) return nullptr;
  copy_loc(&candidate->loc, where);
  candidate->detector_bit = area->detector < 32 ? 1u << area->detector : 0;
  return candidate;
}

// Earlier region candidates that touch the new one become part of it.
void absorb_touching_regions(AREAStatusFocus* candidate) {
  for (Focus* earlier = candidate->Prev(); earlier != nullptr;) {
    Focus* before = earlier->Prev();
    if (earlier->method == STATUS_REGION_METHOD && loc_touch_loc(&earlier->loc, &candidate->loc)) {
      location_combine_loc(&candidate->loc, &earlier->loc, RGN_OR);
      delete earlier;
    }
    earlier = before;
  }
}

MADE_BELOW collect(Area* area, Situation* situation) {
  MADE_BELOW made;
  if (area->visibility == AREA_NOT_VISIBLE) return made;
  for (Area* child = area->first_child_area(); child != nullptr; child = child->next_area()) {
    MADE_BELOW below = collect(child, situation);
    made.focus = made.focus || below.focus;
    made.region = made.region || below.region;
  }
  const location* where = area->visibility == AREA_PARTLY_VISIBLE ? &area->visible_loc : &area->loc;
  if (!made.region && has_state(area, AREA_STATE::selected)) {
    AREAStatusFocus* candidate = new_status_candidate(STATUS_REGION_METHOD, area, where, situation);
    if (candidate != nullptr) absorb_touching_regions(candidate);
    made.region = true;
  }
  if (!made.focus && has_state(area, AREA_STATE::focus)) {
    new_status_candidate(STATUS_FOCUS_METHOD, area, where, situation);
    made.focus = true;
  }
  return made;
}

}  // namespace

void destroy_status_candidates(Situation* situation) {
  while (situation->status_candidates.first != nullptr) delete situation->status_candidates.first;
}

void build_status_candidates(Situation* situation) {
  destroy_status_candidates(situation);
  if (situation->root != nullptr) collect(situation->root, situation);
  situation->status_candidates_last = nullptr;
}

bool AREAStatusFocus::passes_rule(FocusRule* rule) const {
  const AREASTATUSRULE_RECORD& r = static_cast<AREAStatusRule*>(rule)->record;
  return (r.detector & detector_bit) != 0 &&
         within_size_limits(&loc, r.min_height, r.max_height, r.min_width, r.max_width);
}

AREAStatusRule::AREAStatusRule(const AREAStatusFocus* candidate, DetectFilter* filter)
    : FamilyRule(candidate->method, filter) {
  record.detector = candidate->detector_bit;
}

void AREAStatusRule::get_foci(Area* area, Situation* situation, location* where) {
  claim_candidates<AREAStatusFocus>(this, area, status_list(situation), where,
                                    [this, situation](AREAStatusFocus* candidate) {
                                      if (method() == STATUS_REGION_METHOD)
                                        add_focus_region(&candidate->loc, candidate->area, situation);
                                      else
                                        add_item_focus(candidate, situation, this);
                                    });
}

void AREAStatusRule::get_foci_loc(location* out, location* in, Situation* situation) {
  unite_matching<AREAStatusFocus>(this, out, in, &situation->status_candidates);
}

Focus* AREAStatusRule::find_focus(Situation* situation, POINT* point, Focus* previous) {
  return candidate_at(&situation->status_candidates, point, previous);
}

void new_areastatus(void*, unsigned long method, DetectFilter* filter, location* where,
                    Situation* situation) {
  if (situation == nullptr) {
    new (std::nothrow) AREAStatusRule(method, filter);
    return;
  }
  train_from_candidates<AREAStatusRule, AREAStatusFocus>(
      method, filter, where, &situation->status_candidates, [](AREAStatusFocus*) { return false; });
}
