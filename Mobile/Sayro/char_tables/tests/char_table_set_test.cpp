// The character-table set: the cache of tables by language, the current table, the
// separators from the companion files, and the describe-all flag.
#include "char_table_fixture.h"

namespace {

class CharTableSets : public CharTableFiles {
 protected:
  void SetUp() override { write_table("Chr00044.udt", make_char_table(small_table_entries())); }

  CharTableSet set{u"\\Lang", nullptr};
};

struct SeparatorCase {
  const char* companion;  // null: no companion file
  WCHAR decimal;
  WCHAR group;
  WCHAR negative;
};

TEST_F(CharTableSets, SeparatorsComeFromTheCompanionFile) {
  const SeparatorCase cases[] = {
      {"[language]\r\nseparators=,. -\r\n", u',', u'.', NO_SEPARATOR},
      {"[language]\r\nseparators=.,-\r\n", u'.', u',', u'-'},
      {"[language]\r\nseparators= ,\r\n", NO_SEPARATOR, u',', NO_SEPARATOR},
      {"[language]\r\nseparators=!\r\n", NO_SEPARATOR, NO_SEPARATOR, NO_SEPARATOR},
      {"[language]\r\nother=x\r\n", NO_SEPARATOR, NO_SEPARATOR, NO_SEPARATOR},
      {nullptr, NO_SEPARATOR, NO_SEPARATOR, NO_SEPARATOR},
  };
  for (const SeparatorCase& test : cases) {
    SCOPED_TRACE(test.companion != nullptr ? test.companion : "no companion");
    std::filesystem::remove(root.path() / "Lang" / "chr00044.ini");
    // Written in lower case: device paths ignore case.
    if (test.companion != nullptr) write_companion("chr00044.ini", test.companion);
    CharTableSet fresh(u"\\Lang", nullptr);
    EXPECT_EQ(fresh.select(44), static_cast<DWORD>(CHAR_TABLE_READY));
    EXPECT_EQ(fresh.decimal_separator, test.decimal);
    EXPECT_EQ(fresh.group_separator, test.group);
    EXPECT_EQ(fresh.negative_sign, test.negative);
  }
}

TEST_F(CharTableSets, ALanguageAbove99999OpensTheFileOf44) {
  write_companion("Chr00044.INI", "[language]\r\nseparators=.,-\r\n");
  EXPECT_EQ(set.select(DEFAULT_LANGUAGE), static_cast<DWORD>(CHAR_TABLE_READY));
  EXPECT_EQ(set.current_language, DEFAULT_LANGUAGE);
  EXPECT_EQ(set.negative_sign, u'-');
  ASSERT_NE(set.current_table, nullptr);
  EXPECT_EQ(std::u16string(set.current_table->path), u"\\Lang\\Chr00044.udt");
}

TEST_F(CharTableSets, AFailedTableStaysCachedAndIsNotOpenedAgain) {
  EXPECT_EQ(set.select(49), static_cast<DWORD>(CHAR_TABLE_NOT_OPENED));
  write_table("Chr00049.udt", make_char_table(small_table_entries()));
  EXPECT_EQ(set.select(49), static_cast<DWORD>(CHAR_TABLE_NOT_OPENED));
  EXPECT_EQ(set.table_count, 1u);
  EXPECT_EQ(set.requested_language, 49u);
  EXPECT_EQ(set.select(44), static_cast<DWORD>(CHAR_TABLE_READY));
  EXPECT_EQ(set.select(49), static_cast<DWORD>(CHAR_TABLE_NOT_OPENED));
  EXPECT_EQ(set.table_count, 2u);
  EXPECT_EQ(set.status, static_cast<DWORD>(CHAR_TABLE_NOT_OPENED));
}

TEST_F(CharTableSets, TheCurrentTableFillsItemsAndEachLanguageBringsItsSeparators) {
  write_table("Chr00049.udt", make_char_table({{u'A', 1, 6, u"ah", u"anton"}}));
  write_companion("Chr00044.INI", "[language]\r\nseparators=.,-\r\n");
  write_companion("Chr00049.INI", "[language]\r\nseparators=,.\r\n");
  FilledItem item;
  EXPECT_EQ(set.fill_item(u'A', READ_FIRST_DESCRIPTION, &item), 1);  // no table yet
  struct Step {
    DWORD language;
    DWORD char_class;
    std::u16string text;
    WCHAR decimal;
    WCHAR negative;
  } steps[] = {
      {44, 2, u"capital a", u'.', u'-'},
      {49, 6, u"ah", u',', NO_SEPARATOR},
      {44, 2, u"capital a", u'.', u'-'},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.language);
    ASSERT_EQ(set.select(step.language), static_cast<DWORD>(CHAR_TABLE_READY));
    EXPECT_EQ(set.fill_item(u'A', READ_FIRST_DESCRIPTION, &item), 0);
    EXPECT_EQ(item.char_class, step.char_class);
    EXPECT_EQ(std::u16string(item.own_text), step.text);
    EXPECT_EQ(set.decimal_separator, step.decimal);
    EXPECT_EQ(set.negative_sign, step.negative);
  }
  EXPECT_EQ(set.table_count, 2u);
}

TEST_F(CharTableSets, ANullSetAnswersOneAndTheDescribeAllFlagIsBitZero) {
  EXPECT_EQ(select_char_table(nullptr, 44), static_cast<DWORD>(CHAR_TABLE_NOT_OPENED));
  EXPECT_EQ(set.status, static_cast<DWORD>(CHAR_TABLE_NONE));
  EXPECT_FALSE(set.describes_all());
  set.flag_word = 0x6;
  set.set_describe_all(true);
  EXPECT_TRUE(set.describes_all());
  EXPECT_EQ(set.flag_word, 0x7u);
  set.set_describe_all(false);
  EXPECT_EQ(set.flag_word, 0x6u);
}

}  // namespace
