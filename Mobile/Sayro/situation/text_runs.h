// Text runs: one line of the area tree (text segments, links, controls, groups) laid out as one
// sequence of characters with one index running over all of them. Every area gives a run;
// separator runs with codes above the 16-bit range stand for gaps, word spaces, embedded areas
// and group edges. Reading cursors keep their position, find words, map points to characters
// and speak stretches of a line on it.
#pragma once

#include <windows.h>

#include "list3.h"
#include "location.h"
#include "mchar.h"
#include "mstring.h"

class Area;
class FocusInfo;
class ReaderSituation;
class UString;
struct levels;

// Separator and special codes of a run list.
enum TEXT_RUN_CODE : DWORD {
  RUN_LINE_BREAK = 0x10003,
  RUN_NARROW_SPACE = 0x10004,
  RUN_SPEECH_GROUP_END = 0x10007,
  RUN_GAP = CODE_GAP,
  RUN_EMBEDDED_AREA = 0x10014,
  RUN_GROUP_START = 0x10015,
  RUN_GROUP_END = 0x10016,
};

// Run flags.
constexpr DWORD RUN_SPECIAL = 1;  // the run's character is its own, not the area's text
constexpr DWORD RUN_MARKED = 2;   // the run lies inside the builder's marking location
// The run's characters after its first go on along one row (see mark_one_row).
constexpr DWORD RUN_ONE_ROW = 4;

// Runs grow in blocks of this many.
constexpr long RUN_BLOCK = 16;

struct TextRun {
  DWORD flags;
  MCHAR* own;  // owned; special runs and areas without text
  Area* area;
  long first;          // first character index of the run in the list
  long cursor_offset;  // -1: the cursor is elsewhere
};

class TextRuns {
 public:
  TextRuns() = default;
  ~TextRuns() { release(); }
  TextRuns(const TextRuns&) = delete;
  TextRuns& operator=(const TextRuns&) = delete;

  // Queries; character indices of the list.
  long run_for_index(long index) const;  // a run number; -1 for an empty list
  // The run's character at the index and, in *at, the index it was read at; null when none.
  const MCHAR* char_of_run(long run, long index, long* at) const;
  const MCHAR* char_at(long index) const;  // mc_space when there is none
  DWORD code_at(long index) const { return char_at(index)->code; }
  Area* area_at(long index, long* offset) const;
  void set_cursor(long index);
  long set_cursor_in_area(Area* area, long offset);
  long index_at_point(const RECT* where, DWORD* fraction);
  int word_at(long index, long* start, long* end) const;
  void get_location(location* out) const;
  // 1 when a code of `runs` from `index` differs from `other`'s from `start` (count codes);
  // a missing list on one side only is a difference.
  static int texts_differ(const TextRuns* runs, long index, const TextRuns* other, long start,
                          long count);
  int is_empty_line(long count, int flag) const;
  void release();
  // Told by the maker of the area's text: each of its characters after the first begins where
  // the one before it ends, with the same top and bottom, and none is empty. The location then
  // takes them together instead of one by one, with the same result.
  void mark_one_row(const Area* area);

  // Builders.
  void build_from_segments(Area* first, Area* scope, int mode, const location* mark);
  // As above, walking the segments in link order `order` (order 0: the screen's row) while the
  // mode still says which runs are made.
  void build_from_segments(Area* first, Area* scope, int mode, const location* mark, int order);
  void build_from_line(const FocusInfo* info, int mode);
  bool add_text_run(Area* area);
  bool add_special_run(DWORD code, Area* area, long index, long x1, long x2);
  // A gap or narrow space between two segments; the running x afterwards.
  long add_separator(Area* previous, long x, long next_left, Area* next);
  bool reserve(long count);

  // The number of characters the run counts.
  long run_length(long run) const;
  bool has_runs() const { return run_count > 0; }

  long cursor = -1;
  long current_run = 0;  // run number: where the line's own start area begins
  long run_count = 0;
  long char_count = 0;
  long line_char_count = 0;
  long capacity = 0;
  int build_mode = 0;
  TextRun* runs = nullptr;

 private:
  void reset(int mode);
  MCHAR* make_own_char(DWORD code, Area* area, long index, long x1, long x2) const;
  bool append_run(DWORD flags, MCHAR* own, Area* area, long length);
  // Mode 3: the enclosing areas of `segment` below the scope that `other` is not inside.
  void enter_groups(Area* segment, Area* other, Area* scope, long* x);
  void leave_groups(Area* segment, Area* next, Area* scope, long* x);
  void mark_gaps(const location* mark);
  void take_neighbour_heights();
};

// Reads a run list's characters as char_at gives them, looking a run up only when the index
// leaves the run read last: for walks along the list.
class CharWalk {
 public:
  explicit CharWalk(const TextRuns& runs) : runs_(runs) {}
  const MCHAR* at(long index) {
    if (index < begin_ || index >= end_ || text_ == nullptr) return at_another(index);
    long inside = index - first_;
    return text_->inside(inside < last_ ? inside : last_);
  }
  long run() const { return run_; }  // the run of the index read last
  // The character at `index` (as `at` gives it) in *first, and how many characters from there
  // on lie one after another in memory in reading order within its run (at least 1).
  long stretch(long index, const MCHAR** first);

 private:
  // Any index: the run looked up when the index lies outside the run read last.
  const MCHAR* at_another(long index);

  const TextRuns& runs_;
  long run_ = -1;
  long begin_ = 0;  // the indices of run_: begin_ to end_ - 1
  long end_ = 0;
  long first_ = 0;  // the run's first index and its text's last reading index
  long last_ = 0;
  const MCHAR* own_ = nullptr;
  const MSTRING* text_ = nullptr;
};

// Text helpers over areas.
bool area_has_text(const Area* area);
bool is_text_level(const Area* area);
// The builder's group areas: bracketed by group start and end in mode 3.
bool is_group_area(const Area* area);

// Serial numbers of spoken stretches: raised before each use, never 0.
DWORD next_stretch_serial();
DWORD current_stretch_serial();  // the serial last given
void set_stretch_serial(DWORD value);  // for tests

// A spoken line: the union of its characters.
class SpokenLineRegion : public List3 {
 public:
  explicit SpokenLineRegion(LIST3* list) : List3(list) {}
  ~SpokenLineRegion() override { empty_loc(&loc); }
  location loc = {};
  DWORD position_missing = 0;
  DWORD use_count = 0;
};

constexpr DWORD WORD_REGION_SET = 1;
constexpr DWORD WORD_REGION_TEXT_RUNS = 2;
constexpr DWORD WORD_REGION_ORDINARY_END = 4;

// A spoken stretch, named by its serial in the renderer's index notifications.
class SpokenWordRegion : public List3 {
 public:
  explicit SpokenWordRegion(LIST3* list) : List3(list) {}
  ~SpokenWordRegion() override;
  DWORD flags = WORD_REGION_SET;
  location loc = {};
  long first_index = 0;
  DWORD index_mark = 0;
  long stretch_start = 0;
  SpokenLineRegion* line = nullptr;
};

// The reader situation's region lists.
LIST3* word_regions(ReaderSituation* situation);
LIST3* line_regions(ReaderSituation* situation);

// Adds the stretch start..end (-1: to the count) to the utterance; non-zero when anything was
// added. Regions are recorded only with a reader situation.
int say_text_runs(TextRuns* runs, UString* out, const levels* record, long start, long end,
                  DWORD mode_flags, ReaderSituation* situation, int check_ends);

// What the spoken runs need of the reading of areas: speaks an embedded area by its
// verbosity entry (flags, state). The default adds nothing.
typedef void (*SpeakAreaByVerbosity)(UString* out, Area* area, DWORD flags, DWORD state);
void set_embedded_area_speaker(SpeakAreaByVerbosity speaker);
