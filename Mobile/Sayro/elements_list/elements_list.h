// The elements list: a modeless reader dialog that lists the screen's elements of chosen kinds
// (collected by an Action below the focus area, or built by the focus itself), sorts them, and
// clicks or moves the reading cursor to the one the user picks.
#pragma once

#include <windows.h>

#include "area_types.h"
#include "list_element.h"

class Focus;
class Area;

// Bits of the list's capabilities.
constexpr DWORD LIST_CAN_LEFT_CLICK = 1;
constexpr DWORD LIST_CAN_RIGHT_CLICK = 2;
constexpr DWORD LIST_CAN_ROUTE = 4;
constexpr DWORD LIST_CAN_SORT_BY_GROUP = 8;
constexpr DWORD COLLECTED_LIST_CAPABILITIES = 7;

constexpr DWORD COLLECTED_LIST = 0;
constexpr DWORD FOCUS_LIST_KINDS = 17;
constexpr DWORD COLLECTED_ELEMENT_KINDS = 11;
constexpr int LIST_AREA_CHAIN_LENGTH = 20;

enum SORT_ORDER : DWORD {
  SORT_BY_INDEX = 0,
  SORT_BY_TEXT = 1,
  SORT_BY_TEXT_DESCENDING = 2,
  SORT_BY_GROUP = 3,
};

struct LIST_AREA_CHAIN_ENTRY {
  AREA_TYPE type;
  HWND window;
};

struct ELEMENTS_LIST {
  HWND dialog;
  DWORD sort_order;
  WCHAR* title;  // heap string: the names of the areas collected from, joined with ", "
  DWORD next_index;
  int count;
  DWORD list_kind;  // 0 collected, 1-17 built by the focus
  DWORD capabilities;
  list_element** array;  // the copies the dialog shows
  int collecting;
  int shown;
  DWORD focus_kind;  // CompareType of the focus that built the list
  list_element* head;
  list_element* tail;
  int closing;
  LIST_AREA_CHAIN_ENTRY chain[LIST_AREA_CHAIN_LENGTH];
  int chain_length;
};
extern ELEMENTS_LIST elements_list;

// The area type of a collected list's element kind (INVALID outside the table).
AREA_TYPE element_kind_type(DWORD kind);
// The prompt id of the kind's name (AREA_TYPE prompts); 0 outside the table.
DWORD element_kind_prompt(DWORD kind);

// Kind 0 starts an empty collected list; 1-17 builds and shows a focus list, an empty one with
// its title line saying so. 1 when started; 0 while the dialog is open.
int start_elements_list(DWORD kind);
int start_elements_list_by_id(DWORD id);
// Adds the areas of the kind in the focus's window area (object order, or the whole subtree);
// 1 when the list holds an element.
int collect_elements(DWORD kind, int whole_subtree);
int elements_list_add_focus();
// Shows the collected list once, an empty one with its title line saying so; 0 when nothing
// was started or it is shown already.
int show_elements_list();
// Closes the dialog, if any, and frees every list.
void close_elements_list(int how);
// The end of an operation run: a collected list that was never shown goes.
void discard_unshown_elements_list();
// The element's text of an area: its own, else its label links' (heap string; null for none).
WCHAR* element_area_text(Area* area);
// Creates the dialog for the array copy and brings it to the front; 0 when it failed.
int open_elements_list_dialog();
// The open dialog, or null; offers a message of the reader's loop to it (1 taken).
HWND elements_list_window();
int elements_list_dialog_message(MSG* message);
// Offers a message of the reader's loop to the reader's open modeless dialogs (the elements list,
// then the information dialog); 1 when one took it.
int reader_dialog_message(MSG* message);

// Sorts the elements in place by the order.
void sort_list_elements(list_element** elements, int count, DWORD order);

// What acting on a chosen element reaches of the reader; the reader's own functions unless
// a test installs others.
struct ELEMENTS_LIST_NEIGHBOURS {
  int (*action_wait)(DWORD minimum_ms, DWORD maximum_ms);
  int (*follow_physical_focus)(DWORD code, int force);
  void (*update_focus_after_move)(int result);
  void (*run_operation_and_speak)(DWORD operation);
  void (*speak_prompt_at_once)(int prompt);
};
void set_elements_list_neighbours(const ELEMENTS_LIST_NEIGHBOURS* neighbours);  // null: the reader's
const ELEMENTS_LIST_NEIGHBOURS& elements_list_neighbours();
struct LINKS_TABLE;
// The table's entries, for the walk over the program's links tables.
LINKS_TABLE elements_list_neighbours_table();

// What acting needs of a list that the close frees: kept with the chosen element's copy.
struct CHOSEN_ELEMENT {
  list_element* element;  // a copy, owned
  DWORD list_kind;
  DWORD focus_kind;
  LIST_AREA_CHAIN_ENTRY chain[LIST_AREA_CHAIN_LENGTH];
  int chain_length;
};
// Clicks or moves the reading cursor to the element (action 1, 2 or 3); frees the copy.
void act_on_chosen_element(CHOSEN_ELEMENT* chosen, long action);

// The list's entries in the action executor, the operations engine, the reader's device links
// and the options.
struct ACTION_EXECUTOR_LINKS;
struct OPERATIONS_ENGINE_LINKS;
struct READER_DEVICE_LINKS;
struct OPTION_LINKS;
void fill_elements_list_links(ACTION_EXECUTOR_LINKS* actions);
void fill_elements_list_links(OPERATIONS_ENGINE_LINKS* engine);
void fill_elements_list_links(READER_DEVICE_LINKS* device);
void fill_elements_list_links(OPTION_LINKS* options);
