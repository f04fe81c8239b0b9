// The action executor: runs one step of an action for the operations engine by its action
// type (1..82) and reports its status (0 nothing done, 1 done, 2 failed). Most types hand the
// work to the reader part that owns it through ACTION_EXECUTOR_LINKS; the key pass-through, the
// operation log and the hot-key mode help are done here. Reader thread only, except the key
// pass-through's own thread.
#pragma once

#include <windows.h>

class List2;
class Operation;
class ReaderSituation;
class UString;

constexpr DWORD ACTION_TYPES = 82;
constexpr DWORD PROMPT_STEP_BASE = 1743;  // type 12: prompt 1743 + param, param below 399
constexpr DWORD PROMPT_STEP_LIMIT = 399;
constexpr int PROMPT_HOTKEY_MODE_HELP = 5274;  // modes 0..19 have help prompts
constexpr DWORD HOTKEY_MODES_WITH_HELP = 20;
constexpr DWORD KEY_MODES = 11;       // type 71: key modes 0..10
constexpr DWORD STATUS_ITEMS = 26;    // type 72: status items 0..25
constexpr DWORD ELEMENT_KINDS = 17;   // type 61: kinds 1..17
constexpr DWORD FLAG_MOVE_QUIETLY = 2;  // `flags` bit 1 of the moving types
// Type 22's value: the reading cursor asked for where it is taken already is said again, its
// mode word and its place, by the focus change said next (the reader key's Enter).
constexpr DWORD FOLLOW_SAYS_TAKEN_CURSOR = 1;
constexpr DWORD SCAN_CODES_SENT = 240;  // scan codes from here on send nothing
constexpr DWORD KEY_RELEASE_HOLD_MS = 500;

// Commands of the parameter-adjust mode that type 81 runs for param 0, 1 and 2.
constexpr DWORD CMD_SMART_PARAM_UP = 926;
constexpr DWORD CMD_SMART_PARAM_DOWN = 927;
constexpr DWORD CMD_SMART_PARAM_ENTER = 930;

// What the executor reaches of the reader parts built beside it. A null entry means its owner
// is not built yet: the step that needs it reports status 0. "int" results are non-zero on
// success. Reader thread only.
// The reading ended at its text's end and said the focus itself.
constexpr int READING_ENDED_FOCUS_SAID = 2;

struct ACTION_EXECUTOR_LINKS {
  // Focus announcement: speaks the change of S (the mode prompt first when mode_changed);
  // 1 when it said something.
  int (*speak_focus_change)(ReaderSituation* situation, UString* utterance, int mode_changed);
  // Continuous reading on a situation in document-read mode (without them reading ends): 0
  // goes on, 1 ends (the focus change is announced), READING_ENDED_FOCUS_SAID ends at the
  // text's end with the focus said. Installed by continuous reading.
  int (*continuous_reading_ends_here)(ReaderSituation* situation);
  void (*keep_reading_cursor_place)(ReaderSituation* situation, UString* utterance);
  // Navigation and activation on the current situation (speak 0: move without speaking).
  // Filled by navigation (fill_navigation_links).
  int (*move_reading_focus)(DWORD code, UString* utterance, int speak);
  int (*follow_physical_focus)(DWORD code);
  int (*move_to_marker)(const Operation* step, UString* utterance, int speak);
  int (*activate_at_focus)(DWORD code);
  int (*move_by_group)(const Operation* step, UString* utterance, int speak);
  int (*marker_search)(DWORD code, UString* utterance);
  int (*run_marked_areas)(UString* utterance);
  int (*search_step_marker)(const Operation* step, UString* utterance);
  int (*mouse_button_down)(DWORD button);
  int (*mouse_button_up)();
  int (*speak_reading_place)(UString* utterance);
  int (*move_focus_live)(DWORD code);
  int (*copy_focus_to_clipboard)();
  // The magnifier follows the current situation (fill_magnifier_links).
  void (*magnifier_follow_situation)();
  // The elements list (fill_elements_list_links).
  int (*start_elements_list)(DWORD kind);
  int (*start_elements_list_by_id)(DWORD list_id);
  int (*collect_elements)(DWORD kind, int whole_subtree);
  int (*elements_list_add_focus)();
  int (*show_elements_list)();
  // Key modes and status items (filled by their own parts) and the key-describe
  // mode (the keyboard modes' toggle, fill_action_executor_links).
  int (*select_param_mode)(DWORD mode, UString* utterance);
  int (*say_status_item)(DWORD item, UString* utterance);
  int (*toggle_key_describe_mode)();
  // Texts of the settings (new heap strings, DeleteString): a step's description, an id's name;
  // installed by the operation texts.
  WCHAR* (*operation_text)(const Operation* step, int bare);
  WCHAR* (*action_id_text)(DWORD id);
  // Stops speaking at once.
  void (*stop_speech)();
};

const ACTION_EXECUTOR_LINKS& action_executor_links();
// Installs the links; null restores the defaults (every entry null but stop_speech and
// speak_focus_change, whose owners exist; a null entry of these two keeps its default).
void set_action_executor_links(const ACTION_EXECUTOR_LINKS* links);

// Runs one step; its status. Every path flushes the utterance's pending character run.
DWORD execute_action(UString* utterance, List2* newest_filter, DWORD* result, Operation* step,
                     DWORD* press_count);
// Sends a key with modifiers to the foreground application as if typed: scan code (set 1;
// extended keys 0x80 + code), modifier bits (low six bits), raw flag (the scan code itself in
// the event instead of the injected-key marker).
void pass_key_through(DWORD scan_code, DWORD modifiers, int raw);
// Appends one line to "\operation.log" (ANSI text, CR LF); silent when it cannot.
void append_operation_log(const WCHAR* text);
// Adds the help prompt of the current hot-key mode; 1 when it added text.
int say_hotkey_mode_help(UString* utterance);

// The executor's entries: execute_action as the operations engine's executor, and its own
// key-describe toggle.
struct OPERATIONS_ENGINE_LINKS;
void fill_action_executor_links(OPERATIONS_ENGINE_LINKS* links);
void fill_action_executor_links(ACTION_EXECUTOR_LINKS* own);

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE action_executor_links_table();
