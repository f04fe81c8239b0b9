// Window rules as rules of any family: the comparison through the common interface (never
// equal to a rule of another family), copies into a map's list, and the section a rule writes
// into a map file, read back field by field through the stored tables.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "det_rule_fields.h"
#include "heap_strings.h"
#include "testing/device_root_fixture.h"
#include "tests/test_maps.h"
#include "tests/test_rule.h"
#include "win_detrule.h"
#include "window_kinds.h"
#include "wininfo.h"

namespace {

class StoredWindowRules : public ::testing::Test {
 protected:
  void SetUp() override {
    init_window_kinds();
    dialog_ = window(nullptr, u"Dialog", u"Find & Replace", WS_VISIBLE, RELATION_TOP);
    window(dialog_, u"Edit", u"abc", WS_CHILD | WS_VISIBLE);
    dialog_->default_type = POPUP_DIALOG;
  }

  WININFO* window(WININFO* parent, const WCHAR* class_name, const WCHAR* title, DWORD style,
                  DWORD relation = RELATION_CHILD) {
    auto* record = new WININFO(parent, 1);
    record->window_flags = WIN_REAL;
    record->style = style;
    record->relation = relation;
    NewString_CopyNULL(&record->class_name, class_name);
    NewString_CopyNULL(&record->window_text, title);
    record->window_kind = window_style_set(record);
    if (parent == nullptr) roots_.emplace_back(record);
    return record;
  }

  TestMap map_ = new_test_map();
  WININFO* dialog_ = nullptr;
  std::vector<std::unique_ptr<WININFO>> roots_;
};

TEST_F(StoredWindowRules, TheCommonComparisonFindsEqualWindowRulesAndNoOtherFamily) {
  WinDetRule rule(dialog_, map_.get(), nullptr, 0, 0);
  WinDetRule copy(&rule, map_.get(), nullptr, 0);
  WinDetRule other(map_.get(), nullptr, 0);
  PlainRule plain(map_.get(), nullptr, 0);
  const DetRule* as_rule = &rule;
  EXPECT_TRUE(as_rule->compare(static_cast<const DetRule*>(&copy)));
  EXPECT_FALSE(as_rule->compare(static_cast<const DetRule*>(&other)));
  EXPECT_FALSE(as_rule->compare(static_cast<const DetRule*>(&plain))) << "another family";
  EXPECT_FALSE(plain.compare(static_cast<const DetRule*>(&rule)));
  EXPECT_FALSE(plain.DetRule::compare(&rule)) << "the base answers 0 for a window rule";
  EXPECT_EQ(nullptr, rule.thumbnail());
  EXPECT_EQ(RULE_TYPE_WINDOW, as_rule->rule_type());
}

TEST_F(StoredWindowRules, ACopyIntoAMapJoinsItsWindowRulesUnlessNotListed) {
  WinDetRule rule(dialog_, map_.get(), nullptr, 0, 0);
  NewString(&rule.desc, u"Find dialog");
  TestMap other = new_test_map();
  LIST3* list = map_rule_list(other.get(), RULE_TYPE_WINDOW, 0);
  DetRule* listed = rule.copy(other.get(), 0);
  ASSERT_NE(nullptr, listed);
  EXPECT_EQ(listed, list->first);
  EXPECT_EQ(other.get(), listed->map);
  EXPECT_TRUE(listed->compare(static_cast<const DetRule*>(&rule)));
  EXPECT_EQ(static_cast<DWORD>(POPUP_DIALOG), first_target_type(listed));
  EXPECT_NE(rule.first_target()->filter, listed->first_target()->filter) << "the other map's filter";

  DetRule* unlisted = rule.copy(other.get(), RULE_NOT_LISTED);
  ASSERT_NE(nullptr, unlisted);
  EXPECT_EQ(nullptr, unlisted->list);
  EXPECT_EQ(listed, list->last);
  delete unlisted;
  delete listed;
  EXPECT_EQ(nullptr, list->first);
}

TEST(StoredRuleTables, TheStoredTablesLayOutTheRecordsAsTheyAreInMemory) {
  struct Table {
    const char* name;
    ATLAS_LINE* rows;
    int count;
    size_t record_size;
  } tables[] = {
      {"target", detruletarget_lines, DETRULETARGET_LINES, sizeof(DETRULETARGET)},
      {"virtual object", virtualobject_lines, VIRTUALOBJECT_LINES, sizeof(VirtualObject)},
      {"window rule", win_detrule_lines, WIN_DETRULE_LINES, sizeof(WIN_DETRULE)},
  };
  for (const Table& table : tables) {
    SCOPED_TRACE(table.name);
    std::vector<ATLAS_LINE> computed(table.rows, table.rows + table.count);
    EXPECT_EQ(static_cast<int>(table.record_size), SetupStructure(computed.data(), table.count));
    for (int row = 0; row < table.count; ++row)
      EXPECT_EQ(table.rows[row].offset, computed[row].offset) << row;
  }
  EXPECT_EQ(2908, detruletarget_lines[DETRULETARGET_LINES - 1].id) << "the last stored field";
}

// What a rule's section holds, read back through the stored tables.
struct ReadBack {
  std::vector<WORD> sections;
  std::vector<WORD> rule_fields;
  WCHAR* desc = nullptr;
  std::string narrow_title, narrow_class;
  WIN_DETRULE record = {};
  DWORD flags_word = 0;
  std::vector<DWORD> filter_indexes;
  std::vector<DETRULETARGET> targets;
  std::vector<VirtualObject> objects;
  std::vector<WIN_DETRULE> children;

  ~ReadBack() {
    DeleteString(&desc);
    free_win_detrule_patterns(&record);
    for (WIN_DETRULE& child : children) free_win_detrule_patterns(&child);
    for (DETRULETARGET& target : targets)
      for (WCHAR** s : {&target.label, &target.text_label, &target.tag, &target.help, &target.function,
                        &target.verbose_scripts})
        DeleteString(s);
  }
};

std::string read_narrow(void* file) {
  char* text = nullptr;
  ReadData(file, &text, field_narrow_string, 0);
  std::string result = text != nullptr ? text : "";
  DeleteString(&text);
  return result;
}

void read_field(void* file, WORD section, WORD id, ReadBack* out) {
  if (section == WIN_RULE_SECTION) out->rule_fields.push_back(id);
  if (section == VIRTUAL_OBJECT_SECTION) {
    ReadSetData(file, id, virtualobject_lines, VIRTUALOBJECT_LINES, &out->objects.back());
  } else if (section == RULE_TARGET_SECTION) {
    if (id == TARGET_FILTER_INDEX_FIELD)
      ReadData(file, &out->filter_indexes.back(), 4, 0);
    else
      ReadSetData(file, id, detruletarget_lines, DETRULETARGET_LINES, &out->targets.back());
  } else if (id == WIN_RULE_NARROW_TITLE_FIELD || id == WIN_RULE_NARROW_CLASS_FIELD) {
    std::string text = read_narrow(file);
    if (section == WIN_RULE_SECTION) (id == WIN_RULE_NARROW_TITLE_FIELD ? out->narrow_title : out->narrow_class) = text;
  } else if (section == WIN_RULE_SECTION && id == RULE_DESC_FIELD) {
    ReadData(file, &out->desc, field_wide_string, 0);
  } else if (section == WIN_RULE_SECTION && id == WIN_RULE_FLAGS_FIELD) {
    ReadData(file, &out->flags_word, 4, 0);
  } else {
    WIN_DETRULE* record = section == WIN_RULE_SECTION ? &out->record : &out->children.back();
    if (!ReadSetData(file, id, win_detrule_lines, WIN_DETRULE_LINES, record)) ReadSkipData(file);
  }
}

void open_section(WORD id, ReadBack* out) {
  out->sections.push_back(id);
  if (id == RULE_TARGET_SECTION) {
    out->targets.push_back({});
    out->filter_indexes.push_back(0);
  }
  if (id == VIRTUAL_OBJECT_SECTION) out->objects.push_back(VirtualObject(nullptr));
  if (id == WIN_CHILD_RULE_SECTION) out->children.push_back({});
}

void read_rule_section(void* file, ReadBack* out) {
  std::vector<WORD> open;
  do {
    WORD id = ReadSection(file);
    if (fileerror(file)) return;
    if (id == 0) {
      open.pop_back();
    } else if (id < first_field_id) {
      open.push_back(id);
      open_section(id, out);
    } else {
      read_field(file, open.back(), id, out);
    }
  } while (!open.empty());
}

TEST_F(StoredWindowRules, ARuleWritesItsSectionWithTargetsVirtualObjectAndChildRules) {
  host::testing::TemporaryDeviceRoot root("window_rules");
  WinDetRule rule(dialog_, map_.get(), nullptr, 0, 0);
  rule.flags = WIN_RULE_KEEP_AMPERSANDS;
  rule.record.control_id = 12;
  NewString(&rule.desc, u"Find dialog");
  DETRULETARGET& first = rule.first_target()->record;
  NewString(&first.help, u"Type the text to find");
  first.confidence = 80;
  first.states[3] = 2;
  first.monitor_action = 0x55;  // not compared between targets, but stored
  first.braille_hook_action = 0x66;
  first.prompt_id = 0x77;
  auto* object = new VirtualObject(&first);
  object->rectangle = {5, 6, -7, -8, 640, 480, 4, 1};
  object->repeat = 2;
  auto* second = new DetRuleTarget(&rule.targets);
  NewString(&second->record.tag, u"second");
  use_default_filter(second, map_.get(), EDIT);

  void* file = FastOpenFileWrite(u"\\rule.dtp", 1);
  ASSERT_NE(FAST_FILE_INVALID, file);
  rule.Save(file);
  ASSERT_EQ(1, FastCloseFileWrite(file));

  file = FastOpenFileRead(u"\\rule.dtp");
  ASSERT_NE(FAST_FILE_INVALID, file);
  ReadBack read;
  read_rule_section(file, &read);
  EXPECT_EQ(0, fileerror(file));
  FastCloseFile(file);

  const std::vector<WORD> sections = {WIN_RULE_SECTION, RULE_TARGET_SECTION, VIRTUAL_OBJECT_SECTION,
                                      RULE_TARGET_SECTION, WIN_CHILD_RULE_SECTION};
  EXPECT_EQ(sections, read.sections);
  const std::vector<WORD> fields = {1281, 1283, 1282, 2906, 2905, 1284, 1285, 1288, 1289,
                                    1286, 1374, 1373, 2699, 1287};
  EXPECT_EQ(fields, read.rule_fields);
  EXPECT_EQ(u"Find dialog", std::u16string(read.desc));
  EXPECT_EQ("Find & Replace", read.narrow_title);
  EXPECT_EQ("Dialog", read.narrow_class);
  EXPECT_EQ(style_set_data[rule.record.style_set].id, read.record.style_set) << "the kind as its id";
  read.record.style_set = find_style_set_by_id(read.record.style_set);
  EXPECT_TRUE(same_win_detrule(&rule.record, &read.record));
  EXPECT_EQ(WIN_RULE_KEEP_AMPERSANDS, read.flags_word);

  ASSERT_EQ(2u, read.targets.size());
  EXPECT_TRUE(same_target_record(&first, &read.targets[0]));
  EXPECT_TRUE(same_target_record(&second->record, &read.targets[1]));
  EXPECT_EQ(0x55u, read.targets[0].monitor_action);
  EXPECT_EQ(0x66u, read.targets[0].braille_hook_action);
  EXPECT_EQ(0x77u, read.targets[0].prompt_id);
  EXPECT_EQ(target_filter_index(rule.first_target()), read.filter_indexes[0]);
  EXPECT_EQ(target_filter_index(second), read.filter_indexes[1]);
  EXPECT_NE(read.filter_indexes[0], read.filter_indexes[1]);
  ASSERT_EQ(1u, read.objects.size());
  EXPECT_EQ(0, memcmp(&object->rectangle, &read.objects[0].rectangle, sizeof object->rectangle));
  EXPECT_EQ(2u, read.objects[0].repeat);

  ASSERT_EQ(1u, read.children.size());
  WIN_DETRULE child = read.children[0];
  child.style_set = find_style_set_by_id(child.style_set);
  EXPECT_TRUE(same_win_detrule(&static_cast<WinDetChildRule*>(rule.children.first)->record, &child));
}

}  // namespace
