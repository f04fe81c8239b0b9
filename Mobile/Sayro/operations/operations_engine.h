// The operations engine: finds the action that applies to an operation id at the current
// focus (the focus area's filters, the map chain, the settings), runs its steps with IF, ELSE
// and ENDIF blocks, lets each id run at most once in one top-level run, records option values
// that steps change for the length of the run and puts them back, and wraps a top-level run
// into a new utterance that it renders. Reader thread only; the state is plain data.
#pragma once

#include <windows.h>

#include "action.h"

class Area;
class DetectFilter;
class Detect_Atlas;
class Operation;
class ReaderSettings;
class ReaderSituation;
class UString;

constexpr DWORD OPERATION_IDS = ACTION_IDS;  // ids 0..724
constexpr DWORD OPERATION_FOCUS_CHANGE = 90;
constexpr DWORD OPERATION_NOT_BY_ID = 423;
constexpr DWORD OPERATION_SELECTION_KEY = 723;
constexpr DWORD OPERATION_MODE_CHANGE = 582;

// Bits of an action's restore word.
constexpr DWORD RESTORE_LEVEL_ROW = 0x1;
constexpr DWORD RESTORE_SECOND_LEVEL = 0x2;
constexpr DWORD RESTORE_ANNOUNCEMENT = 0x4;
constexpr DWORD RESTORE_CHAR_FILTERS = 0x8;
constexpr DWORD RESTORE_FOCUS_STAGES = 0x10;
constexpr DWORD RESTORE_KEEP_FOCUS_SPEECH = 0x20;
constexpr DWORD RESTORE_HOLD_SITUATION = 0x1000000;
constexpr DWORD RESTORE_REBUILD_SITUATION = 0x2000000;
constexpr DWORD RESTORE_TEXT_SELECTION = 0x4000000;
constexpr DWORD RESTORE_DEFAULT = 0x00FFFFFF;

// Action types the runner handles itself.
constexpr DWORD STEP_SET_OPTION = 8;
constexpr DWORD STEP_IF = 30;
constexpr DWORD STEP_ELSE = 31;
constexpr DWORD STEP_ENDIF = 32;
constexpr DWORD STEP_RESTORE_NOW = 54;
constexpr DWORD STEP_CHAIN = 55;
constexpr int GREATEST_BLOCK_DEPTH = 32;

// Step statuses.
constexpr DWORD STEP_NOTHING_DONE = 0;
constexpr DWORD STEP_DONE = 1;
constexpr DWORD STEP_FAILED = 2;

// Condition kinds.
constexpr DWORD TEST_RETURN = 1;
constexpr DWORD TEST_PARAMETERS = 2;
constexpr DWORD TEST_VARIABLES = 3;

// The two refresh bits.
constexpr DWORD REFRESHED_POWER = 1;
constexpr DWORD REFRESHED_PHONE = 2;

// The magnifier's view request: 0 none; the low byte is its kind.
constexpr DWORD MAGNIFIER_REQUEST_KIND_MASK = 0xFF;

struct OperationsEngine {
  BYTE guard[OPERATION_IDS];
  DWORD current_operation;
  DWORD current_restore;
  int focus_change_speech;
  Area* context_area;
  DWORD context_mark;
  Area* pending_context_area;
  DetectFilter* supplying_filter;
  Detect_Atlas* supplying_map;
  Operation* last_failed_step;
  DWORD recorded_focus_mode;
  Action* mode_change_action;
  int key_run;
  int speech_switch_pending;
  LONG speech_switch_value;
  DWORD pending_command;
  UString* last_output;
  DWORD refresh_bits;
  int focus_updated;
};

extern OperationsEngine operations_engine;

// Back to the state outside any run (the last kept output is freed).
void reset_operations_engine();

// What the engine calls of the reader's other parts. Every entry has a default that does
// nothing or answers 0; the owners install theirs (a null member keeps its default).
struct OPERATIONS_ENGINE_LINKS {
  // The action executor: runs one step; its status 0, 1 or 2.
  DWORD (*execute_action)(UString* utterance, List2* newest_filter, DWORD* result,
                          Operation* step, DWORD* press_count);
  // Text selection on the current situation.
  int (*text_selection_state)();
  // Key modes: the key-describe mode, the command timer and the phone and power refresh.
  int (*key_describe_mode)();
  int (*command_timer_running)();
  void (*restart_command_timer)(DWORD command, UString* utterance);
  void (*update_phone_status)();
  void (*update_power_status)();
  // Navigation: a pointer button held by the executor; the monitor marks of marked areas.
  int (*pointer_button_held)();
  void (*compare_monitor_marks)();
  void (*mark_monitored_areas_handled)();
  // Magnifier: takes the pending view request (0 none), applies one, makes one pending.
  DWORD (*take_magnifier_request)();
  void (*magnifier_update)(DWORD request);
  void (*set_magnifier_request)(DWORD request);
  // Elements list: frees a collected list that was not shown.
  void (*discard_unshown_elements_list)();
  // Hot keys: rebuilds the dynamic hot keys from a focus area.
  void (*refresh_dynamic_hotkeys)(Area* focus_area);
  // Continuous reading: after a run's output was rendered, the word regions it queued are no
  // longer held and may be dropped once heard.
  void (*release_held_regions)(ReaderSituation* situation);
};

const OPERATIONS_ENGINE_LINKS& operations_engine_links();
void set_operations_engine_links(const OPERATIONS_ENGINE_LINKS* links);

// ---- The operation classes ----
DWORD operation_class(DWORD id);
int operation_in_class_13(DWORD id);
int operation_in_class_14(DWORD id);

// ---- Lookup ----
// Mode 0 for every caller in the reader (see the settings step for modes 1 to 3).
Action* find_operation(DWORD id, Area* first_area, Detect_Atlas* first_map,
                       ReaderSettings* settings, DWORD mode);
Action* find_operation_for_situation(DWORD id, ReaderSituation* situation,
                                     ReaderSettings* settings);
// An action with at least one step.
inline bool action_has_steps(const Action* action) {
  return action != nullptr && action->operations_head != nullptr;
}

// ---- Conditions ----
// 0 when the value is unknown, else 1 with the value stored.
int evaluate_condition(const OPERATION_KEYTEST* condition, DWORD previous_status, LONG* value);

// ---- Running ----
DWORD run_operation(UString* utterance, DWORD id, DWORD* press_count, DWORD key_flag,
                    DWORD nested, DWORD result, Action* given);
void run_operation_and_speak(DWORD id, DWORD* press_count, DWORD key_flag, int suppress_repeat,
                             int monitor_marks);
int run_operation_quietly(DWORD id, Area* context);
void free_last_output();

// The engine's entries in the reader window's command links, its own links (the phone and
// power refresh) and the options' links.
struct READER_COMMAND_LINKS;
struct OPTION_LINKS;
void fill_operations_engine_links(READER_COMMAND_LINKS* commands);
void fill_operations_engine_links(OPERATIONS_ENGINE_LINKS* engine);
void fill_operations_engine_links(OPTION_LINKS* options);
// The operation texts of a key description: READER_COMMAND_LINKS.
void fill_operation_description_links(READER_COMMAND_LINKS* commands);

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE operations_engine_links_table();
