// Reading cursors: foci the reader makes itself for areas the user walks through line by
// line and character by character. The base class with its virtual operations, the registry
// of kept control readers, and the routines that make, find and choose the cursors of a
// reader situation and move them inside a line.
#pragma once

#include <windows.h>

#include "focus.h"
#include "reader_situation.h"
#include "reading_cursor_modes.h"

class Area;
class FocusInfo;
class MSTRING;
class ReaderSituation;
class TextRuns;
class UString;

// Creation flags.
constexpr DWORD VC_NOT_CARRIED = 0x1;
constexpr DWORD VC_FILTER_MODES = 0x2;
constexpr DWORD VC_KEEP_POSITION = 0x4;
constexpr DWORD VC_ANCHOR = 0x8;
constexpr DWORD VC_UNLABELLED = 0x10;
constexpr DWORD VC_RANGE = 0x40;

constexpr DWORD VF_STATUS_CARRIED = 0x40;  // the focus status bit of a carried cursor
constexpr DWORD VF_STATUS_REGISTERED = 0x80;  // the focus status bit of a registered reader

class VirtualFocus : public Focus {
 public:
  // A cursor over `area` in `list`: a copy of `previous` when given, else fresh with `flags`.
  VirtualFocus(DWORD method, Area* area, DWORD flags, LIST3* list, VirtualFocus* previous);

  // Focus operations a cursor answers itself; CompareType stays for the class.
  int match(FocusRule* rule, location* where) override;
  int Compare(Focus* other) override;
  VirtualFocus* get_virtualfocus() override;

  virtual VirtualFocus* copy_for_situation(Area* area, LIST3* list, ReaderSituation* to,
                                           ReaderSituation* from, int is_current);
  virtual void revalidate();
  virtual void get_focus_info(FocusInfo* info, DWORD flags);
  virtual int navigate(ReaderSituation* situation, DWORD code);
  virtual Area* current_area();
  virtual void set_char_position(TextRuns* runs, long index);
  virtual int place_caret(FocusInfo* info, DWORD flag, long index);
  virtual int move_to_point(ReaderSituation* situation, POINT point);
  virtual int scroll_into_view();
  virtual int sync_with_caret();
  virtual int follow_focus(FocusInfo* info, DWORD flags);
  virtual int matches_search(Area* area, void* search);
  virtual int move_into_area(Area* area, void* target);
  virtual int text_matches(Area* area, void* text);
  virtual void update_scroll();
  virtual void go_to(Area* area, long position, int move_caret, int absolute);
  virtual int compare_position(VirtualFocus* other);
  virtual int copy_prepare();
  virtual int copy_finish();
  // Continuous reading on the cursor: its start, leaving it (1 agreed, 0 refused or deferred)
  // and following what the synthesiser has spoken while queueing more into the utterance.
  virtual void begin();
  virtual int leave(int apply, int move, DWORD code);
  virtual int reposition(UString* utterance);
  // Says where the keys act once a reading has ended at its text's end; 1 when it said it, 0
  // when the focus change is left to be announced as ever.
  virtual int say_place_after_reading() { return 0; }
  // Whether leaving a reading on the cursor changes what the screen shows (a caret put where
  // the reading stopped), so that the leave waits to see the screen change before the focus is
  // said; a cursor whose leave changes nothing has its place said at once.
  virtual bool leave_changes_screen() const { return true; }
  virtual int move_in_control(ReaderSituation* situation, DWORD code);
  virtual int find_text();

  // The control reader's window (null for other cursors).
  HWND reader_window() const { return window; }
  bool is_control_reader() { return CompareType() >= 100; }

  DWORD mode = 0;
  DWORD creation = 0;
  long char_index = 0;
  DWORD at_character = 0;
  HWND window = nullptr;  // set by control readers
};

// The registry of kept control readers.
void register_reader(VirtualFocus* reader);
// Deletes the records of readers whose window is gone; the count deleted.
int drop_dead_readers();
// Deletes the records with this window and compare type (the readers they own go too).
void drop_readers_like(HWND window, DWORD compare_type);
// The first registered reader of the window and kind; null for none.
VirtualFocus* registered_reader(HWND window, DWORD kind);
int registered_reader_count();
// Deletes every record (reader stop).
void clear_reader_registry();
// A situation lets a registered cursor go: unlinked, marked registry-owned.
void release_kept_reader(Focus* reader);

// What the later cursor classes supply: the document cursor and the control reader factory.
struct READING_CURSOR_MAKERS {
  VirtualFocus* (*document_focus)(ReaderSituation* to, Area* area, DWORD flags);
  VirtualFocus* (*attach_reader)(ReaderSituation* to, Area* area, DWORD kind, DWORD flags);
};
void set_reading_cursor_makers(const READING_CURSOR_MAKERS* makers);
const READING_CURSOR_MAKERS& reading_cursor_makers();

// The areas' second-flag bits that refuse a cursor.
constexpr DWORD NO_CURSOR_FLAGS2 = 0x1018000;

VirtualFocus* make_cursor(ReaderSituation* to, ReaderSituation* from, Area* area, DWORD flags);
// Makes or carries the cursors of the area and of all its descendants.
void make_cursors_for_area(ReaderSituation* to, ReaderSituation* from, Area* area);
// Run when a situation is installed: the new situation's cursors from the old one's.
void carry_cursors(ReaderSituation* to, ReaderSituation* from);
VirtualFocus* find_cursor_for_area(ReaderSituation* situation, Area* area, int want_reader);
VirtualFocus* next_cursor_for_area(VirtualFocus* cursor, Area* area);
// 1, 2 or 3 with the current reading cursor set.
int choose_cursor(ReaderSituation* situation, int match_focus);
// The sticky cursor for the physical focus, unless the cursor was chosen otherwise (mode
// flags 0-1) or navigation switches cursors itself; then the current one, revalidated.
void select_reading_cursor(ReaderSituation* situation, DWORD flag);
// Navigation's state the choice reads: 1 while navigation switches cursors itself.
void set_cursor_switch_probe(int (*switching)());

// Moves inside the line of the first focus info's text runs; the result code.
int move_within_line(VirtualFocus* cursor, ReaderSituation* situation, DWORD code);
int place_caret_at(VirtualFocus* cursor, FocusInfo* info, DWORD flag, long index);

// Navigation's state the line movements read: 1 while a text selection is active.
void set_text_selection_probe(int (*active)());

// A pointer event at screen coordinates with the reader's marker as extra information when
// the caller gives it; only button and move requests are sent.
void mouse_event_absolute(DWORD flags, long x, long y, DWORD data, ULONG_PTR extra);
// The point of the last absolute move sent.
POINT last_pointer_position();

// The first TEXT segment with text among the area's members in the reading order, looking
// into the members of members that are not TEXT segments; null for none.
Area* find_first_text_segment(Area* area);
// That segment's text; null for none.
MSTRING* find_first_text_segment_text(Area* area);

// The reading cursors' entries: the focus stages, the reader stop (READER_SITUATION_LINKS) and
// the options' view of the current situation.
struct FOCUS_STAGE_LINKS;
struct READER_SITUATION_LINKS;
struct OPTION_LINKS;
void fill_reading_cursor_links(FOCUS_STAGE_LINKS* links);
void fill_reading_cursor_links(READER_SITUATION_LINKS* situation);
void fill_reading_cursor_links(OPTION_LINKS* options);

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE reading_cursor_makers_table();
