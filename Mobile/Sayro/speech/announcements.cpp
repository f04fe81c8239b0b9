// The word walk of a block made from model characters: word groups, their merged attributes,
// the announcement of what changed and the shortening of repeated characters.
#include "announcements.h"

#include <string.h>

#include "heap_strings.h"
#include "prompt_variables.h"
#include "reader_settings.h"
#include "speech_links.h"
#include "synth_languages.h"
#include "utterance.h"

MCHAR group_attributes;
MCHAR changed_attributes;

namespace {

// Item attribute bits from the character table: a capital and a small letter.
constexpr BYTE CAPITAL_LETTER = 1;
constexpr BYTE SMALL_LETTER = 2;
// Font states of a merged record (kept in bf_status).
constexpr BYTE ONE_FONT = 1;
constexpr BYTE FONTS_DIFFER = 2;
constexpr WORD LINKS_DIFFER = 3;
constexpr WORD NO_LINK = 2;
constexpr DWORD REPEAT_SOUND = 0;

enum GroupState { NO_GROUP, WORD_GROUP, SINGLE_GROUP, NUMBER_GROUP };

BYTE* style_byte(MCHAR* record, int index) { return &record->underline + index; }

void clear_group() {
  group_attributes = default_mchar;
  memset(&group_attributes.meaning, 0, offsetof(MCHAR, spare4) + 1 - offsetof(MCHAR, meaning));
  group_attributes.pointsize = static_cast<int>(VALUE_NOT_SET);
  group_attributes.colour = group_attributes.bcolour = VALUE_NOT_SET;
  group_attributes.link = 0;
  group_attributes.meaning_flags = 0;
}

BYTE next_case(BYTE now, BYTE attribute) {
  bool capital = (attribute & CAPITAL_LETTER) != 0;
  if ((attribute & (CAPITAL_LETTER | SMALL_LETTER)) == 0) return now;
  switch (now) {
    case CASE_NONE: return capital ? CASE_ONE_CAPITAL : CASE_SMALL;
    case CASE_SMALL: return capital ? CASE_MIXED : CASE_SMALL;
    case CASE_ONE_CAPITAL: return capital ? CASE_CAPITALS : CASE_CAPITALISED;
    case CASE_CAPITALISED: return capital ? CASE_MIXED : CASE_CAPITALISED;
    case CASE_CAPITALS: return capital ? CASE_CAPITALS : CASE_MIXED;
    default: return CASE_MIXED;
  }
}

void merge_byte(BYTE* into, BYTE value) {
  if (*into == 0) *into = value;
  else if (value != 0 && value != *into) *into = ATTRIBUTE_MIXED;
}

void merge_word(DWORD* into, DWORD value) {
  if (*into == VALUE_NOT_SET) *into = value;
  else if (value != *into) *into = WORD_MIXED;
}

}  // namespace

const WCHAR* character_font_name(const MCHAR& character) {
  if (character.font != nullptr) return block_links.font_record_name(&character);
  return character.font_name;
}

namespace {

// Two characters are in the same font when their font names are equal; without a name on
// either side only the same record (or none with no name) is the same font.
bool same_font(const MCHAR& a, const MCHAR& b) {
  const WCHAR* name_a = character_font_name(a);
  const WCHAR* name_b = character_font_name(b);
  if (name_a == nullptr || name_b == nullptr) return name_a == name_b && a.font == b.font;
  return wcscmp(name_a, name_b) == 0;
}

void merge_character(const MCHAR& character, BYTE case_attribute) {
  MCHAR& group = group_attributes;
  for (int index = 0; index < STYLE_BYTE_COUNT; ++index)
    merge_byte(style_byte(&group, index), *style_byte(const_cast<MCHAR*>(&character), index));
  merge_byte(&group.hilight, character.hilight);
  DWORD size = static_cast<DWORD>(group.pointsize);
  merge_word(&size, static_cast<DWORD>(character.pointsize));
  group.pointsize = static_cast<int>(size);
  merge_word(&group.colour, character.colour);
  merge_word(&group.bcolour, character.bcolour);
  if (group.link == 0) group.link = character.link;
  else if (character.link != group.link) group.link = LINKS_DIFFER;
  if (group.bf_status == 0) {
    group.bf_status = ONE_FONT;
    group.font = character.font;
    group.font_name = character.font_name;
  } else if (group.bf_status == ONE_FONT && !same_font(group, character)) {
    group.bf_status = FONTS_DIFFER;
  }
  if (character.meaning != 0) {
    if (group.meaning == 0) {
      group.meaning = character.meaning;
      group.meaning_flags = character.meaning_flags;
    } else if (character.meaning_flags != group.meaning_flags) {
      group.meaning = ATTRIBUTE_MIXED;
    }
  }
  group.caps_status = next_case(group.caps_status, case_attribute);
}

bool has_default_attributes(const MCHAR& character) {
  return compare_mchar_attrs(&character, &default_mchar) == 1 && character.meaning == 0;
}

bool same_repeat(const SpeechItem* a, const SpeechItem* b) {
  if (a->code != b->code || a->reading_kind != b->reading_kind) return false;
  if (a->own_text == nullptr || b->own_text == nullptr) return a->own_text == b->own_text;
  return wcscmp(a->own_text, b->own_text) == 0;
}

DWORD setting_repeat_count() {
  return reader_settings != nullptr ? reader_settings->global.repeat_count : 0;
}

DWORD repeat_mode() {
  DWORD mode = reader_settings != nullptr ? reader_settings->global.repeats_type : 0;
  return mode == 3 && !synth_has_special_code(REPEAT_SOUND) ? 2 : mode;
}

DWORD repeat_sound_number() {
  if (reader_settings == nullptr || reader_settings->current_synth_user == nullptr) return 0;
  return reader_settings->current_synth_user->record.repeats_beep;
}

class WordWalk {
 public:
  WordWalk(UString* utterance, ItemBlock* block, int compare_first)
      : utterance_(utterance), block_(block), bits_(utterance->announce_bits()),
        comparing_(compare_first != 0) {}

  // Answers the block that is left (null when nothing is).
  ItemBlock* walk(int* groups);

 private:
  const MCHAR& character(DWORD index) const {
    return block_->source_run->chars[block_->source_first + index];
  }
  // A plain group (a blank of default attributes) leaves the announcement state alone.
  void open(DWORD index, GroupState state, bool plain);
  void join(DWORD index);
  void check_repeats(DWORD* index);
  void close();
  bool split_and_add(DWORD count);
  void speak_repeats();

  UString* utterance_;
  ItemBlock* block_;
  DWORD bits_;
  bool comparing_;
  GroupState state_ = NO_GROUP;
  bool plain_ = false;
  DWORD start_ = 0;
  DWORD repeats_ = 0;
  DWORD repeats_mode_ = 0;
  int closed_ = 0;
};

void WordWalk::open(DWORD index, GroupState state, bool plain) {
  state_ = state;
  start_ = index;
  plain_ = plain;
  repeats_ = 0;
  clear_group();
  join(index);
}

void WordWalk::join(DWORD index) {
  const MCHAR& model = character(index);
  BYTE case_attribute = block_->item(index)->attribute;
  if (comparing_ || plain_) {
    merge_character(model, case_attribute);
    return;
  }
  group_attributes = model;
  group_attributes.bf_status = ONE_FONT;
  group_attributes.caps_status = next_case(CASE_NONE, case_attribute);
  if (utterance_->announced_valid == 0) {
    clear_announced_attributes(&utterance_->announced_attributes, MERGED_ANNOUNCE_BITS);
    utterance_->announced_attributes.link = NO_LINK;
  } else {
    utterance_->announced_attributes = group_attributes;
    if ((utterance_->announced_attributes.link & 3) == 1 && utterance_->announcing_runs == 0)
      utterance_->announced_attributes.link = 0;
  }
  utterance_->announced_valid = 1;
  comparing_ = true;
}

void WordWalk::check_repeats(DWORD* index) {
  if ((bits_ & ANNOUNCE_REPEATS) == 0 || block_->item(*index)->char_class == CLASS_DIGIT) return;
  DWORD wanted = setting_repeat_count();
  DWORD n = 1;
  while (block_->item(*index + n) != nullptr &&
         same_repeat(block_->item(*index), block_->item(*index + n)))
    ++n;
  if (wanted == 0 || n < wanted) return;
  repeats_mode_ = repeat_mode();
  DWORD keep = repeats_mode_ == 2 ? wanted - 1 : 0;
  for (DWORD after = 1; after + keep < n; ++after) {
    SpeechItem* item = block_->item(*index + after);
    recode_item(item, item->code, READ_SILENT);
  }
  repeats_ = n;
  *index += n - 1;
}

bool WordWalk::split_and_add(DWORD count) {
  if (count == 0) return true;
  ItemBlock* front = block_->split_front(count);
  if (front == nullptr) return false;
  front->source_run = nullptr;
  utterance_->add_block(front);
  start_ -= count < start_ ? count : start_;
  return true;
}

void WordWalk::speak_repeats() {
  switch (repeats_mode_) {
    case 0:
      prompt_number_a = repeats_;
      utterance_->add_prompt(PROMPT_REPEATED_COUNT, 0);
      break;
    case 1:
      utterance_->add_prompt(PROMPT_REPEATED, 0);
      break;
    case 3:
      utterance_->add_item(synth_special_code(repeat_sound_number()), READ_AS_IS);
      utterance_->flush();
      break;
    default:
      break;
  }
}

// Closes the open group; the block may lose the items in front of the next group.
void WordWalk::close() {
  ++closed_;
  if (!plain_) {
    if (utterance_->compare_attributes() && split_and_add(start_)) {
      utterance_->pending_flags |= PENDING_PAUSE;
      utterance_->add_prompt(PROMPT_ATTRIBUTES_CHANGE, 0);
      utterance_->pending_flags &= ~PENDING_PAUSE;
    }
    if (repeats_ != 0 && split_and_add(start_)) {
      utterance_->pending_flags |= PENDING_PAUSE;
      bool split = split_and_add(repeats_);
      utterance_->pending_flags &= ~PENDING_PAUSE;
      if (split) {
        speak_repeats();
        utterance_->pending_flags |= PENDING_PAUSE;
      }
    }
    utterance_->announced_attributes = group_attributes;
  }
  utterance_->announced_valid = 1;
  state_ = NO_GROUP;
}

ItemBlock* WordWalk::walk(int* groups) {
  for (DWORD index = 0; index < block_->count; ++index) {
    const SpeechItem* item = block_->item(index);
    const MCHAR& model = character(index);
    // Closing a group may split the block's front off: indices are counted again from it.
    DWORD before = block_->count;
    if (model.language_choice == 1 && (utterance_->pending_flags & PENDING_TEXT_RUNS) == 0) {
      if (state_ != NO_GROUP) close();
      index -= before - block_->count;
      continue;
    }
    bool own = item->own_text != nullptr || item->reading_kind == READ_SPELLED;
    bool blank = is_blank_code(item->code) || item->reading_kind == READ_SILENT;
    GroupState wanted;
    bool closes;
    if (item->reading_kind == READ_OWN_TEXT) {
      wanted = NUMBER_GROUP;
      closes = (state_ != NO_GROUP && state_ != NUMBER_GROUP) ||
               (state_ == NUMBER_GROUP && item->own_text != nullptr);
    } else if (own || blank) {
      wanted = SINGLE_GROUP;
      closes = state_ != NO_GROUP;
    } else {
      wanted = WORD_GROUP;
      closes = state_ != NO_GROUP && state_ != WORD_GROUP;
    }
    if (closes) close();
    index -= before - block_->count;
    if (state_ == NO_GROUP) {
      open(index, wanted,
           wanted == SINGLE_GROUP && has_default_attributes(model) &&
               (!own || is_blank_code(item->code)));
      if (wanted == SINGLE_GROUP && own) check_repeats(&index);
    } else {
      join(index);
    }
  }
  if (state_ != NO_GROUP) close();
  *groups = closed_;
  if (block_->count != 0) return block_;
  delete block_;
  return nullptr;
}

DWORD compared_word(DWORD bits, DWORD bit, DWORD group, DWORD state) {
  return (bits & bit) == 0 || group == state ? VALUE_NOT_SET : group;
}

}  // namespace

void clear_announced_attributes(MCHAR* state, DWORD bits) {
  if (state == nullptr) return;
  for (int index = 0; index < STYLE_BYTE_COUNT; ++index)
    if ((bits & (ANNOUNCE_FIRST_STYLE << index)) != 0) *style_byte(state, index) = 0;
  if ((bits & ANNOUNCE_MEANING) != 0) state->meaning = 0;
  if ((bits & ANNOUNCE_FONT) != 0) state->bf_status = 0;
  if ((bits & ANNOUNCE_SIZE) != 0) state->pointsize = static_cast<int>(VALUE_NOT_SET);
  if ((bits & ANNOUNCE_COLOUR) != 0) state->colour = VALUE_NOT_SET;
  if ((bits & ANNOUNCE_BCOLOUR) != 0) state->bcolour = VALUE_NOT_SET;
  if ((bits & ANNOUNCE_CAPS) != 0) state->caps_status = 0;
  if ((bits & ANNOUNCE_HILIGHT) != 0) state->hilight = 0;
  if ((bits & ANNOUNCE_LINK) != 0) state->link = 0;
}

int UString::compare_attributes() {
  DWORD bits = announce_bits();
  const MCHAR& group = group_attributes;
  MCHAR& state = announced_attributes;
  MCHAR& changed = changed_attributes;
  changed = group;
  bool announce = false;
  for (int index = 0; index < STYLE_BYTE_COUNT; ++index) {
    BYTE value = *style_byte(const_cast<MCHAR*>(&group), index);
    BYTE* into = style_byte(&changed, index);
    if ((bits & (ANNOUNCE_FIRST_STYLE << index)) == 0) *into = ATTRIBUTE_NOT_ANNOUNCED;
    else if (value == *style_byte(&state, index)) *into = ATTRIBUTE_UNCHANGED;
    else announce = true;
  }
  if ((bits & ANNOUNCE_MEANING) == 0) changed.meaning = ATTRIBUTE_NOT_ANNOUNCED;
  else if (group.meaning == state.meaning &&
           (group.meaning != 2 || group.meaning_flags == state.meaning_flags))
    changed.meaning = ATTRIBUTE_UNCHANGED;
  else announce = true;
  changed.pointsize = static_cast<int>(compared_word(bits, ANNOUNCE_SIZE, group.pointsize,
                                                     state.pointsize));
  changed.colour = compared_word(bits, ANNOUNCE_COLOUR, group.colour, state.colour);
  changed.bcolour = compared_word(bits, ANNOUNCE_BCOLOUR, group.bcolour, state.bcolour);
  changed.link = (bits & ANNOUNCE_LINK) == 0 || group.link == state.link ? 0 : group.link;
  changed.caps_status =
      (bits & ANNOUNCE_CAPS) == 0 || group.caps_status == CASE_SMALL ? 0 : group.caps_status;
  changed.hilight = (bits & ANNOUNCE_HILIGHT) == 0 || group.hilight == state.hilight ? 0
                                                                                     : group.hilight;
  BYTE font = 0;
  if ((bits & ANNOUNCE_FONT) != 0) {
    if (group.bf_status != state.bf_status) font = group.bf_status;
    else if (group.bf_status == ONE_FONT && !same_font(group, state)) font = group.bf_status;
  }
  changed.bf_status = font;
  announce = announce || changed.pointsize != static_cast<int>(VALUE_NOT_SET) ||
             changed.colour != VALUE_NOT_SET || changed.bcolour != VALUE_NOT_SET ||
             changed.link != 0 || changed.caps_status != 0 || changed.hilight != 0 || font != 0;
  return announce ? 1 : 0;
}

ItemBlock* announce_attributes(UString* utterance, ItemBlock* block, int compare_first,
                               int* groups) {
  *groups = 0;
  if (utterance == nullptr || block == nullptr || block->source_run == nullptr ||
      block->source_end > block->source_run->count ||
      block->source_end - block->source_first != block->count)
    return block;
  WordWalk walk(utterance, block, compare_first);
  return walk.walk(groups);
}
