// What the reader makes of particular files: filters and their numbers, targets whose filter
// is missing, context names, the older fields and marks, and the level test of window rules.
#include <functional>
#include <memory>

#include "action.h"
#include "atlas_rule.h"
#include "det_rule.h"
#include "detect_atlas.h"
#include "focus_rule.h"
#include "heap_strings.h"
#include "map_files.h"
#include "map_files_fixture.h"
#include "patterns.h"
#include "sit_detrule.h"
#include "test_mstring.h"

namespace {

using MapHandle = std::unique_ptr<Detect_Atlas>;

class MapFileReading : public MapFileTest {
 protected:
  MapHandle read(const MapBytes& bytes, DWORD kinds = MAP_KIND_DETECTION) {
    write_bytes("Settings/Case.dtp", bytes.bytes());
    return MapHandle(load_detect_atlas_file(u"\\Settings", u"Case.dtp", kinds, 0, nullptr));
  }
};

// A time changed and flags without the changed flag, so that any later change shows.
MapBytes unchanged_map() {
  return MapBytes::detection_map()
      .raw(1628, {1, 0, 0, 0, 0, 0, 0, 1})
      .dword(1102, ATLAS_DETECTION)
      .raw(1721, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
}

MapBytes& named_filter(MapBytes& bytes, unsigned long index, unsigned long stored_type, const char* name) {
  return bytes.section(15).dword(1275, index).wide(1278, name).dword(1276, stored_type).end();
}

DetectFilter* filter_named(Detect_Atlas* map, const WCHAR* name) {
  for (DetectFilter* filter = map->first_filter(); filter != nullptr; filter = filter->next_filter())
    if (compare_string(filter->name, name)) return filter;
  return nullptr;
}

TEST_F(MapFileReading, ARepeatedFilterIndexTakesTheNextOne) {
  MapBytes bytes = unchanged_map().dword(1845, 10);
  named_filter(bytes, 4, stored_index_of_type(EDIT), "first");
  named_filter(bytes, 4, stored_index_of_type(BUTTON), "second");
  MapHandle map = read(bytes.end());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(filter_named(map.get(), u"first")->index, 4u);
  EXPECT_EQ(filter_named(map.get(), u"second")->index, 10u);
  EXPECT_EQ(map->FirstType(APPLICATION)->index, 11u) << "the first filter the read adds";
  // The filters that are never written are made last, with the top indexes.
  EXPECT_EQ(map->FirstType(ROOT)->index, map->next_filter_index - 2);
  EXPECT_EQ(map->FirstType(SCREEN)->index, map->next_filter_index - 1);
  EXPECT_NE(map->flags & ATLAS_CHANGED, 0u);
}

TEST_F(MapFileReading, OlderFilesCountFiltersFromZero) {
  MapBytes bytes = unchanged_map();
  named_filter(bytes, 0, stored_index_of_type(EDIT), "first");
  named_filter(bytes, 1, stored_index_of_type(BUTTON), "second");
  bytes.section(33).section(30).dword(1618, 1).end().end();
  MapHandle map = read(bytes.end());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(filter_named(map.get(), u"first")->index, 1u);
  EXPECT_EQ(filter_named(map.get(), u"second")->index, 2u);
  EXPECT_EQ(map->sit_rules_head->first_target()->filter, filter_named(map.get(), u"second"));
  EXPECT_EQ(map->FirstType(APPLICATION)->index, 3u);
  EXPECT_EQ(map->FirstType(ROOT)->index, map->next_filter_index - 2);
  EXPECT_EQ(map->flags & ATLAS_CHANGED, 0u);
}

TEST_F(MapFileReading, ATargetWithoutItsFilterTakesTheFirstAndTheMapIsChanged) {
  MapBytes bytes = unchanged_map().dword(1845, 4);
  named_filter(bytes, 1, stored_index_of_type(EDIT), "one");
  named_filter(bytes, 2, stored_index_of_type(EDIT), "two");
  named_filter(bytes, 3, stored_index_of_type(EDIT), "three");
  bytes.section(33).section(30).dword(1618, 9).end().end();
  MapHandle map = read(bytes.end());
  ASSERT_NE(map, nullptr);
  DetRuleTarget* target = map->sit_rules_head->first_target();
  ASSERT_NE(target->filter, nullptr);
  EXPECT_TRUE(compare_string(target->filter->name, u"one"));
  EXPECT_EQ(target->filter->use_count, 1u);
  EXPECT_NE(target->record.virtual_object, nullptr) << "a situation rule's target has one";
  EXPECT_NE(map->flags & ATLAS_CHANGED, 0u);
}

TEST_F(MapFileReading, ARootFilterIsReadButNeverWritten) {
  MapBytes bytes = unchanged_map().dword(1845, 3);
  named_filter(bytes, 1, stored_index_of_type(ROOT), "the root");
  named_filter(bytes, 2, stored_index_of_type(EDIT), "an edit");
  MapHandle map = read(bytes.end());
  ASSERT_NE(map, nullptr);
  ASSERT_NE(filter_named(map.get(), u"the root"), nullptr);
  EXPECT_EQ(filter_named(map.get(), u"the root")->record.type, DWORD{ROOT});
  ASSERT_TRUE(write_map(map.get(), u"\\Settings"));
  MapHandle again(load_detect_atlas_file(u"\\Settings", u"Case.dtp", MAP_KIND_DETECTION, 0, nullptr));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(filter_named(again.get(), u"the root"), nullptr);
  EXPECT_NE(filter_named(again.get(), u"an edit"), nullptr);
}

TEST_F(MapFileReading, ContextNamesNeedAnIndexBelow32) {
  MapHandle map = read(unchanged_map()
                           .wide(1625, "before any index")
                           .dword(1626, 32)
                           .wide(1625, "index 32")
                           .dword(1626, 5)
                           .wide(1625, "five")
                           .wide(1625, "index used once")
                           .end());
  ASSERT_NE(map, nullptr);
  for (int i = 0; i < CONTEXT_NAMES; ++i)
    EXPECT_EQ(map->context_names[i] != nullptr, i == 5) << "context " << i;
  EXPECT_TRUE(compare_string(map->context_names[5], u"five"));
}

TEST_F(MapFileReading, AColourRuleCountsTheWordsItHas) {
  MapBytes bytes = unchanged_map();
  bytes.section(15).dword(1275, 1).wide(1278, "colours").dword(1694, 100)
      .block(1695, {1, 0, 0, 0, 2, 0, 0, 0, 3}).end();
  bytes.section(15).dword(1275, 2).wide(1278, "no words").dword(1694, 7).end();
  MapHandle map = read(bytes.end());
  ASSERT_NE(map, nullptr);
  DetectFilter* colours = filter_named(map.get(), u"colours");
  ASSERT_EQ(colours->record.colour_rule.count, 2u);
  DWORD* words;
  memcpy(&words, &colours->record.colour_rule.colours, sizeof words);
  EXPECT_EQ(words[0], 1u);
  EXPECT_EQ(words[1], 2u);
  EXPECT_EQ(filter_named(map.get(), u"no words")->record.colour_rule.count, 0u);
}

TEST_F(MapFileReading, OlderFieldsAndMarksAreConverted) {
  struct Case {
    const char* what;
    MapBytes bytes;
    std::function<void(Detect_Atlas*)> check;
  } cases[] = {
      {"flag 16 is read as the changed flag",
       MapBytes::detection_map().raw(1628, {1, 0, 0, 0, 0, 0, 0, 1}).dword(1102, ATLAS_DETECTION | 16),
       [](Detect_Atlas* map) { EXPECT_EQ(map->flags & (16 | ATLAS_CHANGED), DWORD{ATLAS_CHANGED}); }},
      {"flags without a time changed mark the map changed", MapBytes::detection_map().dword(1102, ATLAS_DETECTION),
       [](Detect_Atlas* map) { EXPECT_NE(map->time_changed.dwHighDateTime, 0u); }},
      {"an own-application rule becomes an identity rule",
       unchanged_map().section(20).dword(1210, 0x80000000).end(),
       [](Detect_Atlas* map) {
         EXPECT_EQ(map->first_atlas_rule()->record.flags, DWORD{RULE_IDENTITY});
         EXPECT_NE(map->flags & ATLAS_CHANGED, 0u);
       }},
      {"1640: a 16-bit code, private use widened",
       unchanged_map().section(33).section(34).section(35).raw(1640, {0x05, 0xE0}).end().end().end(),
       [](Detect_Atlas* map) { EXPECT_EQ(map->sit_rules_head->record.text_test->Get(0)->uc, 0x10005u); }},
      {"1636: the older attribute word",
       unchanged_map().section(33).section(34).section(35).dword(1636, 16 | 32 | 1).end().end().end(),
       [](Detect_Atlas* map) {
         TEST_MCHAR* c = map->sit_rules_head->record.text_test->Get(0);
         EXPECT_EQ(c->weight, 2);
         EXPECT_EQ(c->underline, 3);
         EXPECT_EQ(c->strikethrough, 1);
         EXPECT_EQ(c->italics, 2);
       }},
      {"1620 and 1621: an operation's older attribute word and mask",
       unchanged_map().section(26).dword(1510, 4).section(25).dword(1509, 15).dword(1620, 4).dword(1621, 4).end().end(),
       [](Detect_Atlas* map) {
         Operation* operation = map->first_action()->first_operation();
         EXPECT_EQ(operation->attr.strikethrough, 2);
         EXPECT_EQ(operation->attr.weight, 0xFF);
         EXPECT_EQ(operation->attr.italics, 0xFF);
       }},
      {"an operation of kind 1 with param 32 is dropped",
       unchanged_map().section(26).dword(1510, 4).section(25).dword(1509, 1).dword(1513, 32).end().end(),
       [](Detect_Atlas* map) { EXPECT_EQ(map->first_action()->first_operation(), nullptr); }},
      {"an outline focus rule with flag 1 is dropped, a colour rule kept",
       unchanged_map().section(15).dword(1275, 1).wide(1278, "f").section(21).dword(1417, 1).end()
           .section(23).dword(1495, 1).end().end(),
       [](Detect_Atlas* map) {
         FocusRule* rule = filter_named(map, u"f")->first_focus_rule();
         ASSERT_NE(rule, nullptr);
         EXPECT_EQ(rule->method(), 2u);
         EXPECT_EQ(rule->next_rule(), nullptr);
       }},
      {"a situation rule's type is mapped from its stored index",
       unchanged_map().section(33).dword(1633, stored_index_of_type(LISTBOX)).section(36)
           .dword(1633, 200).end().end(),
       [](Detect_Atlas* map) {
         EXPECT_EQ(map->sit_rules_head->record.type, DWORD{LISTBOX});
         EXPECT_EQ(map->sit_rules_head->first_objrule()->record.type, DWORD{INVALID});
       }},
      {"a filter action given twice is removed once",
       unchanged_map().section(15).dword(1275, 1).wide(1278, "f").section(26).dword(1510, 3).end()
           .section(26).dword(1510, 3).end().end(),
       [](Detect_Atlas* map) {
         Action* action = filter_named(map, u"f")->first_action();
         ASSERT_NE(action, nullptr);
         EXPECT_EQ(action->next_action(), nullptr);
         EXPECT_NE(map->flags & ATLAS_CHANGED, 0u);
       }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapHandle map = read(c.bytes.end());
    ASSERT_NE(map, nullptr);
    c.check(map.get());
  }
}

TEST_F(MapFileReading, WindowRulesKeepOnlyLevelsTheirTypeIsDetectedAt) {
  struct Case {
    unsigned long level;
    AREA_TYPE type;
    bool kept;
  } cases[] = {
      {0, SCREEN, true},       {0, APPLICATION, false}, {1, APPLICATION, true}, {2, APPLICATION, true},
      {4, APPLICATION, true},  {5, APPLICATION, true},  {1, SCREEN, false},     {3, APPLICATION, false},
      {3, EDIT, true},         {6, EDIT, true},         {3, SCREEN, false},
  };
  for (const Case& c : cases) {
    MapBytes bytes = unchanged_map().dword(1845, 2);
    named_filter(bytes, 1, stored_index_of_type(c.type), "target");
    bytes.section(17).section(30).dword(1618, 1).end().narrow(1282, "Kept").dword(1286, c.level).end();
    MapHandle map = read(bytes.end());
    ASSERT_NE(map, nullptr);
    bool kept = window_class_of(static_cast<DetRule*>(map->get_rule_head(RULE_TYPE_WINDOW, 0)->first)) == "Kept";
    EXPECT_EQ(kept, c.kept) << "level " << c.level << ", type " << c.type;
  }
  // A rule without a target is kept; its 8-bit class name without a wide one marks the map.
  MapHandle map = read(unchanged_map().section(17).narrow(1282, "Kept").dword(1286, 0).end().end());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(window_rule_count(map.get()), 1);
  EXPECT_NE(map->flags & ATLAS_CHANGED, 0u);
}

TEST_F(MapFileReading, AGraphicMapIsReadOnlyWhenAskedForAndIsNotCompleted) {
  MapBytes bytes = MapBytes().dword(1723, 2).section(39).dword(1102, ATLAS_DETECTION | ATLAS_GRAPHIC)
                       .section(29).dword(1632, 4).end().end();
  EXPECT_EQ(read(bytes), nullptr);
  MapHandle map = read(bytes, MAP_KIND_GRAPHIC);
  ASSERT_NE(map, nullptr);
  EXPECT_NE(map->graphic_rules_head, nullptr);
  EXPECT_EQ(map->first_filter(), nullptr) << "no default filters";
  EXPECT_EQ(map->settings.guid.Data1, 0u) << "no identity";
}

TEST_F(MapFileReading, AnExistingMapIsReplacedOnlyByANewerFile) {
  write_bytes("Settings/Case.dtp",
              MapBytes::detection_map()
                  .raw(1628, {0, 0, 0, 0, 1, 0, 0, 0})
                  .dword(1102, ATLAS_DETECTION)
                  .raw(1721, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
                  .end()
                  .bytes());
  Detect_Atlas existing;
  for (DWORD high : {0u, 1u, 2u}) {
    existing.time_of_default = {0, high};
    MapHandle map(load_detect_atlas_file(u"\\Settings", u"Case.dtp", MAP_KIND_DETECTION, 0, &existing));
    EXPECT_EQ(map != nullptr, high == 0) << high;
  }
  MapHandle defaults(load_detect_atlas_file(u"\\Settings", u"Case.dtp", MAP_KIND_DETECTION, 1, nullptr));
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(CompareFileTime(&defaults->time_of_default, &defaults->time_changed), 0);
}

}  // namespace
