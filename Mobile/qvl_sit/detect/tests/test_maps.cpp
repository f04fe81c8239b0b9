#include "tests/test_maps.h"

#include "det_rule.h"
#include "detect_atlas.h"
#include "detect_filter.h"

void MapDeleter::operator()(Detect_Atlas* map) const { delete map; }
TestMap new_test_map() { return TestMap(new Detect_Atlas); }

unsigned long first_target_type(const DetRule* rule) {
  const DetRuleTarget* target = rule->first_target();
  if (target == nullptr || target->filter == nullptr) return ~0ul;
  return target->filter->record.type;
}

unsigned long target_filter_index(const DetRuleTarget* target) {
  return target->filter != nullptr ? target->filter->index : ~0ul;
}

void use_default_filter(DetRuleTarget* target, Detect_Atlas* map, unsigned long type) {
  target->filter = map->get_default_filter(static_cast<AREA_TYPE>(type))->Open();
}
