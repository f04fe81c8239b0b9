// Shape, graphic and situation rules in map files: the sections and fields in order, and the
// records read back through their field tables.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "../../base/tests/tagged_file_test_support.h"
#include "area_types.h"
#include "detect_atlas.h"
#include "heap_strings.h"
#include "shape_detrule.h"
#include "sit_detrule.h"
#include "test_mstring.h"

namespace {

class RuleSections : public TaggedFileTest {
 protected:
  void save(const DetRule& rule) {
    void* file = FastOpenFileWrite(u"\\rule.atl", 1);
    ASSERT_NE(file, FAST_FILE_INVALID);
    rule.Save(file);
    ASSERT_EQ(FastCloseFileWrite(file), 1);
  }

  // "33(1281 1633 ...)": sections with their fields and inner sections, as stored.
  std::string layout() {
    void* file = FastOpenFileRead(u"\\rule.atl");
    EXPECT_NE(file, FAST_FILE_INVALID);
    std::string text = section_layout(file, ReadSection(file));
    FastCloseFile(file);
    return text;
  }

  // Reads the first field `id` of the file's outer section through the table into `record`.
  void read_record(const ATLAS_LINE* table, int rows, void* record) {
    void* file = FastOpenFileRead(u"\\rule.atl");
    ASSERT_NE(file, FAST_FILE_INVALID);
    ReadSection(file);
    for (WORD id = ReadSection(file); id != 0 && !fileerror(file); id = ReadSection(file)) {
      if (id < first_field_id) ReadSkipSection(file);
      else if (!ReadSetData(file, id, table, rows, record)) ReadSkipData(file);
    }
    FastCloseFile(file);
  }

 private:
  std::string section_layout(void* file, WORD section) {
    std::string text = std::to_string(section) + "(";
    bool first = true;
    for (WORD id = ReadSection(file); id != 0 && !fileerror(file); id = ReadSection(file)) {
      if (!first) text += " ";
      first = false;
      if (id < first_field_id) {
        text += section_layout(file, id);
      } else {
        text += std::to_string(id);
        ReadSkipData(file);
      }
    }
    return text + ")";
  }
};

TEST_F(RuleSections, AShapeRuleWritesItsTargetsKindAndStates) {
  Detect_Atlas map;
  ShapeDetRule rule(&map, nullptr, 0);
  save(rule);
  EXPECT_EQ("18(1281 30(1618 1591 1592 1869 1870 1593 1819 1594 1595 1596 1597 1598 1599 2694 1600 "
            "1601 1602 1603 1604 1605 1606 1607 1608 1609 1610 1611 1612 1613 1614 1615 1616 1674 "
            "1298 1924 2009 2010 2011 2012 2015 2023 2024 2025 2819 2820 2825 1617 1630 1648 1647 "
            "1644 1732 1748 1855 2693 2830 2908) 1375 1568 1569)",
            layout());
}

TEST_F(RuleSections, AGraphicRuleWritesItsRecordWithTheThumbnail) {
  Detect_Atlas map;
  GraphicDetRule rule(&map, nullptr, RULE_NO_TARGET);
  rule.record.flags = GRAPHIC_RULE_ANY_CHECKSUM;
  rule.record.checksum = 0xABCD;
  rule.record.checksum2 = 0x1234;
  rule.record.x1 = static_cast<DWORD>(-3);
  rule.record.y1 = 9;
  for (int i = 0; i < RULE_THUMBNAIL_BYTES; ++i) rule.record.thumbnail[i] = static_cast<BYTE>(255 - i);
  save(rule);
  EXPECT_EQ("29(1281 1632 1543 1544 1545 1631 2832)", layout());
  GRAPHIC_DETRULE read = {};
  read_record(graphic_detrule_lines, GRAPHIC_DETRULE_LINES, &read);
  EXPECT_EQ(0, memcmp(&read, &rule.record, sizeof read));
}

TEST_F(RuleSections, ASituationRuleWritesItsRecordPatternAndObjectRules) {
  Detect_Atlas map;
  SitDetRule rule(&map, nullptr, RULE_NO_TARGET);
  rule.record.type = BUTTON;
  rule.record.text_test = new TEST_MSTRING();
  rule.record.text_test->insert(0, 2, u"OK", &default_test_mchar);
  rule.record.ignore_flags = SIT_IGNORE_DESCRIPTION;
  auto* object = new ObjRule(&rule, RULE_DEFAULTS_ONLY);
  object->min.left = 7;
  save(rule);
  EXPECT_EQ("33(1281 1633 1634 1744 34(1635 35(1989 1990 1991 1992 1637 1638 1639 1873 1641) "
            "35(1989 1990 1991 1992 1637 1638 1639 1873 1641)) 36(1633 1634 1744 1642 1643))",
            layout());
  SIT_DETRULE read = {};
  read_record(sit_detrule_lines, SIT_DETRULE_LINES, &read);
  EXPECT_EQ(stored_index_of_type(BUTTON), read.type) << "the type as its stored index";
  EXPECT_EQ(std::u16string(u"*"), read.rule_desc);
  EXPECT_EQ(DWORD(SIT_IGNORE_DESCRIPTION), read.ignore_flags);
  DeleteString(&read.rule_desc);
}

}  // namespace
