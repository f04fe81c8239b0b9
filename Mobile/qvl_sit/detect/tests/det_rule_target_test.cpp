// Rule targets: their defaults, copies that own their strings and virtual object, the
// comparison that leaves out actions, prompt and virtual object, and release of the filter.
#include <gtest/gtest.h>

#include <string>

#include "det_rule.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "heap_strings.h"
#include "tests/detection_fixture.h"

namespace {

class RuleTargets : public ::testing::Test {
 protected:
  // A target with every string set and a virtual object.
  DetRuleTarget* full_target() {
    auto* target = new DetRuleTarget(&targets_);
    DETRULETARGET& r = target->record;
    NewString(&r.label, u"label");
    NewString(&r.text_label, u"text");
    NewString(&r.tag, u"tag");
    NewString(&r.help, u"help");
    NewString(&r.function, u"function");
    NewString(&r.verbose_scripts, u"script");
    auto* object = new VirtualObject(&r);
    object->rectangle = {1, 2, 3, 4, 800, 600, 4, 0};
    object->repeat = 3;
    return target;
  }
  void TearDown() override {
    while (targets_.first != nullptr) delete targets_.first;
  }

  Detect_Atlas map_;
  LIST3 targets_ = {nullptr, nullptr};
};

TEST_F(RuleTargets, ANewTargetHasTheDefaultsAndIsLastInItsList) {
  auto* first = new DetRuleTarget(&targets_);
  auto* second = new DetRuleTarget(&targets_);
  EXPECT_EQ(first, targets_.first);
  EXPECT_EQ(second, targets_.last);
  const DETRULETARGET& r = second->record;
  EXPECT_EQ(50u, r.confidence);
  EXPECT_EQ(0xFE000000u, r.value_struct[0]);
  EXPECT_EQ(1, r.copy_detinfo);
  for (BYTE state : r.states) EXPECT_EQ(TARGET_KEEP_STATE, state);
  EXPECT_EQ(TEXT_SOURCE_TITLE, r.flags);
  EXPECT_EQ(-1, r.help_prompt_offset);
  EXPECT_EQ(nullptr, r.label);
  EXPECT_EQ(nullptr, r.virtual_object);
  EXPECT_EQ(nullptr, second->filter);
}

TEST_F(RuleTargets, ACopyOwnsItsStringsAndVirtualObject) {
  DetRuleTarget* source = full_target();
  auto* copy = new DetRuleTarget(&targets_);
  copy->copy_record(&source->record);
  EXPECT_NE(source->record.label, copy->record.label);
  EXPECT_NE(source->record.virtual_object, copy->record.virtual_object);
  ASSERT_NE(nullptr, copy->record.virtual_object);
  EXPECT_TRUE(copy->compare(source));
  delete source;
  // The copy still reads its own texts and rectangle.
  EXPECT_EQ(std::u16string(u"label"), copy->record.label);
  EXPECT_EQ(std::u16string(u"script"), copy->record.verbose_scripts);
  EXPECT_EQ(3, copy->record.virtual_object->rectangle.right);
  EXPECT_EQ(3u, copy->record.virtual_object->repeat);
}

TEST_F(RuleTargets, TargetsCompareOnWhatTheAreaTakesOnly) {
  DetRuleTarget* base = full_target();
  struct Case {
    const char* what;
    void (*change)(DETRULETARGET*);
    int equal;
  } cases[] = {
      {"monitor action", [](DETRULETARGET* r) { r->monitor_action = 9; }, 1},
      {"Braille hook action", [](DETRULETARGET* r) { r->braille_hook_action = 9; }, 1},
      {"prompt", [](DETRULETARGET* r) { r->prompt_id = 9; }, 1},
      {"virtual object", [](DETRULETARGET* r) { r->virtual_object->repeat = 0; }, 1},
      {"context value under mask 0", [](DETRULETARGET* r) { r->context_value = 5; }, 1},
      {"context value under a mask",
       [](DETRULETARGET* r) { r->context_mask = 1; r->context_value = 1; }, 0},
      {"second context", [](DETRULETARGET* r) { r->context2_mask = 2; }, 0},
      {"confidence", [](DETRULETARGET* r) { r->confidence = 51; }, 0},
      {"a value", [](DETRULETARGET* r) { r->value_struct[6] = 1; }, 0},
      {"copy of the detected values", [](DETRULETARGET* r) { r->copy_detinfo = 0; }, 0},
      {"a state", [](DETRULETARGET* r) { r->states[30] = 1; }, 0},
      {"context bits", [](DETRULETARGET* r) { r->context = 4; }, 0},
      {"tag", [](DETRULETARGET* r) { DeleteString(&r->tag); NewString(&r->tag, u"other"); }, 0},
      {"help missing", [](DETRULETARGET* r) { DeleteString(&r->help); }, 0},
      {"help prompt", [](DETRULETARGET* r) { r->help_prompt_offset = 3; }, 0},
      {"flags", [](DETRULETARGET* r) { r->flags |= TARGET_MERGEABLE; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* other = new DetRuleTarget(&targets_);
    other->copy_record(&base->record);
    c.change(&other->record);
    EXPECT_EQ(c.equal, other->compare(base));
    EXPECT_EQ(c.equal, base->compare(other));
    delete other;
  }
}

TEST_F(RuleTargets, FiltersCompareByContentAndADeletedTargetClosesItsFilter) {
  DetectFilter* button = admitting_filter(&map_, BUTTON, {TEXT});
  DetectFilter* same = admitting_filter(&map_, BUTTON, {TEXT});
  DetectFilter* link = admitting_filter(&map_, LINK, {TEXT});
  auto* a = new DetRuleTarget(&targets_);
  auto* b = new DetRuleTarget(&targets_);
  EXPECT_TRUE(a->compare(b)) << "no filters";
  a->filter = button->Open();
  EXPECT_FALSE(a->compare(b));
  EXPECT_FALSE(b->compare(a));
  b->filter = same->Open();
  EXPECT_TRUE(a->compare(b));
  close_filter(&b->filter);
  b->filter = link->Open();
  EXPECT_FALSE(a->compare(b));
  EXPECT_EQ(1u, button->use_count);
  delete a;
  EXPECT_EQ(0u, button->use_count);
}

}  // namespace
