// Continuous reading: the reader reads on from its reading cursor without further keys, a few
// chunks ahead of the synthesiser, and follows what is heard through the index marks of the
// spoken word regions. This header holds the reading's state, its queue of word regions and
// the entry points the commands, the timer and operation 90 call.
#pragma once

#include <windows.h>

#include "list3.h"

class Area;
class ReaderSituation;
class SpokenWordRegion;
class TextRuns;
class UString;
class VirtualFocus;

// Queue limits: regions and chunks ahead once two chunks are queued; fewer chunks once a mark
// was reached in the step.
constexpr long QUEUE_REGIONS_AHEAD = 20;
constexpr long QUEUE_CHUNKS_AHEAD = 5;
constexpr long QUEUE_CHUNKS_AFTER_MARK = 2;
constexpr long QUEUE_CHUNKS_BEFORE_LIMITS = 2;

constexpr UINT CONTINUOUS_READING_PERIOD_MS = 50;
constexpr DWORD PAGE_WAIT_MS = 6000;        // a scrolled page is awaited at most this long
constexpr DWORD PAGE_WORD_CLEAR_MS = 1500;  // then the page-scroll word is cleared
constexpr long MAX_AWAITED_SCROLLS = 5;
constexpr DWORD OPERATION_PAGE_DOWN = 658;
constexpr DWORD OPERATION_PAGE_UP = 659;
constexpr DWORD OPERATION_SPEAK_FOCUS = 90;

// The end prompts of a reading.
constexpr int PROMPT_CONT_END_DOC1 = 1400;
constexpr int PROMPT_CONT_END_DOC2 = 1401;
constexpr int PROMPT_CONT_END_DOC3 = 1402;

// Leave codes with a meaning of their own.
constexpr DWORD LEAVE_INVERT_MOVE = 65;
constexpr DWORD LEAVE_WITHOUT_APPLYING = 66;
constexpr DWORD READING_START_CODE = 3;

// The cursor's creation bit while a reading runs on it, and the "moved" bit of a control's.
constexpr DWORD VC_READING = 0x4;
constexpr DWORD VC_MOVED = 0x10000000;

// Area flags the reading reads and sets: the scope has an extra (scroll) position (0x100000)
// unless its position was set by detection (0x800000); read continuously; not readable.
constexpr DWORD AREA_FLAG_READING = 0x400000;
constexpr DWORD AREA_FLAG_NOT_READABLE = 0x1000000;

// The reader-wide state of the reading (one instance).
struct CONTINUOUS_READING {
  int active;
  int leaving;
  int speech_switched_on;
  DWORD saved_reading_mode;
  DWORD saved_mode_flags;
  DWORD saved_focus_kind;
  int started_at_caret;
  HWND window;
  int window_changed;
  int control_reading;
  DWORD scroll_method;  // 0 none, 1 click the arrow, 2 and 3 the view's end ends the reading
  int check_ends;
  long start_index;
  DWORD text_mode;
  long chunk_counter;
  int finished;
  int first_step;  // the control's next read_next_line reads the current line without moving
  UINT_PTR timer_id;
  int timer_flag;
  int restart_request;
  // The document view's side.
  int object_pending;
  int end_prompt;
  long awaited_scrolls;
  DWORD last_scroll_tick;
  long scroll_count;
  long measured_step;
  int scrolled_by_operation;
  int no_more_scrolling;
  DWORD leave_code;
  DWORD deferred_leave_code;
  long page_scroll_direction;
};

extern CONTINUOUS_READING continuous_reading;

// ---- The queue of spoken word regions ----

// 1 when index mark a comes before b: the same bit 28 and a < b, else a > b.
bool mark_before(DWORD a, DWORD b);
// Drops the word regions the synthesiser has passed (its last index mark, else the fallback;
// without either nothing). *done: the queue is empty; *reached: the mark used. 1 when a region
// was dropped.
int drop_reached_marks(ReaderSituation* situation, int* done, DWORD* reached, DWORD fallback);
// Regions and chunks queued up to the last chunk end.
void count_queued_chunks(ReaderSituation* situation, long* regions, long* chunks);
// From the newest region back, clears the held bit while it is set.
void release_held_regions(ReaderSituation* situation);
// From the newest region back, clears bit 1 while it is set; 1 when any was cleared.
int release_text_regions(ReaderSituation* situation);
// The newest region gets the chunk-end bit.
void end_chunk(ReaderSituation* situation);
// The oldest and the newest queued word region; null when none.
SpokenWordRegion* oldest_word_region(ReaderSituation* situation);
SpokenWordRegion* newest_word_region(ReaderSituation* situation);
// A new situation takes the old one's queue (shifted by the scroll of the reading's view when
// a document view reads), its rectangle of reading and its page-scroll word.
void carry_reading_regions(ReaderSituation* to, ReaderSituation* from);
// Deletes every word region of the situation.
void delete_word_regions(ReaderSituation* situation);

// A position of the reading: a copy of the cursor when a chunk was queued and the chunk's mark.
class ReadingMark : public List3 {
 public:
  ReadingMark(VirtualFocus* copy, DWORD mark, LIST3* list) : List3(list), cursor(copy), index_mark(mark) {}
  ~ReadingMark() override;
  ReadingMark(const ReadingMark&) = delete;
  ReadingMark& operator=(const ReadingMark&) = delete;
  ReadingMark* next_mark() const { return static_cast<ReadingMark*>(next); }

  VirtualFocus* cursor;  // owned
  DWORD index_mark;
};

// ---- The document view ----

// The next (previous) object of the scope's reading order that is not marked unreadable.
Area* next_readable_object(Area* area, Area* scope);
Area* prev_readable_object(Area* area, Area* scope);

// ---- Steps shared by the control and the document view ----

// The start of the word at the index in the runs (a negative index counts as 0).
long start_of_word(const TextRuns* runs, long index);

// The end prompt for the saved mode: 1402 with bit 4 of the saved mode flags, else 1400 ("end of
// document"), also from a reading cursor: the reading ends as it ends without one.
int reading_end_prompt();
// The end of the text is queued: speech queued so far is released (started when nothing is
// left in the utterance), the newest region ends a chunk, finished is set.
void release_queue_at_end(ReaderSituation* situation, UString* utterance);
// The utterance flushed; when its speech level rose, its attribute state goes back to the
// situation and a space closes a chunk that is still open.
void close_reading_step(ReaderSituation* situation, UString* utterance, DWORD level_before);
// The situation's attribute state copied into the utterance.
void take_situation_attributes(ReaderSituation* situation, UString* utterance);
// Whether the queue is full enough for this step (a mark reached in it: fewer chunks).
bool queue_is_full(ReaderSituation* situation, int mark_reached);

// ---- Entry points ----

// Code 3 starts a reading; 844 and 845 are ignored; any other code ends a running one.
void enter_or_leave_virtual_focus(DWORD code);
// 1 when the reading ended; 0 outside document-read mode or when the cursor refused.
int leave_continuous_reading(DWORD code);
// 0 while the reading goes on (the caller repositions the cursor), else 1.
int stop_continuous_reading();
void finish_continuous_reading();
// Starts timer 10 when none runs; a restart request restarts it.
void continuous_reading_timer();
// The timer's tick: 1 when operation 90 is to run (the timer flag is set for it).
int continuous_reading_timer_step();
int continuous_reading_active();

// What the reading needs of parts built beside it. A null entry: that step does nothing.
struct CONTINUOUS_READING_LINKS {
  // Clicks the arrow of the scroll bar (down 1, up 0); 1 when clicked.
  int (*click_scroll_arrow)(Area* scroll_bar, int down);
  // Chooses the reading cursor again for the focus (navigation).
  void (*refind_reading_cursor)(int flag);
  int (*follow_physical_focus)(DWORD code, int force);
  int (*activate_at_focus)(DWORD code);
  // The reader window's timer calls.
  UINT_PTR (*set_timer)(UINT_PTR id, UINT period);
  void (*kill_timer)(UINT_PTR id);
  // Runs the operation and speaks it (operation 90 after the start).
  void (*run_operation_and_speak)(DWORD operation);
  // The action wait of a leave (type 34, at least 100 ms, at most 1000 ms).
  void (*leave_wait)();
  // The magnifier stops following the pointer while a reading runs, and resumes after it.
  BOOL (*magnifier_pause_tracking)();
  void (*magnifier_resume_tracking)();
};
void set_continuous_reading_links(const CONTINUOUS_READING_LINKS* links);
const CONTINUOUS_READING_LINKS& continuous_reading_links();

// The reading's entries in the tables it serves: its own links (the reader window's timers,
// the operation runner, the leave wait), the reader window's commands, the action executor, the
// focus stages and the operations engine.
struct READER_COMMAND_LINKS;
struct ACTION_EXECUTOR_LINKS;
struct FOCUS_STAGE_LINKS;
struct OPERATIONS_ENGINE_LINKS;
void fill_continuous_reading_links(CONTINUOUS_READING_LINKS* links);
void fill_continuous_reading_links(READER_COMMAND_LINKS* commands);
void fill_continuous_reading_links(ACTION_EXECUTOR_LINKS* actions);
void fill_continuous_reading_links(FOCUS_STAGE_LINKS* stages);
void fill_continuous_reading_links(OPERATIONS_ENGINE_LINKS* engine);

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE continuous_reading_links_table();
