// The utterance: blocks and items from codes, texts, model characters and prompts; pauses due
// between blocks; speech levels; flattening and comparing; failed growth.
#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <string>
#include <vector>

#include "char_table_fixture.h"
#include "language_prompts.h"
#include "qvl_pro_s.h"
#include "location.h"
#include "mstring.h"
#include "reader_settings.h"
#include "reader_tables_fixture.h"
#include "speech_links.h"
#include "utterance.h"

namespace {

class Utterances : public ::testing::Test {
 protected:
  void SetUp() override { memory_error = 0; }
  void TearDown() override {
    fail_next_utterance_growths(0);
    for (ItemKindFunction& slot : item_kind_table) slot = nullptr;
  }

  // The codes of every block, one vector per block.
  static std::vector<std::vector<DWORD>> codes_of(const UString& utterance) {
    std::vector<std::vector<DWORD>> result;
    for (DWORD index = 0; ItemBlock* held = utterance.block(index); ++index) {
      result.emplace_back();
      for (DWORD item = 0; SpeechItem* it = held->item(item); ++item)
        result.back().push_back(it->code);
    }
    return result;
  }
  static std::u16string flat(UString& utterance, int separator) {
    WCHAR* text = utterance.plain_text(separator);
    std::u16string result;
    // With separator 1 the text holds a NUL after each block that spoke a character.
    DWORD parts = 0;
    for (DWORD index = 0; index < utterance.block_count; ++index) {
      const ItemBlock* held = utterance.block(index);
      for (DWORD item = 0; item < held->count; ++item) {
        if (held->item(item)->code < 0x10000) {
          ++parts;
          break;
        }
      }
    }
    const WCHAR* at = text;
    for (DWORD index = 0; index < (separator == 1 ? parts : 1); ++index) {
      std::u16string part(at);
      result += part;
      if (separator == 1) result += u'\0';
      at += part.size() + 1;
    }
    DeleteString(&text);
    return result;
  }

  InstalledReaderTables installed;
};

TEST(SpecialCodes, AreTheCodesThePromptsLibraryGivesTheirTags) {
  const struct {
    DWORD code;
    const WCHAR* name;
  } tags[] = {
      {PRIVATE_NEW_LINE, u"PRIVATE_NEW_LINE"}, {PRIVATE_VIRTUAL_SPACE, u"PRIVATE_VIRTUAL_SPACE"},
      {DECIMAL_POINT, u"DECIMAL_POINT"},       {THOUSAND_SEPARATOR, u"THOUSAND_SEPARATOR"},
      {PAUSE, u"PAUSE"},                       {DOT, u"DOT"},
      {LONG_PAUSE, u"LONG_PAUSE"},             {END_OF_PHRASE, u"END_OF_PHRASE"},
      {PRIVATE_GAP, u"PRIVATE_GAP"},           {PRIVATE_OBJECT, u"PRIVATE_OBJECT"},
      {PRIVATE_ENTER, u"PRIVATE_ENTER"},       {PRIVATE_EXIT, u"PRIVATE_EXIT"},
  };
  for (const auto& tag : tags) {
    std::u16string markup = std::u16string(u"!") + tag.name + u"!";
    DWORD* codes = qvlpro_ConvertW(markup.c_str());
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes[0], tag.code) << std::string(markup.begin(), markup.end());
    EXPECT_EQ(codes[1], 0u);
    qvlpro_DeleteStringD(codes);
  }
}

TEST(SpecialCodes, BlankCodes) {
  const DWORD blanks[] = {0, u' ', u'\t', PRIVATE_NEW_LINE, PRIVATE_VIRTUAL_SPACE, PRIVATE_GAP};
  const DWORD others[] = {u'a', 0xA0, END_OF_PHRASE, PAUSE, u'\n', 0x10020};
  for (DWORD code : blanks) EXPECT_TRUE(is_blank_code(code)) << code;
  for (DWORD code : others) EXPECT_FALSE(is_blank_code(code)) << code;
}

struct LevelCase {
  DWORD first_level, second_level;
  bool first_superseded, second_superseded;
  DWORD highest, speech_level;
};

TEST_F(Utterances, SpeechLevelsDecideWhatIsSuperseded) {
  const LevelCase cases[] = {
      {3, 5, true, false, 5, 5},   // a higher level supersedes every earlier block
      {3, 2, false, false, 2, 2},  // the stop bit goes, nothing is superseded
      {2, 3, false, false, 2, 2},  // a stop bit added to an even level is dropped
      {5, 3, false, true, 5, 3},   // a lower level is superseded itself
      {3, 3, false, false, 3, 3},
  };
  for (const LevelCase& test : cases) {
    SCOPED_TRACE(testing::Message() << test.first_level << " then " << test.second_level);
    UString utterance;
    utterance.set_level(test.first_level);
    utterance.add_item(u'a', 0);
    utterance.set_level(test.second_level);
    utterance.add_item(u'b', 0);
    ASSERT_EQ(utterance.block_count, 2u);
    EXPECT_EQ((utterance.block(0)->flags & BLOCK_SUPERSEDED) != 0, test.first_superseded);
    EXPECT_EQ((utterance.block(1)->flags & BLOCK_SUPERSEDED) != 0, test.second_superseded);
    EXPECT_EQ(utterance.highest_level, test.highest);
    EXPECT_EQ(utterance.speech_level, test.speech_level);
  }
}

struct PauseCase {
  const char* what;
  DWORD pending;
  DWORD first_code;
  std::vector<std::vector<DWORD>> blocks;
};

TEST_F(Utterances, ADuePauseIsAddedOnceBeforeTheNextBlock) {
  const PauseCase cases[] = {
      {"pause due", PENDING_PAUSE, u'a', {{PAUSE, u'a'}}},
      {"pause due before a pause", PENDING_PAUSE, PAUSE, {{PAUSE}}},
      {"end of phrase wins", PENDING_PAUSE | PENDING_END_OF_PHRASE, u'a', {{END_OF_PHRASE, u'a'}}},
      {"end of phrase before one", PENDING_END_OF_PHRASE, END_OF_PHRASE, {{END_OF_PHRASE}}},
      {"nothing due", 0, u'a', {{u'a'}}},
  };
  for (const PauseCase& test : cases) {
    SCOPED_TRACE(test.what);
    UString utterance;
    utterance.pending_flags = test.pending;
    utterance.add_item(test.first_code, 0);
    utterance.add_item(u'z', 0);
    std::vector<std::vector<DWORD>> expected = test.blocks;
    expected.push_back({u'z'});
    EXPECT_EQ(codes_of(utterance), expected);
    EXPECT_EQ(utterance.pending_flags, 0u);
  }
}

TEST_F(Utterances, APauseDueBeforeModelCharactersIsABlockOfItsOwn) {
  UString utterance;
  utterance.pending_flags = PENDING_PAUSE;
  EXPECT_EQ(utterance.add_chars(u"xy", nullptr, 0, 0, 0), 1);
  utterance.flush();
  EXPECT_EQ(codes_of(utterance), (std::vector<std::vector<DWORD>>{{PAUSE}, {u'x', u'y'}}));
  EXPECT_EQ(utterance.block(0)->record.style, static_cast<DWORD>(STYLE_PROMPT));
}

TEST_F(Utterances, EmptyInputAddsNothing) {
  UString utterance;
  EXPECT_EQ(utterance.add_text(u"", 0), nullptr);
  EXPECT_EQ(utterance.add_text(nullptr, 0), nullptr);
  EXPECT_EQ(utterance.add_item(0, 0), nullptr);
  const DWORD none[] = {0};
  EXPECT_EQ(utterance.add_codes(none, 0), 0);
  EXPECT_EQ(utterance.add_chars(u"", nullptr, 0, 0, 0), 0);
  EXPECT_EQ(utterance.add_mchar(nullptr, nullptr, 0, 0, 0), 0);
  utterance.add_char_run(nullptr, nullptr, 0, -1, 0);
  EXPECT_EQ(utterance.block_count, 0u);
  EXPECT_EQ(flat(utterance, 0), u"");
}

TEST_F(Utterances, PlainTextSeparatesBlocksAsAsked) {
  UString utterance;
  utterance.add_text(u"ab", 0);
  utterance.add_item(PAUSE, 0);  // a block without ordinary codes gets no separator
  utterance.add_text(u"cd", 0);
  EXPECT_EQ(flat(utterance, 1), std::u16string(u"ab\0cd\0", 6));
  EXPECT_EQ(flat(utterance, 0), u"abcd");
  EXPECT_EQ(flat(utterance, 5), u"ab cd ");
}

TEST_F(Utterances, DiffersComparesBlocksAndCodes) {
  UString first, second;
  EXPECT_EQ(UString::differs(nullptr, nullptr), 0);
  EXPECT_EQ(UString::differs(&first, nullptr), 1);
  EXPECT_EQ(UString::differs(nullptr, &first), 1);
  first.add_text(u"ab", 0);
  second.add_chars(u"ab", nullptr, 0, 0, 0);  // still pending: differs flushes it
  EXPECT_EQ(UString::differs(&first, &second), 0);
  second.add_text(u"c", 0);
  EXPECT_EQ(UString::differs(&first, &second), 1);
  first.add_text(u"d", 0);
  EXPECT_EQ(UString::differs(&first, &second), 1);
}

TEST_F(Utterances, AddTextForcesAKindOnEveryItemButOneMeansNone) {
  UString utterance;
  utterance.add_text(u"ab", READ_HEXADECIMAL);
  utterance.add_text(u"c", READ_AS_IS);
  utterance.add_item(u'd', READ_SPELLED);
  ASSERT_EQ(utterance.block_count, 3u);
  EXPECT_EQ(utterance.block(0)->item(0)->reading_kind, static_cast<DWORD>(READ_HEXADECIMAL));
  EXPECT_EQ(utterance.block(0)->item(1)->reading_kind, static_cast<DWORD>(READ_HEXADECIMAL));
  EXPECT_EQ(utterance.block(1)->item(0)->reading_kind, 0u);  // no table: the forced kind or 0
  EXPECT_EQ(utterance.block(2)->item(0)->reading_kind, static_cast<DWORD>(READ_SPELLED));
  EXPECT_EQ(utterance.block(2)->item(0)->kind_at_creation, static_cast<DWORD>(READ_SPELLED));
  EXPECT_EQ(forced_reading_kind, 0u);
}

TEST_F(Utterances, AddMcharLeavesTheCallersRecordAsItFoundIt) {
  struct RowCase {
    DWORD record_row;
    BYTE char_row;
    DWORD used_row;
  };
  const RowCase cases[] = {{0, 9, 9}, {8, 9, 9}, {8, 5, 8}, {4, 9, 4}, {0, 0, 0}, {11, 9, 11}};
  for (const RowCase& test : cases) {
    SCOPED_TRACE(testing::Message() << test.record_row << " " << int(test.char_row));
    levels record = default_style_levels[STYLE_TEXT];
    record.level_row = test.record_row;
    record.language_choice = 1;
    record.language = 7;
    const levels before = record;
    MCHAR character = default_mchar;
    character.code = u'q';
    character.level_row = test.char_row;
    character.language_choice = 2;
    UString utterance;
    EXPECT_EQ(utterance.add_mchar(&character, &record, 0, 0, 49), 1);
    EXPECT_EQ(memcmp(&record, &before, sizeof record), 0);
    ASSERT_NE(utterance.pending_run, nullptr);
    EXPECT_EQ(utterance.pending_levels.level_row, test.used_row);
    EXPECT_EQ(utterance.pending_levels.language_choice, 2u);
    EXPECT_EQ(utterance.pending_levels.language, 49u);
  }
}

TEST_F(Utterances, ARunStaysOneWhileItsRecordAndFlagsStayTheSame) {
  UString utterance;
  levels text = default_style_levels[STYLE_TEXT];
  utterance.add_chars(u"ab", &text, 0, 5, 0);
  levels menu = default_style_levels[STYLE_MENU];
  utterance.add_chars(u"cd", &menu, 0, 0, 0);
  utterance.add_chars(u"e", &menu, 0, 0, 2);
  utterance.flush();
  EXPECT_EQ(codes_of(utterance),
            (std::vector<std::vector<DWORD>>{{u'a', u'b'}, {u'c', u'd'}, {u'e'}}));
  EXPECT_EQ(utterance.block(0)->index_mark, 5u);
  EXPECT_EQ(utterance.block(0)->record.style, static_cast<DWORD>(STYLE_TEXT));
  EXPECT_EQ(utterance.block(1)->record.style, static_cast<DWORD>(STYLE_MENU));
  EXPECT_EQ(utterance.current_levels.style, static_cast<DWORD>(STYLE_AUTO));
}

TEST_F(Utterances, AModelTextOutsideTheLocationBreaksTheRun) {
  MSTRING text(0);
  ASSERT_EQ(text.Append(u"abcd"), 1);
  const int xs[] = {5, 50, 6, 7};
  for (int index = 0; index < 4; ++index) {
    text.text[index].ref_x = xs[index];
    text.text[index].ref_y = 5;
  }
  text.language = 49;
  location inside;
  RECT box = {0, 0, 10, 10};
  init_loc(&inside, &box);
  UString utterance;
  EXPECT_EQ(utterance.add_mstring(&text, nullptr, 0, &inside, 0), 1);
  ASSERT_NE(utterance.pending_run, nullptr);
  EXPECT_EQ(utterance.pending_levels.language, 49u);
  utterance.flush();
  EXPECT_EQ(codes_of(utterance), (std::vector<std::vector<DWORD>>{{u'a'}, {u'c', u'd'}}));
  UString whole;
  EXPECT_EQ(whole.add_mstring(&text, nullptr, 0, nullptr, 0), 1);
  EXPECT_EQ(flat(whole, 0), u"abcd");
}

// A letter stored with its combining mark, as pages often store it, goes in as the one
// composed letter, from a plain text and from a model's text alike; the composed letter keeps
// the model character's attributes; marks that compose with nothing stay.
TEST_F(Utterances, LettersWithCombiningMarksGoInComposed) {
  UString plain;
  EXPECT_EQ(plain.add_chars(u"Kopfho\u0308rer, Z\u030Cena, q\u0307", nullptr, 0, 0, 0), 1);
  EXPECT_EQ(flat(plain, 0), u"Kopfh\u00f6rer, \u017dena, q\u0307");

  MSTRING text(0);
  ASSERT_EQ(text.Append(u"Bu\u0308cher"), 1);
  for (int index = 0; index < text.length; ++index) text.text[index].ref_x = index;
  text.text[1].weight = 7;
  UString model;
  EXPECT_EQ(model.add_mstring(&text, nullptr, 0, nullptr, 0), 1);
  ASSERT_NE(model.pending_run, nullptr);
  ASSERT_EQ(model.pending_run->count, 6u);
  EXPECT_EQ(model.pending_run->chars[1].code, 0xFCu);
  EXPECT_EQ(model.pending_run->chars[1].displayed_code, 0xFCu);
  EXPECT_EQ(model.pending_run->chars[1].weight, 7);
  EXPECT_EQ(model.pending_run->chars[2].code, static_cast<DWORD>(u'c'));
  model.flush();
  EXPECT_EQ(flat(model, 0), u"B\u00fccher");
}

DWORD test_width_ratio(const MCHAR*) { return 1u << 16 | 2; }  // average width: height / 2

TEST_F(Utterances, AWideSpaceIsStoredAsAGap) {
  block_links.font_width_ratio = test_width_ratio;
  int some_font = 0;
  struct SpaceCase {
    int height, width;
    bool has_font;
    DWORD stored;
  };
  const SpaceCase cases[] = {
      {20, 15, true, PRIVATE_GAP},  // m = 10: at least 15 wide
      {20, 14, true, u' '},
      {4, 6, true, PRIVATE_GAP},    // average 2: m is 4, so 6
      {4, 5, true, u' '},
      {1, 40, true, u' '},          // average width 0
      {20, 40, false, u' '},        // no font
  };
  for (const SpaceCase& test : cases) {
    SCOPED_TRACE(testing::Message() << test.height << "x" << test.width);
    MCharRun run;
    MCHAR space = default_mchar;
    space.code = u' ';
    space.rect = {0, 0, test.width, test.height};
    space.font = test.has_font ? reinterpret_cast<Base_font*>(&some_font) : nullptr;
    ASSERT_TRUE(run.append(&space));
    EXPECT_EQ(run.chars[0].code, test.stored);
  }
}

TEST_F(Utterances, TheVoiceSnapshotReadsTheCurrentSynthesiserUserRecord) {
  EXPECT_EQ(VoiceSnapshot::now(), (VoiceSnapshot{DEFAULT_LANGUAGE, 0, 0, 1}));
  ReaderSettings settings;
  SynthUserSettings user(nullptr, nullptr);
  user.record.screen_language = 49;
  user.record.prompt_language = 44;
  settings.current_synth_user = &user;
  reader_settings = &settings;
  EXPECT_EQ(VoiceSnapshot::now(), (VoiceSnapshot{49, 0, 0, 1}));
  // A change of language between characters starts a new run.
  UString utterance;
  utterance.add_chars(u"a", nullptr, 0, 0, 0);
  user.record.screen_language = 33;
  utterance.add_chars(u"b", nullptr, 0, 0, 0);
  utterance.flush();
  ASSERT_EQ(utterance.block_count, 2u);
  EXPECT_EQ(utterance.block(0)->voice.screen_language, 49u);
  EXPECT_EQ(utterance.block(1)->voice.screen_language, 33u);
  EXPECT_EQ(installed.table.current_language, 33u);
  settings.current_synth_user = nullptr;
  reader_settings = nullptr;
}

TEST_F(Utterances, TheModeFlagsSetAndClearTheComparingBits) {
  UString utterance;
  EXPECT_EQ(utterance.mode_bits, 1u);
  utterance.set_mode_flags(2);
  EXPECT_EQ(utterance.mode_bits, 3u);
  utterance.set_mode_flags(0x10000);
  EXPECT_EQ(utterance.mode_bits, 2u);
  utterance.set_mode_flags(0x30000 | 1);
  EXPECT_EQ(utterance.mode_bits, 0u);
}

TEST_F(Utterances, TheBlockFlagMarksLaterBlocksUntilItIsSwitchedOff) {
  UString utterance;
  utterance.add_item(u'a', 0);
  utterance.set_block_flag(0);
  utterance.add_item(u'b', 0);
  utterance.add_chars(u"c", nullptr, 0, 0, 0);
  utterance.set_block_flag(1);  // flushes the run first
  utterance.add_item(u'd', 0);
  ASSERT_EQ(utterance.block_count, 4u);
  for (DWORD index = 0; index < 4; ++index) EXPECT_EQ(utterance.block(index)->flags, 0u);
  utterance.set_block_flag(0);
  utterance.add_item(u'e', 0);
  EXPECT_EQ(utterance.block(4)->flags, BLOCK_START_EARLY);
}

TEST_F(Utterances, AnIndexMarkGoesToTheTrailingUnmarkedBlocks) {
  UString utterance;
  utterance.add_chars(u"a", nullptr, 0, 3, 0);
  utterance.flush();
  utterance.add_item(u'b', 0);
  utterance.add_item(u'c', 0);
  MCharRun run(u"de");
  utterance.add_char_run(&run, nullptr, 1, 5, 9);
  EXPECT_EQ(codes_of(utterance).back(), (std::vector<DWORD>{u'e'}));
  const DWORD marks[] = {3, 9, 9, 9};
  for (DWORD index = 0; index < 4; ++index) EXPECT_EQ(utterance.block(index)->index_mark, marks[index]);
}

TEST_F(Utterances, RunsBlocksAndItemsComeFromTheReadersPoolsAndGoBack) {
  pool_startup();
  auto in_use = [](READER_POOL pool) { return reader_pools().pool(pool).in_use; };
  const auto runs = in_use(POOL_MCHARRUN), blocks = in_use(POOL_ITEMBLOCK),
             items = in_use(POOL_SPEECHITEM);
  {
    UString utterance;
    utterance.add_text(u"abc", 0);
    utterance.add_chars(u"de", nullptr, 0, 0, 0);
    EXPECT_EQ(in_use(POOL_MCHARRUN), runs + 1);
    utterance.flush();
    utterance.add_chars(u"f", nullptr, 0, 0, 0);
    EXPECT_EQ(in_use(POOL_ITEMBLOCK), blocks + 2);
    EXPECT_EQ(in_use(POOL_SPEECHITEM), items + 5);
  }
  EXPECT_EQ(in_use(POOL_MCHARRUN), runs);
  EXPECT_EQ(in_use(POOL_ITEMBLOCK), blocks);
  EXPECT_EQ(in_use(POOL_SPEECHITEM), items);
}

// ---- failed growth ----

TEST_F(Utterances, AFailedGrowthLeavesEveryArrayAsItWas) {
  struct FailCase {
    const char* what;
    int after;
  };
  // Growths of flushing "ab": the block, item a, the item array, item b.
  const FailCase cases[] = {{"the block", 0}, {"an item", 1}, {"the item array", 2},
                            {"the last item", 3}};
  for (const FailCase& test : cases) {
    SCOPED_TRACE(test.what);
    memory_error = 0;
    UString utterance;
    utterance.add_text(u"kept", 0);
    utterance.add_chars(u"ab", nullptr, 0, 0, 0);
    fail_next_utterance_growths(1, test.after);
    utterance.flush();
    fail_next_utterance_growths(0);
    EXPECT_EQ(memory_error, MEMORY_ERROR);
    EXPECT_EQ(codes_of(utterance), (std::vector<std::vector<DWORD>>{{u'k', u'e', u'p', u't'}}));
  }
}

TEST_F(Utterances, AFailedRunGrowthAddsNoCharacter) {
  UString utterance;
  fail_next_utterance_growths(1);  // the run itself
  EXPECT_EQ(utterance.add_chars(u"a", nullptr, 0, 0, 0), 0);
  EXPECT_EQ(utterance.pending_run, nullptr);
  fail_next_utterance_growths(1, 1);  // the run's characters
  EXPECT_EQ(utterance.add_chars(u"a", nullptr, 0, 0, 0), 0);
  ASSERT_NE(utterance.pending_run, nullptr);
  EXPECT_EQ(utterance.pending_run->count, 0u);
  EXPECT_EQ(utterance.add_chars(u"b", nullptr, 0, 0, 0), 1);
  utterance.flush();
  EXPECT_EQ(codes_of(utterance), (std::vector<std::vector<DWORD>>{{u'b'}}));
  EXPECT_EQ(memory_error, MEMORY_ERROR);
}

TEST_F(Utterances, ABlockThatCannotBeAppendedIsDeleted) {
  UString utterance;
  for (int index = 0; index < 16; ++index) utterance.add_item(u'a' + index, 0);
  fail_next_utterance_growths(1, 3);  // block, item and item array made; not the block array
  EXPECT_EQ(utterance.add_item(u'z', 0), nullptr);
  EXPECT_EQ(utterance.block_count, 16u);
  EXPECT_EQ(memory_error, MEMORY_ERROR);
  fail_next_utterance_growths(1, 1);  // an item that cannot be made: no empty block is left
  EXPECT_EQ(utterance.add_text(u"yz", 0), nullptr);
  EXPECT_EQ(utterance.block_count, 16u);
  EXPECT_EQ(utterance.add_item(u'z', 0)->item(0)->code, static_cast<DWORD>(u'z'));
  EXPECT_EQ(utterance.block_capacity, 32u);
}

// ---- items through a character table ----

class UtteranceTables : public CharTableFiles {
 protected:
  void SetUp() override {
    write_table("Chr00044.udt", make_char_table(small_table_entries()));
    reader_char_tables = &set;
  }
  void table_levels_for_row(DWORD row) {
    levels record = default_style_levels[STYLE_AUTO];
    record.level_row = row;
    installed.table.apply_levels(record, DEFAULT_LANGUAGE);
  }
  InstalledReaderTables installed;
  CharTableSet set{u"\\Lang", choose_reading_kind};
};

TEST_F(UtteranceTables, ModelCharactersAreReadUnderTheirBlocksRecord) {
  UString utterance;
  levels describe = default_style_levels[STYLE_AUTO];
  describe.level_row = 8;
  MCHAR letter = default_mchar;
  letter.code = u'b';
  letter.underline = STYLE_ON;
  utterance.add_mchar(&letter, &describe, 0, 0, 0);
  utterance.flush();
  utterance.add_text(u"b", 0);
  ASSERT_EQ(utterance.block_count, 2u);
  const SpeechItem* described = utterance.block(0)->item(0);
  EXPECT_EQ(described->reading_kind, static_cast<DWORD>(READ_FIRST_DESCRIPTION));
  ASSERT_NE(described->own_text, nullptr);
  EXPECT_EQ(std::u16string(described->own_text), u"bee");
  EXPECT_EQ(described->char_class, 2u);
  EXPECT_EQ(described->underline, STYLE_ON);
  EXPECT_EQ(utterance.block(0)->digit_kind, static_cast<DWORD>(READ_FIRST_DESCRIPTION));
  // Under the prompt style the same letter is read as it stands.
  EXPECT_EQ(utterance.block(1)->item(0)->reading_kind, static_cast<DWORD>(READ_AS_IS));
  EXPECT_EQ(utterance.block(1)->item(0)->own_text, nullptr);
}

TEST_F(UtteranceTables, ARecodedItemIsReadAgainAsItsNewCode) {
  UString utterance;
  levels describe = default_style_levels[STYLE_AUTO];
  describe.level_row = 8;
  utterance.add_chars(u"b", &describe, 0, 0, 0);
  utterance.flush();
  SpeechItem* item = utterance.block(0)->item(0);
  ASSERT_NE(item, nullptr);
  recode_item(item, u'A');
  EXPECT_EQ(item->code, static_cast<DWORD>(u'A'));
  ASSERT_NE(item->own_text, nullptr);
  EXPECT_EQ(std::u16string(item->own_text), u"capital a");
  recode_item(item, DECIMAL_POINT);  // no entry: the built-in class, no text
  EXPECT_EQ(item->char_class, 3u);
  EXPECT_EQ(item->own_text, nullptr);
  EXPECT_EQ(item->table_entry, nullptr);
  EXPECT_EQ(item->kind_at_creation, static_cast<DWORD>(READ_FIRST_DESCRIPTION));
}

TEST_F(UtteranceTables, AProbeItemTakesItsForcedKindThroughTheChoice) {
  table_levels_for_row(8);
  SpeechItem* probe = make_speech_item(u'b', READ_DIGITS, 0);
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->reading_kind, static_cast<DWORD>(READ_DIGITS));
  EXPECT_EQ(probe->own_text, nullptr);
  EXPECT_EQ(probe->char_class, 2u);
  delete probe;
  SpeechItem* described = make_speech_item(u'b', 0, 0);
  ASSERT_NE(described, nullptr);
  EXPECT_EQ(std::u16string(described->own_text), u"bee");
  delete described;
}

// ---- prompts and the item-kind table ----

std::vector<levels> seen_levels;
void record_levels(UString* utterance, int argument) {
  EXPECT_EQ(argument, 0);
  seen_levels.push_back(utterance->current_levels);
  utterance->add_text(u"X", 0);
}

class Prompts : public Utterances {
 protected:
  void SetUp() override {
    Utterances::SetUp();
    seen_levels.clear();
    std::u16string wide = qvlpro_GetPromptLabelW(1100);
    root.write_file("Lang/PRO00044.INI",
                    "percent = ab[string_a]!PAUSE!c(label)[string_a][string_a]\r\n" +
                        std::string(wide.begin(), wide.end()) + " = w[string_a]\r\n");
    ASSERT_GT(load_prompts_for_language(44, u"\\Lang"), 0);
    register_item_kind(12, record_levels);  // string_a
  }
  void TearDown() override {
    qvlpro_DeletePrompts();
    Utterances::TearDown();
  }
  host::testing::TemporaryDeviceRoot root{"utterance_prompts"};
};

TEST_F(Prompts, FieldsCallTheirSlotAndModesShapeOnlyTheNextField) {
  UString utterance;
  utterance.current_levels.level_row = 0;
  const levels before = utterance.current_levels;
  utterance.add_prompt(9, 0);
  EXPECT_EQ(codes_of(utterance), (std::vector<std::vector<DWORD>>{
                                     {u'a', u'b'}, {u'X'}, {PAUSE, u'c'}, {u'X'}, {u'X'}}));
  ASSERT_EQ(seen_levels.size(), 3u);
  EXPECT_EQ(seen_levels[0].level_row, 0u);
  EXPECT_EQ(seen_levels[1].level_row, 4u);  // the label mode, merged for this field only
  EXPECT_EQ(seen_levels[2].level_row, 0u);
  EXPECT_EQ(memcmp(&utterance.current_levels, &before, sizeof before), 0);
}

TEST_F(Prompts, WidePromptsSpeakTheirMarkupAsText) {
  UString utterance;
  utterance.add_prompt(1100, 0);
  EXPECT_EQ(flat(utterance, 0), u"w[string_a]");
  EXPECT_TRUE(seen_levels.empty());
}

TEST_F(Prompts, ThePromptFlagsHoldOnlyForThePrompt) {
  UString utterance;
  utterance.announced_valid = 1;
  utterance.add_prompt(9, KEEP_ANNOUNCEMENT_STATE | 2);
  EXPECT_EQ(utterance.mode_bits, 1u);
  EXPECT_EQ(utterance.announced_valid, 1u);
}

TEST_F(Utterances, CallItemKindBeyondTheTableOrAnEmptySlotCallsNothing) {
  seen_levels.clear();
  UString utterance;
  register_item_kind(67, record_levels);
  CallItemKind(&utterance, 67, nullptr);
  CallItemKind(&utterance, -1, nullptr);
  CallItemKind(&utterance, 13, nullptr);
  EXPECT_EQ(utterance.block_count, 0u);
  register_item_kind(66, record_levels);
  levels attributes = default_style_levels[STYLE_MENU];
  CallItemKind(&utterance, 66, &attributes);
  ASSERT_EQ(seen_levels.size(), 1u);
  EXPECT_EQ(seen_levels[0].level_row, 6u);
  EXPECT_EQ(utterance.current_levels.level_row, 0u);
  EXPECT_EQ(flat(utterance, 0), u"X");
}

}  // namespace
