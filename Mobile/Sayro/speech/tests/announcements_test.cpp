// Attribute announcements and repeated characters: what prompt 18's fields see, when a word is
// announced, and the four ways of shortening a run of one repeated character.
#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <string>
#include <vector>

#include "announcements.h"
#include "char_table_fixture.h"
#include "language_prompts.h"
#include "qvl_pro_s.h"
#include "prompt_variables.h"
#include "reader_settings.h"
#include "reader_tables_fixture.h"
#include "speech_links.h"
#include "synth_languages.h"
#include "utterance.h"

namespace {

// What a say-function saw when prompt 18, 19 or 2838 called it.
struct Seen {
  MCHAR changed;
  DWORD number_a;
};
std::vector<Seen> seen;
void record_call(UString* utterance, int) {
  seen.push_back({changed_attributes, prompt_number_a});
  utterance->add_text(u"@", 0);
}

std::string label(int prompt) {
  std::u16string wide = qvlpro_GetPromptLabelW(prompt);
  return std::string(wide.begin(), wide.end());
}

// Prompt 18 speaks a style field, 19 the count, 2838 the letter R.
void load_walk_prompts(const host::testing::TemporaryDeviceRoot& root) {
  root.write_file("Lang/PRO00044.INI", label(PROMPT_ATTRIBUTES_CHANGE) + " = [style_change]\r\n" +
                                           label(PROMPT_REPEATED_COUNT) + " = [number_a]\r\n" +
                                           label(PROMPT_REPEATED) + " = R\r\n");
  ASSERT_GT(load_prompts_for_language(44, u"\\Lang"), 0);
}

levels announcing(DWORD bits) {
  levels record = default_style_levels[STYLE_AUTO];
  record.announce_bits = bits;
  record.announce_mask = 0;
  return record;
}

// Every code below the special codes, blocks joined by '|', silent items left out, special
// codes as '~'.
std::string spoken(const UString& utterance) {
  std::string result;
  for (DWORD index = 0; ItemBlock* block = utterance.block(index); ++index) {
    if (!result.empty()) result += '|';
    for (DWORD item = 0; SpeechItem* it = block->item(item); ++item) {
      if (it->reading_kind == READ_SILENT) continue;
      result += it->code < 0x10000 ? static_cast<char>(it->code) : '~';
    }
  }
  return result;
}

// Every item-kind slot records its call; settings and the walk's prompts are in place.
class WalkWorld {
 public:
  void start(const host::testing::TemporaryDeviceRoot& root) {
    memory_error = 0;
    seen.clear();
    for (ItemKindFunction& slot : item_kind_table) slot = record_call;
    reader_settings = new ReaderSettings;
    load_walk_prompts(root);
  }
  ~WalkWorld() {
    qvlpro_DeletePrompts();
    for (ItemKindFunction& slot : item_kind_table) slot = nullptr;
    delete reader_settings;
    reader_settings = nullptr;
  }
};

class Announcements : public ::testing::Test {
 protected:
  void SetUp() override { world.start(root); }
  WalkWorld world;
  host::testing::TemporaryDeviceRoot root{"announcements"};
  // Adds the text with one weight per character: 'b' bold, '-' plain, ' ' default.
  void add(const char16_t* text, const char* weights, const levels& record) {
    for (int index = 0; text[index] != 0; ++index) {
      MCHAR character = default_mchar;
      character.code = character.displayed_code = text[index];
      character.weight = weights[index] == 'b' ? STYLE_ON : weights[index] == '-' ? STYLE_OFF : 0;
      utterance.add_mchar(&character, &record, 0, 0, 0);
    }
  }

  InstalledReaderTables installed;
  UString utterance;
};

TEST_F(Announcements, ABoldWordAfterPlainTextIsAnnouncedOnce) {
  levels record = announcing(0x200);
  add(u"ab cd ef gh", "-- bb bb --", record);
  utterance.flush();
  // The first word is announced against the cleared state, then "cd" (bold) and "gh" (plain
  // again); never "ef" nor a blank.
  EXPECT_EQ(spoken(utterance), "~@|ab |~@|cd ef |~@|gh");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].changed.weight, STYLE_ON);
  EXPECT_EQ(seen[2].changed.weight, STYLE_OFF);
  for (int index = 0; index < STYLE_BYTE_COUNT; ++index) {
    if (index == 1) continue;
    EXPECT_EQ((&seen[1].changed.underline)[index], ATTRIBUTE_NOT_ANNOUNCED) << index;
  }
}

TEST_F(Announcements, AMixedWordGivesMixedWeight) {
  levels record = announcing(0x100 | 0x200);
  add(u"ab cD", "-- -b", record);
  utterance.flush();
  ASSERT_FALSE(seen.empty()) << spoken(utterance);
  EXPECT_EQ(group_attributes.weight, ATTRIBUTE_MIXED);
  EXPECT_EQ(seen.back().changed.weight, ATTRIBUTE_MIXED);
  EXPECT_EQ(seen.back().changed.underline, ATTRIBUTE_UNCHANGED);
}

TEST_F(Announcements, ABlankWithDefaultAttributesIsNeverAnnounced) {
  levels record = announcing(0x200);
  add(u"ab", "bb", record);
  utterance.flush();
  MCHAR before = utterance.announced_attributes;
  seen.clear();
  add(u"  ", "  ", record);
  utterance.flush();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(memcmp(&before, &utterance.announced_attributes, sizeof before), 0);
}

TEST_F(Announcements, ClearingAnAttributeMakesItsNextChangeAnnouncedAgain) {
  levels record = announcing(0x200);
  utterance.mode_bits = MODE_COMPARE_FIRST_RUN | MODE_COMPARE_LATER_RUNS;
  add(u"ab ", "bb ", record);
  utterance.flush();
  size_t calls = seen.size();
  add(u"cd", "bb", record);
  utterance.flush();
  EXPECT_EQ(seen.size(), calls);
  clear_announced_attributes(&utterance.announced_attributes, 0x200);
  EXPECT_EQ(utterance.announced_attributes.weight, 0);
  add(u" ef", " bb", record);
  utterance.flush();
  EXPECT_GT(seen.size(), calls);
}

TEST_F(Announcements, ACharacterOfThePromptLanguageTakesNoPartOutsideTextRuns) {
  levels record = announcing(0x200);
  for (DWORD flags : {DWORD{0}, PENDING_TEXT_RUNS}) {
    SCOPED_TRACE(flags);
    seen.clear();
    UString fresh;
    fresh.pending_flags = flags;
    MCharRun run(u"abxcd");
    for (DWORD index = 0; index < run.count; ++index) run.chars[index].weight = STYLE_ON;
    run.chars[2].weight = STYLE_OFF;
    run.chars[2].language_choice = 1;
    fresh.add_char_run(&run, &record, 0, -1, 0);
    ASSERT_EQ(seen.size(), 1u) << spoken(fresh);
    // Skipped, the plain x splits the bold word in two equal words; joined, it mixes them.
    EXPECT_EQ(seen[0].changed.weight, flags == 0 ? BYTE{STYLE_ON} : ATTRIBUTE_MIXED);
  }
}

// Under a describing level the character table gives the dash its own text.
class RepeatTables : public CharTableFiles {
 protected:
  void SetUp() override {
    auto entries = small_table_entries();
    entries.push_back({u'-', 0, 4, u"dash", u"hyphen"});
    write_table("Chr00044.udt", make_char_table(entries));
    reader_char_tables = &set;
    world.start(root);
  }
  WalkWorld world;
  InstalledReaderTables installed;
  CharTableSet set{u"\\Lang", choose_reading_kind};
};

struct RepeatCase {
  BYTE mode;
  const char* spoken;
  size_t calls;
  DWORD number_a;
};

TEST_F(RepeatTables, RepeatedCharactersAreShortenedByTheSetting) {
  const RepeatCase cases[] = {
      // After a pause the first dash, then prompt 19 speaking the count, or 2838.
      {0, "~|-|@", 1, 20},
      {1, "~|-|R", 0, 0},
      {2, "~|----", 0, 0},
      {3, "~|----", 0, 0},  // no special codes: as mode 2
  };
  for (const RepeatCase& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.mode));
    UString fresh;
    seen.clear();
    prompt_number_a = 0;
    reader_settings->global.repeat_count = 4;
    reader_settings->global.repeats_type = test.mode;
    levels record = announcing(ANNOUNCE_REPEATS);
    record.level_row = 8;
    MCharRun run(u"--------------------");
    fresh.add_char_run(&run, &record, 0, -1, 0);
    EXPECT_EQ(spoken(fresh), test.spoken);
    EXPECT_EQ(seen.size(), test.calls);
    if (!seen.empty()) {
      EXPECT_EQ(seen[0].number_a, test.number_a);
    }
  }
}

// A synthesiser with two marked special codes, 0x101 and 0x103.
DWORD two_marked_specials(DWORD, DWORD kind, void* buffer, DWORD* count, DWORD) {
  static const DWORD specials[] = {0x101, 0x80000000, 0x103, 0x80000000};
  *count = kind == 3 ? 2 : 0;
  if (kind == 3 && buffer != nullptr) memcpy(buffer, specials, sizeof specials);
  return 0;
}

TEST_F(RepeatTables, ModeThreeSpeaksTheSynthesisersRepeatSound) {
  synth_table_calls.get_char_set = two_marked_specials;
  load_synth_charset(44);
  settle_special_codes();
  SynthUserSettings user(nullptr, nullptr);
  user.record.repeats_beep = 1;
  reader_settings->current_synth_user = &user;
  reader_settings->global.repeat_count = 4;
  reader_settings->global.repeats_type = 3;
  UString fresh;
  levels record = announcing(ANNOUNCE_REPEATS);
  record.level_row = 8;
  MCharRun run(u"--------");
  fresh.add_char_run(&run, &record, 0, -1, 0);
  reader_settings->current_synth_user = nullptr;
  free_synth_charsets();
  reset_synth_table_calls();
  ASSERT_EQ(fresh.block_count, 3u);
  EXPECT_EQ(spoken(fresh).substr(0, 4), "~|-|");
  EXPECT_EQ(fresh.block(2)->item(0)->code, 0x103u);
  EXPECT_EQ(fresh.block(2)->item(0)->reading_kind, static_cast<DWORD>(READ_AS_IS));
  EXPECT_TRUE(seen.empty());
}

TEST_F(RepeatTables, AWordOfCapitalsIsAnnouncedEveryTime) {
  UString utterance;
  levels record = announcing(ANNOUNCE_CAPS);
  utterance.mode_bits = MODE_COMPARE_FIRST_RUN | MODE_COMPARE_LATER_RUNS;
  MCharRun run(u"AA AA bb A");
  utterance.add_char_run(&run, &record, 0, -1, 0);
  // Small letters are never announced; a single capital is.
  ASSERT_EQ(seen.size(), 3u) << spoken(utterance);
  EXPECT_EQ(seen[0].changed.caps_status, CASE_CAPITALS);
  EXPECT_EQ(seen[1].changed.caps_status, CASE_CAPITALS);
  EXPECT_EQ(seen[2].changed.caps_status, CASE_ONE_CAPITAL);
  EXPECT_EQ(spoken(utterance), "~@|AA |~@|AA bb |~@|A");
}

// A group and an announcement state that differ only where a case changes them.
struct CompareCase {
  const char* name;
  DWORD bits;
  void (*change)(MCHAR* group, MCHAR* state);
  int announced;
  void (*check)(const MCHAR& changed);
};

void plain_record(MCHAR* record) {
  *record = default_mchar;
  record->weight = STYLE_OFF;
  record->bf_status = 1;
  record->font_name = u"Phone Sans";
  record->caps_status = CASE_SMALL;
}

TEST(CompareAttributes, EachAttributeIsAnnouncedOnlyWhenItsBitAsksAndItChanged) {
  InstalledReaderTables installed;
  const CompareCase cases[] = {
      {"equal", 0xFFFFE, [](MCHAR*, MCHAR*) {}, 0,
       [](const MCHAR& c) {
         EXPECT_EQ(c.weight, ATTRIBUTE_UNCHANGED);
         EXPECT_EQ(c.pointsize, static_cast<int>(VALUE_NOT_SET));
         EXPECT_EQ(c.bf_status, 0);
       }},
      {"weight not asked", 0x100, [](MCHAR* g, MCHAR*) { g->weight = STYLE_ON; }, 0,
       [](const MCHAR& c) {
         EXPECT_EQ(c.weight, ATTRIBUTE_NOT_ANNOUNCED);
         EXPECT_EQ(c.underline, ATTRIBUTE_UNCHANGED);
       }},
      {"colour", ANNOUNCE_COLOUR, [](MCHAR* g, MCHAR*) { g->colour = 0xFF; }, 1,
       [](const MCHAR& c) { EXPECT_EQ(c.colour, 0xFFu); }},
      {"size", ANNOUNCE_SIZE, [](MCHAR* g, MCHAR*) { g->pointsize = 12; }, 1,
       [](const MCHAR& c) { EXPECT_EQ(c.pointsize, 12); }},
      {"link", ANNOUNCE_LINK, [](MCHAR* g, MCHAR*) { g->link = 5; }, 1,
       [](const MCHAR& c) { EXPECT_EQ(c.link, 5); }},
      {"font name", ANNOUNCE_FONT, [](MCHAR* g, MCHAR*) { g->font_name = u"Phone Mono"; }, 1,
       [](const MCHAR& c) { EXPECT_EQ(c.bf_status, 1); }},
      {"same font name", ANNOUNCE_FONT, [](MCHAR* g, MCHAR*) { g->font_name = u"Phone Sans"; }, 0,
       [](const MCHAR& c) { EXPECT_EQ(c.bf_status, 0); }},
      {"mixed fonts", ANNOUNCE_FONT, [](MCHAR* g, MCHAR*) { g->bf_status = 2; }, 1,
       [](const MCHAR& c) { EXPECT_EQ(c.bf_status, 2); }},
      {"meaning words", ANNOUNCE_MEANING,
       [](MCHAR* g, MCHAR* s) {
         g->meaning = s->meaning = 2;
         g->meaning_flags = 7;
       },
       1, [](const MCHAR& c) { EXPECT_EQ(c.meaning, 2); }},
      {"same meaning 3", ANNOUNCE_MEANING,
       [](MCHAR* g, MCHAR* s) {
         g->meaning = s->meaning = 3;
         g->meaning_flags = 7;
       },
       0, [](const MCHAR& c) { EXPECT_EQ(c.meaning, ATTRIBUTE_UNCHANGED); }},
      {"small letters", ANNOUNCE_CAPS, [](MCHAR*, MCHAR* s) { s->caps_status = CASE_CAPITALS; },
       0, [](const MCHAR& c) { EXPECT_EQ(c.caps_status, 0); }},
      {"capitalised", ANNOUNCE_CAPS,
       [](MCHAR* g, MCHAR* s) { g->caps_status = s->caps_status = CASE_CAPITALISED; }, 1,
       [](const MCHAR& c) { EXPECT_EQ(c.caps_status, CASE_CAPITALISED); }},
      {"highlight", ANNOUNCE_HILIGHT, [](MCHAR* g, MCHAR*) { g->hilight = 2; }, 1,
       [](const MCHAR& c) { EXPECT_EQ(c.hilight, 2); }},
  };
  for (const CompareCase& test : cases) {
    SCOPED_TRACE(test.name);
    UString utterance;
    utterance.current_levels = announcing(test.bits);
    plain_record(&group_attributes);
    plain_record(&utterance.announced_attributes);
    test.change(&group_attributes, &utterance.announced_attributes);
    EXPECT_EQ(utterance.compare_attributes(), test.announced);
    test.check(changed_attributes);
  }
}

TEST(BlockSplit, AFailedSplitLeavesTheBlockWhole) {
  InstalledReaderTables installed;
  for (int after : {0, 1}) {
    SCOPED_TRACE(after);
    memory_error = 0;
    ItemBlock block(7, VoiceSnapshot::now(), default_style_levels[STYLE_AUTO]);
    for (WCHAR code : {u'a', u'b', u'c'}) ASSERT_NE(block.add_code(code, 0), nullptr);
    fail_next_utterance_growths(1, after);
    EXPECT_EQ(block.split_front(2), nullptr);
    fail_next_utterance_growths(0);
    EXPECT_EQ(memory_error, MEMORY_ERROR);
    ASSERT_EQ(block.count, 3u);
    EXPECT_EQ(block.item(2)->code, static_cast<DWORD>(u'c'));
  }
  ItemBlock block(7, VoiceSnapshot::now(), default_style_levels[STYLE_AUTO]);
  for (WCHAR code : {u'a', u'b', u'c'}) block.add_code(code, 0);
  block.flags = BLOCK_START_EARLY;
  ItemBlock* front = block.split_front(2);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->count, 2u);
  EXPECT_EQ(front->index_mark, 7u);
  EXPECT_EQ(front->flags, BLOCK_START_EARLY);
  EXPECT_EQ(front->item(1)->code, static_cast<DWORD>(u'b'));
  EXPECT_EQ(block.count, 1u);
  EXPECT_EQ(block.item(0)->code, static_cast<DWORD>(u'c'));
  delete front;
}

// Font records go by their names: two records of one name are one font, a record and a
// stored name compare by name, and a record whose name is unknown is only itself.
// The link is asked only for a character with a record.
const WCHAR* record_name(const MCHAR* character) {
  return *reinterpret_cast<const WCHAR* const*>(character->font);
}

TEST(CompareAttributes, FontsAreComparedByTheirRecordsNames) {
  InstalledReaderTables installed;
  block_links.font_record_name = record_name;
  // Stand-ins for font records: the link reads the name pointer each one holds.
  const WCHAR* sans_one = u"Phone Sans";
  const WCHAR* sans_two = u"Phone Sans";
  const WCHAR* mono = u"Phone Mono";
  const WCHAR* unnamed = nullptr;
  const WCHAR* unnamed_too = nullptr;
  auto record = [](const WCHAR** name) { return reinterpret_cast<Base_font*>(name); };
  struct Case {
    const char* name;
    Base_font* group_font;
    Base_font* state_font;
    const WCHAR* state_stored_name;
    int announced;
  };
  const Case cases[] = {
      {"two records of one name", record(&sans_one), record(&sans_two), nullptr, 0},
      {"records of two names", record(&sans_one), record(&mono), nullptr, 1},
      {"a record and the same stored name", record(&sans_one), nullptr, u"Phone Sans", 0},
      {"a record and another stored name", record(&mono), nullptr, u"Phone Sans", 1},
      {"one unnamed record", record(&unnamed), record(&unnamed), nullptr, 0},
      {"two unnamed records", record(&unnamed), record(&unnamed_too), nullptr, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    UString utterance;
    utterance.current_levels = announcing(ANNOUNCE_FONT);
    plain_record(&group_attributes);
    plain_record(&utterance.announced_attributes);
    group_attributes.font = test.group_font;
    group_attributes.font_name = nullptr;
    utterance.announced_attributes.font = test.state_font;
    utterance.announced_attributes.font_name = test.state_stored_name;
    EXPECT_EQ(utterance.compare_attributes(), test.announced);
  }
  group_attributes.font = nullptr;
  reset_speech_links();
}

}  // namespace
