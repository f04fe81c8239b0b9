// What the situation pipeline calls of the parts that are built around it: the window and
// shape detectors, the focus search and the foci, the fix-ups, layout and label stages, the
// situation rules of the maps, the detection thread's locks and the reader's texts. Each part
// installs its operations; a missing operation is skipped (a missing test answers "no").
#pragma once

#include <windows.h>

#include "qvlwinhk.h"

class Applic;
class Area;
class Detect_Atlas;
class DetectFilter;
class List3;
class Situation;
class DetRule;
struct VirtualObject;
struct DIALOG_DATA;

struct DETECTION_STAGES {
  // The window step: builds the situation's window-record tree against the previous
  // situation, setting window_step_failed when it cannot.
  void (*window_step)(Situation* situation, Situation* previous);
  // The shape detector's opening for the situation (it decides whether the display
  // interceptor runs).
  void (*shape_open)(Situation* situation);
  // The detectors' passes inside one area at the situation's current level.
  void (*window_detect)(Area* area, Situation* situation);
  void (*shape_detect)(Area* area, Situation* situation);
  // Closes the window and shape detectors' per-situation state and their temporaries.
  void (*close_detectors)(Situation* situation);

  // The focus search, and what the pipeline asks of foci and focus regions (list elements).
  void (*focus_search)(Situation* situation);
  long (*focus_compare_type)(List3* focus);
  int (*same_focus)(List3* a, List3* b);
  int (*same_focus_region)(List3* a, List3* b);
  void (*destroy_status_candidates)(Situation* situation);

  // The fix-up, layout and label stages, in the order they run.
  void (*structure_pass)(Situation* situation);
  void (*menu_ime_pass)(Situation* situation);
  void (*build_line_orders)(Situation* situation);
  void (*build_screen_order)(Situation* situation);
  void (*segment_pass)(Situation* situation);
  void (*label_stage)(Situation* situation);
  void (*choose_windows)(Situation* situation);

  // The longest base chain among the loaded detection maps.
  DWORD (*longest_map_chain)();
  // The maps: the reader's own application's detection map, and the situation rule of a map
  // for an area.
  Detect_Atlas* (*reader_map)();
  DetRule* (*find_SitDetRule)(Detect_Atlas* map, Area* area);
  // A virtual object's rectangle on the screen against its parent and the parent's dialog
  // data.
  void (*object_rectangle)(const VirtualObject* object, Area* parent, DIALOG_DATA* data,
                           RECT* out);

  // The scroll stage's navigation order and scroll measurement of an area against its match
  // in the previous situation.
  void (*determine_scroll)(Area* area, Area* previous_area);
  // The DOM stage: clears the update cycle's apply flags and watch location; tells whether an
  // area's application is the library's own or its window's process has an agent.
  void (*clear_apply_flags)();
  int (*own_or_agent_application)(Area* area);

  // The colour test of the reader's queries.
  int (*colour_compare)(DWORD a, DWORD b);
  // Adds a colour to a filter's colour rule; 1 when the rule holds the colour.
  void (*add_colourrule)(DetectFilter* filter, DWORD colour);
  int (*in_colourrule)(DetectFilter* filter, DWORD colour);

  // The application's text attribute for texts that come from rules.
  int (*rule_text_attribute)(Applic* application);
  // The reader's prompt text of a number (the start-up callback); 0 when there is none.
  int (*prompt_text)(DWORD prompt, WCHAR* text, int room);

  // The locks of the detection thread and of the application list.
  void (*detect_lock)();
  void (*detect_unlock)();
  void (*process_lock)();
  void (*process_unlock)();

  // Releases the work-key item of a situation; closes the work-key list at close-down.
  void (*free_work_key)(Situation* situation);
  void (*close_work_keys)();
};

// Installs the operations (null: none); the record is copied.
void set_detection_stages(const DETECTION_STAGES* stages);
// The installed operations.
const DETECTION_STAGES& detection_stages();

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE detection_stages_table();
