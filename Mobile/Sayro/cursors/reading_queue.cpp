// The queue of continuous reading: the situation's word regions, oldest first, are what was
// handed to the synthesiser; its index marks tell how far it has spoken.
#include "continuous_reading.h"

#include <new>
#include <utility>
#include <vector>

#include "area.h"
#include "area_extra.h"
#include "reader_situation.h"
#include "reading_cursor.h"
#include "render.h"
#include "text_runs.h"

namespace {

constexpr DWORD MARK_WRAP_BIT = 0x10000000;

SpokenWordRegion* oldest(ReaderSituation* situation) { return oldest_word_region(situation); }
SpokenWordRegion* newest(ReaderSituation* situation) { return newest_word_region(situation); }
SpokenWordRegion* older(SpokenWordRegion* region) {
  return static_cast<SpokenWordRegion*>(region->prev);
}

// From the newest region back, clears `bit` while it is set; 1 when any was cleared.
int clear_newest_bits(ReaderSituation* situation, DWORD bit) {
  int cleared = 0;
  for (SpokenWordRegion* r = newest(situation); r != nullptr && (r->flags & bit) != 0;
       r = older(r)) {
    r->flags &= ~bit;
    cleared = 1;
  }
  return cleared;
}

}  // namespace

SpokenWordRegion* oldest_word_region(ReaderSituation* situation) {
  return static_cast<SpokenWordRegion*>(word_regions(situation)->first);
}

SpokenWordRegion* newest_word_region(ReaderSituation* situation) {
  return static_cast<SpokenWordRegion*>(word_regions(situation)->last);
}

bool mark_before(DWORD a, DWORD b) {
  if (((a ^ b) & MARK_WRAP_BIT) == 0) return a < b;
  return a > b;
}

int drop_reached_marks(ReaderSituation* situation, int* done, DWORD* reached, DWORD fallback) {
  int failed = 0;
  LONG last = last_index_reached(&failed);
  DWORD mark = failed == 0 && last != 0 ? static_cast<DWORD>(last) : fallback;
  if (mark == 0) {
    *done = 1;
    *reached = 0;
    return 0;
  }
  int dropped = 0;
  for (SpokenWordRegion* r = oldest(situation); r != nullptr; r = oldest(situation)) {
    if ((r->flags & WORD_REGION_SET) != 0) break;
    if (failed == 0 && static_cast<LONG>(mark - r->index_mark) < 1) break;
    delete r;
    dropped = 1;
  }
  *done = word_regions(situation)->first == nullptr ? 1 : 0;
  *reached = mark;
  return dropped;
}

void count_queued_chunks(ReaderSituation* situation, long* regions, long* chunks) {
  *regions = 0;
  *chunks = 0;
  long since_end = 0;
  for (SpokenWordRegion* r = oldest(situation); r != nullptr;
       r = static_cast<SpokenWordRegion*>(r->next)) {
    ++since_end;
    if ((r->flags & WORD_REGION_ORDINARY_END) == 0) continue;
    *regions += since_end;
    *chunks += 1;
    since_end = 0;
  }
}

void release_held_regions(ReaderSituation* situation) {
  clear_newest_bits(situation, WORD_REGION_SET);
}

int release_text_regions(ReaderSituation* situation) {
  return clear_newest_bits(situation, WORD_REGION_TEXT_RUNS);
}

void end_chunk(ReaderSituation* situation) {
  if (SpokenWordRegion* r = newest(situation)) r->flags |= WORD_REGION_ORDINARY_END;
}

void delete_word_regions(ReaderSituation* situation) {
  while (SpokenWordRegion* r = oldest(situation)) delete r;
}

namespace {

// The shift of copied regions: the old view's extra position minus the new one's, when a
// document view reads (x by the second word, y by the first).
POINT region_shift(VirtualFocus* old_cursor, VirtualFocus* new_cursor) {
  POINT shift = {0, 0};
  if (old_cursor->is_control_reader() && new_cursor->is_control_reader()) return shift;
  Area* before = old_cursor->area;
  Area* now = new_cursor->area;
  if (before == nullptr || now == nullptr || before->extra == nullptr || now->extra == nullptr)
    return shift;
  if ((before->flags & AREA_FLAG_SCROLLED) == 0 || (now->flags & AREA_FLAG_SCROLLED) == 0)
    return shift;
  shift.x = before->extra->horizontal_scroll() - now->extra->horizontal_scroll();
  shift.y = before->extra->vertical_scroll() - now->extra->vertical_scroll();
  return shift;
}

void copy_shifted(location* to, const location* from, POINT shift) {
  copy_loc(to, from);
  if (!location_empty(to)) offset_loc(to, shift.x, shift.y);
}

}  // namespace

void carry_reading_regions(ReaderSituation* to, ReaderSituation* from) {
  delete_word_regions(to);
  if (from == nullptr) return;
  to->rectangle = from->rectangle;
  to->carried_word = from->carried_word;
  if (to->continuous_cursor == nullptr || from->continuous_cursor == nullptr) return;
  POINT shift = region_shift(from->continuous_cursor, to->continuous_cursor);
  std::vector<std::pair<SpokenLineRegion*, SpokenLineRegion*>> lines;
  for (List3* e = line_regions(from)->first; e != nullptr; e = e->next) {
    auto* old_line = static_cast<SpokenLineRegion*>(e);
    auto* line = new (std::nothrow) SpokenLineRegion(line_regions(to));
    if (line == nullptr) continue;
    copy_shifted(&line->loc, &old_line->loc, shift);
    line->position_missing = old_line->position_missing;
    lines.push_back({old_line, line});
  }
  for (SpokenWordRegion* r = oldest_word_region(from); r != nullptr;
       r = static_cast<SpokenWordRegion*>(r->next)) {
    auto* word = new (std::nothrow) SpokenWordRegion(word_regions(to));
    if (word == nullptr) continue;
    word->flags = r->flags;
    copy_shifted(&word->loc, &r->loc, shift);
    word->first_index = r->first_index;
    word->index_mark = r->index_mark;
    word->stretch_start = r->stretch_start;
    for (const auto& pair : lines) {
      if (pair.first != r->line) continue;
      word->line = pair.second;
      ++pair.second->use_count;
    }
  }
}

ReadingMark::~ReadingMark() { delete cursor; }
