// A situation: the analysed screen at one moment. The tree of typed areas under a root, the
// detection records that explain it, the foci found in it, the foreground window's hook
// record, and the bookkeeping that lets the reader and the detection thread share it.
// Situations form one list, oldest first; the detection thread makes one per cycle.
#pragma once

#include <windows.h>

#include "area.h"
#include "class_pools.h"
#include "list2.h"
#include "list3.h"
#include "location.h"
#include "qvlwinhk.h"
#include "sort_buffer.h"

class Container;
class Focus;
class DETINFO;
class WININFO;
class WorkKeyItem;
struct SHAPEHANDLE;

// Situation flags.
enum SITUATION_FLAG : DWORD {
  SITUATION_DETECTION = 1,
  SITUATION_SNAPSHOT = 2,
  SITUATION_REFRESHED = 16,  // the applications were refreshed during the window step
  SITUATION_POPUP_TOP = 64,
};

// The verdicts of a detection.
enum DETECT_VERDICT : unsigned long { VERDICT_NONE = 0, VERDICT_NEW = 1, VERDICT_SAME = 2 };

class Situation : public List2, public ClassPooled<Situation, POOL_SITUATION> {
 public:
  // Appended to the situation list; every field empty, the creation tick, the map count and
  // the right-to-left word set.
  explicit Situation(DWORD situation_flags);
  // Unless made by detection, under detect_lock: the detectors' state, the foci, the area
  // tree and the display copy; then the caret, the work-key item, the window records, the
  // two regions; then it leaves the list.
  ~Situation() override;
  Situation(const Situation&) = delete;
  Situation& operator=(const Situation&) = delete;

  // Grows the area tree and analyses it: VERDICT_NONE, VERDICT_NEW or VERDICT_SAME.
  unsigned long detect_areas(int force, Situation* previous);
  // The first input-method area over the given one; null when the area is itself one.
  Area* find_ime_on_top(Area* area);
  // Chooses one focus: flags 1 new only, 2 covered only, 4 uncovered only, 8 input-method
  // windows; `where` gives a bonus, `within` keeps the foci of that area. Null when none.
  Focus* find_a_focus(int flags, location* where, Area* within);

  Situation* next_situation() const { return static_cast<Situation*>(next); }

  Area* root = nullptr;
  Area* focus_window_area = nullptr;
  Area* top_window_area = nullptr;
  Area* console_area = nullptr;
  Area* action_areas = nullptr;
  Area* first_ime_area = nullptr;
  location focus_window_loc = {};
  DWORD caret_shown = 0;
  RECT caret_rect = {};
  location caret_loc = {};
  long pixels_per_inch_x = 0;
  long pixels_per_inch_y = 0;
  DETINFO* window_root = nullptr;
  SHAPEHANDLE* shape_handle = nullptr;
  DWORD flags = 0;
  DWORD text_link_counter = 0;
  LIST3 foci = {nullptr, nullptr};
  LIST3 focus_regions = {nullptr, nullptr};
  DWORD creation_tick = 0;
  // The model's count of drawing records received when the situation was made.
  DWORD drawing_count = 0;
  WorkKeyItem* work_key = nullptr;
  long reference_count = 0;
  List3* last_pipeline_focus = nullptr;
  List3* last_pipeline_region = nullptr;
  LIST3 status_candidates = {nullptr, nullptr};  // the area-status focus candidates
  Area* status_candidates_last = nullptr;
  WINHOOK_SIT hook = {};
  Area* pending_root = nullptr;
  DWORD level_bit = 0;
  DWORD level_index = 0;
  Container* display_container = nullptr;
  Container* display_copy = nullptr;
  DWORD map_count = 0;
  DWORD right_to_left = 0;
  DWORD deleted = 0;
  DWORD last_mark = 0;
  DWORD window_step_failed = 0;
  HRGN damaged = nullptr;
  // Written by the window step.
  WININFO* foreground_record = nullptr;
  WININFO* focus_record = nullptr;
  WININFO* third_record = nullptr;
  HWND focus_window = nullptr;
  HWND caret_window = nullptr;
  DWORD refresh_counter = 0;
  // The detector that the level pass runs.
  DWORD current_detector = 0;
  SortBuffer sort_buffer;  // reused by the layout and label stages
};

// The situation list, oldest first.
extern List2* situation_list_head;
extern List2* situation_list_tail;
Situation* first_situation();

// Set when the library reads right to left.
extern int is_rtl;

// The reader's uses of a situation.
// The count of drawing records the model has received (it wraps): a count that moved between two
// looks says that the screen was drawn on in between.
DWORD drawing_records_received();
void open_situation(Situation* situation);
void close_situation(Situation* situation);
// Destroys the reader's own foci at once and marks the situation; the next detection destroys
// it once its count is 0.
void delete_situation(Situation* situation);
// Destroys every situation and what detection keeps.
void detect_close();
void detect_startup();
void init_detection_scripts(unsigned long value);
void scripting_lock();
void scripting_unlock();

// A copy of the area made under process_lock; null for a null area.
Area* copy_area(Area* area, Area* parent);
// The area of the new tree that stands where `old_area` stood in the old tree; null when none.
Area* find_area(Area* new_root, Area* old_root, Area* old_area);
// How far the applications met on find_area's way down have moved.
struct AREA_SHIFT {
  long dx;
  long dy;
};
// One step of find_area's way down: the child of `parent` (the area found for old_area's
// parent) that stands where `old_area` stood, with the shift updated for its subtree; null when
// none. A walk over a whole tree takes each area's match from its parent's in one step, where
// find_area walks down from the root for each.
Area* find_area_step(Area* parent, const Area* old_area, AREA_SHIFT* shift);

// One detection: a new situation (VERDICT_NEW, in *result), VERDICT_SAME or VERDICT_NONE.
unsigned long detect_situation(int force, Situation** result);
// The newest situation that a detection produced, or null.
Situation* last_situation();
// Destroys every situation that the reader released (deleted and no longer counted); run by
// the detection thread under detect_lock.
void destroy_released_situations();
