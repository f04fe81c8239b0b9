// Levels and styles: merging records, the style table, the level rows and the rule that
// chooses an item's reading kind.
#include <gtest/gtest.h>

#include "char_tables.h"
#include "levels.h"
#include "reader_tables_fixture.h"
#include "speech_links.h"

namespace {

levels record_of(DWORD row, DWORD style) {
  levels record = default_style_levels[STYLE_AUTO];
  record.level_row = row;
  record.style = style;
  return record;
}

TEST(MergeLevels, EmptyWordsTakeTheSourceAndTheStyleWordStays) {
  levels row6 = record_of(6, STYLE_TEXT);
  merge_levels(&row6, &default_style_levels[STYLE_LABEL]);
  EXPECT_EQ(row6.level_row, 6u);
  EXPECT_EQ(row6.style, static_cast<DWORD>(STYLE_TEXT));

  levels row0 = record_of(0, STYLE_AUTO);
  row0.language = 49;
  levels source = default_style_levels[STYLE_LABEL];
  source.language_choice = 2;
  source.language = 33;
  source.second_level = 7;
  merge_levels(&row0, &source);
  EXPECT_EQ(row0.level_row, 4u);
  EXPECT_EQ(row0.second_level, 7u);
  EXPECT_EQ(row0.language_choice, 2u);
  EXPECT_EQ(row0.language, 49u);
  EXPECT_EQ(row0.style, static_cast<DWORD>(STYLE_AUTO));
}

struct AnnounceCase {
  DWORD bits, mask, source_bits, source_mask, merged;
};

TEST(MergeLevels, AnnouncementBitsFillOnlyWhatTheTargetLeavesOpen) {
  const AnnounceCase cases[] = {
      {0, 0xFFFFE, 0x30, 0, 0x30},           // open target takes the fixed source bits
      {0x30, 0xFFFFE, 0, 0, 0},              // ... and loses bits the source clears
      {0x30, 0, 0, 0, 0x30},                 // a fixed target keeps its bits
      {0, 0xFFFFE, 0x30, 0xFFFFE, 0},        // an open source fixes nothing
      {0, 0xFFFFFFFF, 0x100001, 0, 0},       // bit 0 and bits 20 and up do not merge
      {0x2, 0xF0, 0xF0, 0x0F, 0xF2},         // only the bits open here and fixed there
  };
  for (const AnnounceCase& test : cases) {
    SCOPED_TRACE(test.bits);
    EXPECT_EQ(merge_announce_bits(test.bits, test.mask, test.source_bits, test.source_mask),
              test.merged);
    levels target = record_of(1, 0), source = record_of(1, 0);
    target.announce_bits = test.bits;
    target.announce_mask = test.mask;
    source.announce_bits = test.source_bits;
    source.announce_mask = test.source_mask;
    merge_levels(&target, &source);
    EXPECT_EQ(target.announce_bits, test.merged);
    EXPECT_EQ(target.announce_mask, test.mask);
  }
}

TEST(StyleTable, NineDefaultsAndTheFirstTwoStylesAreRefused) {
  StyleTable table;
  ASSERT_EQ(table.count, 9u);
  const DWORD rows[] = {0, 1, 7, 4, 6, 7, 6, 6, 4};
  for (DWORD style = 0; style < 9; ++style) {
    EXPECT_EQ(table.get(style)->level_row, rows[style]);
    EXPECT_EQ(table.get(style)->style, style);
  }
  EXPECT_EQ(table.get(1)->announce_bits, 0x100000u);

  levels wanted = record_of(9, STYLE_MENU);
  EXPECT_EQ(table.set(0, &wanted), 1);
  EXPECT_EQ(table.set(1, &wanted), 1);
  EXPECT_EQ(table.get(0)->level_row, 0u);
  EXPECT_EQ(table.get(1)->level_row, 1u);
  EXPECT_EQ(table.set(6, &wanted), 0);
  EXPECT_EQ(table.get(6)->level_row, 9u);

  // A style beyond the table reads as style 0's default and grows the table when set.
  EXPECT_EQ(table.get(12), &default_style_levels[STYLE_AUTO]);
  EXPECT_EQ(table.set(12, &wanted), 0);
  EXPECT_EQ(table.count, 13u);
  EXPECT_EQ(table.get(10)->announce_mask, 0xFFFFEu);
  EXPECT_EQ(table.get(12)->level_row, 9u);
  EXPECT_EQ(table.add(nullptr), 13);
  EXPECT_EQ(table.get(13)->level_row, 0u);

  table.set_announce(4, 0x30);
  EXPECT_EQ(table.get(4)->announce_bits, 0x30u);
  EXPECT_EQ(table.get(4)->announce_mask, ~0x30u);
  table.set_announce(40, 0x30);  // ignored
  EXPECT_EQ(table.count, 14u);
}

TEST(LevelRow, NumberModeDecidesHowDigitsAreRead) {
  const DWORD kinds[] = {READ_FIRST_DESCRIPTION, READ_DIGITS, READ_DIGITS, READ_DIGITS,
                         READ_NO_CHOICE};
  for (BYTE mode = 0; mode < 5; ++mode) {
    LevelRow row;
    row.copy_from(built_in_row(4), BUILT_IN_CLASSES);
    row.set_mode(mode);
    EXPECT_EQ(row.get(CLASS_DIGIT), kinds[mode]) << int(mode);
    EXPECT_EQ(row.number_mode, mode);
  }
}

TEST(LevelRow, AMissingClassReadsSilent) {
  LevelRow row;
  EXPECT_EQ(row.get(20), static_cast<DWORD>(READ_SILENT));
  EXPECT_EQ(row.count, 21u);
  row.set(30, READ_HEXADECIMAL);
  EXPECT_EQ(row.get(30), static_cast<DWORD>(READ_HEXADECIMAL));
  EXPECT_EQ(row.get(25), static_cast<DWORD>(READ_SILENT));
}

TEST(LevelRowForSetting, UserLevelsAreRowsThreeToSeven) {
  const DWORD rows[] = {3, 4, 5, 6, 7, 0, 0};
  for (DWORD level = 0; level < 7; ++level) EXPECT_EQ(level_row_for_setting(level), rows[level]);
  EXPECT_EQ(level_row_for_setting(0xFFFFFFFF), 0u);
}

// The reader's tables, installed for the test and removed after it.
class ReadingKinds : public ::testing::Test {
 protected:
  DWORD kind_under(DWORD row, DWORD style, DWORD char_class) {
    table.apply_levels(record_of(row, style), DEFAULT_LANGUAGE);
    return table.reading_kind(char_class);
  }

  InstalledReaderTables installed;
  LevelTable& table = installed.table;
};

struct KindCase {
  DWORD row, style, char_class, kind;
};

TEST_F(ReadingKinds, RowAndStyleRowAsOneTable) {
  const KindCase cases[] = {
      {6, STYLE_PROMPT, 2, READ_AS_IS},               // the prompt row wins with 1
      {6, STYLE_PROMPT, 11, READ_DIGITS},             // ... except class 11: row 6 reads
      {8, STYLE_PROMPT, 11, READ_FIRST_DESCRIPTION},
      {0, STYLE_TEXT, 5, READ_FIRST_DESCRIPTION},     // row 0 reads the style row (row 6)
      {0, STYLE_TEXT, 9, READ_FIRST_DESCRIPTION},
      {0, STYLE_LABEL, 9, READ_SILENT},               // style 3's row 4
      {0, STYLE_AUTO, 2, READ_NO_CHOICE},
      {8, STYLE_AUTO, 2, READ_FIRST_DESCRIPTION},     // row 8 describes everything
      {8, STYLE_TEXT, 2, READ_FIRST_DESCRIPTION},
      {11, STYLE_TEXT, 4, READ_HEXADECIMAL},
      {2, STYLE_TEXT, 2, READ_SILENT},
      {3, STYLE_TEXT, 7, READ_FIRST_DESCRIPTION},     // user level 0
      {7, STYLE_TEXT, 1, READ_FIRST_DESCRIPTION},     // user level 4
      {20, STYLE_AUTO, 2, READ_SILENT},               // a row beyond the table is added empty
  };
  for (const KindCase& test : cases) {
    SCOPED_TRACE(testing::Message() << "row " << test.row << " style " << test.style
                                    << " class " << test.char_class);
    EXPECT_EQ(kind_under(test.row, test.style, test.char_class), test.kind);
  }
  EXPECT_EQ(table.row_count, 21u);
}

TEST_F(ReadingKinds, AStyleRowRefilledFromAUserLevelChangesRowZero) {
  LevelRow& text_row = table.style_rows[STYLE_TEXT];
  text_row.copy_from(built_in_row(level_row_for_setting(0)), BUILT_IN_CLASSES);
  text_row.set_mode(1);
  EXPECT_EQ(kind_under(0, STYLE_TEXT, 9), static_cast<DWORD>(READ_SILENT));
  EXPECT_EQ(kind_under(0, STYLE_TEXT, CLASS_DIGIT), static_cast<DWORD>(READ_DIGITS));
}

DWORD synth_class_of_test = 255;
DWORD test_synth_class(DWORD) { return synth_class_of_test; }

struct ChoiceCase {
  const char* what;
  DWORD code;
  BYTE attribute;
  DWORD synth_class;
  bool describe_all;
  int by_range;
  DWORD row;
  DWORD kind;
};

TEST_F(ReadingKinds, ChoosingAnItemsKindFollowsTheSynthesisersCharacterSet) {
  CharTableSet set(u"\\nowhere", choose_reading_kind);
  reader_char_tables = &set;
  synth_links.synth_char_class = test_synth_class;
  const ChoiceCase cases[] = {
      {"a listed letter is spelled", u'a', 2, 0, false, 0, 8, READ_SPELLED},
      {"attribute bit 2 keeps the description", u'a', 6, 0, false, 0, 8, READ_FIRST_DESCRIPTION},
      {"verbose alphabet gives the second", u'a', 6, 0, true, 0, 8, READ_SECOND_DESCRIPTION},
      {"second description by range is spelled", u'a', 6, 0, true, 1, 8, READ_SPELLED},
      {"an unlisted letter keeps its description", u'a', 2, 255, false, 0, 8,
       READ_FIRST_DESCRIPTION},
      {"an unlisted letter under verbose alphabet", u'a', 2, 255, true, 0, 8,
       READ_FIRST_DESCRIPTION},
      {"a modifier is spelled", 0x301, 0, 1, true, 0, 8, READ_SPELLED},
      {"a modifier with bit 2", 0x301, 4, 1, true, 0, 8, READ_FIRST_DESCRIPTION},
      {"punctuation as it stands is silent", u',', 0, 2, false, 0, 1, READ_SILENT},
      {"punctuation by number reading is silent", u',', 0, 2, false, 0, 4, READ_SILENT},
      {"punctuation described is spelled", u',', 0, 2, false, 0, 8, READ_SPELLED},
      {"a special code keeps its kind", PRIVATE_USE, 0, 0, false, 0, 8, READ_FIRST_DESCRIPTION},
  };
  for (const ChoiceCase& test : cases) {
    SCOPED_TRACE(test.what);
    synth_class_of_test = test.synth_class;
    set.set_describe_all(test.describe_all);
    table.apply_levels(record_of(test.row, STYLE_AUTO), DEFAULT_LANGUAGE);
    SpeechItem item;
    item.code = test.code;
    item.attribute = test.attribute;
    item.char_class = 2;
    EXPECT_EQ(choose_reading_kind(&item, test.by_range), test.kind);
    EXPECT_EQ(item.synth_class, test.code > 0xFFFF ? 255 : test.synth_class);
  }
}

TEST_F(ReadingKinds, AForcedKindIsUsedOnceAndSpecialCodesTakeTheirClass) {
  table.apply_levels(record_of(4, STYLE_AUTO), DEFAULT_LANGUAGE);
  SpeechItem item;
  item.code = u'x';
  item.char_class = 2;
  forced_reading_kind = READ_HEXADECIMAL;
  EXPECT_EQ(choose_reading_kind(&item, 0), static_cast<DWORD>(READ_HEXADECIMAL));
  EXPECT_EQ(forced_reading_kind, 0u);
  EXPECT_EQ(choose_reading_kind(&item, 0), static_cast<DWORD>(READ_DIGITS));

  SpeechItem pause;
  pause.code = 0x10007;  // a pause: blank and separator class 10
  EXPECT_EQ(choose_reading_kind(&pause, 0), static_cast<DWORD>(READ_DIGITS));
  EXPECT_EQ(pause.char_class, 10u);

  reader_level_table = nullptr;
  EXPECT_EQ(choose_reading_kind(&item, 0), static_cast<DWORD>(READ_AS_IS));
}

DWORD seen_substitution = 0;
DWORD record_substitution(DWORD language) {
  seen_substitution = language;
  return language;
}
DWORD test_screen_language() { return 44; }
DWORD test_prompt_language() { return 7; }
int charset_for_english(DWORD language) { return language == 44 ? 1 : 0; }

struct LanguageCase {
  DWORD style, choice, language, voice_language, current;
};

TEST_F(ReadingKinds, ApplyingARecordChoosesTheLanguage) {
  synth_links.substitute_language = record_substitution;
  synth_links.select_synth_charset = charset_for_english;
  voice_links.screen_language = test_screen_language;
  voice_links.prompt_language = test_prompt_language;
  const LanguageCase cases[] = {
      {STYLE_TEXT, 0, 0, 33, 33},               // the voice language
      {STYLE_TEXT, 0, 0, DEFAULT_LANGUAGE, 44},  // ... or the screen language for "none"
      {STYLE_PROMPT, 0, 0, 33, 7},              // prompts speak the prompt language
      {STYLE_TEXT, 1, 0, 33, 7},
      {STYLE_TEXT, 2, 49, 33, 49},
      {STYLE_TEXT, 2, 0, 33, 33},
      {STYLE_PROMPT, 3, 0, 33, 33},
  };
  for (const LanguageCase& test : cases) {
    SCOPED_TRACE(testing::Message() << "choice " << test.choice << " style " << test.style);
    levels record = record_of(6, test.style);
    record.language_choice = test.choice;
    record.language = test.language;
    EXPECT_EQ(table.apply_levels(record, test.voice_language), test.current == 44 ? 1 : 0);
    EXPECT_EQ(table.current_language, test.current);
    EXPECT_EQ(seen_substitution, test.current);
    EXPECT_EQ(table.style_row, &table.style_rows[test.style]);
  }
}

TEST_F(ReadingKinds, ALanguageWithoutATableFallsBackToTheDefaultTable) {
  CharTableSet set(u"\\nowhere", choose_reading_kind);
  reader_char_tables = &set;
  levels record = record_of(6, STYLE_TEXT);
  record.language_choice = 2;
  record.language = 49;
  table.apply_levels(record, 44);
  EXPECT_EQ(set.current_language, DEFAULT_LANGUAGE);
  EXPECT_EQ(set.separator_language, 49u);
}

}  // namespace
