// Continuous reading in a control reader: line after line of the control is queued a few
// chunks ahead of the synthesiser, each chunk remembered with a copy of the cursor and its
// index mark, so that the reader's place follows what is heard.
#include <new>

#include "area.h"
#include "continuous_reading.h"
#include "control_reader.h"
#include "focus_info.h"
#include "reader_levels.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "render.h"
#include "say_functions.h"
#include "settings_schema.h"
#include "speech_server_link.h"
#include "text_runs.h"
#include "utterance.h"

namespace {

constexpr long CHECK_ENDS_CHUNKS = 10;  // the check-ends flag is passed for the first chunks
constexpr DWORD STARTS_WITH_A_MOVE = 2;

CONTINUOUS_READING& reading() { return continuous_reading; }

ReadingMark* first_mark(LIST3* list) { return static_cast<ReadingMark*>(list->first); }


bool blank_lines_read() {
  const OutputSettings* output =
      reader_settings != nullptr ? current_output_settings(reader_settings) : nullptr;
  return output != nullptr && output->docread_blank_lines != 0;
}

// A line and a word region over the location, named by a new serial; the serial.
DWORD regions_for_empty_line(ReaderSituation* rs, const location* where) {
  DWORD serial = next_stretch_serial();
  auto* line = new (std::nothrow) SpokenLineRegion(line_regions(rs));
  auto* word = new (std::nothrow) SpokenWordRegion(word_regions(rs));
  if (line != nullptr) copy_loc(&line->loc, where);
  if (word != nullptr) {
    copy_loc(&word->loc, where);
    word->flags = WORD_REGION_TEXT_RUNS | WORD_REGION_ORDINARY_END;
    word->index_mark = serial;
    word->line = line;
    if (line != nullptr) ++line->use_count;
  }
  return serial;
}

// The union of the characters from..to of the runs.
void characters_location(const TextRuns* runs, long from, long to, location* out) {
  empty_loc(out);
  if (to > runs->char_count) to = runs->char_count;
  for (long i = from < 0 ? 0 : from; i < to; ++i) {
    RECT r = runs->char_at(i)->rect;
    if (!IsRectEmpty(&r)) loc_or_rect(out, &r);
  }
}

}  // namespace

void ControlReader::delete_reading_marks() {
  while (ReadingMark* mark = first_mark(&snapshots)) delete mark;
}

// ---- Beginning ----

void ControlReader::begin() {
  CONTINUOUS_READING& s = reading();
  s.window_changed = 0;
  creation |= VC_READING;
  delete_reading_marks();
  creation |= VC_MOVED;
  ReaderSituation* rs = current_situation;
  // The start is the caret's index in its line; taken before the model is rebuilt, since the
  // focus info's runs refer to the model's present areas.
  s.start_index = 0;
  if (rs != nullptr) {
    FocusInfo& info = rs->current_info;
    if (info.text_runs != nullptr && info.text_segment != nullptr)
      s.start_index = info.text_runs->set_cursor_in_area(info.text_segment, info.segment_index);
  }
  ReportAreas();
  // The rebuilt model replaces the areas the focus info pointed at: the info is made again.
  if (rs != nullptr && rs->situation != nullptr) rs->update_focus();
  if (rs != nullptr && rs->current_cursor != nullptr && rs->current_cursor->area != nullptr)
    rs->rectangle = rs->current_cursor->area->loc.rectangle;
  s.chunk_counter = 0;
  scroll_offset = 0;
  s.first_step = 1;
}

// ---- Queueing lines ----

void ControlReader::queue_empty_line(ReaderSituation* rs, UString* u, bool blank_line) {
  u->set_block_flag(1);
  DWORD serial = regions_for_empty_line(rs, &rs->current_info.loc);
  release_text_regions(rs);
  if (blank_line)
    u->add_prompt(PROMPT_TEXT_BLANKLINE, 0);
  else
    u->add_chars(u" ", &prompt_levels, 0, 0, 0);
  MCharRun empty;
  u->add_char_run(&empty, &prompt_levels, 0, 0, serial);
}

int ControlReader::read_next_line(UString* u) {
  CONTINUOUS_READING& s = reading();
  ReaderSituation* rs = current_situation;
  if (rs == nullptr) return 0;
  int result = 0;
  if (s.first_step != 0) {
    s.first_step = 0;
    rs->update_focus();
    result = STARTS_WITH_A_MOVE;
  } else {
    result = navigate(rs, 2);
    if (result != 0) {
      creation |= VC_MOVED;
      rs->focus_locate();
      rs->focus_chain();
    }
  }
  TextRuns* runs = rs->current_info.text_runs;
  bool queued = false;
  if (result != 0) {
    if (runs != nullptr) {
      s.chunk_counter += 1;
      say_text_runs(runs, u, &docread_levels, s.start_index, -1, s.text_mode, rs,
                    s.chunk_counter <= CHECK_ENDS_CHUNKS ? s.check_ends : 0);
      // The element's kind after its text, as a move says it (a page's link, heading or field).
      if (DWORD kind = element_kind_prompt(true)) u->add_prompt(static_cast<int>(kind), 0);
      s.start_index = 0;
      queued = true;
    } else if (blank_lines_read()) {
      queue_empty_line(rs, u, true);
      queued = true;
    }
  } else if (runs == nullptr && !blank_lines_read()) {
    queue_empty_line(rs, u, false);  // a last line without text
    queued = true;
  }
  if (queued) {
    VirtualFocus* copy = copy_for_situation(area, nullptr, rs, nullptr, 0);
    if (copy != nullptr) new (std::nothrow) ReadingMark(copy, current_stretch_serial(), &snapshots);
  }
  return result;
}

// ---- Following the speech ----

// The entries before the reached mark go (the last one stays); the oldest left is applied
// when the synthesiser has reached it.
void ControlReader::apply_reached_entry(ReaderSituation* rs, DWORD reached) {
  CONTINUOUS_READING& s = reading();
  for (ReadingMark* m = first_mark(&snapshots); m != nullptr && m->next_mark() != nullptr;
       m = first_mark(&snapshots)) {
    if (!mark_before(m->index_mark, reached)) break;
    delete m;
    if (s.chunk_counter > 0) s.chunk_counter -= 1;
  }
  ReadingMark* entry = first_mark(&snapshots);
  if (entry == nullptr || mark_before(reached, entry->index_mark)) return;
  auto* copy = static_cast<ControlReader*>(entry->cursor);
  long offset_before = copy->scroll_offset;
  copy->update_scroll();
  copy->creation &= ~VC_MOVED;
  int scrolled = copy->scroll_into_view();
  SpokenWordRegion* oldest = oldest_word_region(rs);
  bool located = oldest != nullptr && !location_empty(&oldest->loc);
  if (scrolled != 0 && located && copy->scroll_offset != offset_before) {
    long dy = offset_before - copy->scroll_offset;
    for (List3* e = word_regions(rs)->first; e != nullptr; e = e->next) {
      auto* region = static_cast<SpokenWordRegion*>(e);
      if (!location_empty(&region->loc)) offset_loc(&region->loc, 0, static_cast<int>(dy));
    }
    for (List3* e = line_regions(rs)->first; e != nullptr; e = e->next) {
      auto* line = static_cast<SpokenLineRegion*>(e);
      if (!location_empty(&line->loc)) offset_loc(&line->loc, 0, static_cast<int>(dy));
    }
    return;
  }
  bool moved_again = scrolled != 0 && (copy->creation & VC_MOVED) != 0;
  if (!located || moved_again) relocate_regions(rs, copy, entry->index_mark);
}

// The regions up to the applied entry's mark take the places of their characters in the
// copy's new model; later regions lose their places.
void ControlReader::relocate_regions(ReaderSituation* rs, ControlReader* copy, DWORD up_to_mark) {
  copy->creation |= VC_MOVED;
  copy->ReportAreas();
  FocusInfo fresh;
  copy->get_focus_info(&fresh, 0);
  bool passed = false;
  for (List3* e = word_regions(rs)->first; e != nullptr; e = e->next) {
    auto* region = static_cast<SpokenWordRegion*>(e);
    if (passed || fresh.text_runs == nullptr) {
      empty_loc(&region->loc);
      continue;
    }
    auto* next = static_cast<SpokenWordRegion*>(region->next);
    long end = next != nullptr ? next->stretch_start : fresh.text_runs->char_count;
    characters_location(fresh.text_runs, region->stretch_start, end, &region->loc);
    if (region->index_mark == up_to_mark) passed = true;
  }
  delete fresh.text_runs;
  fresh.text_runs = nullptr;
}

void ControlReader::queue_lines(ReaderSituation* rs, UString* u, int mark_reached) {
  CONTINUOUS_READING& s = reading();
  while (s.finished == 0 && !queue_is_full(rs, mark_reached)) {
    DWORD level_before = u->speech_level;
    if (read_next_line(u) != 0) {
      close_reading_step(rs, u, level_before);
      continue;
    }
    rs->carried_word = 0;
    release_queue_at_end(rs, u);
    u->flush();
    u->add_prompt(reading_end_prompt(), 0);
    u->set_block_flag(1);
    s.finished = 1;
  }
}

int ControlReader::reposition(UString* u) {
  ReaderSituation* rs = current_situation;
  if (rs == nullptr || u == nullptr) return 1;
  int done = 0;
  DWORD reached = 0;
  drop_reached_marks(rs, &done, &reached, 0);
  if (reached != 0) apply_reached_entry(rs, reached);
  queue_lines(rs, u, reached != 0 ? 1 : 0);
  return 1;
}

// ---- Leaving ----

// The reached place is the line whose speech was under way when the reading was left: the
// oldest line whose mark the synthesiser has not passed (the lines before it were heard whole).
// The reader takes that line, then goes to the oldest word not yet heard in it.
int ControlReader::leave(int apply, int move, DWORD) {
  ReaderSituation* rs = current_situation;
  creation &= ~VC_READING;
  int failed = 0;
  LONG last = last_index_reached(&failed);
  DWORD mark = failed != 0 ? 0 : static_cast<DWORD>(last);
  stop_speech();
  int done = 0;
  DWORD reached = 0;
  if (rs != nullptr) drop_reached_marks(rs, &done, &reached, mark);
  if (reached != 0)
    for (ReadingMark* m = first_mark(&snapshots); m != nullptr && m->next_mark() != nullptr; m = first_mark(&snapshots)) {
      if (!mark_before(m->index_mark, reached)) break;
      delete m;
    }
  ReadingMark* entry = first_mark(&snapshots);
  if (apply != 0 && entry != nullptr && rs != nullptr) {
    // The copy holds the reached place; moving the caret, it puts the control's caret there.
    auto* copy = static_cast<ControlReader*>(entry->cursor);
    take_line_of(copy);
    VirtualFocus* applier = move != 0 ? static_cast<VirtualFocus*>(copy) : this;
    Area* place = copy->current_area() != nullptr ? copy->current_area() : copy->area;
    SpokenWordRegion* oldest = oldest_word_region(rs);
    if (oldest != nullptr)
      applier->go_to(place, oldest->stretch_start, move, 0);
    else
      applier->go_to(place, 0, move, 1);
  }
  delete_reading_marks();
  reading().started_at_caret = move;
  return 1;
}
