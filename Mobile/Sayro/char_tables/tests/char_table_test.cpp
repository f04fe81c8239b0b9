// One character table: verification of the file, lookups, filling speech items, the
// fallback ranges and built-in classes, and decoding descriptions.
#include <functional>
#include <string>

#include "char_table_fixture.h"

namespace {

void put_dword(std::vector<BYTE>& bytes, size_t at, DWORD value) {
  for (int index = 0; index < 4; ++index) bytes[at + index] = static_cast<BYTE>(value >> 8 * index);
}

DWORD get_dword(const std::vector<BYTE>& bytes, size_t at) {
  return read_table_dword(bytes.data() + at);
}

struct VerificationCase {
  const char* name;
  std::function<void(std::vector<BYTE>&)> change;  // null: the table as written
  std::function<void()> arm;                         // a host switch armed before the open
  DWORD status;
};

const VerificationCase verification_cases[] = {
    {"valid table", nullptr, nullptr, CHAR_TABLE_READY},
    {"type 21 reads as 22", [](auto& t) { t[0] = 21; reseal_char_table(t); }, nullptr, 0},
    {"one byte longer than its size field plus 16", [](auto& t) { t.push_back(0); }, nullptr, 4},
    {"type 20", [](auto& t) { t[0] = 20; reseal_char_table(t); }, nullptr, 4},
    {"wrong checksum", [](auto& t) { t[CHAR_TABLE_HEADER_SIZE + ENTRY_ATTRIBUTE] ^= 1; },
     nullptr, 4},
    {"entry area past the end",
     [](auto& t) {
       put_dword(t, CHAR_TABLE_ENTRY_AREA_OFFSET, static_cast<DWORD>(t.size()));
       reseal_char_table(t);
     },
     nullptr, 4},
    {"entry area of a part of an entry",
     [](auto& t) {
       put_dword(t, CHAR_TABLE_ENTRY_AREA_OFFSET, get_dword(t, CHAR_TABLE_ENTRY_AREA_OFFSET) - 1);
       reseal_char_table(t);
     },
     nullptr, 4},
    {"description table past the end",
     [](auto& t) {
       put_dword(t, 16 + get_dword(t, CHAR_TABLE_ENTRY_AREA_OFFSET) + 4, 0x7FFFFFF0);
       reseal_char_table(t);
     },
     nullptr, 4},
    {"description offset past the end",
     [](auto& t) {
       put_dword(t, CHAR_TABLE_HEADER_SIZE + CHAR_TABLE_ENTRY_SIZE + ENTRY_SECOND_DESCRIPTION,
                 0x80000000);
       reseal_char_table(t);
     },
     nullptr, 4},
    {"unsorted entries",
     [](auto& t) {
       put_dword(t, CHAR_TABLE_HEADER_SIZE + ENTRY_CODE, 0x20000);
       reseal_char_table(t);
     },
     nullptr, 4},
    {"missing file", [](auto& t) { t.clear(); }, nullptr, CHAR_TABLE_NOT_OPENED},
    {"failed open", nullptr, [] { host::fail_next_file_operation(ERROR_ACCESS_DENIED); }, 1},
    {"failed mapping", nullptr, [] { host::fail_next_file_mapping(ERROR_NOT_ENOUGH_MEMORY); },
     CHAR_TABLE_NO_MAPPING},
    {"failed view", nullptr, [] { host::fail_next_map_view(ERROR_NOT_ENOUGH_MEMORY); },
     CHAR_TABLE_NO_VIEW},
};

using CharTableVerification = CharTableFiles;

TEST_F(CharTableVerification, StatusOfEachKindOfFile) {
  for (const VerificationCase& test : verification_cases) {
    SCOPED_TRACE(test.name);
    std::vector<BYTE> table = make_char_table(small_table_entries());
    if (test.change) test.change(table);
    std::filesystem::remove(root.path() / "Lang" / "Chr00044.udt");
    if (!table.empty()) write_table("Chr00044.udt", table);
    if (test.arm) test.arm();
    CharTable opened(44, u"\\Lang", nullptr);
    EXPECT_EQ(opened.status, test.status);
    EXPECT_EQ(opened.separators, nullptr);
    host::clear_file_hooks();
  }
}

TEST_F(CharTableVerification, AWordReferenceOutsideTheFileFailsVerification) {
  std::vector<BYTE> table = make_char_table({{u'a', 0, 2, u"one two", u"x"}});
  DWORD word_table = 16 + get_dword(table, CHAR_TABLE_ENTRY_AREA_OFFSET);
  DWORD descriptions = word_table + get_dword(table, word_table + 4);
  table[descriptions + 2] = 0xFF;  // the first word reference of "one two"
  table[descriptions + 3] = 0xFF;
  reseal_char_table(table);
  write_table("Chr00044.udt", table);
  EXPECT_EQ(CharTable(44, u"\\Lang", nullptr).status, CHAR_TABLE_FAILED_VERIFICATION);
}

// Records the callback's calls and answers a fixed kind.
struct ChooserRecord {
  static inline int calls = 0;
  static inline int found_by_range = -1;
  static inline DWORD char_class = 0;
  static inline DWORD answer = READ_AS_IS;
  static DWORD choose(SpeechItem* item, int by_range) {
    ++calls;
    found_by_range = by_range;
    char_class = item->char_class;
    return answer;
  }
};

class CharTableItems : public CharTableFiles {
 protected:
  void SetUp() override {
    write_table("Chr00044.udt", make_char_table(small_table_entries()));
    table = new CharTable(44, u"\\Lang", &ChooserRecord::choose);
    ASSERT_EQ(table->status, CHAR_TABLE_READY);
    ChooserRecord::calls = 0;
    ChooserRecord::found_by_range = -1;
    ChooserRecord::answer = READ_AS_IS;
  }
  void TearDown() override {
    delete table;
    CharTableFiles::TearDown();
  }

  CharTable* table = nullptr;
};

TEST_F(CharTableItems, AListedCodeTakesAttributeClassAndTheChosenKind) {
  FilledItem item;
  ChooserRecord::answer = READ_SPELLED;
  EXPECT_EQ(table->fill_item(u'A', 0, &item), 0);
  EXPECT_EQ(item.code, static_cast<DWORD>(u'A'));
  EXPECT_EQ(item.attribute, 1);
  EXPECT_EQ(item.char_class, 2u);
  EXPECT_EQ(item.reading_kind, static_cast<DWORD>(READ_SPELLED));
  EXPECT_EQ(ChooserRecord::calls, 1);
  EXPECT_EQ(ChooserRecord::found_by_range, 0);
  EXPECT_EQ(ChooserRecord::char_class, 2u);  // the class was set before the choice
  EXPECT_EQ(item.own_text, nullptr);
}

TEST_F(CharTableItems, KindsSixAndSevenGiveTheFirstAndSecondDescription) {
  struct Case {
    DWORD code;
    DWORD given;
    DWORD chosen;
    std::u16string text;
  } cases[] = {
      {u'A', READ_FIRST_DESCRIPTION, READ_AS_IS, u"capital a"},
      {u'A', 0, READ_SECOND_DESCRIPTION, u"capital alpha"},
      {u'b', READ_SECOND_DESCRIPTION, READ_FIRST_DESCRIPTION, u"bravo"},
      {u',', READ_SECOND_DESCRIPTION, READ_AS_IS, u"  literal,  kept  "},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.code));
    FilledItem item;
    NewString(&item.own_text, u"old text");  // freed by the fill
    ChooserRecord::answer = test.chosen;
    EXPECT_EQ(table->fill_item(test.code, test.given, &item), 0);
    ASSERT_NE(item.own_text, nullptr);
    EXPECT_EQ(std::u16string(item.own_text), test.text);
    EXPECT_EQ(item.reading_kind, test.given != 0 ? test.given : test.chosen);
  }
}

TEST_F(CharTableItems, AnUnlistedIdeographIsDescribedThroughItsRangeAndKeepsItsCode) {
  FilledItem item;
  ChooserRecord::answer = READ_FIRST_DESCRIPTION;
  EXPECT_EQ(table->fill_item(0x4E00, 0, &item), 0);
  EXPECT_EQ(item.code, 0x4E00u);
  EXPECT_EQ(item.char_class, 2u);
  EXPECT_EQ(ChooserRecord::found_by_range, 1);
  ASSERT_NE(item.own_text, nullptr);
  EXPECT_EQ(std::u16string(item.own_text), u"ideograph character");
  EXPECT_EQ(table->fill_item(0xF900, READ_SECOND_DESCRIPTION, &item), 0);
  EXPECT_EQ(std::u16string(item.own_text), u"han ideograph");
}

TEST_F(CharTableItems, ACodeWithoutEntryOrRepresentativeKeepsItsBuiltInClassAndGivenKind) {
  struct Case {
    DWORD code;
    DWORD char_class;
  } cases[] = {
      {u'z', 1},      {0xAC00, 1},    {0x10005, 3},  {0x10008, 5},  {0x1000E, 12},
      {0x1000F, 13},  {0x1001D, 11},  {0x10022, 17}, {0x10050, 1},  {0x10100, 14},
      {0x1011F, 14},  {0x10120, 15},  {0x103FF, 15}, {0x10400, 17}, {0x1041F, 17},
      {0x10500, 1},   {0x10600, 16},  {0x107FF, 16}, {0x10800, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.code);
    FilledItem item;
    item.attribute = 7;
    EXPECT_EQ(table->fill_item(test.code, READ_SILENT, &item), 1);
    EXPECT_EQ(item.code, test.code);
    EXPECT_EQ(item.attribute, 0);
    EXPECT_EQ(item.char_class, test.char_class);
    EXPECT_EQ(builtin_char_class(test.code), test.char_class);
    EXPECT_EQ(item.reading_kind, static_cast<DWORD>(READ_SILENT));
    EXPECT_EQ(item.table_entry, nullptr);
  }
  EXPECT_EQ(ChooserRecord::calls, 0);
}

TEST_F(CharTableItems, FindRemembersTheEntryAndAnswersAnItemAlreadyAtItAtOnce) {
  SpeechItem at_a, at_b;
  ASSERT_EQ(table->find(u'A', &at_a), 1);
  ASSERT_EQ(table->find(u'b', &at_b), 1);
  EXPECT_EQ(table->current_entry, at_b.table_entry);
  EXPECT_EQ(read_table_dword(at_a.table_entry), static_cast<DWORD>(u'A'));
  EXPECT_EQ(table->find(u'A', &at_a), 1);
  EXPECT_EQ(table->current_entry, at_b.table_entry);  // no search was made
  EXPECT_EQ(table->find(u'c', &at_a), 0);
}

TEST_F(CharTableItems, WithoutACallbackTheKindIsOne) {
  table->class_callback = nullptr;
  FilledItem item;
  EXPECT_EQ(table->fill_item(u'b', 0, &item), 0);
  EXPECT_EQ(item.reading_kind, static_cast<DWORD>(READ_AS_IS));
}

TEST_F(CharTableFiles, ATableThatIsNotReadyFillsNothing) {
  CharTable missing(44, u"\\Lang", &ChooserRecord::choose);
  ASSERT_EQ(missing.status, CHAR_TABLE_NOT_OPENED);
  FilledItem item;
  NewString(&item.own_text, u"kept");
  item.char_class = 9;
  EXPECT_EQ(missing.fill_item(u'A', 0, &item), 1);
  EXPECT_EQ(std::u16string(item.own_text), u"kept");
  EXPECT_EQ(item.char_class, 9u);
}

TEST_F(CharTableItems, DescriptionsDecodeFromLiteralAndWordRecords) {
  struct Case {
    std::vector<WORD> record;
    std::u16string text;
  } cases[] = {
      {{0x8003, u'o', u'k'}, u"ok"},
      {{0x8000}, u""},
      {{0x8001}, u""},
      {{0x0000}, u""},
      {{0x0001}, u""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.record[0]);
    std::vector<BYTE> bytes;
    for (WORD unit : test.record) {
      bytes.push_back(static_cast<BYTE>(unit));
      bytes.push_back(static_cast<BYTE>(unit >> 8));
    }
    WCHAR* text = decode_description(table, bytes.data());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), test.text);
    DeleteString(&text);
  }
  // "capital alpha" shares its first word with "capital a": both refer to one word record.
  SpeechItem item;
  ASSERT_EQ(table->find(u'A', &item), 1);
  const BYTE* second = table->parts.description_table +
                       2 * read_table_dword(item.table_entry + ENTRY_SECOND_DESCRIPTION);
  const BYTE* first = table->parts.description_table +
                      2 * read_table_dword(item.table_entry + ENTRY_FIRST_DESCRIPTION);
  EXPECT_EQ(read_table_word(second), 3);  // two words
  EXPECT_EQ(read_table_word(second + 2), read_table_word(first + 2));
  WCHAR* text = decode_description(table, second);
  EXPECT_EQ(std::u16string(text), u"capital alpha");
  DeleteString(&text);
}

TEST(CharTableWriter, IdenticalDescriptionsAndWordsAreStoredOnce) {
  std::vector<BYTE> once = make_char_table({{1, 0, 1, u"same words", u"same words"}});
  std::vector<BYTE> twice = make_char_table({{1, 0, 1, u"same words", u"same words"},
                                             {2, 0, 1, u"words same", u"same"}});
  // The second entry adds 14 bytes of entry and 2 descriptions of 2 and 3 units, no word.
  EXPECT_EQ(twice.size(), once.size() + 14 + 2 * (2 + 3));
}

}  // namespace
