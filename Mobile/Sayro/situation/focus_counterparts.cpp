// Linking the foci of a new situation to their counterparts in the previous one, so that the
// reader can tell a focus that stayed from one that is new.
#include <string.h>

#include "area.h"
#include "focus.h"
#include "patterns.h"
#include "reader_situation.h"
#include "focus_stage_links.h"
#include "situation.h"

namespace {

constexpr DWORD FOCUS_FROM_HIGHLIGHT = 0x10;

// The area's 68-byte state: value words, copy byte, label and state bytes. The label is
// compared by its text, since each tree holds its own copy.
bool same_area_state(const Area* a, const Area* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return memcmp(a->value_struct, b->value_struct, sizeof a->value_struct) == 0 &&
         a->copy_byte == b->copy_byte && compare_string(a->label, b->label) &&
         memcmp(a->states, b->states, sizeof a->states) == 0;
}

bool has_highlight(Situation* situation, const location* where, bool exactly) {
  for (List3* element = situation->focus_regions.first; element != nullptr;
       element = element->next) {
    auto* region = static_cast<FocusRegion*>(element);
    if (exactly ? loc_equal_loc(&region->loc, where) != 0
                : loc_compare_loc(&region->loc, where, 0) == 1)
      return true;
  }
  return false;
}

bool is_counterpart(Focus* focus, Focus* old, Situation* now, Situation* before) {
  if (focus->CompareType() >= READER_FOCUS_TYPES) return true;
  if ((focus->state & FOCUS_FROM_HIGHLIGHT) && has_highlight(now, &focus->loc, true) &&
      has_highlight(before, &focus->loc, false))
    return true;
  return loc_compare_loc(&focus->loc, &old->loc, 0) == 1;
}

Focus* find_counterpart(Focus* focus, Situation* now, Situation* before) {
  DWORD kind = focus_method_type(focus->method);
  for (List3* element = before->foci.first; element != nullptr; element = element->next) {
    auto* old = static_cast<Focus*>(element);
    if (focus_method_type(old->method) != kind || old->twin != nullptr ||
        old->CompareType() != focus->CompareType() || !focus->Compare(old))
      continue;
    if (!is_counterpart(focus, old, now, before)) continue;
    if (kind == FOCUS_ITEM &&
        (!same_area_state(focus->object_area, old->object_area) ||
         !focus_stage_links().areas_speak_alike(focus->object_area, old->object_area)))
      continue;
    return old;
  }
  return nullptr;
}

}  // namespace

void ReaderSituation::link_foci_to_previous() {
  Situation* before = previous->situation;
  for (List3* element = situation->foci.first; element != nullptr; element = element->next) {
    auto* focus = static_cast<Focus*>(element);
    if (focus_method_type(focus->method) == FOCUS_REGION) continue;
    Focus* old = find_counterpart(focus, situation, before);
    if (old == nullptr) {
      focus->choice |= FOCUS_NEW;
      continue;
    }
    focus->twin = old;
    old->twin = focus;
  }
}
