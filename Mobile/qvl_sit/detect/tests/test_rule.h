// A rule of no family, for tests of what every rule shares (targets, description, records).
#pragma once

#include "det_rule.h"

class PlainRule : public DetRule {
 public:
  using DetRule::DetRule;
  DWORD rule_type() const override { return RULE_TYPE_SITUATION; }
  void Save(void*) const override {}
  DetRule* copy(Detect_Atlas*, DWORD) const override { return nullptr; }
  using DetRule::compare;
  int compare(const DetRule*) const override { return 0; }
};
