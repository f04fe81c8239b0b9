// Navigation and activation on the current reader situation: moving the reading cursor by a
// movement code, searching areas by text or criteria, choosing and following reading cursors,
// simulated pointer clicks and scrolls at the focus, the find commands, the first-letter
// search of a menu bar, text selection with two cursors and its copy to the clipboard, and the
// monitored areas. Reader thread only.
#pragma once

#include <windows.h>

#include "operation.h"

class Area;
class ReaderSituation;
class UString;
class VirtualFocus;

// Movement codes this part handles itself; the others go to the cursor's navigate.
constexpr DWORD MOVE_SEARCH_TEXT = 36;
constexpr DWORD MOVE_SEARCH_CRITERIA = 37;
constexpr DWORD MOVE_MARKED_AREA = 38;
constexpr DWORD MOVE_ENTER_CHARACTERS = 26;
constexpr DWORD MOVE_LINE_START = 8;
constexpr DWORD MOVE_LINE_END = 9;
constexpr DWORD MOVE_NEXT_LINE_CODE = 2;

// Search scopes: inside the control only, or widening to the window, the application's
// windows and the whole screen.
constexpr DWORD SCOPE_CONTROL = 16;
constexpr DWORD SCOPE_WINDOW = 2;
constexpr DWORD SCOPE_APPLICATION = 4;
constexpr DWORD SCOPE_SCREEN = 8;
constexpr DWORD SEARCH_BACKWARD = 1;
constexpr DWORD SEARCH_FORWARD = 2;

// Mode flags of the situation read and set here.
constexpr DWORD MODE_CHOICE_BITS = 0x3;   // 0 follows the focus, 1 chosen, 2 cycled
constexpr DWORD MODE_CONTROL_FIRST = 0x8;
constexpr DWORD MODE_CARET_FOLLOWING = 0x10;

// The state word (flags2) bits of areas read here.
constexpr DWORD AREA_CHANGE_BITS = 0x3;
constexpr DWORD AREA_MONITORED = 0x10;
constexpr DWORD AREA_NAVIGATED_BY_CURSOR = 0x20000;

// Bit 24 of reader_refresh_word: the current situation is to be installed again.
constexpr DWORD READER_REFRESH_BIT = 0x1000000;
extern DWORD reader_refresh_word;

constexpr DWORD HOLD_PRESS_MS = 1500;
constexpr DWORD SLIDE_START_MS = 1000;
constexpr DWORD SLIDE_STEP_MS = 10;
constexpr DWORD MAGNIFIER_HOLD_MS = 200;
constexpr DWORD WHEEL_NOTCH = 120;

// What this part needs of parts not built beside it. Defaults do nothing (answer 0).
// Navigation fills the control readers' follow_link, the magnifier its entries, the page reader
// its find dialog.
struct NAVIGATION_LINKS {
  // The magnifier: stop following the caret; hold its view for a while.
  void (*magnifier_forget_caret)();
  void (*magnifier_hold)(DWORD ms);
  // 1 while the page reader's search dialog is open; forgets it.
  int (*page_search_dialog_open)();
  void (*forget_page_search_dialog)();
  // ControlReader::follow_link of a control-reader area (0 when it did nothing).
  int (*follow_control_link)(Area* area);
};
const NAVIGATION_LINKS& navigation_links();
void set_navigation_links(const NAVIGATION_LINKS* links);

// ---- Moving ----
void refresh_current_situation();
void update_focus_after_move(int result);
void bring_cursor_into_view(int result);
// The move itself (MoveReadingFocus) on the current situation; the result code.
int move_reading_cursor(DWORD code, int speak);
int find_by_text_record(OPERATION_MARKER* record, int speak);
int find_by_criteria(OPERATION_AREA* record, int speak);
int go_to_marked_area();
int focus_move_live(DWORD code);

// ---- Searching ----
// The first area after (or before) `start` within `scope` that the current cursor accepts,
// wrapping round to the start; null when none. The record in use is the slot's.
Area* search_in_area(Area* start, Area* scope);
// The action wait's object search: 1 when an area matches the record.
int wait_object_search(const void* record);
// The search records in use (each only for one search).
extern OPERATION_MARKER* text_search_slot;
extern OPERATION_MARKER* object_search_slot;
extern OPERATION_AREA* criteria_search_slot;

// ---- Following ----
int follow_physical_focus(DWORD code, int force);
int set_reading_cursor(ReaderSituation* situation, DWORD code);
// A key passed to the application under a sticky mode moved its focus: a reading cursor taken
// goes to the focus reached (as the reader key's Enter takes it), so that the focus change said
// is the row reached, not the state the cursor's old row lost.
void follow_focus_after_passed_key(ReaderSituation* situation);
void refind_reading_cursor(ReaderSituation* situation, int flag);
// 1 while a re-choice of the cursor is under way (read by the cursor classes).
extern int cursor_rechoice_active;

// ---- Pointer ----
int activate_at_focus(DWORD code);
// Whether the last activation was the reading cursor's own (a web page's reader activates its
// element and says what it brought), not a click at the focus.
bool last_activation_by_cursor();
// Whether the last activation found nothing to activate (no focus shown, the cursor on plain
// text) and had the element said again itself.
bool last_activation_said_itself();
int click_scroll_arrow(Area* scroll_bar, int up);
int press_pointer_button(DWORD button);
int release_pointer_button();
// -1 none, 0 left, 1 right.
int held_pointer_button();
// Forgets a held button without sending anything (a new reader run).
void reset_pointer_button();

// ---- Finding ----
int find_text_command(DWORD number, const OPERATION_MARKER* record);
void ask_find_text();
void first_letter_search(WCHAR character);
// The remembered find: its text (null for none) and the text last entered.
const WCHAR* remembered_find_text();
void forget_find_texts();

// ---- Selection ----
void begin_text_selection(DWORD command);
void end_text_selection();
int text_selection_active();
int CopyFocusToClipboard();

// ---- Monitored areas ----
void match_monitored_areas();
void mark_monitored_areas_unchanged();
int speak_monitored_areas(UString* utterance);
Area* marked_area();
DWORD marked_area_bits();
void set_marked_area(Area* area, DWORD bits);

// Navigation's entries in the tables it serves: the action executor, the operations engine, the
// focus stages, the options, the reader window's commands and situation links, and its own
// links (the control readers' links).
struct ACTION_EXECUTOR_LINKS;
struct OPERATIONS_ENGINE_LINKS;
struct FOCUS_STAGE_LINKS;
struct OPTION_LINKS;
struct READER_COMMAND_LINKS;
struct READER_SITUATION_LINKS;
void fill_navigation_links(ACTION_EXECUTOR_LINKS* links);
void fill_navigation_links(OPERATIONS_ENGINE_LINKS* links);
void fill_navigation_links(FOCUS_STAGE_LINKS* stages);
void fill_navigation_links(OPTION_LINKS* entries);
void fill_navigation_links(READER_COMMAND_LINKS* commands);
void fill_navigation_links(READER_SITUATION_LINKS* situations);
void fill_navigation_links(NAVIGATION_LINKS* readers);
// The reading cursors' probes of navigation's state: the cursor choice under way and the text
// selection.
void connect_navigation_probes();

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE navigation_links_table();
