// Text selection between an anchor cursor and the current reading cursor, and the copy of the
// selected text to the clipboard.
#include <windows.h>

#include <string.h>

#include <string>

#include "focus_info.h"
#include "mchar.h"
#include "navigation.h"
#include "option_links.h"
#include "reader_situation.h"
#include "reading_cursor.h"
#include "text_runs.h"

namespace {

constexpr DWORD CREATION_WORKING_COPY = 32;
constexpr DWORD FIRST_SPECIAL_CODE = 0x10000;
constexpr int LONGEST_SELECTION_LINES = 10000;  // a guard against a cursor that never ends

int second_selection_flag = 0;

bool begins_at_line_start(DWORD command) { return command == 708 || command == 710 || command == 713; }

bool is_copied(const MCHAR* c) { return c->code != 0 && c->code < FIRST_SPECIAL_CODE; }

// One end of the selection: the cursor, its index and whether it stands on a character.
struct SelectionEnd {
  VirtualFocus* cursor;
  long index;
  bool at_character;
};

// The cursor's focus record, which finds its place and character index again.
void fill_place(VirtualFocus* cursor) {
  FocusInfo place;
  place.focus_area = cursor->area;
  cursor->get_focus_info(&place, 0);
  delete place.text_runs;
  place.text_runs = nullptr;
}

SelectionEnd end_of(VirtualFocus* cursor) {
  return {cursor, cursor->char_index, cursor->at_character != 0};
}

// The starting and the ending end by the cursors' relation; false when they are unrelated.
bool order_ends(VirtualFocus* current, VirtualFocus* anchor, SelectionEnd* first,
                SelectionEnd* last) {
  SelectionEnd a = end_of(current);
  SelectionEnd b = end_of(anchor);
  switch (current->compare_position(anchor)) {
    case 3: *first = a; *last = b; return true;
    case 4: *first = b; *last = a; return true;
    case 0: {
      long index_a = a.at_character ? a.index : 0;
      long index_b = b.at_character ? b.index : 0;
      bool a_first = index_a <= index_b;
      *first = a_first ? a : b;
      *last = a_first ? b : a;
      return true;
    }
    default: return false;
  }
}

void append_characters(std::u16string* text, const TextRuns* runs, long from, long to) {
  for (long i = from; i < to; ++i) {
    const MCHAR* c = runs->char_at(i);
    if (is_copied(c)) text->push_back(static_cast<char16_t>(c->code));
  }
}

// The text from `first` to `last`, line by line with CR LF after every full line.
std::u16string collect_selection(ReaderSituation* rs, const SelectionEnd& first,
                                 const SelectionEnd& last) {
  std::u16string text;
  VirtualFocus* work =
      first.cursor->copy_for_situation(first.cursor->area, &rs->reading_cursors, rs, rs, 0);
  if (work == nullptr) return text;
  work->creation = CREATION_WORKING_COPY;
  work->revalidate();  // the copy finds its place before it moves
  work->navigate(rs, MOVE_ENTER_CHARACTERS);
  work->reserved2 = 0;  // no attribute announcements
  bool same_place = first.cursor != last.cursor && first.at_character && last.at_character &&
                    first.cursor->compare_position(last.cursor) == 0 && first.index == last.index;
  for (int line = 0; line < LONGEST_SELECTION_LINES; ++line) {
    FocusInfo info;
    info.focus_area = work->area;  // the line's runs are taken within the cursor's area
    work->revalidate();  // a copy or a moved cursor finds its place again first
    work->get_focus_info(&info, 0);
    const TextRuns* runs = info.text_runs;
    long length = runs != nullptr ? runs->line_char_count : 0;
    long from = line == 0 && first.at_character ? first.index : 0;
    bool end_line = work->compare_position(last.cursor) == 0;
    long to = length;
    if (end_line && last.at_character) to = same_place ? from + 1 : last.index + 1;
    if (to > length) to = length;
    if (runs != nullptr) append_characters(&text, runs, from, to);
    delete info.text_runs;
    info.text_runs = nullptr;
    if (!end_line || !last.at_character) text.append(u"\r\n");
    if (end_line || work->navigate(rs, MOVE_NEXT_LINE_CODE) == 0) break;
  }
  delete work;
  return text;
}

// The text to the clipboard as CF_UNICODETEXT; false when the clipboard refused it.
bool put_on_clipboard(const std::u16string& text) {
  // (length + 1) x 2 + 2 bytes: the terminator and a spare character; computed in 64 bits so
  // that no selection can wrap the size.
  unsigned long long bytes = (static_cast<unsigned long long>(text.size()) + 1) * 2 + 2;
  if (bytes > 0x7FFFFFFF) return false;
  // The platform's LocalAlloc gives fixed blocks only; the clipboard takes those.
  auto* block = static_cast<WCHAR*>(LocalAlloc(LPTR, static_cast<UINT>(bytes)));
  if (block == nullptr) return false;
  memcpy(block, text.data(), text.size() * sizeof(WCHAR));
  if (!OpenClipboard(nullptr)) {
    LocalFree(block);
    return false;
  }
  EmptyClipboard();
  bool handed = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
  if (!handed) LocalFree(block);
  CloseClipboard();
  return handed;
}

}  // namespace

int text_selection_active() { return text_selection_flag; }

void begin_text_selection(DWORD command) {
  ReaderSituation* rs = current_situation;
  if (text_selection_flag != 0 || rs == nullptr || rs->current_cursor == nullptr) return;
  text_selection_flag = 1;
  if (rs->selection_anchor != nullptr) {
    delete rs->selection_anchor;
    rs->selection_anchor = nullptr;
  }
  if (rs->current_cursor->reserved1 == 0) move_reading_cursor(MOVE_ENTER_CHARACTERS, 1);
  rs = current_situation;
  if (rs == nullptr || rs->current_cursor == nullptr) return end_text_selection();
  DWORD at_character = 0;
  if (rs->current_cursor->at_character == 0) {
    move_reading_cursor(begins_at_line_start(command) ? MOVE_LINE_START : MOVE_LINE_END, 1);
    at_character = 1;
  } else {
    move_reading_cursor(MOVE_ENTER_CHARACTERS, 1);
  }
  rs = current_situation;
  VirtualFocus* cursor = rs != nullptr ? rs->current_cursor : nullptr;
  VirtualFocus* anchor =
      cursor != nullptr ? cursor->copy_for_situation(cursor->area, &rs->reading_cursors, rs, rs, 0)
                        : nullptr;
  if (anchor == nullptr) return end_text_selection();
  rs->selection_anchor = anchor;
  cursor->at_character = anchor->at_character = at_character;
  anchor->reserved2 = 0;  // no attribute announcements
  anchor->creation |= VC_ANCHOR;
  if (cursor->compare_position(anchor) == 2) end_text_selection();
}

void end_text_selection() {
  text_selection_flag = 0;
  second_selection_flag = 0;
  ReaderSituation* rs = current_situation;
  if (rs == nullptr || rs->selection_anchor == nullptr) return;
  delete rs->selection_anchor;
  rs->selection_anchor = nullptr;
}

int CopyFocusToClipboard() {
  ReaderSituation* rs = current_situation;
  if (rs == nullptr || rs->reading_mode != READ_READING_CURSOR || text_selection_flag == 0 ||
      rs->selection_anchor == nullptr || rs->current_cursor == nullptr)
    return 0;
  fill_place(rs->current_cursor);
  fill_place(rs->selection_anchor);
  SelectionEnd first = {}, last = {};
  if (!order_ends(rs->current_cursor, rs->selection_anchor, &first, &last)) return 0;
  std::u16string text = collect_selection(rs, first, last);
  if (text.empty()) return 0;
  return put_on_clipboard(text) ? 1 : 2;
}
