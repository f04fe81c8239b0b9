// The six focus-rule families' records: exact ids, widths and defaults through the tagged
// file format, padding never written, each method's default confidence, and comparison only
// within a family.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../base/tests/tagged_file_test_support.h"
#include "detect_filter.h"
#include "focus_rule_families.h"

namespace {

using Ids = std::vector<WORD>;

// One family's rules made from scratch, with the family's table and what a file must hold.
struct Family {
  const char* name;
  std::function<FocusRule*(DetectFilter*)> make;
  WORD section;
  ATLAS_LINE* lines;
  int rows;
  size_t record_size;
  Ids field_ids;      // the family record's ids in the order written
  Bytes defaults;     // the family record's default bytes
  DWORD confidence;   // of a rule made empty
};

Bytes bytes_of(const void* data, size_t size) {
  auto* p = static_cast<const unsigned char*>(data);
  return Bytes(p, p + size);
}

template <class Rule>
void* record_of(FocusRule* rule) {
  return &static_cast<Rule*>(rule)->record;
}

std::vector<Family> families() {
  return {
      {"area status", [](DetectFilter* f) { return new AREAStatusRule(7, f); },
       AREASTATUSRULE_SECTION, areastatusrule_lines, 6, sizeof(AREASTATUSRULE_RECORD),
       {1516, 1530, 1517, 1518, 1519, 1520},
       {0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0}, 45},
      {"outline", [](DetectFilter* f) { return new OSMContourRule(f); }, OSMCONTOURRULE_SECTION,
       osmcontourrule_lines, 9, sizeof(OSMBLITRULE_RECORD),
       {1417, 1418, 1419, 1493, 1431, 1432, 1433, 1434},
       {0, 0, 0, 0, 2, 0, 0, 0x82, 0, 0x80, 3, 0, 0, 0, 3, 0, 0, 0, 0, 0}, 65},
      {"inverted", [](DetectFilter* f) { return new OSMInvertRule(5, f); }, OSMINVERTRULE_SECTION,
       osminvertrule_lines, 9, sizeof(OSMBLITRULE_RECORD),
       {1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 5, 0, 0, 0, 2, 0, 0, 0, 0, 0}, 50},
      {"floating block", [](DetectFilter* f) { return new OSMFloatRule(f); },
       OSMFLOATRULE_SECTION, osmfloatrule_lines, 10, sizeof(OSMFLOATRULE_RECORD),
       {1531, 1532, 1533, 1534, 1868, 1535, 1536, 1537, 1538},
       {0, 0, 0, 0, 0x14, 0, 0, 0xC7, 0x10, 0, 0, 0xC7, 0x0F, 0, 0, 0xC7, 0, 0, 0, 0, 3, 0, 0, 0,
        3, 0, 0, 0},
       40},
      {"highlight bar", [](DetectFilter* f) { return new OSMBeamRule(1, f); },
       OSMBEAMRULE_SECTION, osmbeamrule_lines, 13, sizeof(OSMBEAMRULE_RECORD),
       {1420, 1422, 1421, 1494, 1423, 1424, 1425, 1426, 1427, 1428, 1429, 1430},
       {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0x80, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
       60},
      {"colour", [](DetectFilter* f) { return new OSMColourRule(3, f); }, OSMCOLOURRULE_SECTION,
       osmcolourrule_lines, 6, sizeof(OSMCOLOURRULE_RECORD),
       {1495, 1496, 1497, 1498, 1499, 1500},
       {0, 0, 0, 0, 0x0D, 0, 0, 0xC7, 1, 0, 0, 0, 1, 0, 0, 0}, 55},
  };
}

// The family record of a rule: it follows the status record in every family class.
unsigned char* family_record(FocusRule* rule, const Family& family) {
  if (family.section == AREASTATUSRULE_SECTION)
    return static_cast<unsigned char*>(record_of<AREAStatusRule>(rule));
  if (family.section == OSMCONTOURRULE_SECTION)
    return static_cast<unsigned char*>(record_of<OSMContourRule>(rule));
  if (family.section == OSMINVERTRULE_SECTION)
    return static_cast<unsigned char*>(record_of<OSMInvertRule>(rule));
  if (family.section == OSMFLOATRULE_SECTION)
    return static_cast<unsigned char*>(record_of<OSMFloatRule>(rule));
  if (family.section == OSMBEAMRULE_SECTION)
    return static_cast<unsigned char*>(record_of<OSMBeamRule>(rule));
  return static_cast<unsigned char*>(record_of<OSMColourRule>(rule));
}

class FocusRuleRecords : public TaggedFileTest {
 protected:
  void save(FocusRule* rule) {
    void* file = FastOpenFileWrite(u"\\rule.atl", 1);
    ASSERT_NE(file, FAST_FILE_INVALID);
    rule->Save(file);
    ASSERT_EQ(FastCloseFileWrite(file), 1);
  }

  // The section id, then every field id up to the section's end.
  Ids stored_ids() {
    Ids ids;
    void* file = FastOpenFileRead(u"\\rule.atl");
    EXPECT_NE(file, FAST_FILE_INVALID);
    ids.push_back(ReadSection(file));
    for (WORD id = ReadSection(file); id != 0 && !fileerror(file); id = ReadSection(file)) {
      ids.push_back(id);
      ReadSkipData(file);
    }
    FastCloseFile(file);
    return ids;
  }

  // Reads the section back into `rule` through the status and family tables.
  void read_back(FocusRule* rule, const Family& family) {
    void* file = FastOpenFileRead(u"\\rule.atl");
    EXPECT_NE(file, FAST_FILE_INVALID);
    EXPECT_EQ(ReadSection(file), family.section);
    for (WORD id = ReadSection(file); id != 0 && !fileerror(file); id = ReadSection(file)) {
      if (ReadSetData(file, id, focusrule_lines, 2, &rule->status) ||
          ReadSetData(file, id, family.lines, family.rows, family_record(rule, family)))
        continue;
      ReadSkipData(file);
    }
    FastCloseFile(file);
  }
};

TEST_F(FocusRuleRecords, TablesLayOutTheRecordsAsTheCompilerDoes) {
  for (const Family& family : families()) {
    SCOPED_TRACE(family.name);
    std::vector<ATLAS_LINE> copy(family.lines, family.lines + family.rows);
    EXPECT_EQ(SetupStructure(copy.data(), family.rows), int(family.record_size));
    for (int row = 0; row < family.rows; ++row)
      EXPECT_EQ(copy[row].offset, family.lines[row].offset) << family.lines[row].key;
  }
}

TEST_F(FocusRuleRecords, ANewRuleHasTheFamilyDefaultsAndItsMethodsConfidence) {
  for (const Family& family : families()) {
    SCOPED_TRACE(family.name);
    std::unique_ptr<FocusRule> rule(family.make(nullptr));
    EXPECT_EQ(rule->status.flags, 0u);
    EXPECT_EQ(rule->status.confidence, family.confidence);
    EXPECT_EQ(hex_of(bytes_of(family_record(rule.get(), family), family.record_size)),
              hex_of(family.defaults));
  }
}

TEST_F(FocusRuleRecords, EachRecordRoundTripsWithExactIdsAndNoPadding) {
  for (const Family& family : families()) {
    SCOPED_TRACE(family.name);
    std::unique_ptr<FocusRule> rule(family.make(nullptr));
    rule->status = {0x9, 33};
    unsigned char* record = family_record(rule.get(), family);
    for (size_t i = 0; i < family.record_size; ++i) record[i] = static_cast<unsigned char>(i + 1);
    for (int row = 0; row < family.rows; ++row) {
      if (family.lines[row].id == 0)
        memset(record + family.lines[row].offset, 0, family.lines[row].type);
    }
    save(rule.get());
    Ids expected = {family.section, 1416, 1706};
    expected.insert(expected.end(), family.field_ids.begin(), family.field_ids.end());
    EXPECT_EQ(stored_ids(), expected);
    std::unique_ptr<FocusRule> back(family.make(nullptr));
    memset(family_record(back.get(), family), 0, family.record_size);
    read_back(back.get(), family);
    EXPECT_EQ(back->status.flags, 0x9u);
    EXPECT_EQ(back->status.confidence, 33u);
    EXPECT_EQ(hex_of(bytes_of(family_record(back.get(), family), family.record_size)),
              hex_of(bytes_of(record, family.record_size)));
    EXPECT_EQ(back->compare(rule.get()), 1);
  }
}

TEST_F(FocusRuleRecords, RulesCompareEqualOnlyWithinOneFamilyAndByBothRecords) {
  std::vector<Family> all = families();
  std::vector<std::unique_ptr<FocusRule>> rules;
  for (const Family& family : all) rules.emplace_back(family.make(nullptr));
  for (size_t a = 0; a < rules.size(); ++a) {
    for (size_t b = 0; b < rules.size(); ++b) {
      SCOPED_TRACE(std::string(all[a].name) + " against " + all[b].name);
      EXPECT_EQ(rules[a]->compare(rules[b].get()), a == b ? 1 : 0);
    }
  }
  for (size_t a = 0; a < rules.size(); ++a) {
    SCOPED_TRACE(all[a].name);
    std::unique_ptr<FocusRule> copy(rules[a]->copy(nullptr));
    EXPECT_EQ(copy->compare(rules[a].get()), 1);
    EXPECT_EQ(copy->method(), rules[a]->method());
    family_record(copy.get(), all[a])[all[a].record_size - 1] ^= 1;
    EXPECT_EQ(copy->compare(rules[a].get()), 0);
    family_record(copy.get(), all[a])[all[a].record_size - 1] ^= 1;
    copy->status.confidence += 1;
    EXPECT_EQ(copy->compare(rules[a].get()), 0);
  }
}

TEST_F(FocusRuleRecords, TheMethodSelectsTheFlagBitAndTheConfidence) {
  struct Case {
    const char* name;
    FocusRule* rule;
    DWORD method;
    DWORD confidence;
  } cases[] = {
      {"area status region", new AREAStatusRule(6, nullptr), 6, 10},
      {"area status focus", new AREAStatusRule(7, nullptr), 7, 45},
      {"inverted region", new OSMInvertRule(4, nullptr), 4, 10},
      {"inverted focus", new OSMInvertRule(5, nullptr), 5, 50},
      {"floating block region", new OSMFloatRule(8ul, nullptr), 8, 10},
      {"floating block focus", new OSMFloatRule(nullptr), 9, 40},
      {"colour region", new OSMColourRule(2, nullptr), 2, 10},
      {"colour focus", new OSMColourRule(3, nullptr), 3, 55},
      {"caret-region bar", new OSMBeamRule(1, nullptr), 1, 60},
      {"caret bar", new OSMBeamRule(10, nullptr), 10, 60},
      {"outline", new OSMContourRule(nullptr), 0, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rule->method(), c.method);
    EXPECT_EQ(c.rule->status.confidence, c.confidence);
    delete c.rule;
  }
}

TEST_F(FocusRuleRecords, ACopyJoinsTheGivenFilterAndInitRestoresTheDefaults) {
  DetectFilter filter(nullptr);
  OSMColourRule rule(2, nullptr);
  rule.record.colour = 0x123;
  FocusRule* copy = rule.copy(&filter);
  EXPECT_EQ(filter.first_focus_rule(), copy);
  EXPECT_EQ(static_cast<OSMColourRule*>(copy)->record.colour, 0x123u);
  EXPECT_EQ(copy->method(), 2u);
  rule.init();
  EXPECT_EQ(rule.record.colour, 0xC700000Du);
  EXPECT_EQ(rule.method(), 3u);
  EXPECT_EQ(rule.status.confidence, 55u);
}

}  // namespace
