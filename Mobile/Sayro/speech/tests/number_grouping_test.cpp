// Number grouping and punctuation: numbers seen whole through the block's run, whole against
// digit-by-digit reading, digits in pairs, full stops and apostrophes.
#include <gtest/gtest.h>

#include <string>

#include "reader_tables_fixture.h"
#include "utterance.h"

namespace {

size_t text_length(const WCHAR* text) { return std::char_traits<char16_t>::length(text); }

// Each item as its code (special codes by name), its reading kind and its own text.
std::string shown(const ItemBlock& block) {
  std::string result;
  for (DWORD index = 0; SpeechItem* item = block.item(index); ++index) {
    if (!result.empty()) result += ' ';
    switch (item->code) {
      case THOUSAND_SEPARATOR: result += "<G>"; break;
      case DECIMAL_POINT: result += "<D>"; break;
      case DOT: result += "<DOT>"; break;
      case MINUS_SIGN: result += "<->"; break;
      case TEXT_APOSTROPHE: result += "<'>"; break;
      default: result += static_cast<char>(item->code);
    }
    result += ':' + std::to_string(item->reading_kind);
    if (item->own_text != nullptr)
      result += '[' + std::string(item->own_text, item->own_text + text_length(item->own_text)) + ']';
  }
  return result;
}

class NumberGrouping : public ::testing::Test {
 protected:
  void SetUp() override {
    memory_error = 0;
    separators(u'.', u',', u'-');
    reader_char_tables = &set;
  }
  void separators(WCHAR decimal, WCHAR group, WCHAR minus) {
    set.decimal_separator = decimal;
    set.group_separator = group;
    set.negative_sign = minus;
  }
  // A block of the run's characters first .. end, grouped as when it is built; blanks take
  // the blank class a character table gives them.
  std::string grouped(const MCharRun& run, DWORD first, DWORD end, DWORD digit_kind = READ_DIGITS) {
    ItemBlock block(0, run.voice, default_style_levels[STYLE_AUTO]);
    for (DWORD index = first; index < end; ++index) {
      SpeechItem* item = block.add_mchar(&run.chars[index]);
      if (item != nullptr && item->code == u' ') item->char_class = 10;
    }
    block.digit_kind = digit_kind;
    block.source_run = &run;
    block.source_first = first;
    block.source_end = end;
    block.source_length = run.count;
    block.group_numbers();
    return shown(block);
  }
  std::string grouped(const WCHAR* text, DWORD digit_kind = READ_DIGITS) {
    MCharRun run(text);
    return grouped(run, 0, run.count, digit_kind);
  }

  InstalledReaderTables installed;
  CharTableSet set{u"\\NoTables", choose_reading_kind};
};

struct NumberCase {
  const WCHAR* text;
  const char* items;
};

TEST_F(NumberGrouping, NumbersAreReadWholeOrByDescriptionBySeparators) {
  const NumberCase cases[] = {
      {u"1,234,567", "1:3[1234567] <G>:3 2:3 3:3 4:3 <G>:3 5:3 6:3 7:3"},
      {u"1,23", "1:3[1] ,:0 2:3[23] 3:3"},
      {u"12.5", "1:3[12] 2:3 <D>:6 5:6"},
      {u"1.2.3", "1:3[1] <DOT>:0 2:3[2] <DOT>:0 3:3[3]"},
      {u"-42", "<->:6 4:3[42] 2:3"},
      {u"a-42", "a:0 <->:6 4:3[42] 2:3"},
      {u".5", "<D>:6 5:6"},
      {u"x 7", "x:0  :0 7:3[7]"},
      {u"12,345.6", "1:3[12345] 2:3 <G>:3 3:3 4:3 5:3 <D>:6 6:6"},
  };
  for (const NumberCase& test : cases) EXPECT_EQ(grouped(test.text), test.items);
}

TEST_F(NumberGrouping, NumberModeThreeWritesPlainDigitsInPairs) {
  installed.table.style_rows[STYLE_AUTO].number_mode = 3;
  const NumberCase cases[] = {
      {u"123456", "1:3[12 34 56] 2:3 3:3 4:3 5:3 6:3"},
      {u"12345", "1:3[1 23 45] 2:3 3:3 4:3 5:3"},
      {u"1203", "1:3[12 0 3] 2:3 0:3 3:3"},
      {u"12", "1:3[12] 2:3"},
      // A number with a separator stays whole.
      {u"1,234", "1:3[1234] <G>:3 2:3 3:3 4:3"},
  };
  for (const NumberCase& test : cases) EXPECT_EQ(grouped(test.text), test.items);
}

TEST_F(NumberGrouping, OtherDigitKindsOnlyReplaceSeparators) {
  EXPECT_EQ(grouped(u"-12.5", READ_FIRST_DESCRIPTION), "<->:6 1:0 2:0 <D>:6 5:0");
}

TEST_F(NumberGrouping, ANumberSplitAcrossBlocksIsDescribedInBoth) {
  MCharRun run(u"ab 12345 cd");
  EXPECT_EQ(grouped(run, 0, 5), "a:0 b:0  :0 1:6 2:6");
  EXPECT_EQ(grouped(run, 5, 11), "3:6 4:6 5:6  :0 c:0 d:0");
  // A block that holds the whole number reads it whole.
  EXPECT_EQ(grouped(run, 3, 8), "1:3[12345] 2:3 3:3 4:3 5:3");
}

TEST_F(NumberGrouping, WithoutSeparatorsNumbersArePlainDigitRuns) {
  separators(NO_SEPARATOR, NO_SEPARATOR, NO_SEPARATOR);
  EXPECT_EQ(grouped(u"1,234"), "1:3[1] ,:0 2:3[234] 3:3 4:3");
  EXPECT_EQ(grouped(u"-4"), "-:0 4:3[4]");
  reader_char_tables = nullptr;
  EXPECT_EQ(grouped(u"5.5"), "5:3[5] <DOT>:0 5:3[5]");
}

// A clock time is one text, read as numbers, where digits are read as numbers or by their
// names; anything else with a colon keeps the ordinary reading of its numbers.
TEST_F(NumberGrouping, AClockTimeIsHandedOverWhole) {
  const NumberCase times[] = {
      {u"12:30", "1:3[12:30] 2:3 ::3 3:3 0:3"},
      {u"9:05 x", "9:3[9:05] ::3 0:3 5:3  :0 x:0"},
      {u"at 18:45:10", "a:0 t:0  :0 1:3[18:45:10] 8:3 ::3 4:3 5:3 ::3 1:3 0:3"},
      {u"24:00.", "2:3[24:00] 4:3 ::3 0:3 0:3 .:0"},
  };
  for (const NumberCase& test : times) {
    EXPECT_EQ(grouped(test.text), test.items);
    EXPECT_EQ(grouped(test.text, READ_FIRST_DESCRIPTION), test.items);
  }
  const NumberCase not_times[] = {
      {u"12:3", "1:3[12] 2:3 ::0 3:3[3]"},
      {u"12:30.5", "1:3[12] 2:3 ::0 3:3[30] 0:3 <D>:6 5:6"},
      {u"123:45", "1:3[123] 2:3 3:3 ::0 4:3[45] 5:3"},
      {u"25:00", "2:3[25] 5:3 ::0 0:3[00] 0:3"},
      {u"12:60", "1:3[12] 2:3 ::0 6:3[60] 0:3"},
      {u"12:301", "1:3[12] 2:3 ::0 3:3[301] 0:3 1:3"},
      {u"1:2:3", "1:3[1] ::0 2:3[2] ::0 3:3[3]"},
      {u"12:30:5", "1:3[12] 2:3 ::0 3:3[30] 0:3 ::0 5:3[5]"},
      {u"1:30:", "1:3[1] ::0 3:3[30] 0:3 ::0"},
      {u"2.12:30", "2:3[2] <D>:6 1:6 2:6 ::0 3:3[30] 0:3"},
  };
  for (const NumberCase& test : not_times) EXPECT_EQ(grouped(test.text), test.items);
  // Silent digits and digits as they stand are left to their kind.
  EXPECT_EQ(grouped(u"12:30", READ_SILENT), "1:0 2:0 ::0 3:0 0:0");
  // A time that reaches outside the block is read by the block's kind, as a number is.
  MCharRun run(u"12:30 Lunch");
  EXPECT_EQ(grouped(run, 0, 4), "1:3[12] 2:3 ::0 3:6");
  EXPECT_EQ(grouped(run, 0, 8), "1:3[12:30] 2:3 ::3 3:3 0:3  :0 L:0 u:0");
}

TEST_F(NumberGrouping, FullStopsThatEndNoSentenceBecomeDots) {
  const NumberCase cases[] = {
      {u"a.b", "a:0 <DOT>:0 b:0"},
      {u"end.", "e:0 n:0 d:0 .:0"},
      {u"end. x", "e:0 n:0 d:0 .:0  :0 x:0"},
      {u"a .b", "a:0  :0 <DOT>:0 b:0"},
      {u"..", "<DOT>:0 <DOT>:0"},
      {u"don't", "d:0 o:0 n:0 <'>:0 t:0"},
      {u"it\u2019s", "i:0 t:0 <'>:0 s:0"},
  };
  for (const NumberCase& test : cases) EXPECT_EQ(grouped(test.text), test.items);
}

TEST_F(NumberGrouping, TheCharacterBeforeTheBlockComesFromTheRun) {
  MCharRun run(u"a b.");
  // After the letter b (outside the block) at the block's end: a sentence end.
  EXPECT_EQ(grouped(run, 3, 4), ".:0");
  MCharRun spaced(u"a .");
  // After a blank outside the block: the run's character is ordinary to the block, which
  // holds no item of it, so only codes decide.
  EXPECT_EQ(grouped(spaced, 2, 3), ".:0");
  EXPECT_EQ(grouped(spaced, 0, 3), "a:0  :0 <DOT>:0");
}

TEST_F(NumberGrouping, BlocksOfAnUtteranceAreGroupedWhenTheyAreMade) {
  UString utterance;
  levels describe = default_style_levels[STYLE_AUTO];
  // The block selects its language's table, which has no separators file here: the full
  // stop between digits is no decimal point and ends no sentence.
  utterance.add_chars(u"v1.2", &describe, 0, 0, 0);
  utterance.flush();
  ASSERT_EQ(utterance.block_count, 1u);
  EXPECT_EQ(utterance.block(0)->item(2)->code, static_cast<DWORD>(DOT));
  EXPECT_EQ(utterance.block(0)->source_run, nullptr);
}

TEST(PairDigits, RewritesOnlyLongDigitStrings) {
  const struct {
    const WCHAR* digits;
    const WCHAR* paired;
  } cases[] = {{u"123456", u"12 34 56"}, {u"12345", u"1 23 45"}, {u"1203", u"12 0 3"},
               {u"0000", u"0 0 0 0"}, {u"12", u"12"}, {u"", u""}};
  for (const auto& test : cases) {
    WCHAR* text = nullptr;
    NewString(&text, test.digits);
    pair_digits(&text);
    EXPECT_EQ(std::u16string(text), std::u16string(test.paired));
    DeleteString(&text);
  }
  pair_digits(nullptr);
}

}  // namespace
