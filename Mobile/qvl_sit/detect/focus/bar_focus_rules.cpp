// Highlight-bar rules: which bar candidates a rule accepts (caret bars or bars from caret
// regions, raster operation, kind, size, and a confidence that colour regions may have
// lowered), and the bar focus a rule makes, shaped by its second record.
#include <rop_classes.h>

#include <algorithm>

#include "area.h"
#include "caret_regions.h"
#include "focus_claiming.h"
#include "focus_classes.h"
#include "focus_rule_families.h"
#include "shape_detector.h"

namespace {

constexpr DWORD KIND_BITS = 3;
constexpr DWORD GROW_DOWNWARDS = 2;

LIST3* bar_list(Situation* situation) {
  SHAPEHANDLE* handle = situation != nullptr ? situation->shape_handle : nullptr;
  return handle != nullptr ? &handle->beam.list : nullptr;
}

// The rule's second record: the minimum height, then the offsets; clipped to the area when
// any of them applied.
void shape_bar(RECT* r, const OSMBEAMRULE_RECORD& record, const RECT& area) {
  bool changed = false;
  long height = r->bottom - r->top;
  if (static_cast<long>(record.focus_min_height) > height) {
    if (record.focus_flags & GROW_DOWNWARDS)
      r->bottom = r->top + static_cast<long>(record.focus_min_height);
    else
      r->top = r->bottom - static_cast<long>(record.focus_min_height);
    changed = true;
  }
  if (record.yoffset != 0) {
    OffsetRect(r, 0, record.yoffset);
    changed = true;
  }
  if (record.xoffset != 0) {
    OffsetRect(r, record.xoffset, 0);
    changed = true;
  }
  if (!changed) return;
  r->bottom = std::min(r->bottom, area.bottom);
  r->top = std::max(r->top, area.top);
  r->right = std::min(r->right, area.right);
  r->left = std::max(r->left, area.left);
}

void add_bar_focus(OSMBeamFocus* candidate, Situation* situation, OSMBeamRule* rule) {
  if (drop_weaker_foci(FOCUS_CURSOR, rule->status.confidence, &candidate->loc,
                       static_cast<Focus*>(situation->foci.first)))
    return;
  candidate->object_area = innermost_area(candidate->area, &candidate->loc);
  if (!area_allows_foci(candidate->object_area, 2)) return;
  auto* bar = new OSMBeamFocus(candidate, &situation->foci);
  if (bar == nullptr) return;
  if (bar->loc.region == nullptr && candidate->area != nullptr)
    shape_bar(&bar->loc.rectangle, rule->record, candidate->area->loc.rectangle);
  if (situation->flags & SITUATION_DETECTION) release_caret_regions(bar, 1, 0);
  bar->set_status(rule);
}

}  // namespace

bool OSMBeamFocus::passes_rule(FocusRule* rule) const {
  const auto* bar_rule = static_cast<OSMBeamRule*>(rule);
  const OSMBEAMRULE_RECORD& r = bar_rule->record;
  if (confidence < bar_rule->status.confidence) return false;
  bool caret_bar = (state & FOCUS_CARET_BAR) != 0;
  if (caret_bar != ((r.flags & 4) != 0)) return false;
  if (!caret_bar) {
    bool colour_ok = !(rop_class_of(rop) & ROP_USES_PATTERN) || colour_compare(r.colour, colour);
    if (!rop_passes(r.rop_type, r.rop, rop, colour_ok)) return false;
    if ((r.flags & KIND_BITS) != 0 && (r.flags & KIND_BITS) != kind) return false;
  }
  long height = loc.rectangle.bottom - loc.rectangle.top;
  long width = bar_width();
  if (height < r.min_height || width < r.min_width) return false;
  if (r.max_height != 0 && height > r.max_height) return false;
  return r.max_width == 0 || width <= r.max_width;
}

OSMBeamRule::OSMBeamRule(const OSMBeamFocus* candidate, DetectFilter* filter)
    : FamilyRule(candidate->method, filter) {
  record.flags = (record.flags & ~KIND_BITS) | (candidate->kind & KIND_BITS);
  record.colour = candidate->colour;
  record.rop = candidate->rop;
  record.rop_type = 0;
}

void OSMBeamRule::get_foci(Area* area, Situation* situation, location* where) {
  SHAPEHANDLE* handle = situation->shape_handle;
  if (handle == nullptr) return;
  claim_candidates<OSMBeamFocus>(this, area, {&handle->beam.list, &handle->beam.last_area}, where,
                                 [this, situation](OSMBeamFocus* candidate) {
                                   add_bar_focus(candidate, situation, this);
                                 });
}

void OSMBeamRule::get_foci_loc(location* out, location* in, Situation* situation) {
  LIST3* list = bar_list(situation);
  if (list != nullptr) unite_matching<OSMBeamFocus>(this, out, in, list);
}

Focus* OSMBeamRule::find_focus(Situation* situation, POINT* point, Focus* previous) {
  return candidate_at(bar_list(situation), point, previous);
}

void new_osmbeam(void*, unsigned long method, DetectFilter* filter, location* where,
                 Situation* situation) {
  LIST3* list = bar_list(situation);
  if (list == nullptr) {
    new (std::nothrow) OSMBeamRule(method, filter);
    return;
  }
  train_from_candidates<OSMBeamRule, OSMBeamFocus>(method, filter, where, list,
                                                   [](OSMBeamFocus*) { return false; });
}
