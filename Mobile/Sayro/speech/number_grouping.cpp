// Number grouping and punctuation of the blocks made from model characters. A number is
// found in the block's source run, so that one beginning or ending outside the block is seen
// whole; only the items inside the block are changed.
#include "char_tables.h"
#include "heap_strings.h"
#include "levels.h"
#include "utterance.h"

namespace {

constexpr DWORD BLANK_CLASS = 10;
constexpr DWORD LINE_END_CLASS = 11;
constexpr int NONE = -1;
// Long enough for any number the scan hands over as one text; longer ones are read digit by
// digit.
constexpr int MAX_NUMBER_DIGITS = 64;

bool is_digit(DWORD code) { return code >= u'0' && code <= u'9'; }

// The separators of the current character table; none without one.
struct Separators {
  DWORD decimal = NO_SEPARATOR;
  DWORD group = NO_SEPARATOR;
  DWORD minus = NO_SEPARATOR;
};

Separators current_separators() {
  Separators found;
  if (reader_char_tables == nullptr) return found;
  found.decimal = reader_char_tables->decimal_separator;
  found.group = reader_char_tables->group_separator;
  found.minus = reader_char_tables->negative_sign;
  return found;
}

// The source run as the scan sees it: codes by run index, 0 outside it.
class RunView {
 public:
  explicit RunView(const ItemBlock& block)
      : run_(block.source_run),
        length_(block.source_run == nullptr ? 0
                : block.source_length < block.source_run->count ? block.source_length
                                                                : block.source_run->count) {}
  int length() const { return static_cast<int>(length_); }
  DWORD code(int index) const {
    return index >= 0 && index < length() ? run_->chars[index].code : 0;
  }
  bool digit_at(int index) const { return index >= 0 && index < length() && is_digit(code(index)); }

 private:
  const MCharRun* run_;
  DWORD length_;
};

// The item of a run index, or null outside the block.
SpeechItem* item_at(const ItemBlock& block, int index) {
  if (index < static_cast<int>(block.source_first) || index >= static_cast<int>(block.source_end))
    return nullptr;
  return block.item(static_cast<DWORD>(index) - block.source_first);
}

bool number_mode_is_pairs(const ItemBlock& block) {
  if (reader_level_table == nullptr) return false;
  DWORD style = block.record.style < TEXT_STYLE_COUNT ? block.record.style : STYLE_AUTO;
  return reader_level_table->style_rows[style].number_mode == 3;
}

// Step 5: the separators and sign inside the number and the block.
void recode_separators(ItemBlock& block, const RunView& run, const Separators& marks) {
  const ItemBlock::NumberScan& number = block.number_scan;
  for (int index = number.start; index < number.end; ++index) {
    SpeechItem* item = item_at(block, index);
    if (item == nullptr) continue;
    DWORD code = run.code(index);
    if (code == marks.group) recode_item(item, THOUSAND_SEPARATOR, block.digit_kind);
    else if (code == marks.decimal) recode_item(item, DECIMAL_POINT, block.digit_kind);
    else if (code == marks.minus) recode_item(item, MINUS_SIGN, block.digit_kind);
  }
}

// Step 6: whole-number reading for digit kind 5.
void choose_number_reading(ItemBlock& block) {
  const ItemBlock::NumberScan& number = block.number_scan;
  bool outside = number.start < static_cast<int>(block.source_first) ||
                 number.end > static_cast<int>(block.source_end);
  WCHAR digits[MAX_NUMBER_DIGITS + 1];
  int collected = 0;
  bool marked = false;  // a separator, decimal point or sign
  SpeechItem* first_digit = nullptr;
  int index = number.start;
  for (; !outside && index < number.end; ++index) {
    SpeechItem* item = item_at(block, index);
    if (item->code == DECIMAL_POINT) break;
    if (item->code == THOUSAND_SEPARATOR) {
      marked = true;
      recode_item(item, item->code, READ_OWN_TEXT);
    } else if (is_digit(item->code) && collected < MAX_NUMBER_DIGITS) {
      digits[collected++] = static_cast<WCHAR>(item->code);
      if (first_digit == nullptr) first_digit = item;
      recode_item(item, item->code, READ_OWN_TEXT);
    } else if (!is_digit(item->code)) {
      marked = true;
    } else {
      break;  // too long to hand over whole: the rest is described
    }
  }
  marked = marked || index < number.end;
  digits[collected] = 0;
  if (first_digit != nullptr) {
    NewString(&first_digit->own_text, digits);
    if (first_digit->own_text == nullptr) memory_error = MEMORY_ERROR;
    else if (!marked && number_mode_is_pairs(block)) pair_digits(&first_digit->own_text);
  }
  for (index = number.start; index < number.end; ++index) {
    SpeechItem* item = item_at(block, index);
    if (item == nullptr) continue;
    if (first_digit == nullptr || item->reading_kind != READ_OWN_TEXT)
      recode_item(item, item->code, READ_FIRST_DESCRIPTION);
  }
}

// A clock time at the number just found: one or two digits of hours up to 24, a colon and two
// digits of minutes below 60, and as much again for seconds, with no digit or colon next to it
// and no separator that joins it to other digits. Its run end, or NONE when the number starts
// none.
int time_end(const RunView& run, const ItemBlock::NumberScan& number, const Separators& marks) {
  auto joins = [&](int at, int digit_beyond) {
    DWORD code = run.code(at);
    if (is_digit(code) || code == u':') return true;
    return (code == marks.decimal || code == marks.group) && run.digit_at(digit_beyond);
  };
  int hours = number.end - number.start;
  if (hours < 1 || hours > 2 || joins(number.start - 1, number.start - 2)) return NONE;
  int value = 0;
  for (int index = number.start; index < number.end; ++index) {
    if (!run.digit_at(index)) return NONE;  // a sign or separator: an ordinary number
    value = value * 10 + static_cast<int>(run.code(index) - u'0');
  }
  if (value > 24) return NONE;
  int end = number.end;
  for (int part = 0; part < 2 && run.code(end) == u':'; ++part) {
    if (!run.digit_at(end + 1) || !run.digit_at(end + 2) || run.code(end + 1) > u'5') return NONE;
    end += 3;
  }
  if (end == number.end || joins(end, end + 1)) return NONE;
  return end;
}

// A time that lies whole inside the block is handed to the synthesiser as one text, which it
// reads as numbers, where the block reads digits as numbers or by their names: its first item
// carries the time, the others say nothing of their own. False when the block keeps the
// number to the ordinary reading.
bool read_time_whole(ItemBlock& block, const RunView& run, const Separators& marks) {
  if (block.digit_kind != READ_DIGITS && block.digit_kind != READ_FIRST_DESCRIPTION) return false;
  ItemBlock::NumberScan& number = block.number_scan;
  int end = time_end(run, number, marks);
  if (end == NONE || number.start < static_cast<int>(block.source_first) ||
      end > static_cast<int>(block.source_end))
    return false;
  WCHAR time[9];
  int length = 0;
  for (int index = number.start; index < end; ++index) {
    SpeechItem* item = item_at(block, index);
    time[length++] = static_cast<WCHAR>(run.code(index));
    recode_item(item, item->code, READ_OWN_TEXT);
  }
  time[length] = 0;
  SpeechItem* first = item_at(block, number.start);
  NewString(&first->own_text, time);
  if (first->own_text == nullptr) memory_error = MEMORY_ERROR;
  number.end = number.next = end;
  number.decimal = number.group = NONE;
  return true;
}

// The character before the item at `position` of the block, from the run before the block.
DWORD code_before(const ItemBlock& block, const RunView& run, DWORD position,
                  const SpeechItem** item) {
  *item = position > 0 ? block.item(position - 1) : nullptr;
  if (*item != nullptr) return (*item)->code;
  return run.code(static_cast<int>(block.source_first) - 1);
}

bool ends_a_sentence(const ItemBlock& block, const RunView& run, DWORD position) {
  const SpeechItem* before = nullptr;
  DWORD previous = code_before(block, run, position, &before);
  bool ordinary = previous != 0 && previous != u'.' && previous != u'\t' &&
                  !(previous >= 0x10000 && previous <= 0x100FF) &&
                  (before == nullptr || before->char_class != BLANK_CLASS);
  if (!ordinary) return false;
  const SpeechItem* after = block.item(position + 1);
  return after == nullptr || after->char_class == BLANK_CLASS ||
         after->char_class == LINE_END_CLASS || after->code == u'\t' || after->code == 0;
}

void mark_punctuation(ItemBlock& block, const RunView& run) {
  for (DWORD position = 0; position < block.count; ++position) {
    SpeechItem* item = block.item(position);
    if (item->code == u'.' && !ends_a_sentence(block, run, position)) recode_item(item, DOT);
    else if (item->code == u'\'' || item->code == 0x2019) recode_item(item, TEXT_APOSTROPHE);
  }
}

}  // namespace

void pair_digits(WCHAR** digits) {
  if (digits == nullptr || *digits == nullptr) return;
  int length = 0;
  while ((*digits)[length] != 0) ++length;
  if (length <= 2 || length > MAX_NUMBER_DIGITS) return;
  WCHAR paired[MAX_NUMBER_DIGITS * 2 + 1];
  int out = 0;
  int at = length % 2;  // a leading single digit when the count is odd
  if (at == 1) paired[out++] = (*digits)[0];
  for (; at < length; at += 2) {
    if (out != 0) paired[out++] = u' ';
    paired[out++] = (*digits)[at];
    if ((*digits)[at] == u'0') paired[out++] = u' ';
    paired[out++] = (*digits)[at + 1];
  }
  paired[out] = 0;
  WCHAR* made = nullptr;
  NewString(&made, paired);
  if (made == nullptr) {
    memory_error = MEMORY_ERROR;
    return;
  }
  DeleteString(digits);
  *digits = made;
}

int ItemBlock::find_number(DWORD position) {
  RunView run(*this);
  Separators marks = current_separators();
  NumberScan& scan = number_scan;
  int from = static_cast<int>(position);
  int at = from;
  for (; at < run.length() && !is_digit(run.code(at)); ++at) {
    DWORD code = run.code(at);
    if (code == marks.decimal && run.digit_at(at + 1)) {
      if (scan.decimal == NONE) scan.decimal = at;
    } else if (code == marks.group) {
      if (scan.group == NONE) scan.group = at;
    } else {
      scan.decimal = scan.group = NONE;
    }
  }
  if (at >= run.length()) return 1;
  scan.start = at;
  if (at > from) {
    if (scan.decimal == at - 1) scan.start = at - 1;
    if (scan.start > from && run.code(scan.start - 1) == marks.minus) --scan.start;
  }
  int end = at + 1;
  for (; end < run.length(); ++end) {
    DWORD code = run.code(end);
    if (is_digit(code)) continue;
    if (code == marks.group && scan.decimal == NONE) {
      if (scan.group == NONE) scan.group = end;
      bool three = run.digit_at(end + 1) && run.digit_at(end + 2) && run.digit_at(end + 3) &&
                   !run.digit_at(end + 4);
      if (scan.group >= from && three) {
        end += 3;
        continue;
      }
      scan.end = scan.group < scan.start ? end : scan.group;  // ended at a group separator
      scan.next = scan.end + 1;
      return 0;
    }
    if (code == marks.decimal && run.digit_at(end + 1)) {
      if (scan.decimal == NONE && (scan.group == NONE || scan.group >= scan.start)) {
        scan.decimal = end;
        continue;
      }
      // Ended at a decimal separator.
      if (scan.group < scan.start)
        scan.end = scan.decimal >= scan.start && scan.decimal < end ? scan.decimal : end;
      else
        scan.end = scan.group;
      scan.next = scan.end + 1;
      return 0;
    }
    break;
  }
  scan.end = scan.next = end;
  scan.decimal = scan.group = NONE;
  return 0;
}

void ItemBlock::group_numbers() {
  RunView run(*this);
  if (run.length() == 0 || source_end > static_cast<DWORD>(run.length())) return;
  Separators marks = current_separators();
  number_scan = NumberScan();
  for (DWORD position = 0; find_number(position) == 0;
       position = static_cast<DWORD>(number_scan.next)) {
    if (number_scan.end <= static_cast<int>(source_first)) continue;
    if (number_scan.start >= static_cast<int>(source_end)) break;
    if (read_time_whole(*this, run, marks)) continue;
    recode_separators(*this, run, marks);
    if (digit_kind == READ_DIGITS) choose_number_reading(*this);
  }
  mark_punctuation(*this, run);
}
