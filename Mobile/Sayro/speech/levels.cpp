// Levels and styles: merging records, the style table, the level table and the choice of an
// item's reading kind.
#include "levels.h"

#include <new>
#include <string.h>

#include "char_tables.h"
#include "speech_links.h"

namespace {

constexpr DWORD OPEN = MERGED_ANNOUNCE_BITS;
constexpr DWORD READ_SILENTLY = READ_SILENT;
constexpr DWORD FIRST_SPECIAL = 0x10000;
constexpr DWORD LAST_BUILT_IN_CLASS_CODE = 0x100FF;
constexpr DWORD SYNTH_MODIFIER = 1;
constexpr DWORD SYNTH_PUNCTUATION = 2;
constexpr DWORD SYNTH_ALPHABETIC = 0;
constexpr BYTE DESCRIBE_ALWAYS = 4;  // attribute bit 2
constexpr DWORD FIRST_USER_ROW = 3;
constexpr DWORD USER_LEVELS = 5;

constexpr DWORD built_in_rows[BUILT_IN_ROWS][BUILT_IN_CLASSES] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 1, 1},
    {0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, {0, 5, 5, 5, 5, 5, 5, 6, 6, 4, 5, 5, 6, 5},
    {0, 5, 5, 5, 5, 5, 5, 6, 6, 4, 5, 5, 6, 5}, {0, 5, 5, 5, 5, 6, 5, 6, 6, 4, 5, 5, 6, 5},
    {0, 5, 5, 5, 5, 6, 5, 6, 6, 6, 5, 5, 6, 5}, {0, 6, 5, 5, 6, 6, 6, 6, 6, 6, 5, 5, 6, 6},
    {0, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {0, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
    {0, 6, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {0, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
};

// Grows a DWORD array to `wanted` elements, new ones set to `fill`; false when memory is out.
bool grow_words(DWORD** array, DWORD* count, DWORD wanted, DWORD fill) {
  if (wanted <= *count) return true;
  auto* grown = new (std::nothrow) DWORD[wanted];
  if (grown == nullptr) return false;
  if (*count != 0) memcpy(grown, *array, *count * sizeof(DWORD));
  for (DWORD index = *count; index < wanted; ++index) grown[index] = fill;
  delete[] *array;
  *array = grown;
  *count = wanted;
  return true;
}

DWORD prompt_language() { return voice_links.prompt_language(); }

}  // namespace

const levels default_style_levels[TEXT_STYLE_COUNT] = {
    {0, 0, 0, OPEN, 0, 0, 0}, {1, 1, 0x100000, 0, 1, 0, 0}, {7, 0, 0, OPEN, 2, 0, 0},
    {4, 0, 0, OPEN, 3, 0, 0}, {6, 0, 0, OPEN, 4, 0, 0},      {7, 0, 0, OPEN, 5, 0, 0},
    {6, 0, 0, OPEN, 6, 0, 0}, {6, 0, 0, OPEN, 7, 0, 0},      {4, 0, 0, OPEN, 8, 0, 0},
};

LevelTable* reader_level_table = nullptr;
StyleTable* reader_style_table = nullptr;
CharTableSet* reader_char_tables = nullptr;
DWORD forced_reading_kind = 0;

DWORD merge_announce_bits(DWORD target_bits, DWORD target_mask, DWORD source_bits,
                          DWORD source_mask) {
  DWORD fixed_by_source = target_mask & ~source_mask & MERGED_ANNOUNCE_BITS;
  if (fixed_by_source == 0) return target_bits;
  return (target_bits & ~fixed_by_source) | (source_bits & fixed_by_source);
}

void merge_levels(levels* target, const levels* source) {
  if (target->level_row == 0) target->level_row = source->level_row;
  if (target->second_level == 0) target->second_level = source->second_level;
  if (target->language_choice == 0) target->language_choice = source->language_choice;
  if (target->language == 0) target->language = source->language;
  target->announce_bits = merge_announce_bits(target->announce_bits, target->announce_mask,
                                              source->announce_bits, source->announce_mask);
}

// ---- StyleTable ----

StyleTable::StyleTable() {
  if (!grow_to(TEXT_STYLE_COUNT)) return;
  memcpy(records, default_style_levels, sizeof default_style_levels);
}

bool StyleTable::grow_to(DWORD wanted) {
  if (wanted <= count) return true;
  auto* grown = new (std::nothrow) levels[wanted];
  if (grown == nullptr) return false;
  if (count != 0) memcpy(grown, records, count * sizeof(levels));
  for (DWORD index = count; index < wanted; ++index) grown[index] = default_style_levels[0];
  delete[] records;
  records = grown;
  count = wanted;
  return true;
}

const levels* StyleTable::get(DWORD style) const {
  return style < count ? &records[style] : &default_style_levels[STYLE_AUTO];
}

int StyleTable::set(DWORD style, const levels* record) {
  if (style <= STYLE_PROMPT || record == nullptr) return 1;
  if (style == 0xFFFFFFFF || !grow_to(style + 1)) return 1;
  records[style] = *record;
  return 0;
}

int StyleTable::add(const levels* record) {
  if (!grow_to(count + 1)) return -1;
  records[count - 1] = record != nullptr ? *record : default_style_levels[STYLE_AUTO];
  return static_cast<int>(count - 1);
}

void StyleTable::set_announce(DWORD style, DWORD bits) {
  if (style >= count) return;
  records[style].announce_bits = bits;
  records[style].announce_mask = ~bits;
}

void StyleTable::release() {
  delete[] records;
  records = nullptr;
  count = 0;
}

// ---- LevelRow ----

bool LevelRow::grow_to(DWORD wanted) { return grow_words(&kinds, &count, wanted, READ_SILENTLY); }

DWORD LevelRow::get(DWORD char_class) {
  if (char_class == 0xFFFFFFFF || !grow_to(char_class + 1)) return READ_SILENTLY;
  return kinds[char_class];
}

void LevelRow::set(DWORD char_class, DWORD kind) {
  if (char_class == 0xFFFFFFFF || !grow_to(char_class + 1)) return;
  kinds[char_class] = kind;
}

void LevelRow::set_mode(BYTE mode) {
  number_mode = mode;
  DWORD digits = mode == 0 ? READ_FIRST_DESCRIPTION : mode <= 3 ? READ_DIGITS : READ_NO_CHOICE;
  set(CLASS_DIGIT, digits);
}

bool LevelRow::copy_from(const DWORD* values, DWORD value_count) {
  if (!grow_to(value_count)) return false;
  memcpy(kinds, values, value_count * sizeof(DWORD));
  return true;
}

// ---- LevelTable ----

const DWORD* built_in_row(DWORD row) { return row < BUILT_IN_ROWS ? built_in_rows[row] : nullptr; }

DWORD level_row_for_setting(DWORD user_level) {
  return user_level < USER_LEVELS ? FIRST_USER_ROW + user_level : 0;
}

LevelTable::LevelTable() {
  for (DWORD row = 0; row < BUILT_IN_ROWS; ++row) {
    if (!add_row()) break;
    rows[row]->copy_from(built_in_rows[row], BUILT_IN_CLASSES);
  }
  for (DWORD style = 0; style < TEXT_STYLE_COUNT; ++style)
    style_rows[style].copy_from(built_in_rows[default_style_levels[style].level_row],
                                BUILT_IN_CLASSES);
  style_row = &style_rows[STYLE_AUTO];
}

LevelTable::~LevelTable() {
  for (DWORD row = 0; row < row_count; ++row) delete rows[row];
  delete[] rows;
}

// Appends an empty row (every class reads silent).
bool LevelTable::add_row() {
  auto* row = new (std::nothrow) LevelRow;
  if (row == nullptr) return false;
  auto* grown = new (std::nothrow) LevelRow*[row_count + 1];
  if (grown == nullptr) {
    delete row;
    return false;
  }
  for (DWORD index = 0; index < row_count; ++index) grown[index] = rows[index];
  grown[row_count] = row;
  delete[] rows;
  rows = grown;
  ++row_count;
  return true;
}

int LevelTable::select_row(DWORD row) {
  if (row == 0xFFFFFFFF) return 1;
  while (row_count <= row) {
    if (!add_row()) return 1;
  }
  current_row = row;
  return 0;
}

int LevelTable::apply_levels(DWORD row, DWORD, DWORD, DWORD, DWORD style,
                             DWORD language_choice, DWORD language, DWORD voice_language) {
  select_row(row);
  DWORD base = voice_language == DEFAULT_LANGUAGE ? voice_links.screen_language() : voice_language;
  current_language = style == STYLE_PROMPT ? prompt_language() : base;
  if (language_choice == LANGUAGE_CHOICE_PROMPT) current_language = prompt_language();
  if (language_choice == LANGUAGE_CHOICE_GIVEN) current_language = language != 0 ? language : base;
  if (language_choice == LANGUAGE_CHOICE_VOICE) current_language = base;
  DWORD table_language = synth_links.substitute_language(current_language);
  if (reader_char_tables != nullptr &&
      reader_char_tables->select(table_language) != CHAR_TABLE_READY) {
    reader_char_tables->select_with_separators_of(DEFAULT_LANGUAGE, table_language);
  }
  int has_charset = synth_links.select_synth_charset(current_language);
  style_row = style < TEXT_STYLE_COUNT ? &style_rows[style] : &style_rows[STYLE_AUTO];
  return has_charset;
}

int LevelTable::apply_levels(const levels& record, DWORD voice_language) {
  return apply_levels(record.level_row, record.second_level, record.announce_bits,
                      record.announce_mask, record.style, record.language_choice,
                      record.language, voice_language);
}

DWORD LevelTable::reading_kind(DWORD char_class) {
  if (current_row >= row_count) return READ_SILENTLY;
  DWORD row_value = rows[current_row]->get(char_class);
  DWORD style_value = style_row->get(char_class);
  if (style_value == READ_AS_IS) return READ_AS_IS;
  return row_value == 0 ? style_value : row_value;
}

// ---- choosing an item's reading kind ----

namespace {

DWORD kind_of_class(DWORD char_class) {
  if (reader_level_table == nullptr) return READ_AS_IS;
  return reader_level_table->reading_kind(char_class);
}

// Descriptions are spelled where the synthesiser can say the character itself.
DWORD spelled_where_said(DWORD kind, const SpeechItem* item, int found_by_range) {
  if (kind == READ_FIRST_DESCRIPTION && (item->attribute & DESCRIBE_ALWAYS) == 0)
    return READ_SPELLED;
  if (kind == READ_SECOND_DESCRIPTION && found_by_range) return READ_SPELLED;
  return kind;
}

bool describes_all() { return reader_char_tables != nullptr && reader_char_tables->describes_all(); }

}  // namespace

DWORD choose_reading_kind(SpeechItem* item, int found_by_range) {
  if (item->char_class == 0 && item->code >= FIRST_SPECIAL && item->code <= LAST_BUILT_IN_CLASS_CODE)
    item->char_class = builtin_char_class(item->code);
  DWORD kind = forced_reading_kind;
  forced_reading_kind = 0;
  if (kind == 0) kind = kind_of_class(item->char_class);
  if (item->code > 0xFFFF) return kind;
  DWORD synth_class = synth_links.synth_char_class(item->code);
  item->synth_class = static_cast<BYTE>(synth_class);
  if (synth_class == SYNTH_MODIFIER) return spelled_where_said(kind, item, found_by_range);
  if (synth_class == SYNTH_PUNCTUATION && (kind == READ_AS_IS || kind == READ_DIGITS))
    return READ_SILENTLY;
  if (synth_class != SYNTH_ALPHABETIC && synth_class != SYNTH_PUNCTUATION) return kind;
  if (describes_all() && kind == READ_FIRST_DESCRIPTION) kind = READ_SECOND_DESCRIPTION;
  return spelled_where_said(kind, item, found_by_range);
}
