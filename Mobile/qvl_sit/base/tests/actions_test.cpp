// Actions and operations: the action table, copying and the marked action, what an operation
// writes for each kind, and the conversions of older files on reading back.
#include <gtest/gtest.h>

#include <vector>

#include "action.h"
#include "area_types.h"
#include "detect_atlas.h"
#include "heap_strings.h"
#include "operation.h"
#include "tagged_file_test_support.h"

namespace {

using Ids = std::vector<WORD>;

// A list of actions held the way a map holds its own.
struct ActionList {
  List2* head = nullptr;
  List2* tail = nullptr;
  ~ActionList() { delete_action_list(&head, &tail); }
  Action* add(DWORD id) {
    Action* action = new Action(&head, &tail);
    action->record.id = id;
    return action;
  }
  Action* first() const { return static_cast<Action*>(head); }
  int count() const {
    int n = 0;
    for (List2* item = head; item != nullptr; item = item->next) ++n;
    return n;
  }
};

class ActionsTest : public TaggedFileTest {
 protected:
  static void SetUpTestSuite() {
    init_area_type_filters();
    setup_operation_tables();
  }
  static void setup_operation_tables() {
    SetupStructure(operation_lines, 6);
    SetupStructure(operation_attribute_lines, 18);
    SetupStructure(operation_multiple_lines, 2);
    SetupStructure(operation_marker_lines, 8);
    SetupStructure(operation_area_lines, 9);
    SetupStructure(operation_keytest_lines, 5);
    SetupStructure(operation_wait_lines, 4);
    SetupStructure(action_lines, 2);
    SetupStructure(action_keytest_lines, 2);
  }

  void save(Operation& operation) {
    void* file = FastOpenFileWrite(u"\\op.atl", 1);
    ASSERT_NE(file, FAST_FILE_INVALID);
    operation.Save(file);
    ASSERT_EQ(FastCloseFileWrite(file), 1);
  }

  // Every id of the file in order: sections, fields and the closing 0s.
  Ids stored_ids() {
    Ids ids;
    void* file = FastOpenFileRead(u"\\op.atl");
    EXPECT_NE(file, FAST_FILE_INVALID);
    for (WORD id = ReadSection(file); id != 0 || !ids.empty(); id = ReadSection(file)) {
      ids.push_back(id);
      if (id >= first_field_id) ReadSkipData(file);
      if (fileerror(file) || (id == 0 && ids.size() > 1 && depth(ids) == 0)) break;
    }
    FastCloseFile(file);
    return ids;
  }

  static int depth(const Ids& ids) {
    int open = 0;
    for (WORD id : ids) open += id == 0 ? -1 : (id < first_field_id ? 1 : 0);
    return open;
  }

  // Reads the written operation back as the map reader does: each field through the seven
  // tables, the conversions when the section closes.
  Operation* read_back(Detect_Atlas* map) {
    void* file = FastOpenFileRead(u"\\op.atl");
    EXPECT_NE(file, FAST_FILE_INVALID);
    EXPECT_EQ(ReadSection(file), 25);
    auto* operation = new Operation(nullptr, nullptr);
    operation->marker.type = TYPE_NOT_READ;
    for (WORD id = ReadSection(file); id != 0; id = ReadSection(file)) {
      if (ReadSetData(file, id, operation_lines, 6, &operation->op) ||
          ReadSetData(file, id, operation_attribute_lines, 18, &operation->attr) ||
          ReadSetData(file, id, operation_multiple_lines, 2, &operation->mult) ||
          ReadSetData(file, id, operation_marker_lines, 8, &operation->marker) ||
          ReadSetData(file, id, operation_area_lines, 9, &operation->area) ||
          ReadSetData(file, id, operation_keytest_lines, 5, &operation->keytest) ||
          ReadSetData(file, id, operation_wait_lines, 4, &operation->wait))
        continue;
      ReadSkipData(file);
    }
    FastCloseFile(file);
    fix_old_operation(operation, map);
    return operation;
  }
};

TEST_F(ActionsTest, FieldTablesLayOutTheirRecordsAsTheCompilerDoes) {
  EXPECT_EQ(SetupStructure(operation_lines, 6), int(sizeof(OPERATION_BASE)));
  EXPECT_EQ(SetupStructure(operation_attribute_lines, 18), int(sizeof(OPERATION_ATTRIBUTES)));
  EXPECT_EQ(SetupStructure(operation_multiple_lines, 2), int(sizeof(OPERATION_MULTIPLE)));
  EXPECT_EQ(SetupStructure(operation_marker_lines, 8), int(sizeof(OPERATION_MARKER)));
  EXPECT_EQ(SetupStructure(operation_area_lines, 9), int(sizeof(OPERATION_AREA)));
  EXPECT_EQ(SetupStructure(operation_keytest_lines, 5), int(sizeof(OPERATION_KEYTEST)));
  EXPECT_EQ(SetupStructure(operation_wait_lines, 4), int(sizeof(OPERATION_WAIT)));
  EXPECT_EQ(operation_attribute_lines[16].offset,
            offsetof(OPERATION_ATTRIBUTES, non_normal_colour));
  EXPECT_EQ(sizeof(Operation), 272u) << "fills the operation pool's block";
}

TEST_F(ActionsTest, TheLaterOfTwoActionsWithOneIdTakesTheTable) {
  ActionList list;
  Action* first_5 = list.add(5);
  Action* action_7 = list.add(7);
  Action* second_5 = list.add(5);
  (void)first_5;
  Action* table[ACTION_IDS];
  EXPECT_EQ(SetupActionPointers(table, list.first()), 1);
  EXPECT_EQ(table[5], second_5);
  EXPECT_EQ(table[7], action_7);
  EXPECT_EQ(list.count(), 2) << "the first action 5 was deleted";
  EXPECT_EQ(list.first(), action_7);
}

TEST_F(ActionsTest, ActionIdsFrom725AreRemovedAndANullTableDoesNothing) {
  ActionList list;
  list.add(724);
  list.add(725);
  list.add(0xFFFFFFFF);
  EXPECT_EQ(SetupActionPointers(nullptr, list.first()), 0);
  EXPECT_EQ(list.count(), 3);
  Action* table[ACTION_IDS];
  EXPECT_EQ(SetupActionPointers(table, list.first()), 1);
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(table[724], list.first());
  ActionList clean;
  clean.add(1);
  clean.add(2);
  EXPECT_EQ(remove_duplicate_actions(clean.first()), 0);
  clean.add(1);
  EXPECT_EQ(remove_duplicate_actions(clean.first()), 1);
  EXPECT_EQ(clean.count(), 2);
}

TEST_F(ActionsTest, TheMarkMovesToACopyAndClearsWhenTheCopyDies) {
  ActionList list;
  Action* source = list.add(12);
  NewString(&source->name, u"Say title");
  auto* op = new Operation(&source->operations_head, &source->operations_tail);
  op->op.id = 43;
  NewString(&op->op.text, u"");
  NewString(&op->marker.name, u"title");
  new Action_keytest(&source->keytests_head, &source->keytests_tail);
  marked_action = source;

  auto* copy = new Action(source, &list.head, &list.tail);
  EXPECT_EQ(marked_action, copy);
  EXPECT_TRUE(compare_actions(source, copy));
  ASSERT_NE(copy->first_operation(), nullptr);
  EXPECT_NE(copy->first_operation()->marker.name, op->marker.name) << "texts are copied";
  copy->first_keytest()->record.compare = 3;
  EXPECT_FALSE(compare_actions(source, copy)) << "key tests take part";
  delete copy;
  EXPECT_EQ(marked_action, nullptr);
}

TEST_F(ActionsTest, CopyingAnActionWithoutNameGivesAnEmptyName) {
  ActionList list;
  Action* source = list.add(3);
  auto* copy = new Action(source, &list.head, &list.tail);
  ASSERT_NE(copy->name, nullptr);
  EXPECT_EQ(copy->name[0], 0);
  EXPECT_FALSE(compare_actions(source, copy)) << "null and empty names differ";
}

TEST_F(ActionsTest, OperationCopiesAreEqualUntilAnyRecordDiffers) {
  Operation source(nullptr, nullptr);
  source.op.id = 30;
  NewString(&source.keytest.text, u"x");
  NewString(&source.op.text, u"say");
  source.mult.multcount = 40;
  Operation copy(&source, nullptr, nullptr);
  EXPECT_EQ(copy.mult.multcount, 8u) << "multcount never exceeds the ids multops holds";
  source.mult.multcount = 8;
  EXPECT_TRUE(source.compare(&copy));
  EXPECT_EQ(copy.marker.marker_tag, nullptr) << "absent texts stay absent";
  Operation without_text(nullptr, nullptr);
  Operation text_copy(&without_text, nullptr, nullptr);
  ASSERT_NE(text_copy.op.text, nullptr) << "an absent base text becomes empty";
  EXPECT_EQ(text_copy.op.text[0], 0);
  struct Change {
    const char* what;
    void (*apply)(Operation&);
  };
  const Change changes[] = {
      {"attribute byte", [](Operation& o) { o.attr.spell = 1; }},
      {"area type byte", [](Operation& o) { o.area.area_types[59] = 1; }},
      {"wait", [](Operation& o) { o.wait.wait_for_object = 1; }},
      {"key-test text", [](Operation& o) { SetString(&o.keytest.text, u"y"); }},
      {"marker scope", [](Operation& o) { o.marker.scope = 2; }},
      {"base max", [](Operation& o) { o.op.max = 1; }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    Operation changed(&source, nullptr, nullptr);
    change.apply(changed);
    EXPECT_FALSE(source.compare(&changed));
  }
}

TEST_F(ActionsTest, EachKindWritesExactlyItsRecords) {
  const Ids base = {25, 1509, 1513, 1514, 1515, 1856, 1858};
  const Ids marker = {1649, 1650, 1651, 1652, 1653, 1655, 1654, 1727};
  const Ids multiple = {1564, 1565};
  const Ids attributes = {1619, 1623, 1624, 1622, 1993, 1994, 1995, 1996, 2002,
                          2003, 2004, 2005, 2006, 2007, 2008, 1853, 1854};
  const Ids area = {1659, 1657, 1658, 1728, 1729, 1850, 1851, 1852};
  const Ids keytest = {1661, 1662, 1663, 1664, 2824};
  const Ids wait = {1707, 1708, 1709};
  auto join = [](std::initializer_list<Ids> parts) {
    Ids all;
    for (const Ids& part : parts) all.insert(all.end(), part.begin(), part.end());
    all.push_back(0);
    return all;
  };
  struct Case {
    DWORD kind;
    BYTE wait_for_object;
    Ids expected;
  };
  const Case cases[] = {
      {13, 0, join({base, multiple})},
      {15, 0, join({base, attributes})},
      {47, 0, join({base, attributes})},
      {25, 0, join({base, marker})},
      {27, 0, join({base, area})},
      {30, 0, join({base, keytest})},
      {34, 0, join({base, wait})},
      {34, 1, join({base, marker, wait})},
      {43, 0, join({base, marker})},
      {1, 0, join({base})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " wait " << int(c.wait_for_object));
    Operation operation(nullptr, nullptr);
    operation.op.id = c.kind;
    operation.wait.wait_for_object = c.wait_for_object;
    save(operation);
    EXPECT_EQ(stored_ids(), c.expected);
  }
}

TEST_F(ActionsTest, CodedValuesOfKind8AreWrittenAboveFourAndReadBackLimited) {
  struct Case {
    DWORD param, value, written, read;
  };
  const Case cases[] = {
      {1837, 12, 0x80000007, 12},
      {1841, 200, 0x80000000 + 195, 104},
      {1837, 4, 4, 4},
      {1837, 0, 0, 0},
      {1838, 12, 12, 12},  // another parameter is not coded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.param << " " << c.value);
    Operation operation(nullptr, nullptr);
    operation.op = {8, c.param, c.value, nullptr, 0, 100};
    save(operation);
    Bytes bytes = read_bytes("op.atl");
    DWORD written = 0;
    // After the section id, two fields of 7 bytes (id, param), then the id and type of value.
    memcpy(&written, bytes.data() + 2 + 7 + 7 + 3, 4);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(operation.op.value, c.value) << "the operation itself keeps its value";
    Operation* read = read_back(nullptr);
    EXPECT_EQ(read->op.value, c.read);
    delete read;
  }
  EXPECT_EQ(decode_operation_value(9), 4u) << "a plain stored value is at most 4";
}

TEST_F(ActionsTest, Kind27WritesTheStoredIndexBitsOfItsAreaTypes) {
  Operation operation(nullptr, nullptr);
  operation.op.id = 27;
  operation.area.area_types[TEXT] = 1;        // stored index 2
  operation.area.area_types[CONTAINER] = 1;   // stored index 34
  operation.area.area_types[INVALID] = 1;     // index 0: no bit
  operation.area.bitfield[0] = 0xFFFF0000;    // rebuilt, not kept
  save(operation);
  Operation* read = read_back(nullptr);
  EXPECT_EQ(read->area.bitfield[0], 1u << 2);
  EXPECT_EQ(read->area.bitfield[1], 1u << 2);
  int marked = 0;
  for (BYTE byte : read->area.area_types) marked += byte;
  EXPECT_EQ(marked, 2);
  EXPECT_EQ(read->area.area_types[TEXT], 1);
  EXPECT_EQ(read->area.area_types[CONTAINER], 1);
  delete read;
}

TEST_F(ActionsTest, MarkerTypesAreStoredAsIndexesAndOldCodingsConverted) {
  Operation operation(nullptr, nullptr);
  operation.op.id = 25;
  operation.marker.type = CELL;
  save(operation);
  Operation* read = read_back(nullptr);
  EXPECT_EQ(read->marker.type, DWORD(CELL));
  EXPECT_EQ(read->marker.area_type, 22u) << "both fields hold the stored index";
  delete read;

  // Kind 43 keeps its older field as it is, and its type survives the round trip.
  operation.op.id = 43;
  operation.marker.area_type = 7;
  save(operation);
  read = read_back(nullptr);
  EXPECT_EQ(read->marker.type, DWORD(CELL));
  EXPECT_EQ(read->marker.area_type, 7u);
  delete read;

  // A file with only the older area_type: type 30 in the older coding is CELL.
  Detect_Atlas map;
  map.flags = 0;
  void* file = FastOpenFileWrite(u"\\op.atl", 1);
  WriteSection(file, 25);
  DWORD kind = 25, old_type = 30;
  WriteData(file, 1509, 4, &kind);
  WriteData(file, 1651, 4, &old_type);
  WriteSectionEnd(file);
  ASSERT_EQ(FastCloseFileWrite(file), 1);
  read = read_back(&map);
  EXPECT_EQ(read->marker.type, DWORD(CELL));
  EXPECT_TRUE(map.flags & ATLAS_CHANGED);
  delete read;
}

TEST_F(ActionsTest, OlderAreaTypeCodingMapsByRanges) {
  const DWORD cases[][2] = {{0, 0},   {11, 11}, {12, 13}, {26, 27}, {27, 30}, {30, 33},
                            {38, 41}, {39, 43}, {40, 44}, {41, 42}, {42, 45}, {56, 59},
                            {57, 0},  {1000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    EXPECT_EQ(area_type_from_old_coding(c[0]), c[1]);
  }
}

TEST_F(ActionsTest, OlderOperationsAreConvertedWhenRead) {
  struct Case {
    const char* what;
    OPERATION_BASE before;
    DWORD file_version;
    OPERATION_BASE after;
    bool changed;
  };
  const Case cases[] = {
      {"kind 50 param 6", {50, 6, 0, nullptr, 0, 100}, 1, {60, 2, 0, nullptr, 0, 100}, true},
      {"kind 50 param 2", {50, 2, 0, nullptr, 0, 100}, 1, {61, 2, 0, nullptr, 0, 100}, true},
      {"kind 50 param 0", {50, 0, 0, nullptr, 0, 100}, 1, {50, 0, 0, nullptr, 0, 100}, false},
      {"kind 19 old file", {19, 0x10001, 1, nullptr, 0, 100}, 0,
       {19, 0x0F00, 0x0F00, nullptr, 0x0F00, 100}, true},
      {"kind 19 current file", {19, 0x10001, 1, nullptr, 0, 100}, 1,
       {19, 0x10001, 1, nullptr, 0, 100}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Detect_Atlas map;
    map.flags = 0;
    map.file_version = c.file_version;
    Operation operation(nullptr, nullptr);
    operation.op = c.before;
    fix_old_operation(&operation, &map);
    EXPECT_EQ(operation.op.id, c.after.id);
    EXPECT_EQ(operation.op.param, c.after.param);
    EXPECT_EQ(operation.op.value, c.after.value);
    EXPECT_EQ(operation.op.flags, c.after.flags);
    EXPECT_EQ((map.flags & ATLAS_CHANGED) != 0, c.changed);
  }
}

TEST_F(ActionsTest, OldKeyTestsAndAttributeWordsAreConverted) {
  Operation operation(nullptr, nullptr);
  operation.op.id = 30;
  operation.keytest.condition = 3;
  operation.keytest.id = 21;
  operation.marker.type = TYPE_NOT_READ;
  fix_old_operation(&operation, nullptr);
  EXPECT_EQ(operation.keytest.condition, 2u);
  EXPECT_EQ(operation.keytest.id, 10u);
  EXPECT_EQ(operation.marker.type, 0u) << "a kind without a marker gets no type";

  OPERATION_ATTRIBUTES attributes = operation.attr;
  convert_old_attribute_word(&attributes, 16 | 32 | 1);
  EXPECT_EQ(attributes.weight, 2);
  EXPECT_EQ(attributes.underline, 3);
  EXPECT_EQ(attributes.italics, 2);
  EXPECT_EQ(attributes.strikethrough, 1);
  convert_old_attribute_mask(&attributes, 8);
  EXPECT_EQ(attributes.weight, 2);
  EXPECT_EQ(attributes.italics, 0xFF);
  EXPECT_EQ(attributes.underline, 0xFF);
  EXPECT_EQ(attributes.strikethrough, 0xFF);
}

TEST_F(ActionsTest, OlderActionRecordsAreConverted) {
  ActionList list;
  Detect_Atlas map;
  map.flags = 0;
  Action* action = list.add(400);
  action->record.restore = 0x11;
  fix_old_action(action, &map);
  EXPECT_EQ(action->record.restore, 0x01u);
  EXPECT_TRUE(map.flags & ATLAS_CHANGED);
  Action* on = list.add(722);
  on->record.restore = 0;
  fix_old_action(on, nullptr);
  EXPECT_EQ(on->record.restore, 0x04000000u);
  Action* off = list.add(723);
  off->record.restore = 0xFFFFFFFF;
  fix_old_action(off, nullptr);
  EXPECT_EQ(off->record.restore, 0xFBFFFFFFu);
}

TEST_F(ActionsTest, AnActionIsSavedWithItsNameRecordOperationsAndKeyTests) {
  ActionList list;
  Action* action = list.add(9);
  NewString(&action->name, u"go");
  new Operation(&action->operations_head, &action->operations_tail);
  new Action_keytest(&action->keytests_head, &action->keytests_tail);
  void* file = FastOpenFileWrite(u"\\op.atl", 1);
  action->Save(file);
  ASSERT_EQ(FastCloseFileWrite(file), 1);
  const Ids expected = {26, 1511, 1510, 1627, 25, 1509, 1513, 1514, 1515, 1856, 1858, 0,
                        55, 2619, 2620, 0, 0};
  EXPECT_EQ(stored_ids(), expected);
}

}  // namespace
