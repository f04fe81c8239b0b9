// Acting on the chosen element once the dialog has gone: after the screen settles, the focus
// that made the list (or a document cursor over the element) selects it; a focus list falls
// back to the pointer at the element's centre.
#include "area.h"
#include "elements_list.h"
#include "focus.h"
#include "links_tables.h"
#include "navigation.h"
#include "operations_engine.h"
#include "reader_contract.h"
#include "reader_dispatch.h"
#include "reader_situation.h"
#include "reading_cursor.h"
#include "render.h"
#include "situation.h"

namespace {

// The chosen element is acted on as soon as the screen without the list has been seen: the
// element's new state is the answer to the key, said at once.
constexpr DWORD SETTLE_MINIMUM_MS = 0;
constexpr DWORD SETTLE_MAXIMUM_MS = 2000;
constexpr DWORD FOLLOW_FORCED = 1;
constexpr DWORD FOLLOW_AFTER_SELECTION = 15;
constexpr int MOVED_TO_ELEMENT = 3;
constexpr DWORD OPERATION_SPEAK_FOCUS = 90;
constexpr DWORD OPERATION_ROUTE_POINTER = 388;
constexpr DWORD DOCUMENT_CURSOR_TYPE = 6;
constexpr DWORD FOCUS_ROUTE_FLAG = 0x40;
constexpr DWORD WINDOW_LEVEL_BIT = 0x4;  // the types of the window level

int settle(DWORD minimum_ms, DWORD maximum_ms) {
  ACTION_WAIT wait = {minimum_ms, maximum_ms, 0, nullptr};
  return run_action_wait(&wait);
}

void speak_operation(DWORD operation) { run_operation_and_speak(operation, nullptr, 0, 0, 0); }

constexpr DWORD PROMPT_LEVEL = 3;
constexpr int SPEAK_AT_ONCE = 1;
void speak_at_once(int prompt) { speak_prompt(prompt, PROMPT_LEVEL, SPEAK_AT_ONCE); }

constexpr ELEMENTS_LIST_NEIGHBOURS reader_neighbours = {settle, follow_physical_focus, update_focus_after_move,
                                                        speak_operation, speak_at_once};
const ELEMENTS_LIST_NEIGHBOURS* neighbours = &reader_neighbours;

bool window_in_chain(const CHOSEN_ELEMENT& chosen, HWND window) {
  for (int i = 0; i < chosen.chain_length; ++i)
    if (chosen.chain[i].window == window) return true;
  return false;
}

bool matches_list(Focus* focus, const CHOSEN_ELEMENT& chosen, long action) {
  if (focus == nullptr || chosen.focus_kind == 0 || focus->CompareType() != chosen.focus_kind) return false;
  if (action == LIST_ACTION_MOVE && (focus->state & FOCUS_ROUTE_FLAG) == 0) return false;
  return focus->area != nullptr && window_in_chain(chosen, focus->area->window);
}

bool is_window_level(const Area* area) {
  return area->type > INVALID && area->type < AREA_TYPE_ROWS &&
         (area_data[area->type].level_bits & WINDOW_LEVEL_BIT) != 0;
}

bool overlaps(const RECT& r, const list_element& e) {
  return r.left < e.right && e.left < r.right && r.top < e.bottom && e.top < r.bottom;
}

// A document reading cursor, not new, on a window-level area over the element.
bool is_document_cursor_over(Focus* focus, const list_element& e) {
  return (focus->choice & FOCUS_NEW) == 0 && focus->CompareType() == DOCUMENT_CURSOR_TYPE && focus->area != nullptr &&
         is_window_level(focus->area) && overlaps(focus->area->loc.rectangle, e);
}

// The first focus of the list that matches, else (collected lists) a document cursor over the
// element; *by_position tells which.
Focus* find_focus_in(List3* first, const CHOSEN_ELEMENT& chosen, long action, bool* by_position) {
  for (auto* f = static_cast<Focus*>(first); f != nullptr; f = f->Next()) {
    if (matches_list(f, chosen, action)) return f;
    if (chosen.list_kind == COLLECTED_LIST && is_document_cursor_over(f, *chosen.element)) {
      *by_position = true;
      return f;
    }
  }
  return nullptr;
}

// The detection's foci first, then the reader's own reading cursors.
Focus* find_focus(const CHOSEN_ELEMENT& chosen, long action, bool* by_position) {
  *by_position = false;
  if (current_situation == nullptr) return nullptr;
  Focus* found = nullptr;
  if (current_situation->situation != nullptr)
    found = find_focus_in(current_situation->situation->foci.first, chosen, action, by_position);
  if (found == nullptr) found = find_focus_in(current_situation->reading_cursors.first, chosen, action, by_position);
  return found;
}

void click_centre(const list_element& e, long action) {
  long x = (e.left + e.right) / 2, y = (e.top + e.bottom) / 2;
  mouse_event_absolute(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE, x, y, 0, READER_POINTER_MARKER);
  if (action == LIST_ACTION_MOVE) return;
  DWORD down = action == LIST_ACTION_LEFT_CLICK ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
  DWORD up = action == LIST_ACTION_LEFT_CLICK ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
  mouse_event_absolute(MOUSEEVENTF_ABSOLUTE | down, x, y, 0, READER_POINTER_MARKER);
  mouse_event_absolute(MOUSEEVENTF_ABSOLUTE | up, x, y, 0, READER_POINTER_MARKER);
}

// The steps after the wait; false when acting stops before the final speaking of the focus.
bool act(const CHOSEN_ELEMENT& chosen, long action) {
  Focus* current = current_situation != nullptr ? current_situation->chosen_focus : nullptr;
  bool current_matched = matches_list(current, chosen, action);
  bool by_position = false;
  Focus* focus = current;
  if (!current_matched) {
    if (chosen.list_kind == COLLECTED_LIST && action == LIST_ACTION_MOVE)
      neighbours->follow_physical_focus(FOLLOW_FORCED, 1);
    focus = find_focus(chosen, action, &by_position);
  }
  if (focus == nullptr) return true;
  if (by_position && action == LIST_ACTION_MOVE && focus->area != current_situation->current_info.focus_area) {
    current_situation->chosen_focus = focus;
    current_situation->update_focus();
  }
  bool is_focus_list = chosen.list_kind != COLLECTED_LIST;
  int selected = focus->select_list_item(chosen.element, action, static_cast<long>(chosen.list_kind));
  if (selected != 0) {
    neighbours->update_focus_after_move(MOVED_TO_ELEMENT);
    // A focus list's element clicked is where the user goes on from: the reading cursor is taken
    // there (a page's cursor is the element reached) and the element said, a field that took the
    // focus as a heading that nothing activates; one whose acting says itself (a link followed
    // to a new page) is left to say it.
    if (is_focus_list && action == LIST_ACTION_LEFT_CLICK && selected != LIST_ITEM_SAYS_ITSELF) {
      neighbours->follow_physical_focus(FOLLOW_FORCED, 1);
      neighbours->run_operation_and_speak(OPERATION_SPEAK_FOCUS);
      return false;
    }
    if (is_focus_list && action == LIST_ACTION_MOVE) {
      if (current_matched) {
        neighbours->run_operation_and_speak(OPERATION_SPEAK_FOCUS);
        return false;
      }
      neighbours->follow_physical_focus(FOLLOW_AFTER_SELECTION, 1);
    }
  } else if (is_focus_list) {
    click_centre(*chosen.element, action);
    if (action == LIST_ACTION_MOVE) {
      neighbours->run_operation_and_speak(OPERATION_ROUTE_POINTER);
      neighbours->run_operation_and_speak(OPERATION_SPEAK_FOCUS);
      return false;
    }
  }
  return true;
}

}  // namespace

void set_elements_list_neighbours(const ELEMENTS_LIST_NEIGHBOURS* given) {
  neighbours = given != nullptr ? given : &reader_neighbours;
}

const ELEMENTS_LIST_NEIGHBOURS& elements_list_neighbours() { return *neighbours; }

void act_on_chosen_element(CHOSEN_ELEMENT* chosen, long action) {
  if (chosen == nullptr || chosen->element == nullptr) return;
  neighbours->action_wait(SETTLE_MINIMUM_MS, SETTLE_MAXIMUM_MS);
  if (act(*chosen, action) && action == LIST_ACTION_MOVE) neighbours->run_operation_and_speak(OPERATION_SPEAK_FOCUS);
  delete chosen->element;
  chosen->element = nullptr;
}

LINKS_TABLE elements_list_neighbours_table() {
  // The reader's own functions from the start; tests install others.
  static constexpr ELEMENTS_LIST_NEIGHBOURS real_from_the_start = {};
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(ELEMENTS_LIST_NEIGHBOURS, action_wait),
      LINK_ENTRY_OF(ELEMENTS_LIST_NEIGHBOURS, follow_physical_focus),
      LINK_ENTRY_OF(ELEMENTS_LIST_NEIGHBOURS, update_focus_after_move),
      LINK_ENTRY_OF(ELEMENTS_LIST_NEIGHBOURS, run_operation_and_speak),
      LINK_ENTRY_OF(ELEMENTS_LIST_NEIGHBOURS, speak_prompt_at_once)};
  return links_table("ELEMENTS_LIST_NEIGHBOURS", *neighbours, real_from_the_start, entries);
}
