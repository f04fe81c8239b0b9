// The utterance: runs of model characters, blocks of speech items, pauses due between blocks
// and the speech levels that decide which blocks are superseded.
#include "utterance.h"

#include <new>
#include <string.h>

#include "char_tables.h"
#include "composed_text.h"
#include "heap_strings.h"
#include "list2.h"
#include "location.h"
#include "mstring.h"
#include "qvl_pro_s.h"
#include "speech_links.h"
#include "speech_server_link.h"

DWORD memory_error = 0;
ItemKindFunction item_kind_table[ITEM_KIND_SLOTS] = {};

namespace {

constexpr DWORD ITEM_STEP = 16;
constexpr DWORD RENDER_STEP = 64;
constexpr DWORD FIRST_SPECIAL = 0x10000;
constexpr DWORD LEVEL_STOP_BIT = 1;
constexpr DWORD RESERVED_CODES_END = 0x10600;  // modes, fields and pattern codes end here
constexpr int MIN_AVERAGE_WIDTH = 4;

// A letter with its combining marks: at most this many characters are composed as one.
constexpr DWORD COMPOSED_SEGMENT_LIMIT = 16;

bool is_unit(DWORD code) { return code < FIRST_SPECIAL; }

// A combining mark added to a run is composed (NFC) with the letter before it and the marks
// between: the run then holds "\u00f6" where the text held "o" and U+0308, as the character
// tables, the code pages and the engine know the letter. The composed characters keep the
// attributes of the run's characters in their places. False when the mark stays a character of
// its own (nothing to compose it with, or it composes with nothing): it is then appended.
bool compose_into_run(MCharRun* run, const MCHAR* mark) {
  if (!is_unit(mark->code) || combining_class(static_cast<WCHAR>(mark->code)) == 0) return false;
  DWORD start = run->count;
  while (start > 0 && run->count - start < COMPOSED_SEGMENT_LIMIT - 1) {
    DWORD code = run->chars[start - 1].code;
    if (!is_unit(code)) return false;
    --start;
    if (combining_class(static_cast<WCHAR>(code)) == 0) break;
  }
  if (start == run->count || combining_class(static_cast<WCHAR>(run->chars[start].code)) != 0) return false;
  WCHAR codes[COMPOSED_SEGMENT_LIMIT], composed[3 * COMPOSED_SEGMENT_LIMIT];
  int length = 0;
  for (DWORD at = start; at < run->count; ++at) codes[length++] = static_cast<WCHAR>(run->chars[at].code);
  codes[length++] = static_cast<WCHAR>(mark->code);
  int count = compose_text(codes, length, composed, 3 * COMPOSED_SEGMENT_LIMIT);
  if (count < 0 || count >= length) return false;
  for (int at = 0; at < count; ++at) run->chars[start + at].code = run->chars[start + at].displayed_code = composed[at];
  run->count = start + static_cast<DWORD>(count);
  return true;
}

int failing_growths = 0;
int growths_before_failing = 0;

// Consumes one failure of the test switch; records the memory error when it fails.
bool growth_fails() {
  if (failing_growths <= 0) return false;
  if (growths_before_failing > 0) {
    --growths_before_failing;
    return false;
  }
  --failing_growths;
  memory_error = MEMORY_ERROR;
  return true;
}

// Makes room for one more element, growing to the next multiple of `step`; false (array
// unchanged, memory error set) when it cannot.
template <class T>
bool room_for_one(T** array, DWORD* capacity, DWORD count, DWORD step) {
  if (count < *capacity) return true;
  T* grown = growth_fails() ? nullptr : new (std::nothrow) T[(count / step + 1) * step];
  if (grown == nullptr) {
    memory_error = MEMORY_ERROR;
    return false;
  }
  if (count != 0) memcpy(grown, *array, count * sizeof(T));
  delete[] *array;
  *array = grown;
  *capacity = (count / step + 1) * step;
  return true;
}

// A pooled object, or null (memory error set) when the switch or the memory says no.
template <class T, class... Args>
T* make_pooled(Args&&... args) {
  T* made = growth_fails() ? nullptr : new T(static_cast<Args&&>(args)...);
  if (made == nullptr) memory_error = MEMORY_ERROR;
  return made;
}

// Fills the item for the code from the current character table under the current levels. A
// code the table cannot place keeps its built-in class and the forced kind.
void fill_from_table(SpeechItem* item, DWORD code, DWORD forced_kind) {
  item->code = code;
  forced_reading_kind = forced_kind;
  if (reader_char_tables == nullptr || reader_char_tables->fill_item(code, 0, item) != 0) {
    item->code = code;
    item->table_entry = nullptr;
    item->attribute = 0;
    item->char_class = builtin_char_class(code);
    item->reading_kind = forced_reading_kind;
  }
  forced_reading_kind = 0;
}

SpeechItem* make_item(DWORD code, DWORD forced_kind, BYTE flag, BYTE underline) {
  auto* item = make_pooled<SpeechItem>();
  if (item == nullptr) return nullptr;
  item->flag = flag;
  item->underline = underline;
  fill_from_table(item, code, forced_kind);
  item->kind_at_creation = item->reading_kind;
  return item;
}

const levels* style_record(DWORD style) {
  if (reader_style_table != nullptr) return reader_style_table->get(style);
  return &default_style_levels[style < TEXT_STYLE_COUNT ? style : STYLE_AUTO];
}

// The source run is known only while the block is built and walked.
void forget_source(ItemBlock* block) {
  block->source_run = nullptr;
  block->source_first = block->source_end = block->source_length = 0;
}

bool same_levels(const levels& a, const levels& b) { return memcmp(&a, &b, sizeof a) == 0; }

// The announcement state of an utterance, kept across work that must not change it.
struct AnnouncementState {
  explicit AnnouncementState(const UString& utterance)
      : attributes(utterance.announced_attributes),
        valid(utterance.announced_valid),
        runs(utterance.announcing_runs) {}
  void restore(UString& utterance) const {
    utterance.announced_attributes = attributes;
    utterance.announced_valid = valid;
    utterance.announcing_runs = runs;
  }
  MCHAR attributes;
  DWORD valid;
  DWORD runs;
};

bool space_is_wide(const MCHAR& character) {
  if (character.code != u' ' || character.font == nullptr) return false;
  DWORD ratio = block_links.font_width_ratio(&character);
  DWORD numerator = ratio >> 16, denominator = ratio & 0xFFFF;
  if (denominator == 0) return false;
  long long height = character.rect.bottom - character.rect.top;
  long long average = height * numerator / denominator;
  if (average <= 0) return false;
  long long m = average > MIN_AVERAGE_WIDTH ? average : MIN_AVERAGE_WIDTH;
  return character.rect.right - character.rect.left >= m + m / 2;
}

}  // namespace

void fail_next_utterance_growths(int count, int after) {
  failing_growths = count;
  growths_before_failing = after;
}

bool is_blank_code(DWORD code) {
  return code == 0 || code == u' ' || code == u'\t' || code == PRIVATE_NEW_LINE ||
         code == PRIVATE_VIRTUAL_SPACE || code == PRIVATE_GAP;
}

SpeechItem* make_speech_item(DWORD code, DWORD forced_kind, BYTE flag) {
  return make_item(code, forced_kind, flag, 0);
}

SpeechItem* make_speech_item(const MCHAR* character) {
  return character != nullptr ? make_item(character->code, 0, 0, character->underline) : nullptr;
}

void recode_item(SpeechItem* item, DWORD code, DWORD forced_kind) {
  if (item == nullptr) return;
  DeleteString(&item->own_text);
  fill_from_table(item, code, forced_kind);
}

// ---- VoiceSnapshot ----

VoiceSnapshot VoiceSnapshot::now() {
  return {voice_links.screen_language(), voice_links.volume(), voice_links.speed(),
          speech_link.speech_on ? DWORD{1} : DWORD{0}};
}

bool VoiceSnapshot::operator==(const VoiceSnapshot& other) const {
  return screen_language == other.screen_language && volume == other.volume &&
         speed == other.speed && speech_on == other.speech_on;
}

// ---- MCharRun ----

MCharRun::MCharRun() : voice(VoiceSnapshot::now()) {}

MCharRun::MCharRun(const WCHAR* text) : voice(VoiceSnapshot::now()) {
  for (; text != nullptr && *text != 0; ++text) {
    MCHAR character = default_mchar;
    character.code = character.displayed_code = *text;
    if (!append(&character)) break;
  }
}

bool MCharRun::append(const MCHAR* character) {
  if (!room_for_one(&chars, &capacity, count, ITEM_STEP)) return false;
  chars[count] = *character;
  if (space_is_wide(*character)) chars[count].code = PRIVATE_GAP;
  ++count;
  return true;
}

void MCharRun::release() {
  delete[] chars;
  chars = nullptr;
  count = capacity = 0;
}

// ---- ItemBlock ----

ItemBlock::ItemBlock(DWORD mark, const VoiceSnapshot& block_voice, const levels& block_levels)
    : index_mark(mark), voice(block_voice), record(block_levels) {}

ItemBlock::~ItemBlock() {
  for (DWORD index = 0; index < count; ++index) delete items[index];
  delete[] items;
}

bool ItemBlock::append(SpeechItem* item) {
  if (!room_for_one(&items, &capacity, count, ITEM_STEP)) return false;
  items[count++] = item;
  return true;
}

SpeechItem* ItemBlock::add_code(DWORD code, DWORD forced_kind) {
  SpeechItem* item = make_speech_item(code, forced_kind, 0);
  if (item == nullptr || append(item)) return item;
  delete item;
  return nullptr;
}

ItemBlock* ItemBlock::split_front(DWORD taken) {
  if (taken > count) taken = count;
  auto* front = make_pooled<ItemBlock>(index_mark, voice, record);
  if (front == nullptr) return nullptr;
  front->flags = flags;
  front->digit_kind = digit_kind;
  for (DWORD index = 0; index < taken; ++index) {
    if (!front->append(items[index])) {
      front->count = 0;  // the items stay this block's
      delete front;
      memory_error = MEMORY_ERROR;
      return nullptr;
    }
  }
  memmove(items, items + taken, (count - taken) * sizeof *items);
  count -= taken;
  if (source_run != nullptr) source_first += taken;
  return front;
}

SpeechItem* ItemBlock::add_mchar(const MCHAR* character) {
  SpeechItem* item = make_speech_item(character);
  if (item == nullptr || append(item)) return item;
  delete item;
  return nullptr;
}

// ---- UString: life ----

UString::UString() : current_levels(default_style_levels[STYLE_AUTO]) {
  announced_attributes = default_mchar;
  announced_attributes.colour = announced_attributes.bcolour = VALUE_NOT_SET;
  announced_attributes.pointsize = static_cast<int>(VALUE_NOT_SET);
  announced_attributes.link = 2;
  if (room_for_one(&render_text, &render_capacity, 0, RENDER_STEP)) render_text[0] = 0;
}

// The filter rules stay their owner's; they only leave this utterance's list.
UString::~UString() {
  clear();
  while (filter_head != nullptr) filter_head->disconnect();
}

void UString::clear() {
  delete pending_run;
  pending_run = nullptr;
  for (DWORD index = 0; index < block_count; ++index) delete blocks[index];
  delete[] blocks;
  blocks = nullptr;
  block_count = block_capacity = 0;
  highest_level = 0;
  delete[] render_text;
  render_text = nullptr;
  render_length = render_capacity = 0;
}

// ---- UString: model characters ----

bool UString::start_run(const levels& record, DWORD mark, DWORD mode_flags) {
  pending_run = make_pooled<MCharRun>();
  if (pending_run == nullptr) return false;
  pending_levels = record;
  pending_mark = mark;
  pending_mode_flags = mode_flags;
  return true;
}

int UString::add_mchar(const MCHAR* character, const levels* record, DWORD mark,
                       DWORD mode_flags, DWORD language) {
  if (character == nullptr) return 0;
  if (!block_links.match_attribute_rules(filter_head, character)) return 0;
  // The caller's record is only read: the character's choices go into a copy.
  levels use = record != nullptr ? *record : default_style_levels[STYLE_AUTO];
  use.language_choice = character->language_choice;
  use.language = language;
  DWORD row = character->level_row;
  if (row != 0 && (use.level_row == 0 || (use.level_row >= 8 && use.level_row < row)))
    use.level_row = row;
  if (pending_run != nullptr &&
      (VoiceSnapshot::now() != pending_run->voice || mode_flags != pending_mode_flags ||
       !same_levels(use, pending_levels)))
    flush();
  if (pending_run == nullptr && !start_run(use, mark, mode_flags)) return 0;
  if (compose_into_run(pending_run, character)) return 1;
  return pending_run->append(character) ? 1 : 0;
}

int UString::add_mstring(const MSTRING* text, const levels* record, DWORD mark,
                         const location* where, DWORD mode_flags) {
  if (text == nullptr) return 0;
  int added = 0;
  for (int index = 0; index < text->length; ++index) {
    const MCHAR* character = text->Get(index);
    POINT reference = {character->ref_x, character->ref_y};
    if (where != nullptr && !pointin_loc(&reference, where)) {
      flush();
      continue;
    }
    added |= add_mchar(character, record, mark, mode_flags, text->language);
  }
  return added;
}

int UString::add_chars(const WCHAR* text, const levels* record, BYTE language_choice, DWORD mark,
                       DWORD mode_flags) {
  int added = 0;
  for (; text != nullptr && *text != 0; ++text) {
    MCHAR character = default_mchar;
    character.code = character.displayed_code = *text;
    character.language_choice = language_choice;
    added |= add_mchar(&character, record, mark, mode_flags, 0);
  }
  return added;
}

void UString::flush() {
  MCharRun* run = pending_run;
  if (run == nullptr) return;
  pending_run = nullptr;
  if (run->count != 0 && !dry_run) {
    DWORD saved_mode = mode_bits;
    set_mode_flags(pending_mode_flags);
    AnnouncementState kept(*this);
    add_char_run(run, &pending_levels, 0, -1, pending_mark);
    if ((pending_mode_flags & KEEP_ANNOUNCEMENT_STATE) != 0) kept.restore(*this);
    mode_bits = saved_mode;
  }
  delete run;
}

void UString::mark_trailing_blocks(DWORD mark) {
  pending_index_mark = mark;
  for (DWORD index = block_count; index > 0 && blocks[index - 1]->index_mark == 0; --index)
    blocks[index - 1]->index_mark = mark;
}

void UString::add_char_run(const MCharRun* run, const levels* record, DWORD first, int count,
                           DWORD mark) {
  flush();
  if (mark != 0) mark_trailing_blocks(mark);
  if (run == nullptr || first >= run->count) return;
  DWORD end = count < 0 || static_cast<DWORD>(count) > run->count - first ? run->count
                                                                           : first + count;
  if (end == first) return;
  levels saved = current_levels;
  if (record != nullptr) {
    merge_levels(&current_levels, record);
    if (record->style != 0) current_levels.style = record->style;
  }
  ItemBlock* made = build_block(run, first, end, mark);
  if (made != nullptr) add_run_block(made);
  current_levels = saved;
}

// Adds a block made from model characters, announcing attribute changes first when the
// block's announcement bits ask for it.
void UString::add_run_block(ItemBlock* made) {
  if ((announce_bits() & MERGED_ANNOUNCE_BITS) == 0) {
    forget_source(made);
    add_block(made);
    return;
  }
  int compare_first = announcing_runs == 0
                          ? (mode_bits & MODE_COMPARE_FIRST_RUN) != 0 && announced_valid != 0
                          : (mode_bits & MODE_COMPARE_LATER_RUNS) != 0;
  int groups = 0;
  ItemBlock* rest = block_links.announce_attributes(this, made, compare_first, &groups);
  if (groups != 0) ++announcing_runs;
  if (rest == nullptr) return;
  forget_source(rest);
  add_block(rest);
}

DWORD UString::announce_bits() const {
  const levels* of_style = style_record(current_levels.style);
  return merge_announce_bits(current_levels.announce_bits, current_levels.announce_mask,
                             of_style->announce_bits, of_style->announce_mask);
}

ItemBlock* UString::build_block(const MCharRun* run, DWORD first, DWORD end, DWORD mark) {
  VoiceSnapshot voice = run != nullptr ? run->voice : VoiceSnapshot::now();
  auto* made = make_pooled<ItemBlock>(mark, voice, current_levels);
  if (made == nullptr) return nullptr;
  made->flags = new_block_flags;
  if (reader_level_table != nullptr) reader_level_table->apply_levels(current_levels, voice.screen_language);
  made->source_run = run;
  made->source_first = first;
  made->source_end = end;
  made->source_length = run != nullptr ? run->count : 0;
  for (DWORD index = first; index < end; ++index) {
    if (made->add_mchar(&run->chars[index]) == nullptr) {
      delete made;  // no block is left without its items
      return nullptr;
    }
  }
  made->digit_kind =
      reader_level_table != nullptr ? reader_level_table->reading_kind(CLASS_DIGIT) : 0;
  if (run != nullptr) block_links.group_numbers(this, made);
  return made;
}

// ---- UString: blocks ----

void UString::add_due_pause(ItemBlock* made) {
  if (made->count == 0 || (pending_flags & (PENDING_PAUSE | PENDING_END_OF_PHRASE)) == 0) return;
  DWORD pause = (pending_flags & PENDING_END_OF_PHRASE) != 0 ? END_OF_PHRASE : PAUSE;
  pending_flags &= ~(PENDING_PAUSE | PENDING_END_OF_PHRASE);
  if (made->first_code() == pause) return;
  levels saved = current_levels;
  current_levels.style = STYLE_PROMPT;
  ItemBlock* pause_block = build_block(nullptr, 0, 0, 0);
  current_levels = saved;
  if (pause_block == nullptr) return;
  if (pause_block->add_code(pause, 0) == nullptr) {
    delete pause_block;
    return;
  }
  add_block(pause_block);
}

void UString::add_block(ItemBlock* made) {
  add_due_pause(made);
  DWORD level = speech_level;
  if ((level ^ highest_level) == LEVEL_STOP_BIT) {
    if ((level & LEVEL_STOP_BIT) != 0)
      level = speech_level = highest_level;
    else
      highest_level = level;
  }
  if ((level & ~LEVEL_STOP_BIT) < (highest_level & ~LEVEL_STOP_BIT)) {
    made->flags |= BLOCK_SUPERSEDED;
  } else if ((level & ~LEVEL_STOP_BIT) > (highest_level & ~LEVEL_STOP_BIT)) {
    highest_level = level;
    for (DWORD index = 0; index < block_count; ++index) blocks[index]->flags |= BLOCK_SUPERSEDED;
  }
  if (!room_for_one(&blocks, &block_capacity, block_count, ITEM_STEP)) {
    delete made;
    return;
  }
  blocks[block_count++] = made;
}

ItemBlock* UString::open_code_block(DWORD first_code) {
  flush();
  levels saved = current_levels;
  current_levels.style = STYLE_PROMPT;
  ItemBlock* made = build_block(nullptr, 0, 0, 0);
  current_levels = saved;
  if (made == nullptr) return nullptr;
  if ((pending_flags & (PENDING_PAUSE | PENDING_END_OF_PHRASE)) != 0) {
    DWORD pause = (pending_flags & PENDING_END_OF_PHRASE) != 0 ? END_OF_PHRASE : PAUSE;
    pending_flags &= ~(PENDING_PAUSE | PENDING_END_OF_PHRASE);
    if (first_code != pause && made->add_code(pause, 0) == nullptr) {
      delete made;
      return nullptr;
    }
  }
  return made;
}

bool UString::attach_block(ItemBlock* made) {
  DWORD held = block_count;
  add_block(made);
  return block_count > held;
}

// A block of style 1 holding one item per code, added only when every item was made.
template <class Code>
ItemBlock* UString::add_code_block(const Code* codes, DWORD forced_kind) {
  ItemBlock* made = open_code_block(*codes);
  if (made == nullptr) return nullptr;
  for (; *codes != 0; ++codes) {
    if (made->add_code(*codes, forced_kind) == nullptr) {
      delete made;
      return nullptr;
    }
  }
  return attach_block(made) ? made : nullptr;
}

ItemBlock* UString::add_item(DWORD code, DWORD forced_kind) {
  if (code == 0) return nullptr;
  const DWORD codes[] = {code, 0};
  return add_code_block(codes, forced_kind);
}

ItemBlock* UString::add_text(const WCHAR* text, DWORD forced_kind) {
  if (text == nullptr || *text == 0) return nullptr;
  return add_code_block(text, forced_kind == READ_AS_IS ? 0 : forced_kind);
}

int UString::add_codes(const DWORD* codes, DWORD forced_kind) {
  if (codes != nullptr && *codes != 0) add_code_block(codes, forced_kind);
  return 0;
}

// ---- UString: prompts ----

namespace {

// Walks a prompt code by code: fields call their say-function, modes shape the next field's
// attributes, other markup is dropped and every other code is spoken in a text block.
class PromptWalk {
 public:
  explicit PromptWalk(UString* utterance) : utterance_(utterance) {}
  ~PromptWalk() { close_text(); }
  void take(DWORD code) {
    if (code >= PROMPT_FIELD_BASE && code < PROMPT_FIELD_BASE + ITEM_KIND_SLOTS) {
      close_text();
      CallItemKind(utterance_, static_cast<int>(code - PROMPT_FIELD_BASE), &field_);
      field_ = default_style_levels[STYLE_AUTO];
    } else if (code >= PROMPT_MODE_BASE && code < PROMPT_MODE_BASE + PROMPT_MODE_COUNT) {
      merge_levels(&field_, style_record(code - PROMPT_MODE_BASE));
    } else if (code >= PROMPT_MODE_BASE && code < RESERVED_CODES_END) {
      return;
    } else {
      if (text_ == nullptr) text_ = utterance_->open_code_block(code);
      if (text_ != nullptr) text_->add_code(code, 0);  // an item not made is left out
    }
  }

 private:
  // The open text block goes into the utterance before what a field adds, and at the end.
  void close_text() {
    if (text_ != nullptr) utterance_->attach_block(text_);
    text_ = nullptr;
  }

  UString* utterance_;
  levels field_ = default_style_levels[STYLE_AUTO];
  ItemBlock* text_ = nullptr;
};

}  // namespace

void UString::add_prompt(int number, DWORD flags) {
  DWORD saved_mode = mode_bits;
  set_mode_flags(flags);
  AnnouncementState kept(*this);
  {
  PromptWalk walk(this);
  if (number >= 0 && number < FIRST_WIDE_PROMPT) {
    for (const DWORD* code = qvlpro_GetPromptD(number); code != nullptr && *code != 0; ++code)
      walk.take(*code);
  } else {
    for (const WCHAR* unit = qvlpro_GetPromptW(number); unit != nullptr && *unit != 0; ++unit)
      walk.take(*unit);
  }
  }
  mode_bits = saved_mode;
  if ((flags & KEEP_ANNOUNCEMENT_STATE) != 0) kept.restore(*this);
}

void register_item_kind(int field, ItemKindFunction function) {
  if (field >= 0 && field < ITEM_KIND_SLOTS) item_kind_table[field] = function;
}

void CallItemKind(UString* utterance, int field, const levels* attributes) {
  if (utterance == nullptr || field < 0 || field >= ITEM_KIND_SLOTS) return;
  levels saved = utterance->current_levels;
  if (attributes != nullptr) merge_levels(&utterance->current_levels, attributes);
  if (item_kind_table[field] != nullptr) item_kind_table[field](utterance, 0);
  utterance->current_levels = saved;
}

// ---- UString: settings of the utterance ----

void UString::set_level(DWORD level) {
  flush();
  speech_level = level;
}

void UString::set_style(DWORD style) {
  if (style != 0) current_levels.style = style;
}

void UString::set_block_flag(int on) {
  flush();
  if (on == 0) {
    new_block_flags |= BLOCK_START_EARLY;
    return;
  }
  new_block_flags &= ~BLOCK_START_EARLY;
  for (DWORD index = 0; index < block_count; ++index) blocks[index]->flags &= ~BLOCK_START_EARLY;
}

void UString::set_mode_flags(DWORD flags) {
  mode_bits |= flags & (MODE_COMPARE_FIRST_RUN | MODE_COMPARE_LATER_RUNS);
  mode_bits &= ~((flags >> 16) & (MODE_COMPARE_FIRST_RUN | MODE_COMPARE_LATER_RUNS));
}

void UString::add_char_filter(List2* rule) {
  if (rule != nullptr) rule->add_to_tail(&filter_head, &filter_tail);
}

// ---- UString: comparing and flattening ----

int UString::differs(UString* first, UString* second) {
  if (first == nullptr || second == nullptr) return first != second ? 1 : 0;
  first->flush();
  second->flush();
  if (first->block_count != second->block_count) return 1;
  for (DWORD index = 0; index < first->block_count; ++index) {
    const ItemBlock* a = first->blocks[index];
    const ItemBlock* b = second->blocks[index];
    if (a->count != b->count) return 1;
    for (DWORD item = 0; item < a->count; ++item) {
      if (a->items[item]->code != b->items[item]->code) return 1;
    }
  }
  return 0;
}

WCHAR* UString::plain_text(int separator) {
  flush();
  DWORD length = 0;
  for (DWORD index = 0; index < block_count; ++index) length += blocks[index]->count + 1;
  WCHAR* text = nullptr;
  NewString(&text, static_cast<int>(length + 1));
  if (text == nullptr) return nullptr;
  DWORD at = 0;
  for (DWORD index = 0; index < block_count; ++index) {
    const ItemBlock* held = blocks[index];
    DWORD before = at;
    for (DWORD item = 0; item < held->count; ++item) {
      if (held->items[item]->code < FIRST_SPECIAL) text[at++] = static_cast<WCHAR>(held->items[item]->code);
    }
    if (at != before && separator != 0) text[at++] = separator == 1 ? 0 : u' ';
  }
  text[at] = 0;
  return text;
}

bool UString::room_in_render_text() {
  return room_for_one(&render_text, &render_capacity, render_length, RENDER_STEP);
}
