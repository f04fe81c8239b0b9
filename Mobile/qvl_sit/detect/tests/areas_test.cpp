// Areas: construction from a model, copies and what they share, the extra record's count,
// the reader's own areas, the flag names, the tree questions and the dialog data of the window
// that holds an area.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "area.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "heap_strings.h"
#include "mstring.h"
#include "patterns.h"
#include "tests/counted_allocations.h"
#include "tests/test_focus_rule.h"

namespace {

int holds = 0, releases = 0;
void count_hold(Applic*) { ++holds; }
void count_release(Applic*) { ++releases; }
const APPLIC_REFERENCES counting_references = {count_hold, count_release};
Applic* const some_application = reinterpret_cast<Applic*>(0x1000);

class Areas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
  void SetUp() override {
    holds = releases = 0;
    set_applic_references(&counting_references);
  }
  void TearDown() override { set_applic_references(nullptr); }
};

TEST_F(Areas, ANewAreaHasTheDefaults) {
  Area area(3ul);
  EXPECT_EQ(area.type, INVALID);
  EXPECT_EQ(area.type_info, &area_data[INVALID]);
  EXPECT_EQ(area.visibility, 1u);
  EXPECT_EQ(area.window_exact, 1u);
  EXPECT_EQ(area.detector, 4u);
  EXPECT_EQ(area.value_struct[0], 0xFE000000u);
  EXPECT_EQ(area.help_prompt_offset, -1);
  ASSERT_EQ(area.context_count, 3u);
  EXPECT_EQ(area.context_words[2], 0u);
  EXPECT_EQ(sizeof(Area), 436u) << "fills the area pool's block";
}

TEST_F(Areas, SettingATypeAddsItsDefaultFlagsAndClearsNone) {
  Area area(0ul);
  area.flags = 0x1;
  area.SetType(SCROLL);
  EXPECT_EQ(area.type_info, &area_data[SCROLL]);
  EXPECT_EQ(area.flags, 0x1u | 0x1000200u);
  area.SetType(TEXT);
  EXPECT_EQ(area.flags, 0x1u | 0x1000200u);
}

TEST_F(Areas, AnAreaFromAModelTakesOnlyTheInheritedBitsTheInputStateAndTheContext) {
  Area model(2ul);
  model.flags = 0x40000 | 0x1;
  model.flags2 = 0x40000 | 0x10;
  model.states[static_cast<int>(AREA_STATE::ime_on_top)] = 1;
  model.states[static_cast<int>(AREA_STATE::checked)] = 2;
  model.context_words[1] = 0x55;
  Area area(&model);
  EXPECT_EQ(area.flags, 0x40000u);
  EXPECT_EQ(area.flags2, 0x40000u);
  EXPECT_EQ(area.states[static_cast<int>(AREA_STATE::ime_on_top)], 1);
  EXPECT_EQ(area.states[static_cast<int>(AREA_STATE::checked)], 0);
  ASSERT_EQ(area.context_count, 2u);
  EXPECT_NE(area.context_words, model.context_words);
  EXPECT_EQ(area.context_words[1], 0x55u);
}

TEST_F(Areas, ACopySharesReferencesButNotTextsOrTheExtraRecord) {
  Detect_Atlas map;
  DetectFilter* filter = map.get_default_filter(BUTTON)->Open();
  Area parent(0ul);
  parent.flags2 = 0x40000;
  auto* source = new Area(1ul);
  source->SetType(BUTTON);
  source->filter = filter;
  source->application = some_application;
  source->flags2 = 0x10 | 0x80;
  source->monitor_action = 7;
  source->confidence = 60;
  source->states[static_cast<int>(AREA_STATE::button)] = 3;
  NewString(&source->label, u"OK");
  source->text = new MSTRING(0);
  source->extra = new AreaExtra(4, 5, const_cast<WCHAR*>(u"a"), nullptr);
  RECT r = {1, 2, 30, 40};
  copy_loc(&source->loc, &r);

  auto* copy = new Area(source, &parent);
  EXPECT_EQ(copy->parent, &parent);
  EXPECT_EQ(copy->text, nullptr);
  EXPECT_EQ(copy->tag, nullptr);
  EXPECT_NE(copy->label, source->label);
  EXPECT_TRUE(compare_string(copy->label, u"OK"));
  EXPECT_EQ(copy->flags2, 0x10u | 0x40000u) << "action bits and the parent's inherited bit";
  EXPECT_EQ(copy->filter, filter);
  EXPECT_EQ(filter->use_count, 2u);
  EXPECT_EQ(holds, 1);
  EXPECT_EQ(copy->states[static_cast<int>(AREA_STATE::button)], 3);
  EXPECT_EQ(copy->loc.rectangle.right, 30);
  ASSERT_NE(copy->extra, nullptr);
  EXPECT_NE(copy->extra, source->extra);
  EXPECT_EQ(copy->extra->count, 1u);
  EXPECT_EQ(copy->extra->constructor_values[1], 5);
  EXPECT_NE(copy->extra->constructor_texts[0], source->extra->constructor_texts[0]);

  delete source;
  EXPECT_EQ(filter->use_count, 1u);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(copy->extra->constructor_values[0], 4) << "the copy's record outlives the source";
  delete copy;  // unlinks itself from the parent
  EXPECT_EQ(parent.first_child, nullptr);
  EXPECT_EQ(filter->use_count, 0u);
}

TEST_F(Areas, AFilterDeletedFromItsMapWhileAnAreaHoldsItGoesWithTheArea) {
  test_rules_destroyed = 0;
  auto* map = new Detect_Atlas;
  DetectFilter* filter = map->get_default_filter(EDIT);
  new TestFocusRule(filter);
  auto* area = new Area(0ul);
  area->filter = filter->Open();
  delete_filter(filter);
  EXPECT_EQ(map->first_filter(), nullptr);
  EXPECT_EQ(test_rules_destroyed, 0) << "still held by the area";
  delete map;
  EXPECT_EQ(area->filter->map, nullptr);
  delete area;
  EXPECT_EQ(test_rules_destroyed, 1) << "freed when the area closed it";
}

TEST_F(Areas, ASharedExtraRecordIsFreedWithItsLastArea) {
  auto* first = new Area(0ul);
  auto* second = new Area(0ul);
  first->extra_pos(12, -3);
  EXPECT_EQ(first->flags & 0x900000u, 0x900000u);
  second->extra = first->extra;
  second->extra->count = 2;
  long before = live_allocations();
  delete first;
  EXPECT_EQ(live_allocations(), before);
  EXPECT_EQ(second->extra->count, 1u);
  EXPECT_EQ(second->extra->extra_position[0], 12);
  delete second;
  EXPECT_EQ(live_allocations(), before - 1) << "the extra record went with the last area";
}

TEST_F(Areas, TheReadersOwnAreasNeitherCloseTheirFilterNorReleaseTheirApplication) {
  Detect_Atlas map;
  DetectFilter* filter = map.get_default_filter(LISTVIEW)->Open();
  Area model(0ul);
  Area* area = new_Area(&model);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->flags2 & 0x120000u, 0x120000u);
  area->filter = filter;
  area->application = some_application;
  delete_Area(&area);
  EXPECT_EQ(area, nullptr);
  EXPECT_EQ(filter->use_count, 1u);
  EXPECT_EQ(releases, 0);
  delete_Area(&area);  // a null pointer is left alone
  close_filter(&filter);
}

TEST_F(Areas, TypeQuestionsWalkAncestorsOrSiblings) {
  Area root(0ul);
  root.SetType(DIALOG);
  auto* list = new Area(0ul);
  list->add_to_tail(&root);
  list->SetType(LISTBOX);
  auto* item = new Area(0ul);
  item->add_to_tail(list);
  item->SetType(ITEM);
  auto* button = new Area(0ul);
  button->add_to_tail(&root);
  button->SetType(BUTTON);
  EXPECT_EQ(item->in_area(DIALOG), 1);
  EXPECT_EQ(item->in_area(ITEM), 1);
  EXPECT_EQ(list->in_area(ITEM), 0);
  EXPECT_EQ(Area::in_area(nullptr, DIALOG), 0);
  EXPECT_EQ(Area::find_type(nullptr, DIALOG), nullptr);
  EXPECT_EQ(list->find_type(BUTTON), button);
  EXPECT_EQ(list->find_type(LISTBOX), list);
  EXPECT_EQ(button->find_type(LISTBOX), nullptr);
}

TEST_F(Areas, FlagNamesFollowBitOrder) {
  EXPECT_STREQ(flags_desc(0, 0), "");
  EXPECT_STREQ(flags_desc(1, 4), "Vis PartV ");
  EXPECT_STREQ(flags_desc(0xFC000000, 0), "") << "bits 26-31 have no names";
  EXPECT_STREQ(flags_desc(0x100000, 0x800000), "Scr ScrleD ");
  std::string all = flags_desc(0xFFFFFFFF, 0);
  EXPECT_EQ(all.rfind("IgBrS "), all.size() - 6);
  EXPECT_LT(all.size(), 192u);
}

DWORD WINAPI describe_other_flags(LPVOID) {
  return std::string(flags_desc(0x2, 0)) == "Incis " ? 1 : 0;
}

TEST_F(Areas, EachThreadHasItsOwnFlagText) {
  const char* mine = flags_desc(1, 4);
  HANDLE thread = CreateThread(nullptr, 0, describe_other_flags, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 30000), DWORD(WAIT_OBJECT_0));
  DWORD described = 0;
  GetExitCodeThread(thread, &described);
  CloseHandle(thread);
  EXPECT_EQ(described, 1u);
  EXPECT_STREQ(mine, "Vis PartV ") << "the other thread did not overwrite this thread's text";
}

// A window tree of the window detector, seen through the access it installs.
struct FakeWindow {
  location where;
  FakeWindow* child;
  FakeWindow* sibling;
  DIALOG_DATA data;
};
FakeWindow* fake(WININFO* record) { return reinterpret_cast<FakeWindow*>(record); }
WININFO* record_of(FakeWindow* window) { return reinterpret_cast<WININFO*>(window); }
const WINDOW_RECORD_ACCESS fake_access = {
    [](WININFO* r) -> const location* { return &fake(r)->where; },
    [](WININFO* r) { return record_of(fake(r)->child); },
    [](WININFO* r) { return record_of(fake(r)->sibling); },
    [](WININFO* r, DIALOG_DATA* data) { *data = fake(r)->data; },
};

TEST_F(Areas, DialogDataComeFromTheWindowThatHoldsTheArea) {
  FakeWindow control = {{{10, 10, 110, 60}, nullptr}, nullptr, nullptr, {500, 500, 4, 8}};
  FakeWindow dialog = {{{0, 0, 200, 200}, nullptr}, &control, nullptr, {1000, 1000, 6, 12}};
  set_window_record_access(&fake_access);
  struct Case {
    const char* what;
    RECT where;
    DWORD visibility;
    bool own_record;
    DIALOG_DATA expected;
    DWORD exact;
  };
  const Case cases[] = {
      {"equal to the control (code 1)", {10, 10, 110, 60}, 1, false, {500, 500, 4, 8}, 1},
      {"nearly equal (codes 5-8)", {11, 11, 109, 59}, 1, false, {500, 500, 4, 8}, 1},
      {"inside the control (code 2): its origin", {20, 20, 50, 40}, 1, false, {20, 20, 4, 8}, 0},
      {"inside the dialog only", {150, 150, 190, 190}, 1, false, {150, 150, 6, 12}, 0},
      {"outside every window: the nearest", {300, 300, 350, 350}, 1, false,
       {1000, 1000, 6, 12}, 1},
      {"not visible: no search", {20, 20, 50, 40}, 2, false, {1000, 1000, 6, 12}, 1},
      {"its own window record", {20, 20, 50, 40}, 1, true, {500, 500, 4, 8}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Area parent(0ul);
    parent.window_record = record_of(&dialog);
    auto* area = new Area(0ul);
    area->add_to_tail(&parent);
    copy_loc(&area->loc, &c.where);
    area->visibility = c.visibility;
    if (c.own_record) area->window_record = record_of(&control);
    DIALOG_DATA data = {-1, -1, -1, -1};
    area->get_dialog_data(&data);
    EXPECT_EQ(data.origin_x, c.expected.origin_x);
    EXPECT_EQ(data.origin_y, c.expected.origin_y);
    EXPECT_EQ(data.unit_x, c.expected.unit_x);
    EXPECT_EQ(data.unit_y, c.expected.unit_y);
    EXPECT_EQ(area->window_exact, c.exact);
  }
  set_window_record_access(nullptr);
}

TEST_F(Areas, DialogDataAreLeftAsGivenWithoutAWindow) {
  set_window_record_access(&fake_access);
  Area area(0ul);
  DIALOG_DATA data = {1, 2, 3, 4};
  area.get_dialog_data(&data);
  EXPECT_EQ(data.origin_x, 1);
  EXPECT_EQ(data.unit_y, 4);
  set_window_record_access(nullptr);
}

}  // namespace
