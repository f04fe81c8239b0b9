// The queue of continuous reading: the situation's word regions, oldest first, are what was
// handed to the synthesiser; its index marks tell how far it has spoken.
#include "continuous_reading.h"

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

ReadingMark::~ReadingMark() { delete cursor; }
