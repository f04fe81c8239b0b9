// The utterance: everything the reader says is composed here before it is rendered. Model
// characters, texts, single codes and numbered prompts go in; the utterance keeps them as an
// ordered list of blocks, each holding one speech item per character or code with the
// block's levels record and the voice it was added under. All of it runs on the reader's
// thread only.
#pragma once

#include <windows.h>

#include "levels.h"
#include "mchar.h"
#include "prompt_codes.h"
#include "prompt_elements.h"
#include "reader_pools.h"
#include "speech_item.h"

class List2;
class MSTRING;
struct location;

// The special codes made and read here: prompt tags, PROMPT_TAG_BASE + their row.
enum SpecialCode : DWORD {
  PRIVATE_NEW_LINE = PROMPT_TAG_BASE + 3,
  PRIVATE_VIRTUAL_SPACE = PROMPT_TAG_BASE + 4,
  DECIMAL_POINT = PROMPT_TAG_BASE + 5,
  THOUSAND_SEPARATOR = PROMPT_TAG_BASE + 6,
  PAUSE = PROMPT_TAG_BASE + 7,
  DOT = PROMPT_TAG_BASE + 8,
  LONG_PAUSE = PROMPT_TAG_BASE + 9,
  END_OF_PHRASE = PROMPT_TAG_BASE + 10,
  PRIVATE_GAP = PROMPT_TAG_BASE + 19,
  PRIVATE_OBJECT = PROMPT_TAG_BASE + 20,
  PRIVATE_ENTER = PROMPT_TAG_BASE + 21,
  PRIVATE_EXIT = PROMPT_TAG_BASE + 22,
};
constexpr WCHAR MINUS_SIGN = 0x2212;
constexpr WCHAR TEXT_APOSTROPHE = 0x02BC;

// A new item of a code (with a flag) or of a model character (its code and underline byte),
// read through the current character table and levels; null when memory is out.
SpeechItem* make_speech_item(DWORD code, DWORD forced_kind, BYTE flag);
SpeechItem* make_speech_item(const MCHAR* character);
// Gives the item another code, read again through the current character table and levels
// (number grouping replaces separators this way), with a forced kind (0 none); the kind at
// creation stays.
void recode_item(SpeechItem* item, DWORD code, DWORD forced_kind = 0);

// True for 0, space, tab, PRIVATE_NEW_LINE, PRIVATE_VIRTUAL_SPACE and PRIVATE_GAP.
bool is_blank_code(DWORD code);

// Set to MEMORY_ERROR when an array of an utterance could not grow.
constexpr DWORD MEMORY_ERROR = 0x10000;
extern DWORD memory_error;
// For tests: after `after` more growths of an utterance's arrays and pooled objects, the
// next `count` fail.
void fail_next_utterance_growths(int count, int after = 0);

// The voice in force when a run or block started.
struct VoiceSnapshot {
  DWORD screen_language;
  DWORD volume;
  DWORD speed;
  DWORD speech_on;
  static VoiceSnapshot now();
  bool operator==(const VoiceSnapshot& other) const;
  bool operator!=(const VoiceSnapshot& other) const { return !(*this == other); }
};
static_assert(sizeof(VoiceSnapshot) == 16, "a voice snapshot is four words");

// A run of model characters waiting to become blocks.
class MCharRun : public ReaderPooled<MCharRun, POOL_MCHARRUN> {
 public:
  MCharRun();
  // A snapshot now and one default character per character of the text.
  explicit MCharRun(const WCHAR* text);
  ~MCharRun() { release(); }
  MCharRun(const MCharRun&) = delete;
  MCharRun& operator=(const MCharRun&) = delete;

  // Copies the character in (a wide space as PRIVATE_GAP); false when the array cannot grow.
  bool append(const MCHAR* character);
  void release();

  MCHAR* chars = nullptr;
  DWORD count = 0;
  DWORD capacity = 0;
  VoiceSnapshot voice;
};

// One block of an utterance: its items and what they are spoken with.
class ItemBlock : public ReaderPooled<ItemBlock, POOL_ITEMBLOCK> {
 public:
  ItemBlock(DWORD mark, const VoiceSnapshot& voice, const levels& record);
  ~ItemBlock();
  ItemBlock(const ItemBlock&) = delete;
  ItemBlock& operator=(const ItemBlock&) = delete;

  SpeechItem* item(DWORD index) const { return index < count ? items[index] : nullptr; }
  // Makes an item of the code under the current level table and appends it; null when
  // memory is out (nothing appended).
  SpeechItem* add_code(DWORD code, DWORD forced_kind);
  SpeechItem* add_mchar(const MCHAR* character);
  // Appends an item made elsewhere; false (item untouched) when the array cannot grow.
  bool append(SpeechItem* item);
  DWORD first_code() const { return count != 0 ? items[0]->code : 0; }
  // Recognises the numbers of the block (seen whole through its source run), replaces their
  // separators and sign and chooses whole or digit-by-digit reading (a clock time inside the
  // block is read whole where digits are read as numbers or by name); then marks full stops
  // that end no sentence and apostrophes inside text. Called once while the block is built.
  void group_numbers();
  // Moves the first `count` items into a new block of the same voice, mark, flags and
  // levels; null (nothing moved, memory error set) when memory is out.
  ItemBlock* split_front(DWORD count);
  // Looks for the next number from the run index `position`: 0 found (number_scan holds
  // it), 1 none left.
  int find_number(DWORD position);

  SpeechItem** items = nullptr;
  DWORD count = 0;
  DWORD capacity = 0;
  DWORD index_mark;
  DWORD flags = 0;  // BLOCK_START_EARLY, BLOCK_SUPERSEDED
  VoiceSnapshot voice;
  levels record;
  DWORD digit_kind = 0;
  // While the block is built: the run it came from, the first and end index, the run's length.
  const MCharRun* source_run = nullptr;
  DWORD source_first = 0;
  DWORD source_end = 0;
  DWORD source_length = 0;
  // The number scan over the source run: -1 stands for no position.
  struct NumberScan {
    int start = -1;
    int end = -1;
    int next = -1;
    int decimal = -1;
    int group = -1;
  } number_scan;
};

// Rewrites a heap string of digits in pairs from the right, separated by spaces; a pair
// that starts with 0 becomes two single digits. Unchanged when memory is out.
void pair_digits(WCHAR** digits);

constexpr DWORD BLOCK_START_EARLY = 1;
constexpr DWORD BLOCK_SUPERSEDED = 2;

// Pending flags of an utterance.
constexpr DWORD PENDING_TEXT_RUNS = 4;
constexpr DWORD PENDING_PAUSE = 8;
constexpr DWORD PENDING_END_OF_PHRASE = 16;
// Mode bits.
constexpr DWORD MODE_COMPARE_FIRST_RUN = 1;
constexpr DWORD MODE_COMPARE_LATER_RUNS = 2;
// Flags of add_prompt and of the pending mode flags: keep the announcement state.
constexpr DWORD KEEP_ANNOUNCEMENT_STATE = 8;
// The prompt number from which prompts are read in their wide form.
constexpr int FIRST_WIDE_PROMPT = 1060;

class UString {
 public:
  UString();
  ~UString();
  UString(const UString&) = delete;
  UString& operator=(const UString&) = delete;

  void clear();
  void flush();
  // 1 added, 0 filtered out.
  int add_mchar(const MCHAR* character, const levels* record, DWORD mark, DWORD mode_flags,
                DWORD language);
  int add_mstring(const MSTRING* text, const levels* record, DWORD mark, const location* where,
                  DWORD mode_flags);
  int add_chars(const WCHAR* text, const levels* record, BYTE language_choice, DWORD mark,
                DWORD mode_flags);
  void add_char_run(const MCharRun* run, const levels* record, DWORD first, int count,
                    DWORD mark);
  ItemBlock* add_item(DWORD code, DWORD forced_kind);
  ItemBlock* add_text(const WCHAR* text, DWORD forced_kind);
  int add_codes(const DWORD* codes, DWORD forced_kind);
  void add_prompt(int number, DWORD flags);
  void set_level(DWORD level);
  void set_style(DWORD style);
  void set_block_flag(int on);
  void set_mode_flags(DWORD flags);
  void add_char_filter(List2* rule);
  // The announcement bits in force: the current record's merged with its style's.
  DWORD announce_bits() const;
  // Fills changed_attributes from group_attributes against the announcement state; 1 when
  // anything is to be announced.
  int compare_attributes();
  ItemBlock* block(DWORD index) const { return index < block_count ? blocks[index] : nullptr; }
  // 0 equal, 1 different; both flushed.
  static int differs(UString* first, UString* second);
  // Every code below 0x10000 in order, with a separator after each block that held one:
  // nothing (0), NUL (1) or a space (any other); a new heap string.
  WCHAR* plain_text(int separator);
  // Speaks the utterance: mode 0 queues without stopping, 1 stops current speech first when
  // the utterance's level is odd, 2 as 1 but drops the utterance while speech goes on.
  void render(int mode);
  // Room for one more unit in the render text, grown in steps; false (memory error) when not.
  bool room_in_render_text();

  MCharRun* pending_run = nullptr;
  levels pending_levels{};
  DWORD pending_mark = 0;
  DWORD pending_mode_flags = 0;
  ItemBlock** blocks = nullptr;
  DWORD block_count = 0;
  DWORD block_capacity = 0;
  DWORD pending_flags = 0;
  DWORD new_block_flags = 0;
  DWORD highest_level = 0;
  DWORD speech_level = 3;
  levels current_levels;
  List2* filter_head = nullptr;
  List2* filter_tail = nullptr;
  MCHAR announced_attributes;
  DWORD announced_valid = 0;
  DWORD announcing_runs = 0;
  DWORD mode_bits = MODE_COMPARE_FIRST_RUN;
  WCHAR* render_text = nullptr;
  DWORD render_length = 0;
  DWORD render_capacity = 0;
  DWORD pending_index_mark = 0;
  // A dry run only learns what the add calls answer (whether anything would be said): the
  // characters' runs are dropped at a flush instead of being made into blocks. Only for a
  // scratch utterance whose blocks nobody reads.
  bool dry_run = false;

  // Adds a finished block by the speech-level rule; deletes it when it cannot be appended.
  void add_block(ItemBlock* block);
  // Makes a block of style 1 without a run, for codes beginning with `first_code`, holding
  // the pause that is due; not yet in the utterance. Null when memory is out.
  ItemBlock* open_code_block(DWORD first_code);
  // Adds a block made by open_code_block; false when it could not be appended (deleted).
  bool attach_block(ItemBlock* made);

 private:
  ItemBlock* build_block(const MCharRun* run, DWORD first, DWORD end, DWORD mark);
  void add_due_pause(ItemBlock* block);
  void mark_trailing_blocks(DWORD mark);
  bool start_run(const levels& record, DWORD mark, DWORD mode_flags);
  void add_run_block(ItemBlock* block);
  template <class Code>
  ItemBlock* add_code_block(const Code* codes, DWORD forced_kind);
};

// A say-function of the item-kind table: adds to the utterance; the second argument is 0.
typedef void (*ItemKindFunction)(UString* utterance, int argument);
// One slot per prompt field; empty slots call nothing.
constexpr int ITEM_KIND_SLOTS = PROMPT_FIELD_COUNT;
extern ItemKindFunction item_kind_table[ITEM_KIND_SLOTS];
// Fills slot `field` (ignored beyond the table).
void register_item_kind(int field, ItemKindFunction function);
// Calls slot `field` with the attributes merged into the utterance's levels for the call. A
// say-function may build further blocks of the same utterance: the forced reading kind and
// the attribute records are single globals of the reader's thread, consumed before the call
// returns, so nesting is safe on that thread only.
void CallItemKind(UString* utterance, int field, const levels* attributes);
