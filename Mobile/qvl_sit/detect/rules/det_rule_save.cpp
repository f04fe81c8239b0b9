// Writing the parts all rules share into a map file: the description, the targets with their
// filter's index, and the targets' virtual objects.
#include "det_rule.h"
#include "det_rule_fields.h"
#include "detect_filter.h"

void save_VirtualObject(void* file, const VirtualObject* object) {
  WriteSection(file, VIRTUAL_OBJECT_SECTION);
  WriteSetData(file, virtualobject_lines, VIRTUALOBJECT_LINES, object);
  WriteSectionEnd(file);
}

void save_DetRuleTarget(void* file, const DetRuleTarget* target) {
  WriteSection(file, RULE_TARGET_SECTION);
  DWORD index = target->filter != nullptr ? target->filter->index : 0;
  WriteData(file, TARGET_FILTER_INDEX_FIELD, sizeof index, &index);
  WriteSetData(file, detruletarget_lines, DETRULETARGET_LINES, &target->record);
  if (target->record.virtual_object != nullptr) save_VirtualObject(file, target->record.virtual_object);
  WriteSectionEnd(file);
}

void save_DetRule(void* file, const DetRule* rule) {
  WriteString(file, RULE_DESC_FIELD, rule->desc);
  for (const DetRuleTarget* target = rule->first_target(); target != nullptr; target = target->next_target())
    save_DetRuleTarget(file, target);
}
