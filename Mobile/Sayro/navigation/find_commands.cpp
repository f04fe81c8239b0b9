// The find commands of the reading cursor (a new search, find previous and next with the
// remembered text, the entered text), asking for the find text, and the first-letter search
// of a menu bar.
#include <windows.h>

#include <string.h>

#include <new>

#include "area.h"
#include "area_types.h"
#include "navigation.h"
#include "navigation_internal.h"
#include "operations_engine.h"
#include "reader_dispatch.h"
#include "reader_situation.h"
#include "reading_cursor.h"
#include "situation.h"
#include "text_entry.h"
#include "text_search_record.h"
#include "utterance.h"

namespace {

constexpr DWORD OPERATION_FIND_ENTERED = 176;
constexpr int PROMPT_FIND_ACCEPTED = 2104;
constexpr DWORD FIND_PREVIOUS = 3;
constexpr DWORD FIND_NEXT = 4;
constexpr DWORD NOT_SET = 0xFFFFFFFF;
constexpr LPARAM SYSCHAR_ALT_ONE_REPEAT = 0x20000001;

OPERATION_MARKER remembered = {};
WCHAR* remembered_text = nullptr;  // new[]
WCHAR* entered_text = nullptr;     // new[], the text entry's string
DWORD entered_capacity = 0;

WCHAR* copy_text(const WCHAR* text) {
  size_t length = wcslen(text);
  auto* copy = new (std::nothrow) WCHAR[length + 1];
  if (copy != nullptr) memcpy(copy, text, (length + 1) * sizeof(WCHAR));
  return copy;
}

// A text search record as the reader builds it.
OPERATION_MARKER text_record(WCHAR* text, DWORD direction) {
  return {nullptr, text, 0, NOT_SET, NOT_SET, 1, direction, NOT_SET};
}

bool remember(const OPERATION_MARKER* record) {
  WCHAR* copy = copy_text(record->name);
  if (copy == nullptr) return false;
  delete[] remembered_text;
  remembered_text = copy;
  remembered = *record;
  remembered.name = remembered_text;
  return true;
}

// The cursor's own find; a cursor that has none (the reader's document cursor) searches the
// areas with the record instead.
int run_find(OPERATION_MARKER* record) {
  ReaderSituation* rs = current_situation;
  if (rs == nullptr || rs->current_cursor == nullptr) return 0;
  VirtualFocus* cursor = rs->current_cursor;
  if (!cursor->is_control_reader()) return find_by_text_record(record, 1);
  text_search_slot = record;
  int result = cursor->find_text();
  text_search_slot = nullptr;
  // A reader that found the text has moved its own place: the focus follows it there, as after
  // a move by element kind, so that the place reached is what is said next.
  if (result != 0 && current_situation != nullptr) {
    bring_cursor_into_view(6);
    update_focus_after_move(6);
    if (current_situation != nullptr) current_situation->stale = 1;
  }
  return result;
}

void on_find_entered(int cancelled) {
  if (cancelled) return;
  UString utterance;
  utterance.add_prompt(PROMPT_FIND_ACCEPTED, 0);
  utterance.flush();
  utterance.render(1);
  run_operation_and_speak(OPERATION_FIND_ENTERED, nullptr, 0, 0, 0);
}

Area* find_menu_bar(Area* area) {
  if (area == nullptr) return nullptr;
  if (area->type == MENUBAR) return area;
  for (Area* child = area->first_child_area(); child != nullptr; child = child->next_area())
    if (Area* found = find_menu_bar(child)) return found;
  return nullptr;
}

// The menu-bar item whose text starts with the letter; null when none.
Area* menu_item_of(Area* menu_bar, WCHAR letter) {
  WCHAR pattern[3] = {letter, u'*', 0};
  OPERATION_MARKER record = text_record(pattern, SEARCH_FORWARD);
  text_search_slot = &record;
  Area* found = search_in_area(nullptr, menu_bar);
  text_search_slot = nullptr;
  return found;
}

HWND focus_window(ReaderSituation* rs) {
  Area* focus = rs->current_info.focus_area;
  if (focus != nullptr && focus->window != nullptr) return focus->window;
  return GetForegroundWindow();
}

}  // namespace

int find_text_command(DWORD number, const OPERATION_MARKER* record) {
  if (record != nullptr) {
    if (record->name == nullptr || record->name[0] == 0) return 0;
    if (!remember(record)) return 0;
    return run_find(&remembered);
  }
  if (number == FIND_PREVIOUS || number == FIND_NEXT) {
    if (remembered_text == nullptr) return 0;
    remembered.direction = number == FIND_PREVIOUS ? SEARCH_BACKWARD : SEARCH_FORWARD;
    return run_find(&remembered);
  }
  if (entered_text == nullptr || entered_text[0] == 0) return 0;
  // The entered text is sought as a part of a text, in any case: the phone's keys type neither
  // capitals nor the whole of a name.
  TEXT_SEARCH_RECORD built = text_search_for(entered_text, number, TEXT_SEARCH_PART_ANY_CASE);
  static_assert(sizeof built == sizeof(OPERATION_MARKER));
  return run_find(reinterpret_cast<OPERATION_MARKER*>(&built));
}

void ask_find_text() {
  if (current_situation == nullptr || current_situation->reading_mode == READ_PHYSICAL_FOCUS)
    return;
  start_text_entry(&entered_text, &entered_capacity, on_find_entered, PROMPT_FIND);
}

void first_letter_search(WCHAR character) {
  ReaderSituation* rs = current_situation;
  if (rs == nullptr) return;
  Area* menu_bar = find_menu_bar(rs->situation != nullptr ? rs->situation->root : nullptr);
  if (menu_bar == nullptr) {
    PostMessageW(focus_window(rs), WM_SYSCHAR, character, SYSCHAR_ALT_ONE_REPEAT);
    return;
  }
  Area* item = menu_item_of(menu_bar, towupper(character));
  if (item == nullptr) item = menu_item_of(menu_bar, towlower(character));
  if (item != nullptr) click_at(centre_of(item->loc.rectangle));
}

const WCHAR* remembered_find_text() { return remembered_text; }

void forget_find_texts() {
  delete[] remembered_text;
  remembered_text = nullptr;
  remembered = {};
  delete[] entered_text;
  entered_text = nullptr;
  entered_capacity = 0;
}
