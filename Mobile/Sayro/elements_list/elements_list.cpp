// The elements list's state and lifecycle: starting a list, collecting areas of a kind in
// the focus's window, the title, showing the dialog and freeing everything.
#include "elements_list.h"

#include "area.h"
#include "focus.h"
#include "heap_strings.h"
#include "link_orders.h"
#include "mstring.h"
#include "qvl_pro_s.h"
#include "reader_situation.h"
#include "reader_state.h"
#include "reading_cursor.h"
#include "say_functions.h"
#include "situation.h"
#include "utterance.h"

ELEMENTS_LIST elements_list = {};

namespace {

constexpr DWORD AREA_TYPE_PROMPTS = 3548;
constexpr int PROMPT_LIST_START = 4081;
constexpr int SAY_CURRENT_FOCUS = 1;
constexpr int SAY_WINDOW_TITLE = 15;
constexpr int SPEECH_QUEUED = 0;  // after what is being said

// The stored index of each kind's area type.
constexpr DWORD kind_stored_index[COLLECTED_ELEMENT_KINDS] = {1, 8, 9, 10, 11, 12, 17, 22, 16, 30, 33};

List2** list_head() { return reinterpret_cast<List2**>(&elements_list.head); }
List2** list_tail() { return reinterpret_cast<List2**>(&elements_list.tail); }

Area* current_focus_area() {
  return current_situation != nullptr ? current_situation->current_info.focus_area : nullptr;
}

// The area a list is collected from and named by: the window-level area around the focus, so
// that a focused control lists its window's elements; the focus area when there is none.
Area* collection_area() {
  if (current_situation == nullptr) return nullptr;
  Area* window = current_situation->current_info.window_area;
  return window != nullptr ? window : current_situation->current_info.focus_area;
}

Focus* current_focus() { return current_situation != nullptr ? current_situation->chosen_focus : nullptr; }

// Where a label link's line starts: for a group container its first text segment, else the
// start of the link's own line.
Area* label_line_start(Area* link) {
  Area* first = (link->flags & AREA_FLAG_VGROUP) ? find_first_text_segment(link) : link->first_segment_on_line(0);
  return first != nullptr ? first : link;
}

// The texts of every segment on the link's line, with no blank between them.
void add_link_line_text(WCHAR** text, Area* link) {
  WCHAR* line = nullptr;
  for (Area* s = label_line_start(link); s != nullptr; s = s->next_segment_on_line(0)) {
    if (s->text == nullptr || s->text->length <= 0) continue;
    WCHAR* part = nullptr;
    s->text->Get(&part);
    string_gap = 0;
    AddString(&line, part != nullptr ? part : u"");
    DeleteString(&part);
  }
  string_gap = 1;  // the two links' texts apart
  if (line != nullptr && line[0] != 0) AddString(text, line);
  DeleteString(&line);
}

bool can_take_elements() { return elements_list.collecting && !elements_list.shown; }

// Adds the area as an element when it has a text.
bool add_area_element(Area* area) {
  WCHAR* text = element_area_text(area);
  if (text == nullptr) return false;
  const RECT& r = area->loc.rectangle;
  new list_element(text, nullptr, 0, elements_list.next_index++, 0, r.left, r.top, r.right, r.bottom, list_head(),
                   list_tail());
  DeleteString(&text);
  return true;
}

// By the area's type record: a check control that detection turned into a container around its
// drawn check box keeps the record, and is still a check control.
bool is_of_kind(const Area* area, DWORD stored_index) {
  return area->type_info != nullptr && area->type_info->stored_index == stored_index;
}

void collect_in_subtree(Area* parent, DWORD stored_index) {
  for (Area* child = parent->first_child_area(); child != nullptr; child = child->next_area()) {
    if (is_of_kind(child, stored_index)) add_area_element(child);
    collect_in_subtree(child, stored_index);
  }
}

void collect_in_object_order(Area* parent, DWORD stored_index) {
  for (Area* a = parent->links[1].first_child; a != nullptr; a = a->next_object(1))
    if (is_of_kind(a, stored_index)) add_area_element(a);
}

// The collection area's text, else the name of its type; appended to the title once.
void add_collection_area_to_title() {
  Area* focus_area = collection_area();
  if (focus_area == nullptr) return;
  WCHAR* name = element_area_text(focus_area);
  if (name == nullptr) {
    const WCHAR* type_name =
        qvlpro_GetPromptW(static_cast<int>(AREA_TYPE_PROMPTS + stored_index_of_type(focus_area->type)));
    if (type_name == nullptr || type_name[0] == 0) return;
    NewString(&name, type_name);
  }
  if (elements_list.title == nullptr || elements_list.title[0] == 0) {
    SetString(&elements_list.title, name);
  } else if (wcsstr(elements_list.title, name) == nullptr) {
    string_gap = 0;
    AddString(&elements_list.title, u", ", name, u"");
  }
  DeleteString(&name);
}

int list_length() {
  int count = 0;
  for (List2* e = elements_list.head; e != nullptr; e = e->next) ++count;
  return count;
}

void free_array() {
  for (int i = 0; i < elements_list.count; ++i) delete elements_list.array[i];
  delete[] elements_list.array;
  elements_list.array = nullptr;
  elements_list.count = 0;
}

void free_lists() {
  DeleteString(&elements_list.title);
  elements_list.chain_length = 0;
  while (elements_list.head != nullptr) delete elements_list.head;
  elements_list.tail = nullptr;
  free_array();
  elements_list.collecting = 0;
  elements_list.shown = 0;
}

// The array copy of the list for the dialog; false when memory is out.
bool copy_list_to_array() {
  int count = list_length();
  auto** array = new (std::nothrow) list_element*[count > 0 ? count : 1];
  if (array == nullptr) return false;
  int i = 0;
  for (List2* e = elements_list.head; e != nullptr; e = e->next) {
    array[i] = new (std::nothrow) list_element(*static_cast<list_element*>(e));
    if (array[i] != nullptr) ++i;
  }
  elements_list.array = array;
  elements_list.count = i;
  return true;
}

// The areas from the smallest one at the focus location up to the root.
void record_area_chain() {
  elements_list.chain_length = 0;
  Area* focus_area = current_focus_area();
  if (focus_area == nullptr) return;
  Area* smallest = focus_area->locate_smallest_object(&current_situation->current_info.loc);
  for (Area* a = smallest != nullptr ? smallest : focus_area;
       a != nullptr && elements_list.chain_length < LIST_AREA_CHAIN_LENGTH; a = a->parent_area())
    elements_list.chain[elements_list.chain_length++] = {a->type, a->window};
}

// Marks the list shown and opens the dialog on its array copy; a list that cannot be shown
// is freed.
int show_list() {
  elements_list.shown = 1;
  if (copy_list_to_array() && open_elements_list_dialog()) return 1;
  close_elements_list(0);
  return 0;
}

int start_focus_list(DWORD kind) {
  close_elements_list(0);
  elements_list_neighbours().speak_prompt_at_once(PROMPT_LIST_START);
  Focus* focus = current_focus();
  if (focus == nullptr) return 0;
  focus->create_list(&elements_list.head, &elements_list.tail, kind);
  elements_list.capabilities = static_cast<DWORD>(focus->list_capabilities());
  elements_list.focus_kind = focus->CompareType();
  if (!show_list()) return 0;
  record_area_chain();
  return 1;
}

}  // namespace

AREA_TYPE element_kind_type(DWORD kind) {
  return kind < COLLECTED_ELEMENT_KINDS ? area_type_of_index(kind_stored_index[kind]) : INVALID;
}

DWORD element_kind_prompt(DWORD kind) {
  return kind < COLLECTED_ELEMENT_KINDS ? AREA_TYPE_PROMPTS + kind_stored_index[kind] : 0;
}

WCHAR* element_area_text(Area* area) {
  if (area == nullptr) return nullptr;
  WCHAR* text = nullptr;
  if (area->text != nullptr && area->text->length > 0) {
    area->text->Get(&text);
    if (text != nullptr && text[0] != 0) return text;
    DeleteString(&text);
  }
  // The second link (the area's own label) first.
  for (Area* link : {area->labels_before, area->labels_after})
    if (link != nullptr && link != area) add_link_line_text(&text, link);
  if (text != nullptr && text[0] == 0) DeleteString(&text);
  return text;
}

namespace {

// The list already in front: nothing new comes to the front to be said, so its title and focus
// are said here.
void say_list_in_front() {
  UString utterance;
  run_say_function(SAY_WINDOW_TITLE, &utterance, current_situation);
  run_say_function(SAY_CURRENT_FOCUS, &utterance, current_situation);
  utterance.flush();
  if (utterance.block_count != 0) utterance.render(SPEECH_QUEUED);
}

// The situation the reader has said shows the list in front. A list just shown is not yet in it:
// the situation that brings the list's window is still to come, and says it.
bool list_said_in_front() {
  const ReaderSituation* rs = current_situation;
  return rs != nullptr && rs->situation != nullptr && rs->situation->hook.foreground == elements_list.dialog &&
         !situation_held;
}

}  // namespace

int start_elements_list(DWORD kind) {
  if (elements_list.dialog != nullptr) {
    // One list at a time: a list asked while one is open, perhaps behind another program,
    // brings the open one back to the front, where the user hears it again, and starts none.
    // A list the same key's action has just shown (its steps ask for a list more than once) is
    // left to the situation its window brings; the situation said so far still shows the page.
    if (GetForegroundWindow() == elements_list.dialog) {
      if (list_said_in_front()) say_list_in_front();
      return 0;
    }
    ShowWindow(elements_list.dialog, SW_SHOW);
    SetForegroundWindow(elements_list.dialog);
    return 0;
  }
  if (kind > FOCUS_LIST_KINDS) return 0;
  if (kind == COLLECTED_LIST) {
    close_elements_list(0);
    elements_list.list_kind = kind;
    elements_list.capabilities = COLLECTED_LIST_CAPABILITIES;
    elements_list.focus_kind = 0;
    elements_list.collecting = 1;
    return 1;
  }
  elements_list.list_kind = kind;
  elements_list.capabilities = 0;
  return start_focus_list(kind);
}

int start_elements_list_by_id(DWORD id) {
  Focus* focus = current_focus();
  if (focus == nullptr) return 0;
  DWORD kind = focus->list_id(id);
  return kind != 0 ? start_elements_list(kind) : 0;
}

int collect_elements(DWORD kind, int whole_subtree) {
  Area* scope = collection_area();
  if (!can_take_elements() || kind >= COLLECTED_ELEMENT_KINDS || scope == nullptr) return 0;
  if (whole_subtree)
    collect_in_subtree(scope, kind_stored_index[kind]);
  else
    collect_in_object_order(scope, kind_stored_index[kind]);
  if (elements_list.head == nullptr) return 0;
  add_collection_area_to_title();
  return 1;
}

int elements_list_add_focus() {
  Area* focus_area = current_focus_area();
  if (!can_take_elements() || focus_area == nullptr) return 0;
  return add_area_element(focus_area) ? 1 : 0;
}

// A list with nothing in it is shown too: its title line says that there are no elements, and
// it stays in front until a key closes it, so that the key a user presses to leave it does not
// reach the program behind.
int show_elements_list() {
  if (!can_take_elements()) return 0;
  return show_list();
}

void close_elements_list(int) {
  if (elements_list.closing) return;
  elements_list.closing = 1;
  if (elements_list.dialog != nullptr) {
    HWND dialog = elements_list.dialog;
    elements_list.dialog = nullptr;
    DestroyWindow(dialog);
  }
  elements_list.next_index = 0;
  free_lists();
  elements_list.closing = 0;
}

void discard_unshown_elements_list() {
  if (elements_list.collecting && !elements_list.shown) close_elements_list(0);
}
