// The base of the detection rules: construction with a default target, copying the
// description and targets from another rule, comparison and release.
#include "det_rule.h"

#include <new>

#include "detect_atlas.h"
#include "detect_filter.h"
#include "detinfo.h"
#include "heap_strings.h"
#include "patterns.h"

namespace {

AREA_TYPE default_target_type(const Detect_Atlas* owner, DETINFO* record) {
  if (record != nullptr) return record->default_area_type();
  return (owner->flags & (ATLAS_GRAPHIC | ATLAS_UNTRAINED)) ? GRAPHIC : APPLICATION;
}

// The map's filter equal to `filter`, or a copy of it added to the map.
DetectFilter* filter_in_map(Detect_Atlas* owner, const DetectFilter* filter) {
  if (filter == nullptr) return nullptr;
  DetectFilter* own = owner->find_DetectFilter(filter);
  if (own == nullptr) own = new DetectFilter(filter, owner);
  return own;
}

void number_unindexed_filters(Detect_Atlas* owner) {
  for (DetectFilter* filter = owner->first_filter(); filter != nullptr; filter = filter->next_filter())
    if (filter->index == 0) filter->index = owner->next_filter_index++;
}

}  // namespace

DetRule::DetRule(Detect_Atlas* owner, LIST3* list, DWORD flags, DETINFO* record)
    : List3((flags & RULE_NOT_LISTED) ? nullptr : list), map(owner) {
  if ((flags & RULE_NO_TARGET) || owner == nullptr) return;
  auto* target = new DetRuleTarget(&targets);
  if (target == nullptr) return;
  DetectFilter* filter = owner->get_default_filter(default_target_type(owner, record));
  if (filter != nullptr) target->filter = filter->Open();
}

DetRule::~DetRule() {
  DeleteString(&desc);
  destroy_targets();
}

void DetRule::destroy_targets() {
  while (targets.first != nullptr) delete targets.first;
}

void DetRule::Overwrite(const DetRule* other, Detect_Atlas* owner) {
  DeleteString(&desc);
  NewString_CopyNULL(&desc, other->desc);
  destroy_targets();
  if (owner != nullptr) number_unindexed_filters(owner);
  for (const DetRuleTarget* source = other->first_target(); source != nullptr; source = source->next_target()) {
    auto* target = new DetRuleTarget(&targets);
    if (target == nullptr) return;
    target->copy_record(&source->record);
    DetectFilter* filter = owner != nullptr ? filter_in_map(owner, source->filter) : source->filter;
    if (filter != nullptr) target->filter = filter->Open();
  }
}

int DetRule::compare_base(const DetRule* other) const {
  if (!compare_string(desc, other->desc)) return 0;
  const DetRuleTarget* a = first_target();
  const DetRuleTarget* b = other->first_target();
  for (; a != nullptr && b != nullptr; a = a->next_target(), b = b->next_target())
    if (!a->compare(b)) return 0;
  return a == nullptr && b == nullptr;
}

int DetRule::compare(const GraphicDetRule*) const { return 0; }
int DetRule::compare(const ShapeDetRule*) const { return 0; }
int DetRule::compare(const WinDetRule*) const { return 0; }

VirtualObject::VirtualObject(DETRULETARGET* target)
    : rectangle{100, 100, 100, 100, 800, 600, 4, 0}, repeat(0) {
  if (target == nullptr) return;
  delete target->virtual_object;
  target->virtual_object = this;
}
