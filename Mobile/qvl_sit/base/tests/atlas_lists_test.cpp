// The map lists and base chains: which list a map joins, linking by GUID before name, the
// refused second link of two maps naming each other, depths and the greatest depth, deleting
// a base, taking over another map's content, and removing an application from every map.
#include "atlas_test_support.h"
#include "det_rule.h"
#include "detection_lock.h"
#include "detect_filter.h"
#include "tests/test_focus_rule.h"

namespace {

using MapLists = MapListTest;

GUID guid_of(DWORD first_part) { return {first_part, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}; }

Detect_Atlas* listed_map(const WCHAR* name, DWORD guid_part = 0, const WCHAR* base_name = nullptr,
                         DWORD base_guid_part = 0) {
  Detect_Atlas* map = make_map(name);
  if (guid_part != 0) map->settings.guid = guid_of(guid_part);
  if (base_guid_part != 0) map->settings.base_guid = guid_of(base_guid_part);
  SetString(&map->base_map_name, base_name);
  map->add();
  return map;
}

TEST_F(MapLists, EachMapJoinsTheListOfItsKind) {
  Detect_Atlas* detection = listed_map(u"Calc");
  Detect_Atlas* graphic = make_map(u"Pictures", ATLAS_GRAPHIC);
  graphic->add();
  Detect_Atlas* untrained = make_map(u"Unknown pictures", ATLAS_UNTRAINED);
  untrained->add();
  EXPECT_EQ(detection, first_detect_atlas());
  EXPECT_EQ(graphic, first_gfx_atlas());
  EXPECT_EQ(untrained, first_untrained_gfx_atlas());
  EXPECT_EQ(nullptr, detection->next);
  EXPECT_EQ(1, delete_atlas_list());
  EXPECT_EQ(nullptr, detect_atlas_head);
  EXPECT_EQ(nullptr, gfx_atlas_head);
  EXPECT_EQ(nullptr, untrained_gfx_head);
}

TEST_F(MapLists, ABaseGuidIsFollowedBeforeTheBaseName) {
  Detect_Atlas* by_name = listed_map(u"Shared", 0x100);
  Detect_Atlas* by_guid = listed_map(u"Other", 0x200);
  Detect_Atlas* map = make_map(u"Calc");
  SetString(&map->base_map_name, u"Shared");
  map->settings.base_guid = guid_of(0x200);
  map->flags &= ~ATLAS_CHANGED;
  map->add();
  EXPECT_EQ(by_guid, map->base_map);
  EXPECT_EQ(std::u16string(u"Other"), std::u16string(map->base_map_name)) << "the name follows";
  EXPECT_NE(0u, map->flags & ATLAS_CHANGED);
  EXPECT_EQ(nullptr, by_name->base_map);
}

TEST_F(MapLists, ABaseFoundByNameGivesItsGuid) {
  Detect_Atlas* base = listed_map(u"Shared", 0x100);
  Detect_Atlas* map = listed_map(u"Calc", 0x300, u"Shared");
  EXPECT_EQ(base, map->base_map);
  EXPECT_EQ(0x100u, map->settings.base_guid.Data1);
  Detect_Atlas* case_differs = listed_map(u"Notes", 0x400, u"shared");
  EXPECT_EQ(nullptr, case_differs->base_map) << "names compare with case";
}

TEST_F(MapLists, ABaseAddedLaterIsLinkedToTheMapsThatNameIt) {
  Detect_Atlas* map = listed_map(u"Calc", 0x300, nullptr, 0x100);
  EXPECT_EQ(nullptr, map->base_map);
  Detect_Atlas* base = listed_map(u"Shared", 0x100);
  EXPECT_EQ(base, map->base_map);
  EXPECT_EQ(1u, map->depth);
}

TEST_F(MapLists, TwoMapsNamingEachOtherLinkOnce) {
  Detect_Atlas* first = listed_map(u"A", 0, u"B");
  Detect_Atlas* second = listed_map(u"B", 0, u"A");
  EXPECT_EQ(first, second->base_map);
  EXPECT_EQ(nullptr, first->base_map) << "the second link would close a cycle";
  EXPECT_EQ(1, base_circle(second, first));
  EXPECT_EQ(0, base_circle(first, second));
  first->update();
  EXPECT_EQ(nullptr, first->base_map);
  EXPECT_EQ(first, second->base_map);
}

TEST_F(MapLists, DepthsFollowTheChainsAndTheGreatestDepthNeverShrinks) {
  DWORD before = greatest_atlas_depth;
  Detect_Atlas* top = listed_map(u"Top", 0x1);
  Detect_Atlas* middle = listed_map(u"Middle", 0x2, u"Top");
  Detect_Atlas* bottom = listed_map(u"Bottom", 0x3, u"Middle");
  Detect_Atlas* bottom2 = listed_map(u"Bottom2", 0x4, u"Bottom");
  EXPECT_EQ(0u, top->depth);
  EXPECT_EQ(1u, middle->depth);
  EXPECT_EQ(2u, bottom->depth);
  EXPECT_EQ(3u, bottom2->depth);
  EXPECT_EQ(std::max<DWORD>(before, 3), greatest_atlas_depth);
  EXPECT_EQ(greatest_atlas_depth, longest_map_chain());

  delete middle;
  EXPECT_EQ(nullptr, bottom->base_map) << "a deleted base leaves no dangling link";
  bottom->update();
  EXPECT_EQ(0u, bottom->depth);
  EXPECT_EQ(1u, bottom2->depth);
  EXPECT_EQ(std::max<DWORD>(before, 3), greatest_atlas_depth);
}

TEST_F(MapLists, OverwriteTakesRulesFiltersActionsContextsAndRelinks) {
  Detect_Atlas* base = listed_map(u"Shared", 0x100);
  std::unique_ptr<Detect_Atlas> source(make_map(u"Source"));
  SetString(&source->base_map_name, u"Shared");
  SetString(&source->context_names[5], u"toolbar");
  source->settings.min_height = 9;
  wcscpy(source->file_name, u"Source.dtp");
  ApplicHandle application = make_application("\\windows\\calc.exe");
  new AtlasRule(application.get(), source.get());
  DetectFilter* filter = source->get_default_filter(BUTTON);
  filter->index = 3;
  new TestFocusRule(filter);
  DetRule* window_rule = source->new_empty_rule(RULE_TYPE_WINDOW, 0);
  ASSERT_NE(nullptr, window_rule);
  window_rule->add_to_tail(source->get_rule_head(RULE_TYPE_WINDOW, 0));
  SetString(&window_rule->desc, u"main window");
  auto* action = new Action(&source->actions_head, &source->actions_tail);
  action->record.id = 42;
  source->next_filter_index = 7;
  source->flags = ATLAS_DETECTION | ATLAS_WRITTEN_TO_MAKER;

  Detect_Atlas* target = listed_map(u"Target");
  target->get_default_filter(EDIT);
  DetRule* own_rule = target->new_empty_rule(RULE_TYPE_WINDOW, 0);
  own_rule->add_to_tail(target->get_rule_head(RULE_TYPE_WINDOW, 0));
  target->Overwrite(source.get());
  EXPECT_EQ(std::u16string(u"Source"), std::u16string(target->name));
  EXPECT_EQ(std::u16string(u"Source.dtp"), std::u16string(target->file_name));
  EXPECT_EQ(DWORD(ATLAS_DETECTION | ATLAS_WRITTEN_TO_MAKER | ATLAS_CHANGED), target->flags);
  EXPECT_EQ(9, target->settings.min_height);
  EXPECT_EQ(std::u16string(u"toolbar"), std::u16string(target->context_names[5]));
  EXPECT_NE(source->context_names[5], target->context_names[5]);
  EXPECT_EQ(1, rule_count(target));
  EXPECT_EQ(1, target->first_atlas_rule()->compare(source->first_atlas_rule()));
  EXPECT_EQ(target, target->first_atlas_rule()->map);
  DetectFilter* button = target->FirstType(BUTTON);
  ASSERT_NE(nullptr, button);
  EXPECT_NE(filter, button);
  EXPECT_EQ(1, button->compare(filter));
  EXPECT_EQ(3u, button->index);
  EXPECT_EQ(target, button->map);
  EXPECT_EQ(nullptr, target->FirstType(EDIT)) << "the own filters are gone";
  EXPECT_EQ(7u, target->next_filter_index);
  ASSERT_NE(nullptr, target->action_table[42]);
  EXPECT_NE(action, target->action_table[42]);
  EXPECT_EQ(base, target->base_map) << "update linked the base";
  LIST3* window_rules = target->get_rule_head(RULE_TYPE_WINDOW, 0);
  ASSERT_NE(nullptr, window_rules->first);
  EXPECT_EQ(window_rules->first, window_rules->last) << "the own rule is gone";
  auto* copied_rule = static_cast<DetRule*>(window_rules->first);
  EXPECT_NE(window_rule, copied_rule);
  EXPECT_EQ(target, copied_rule->map);
  EXPECT_EQ(1, copied_rule->compare(window_rule));
  ASSERT_NE(nullptr, copied_rule->first_target());
  EXPECT_EQ(target, copied_rule->first_target()->filter->map) << "its target uses the map's filter";
  EXPECT_EQ(target, base->next) << "it keeps its place in the list";
}

TEST_F(MapLists, ACopyIsInNoListAndCountsAsChanged) {
  Detect_Atlas* map = listed_map(u"Calc");
  map->flags &= ~ATLAS_CHANGED;
  std::unique_ptr<Atlas> copy(map->copy());
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(nullptr, copy->head_address);
  EXPECT_EQ(map->flags | ATLAS_CHANGED, copy->flags);
  EXPECT_EQ(std::u16string(u"Calc"), std::u16string(copy->name));
  EXPECT_EQ(map, first_detect_atlas());
  EXPECT_EQ(nullptr, map->next);
}

TEST_F(MapLists, AFilterAnAreaHoldsOpenOutlivesItsDeletedMap) {
  test_rules_destroyed = 0;
  Detect_Atlas* map = listed_map(u"Calc");
  DetectFilter* filter = map->get_default_filter(BUTTON);
  new TestFocusRule(filter);
  DetectFilter* held_by_area = filter->Open();
  delete map;
  EXPECT_EQ(nullptr, detect_atlas_head);
  EXPECT_EQ(nullptr, held_by_area->map);
  EXPECT_EQ(0, test_rules_destroyed);
  close_filter(&held_by_area);
  EXPECT_EQ(1, test_rules_destroyed) << "freed when the area closes it";
}

TEST_F(MapLists, AnApplicationIsRemovedFromEveryMapThatNamesIt) {
  ApplicHandle calc = make_application("\\windows\\calc.exe");
  ApplicHandle notes = make_application("\\windows\\notes.exe");
  Detect_Atlas* first = listed_map(u"First");
  Detect_Atlas* second = listed_map(u"Second");
  new AtlasRule(calc.get(), first);
  new AtlasRule(notes.get(), first);
  new AtlasRule(calc.get(), second);
  auto* range = new AtlasRule(second);
  range->record.flags = RULE_VERSION_RANGE;  // matches calc in detail, not by identity
  range->record.Max.VerMS = 0xFFFFFFFF;

  remove_from_all(calc.get(), first_detect_atlas());
  ASSERT_EQ(1, rule_count(first));
  EXPECT_STREQ("notes.exe", first->first_atlas_rule()->record.path);
  ASSERT_EQ(1, rule_count(second));
  EXPECT_EQ(range, second->first_atlas_rule());
  remove_from_all(static_cast<Applic*>(nullptr), first_detect_atlas());
  EXPECT_EQ(1, rule_count(first));
}

TEST_F(MapLists, AddingOverwritingAndDeletingGiveBackTheDetectionLock) {
  ASSERT_EQ(0, open_detect_lock(0));
  Detect_Atlas* map = listed_map(u"Calc");
  std::unique_ptr<Detect_Atlas> other(make_map(u"Other"));
  map->Overwrite(other.get());
  delete map;
  EXPECT_EQ(0u, detect_lock_other_count());
  detect_lock();
  EXPECT_EQ(1u, detect_lock_other_count()) << "the lock is still usable";
  detect_unlock();
  close_detect_lock();
}

}  // namespace
