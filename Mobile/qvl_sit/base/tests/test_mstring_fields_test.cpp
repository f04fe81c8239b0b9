// The pattern tables in the tagged format: the layout they describe is the records', and a
// pattern written section by section through them reads back equal.
#include <gtest/gtest.h>

#include "tagged_file_test_support.h"
#include "test_mstring_fields.h"

namespace {

TEST(TestMstringFields, TablesDescribeTheRecordLayouts) {
  ATLAS_LINE rows[TEST_MCHAR_LINE_COUNT];
  memcpy(rows, test_mchar_lines, sizeof(rows));
  EXPECT_EQ(SetupStructure(rows, TEST_MCHAR_LINE_COUNT), int(sizeof(TEST_MCHAR)));
  for (int i = 0; i < TEST_MCHAR_LINE_COUNT; ++i) {
    SCOPED_TRACE(test_mchar_lines[i].key);
    EXPECT_EQ(rows[i].offset, test_mchar_lines[i].offset);
  }
  EXPECT_EQ(test_mchar_lines[7].offset, offsetof(TEST_MCHAR, uc));
  EXPECT_EQ(test_mchar_lines[8].offset, offsetof(TEST_MCHAR, hilight));
}

class TestMstringFile : public TaggedFileTest {};

void write_pattern(void* file, const TEST_MSTRING& pattern) {
  WriteSection(file, SECTION_TEST_MSTRING);
  WriteSetData(file, test_mstring_flag_lines, TEST_MSTRING_FLAG_LINE_COUNT, &pattern.flags);
  for (int i = 0; i < pattern.count; ++i) {
    WriteSection(file, SECTION_TEST_MCHAR);
    WriteSetData(file, test_mchar_lines, TEST_MCHAR_LINE_COUNT, pattern.Get(i));
    WriteSectionEnd(file);
  }
  WriteSectionEnd(file);
}

// Reads the fields of the open pattern section up to its end.
void read_pattern(void* file, TEST_MSTRING* pattern) {
  for (WORD id = ReadSection(file); id != 0; id = ReadSection(file)) {
    if (id == SECTION_TEST_MCHAR) {
      TEST_MCHAR* c = pattern->append_new();
      ASSERT_NE(c, nullptr);
      for (WORD field = ReadSection(file); field != 0; field = ReadSection(file)) {
        if (!ReadSetData(file, field, test_mchar_lines, TEST_MCHAR_LINE_COUNT, c)) ReadSkipData(file);
      }
    } else if (!ReadSetData(file, id, test_mstring_flag_lines, TEST_MSTRING_FLAG_LINE_COUNT, &pattern->flags)) {
      ReadSkipData(file);
    }
  }
}

TEST_F(TestMstringFile, PatternWrittenThroughTheTablesReadsBackEqual) {
  TEST_MSTRING written;
  written.flags = TEST_UNDERLINE | TEST_COLOUR;
  TEST_MCHAR model = default_test_mchar;
  model.underline = STYLE_ON;
  model.colour = 0x123456;
  model.hilight = 2;
  ASSERT_EQ(written.insert(0, 1, u"*", &model), 1);
  model.pointsize = 11;
  ASSERT_EQ(written.insert(1, 2, u"ab", &model), 1);

  void* out = FastOpenFileWrite(u"\\pattern.atl", 1);
  ASSERT_NE(out, FAST_FILE_INVALID);
  write_pattern(out, written);
  ASSERT_EQ(FastCloseFileWrite(out), 1);

  void* in = FastOpenFileRead(u"\\pattern.atl");
  ASSERT_NE(in, FAST_FILE_INVALID);
  ASSERT_EQ(ReadSection(in), SECTION_TEST_MSTRING);
  TEST_MSTRING read;
  read.flags = 0;
  read_pattern(in, &read);
  EXPECT_EQ(fileerror(in), 0);
  FastCloseFile(in);
  EXPECT_EQ(TEST_MSTRING::compare(&read, &written), 1);
  EXPECT_EQ(read.Get(0)->uc, DWORD(CODE_ANY_RUN));
  EXPECT_EQ(read.Get(2)->pointsize, 11);
}

}  // namespace
