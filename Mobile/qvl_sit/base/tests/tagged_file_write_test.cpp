// The tagged file writer: exact bytes of each kind of item, whole records through a field
// table, the buffer, the refusal of lengths beyond 16 bits, and the replacement of the final
// file only when everything was written.
#include <string.h>

#include <string>

#include "host/file_hooks.h"
#include "tagged_file_test_support.h"

namespace {

using TaggedFileWriter = TaggedFileTest;

struct ItemCase {
  const char* what;
  void (*write)(void* handle);
  const char* expected;
};

TEST_F(TaggedFileWriter, EachKindOfItemIsStoredAsIdTypeAndValue) {
  static const DWORD codes[] = {0x10000, 'a', 0};
  static const BYTE block[] = {1, 2, 3};
  const ItemCase cases[] = {
      {"wide string", [](void* f) { WriteString(f, 1281, u"ab"); },
       "01 05 C0 04 00 61 00 62 00"},
      {"null 8-bit string",
       [](void* f) { WriteString(f, 1283, static_cast<const char*>(nullptr)); }, "03 05 C3"},
      {"4-byte value",
       [](void* f) {
         DWORD one = 1;
         WriteData(f, 1410, 4, &one);
       },
       "82 05 04 01 00 00 00"},
      {"8-bit string", [](void* f) { WriteString(f, 1300, "hi"); }, "14 05 C1 02 00 68 69"},
      {"null wide string",
       [](void* f) { WriteString(f, 1281, static_cast<const WCHAR*>(nullptr)); }, "01 05 C2"},
      {"32-bit string", [](void* f) { WriteString32(f, 1400, codes); },
       "78 05 C5 08 00 00 00 01 00 61 00 00 00"},
      {"null 32-bit string", [](void* f) { WriteString32(f, 1400, nullptr); }, "78 05 C6"},
      {"data block", [](void* f) { WriteDataBlock(f, 1500, 3, block); }, "DC 05 C4 03 00 01 02 03"},
      {"section", [](void* f) { WriteSection(f, 9); WriteSectionEnd(f); }, "09 00 00 00"},
      {"unknown negative type", [](void* f) { WriteData(f, 1500, -5, block); }, ""},
  };
  for (const ItemCase& item : cases) {
    SCOPED_TRACE(item.what);
    void* file = FastOpenFileWrite(u"\\item.ucp", 1);
    ASSERT_NE(file, FAST_FILE_INVALID);
    item.write(file);
    EXPECT_EQ(fileerror(file), 0);
    ASSERT_EQ(FastCloseFileWrite(file), 1);
    EXPECT_EQ(hex_of(read_bytes("item.ucp")), item.expected);
  }
}

#pragma pack(push, 1)
struct SmallRecord {
  DWORD count;
  WORD padding;
  const WCHAR* name;
  const char* class_name;
  BYTE flag;
};
#pragma pack(pop)

TEST_F(TaggedFileWriter, RecordIsWrittenRowByRowSkippingPadding) {
  ATLAS_LINE table[] = {
      {1410, 0, 4, 0, 0, -1, 0, 0, "count"},
      {0, 0, 2, 0, 0, -1, 0, 0, nullptr},
      {1281, 0, field_wide_string, 0, 0, -1, 0, 0, "name"},
      {1283, 0, field_narrow_string, 0, 0, -1, 0, 0, "classname"},
      {2021, 0, 1, 0, 0, 255, 0, 0, "flag"},
  };
  ASSERT_EQ(SetupStructure(table, 5), static_cast<int>(sizeof(SmallRecord)));
  SmallRecord record{1, 0xFFFF, u"ab", nullptr, 7};
  void* file = FastOpenFileWrite(u"\\record.ucp", 1);
  ASSERT_NE(file, FAST_FILE_INVALID);
  WriteSetData(file, table, 5, &record);
  ASSERT_EQ(FastCloseFileWrite(file), 1);
  EXPECT_EQ(hex_of(read_bytes("record.ucp")),
            "82 05 04 01 00 00 00 01 05 C0 04 00 61 00 62 00 03 05 C3 E5 07 01 07");
}

TEST_F(TaggedFileWriter, SetupStructureLaysOutRowsBySizeWithPointersTakingFour) {
  ATLAS_LINE table[] = {
      {1100, 0, 1, 99, 0, -1, 0, 0, nullptr}, {0, 0, 2, 99, 0, -1, 0, 0, nullptr},
      {1101, 0, 4, 99, 0, -1, 0, 0, nullptr}, {1102, 0, -1, 99, 0, -1, 0, 0, nullptr},
      {1103, 0, 40, 99, 0, -1, 0, 0, nullptr},
  };
  EXPECT_EQ(SetupStructure(table, 5), 51);
  const WORD expected[] = {0, 1, 3, 7, 11};
  for (int row = 0; row < 5; ++row) EXPECT_EQ(table[row].offset, expected[row]) << "row " << row;
}

TEST_F(TaggedFileWriter, WritesBeyondTheBufferReachTheFileWhole) {
  std::string big(3000, 'x');
  void* file = FastOpenFileWrite(u"\\big.ucp", 1);
  ASSERT_NE(file, FAST_FILE_INVALID);
  for (int item = 0; item < 300; ++item) WriteSection(file, 7);  // 600 bytes buffered
  WriteDataBlock(file, 1500, static_cast<int>(big.size()), big.data());
  for (int item = 0; item < 600; ++item) WriteSectionEnd(file);
  ASSERT_EQ(FastCloseFileWrite(file), 1);
  Bytes bytes = read_bytes("big.ucp");
  ASSERT_EQ(bytes.size(), 600u + 5u + 3000u + 1200u);
  EXPECT_EQ(hex_of(Bytes(bytes.begin() + 598, bytes.begin() + 605)), "07 00 DC 05 C4 B8 0B");
  EXPECT_EQ(std::string(bytes.begin() + 605, bytes.begin() + 3605), big);
}

TEST_F(TaggedFileWriter, LengthBeyondSixteenBitsIsRefusedAndTheOldFileKept) {
  write_bytes("long.ucp", {'o', 'l', 'd'});
  std::u16string wide(32768, u'a');  // 65536 bytes
  std::string narrow(65536, 'a');
  std::string block(65536, 'b');
  struct Case {
    const char* what;
    void (*write)(void* file, const void* text);
    const void* text;
  } const cases[] = {
      {"wide string",
       [](void* f, const void* t) { WriteString(f, 1281, static_cast<const WCHAR*>(t)); },
       wide.c_str()},
      {"8-bit string",
       [](void* f, const void* t) { WriteString(f, 1283, static_cast<const char*>(t)); },
       narrow.c_str()},
      {"block", [](void* f, const void* t) { WriteDataBlock(f, 1500, 65536, t); }, block.data()},
      {"negative block length", [](void* f, const void* t) { WriteDataBlock(f, 1500, -1, t); },
       block.data()},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.what);
    void* file = FastOpenFileWrite(u"\\long.ucp", 0);
    ASSERT_NE(file, FAST_FILE_INVALID);
    WriteSection(file, 9);
    item.write(file, item.text);
    EXPECT_EQ(fileerror(file), 1);
    EXPECT_EQ(WriteToFile(file, "x", 1), 0);
    EXPECT_EQ(FastCloseFileWrite(file), 0);
    EXPECT_EQ(hex_of(read_bytes("long.ucp")), "6F 6C 64");
    EXPECT_FALSE(exists("long.ucp.tmp"));
  }
}

TEST_F(TaggedFileWriter, LongestLengthThatFitsIsWritten) {
  std::string narrow(65535, 'a');
  void* file = FastOpenFileWrite(u"\\fits.ucp", 1);
  ASSERT_NE(file, FAST_FILE_INVALID);
  WriteString(file, 1283, narrow.c_str());
  ASSERT_EQ(FastCloseFileWrite(file), 1);
  Bytes bytes = read_bytes("fits.ucp");
  ASSERT_EQ(bytes.size(), 5u + 65535u);
  EXPECT_EQ(hex_of(Bytes(bytes.begin(), bytes.begin() + 5)), "03 05 C1 FF FF");
}

TEST_F(TaggedFileWriter, TemporaryReplacesTheFinalFileOnlyWhenClosed) {
  write_bytes("x.ucp", {'o', 'l', 'd'});
  void* file = FastOpenFileWrite(u"\\x.ucp", 0);
  ASSERT_NE(file, FAST_FILE_INVALID);
  WriteToFile(file, "UCP!", 4);
  WriteSection(file, 45);
  WriteSectionEnd(file);
  EXPECT_TRUE(exists("x.ucp.tmp"));
  EXPECT_EQ(hex_of(read_bytes("x.ucp")), "6F 6C 64");
  ASSERT_EQ(FastCloseFileWrite(file), 1);
  EXPECT_EQ(hex_of(read_bytes("x.ucp")), "55 43 50 21 2D 00 00 00");
  EXPECT_FALSE(exists("x.ucp.tmp"));
}

TEST_F(TaggedFileWriter, TemporaryMakesTheFinalFileWhenThereWasNone) {
  void* file = FastOpenFileWrite(u"\\new.ucp", 0);
  ASSERT_NE(file, FAST_FILE_INVALID);
  WriteSection(file, 45);
  ASSERT_EQ(FastCloseFileWrite(file), 1);
  EXPECT_EQ(hex_of(read_bytes("new.ucp")), "2D 00");
  EXPECT_FALSE(exists("new.ucp.tmp"));
}

TEST_F(TaggedFileWriter, ReadOnlyFinalFileIsReplacedAsWell) {
  write_bytes("locked.ucp", {'o', 'l', 'd'});
  ASSERT_TRUE(SetFileAttributesW(u"\\locked.ucp", FILE_ATTRIBUTE_READONLY));
  void* file = FastOpenFileWrite(u"\\locked.ucp", 0);
  ASSERT_NE(file, FAST_FILE_INVALID);
  WriteSection(file, 45);
  ASSERT_EQ(FastCloseFileWrite(file), 1);
  EXPECT_EQ(hex_of(read_bytes("locked.ucp")), "2D 00");
  EXPECT_EQ(GetFileAttributesW(u"\\locked.ucp") & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_FALSE(exists("locked.ucp.tmp"));
}

TEST_F(TaggedFileWriter, ShortWriteAtClosingKeepsTheOldFileAndRemovesTheTemporary) {
  write_bytes("x.ucp", {'o', 'l', 'd'});
  void* file = FastOpenFileWrite(u"\\x.ucp", 0);
  ASSERT_NE(file, FAST_FILE_INVALID);
  WriteToFile(file, "UCP!", 4);
  WriteSection(file, 45);
  host::shorten_next_file_write(3);
  EXPECT_EQ(FastCloseFileWrite(file), 0);
  host::clear_file_hooks();
  EXPECT_EQ(hex_of(read_bytes("x.ucp")), "6F 6C 64");
  EXPECT_FALSE(exists("x.ucp.tmp"));
}

TEST_F(TaggedFileWriter, FailedWriteOfAnOverflowingValueStopsLaterWrites) {
  write_bytes("x.ucp", {'o', 'l', 'd'});
  std::string big(2000, 'x');
  void* file = FastOpenFileWrite(u"\\x.ucp", 0);
  ASSERT_NE(file, FAST_FILE_INVALID);
  host::fail_next_file_operation(ERROR_DISK_FULL);
  EXPECT_EQ(WriteToFile(file, big.data(), 2000), 0);
  host::clear_file_hooks();
  EXPECT_EQ(fileerror(file), 1);
  EXPECT_EQ(WriteToFile(file, "x", 1), 0);
  EXPECT_EQ(FastCloseFileWrite(file), 0);
  EXPECT_EQ(hex_of(read_bytes("x.ucp")), "6F 6C 64");
  EXPECT_FALSE(exists("x.ucp.tmp"));
}

TEST_F(TaggedFileWriter, FileThatCannotBeCreatedGivesTheInvalidHandle) {
  EXPECT_EQ(FastOpenFileWrite(u"\\missing\\x.ucp", 0), FAST_FILE_INVALID);
  EXPECT_EQ(FastOpenFileWrite(u"\\missing\\x.ucp", 1), FAST_FILE_INVALID);
  EXPECT_FALSE(exists("missing"));
}

TEST_F(TaggedFileWriter, NullHandleWritesNothingAndReportsAnError) {
  EXPECT_EQ(WriteToFile(nullptr, "x", 1), 0);
  EXPECT_EQ(fileerror(nullptr), 1);
  EXPECT_EQ(FastCloseFileWrite(nullptr), 0);
}

}  // namespace
