// The text dump written while fields are read: line layout, values, the skipped-value note,
// readable names of some ids, indentation, and the bound on long values.
#include <string.h>

#include <string>

#include "heap_strings.h"
#include "tagged_file_test_support.h"

namespace {

class TaggedFileDump : public TaggedFileTest {
 protected:
  void SetUp() override {
    dump = FastOpenFileWrite(u"\\dump.txt", 1);
    ASSERT_NE(dump, FAST_FILE_INVALID);
    dumpindent = 0;
    dumpfollow = 0;
  }
  void TearDown() override {
    if (dump != nullptr) FastCloseFileWrite(dump);
    dump = nullptr;
    dumpindent = 0;
    if (file_ != nullptr) FastCloseFile(file_);
  }

  void open(const Bytes& bytes) {
    write_bytes("in.ucp", bytes);
    file_ = FastOpenFileRead(u"\\in.ucp");
    ASSERT_NE(file_, FAST_FILE_INVALID);
  }

  // Everything dumped so far, as text.
  std::u16string dumped() {
    FastCloseFileWrite(dump);
    dump = nullptr;
    Bytes bytes = read_bytes("dump.txt");
    std::u16string text(bytes.size() / 2, u'\0');
    memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
  }

  void* file_ = nullptr;
};

struct RawDumpCase {
  const char* what;
  WORD id;
  Bytes stored;
  int expected;
  DWORD flags;
  DWORD initial;
  const char16_t* line;
};

TEST_F(TaggedFileDump, RawValuesShowTheirBytesFromTheLast) {
  const RawDumpCase cases[] = {
      {"4-byte value", 1410, {4, 10, 0, 0, 0}, 4, 0, 0, u"1410 key =  0000000a\r\n"},
      {"1-byte value", 1410, {1, 10}, 1, 0, 0, u"1410 key = 0a\r\n"},
      {"8-byte value", 1410, {8, 10, 0, 0, 0, 1, 0, 0, 0}, 8, 0, 0,
       u"1410 key =  00000001 0000000a\r\n"},
      {"skipped value shows the default", 1410, {2, 1, 2}, 4, 0, 0x12345678,
       u"1410 key = **ERROR** Data Skipped! Default =  12345678\r\n"},
      {"shorter value with flag 1", 1410, {2, 0x34, 0x12}, 4, 1, 0xAAAAAAAA,
       u"1410 key =  aaaa1234\r\n"},
      {"position word", 1825, {4, 2, 0, 0, 0}, 4, 0, 0, u"1825 key =  00000002 (Between)\r\n"},
      {"position word of the focus", 1827, {1, 3}, 1, 0, 0, u"1827 key = 03 (After Focus)\r\n"},
      {"position out of range", 1825, {4, 9, 0, 0, 0}, 4, 0, 0, u"1825 key =  00000009\r\n"},
      {"description word", 1830, {4, 2, 0, 0, 0}, 4, 0, 0, u"1830 key =  00000002 (Specify)\r\n"},
      {"container flag", 2021, {1, 1}, 1, 0, 0,
       u"2021 key = 01 (When moving within same container only speak change)\r\n"},
      {"container flag off", 2021, {1, 0}, 1, 0, 0, u"2021 key = 00\r\n"},
  };
  for (const RawDumpCase& item : cases) {
    SCOPED_TRACE(item.what);
    Bytes bytes = {static_cast<BYTE>(item.id), static_cast<BYTE>(item.id >> 8)};
    bytes.insert(bytes.end(), item.stored.begin(), item.stored.end());
    open(bytes);
    if (dump == nullptr) dump = FastOpenFileWrite(u"\\dump.txt", 1);
    BYTE value[8];
    memset(value, 0, sizeof value);
    memcpy(value, &item.initial, 4);
    ASSERT_EQ(ReadSection(file_), item.id);
    ReadSectionData(file_, value, item.expected, item.flags, item.id, "key");
    EXPECT_EQ(dumped(), item.line);
    FastCloseFile(file_);
    file_ = nullptr;
  }
}

TEST_F(TaggedFileDump, StringsAreQuotedAndNullStringsNamed) {
  open({0x01, 0x05, 0xC0, 0x04, 0x00, 'a', 0, 'b', 0,
        0x03, 0x05, 0xC1, 0x02, 0x00, 'h', 'i',
        0x04, 0x05, 0xC3,
        0x05, 0x05, 0xC5, 0x04, 0x00, 'q', 0, 0, 0,
        0x06, 0x05, 0xC4, 0x03, 0x00, 1, 2, 0xFE,
        0x07, 0x05, 0x04, 1, 2, 3, 4});
  WCHAR* wide = nullptr;
  char* narrow = nullptr;
  char* cleared = nullptr;
  DWORD* codes = nullptr;
  char* block = nullptr;
  NewString(&cleared, "old");
  ReadSection(file_);
  ReadSectionData(file_, &wide, field_wide_string, 0, 1281, "name");
  ReadSection(file_);
  ReadSectionData(file_, &narrow, field_narrow_string, 0, 1283, nullptr);
  ReadSection(file_);
  ReadSectionData(file_, &cleared, field_narrow_string, 0, 1284, "gone");
  ReadSection(file_);
  ReadSectionData(file_, &codes, field_string32, 0, 1285, "codes");
  ReadSection(file_);
  ReadSectionData(file_, &block, stored_data_block, 0, 1286, "block");
  ReadSection(file_);
  ReadSectionData(file_, &wide, field_wide_string, 0, 1287, "raw into text");
  EXPECT_EQ(dumped(),
            u"1281 name = \"ab\"\r\n"
            u"1283 = \"hi\"\r\n"
            u"1284 gone = NULL\r\n"
            u"1285 codes = \"q\"\r\n"
            u"1286 block = 0102fe\r\n"
            u"1287 raw into text = **ERROR** Data Skipped! Default = \"ab\"\r\n");
  DeleteString(&wide);
  DeleteString(&narrow);
  DeleteString(&block);
  delete[] codes;
}

TEST_F(TaggedFileDump, TableReadsDumpWithTheRowsKey) {
  ATLAS_LINE table[] = {{1410, 0, 4, 0, 0, -1, 0, 0, "count"},
                        {1411, 0, 1, 0, 0, 255, 0, 0, nullptr}};
  SetupStructure(table, 2);
  open({0x82, 0x05, 0x04, 1, 0, 0, 0, 0x83, 0x05, 0x01, 2});
  BYTE record[5] = {};
  for (WORD id = ReadSection(file_); id != 0; id = ReadSection(file_))
    ReadSetData(file_, id, table, 2, record);
  EXPECT_EQ(dumped(), u"1410 count =  00000001\r\n1411 = 02\r\n");
}

TEST_F(TaggedFileDump, IndentIsCappedAtFourteenTabsAndFollowEndsWithASpace) {
  open({0x82, 0x05, 0x01, 1, 0x82, 0x05, 0x01, 2, 0x82, 0x05, 0x01, 3});
  BYTE value = 0;
  dumpindent = 2;
  ReadSection(file_);
  ReadSectionData(file_, &value, 1, 0, 1410, "a");
  dumpfollow = 1;
  ReadSection(file_);
  ReadSectionData(file_, &value, 1, 0, 1410, "b");
  EXPECT_EQ(dumpfollow, 0);
  dumpindent = 20;
  ReadSection(file_);
  ReadSectionData(file_, &value, 1, 0, 1410, "c");
  std::u16string tabs14(14, u'\t');
  EXPECT_EQ(dumped(), u"\t\t1410 a = 01\t\t\r\n\t\t1410 b = 02 " + tabs14 + u"1410 c = 03" +
                          tabs14 + u"\r\n");
}

TEST_F(TaggedFileDump, LongValuesAreCutToTheFormattingBuffer) {
  std::u16string long_text(5000, u'x');
  Bytes bytes = {0x01, 0x05, 0xC0, 0x10, 0x27};  // 10000 bytes
  for (char16_t c : long_text) bytes.insert(bytes.end(), {static_cast<BYTE>(c), 0});
  open(bytes);
  WCHAR* wide = nullptr;
  ReadSection(file_);
  EXPECT_EQ(ReadSectionData(file_, &wide, field_wide_string, 0, 1281, "name"), 1);
  EXPECT_EQ(wcslen(wide), 5000u);
  EXPECT_EQ(dumped(), u"1281 name = \"" + std::u16string(1499, u'x') + u"\"\r\n");
  DeleteString(&wide);
}

TEST(SectionNames, EverySectionIdUpToSixtyHasItsNameAndGapsAreEmpty) {
  ASSERT_EQ(section_names_len, 61);
  const struct {
    int id;
    const char16_t* name;
  } rows[] = {{0, u""},  {1, u"OUTPUTATLAS_V501"}, {5, u"OLDATLASRULE (obsolete)"},
              {9, u"UCP_V501"}, {45, u"UCP"}, {52, u"DETECTFILTERCP"}, {53, u""}, {54, u""},
              {55, u"ACTION_KEYTEST"}, {60, u"SYNTH_SCP"}};
  for (const auto& row : rows) EXPECT_EQ(std::u16string(section_names[row.id]), row.name) << row.id;
}

TEST_F(TaggedFileDump, NothingIsDumpedWithoutADumpHandle) {
  FastCloseFileWrite(dump);
  dump = nullptr;
  open({0x82, 0x05, 0x01, 1});
  BYTE value = 0;
  ReadSection(file_);
  EXPECT_EQ(ReadSectionData(file_, &value, 1, 0, 1410, "a"), 1);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(read_bytes("dump.txt").size(), 0u);
}

}  // namespace
