// The base of the detection rules: the default target by map and record, copying a rule into
// another map (filters found or added there), comparison of the common parts, and release.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "det_rule.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "heap_strings.h"
#include "tests/detection_fixture.h"
#include "tests/test_rule.h"

namespace {

int filter_count(const Detect_Atlas& map) {
  int count = 0;
  for (DetectFilter* f = map.first_filter(); f != nullptr; f = f->next_filter()) ++count;
  return count;
}

AREA_TYPE first_target_type(const DetRule& rule) {
  if (rule.first_target() == nullptr || rule.first_target()->filter == nullptr) return INVALID;
  return static_cast<AREA_TYPE>(rule.first_target()->filter->record.type);
}

TEST(DetectionRules, ANewRuleHasOneDefaultTargetOfItsMapsOrRecordsType) {
  Detect_Atlas map;
  LIST3 list = {nullptr, nullptr};
  PlainRule plain(&map, &list, 0);
  EXPECT_EQ(&plain, list.first);
  EXPECT_EQ(&map, plain.map);
  EXPECT_EQ(nullptr, plain.desc);
  ASSERT_NE(nullptr, plain.first_target());
  EXPECT_EQ(nullptr, plain.first_target()->next_target());
  EXPECT_EQ(APPLICATION, first_target_type(plain));
  EXPECT_EQ(map.get_default_filter(APPLICATION), plain.first_target()->filter);

  TestRecord record(nullptr, BUTTON, RECT{0, 0, 10, 10});
  PlainRule from_record(&map, &list, RULE_NOT_LISTED, &record);
  EXPECT_EQ(BUTTON, first_target_type(from_record));
  EXPECT_EQ(&plain, list.last) << "not listed";

  PlainRule bare(&map, &list, RULE_NO_TARGET);
  EXPECT_EQ(nullptr, bare.first_target());

  for (DWORD graphic_flag : {ATLAS_GRAPHIC, ATLAS_UNTRAINED}) {
    Detect_Atlas graphics;
    graphics.flags |= graphic_flag;
    PlainRule rule(&graphics, nullptr, 0);
    EXPECT_EQ(GRAPHIC, first_target_type(rule)) << graphic_flag;
  }
}

TEST(DetectionRules, OverwriteCopiesIntoAnotherMapFindingOrAddingEqualFilters) {
  Detect_Atlas source_map, target_map;
  PlainRule source(&source_map, nullptr, RULE_NO_TARGET);
  NewString(&source.desc, u"OK button");
  for (AREA_TYPE type : {BUTTON, LINK}) {
    auto* target = new DetRuleTarget(&source.targets);
    target->filter = admitting_filter(&source_map, type, {TEXT})->Open();
    NewString(&target->record.tag, u"tag");
  }
  DetectFilter* unnumbered = admitting_filter(&target_map, LINK, {TEXT});
  target_map.next_filter_index = 7;

  PlainRule copy(&target_map, nullptr, 0);
  copy.Overwrite(&source, &target_map);
  EXPECT_EQ(std::u16string(u"OK button"), copy.desc);
  EXPECT_NE(source.desc, copy.desc);
  EXPECT_EQ(7u, target_map.get_default_filter(APPLICATION)->index) << "made for the default target";
  EXPECT_EQ(8u, unnumbered->index) << "the map's own filter was numbered before copying";
  ASSERT_NE(nullptr, copy.first_target());
  DetRuleTarget* second = copy.first_target()->next_target();
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(nullptr, second->next_target()) << "the default target was replaced";
  EXPECT_EQ(&target_map, copy.first_target()->filter->map) << "a copy of BUTTON added";
  EXPECT_EQ(unnumbered, second->filter) << "the equal LINK filter reused";
  EXPECT_EQ(3, filter_count(target_map));  // LINK, APPLICATION default, BUTTON copy
  EXPECT_TRUE(copy.compare_base(&source));
  EXPECT_TRUE(source.compare_base(&copy));

  // A second copy finds every filter already there.
  PlainRule again(&target_map, nullptr, RULE_NO_TARGET);
  again.Overwrite(&source, &target_map);
  EXPECT_EQ(3, filter_count(target_map));
  EXPECT_TRUE(again.compare_base(&copy));

  // Without a map the copy shares the source's filters.
  PlainRule unmapped(nullptr, nullptr, 0);
  unmapped.Overwrite(&source, nullptr);
  EXPECT_EQ(source.first_target()->filter, unmapped.first_target()->filter);
  EXPECT_EQ(2u, source.first_target()->filter->use_count);
}

TEST(DetectionRules, RulesDifferInDescriptionOrTargets) {
  Detect_Atlas map;
  PlainRule a(&map, nullptr, 0), b(&map, nullptr, 0);
  EXPECT_TRUE(a.compare_base(&b));
  NewString(&a.desc, u"one");
  EXPECT_FALSE(a.compare_base(&b));
  NewString(&b.desc, u"one");
  EXPECT_TRUE(a.compare_base(&b));
  b.first_target()->record.confidence = 90;
  EXPECT_FALSE(a.compare_base(&b));
  b.first_target()->record.confidence = 50;
  new DetRuleTarget(&b.targets);
  EXPECT_FALSE(a.compare_base(&b)) << "one target more";
  EXPECT_FALSE(b.compare_base(&a));
}

TEST(DetectionRules, ADeletedRuleClosesItsTargetsFilters) {
  Detect_Atlas map;
  DetectFilter* filter = map.get_default_filter(APPLICATION);
  auto* rule = new PlainRule(&map, nullptr, 0);
  auto* second = new DetRuleTarget(&rule->targets);
  second->filter = filter->Open();
  EXPECT_EQ(2u, filter->use_count);
  delete rule;
  EXPECT_EQ(0u, filter->use_count);
}

}  // namespace

#include "area.h"
#include "wininfo.h"

namespace {

TEST(WindowTitles, SingleAmpersandsGoAndDoubledOnesStayOnce) {
  struct Case {
    const char16_t* title;
    const char16_t* text;
  } cases[] = {{u"&File", u"File"}, {u"A&&B", u"A&B"}, {u"&&&x", u"&x"},
               {u"end&", u"end"},   {u"", u""},         {u"plain", u"plain"}};
  for (const Case& c : cases) {
    std::u16string title = c.title;
    title_without_ampersands(title.data());
    EXPECT_EQ(std::u16string(c.text), std::u16string(title.c_str())) << std::string(title.begin(), title.end());
  }
  title_without_ampersands(nullptr);
}

TEST(WindowRuleForArea, AnAreaOfAPerMapFilterTakesTheRuleOfItsMap) {
  Detect_Atlas base, application;
  application.depth = 1;
  PlainRule own(nullptr), per_map(nullptr);
  WININFO record(nullptr, 2);
  record.rule = &own;
  record.rules_by_map = new DetRule*[2]();
  record.rules_by_map[1] = &per_map;

  DetectFilter* plain = admitting_filter(&application, BUTTON, {TEXT});
  DetectFilter* inherited = admitting_filter(&application, BUTTON, {TEXT});
  inherited->record.flags |= FILTER_FLAG_PER_MAP_RULES;
  DetectFilter* in_base = admitting_filter(&base, BUTTON, {TEXT});
  in_base->record.flags |= FILTER_FLAG_PER_MAP_RULES;
  struct Case {
    const char* what;
    DetectFilter* filter;
    DWORD area_flags;
    DetRule* rule;
    Detect_Atlas* map;
  } cases[] = {
      {"an ordinary filter", plain, 0, &own, nullptr},
      {"a per-map filter", inherited, 0, &per_map, &application},
      {"an area marked as inheriting", plain, AREA_FLAG_INHERITED, &per_map, &application},
      {"the base map's entry, empty", in_base, 0, nullptr, &base},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record.map = &application;
    record.area_rule_map = nullptr;
    Area area(1ul);
    area.filter = c.filter->Open();
    area.flags |= c.area_flags;
    EXPECT_EQ(c.rule, record.rule_for_area(&area));
    EXPECT_EQ(c.map, record.area_rule_map);
    EXPECT_EQ(&application, record.map) << "the record's own map stays";
    close_filter(&area.filter);
  }
}

}  // namespace
