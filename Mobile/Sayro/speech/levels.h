// Levels and styles: the `levels` record carried with every piece of an utterance, the table
// of text styles with their default records, and the level table that decides, per character
// class, how an item is read.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "speech_item.h"

// The seven words carried with every piece of an utterance.
struct levels {
  DWORD level_row;        // row of the level table; 0 = not set
  DWORD second_level;     // merged like the level row, not interpreted here
  DWORD announce_bits;    // attribute changes to announce, repeats to shorten
  DWORD announce_mask;    // bits still open to be filled from another record
  DWORD style;            // text style 0..8
  DWORD language_choice;  // 0 none, 1 prompt language, 2 word 6, 3 voice language
  DWORD language;         // language number for choice 2
};
static_assert(sizeof(levels) == 28, "a levels record is seven words");

// Text styles, numbered like the prompt modes.
enum TextStyle : DWORD {
  STYLE_AUTO, STYLE_PROMPT, STYLE_HYPERTEXT, STYLE_LABEL, STYLE_TEXT,
  STYLE_CONTROLS, STYLE_MENU, STYLE_NAVIGATION, STYLE_CONT, TEXT_STYLE_COUNT
};

// Bits that announcement merging leaves alone: bit 0 and bits 20 and up.
constexpr DWORD MERGED_ANNOUNCE_BITS = 0xFFFFE;
constexpr DWORD LANGUAGE_CHOICE_PROMPT = 1;
constexpr DWORD LANGUAGE_CHOICE_GIVEN = 2;
constexpr DWORD LANGUAGE_CHOICE_VOICE = 3;

// Character classes the reading rules rely on.
constexpr DWORD CLASS_DIGIT = 3;
constexpr int BUILT_IN_CLASSES = 14;
constexpr int BUILT_IN_ROWS = 12;

// The default record of each text style; style 0's is used wherever no record is given.
extern const levels default_style_levels[TEXT_STYLE_COUNT];

// Announcement bits of the target after merging the source's (target mask unchanged).
DWORD merge_announce_bits(DWORD target_bits, DWORD target_mask, DWORD source_bits,
                          DWORD source_mask);
// Words 0, 1, 5 and 6 of the target that are 0 take the source's; announcement bits merged;
// the style word is left alone.
void merge_levels(levels* target, const levels* source);

class StyleTable {
 public:
  StyleTable();
  ~StyleTable() { release(); }
  StyleTable(const StyleTable&) = delete;
  StyleTable& operator=(const StyleTable&) = delete;

  const levels* get(DWORD style) const;
  // 0 done; 1 refused (styles 0 and 1, or no memory).
  int set(DWORD style, const levels* record);
  // Index of the appended copy (style 0's default for null), -1 when memory is out.
  int add(const levels* record);
  void set_announce(DWORD style, DWORD bits);
  void release();

  levels* records = nullptr;
  DWORD count = 0;

 private:
  bool grow_to(DWORD wanted);
};

class LevelRow {
 public:
  LevelRow() = default;
  ~LevelRow() { delete[] kinds; }
  LevelRow(const LevelRow&) = delete;
  LevelRow& operator=(const LevelRow&) = delete;

  // A class beyond the row grows it with silence (4); 4 when it cannot grow.
  DWORD get(DWORD char_class);
  void set(DWORD char_class, DWORD kind);
  // Number mode 0 reads digits by description, 1 to 3 as numbers.
  void set_mode(BYTE mode);
  // Copies the values of another row (false when memory is out).
  bool copy_from(const DWORD* values, DWORD value_count);

  DWORD* kinds = nullptr;
  DWORD count = 0;
  BYTE number_mode = 0;

 private:
  bool grow_to(DWORD wanted);
};

class LevelTable {
 public:
  LevelTable();
  ~LevelTable();
  LevelTable(const LevelTable&) = delete;
  LevelTable& operator=(const LevelTable&) = delete;

  // 0, or 1 (current row unchanged) when the table cannot grow to the row.
  int select_row(DWORD row);
  // Applies a block's record; 1 when the synthesiser has a character set for the language.
  int apply_levels(DWORD row, DWORD second_level, DWORD bits, DWORD mask, DWORD style,
                   DWORD language_choice, DWORD language, DWORD voice_language);
  int apply_levels(const levels& record, DWORD voice_language);
  DWORD reading_kind(DWORD char_class);

  LevelRow** rows = nullptr;
  DWORD row_count = 0;
  DWORD current_row = 2;
  LevelRow* style_row = nullptr;
  DWORD current_language = 0;
  LevelRow style_rows[TEXT_STYLE_COUNT];

 private:
  bool add_row();
};

// The built-in values of a row (14 classes), null for a row beyond the built-in ones.
const DWORD* built_in_row(DWORD row);
// Level rows 3 to 7 for the user levels 0 to 4; 0 for any other value.
DWORD level_row_for_setting(DWORD user_level);

// The reader's single tables, made at start-up (null before and after).
extern LevelTable* reader_level_table;
extern StyleTable* reader_style_table;
class CharTableSet;
extern CharTableSet* reader_char_tables;

// The reading kind forced for the next item (0 none). A single global of the reader's
// thread: the item that consumes it is made before any nested call returns.
extern DWORD forced_reading_kind;

// The class callback of the character-table set: the reading kind of an item.
DWORD choose_reading_kind(SpeechItem* item, int found_by_range);
