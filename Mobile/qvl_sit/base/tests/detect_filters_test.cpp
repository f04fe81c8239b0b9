// Detection filters and the filter part of a detection map: the type restrictions, record
// equality with colour words, copying with actions and focus rules, the life of a filter that
// is deleted while open, and the default filters of a map.
#include <gtest/gtest.h>

#include <string.h>

#include "action.h"
#include "area_types.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "focus_rule.h"
#include "heap_strings.h"
#include "patterns.h"
#include "tagged_file_test_support.h"
#include "tests/test_focus_rule.h"

namespace {

int filter_count(const Detect_Atlas& map) {
  int count = 0;
  for (DetectFilter* f = map.first_filter(); f != nullptr; f = f->next_filter()) ++count;
  return count;
}

void set_colours(DETECTFILTERCP& record, std::initializer_list<DWORD> words) {
  auto* array = new DWORD[words.size()];
  int i = 0;
  for (DWORD word : words) array[i++] = word;
  record.colour_rule.count = static_cast<DWORD>(words.size());
  memcpy(&record.colour_rule.colours, &array, sizeof array);
}

DWORD* colours_of(const DETECTFILTERCP& record) {
  DWORD* words;
  memcpy(&words, &record.colour_rule.colours, sizeof words);
  return words;
}

class DetectFilters : public TaggedFileTest {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
  void SetUp() override { test_rules_destroyed = 0; }
};

TEST_F(DetectFilters, TheRecordTableLaysOutTheRecord) {
  EXPECT_EQ(SetupStructure(detectfiltercp_lines, 19), int(sizeof(DETECTFILTERCP)));
  EXPECT_EQ(detectfiltercp_lines[16].offset, offsetof(DETECTFILTERCP, colour_rule));
  EXPECT_EQ(sizeof(DetectFilter), 120u) << "fills the filter pool's block";
  const DETECTFILTERCP& d = DETECTFILTERCP_defaults;
  EXPECT_EQ(d.detector, 0x17u);
  EXPECT_EQ(d.label, 0xFFFFu);
  EXPECT_EQ(d.normal_colours_use_parent, 1);
  EXPECT_EQ(d.filt[DETECTOR_AREA].x[1], 0xFFFFFFFFu);
}

TEST_F(DetectFilters, TypesAreRestrictedToWhatTheTypeAllows) {
  const TYPE_FILTER everything = {{0xFFFFFFFF, 0xFFFFFFFF}};
  struct Case {
    const char* what;
    AREA_TYPE type;
    DWORD detector;
    DWORD expected_detector, expected_flags, expected_label;
    TYPE_FILTER expected_window_types;
  };
  const Case cases[] = {
      {"document detector sets flags 4", BUTTON, 0x0F, 0x1F, 4, 0x0,
       area_data[BUTTON].allowed_children},
      {"a container gets every type back", CONTAINER, 0x17, 0x17, 0, 0xFFFF, everything},
      {"text holds nothing", TEXT, 0x01, 0x11, 0, 0x0, zero_filt},
      {"label bits kept with flags 0x800", MENU, 0x17, 0x17, 0, 0x3,
       area_data[MENU].allowed_children},
      {"label bits cleared without", TABCTR, 0x17, 0x17, 0, 0x0,
       area_data[TABCTR].allowed_children},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DetectFilter filter(nullptr);
    filter.record.type = c.type;
    filter.record.detector = c.detector;
    filter.record.label = area_data[c.type].filter_label;
    filter.restrict_types();
    EXPECT_EQ(filter.record.detector, c.expected_detector);
    EXPECT_EQ(filter.record.flags, c.expected_flags);
    EXPECT_EQ(filter.record.label, c.expected_label);
    for (int detector : {DETECTOR_WIN, DETECTOR_MSAA, DETECTOR_SHAPE})
      EXPECT_TRUE(equal_type_filter(&filter.record.filt[detector], &c.expected_window_types));
    EXPECT_TRUE(equal_type_filter(&filter.record.filt[DETECTOR_AREA], &everything))
        << "the area detector's types are left alone";
  }
}

TEST_F(DetectFilters, ATypeFromADamagedRecordReadsAsInvalid) {
  DetectFilter filter(nullptr);
  filter.record.type = 5000;
  filter.restrict_types();
  EXPECT_TRUE(equal_type_filter(&filter.record.filt[DETECTOR_WIN], &zero_filt));
}

TEST_F(DetectFilters, RecordsCompareColourWordsNotTheirArrays) {
  DetectFilter a(nullptr), b(nullptr);
  EXPECT_TRUE(compare_filter_records(&a.record, &b.record));
  set_colours(a.record, {0xFF0000, 0x00FF00});
  EXPECT_FALSE(compare_filter_records(&a.record, &b.record));
  set_colours(b.record, {0xFF0000, 0x00FF00});
  EXPECT_NE(colours_of(a.record), colours_of(b.record));
  EXPECT_TRUE(compare_filter_records(&a.record, &b.record));
  colours_of(b.record)[1] = 0x0000FF;
  EXPECT_FALSE(compare_filter_records(&a.record, &b.record));
  colours_of(b.record)[1] = 0x00FF00;
  b.record.colour_rule.count = 1;
  EXPECT_FALSE(compare_filter_records(&a.record, &b.record)) << "counts must be equal";
  b.record.colour_rule.count = 2;
  b.record.dom = 1;
  EXPECT_FALSE(compare_filter_records(&a.record, &b.record));
}

TEST_F(DetectFilters, ACopyTakesEverythingAndSharesNoColours) {
  Detect_Atlas map;
  auto* source = new DetectFilter(LISTBOX, u"Lists", &map);
  source->index = 7;
  set_colours(source->record, {1, 2, 3});
  auto* action = new Action(&source->actions_head, &source->actions_tail);
  action->record.id = 44;
  NewString(&action->name, u"next");  // a copy of a null name is empty, which compares unequal
  new TestFocusRule(source, 9);
  DetectFilter* copy = source->copy(&map);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->index, 7u);
  EXPECT_NE(colours_of(copy->record), colours_of(source->record));
  EXPECT_TRUE(source->compare(copy));
  EXPECT_EQ(map.find_DetectFilter(copy), source) << "the first equal filter";
  ASSERT_NE(copy->first_focus_rule(), nullptr);
  TestFocusRule probe(nullptr, 9);
  EXPECT_EQ(copy->find_FocusRule(&probe), copy->first_focus_rule());
  probe.word = 8;
  EXPECT_EQ(copy->find_FocusRule(&probe), nullptr);
  static_cast<TestFocusRule*>(copy->first_focus_rule())->status.confidence = 90;
  EXPECT_FALSE(source->compare(copy)) << "focus rules take part";
  EXPECT_FALSE(source->compare(nullptr));
  EXPECT_EQ(copy->first_action()->record.id, 44u);
}

TEST_F(DetectFilters, FiltersOfOneTypeAreFoundBothWays) {
  Detect_Atlas map;
  auto* first = new DetectFilter(EDIT, u"a", &map);
  new DetectFilter(TEXT, u"b", &map);
  auto* third = new DetectFilter(EDIT, u"c", &map);
  EXPECT_EQ(first->NextType(), third);
  EXPECT_EQ(third->PrevType(), first);
  EXPECT_EQ(third->NextType(), nullptr);
  EXPECT_EQ(map.FirstType(EDIT), first);
  EXPECT_EQ(map.FirstType(TABLE), nullptr);
}

TEST_F(DetectFilters, AFilterDeletedWhileOpenLivesUntilItsLastClose) {
  auto* map = new Detect_Atlas;
  DetectFilter* filter = map->get_default_filter(BUTTON);
  new TestFocusRule(filter);
  DetectFilter* held_by_area = filter->Open();
  DetectFilter* held_by_other = filter->Open();
  delete_filter(filter);
  EXPECT_EQ(filter_count(*map), 0) << "it left the map";
  EXPECT_EQ(filter->map, nullptr);
  EXPECT_EQ(map->get_default_filter(BUTTON) == filter, false) << "and its cache entry";
  close_filter(&held_by_area);
  EXPECT_EQ(held_by_area, nullptr);
  EXPECT_EQ(test_rules_destroyed, 0);
  close_filter(&held_by_other);
  EXPECT_EQ(test_rules_destroyed, 1) << "freed at the last close";
  delete map;
}

TEST_F(DetectFilters, ClosingAFilterOfAMapNeverFreesIt) {
  Detect_Atlas map;
  DetectFilter* filter = map.get_default_filter(TEXT);
  new TestFocusRule(filter);
  DetectFilter* held = filter->Open();
  close_filter(&held);
  close_filter(&held);  // a cleared pointer is ignored
  DetectFilter* again = filter;
  close_filter(&again);  // the count does not go below 0
  EXPECT_EQ(filter->use_count, 0u);
  EXPECT_EQ(test_rules_destroyed, 0);
  EXPECT_EQ(filter_count(map), 1);
}

TEST_F(DetectFilters, TheDefaultFilterIsMadeOnceAndNumbered) {
  Detect_Atlas map;
  map.next_filter_index = 4;
  DetectFilter* filter = map.get_default_filter(TREE);
  ASSERT_NE(filter, nullptr);
  EXPECT_TRUE(compare_string(filter->name, u"Default Filter"));
  EXPECT_EQ(filter->index, 4u);
  EXPECT_EQ(map.next_filter_index, 5u);
  EXPECT_EQ(map.get_default_filter(TREE), filter);
  EXPECT_EQ(map.next_filter_index, 5u);
  EXPECT_EQ(filter_count(map), 1);
  EXPECT_EQ(filter->record.label, 0x3u) << "from the type table";
  EXPECT_EQ(map.get_default_filter(ROOT)->record.detector, 0x11u);
  EXPECT_EQ(map.get_default_filter(NUM_TYPES), nullptr);
  EXPECT_EQ(map.get_default_filter(static_cast<AREA_TYPE>(-1)), nullptr);
}

TEST_F(DetectFilters, AMapsOwnFilterOfTheTypeServesAsItsDefault) {
  Detect_Atlas map;
  auto* own = new DetectFilter(DIALOG, u"Dialogs", &map);
  EXPECT_EQ(map.get_default_filter(DIALOG), own);
  EXPECT_EQ(map.next_filter_index, 0u);
}

TEST_F(DetectFilters, ANewMapHasTheSettingsDefaultsAndEveryKnownType) {
  Detect_Atlas map;
  EXPECT_EQ(map.flags, DWORD(ATLAS_CHANGED | ATLAS_DETECTION));
  EXPECT_EQ(map.settings.detect_old_menubar, 1);
  EXPECT_EQ(map.settings.min_height, 5);
  EXPECT_EQ(map.settings.vgroup_scan[0], 12u);
  EXPECT_EQ(map.settings.vgroup_scan[VGROUP_SCAN_BUTTON], 15u);
  EXPECT_EQ(map.settings.base_flags, 0xFu);
  EXPECT_TRUE(equal_type_filter(&map.settings.all_types, &all_area_types));
  EXPECT_TRUE(compare_string(map.version_text, u"V1"));
  EXPECT_EQ(map.file_version, 1u);
}

TEST_F(DetectFilters, AFocusRuleStartsWithConfidence10AndSavesItsStatus) {
  SetupStructure(focusrule_lines, 2);
  TestFocusRule rule(nullptr);
  EXPECT_EQ(rule.status.flags, 0u);
  EXPECT_EQ(rule.status.confidence, 10u);
  TestFocusRule other(nullptr);
  other.status = {0x9, 55};
  EXPECT_FALSE(rule.compare_focusrule(&other));
  rule.Overwrite(&other);
  EXPECT_TRUE(rule.compare_focusrule(&other));
  EXPECT_EQ(rule.FocusRule::compare(static_cast<OSMColourRule*>(nullptr)), 0)
      << "the base answers no to every family";
  void* file = FastOpenFileWrite(u"\\rule.atl", 1);
  rule.Save(file);
  ASSERT_EQ(FastCloseFileWrite(file), 1);
  EXPECT_EQ(hex_of(read_bytes("rule.atl")), "88 05 04 09 00 00 00 AA 06 04 37 00 00 00");
}

}  // namespace
