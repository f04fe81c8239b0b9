// A small focus-rule family for tests of the filters: equal to another rule of its family
// with the same status and the same word; counts the rules destroyed.
#pragma once

#include "detect_filter.h"
#include "focus_rule.h"

inline int test_rules_destroyed = 0;

class TestFocusRule : public FocusRule {
 public:
  explicit TestFocusRule(DetectFilter* filter, DWORD word = 0) : FocusRule(filter), word(word) {}
  ~TestFocusRule() override { ++test_rules_destroyed; }
  DWORD method() override { return 3; }
  void Save(void* file) override { SaveFocusRule(file); }
  FocusRule* copy(DetectFilter* filter) override {
    auto* rule = new TestFocusRule(filter, word);
    rule->Overwrite(this);
    return rule;
  }
  int compare(FocusRule* other) override {
    auto* same_family = dynamic_cast<TestFocusRule*>(other);
    return same_family != nullptr && compare_focusrule(same_family) && same_family->word == word;
  }
  void get_foci_loc(location*, location*, Situation*) override {}
  void get_foci(Area*, Situation*, location*) override {}
  Focus* find_focus(Situation*, POINT*, Focus*) override { return nullptr; }
  using FocusRule::compare;

  DWORD word;
};
