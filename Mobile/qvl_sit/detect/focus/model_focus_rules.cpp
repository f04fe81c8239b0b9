// The outline, inverted and floating-block rules: their tests over the candidates that the
// shape detector's opening left in the situation's shape handle, their create steps and their
// training.
#include "area.h"
#include "focus_claiming.h"
#include "focus_classes.h"
#include "focus_rule_families.h"
#include "shape_detector.h"

namespace {

constexpr unsigned long INVERT_REGION_METHOD = 4;
constexpr unsigned long FLOAT_REGION_METHOD = 8;

SHAPE_CANDIDATES* candidates_of(Situation* situation, SHAPE_CANDIDATES SHAPEHANDLE::*which) {
  SHAPEHANDLE* handle = situation != nullptr ? situation->shape_handle : nullptr;
  return handle != nullptr ? &(handle->*which) : nullptr;
}

CANDIDATE_LIST as_list(SHAPE_CANDIDATES* candidates) {
  return {&candidates->list, &candidates->last_area};
}

LIST3* list_of(Situation* situation, SHAPE_CANDIDATES SHAPEHANDLE::*which) {
  SHAPE_CANDIDATES* candidates = candidates_of(situation, which);
  return candidates != nullptr ? &candidates->list : nullptr;
}

bool sizes_pass(const location* where, const OSMBLITRULE_RECORD& r) {
  return within_size_limits(where, r.min_height, r.max_height, r.min_width, r.max_width);
}

bool sizes_pass(const location* where, const OSMFLOATRULE_RECORD& r) {
  return within_size_limits(where, r.min_height, r.max_height, r.min_width, r.max_width);
}

bool colours_pass(const OSMFLOATRULE_RECORD& r, const FLOATCOLOUR& block) {
  if (!colour_compare(r.colour_topleft, block.topleft)) return false;
  if (!colour_compare(r.colour_bottomright, block.bottomright)) return false;
  if (!colour_compare(r.colour_face, block.face)) return false;
  return r.rtl == 0 || 2 - r.rtl == block.orientation;
}

// The floating block's own create step: nothing for a block that is its area, nor where a
// stronger item focus lies.
void add_float_focus(OSMFloatFocus* candidate, Situation* situation, OSMFloatRule* rule) {
  if (candidate->area != nullptr && nearly_equal(&candidate->loc.rectangle, &candidate->area->loc.rectangle))
    return;
  if (drop_weaker_foci(FOCUS_ITEM, rule->status.confidence, &candidate->loc,
                       static_cast<Focus*>(situation->foci.first)))
    return;
  add_item_focus(candidate, situation, rule);
}

template <class Candidate>
void unite_in(FocusRule* rule, location* out, location* in, Situation* situation,
              SHAPE_CANDIDATES SHAPEHANDLE::*which) {
  LIST3* list = list_of(situation, which);
  if (list != nullptr) unite_matching<Candidate>(rule, out, in, list);
}

// Training over the handle's list, or a rule made by `make_default` without candidates.
template <class Rule, class Candidate, class MakeDefault, class Skip>
void train_model_rule(unsigned long method, DetectFilter* filter, location* where,
                      Situation* situation, SHAPE_CANDIDATES SHAPEHANDLE::*which,
                      MakeDefault make_default, Skip skip) {
  LIST3* list = list_of(situation, which);
  if (list == nullptr) {
    make_default();
    return;
  }
  train_from_candidates<Rule, Candidate>(method, filter, where, list, skip);
}

bool skip_none(Focus*) { return false; }

}  // namespace

// Outline rules.

bool OSMContourFocus::passes_rule(FocusRule* rule) const {
  const OSMBLITRULE_RECORD& r = static_cast<OSMContourRule*>(rule)->record;
  return rop_passes(r.rop_type, r.rop, rop, colour_compare(r.colour, colour)) && sizes_pass(&loc, r);
}

OSMContourRule::OSMContourRule(const OSMContourFocus* candidate, DetectFilter* filter)
    : FamilyRule(filter) {
  record.colour = candidate->colour;
  record.rop = static_cast<BYTE>(candidate->rop);
  record.rop_type = 0;
}

void OSMContourRule::get_foci(Area* area, Situation* situation, location* where) {
  SHAPE_CANDIDATES* candidates = candidates_of(situation, &SHAPEHANDLE::contour);
  if (candidates == nullptr) return;
  claim_candidates<OSMContourFocus>(this, area, as_list(candidates), where,
                                    [this, situation](OSMContourFocus* candidate) {
                                      add_item_focus(candidate, situation, this);
                                    });
}

void OSMContourRule::get_foci_loc(location* out, location* in, Situation* situation) {
  unite_in<OSMContourFocus>(this, out, in, situation, &SHAPEHANDLE::contour);
}

Focus* OSMContourRule::find_focus(Situation* situation, POINT* point, Focus* previous) {
  return candidate_at(list_of(situation, &SHAPEHANDLE::contour), point, previous);
}

void new_osmcontour(void*, unsigned long method, DetectFilter* filter, location* where,
                    Situation* situation) {
  train_model_rule<OSMContourRule, OSMContourFocus>(
      method, filter, where, situation, &SHAPEHANDLE::contour,
      [filter] { new (std::nothrow) OSMContourRule(filter); }, skip_none);
}

// Inverted rules.

bool OSMInvertFocus::passes_rule(FocusRule* rule) const {
  const OSMBLITRULE_RECORD& r = static_cast<OSMInvertRule*>(rule)->record;
  return rop_passes(r.rop_type, r.rop, rop, r.colour == colour) && sizes_pass(&loc, r);
}

OSMInvertRule::OSMInvertRule(const OSMInvertFocus* candidate, DetectFilter* filter)
    : FamilyRule(candidate->method, filter) {
  record.colour = candidate->colour;
  record.rop = static_cast<BYTE>(candidate->rop);
  record.rop_type = 0;
}

void OSMInvertRule::get_foci(Area* area, Situation* situation, location* where) {
  SHAPE_CANDIDATES* candidates = candidates_of(situation, &SHAPEHANDLE::invert);
  if (candidates == nullptr) return;
  claim_candidates<OSMInvertFocus>(
      this, area, as_list(candidates), where, [this, situation](OSMInvertFocus* candidate) {
        if (method() != INVERT_REGION_METHOD) {
          add_item_focus(candidate, situation, this);
          return;
        }
        if (region_meets_shown_focus(&candidate->loc.rectangle, situation)) return;
        add_focus_region(&candidate->loc, candidate->area, situation);
        if (status.flags & RULE_BAR) add_bar_from_region(&candidate->loc, candidate->area, situation);
      });
}

void OSMInvertRule::get_foci_loc(location* out, location* in, Situation* situation) {
  unite_in<OSMInvertFocus>(this, out, in, situation, &SHAPEHANDLE::invert);
}

Focus* OSMInvertRule::find_focus(Situation* situation, POINT* point, Focus* previous) {
  return candidate_at(list_of(situation, &SHAPEHANDLE::invert), point, previous);
}

void new_osminvert(void*, unsigned long method, DetectFilter* filter, location* where,
                   Situation* situation) {
  train_model_rule<OSMInvertRule, OSMInvertFocus>(
      method, filter, where, situation, &SHAPEHANDLE::invert,
      [method, filter] { new (std::nothrow) OSMInvertRule(method, filter); }, skip_none);
}

// Floating-block rules.

OSMFloatFocus::OSMFloatFocus(unsigned long focus_method, const RECT* where,
                             const FLOATCOLOUR* block_colours, SHAPEHANDLE* handle)
    : FamilyFocus(focus_method, handle != nullptr ? &handle->floating.list : nullptr),
      colours(*block_colours) {
  copy_loc(&loc, where);
}

bool OSMFloatFocus::passes_rule(FocusRule* rule) const {
  const OSMFLOATRULE_RECORD& r = static_cast<OSMFloatRule*>(rule)->record;
  return colours_pass(r, colours) && sizes_pass(&loc, r);
}

int OSMFloatFocus::match(FocusRule* rule, location* where) {
  if (where != nullptr && nearly_equal(&loc.rectangle, &where->rectangle)) return 0;
  return FamilyFocus::match(rule, where);
}

OSMFloatRule::OSMFloatRule(const OSMFloatFocus* candidate, DetectFilter* filter)
    : FamilyRule(candidate->method, filter) {
  record.colour_topleft = candidate->colours.topleft;
  record.colour_bottomright = candidate->colours.bottomright;
  record.colour_face = candidate->colours.face;
}

void OSMFloatRule::get_foci(Area* area, Situation* situation, location* where) {
  SHAPE_CANDIDATES* candidates = candidates_of(situation, &SHAPEHANDLE::floating);
  if (candidates == nullptr) return;
  claim_candidates<OSMFloatFocus>(this, area, as_list(candidates), where,
                                  [this, situation](OSMFloatFocus* candidate) {
                                    if (method() == FLOAT_REGION_METHOD)
                                      add_focus_region(&candidate->loc, candidate->area, situation);
                                    else
                                      add_float_focus(candidate, situation, this);
                                  });
}

void OSMFloatRule::get_foci_loc(location* out, location* in, Situation* situation) {
  unite_in<OSMFloatFocus>(this, out, in, situation, &SHAPEHANDLE::floating);
}

Focus* OSMFloatRule::find_focus(Situation* situation, POINT* point, Focus* previous) {
  return candidate_at(list_of(situation, &SHAPEHANDLE::floating), point, previous);
}

void new_osmfloat(void*, unsigned long method, DetectFilter* filter, location* where,
                  Situation* situation) {
  train_model_rule<OSMFloatRule, OSMFloatFocus>(
      method, filter, where, situation, &SHAPEHANDLE::floating,
      [method, filter] { new (std::nothrow) OSMFloatRule(method, filter); },
      [where](Focus* candidate) {
        return where != nullptr && nearly_equal(&candidate->loc.rectangle, &where->rectangle);
      });
}
