// The document cursor: the reading cursor of an area whose content the reader reads from the
// screen model. It walks the area tree in reading order by objects, lines and characters and
// remembers its place as a path of ancestor records, so that the next situation finds it again.
#pragma once

#include <windows.h>

#include "area_types.h"
#include "list3.h"
#include "location.h"
#include "reader_pools.h"
#include "reading_cursor.h"

class MSTRING;

// One ancestor of the cursor's place: innermost first in the cursor's path.
class PathStep : public List3 {
 public:
  PathStep(Area* area, LIST3* list);
  ~PathStep() override;
  PathStep(const PathStep&) = delete;
  PathStep& operator=(const PathStep&) = delete;
  // A copy appended to `list`.
  PathStep(const PathStep* other, LIST3* list);

  static void* operator new(size_t) noexcept { return pool_new_52(); }
  static void operator delete(void* block) noexcept { pool_delete_52(block); }

  PathStep* next_step() const { return static_cast<PathStep*>(next); }
  PathStep* prev_step() const { return static_cast<PathStep*>(prev); }

  AREA_TYPE type;
  location loc = {};
  long extra_x = 0;
  long extra_y = 0;
  MSTRING* text = nullptr;  // owned: a PANE's address text
};

// The reading levels of the cursor (its label-mode word).
enum DOCUMENT_LEVEL : long { LEVEL_OBJECTS = 0, LEVEL_LINES = 1, LEVEL_CHARACTERS = 2 };

// Navigation codes of the document cursor.
enum DOCUMENT_MOVE : DWORD {
  MOVE_NEXT_OBJECT = 0,
  MOVE_PREV_OBJECT = 1,
  MOVE_NEXT_LINE = 2,
  MOVE_PREV_LINE = 3,
  MOVE_TOP = 10,
  MOVE_BOTTOM = 11,
  MOVE_LINE_ABOVE = 12,
  MOVE_LINE_BELOW = 13,
  MOVE_CHARACTERS = 18,
};

// The criteria of a search through the document: a mode (1 any area, 2 a text length, 3 a
// number of lines), a minimum, a divisor (mode 3) and one byte per area type (0: not wanted),
// read from the action step's record (OPERATION_AREA: its size type, size and line length, and
// its area types) that the search hands to `matches_search`.
struct DOCUMENT_SEARCH {
  DWORD mode;
  long minimum;
  long divisor;
  BYTE types[AREA_TYPE_ROWS];
};
struct OPERATION_AREA;
DOCUMENT_SEARCH document_search_of(const OPERATION_AREA& step);

constexpr DWORD DOCUMENT_COMPARE_TYPE = 6;
constexpr DWORD DOCUMENT_METHOD_TEXT = 11;
constexpr DWORD DOCUMENT_METHOD_OTHER = 12;

// Taken from the reader's pool of document cursors; the pooled base checks at compile time
// that the cursor fits the pool's blocks.
class DocumentFocus : public VirtualFocus,
                      public ReaderPooled<DocumentFocus, POOL_DOCUMENTFOCUS> {
 public:
  // A fresh cursor over `scope` at level 1, or a copy of `previous` (path, offset, flags).
  DocumentFocus(Area* scope, DWORD flags, LIST3* list, DocumentFocus* previous);
  ~DocumentFocus() override;

  DWORD CompareType() override { return DOCUMENT_COMPARE_TYPE; }
  Area* Determine_Control() override;
  int list_capabilities() override { return 9993; }

  VirtualFocus* copy_for_situation(Area* area, LIST3* list, ReaderSituation* to,
                                   ReaderSituation* from, int is_current) override;
  void revalidate() override;
  void get_focus_info(FocusInfo* info, DWORD flags) override;
  int navigate(ReaderSituation* situation, DWORD code) override;
  Area* current_area() override { return current; }
  void set_char_position(TextRuns* runs, long index) override;
  void go_to(Area* area, long position, int move_caret, int absolute) override;
  int activate(Area* area, unsigned long how) override;
  int move_to_point(ReaderSituation* situation, POINT point) override;
  int compare_position(VirtualFocus* other) override;
  int matches_search(Area* area, void* search) override;
  int place_caret(FocusInfo* info, DWORD flag, long index) override;
  int follow_focus(FocusInfo* info, DWORD flags) override;
  int text_matches(Area* area, void* record) override;
  // Moves to the element's point, then clicks at the current area's centre (action 1 left,
  // 2 right, 3 no click); 1 when done.
  int select_list_item(list_element* element, long action, long list_kind) override;
  void begin() override;
  int leave(int apply, int move, DWORD code) override;
  int reposition(UString* utterance) override;
  // Places the cursor where the focus information says; 1.
  int set_from_focus_info(FocusInfo* info);

  long level() const { return reserved1; }
  void set_level(long l) { reserved1 = l; }
  Area* scope() const { return area; }
  PathStep* innermost_step() const { return static_cast<PathStep*>(path.first); }
  PathStep* outermost_step() const { return static_cast<PathStep*>(path.last); }
  int path_length() const;

  // The basic steps, public for the cursor's other operations.
  void locate_segment();
  void find_object();
  void reset_position();
  void enter_object();
  void rebuild_path();
  // Searches the place again from the path; 1 when found, with *moved set by a scroll shift.
  int refind_by_path(int* moved);
  // The leaf (or containing parent) nearest the rectangle becomes current; 1 when found.
  int locate_nearest(const RECT* rectangle, int prefer_first);

  LIST3 path = {nullptr, nullptr};
  Area* object = nullptr;
  Area* current = nullptr;
  Area* segment = nullptr;
  long offset = 0;
  DWORD position_valid = 0;
  RECT scroll_rect = {};
  DWORD frozen = 0;

 private:
  void delete_path();
  int move_by_code(ReaderSituation* situation, DWORD code);
  long scroll_start_for_object();
  int follow_anchor(Area* link);
  Area* search_anchor(const WCHAR* anchor);
  Area* anchor_object(Area* anchor);
  Area* position_key();
  int matches_lines(Area* area, const DOCUMENT_SEARCH* criteria);
  void set_current_at_line(Area* line, int result_code, int* result);
  void text_location(FocusInfo* info);
  int move_to_point_with(FocusInfo* info, POINT point);
  // Continuous reading in the view.
  void check_page_arrived(ReaderSituation* rs);
  void check_page_wait(ReaderSituation* rs);
  void read_objects(ReaderSituation* rs, UString* utterance);
  void read_pending(ReaderSituation* rs, UString* utterance);
  void move_reading_to(ReaderSituation* rs, Area* next);
  bool reading_ended(ReaderSituation* rs);
  void scroll_down(ReaderSituation* rs);
  int complete_leave(ReaderSituation* rs, UString* utterance);
};

// An area type the cursor stops at when it moves by objects.
bool is_object_stop(Area* area);
// The next and previous object stop within the scope; null when none.
Area* next_object_stop(Area* area, Area* scope);
Area* prev_object_stop(Area* area, Area* scope);

// 1 when both texts stand on one row of the screen whose segments are all texts: a program that
// draws a row as several texts (an appointment's time and its subject) has them read apart in
// reading order, and the cursor moves and reads by the row.
bool on_one_row(Area* a, Area* b);

// The scroll bar of the orientation inside the area (through single CONTAINER children) or
// beside it, within 5 pixels of its edges; null when none.
Area* find_scroll_bar(Area* area, BYTE orientation);

// Makes a document cursor for `area` in the situation's reading cursors (the reader factory).
VirtualFocus* make_document_focus(ReaderSituation* to, Area* area, DWORD flags);
// The document cursor as the reading cursors' document maker.
void fill_document_cursor_links(READING_CURSOR_MAKERS* makers);
