// The shape record's fields, its default area type and the operations it answers for
// detection.
#include "shape_info.h"

#include <new>
#include <string.h>

#include "heap_strings.h"
#include "mstring.h"
#include "shape_detrule.h"

static_assert(sizeof(SHAPEINFO) <= 264, "a shape record fits its pool's blocks");

namespace {

constexpr AREA_TYPE default_types[SHAPE_KINDS + 1] = {
    CONTAINER, GROUP, TABCTR,  SHEET,        BUTTON,  CONTAINER, CONTAINER,
    BUTTON,    TABSHEET, TAB,  RADIO,        CHECKBOX, TEXT,     HEADINGTABLE,
    HEADING,   TABLE,   GRAPHIC, CELL,       SYMBOL};

template <class Rule>
Rule** new_rule_array(DWORD count) {
  return count != 0 ? new (std::nothrow) Rule*[count]() : nullptr;
}

template <class Rule>
void clear_rule_array(Rule** rules, DWORD count) {
  if (rules != nullptr) memset(rules, 0, count * sizeof(Rule*));
}

template <class Rule>
DetRule* rule_holding(const DetRuleTarget* target, Rule* matched, Rule* const* rules, DWORD count) {
  if (matched != nullptr && target->list == &matched->targets) return matched;
  for (DWORD i = 0; rules != nullptr && i < count; ++i)
    if (rules[i] != nullptr && target->list == &rules[i]->targets) return rules[i];
  return matched;
}

}  // namespace

AREA_TYPE shape_default_type(DWORD kind) {
  return kind <= SHAPE_KINDS ? default_types[kind] : CONTAINER;
}

SHAPEINFO::SHAPEINFO(DETINFO* parent_record, DWORD count) : DETINFO(parent_record, count) {
  shape_rules = new_rule_array<ShapeDetRule>(map_count);
  graphic_rules = new_rule_array<GraphicDetRule>(map_count);
}

SHAPEINFO::~SHAPEINFO() {
  delete text;
  delete[] thumbnail;
  DeleteString(&name);
  delete[] shape_rules;
  delete[] graphic_rules;
}

// Shape records take no part in the structure stream: they answer and write nothing.
void SHAPEINFO::stream(void*) {}

int SHAPEINFO::same_as_shape(DETINFO* other) {
  if (other == nullptr || other->detector() != 2) return 0;
  if (other->target_in_force != nullptr) return target_in_force == other->target_in_force;
  if (target_in_force != nullptr) return 0;
  return map == other->map && kind == static_cast<SHAPEINFO*>(other)->kind;
}

int SHAPEINFO::same_as(DETINFO* other) {
  return other != nullptr ? other->same_as_shape(this) : 0;
}

// The rule whose target made the area: the matched rule or one of the per-map rules holding
// it; the matched rule when there is no target (or no rule holds it).
DetRule* SHAPEINFO::rule_in_force() {
  DetRuleTarget* made_by = target();
  if (made_by == nullptr) return matched_rule();
  if (is_graphic()) return rule_holding(made_by, matched_graphic_rule, graphic_rules, map_count);
  return rule_holding(made_by, matched_shape_rule, shape_rules, map_count);
}

DetRule* SHAPEINFO::matched_rule() {
  if (is_graphic()) return matched_graphic_rule;
  return matched_shape_rule;
}

DetRuleTarget* SHAPEINFO::target() { return is_graphic() ? graphic_target : shape_target; }

void SHAPEINFO::reset_matching() {
  flags &= ~DETINFO_UNTRAINED_GRAPHIC;
  matched_shape_rule = nullptr;
  matched_graphic_rule = nullptr;
  shape_target = nullptr;
  graphic_target = nullptr;
  clear_rule_array(shape_rules, map_count);
  clear_rule_array(graphic_rules, map_count);
  match_state = 0;
}
