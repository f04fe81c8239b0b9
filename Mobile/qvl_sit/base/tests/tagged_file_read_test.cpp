// The tagged file reader: values decoded into fields of a fitting type only, the tolerance of
// old sizes, skipping of unknown fields and sections at any depth, and the error flag that
// ends reading at a cut file.
#include <string.h>

#include <string>

#include "heap_strings.h"
#include "string32.h"
#include "tagged_file_test_support.h"

namespace {

class TaggedFileReader : public TaggedFileTest {
 protected:
  void TearDown() override {
    if (file_ != nullptr && file_ != FAST_FILE_INVALID) FastCloseFile(file_);
  }

  // Opens a file holding `bytes`.
  void open(const Bytes& bytes) {
    write_bytes("in.ucp", bytes);
    file_ = FastOpenFileRead(u"\\in.ucp");
    ASSERT_NE(file_, FAST_FILE_INVALID);
  }

  // Reads the next id, which must be `id`.
  void expect_id(WORD id) { EXPECT_EQ(ReadSection(file_), id); }

  void* file_ = nullptr;
};

struct RawCase {
  const char* what;
  Bytes stored;  // type byte and value
  int expected;
  DWORD flags;
  DWORD result;
  int taken;
};

TEST_F(TaggedFileReader, RawValuesAreTakenOnlyWhenTheirSizeFitsTheField) {
  const RawCase cases[] = {
      {"same size", {4, 1, 0, 0, 0}, 4, 0, 1, 1},
      {"shorter with flag 1 keeps the upper default", {2, 0x34, 0x12}, 4, 1, 0xAAAA1234, 1},
      {"shorter without flag keeps the default", {2, 0x34, 0x12}, 4, 0, 0xAAAAAAAA, 0},
      {"four bytes into one with flag 2 keeps the low byte", {4, 0x78, 0x56, 0x34, 0x12}, 1, 2,
       0xAAAAAA78, 1},
      {"four bytes into two with flag 2", {4, 0x78, 0x56, 0x34, 0x12}, 2, 2, 0xAAAA5678, 1},
      {"four bytes into one without flag 2", {4, 0x78, 0x56, 0x34, 0x12}, 1, 1, 0xAAAAAAAA, 0},
      {"longer with flag 1", {8, 1, 2, 3, 4, 5, 6, 7, 8}, 4, 1, 0xAAAAAAAA, 0},
      {"two bytes into one with flag 2", {2, 1, 2}, 1, 2, 0xAAAAAAAA, 0},
      {"string into a raw field", {0xC1, 2, 0, 'h', 'i'}, 4, 3, 0xAAAAAAAA, 0},
      {"raw value for a string pointer", {4, 1, 2, 3, 4}, field_narrow_string, 3, 0xAAAAAAAA, 0},
      {"unknown type skipped by its length", {0xD0, 3, 0, 9, 9, 9}, 4, 3, 0xAAAAAAAA, 0},
      {"type 255 skipped by its length", {0xFF, 1, 0, 9}, 4, 3, 0xAAAAAAAA, 0},
  };
  for (const RawCase& item : cases) {
    SCOPED_TRACE(item.what);
    Bytes bytes = {0x82, 0x05};
    bytes.insert(bytes.end(), item.stored.begin(), item.stored.end());
    bytes.insert(bytes.end(), {0x83, 0x05, 0x01, 0x2A, 0x00, 0x00});
    open(bytes);
    DWORD value = 0xAAAAAAAA;
    expect_id(1410);
    EXPECT_EQ(ReadData(file_, &value, item.expected, item.flags), item.taken);
    EXPECT_EQ(value, item.result);
    // The next item is read in step whether the value was taken or not.
    expect_id(1411);
    BYTE next = 0;
    EXPECT_EQ(ReadData(file_, &next, 1, 0), 1);
    EXPECT_EQ(next, 42);
    expect_id(0);
    EXPECT_EQ(fileerror(file_), 0);
    FastCloseFile(file_);
    file_ = nullptr;
  }
}

TEST_F(TaggedFileReader, StringsAreTakenOnlyIntoHeapStringsOfTheirWidth) {
  open({0x01, 0x05, 0xC0, 0x04, 0x00, 'a', 0, 'b', 0,               // wide "ab"
        0x03, 0x05, 0xC1, 0x02, 0x00, 'h', 'i',                     // 8-bit "hi"
        0x04, 0x05, 0xC5, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00,       // 32-bit {0x10000}
        0x05, 0x05, 0xC1, 0x01, 0x00, 'x',                          // 8-bit into a wide field
        0x06, 0x05, 0xC5, 0x04, 0x00, 'y', 0, 0, 0,                 // 32-bit into a wide field
        0x07, 0x05, 0xC0, 0x02, 0x00, 'z', 0,                       // wide into a 32-bit field
        0x08, 0x05, 0xC2,                                           // null wide
        0x09, 0x05, 0xC4, 0x03, 0x00, 1, 2, 3});                    // block
  WCHAR* wide = nullptr;
  char* narrow = nullptr;
  DWORD* codes = nullptr;
  expect_id(1281);
  EXPECT_EQ(ReadData(file_, &wide, field_wide_string, 0), 1);
  EXPECT_EQ(std::u16string(wide), u"ab");
  EXPECT_EQ(DataBlock_len, 4);
  expect_id(1283);
  EXPECT_EQ(ReadData(file_, &narrow, field_narrow_string, 0), 1);
  EXPECT_STREQ(narrow, "hi");
  expect_id(1284);
  EXPECT_EQ(ReadData(file_, &codes, field_string32, 0), 1);
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(codes[0], 0x10000u);
  EXPECT_EQ(codes[1], 0u);
  for (WORD id : {1285, 1286}) {
    expect_id(id);
    EXPECT_EQ(ReadData(file_, &wide, field_wide_string, 0), 0);
    EXPECT_EQ(std::u16string(wide), u"ab");
  }
  expect_id(1287);
  EXPECT_EQ(ReadData(file_, &codes, field_string32, 0), 0);
  EXPECT_EQ(codes[0], 0x10000u);
  expect_id(1288);
  EXPECT_EQ(ReadData(file_, &wide, field_wide_string, 0), 1);
  EXPECT_EQ(wide, nullptr);
  EXPECT_EQ(DataBlock_len, 0);
  expect_id(1289);
  EXPECT_EQ(ReadData(file_, &narrow, stored_data_block, 0), 1);
  EXPECT_EQ(DataBlock_len, 3);
  EXPECT_EQ(memcmp(narrow, "\1\2\3", 3), 0);
  EXPECT_EQ(fileerror(file_), 0);
  DeleteString(&narrow);
  DeleteString32(&codes);
}

TEST_F(TaggedFileReader, RecordReadThroughItsTableMatchesWhatWasWritten) {
  struct Record {
    DWORD count;
    BYTE padding[2];
    WCHAR* name;
    char* class_name;
    DWORD* codes;
    BYTE flag;
  };
  ATLAS_LINE table[] = {
      {1410, 0, 4, 0, 0, -1, 0, 0, "count"},
      {0, 0, 2, 0, 0, -1, 0, 0, nullptr},
      {1281, 0, field_wide_string, 0, 0, -1, 0, 0, "name"},
      {1283, 0, field_narrow_string, 0, 0, -1, 0, 0, "classname"},
      {1284, 0, field_string32, 0, 0, -1, 0, 0, "codes"},
      {2021, 0, 1, 0, 0, 255, 0, 0, "flag"},
  };
  SetupStructure(table, 6);
  ASSERT_EQ(table[5].offset, 18);
  BYTE written[19] = {};
  BYTE read[19] = {};
  DWORD codes[] = {0x10001, 'q', 0};
  const WCHAR* name = u"Name";
  const char* class_name = "Class";
  const DWORD* codes_pointer = codes;
  DWORD count = 77;
  memcpy(written + table[0].offset, &count, 4);
  memcpy(written + table[2].offset, &name, 4);
  memcpy(written + table[3].offset, &class_name, 4);
  memcpy(written + table[4].offset, &codes_pointer, 4);
  written[table[5].offset] = 1;

  void* out = FastOpenFileWrite(u"\\record.ucp", 0);
  ASSERT_NE(out, FAST_FILE_INVALID);
  WriteToFile(out, "UCP!", 4);
  WriteSection(out, 45);
  WriteSetData(out, table, 6, written);
  WriteSectionEnd(out);
  ASSERT_EQ(FastCloseFileWrite(out), 1);

  file_ = FastOpenFileRead(u"\\record.ucp");
  ASSERT_NE(file_, FAST_FILE_INVALID);
  char magic[4];
  ASSERT_EQ(ReadFromFile(file_, magic, 4), 1);
  expect_id(45);
  int fields = 0;
  for (WORD id = ReadSection(file_); id != 0; id = ReadSection(file_)) {
    EXPECT_EQ(ReadSetData(file_, id, table, 6, read), 1) << id;
    ++fields;
  }
  EXPECT_EQ(fields, 5);
  EXPECT_EQ(fileerror(file_), 0);
  WCHAR* read_name;
  char* read_class;
  DWORD* read_codes;
  memcpy(&read_name, read + table[2].offset, 4);
  memcpy(&read_class, read + table[3].offset, 4);
  memcpy(&read_codes, read + table[4].offset, 4);
  EXPECT_EQ(memcmp(read, written, 4), 0);
  EXPECT_EQ(std::u16string(read_name), u"Name");
  EXPECT_STREQ(read_class, "Class");
  EXPECT_EQ(strcmp32(read_codes, codes), 0);
  EXPECT_EQ(read[18], 1);
  DeleteString(&read_name);
  DeleteString(&read_class);
  DeleteString32(&read_codes);
}

TEST_F(TaggedFileReader, UnknownIdInTheTableIsLeftForTheCallerToSkip) {
  ATLAS_LINE table[] = {{1410, 0, 4, 0, 0, -1, 0, 0, "count"}};
  SetupStructure(table, 1);
  open({0x90, 0x05, 0xC1, 0x02, 0x00, 'h', 'i', 0x82, 0x05, 0x04, 5, 0, 0, 0});
  DWORD count = 0;
  expect_id(1424);
  EXPECT_EQ(ReadSetData(file_, 1424, table, 1, &count), 0);
  ReadSkipData(file_);
  expect_id(1410);
  EXPECT_EQ(ReadSetData(file_, 1410, table, 1, &count), 1);
  EXPECT_EQ(count, 5u);
}

TEST_F(TaggedFileReader, UnknownSectionIsSkippedWithEverythingNestedInIt) {
  // Section 900 holds a field, sections nested three deep with fields, and its own end.
  open({0x84, 0x03,                                  // 900
        0x82, 0x05, 0x04, 1, 2, 3, 4,                // field
        0x01, 0x00, 0x02, 0x00, 0x03, 0x00,          // 1 > 2 > 3
        0x01, 0x05, 0xC0, 0x02, 0x00, 0x00, 0x00,    // field in 3
        0x00, 0x00, 0x00, 0x00,                      // end 3, end 2
        0x14, 0x05, 0xFE, 0x01, 0x00, 0x00,          // field of an unknown type in 1
        0x00, 0x00, 0x00, 0x00,                      // end 1, end 900
        0x2D, 0x00});                                // 45, after it
  expect_id(900);
  ReadSkipSection(file_);
  EXPECT_EQ(fileerror(file_), 0);
  expect_id(45);
}

TEST_F(TaggedFileReader, DeepNestingIsSkippedWithoutRecursion) {
  constexpr int depth = 200000;
  Bytes bytes;
  for (int level = 0; level < depth; ++level) bytes.insert(bytes.end(), {0x05, 0x00});
  for (int level = 0; level < depth; ++level) bytes.insert(bytes.end(), {0x00, 0x00});
  bytes.insert(bytes.end(), {0x2D, 0x00});
  open(bytes);
  expect_id(5);
  ReadSkipSection(file_);
  EXPECT_EQ(fileerror(file_), 0);
  expect_id(45);
}

TEST_F(TaggedFileReader, CutValueSetsTheErrorAndEndsReading) {
  struct Case {
    const char* what;
    Bytes bytes;
    int expected;
  } const cases[] = {
      {"raw value", {0x82, 0x05, 0x04, 1, 2}, 4},
      {"string", {0x82, 0x05, 0xC0, 0x08, 0x00, 'a', 0}, field_wide_string},
      {"length", {0x82, 0x05, 0xC1, 0x08}, field_narrow_string},
      {"type byte", {0x82, 0x05}, 4},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.what);
    open(item.bytes);
    WCHAR* kept = nullptr;
    NewString(&kept, u"kept");
    DWORD raw = 7;
    void* destination = item.expected == 4 ? static_cast<void*>(&raw) : &kept;
    expect_id(1410);
    EXPECT_EQ(ReadData(file_, destination, item.expected, 0), 0);
    EXPECT_EQ(fileerror(file_), 1);
    EXPECT_EQ(raw, 7u);
    EXPECT_EQ(std::u16string(kept), u"kept");
    EXPECT_EQ(ReadSection(file_), 0);
    DeleteString(&kept);
    FastCloseFile(file_);
    file_ = nullptr;
  }
}

TEST_F(TaggedFileReader, CutSkipsSetTheError) {
  open({0x82, 0x05, 0xC4, 0x10, 0x00, 1});
  expect_id(1410);
  ReadSkipData(file_);
  EXPECT_EQ(fileerror(file_), 1);
  EXPECT_EQ(ReadSection(file_), 0);
  FastCloseFile(file_);
  open({0x05, 0x00, 0x06, 0x00, 0x00, 0x00});
  expect_id(5);
  ReadSkipSection(file_);
  EXPECT_EQ(fileerror(file_), 1);
}

TEST_F(TaggedFileReader, ASkipThatReachesTheEndOfTheFileSetsTheError) {
  struct {
    const char* what;
    Bytes bytes;
    int error;
  } cases[] = {
      {"raw value up to the end", {0x82, 0x05, 0x04, 1, 2, 3, 4}, 1},
      {"raw value with a byte after it", {0x82, 0x05, 0x04, 1, 2, 3, 4, 0}, 0},
      {"string up to the end", {0x82, 0x05, 0xC1, 0x02, 0x00, 'h', 'i'}, 1},
      {"type 199 by its length, up to the end", {0x82, 0x05, 0xC7, 0x01, 0x00, 9}, 1},
      {"type 199 by its length, more after it", {0x82, 0x05, 0xC7, 0x01, 0x00, 9, 0, 0}, 0},
      {"null string as the last byte", {0x82, 0x05, 0xC2}, 1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    open(row.bytes);
    expect_id(1410);
    ReadSkipData(file_);
    EXPECT_EQ(fileerror(file_), row.error);
    FastCloseFile(file_);
    file_ = nullptr;
  }
}

TEST_F(TaggedFileReader, FilesThatCannotBeOpenedOrMappedGiveTheInvalidHandle) {
  EXPECT_EQ(FastOpenFileRead(u"\\missing.ucp"), FAST_FILE_INVALID);
  write_bytes("empty.ucp", {});
  EXPECT_EQ(FastOpenFileRead(u"\\empty.ucp"), FAST_FILE_INVALID);
  EXPECT_EQ(fileerror(FAST_FILE_INVALID), 1);
  EXPECT_EQ(ReadSection(FAST_FILE_INVALID), 0);
}

TEST_F(TaggedFileReader, OpenReadHandleLetsOthersReadButNotReplace) {
  open({0x2D, 0x00});
  HANDLE other = CreateFileW(u"\\in.ucp", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             0, nullptr);
  EXPECT_NE(other, INVALID_HANDLE_VALUE);
  CloseHandle(other);
  void* writer = FastOpenFileWrite(u"\\in.ucp", 0);
  ASSERT_NE(writer, FAST_FILE_INVALID);
  WriteSection(writer, 9);
  EXPECT_EQ(FastCloseFileWrite(writer), 0);
  EXPECT_FALSE(exists("in.ucp.tmp"));
  expect_id(45);
}

}  // namespace
