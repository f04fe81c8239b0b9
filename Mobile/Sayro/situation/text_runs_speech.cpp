// Text runs: speaking a stretch of a line, and the regions that let the speech be followed on
// the screen.
#include <stdlib.h>

#include <new>

#include "area.h"
#include "area_description.h"
#include "mstring.h"
#include "reader_situation.h"
#include "text_runs.h"
#include "utterance.h"

namespace {

DWORD stretch_serial = 0;

// The reading of areas installs the speaking of an area by its verbosity entry here; before
// that an embedded area adds nothing.
void speak_nothing(UString*, Area*, DWORD, DWORD) {}
SpeakAreaByVerbosity embedded_area_speaker = speak_nothing;

// Group edges are spoken with a fixed record: level row 8, every announcement open, text style.
constexpr levels group_levels = {8, 0, 0, MERGED_ANNOUNCE_BITS, STYLE_TEXT, 0, 0};

bool rect_all_zero(const RECT& r) {
  return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

bool rect_has_area(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

// Where a stretch lies: its characters' rectangles and its areas' locations.
struct StretchPlace {
  location chars = {};
  location areas = {};
  ~StretchPlace() {
    empty_loc(&chars);
    empty_loc(&areas);
  }
  void collect(const TextRuns* runs, long index) {
    const MCHAR* c = runs->char_at(index);
    if (rect_has_area(c->rect)) loc_or_rect(&chars, &c->rect);
    long run = runs->run_for_index(index);
    Area* area = run >= 0 ? runs->runs[run].area : nullptr;
    if (area != nullptr && rect_has_area(area->loc.rectangle))
      loc_or_rect(&areas, &area->loc.rectangle);
  }
  // The characters' place inside the areas' place, or the areas' place alone.
  void result(location* out) {
    if (location_empty(&chars)) {
      move_loc(out, &areas);
      return;
    }
    move_loc(out, &chars);
    if (!location_empty(&areas)) location_combine_loc(out, &areas, RGN_AND);
  }
};

// Whether the code at the end of a stretch is an ordinary character for the character table.
bool ordinary_end(DWORD code) {
  SpeechItem* item = make_speech_item(code, READ_DIGITS, 0);
  if (item == nullptr) return true;
  bool ordinary = item->reading_kind == READ_DIGITS;
  delete item;
  return ordinary;
}

// The stretch that begins at `from`: its regions, serial and the block flag. The serial.
DWORD begin_stretch(TextRuns* runs, UString* out, long from, long last, ReaderSituation* situation,
                    SpokenLineRegion* line, int check_ends) {
  out->flush();
  StretchPlace place;
  long i = from;
  for (; i < last && is_blank_code(runs->code_at(i)); ++i) place.collect(runs, i);
  long stretch_start = i;
  for (; i < last && !is_blank_code(runs->code_at(i)); ++i) place.collect(runs, i);
  bool at_blank = i < last;
  bool ends_ordinary = true;
  if ((at_blank || check_ends) && i > stretch_start)
    ends_ordinary = ordinary_end(runs->code_at(i - 1));
  out->set_block_flag(ends_ordinary ? 1 : 0);
  DWORD serial = next_stretch_serial();
  auto* region = new (std::nothrow) SpokenWordRegion(nullptr);
  if (region == nullptr) return serial;
  place.result(&region->loc);
  region->flags = WORD_REGION_SET | WORD_REGION_TEXT_RUNS;
  region->index_mark = serial;
  long run = runs->run_for_index(stretch_start);
  region->first_index = run >= 0 ? runs->runs[run].first : 0;
  region->stretch_start = stretch_start;
  region->line = line;
  if (line != nullptr) ++line->use_count;
  LIST3* list = word_regions(situation);
  if (ends_ordinary) {
    region->flags |= WORD_REGION_ORDINARY_END;
    for (List3* e = list->last; e != nullptr; e = e->prev) {
      auto* earlier = static_cast<SpokenWordRegion*>(e);
      if (!(earlier->flags & WORD_REGION_TEXT_RUNS)) break;
      earlier->flags &= ~WORD_REGION_TEXT_RUNS;
    }
  }
  region->add_to_tail(list);
  return serial;
}

int speak_char(UString* out, const TextRuns* runs, long index, const MCHAR* c,
               const levels* record, DWORD serial, DWORD mode_flags) {
  MCHAR spoken = *c;
  spoken.cursor = index == runs->cursor ? 1 : 0;
  long run = runs->run_for_index(index);
  Area* area = runs->runs[run].area;
  if (c->code == RUN_GROUP_START || c->code == RUN_GROUP_END) {
    out->add_mchar(&spoken, &group_levels, serial, mode_flags, 0);
    out->flush();
    if (area != nullptr)
      out->add_prompt(PROMPT_AREA_SPEAK + static_cast<int>(area->type_info->stored_index), 0);
    return 1;
  }
  if (c->code == RUN_EMBEDDED_AREA) {
    out->flush();
    DWORD before = out->block_count;
    embedded_area_speaker(out, area, 8, 255);
    out->flush();
    return out->block_count > before ? 1 : 0;
  }
  return out->add_mchar(&spoken, record, serial, mode_flags, 0);
}

}  // namespace

DWORD next_stretch_serial() {
  if (++stretch_serial == 0) stretch_serial = 1;
  return stretch_serial;
}

void set_stretch_serial(DWORD value) { stretch_serial = value; }

DWORD current_stretch_serial() { return stretch_serial; }

void set_embedded_area_speaker(SpeakAreaByVerbosity speaker) {
  embedded_area_speaker = speaker != nullptr ? speaker : speak_nothing;
}

SpokenWordRegion::~SpokenWordRegion() {
  if (line != nullptr && line->use_count > 0) --line->use_count;
  empty_loc(&loc);
}

LIST3* word_regions(ReaderSituation* situation) { return &situation->objects[0]; }
LIST3* line_regions(ReaderSituation* situation) { return &situation->objects[1]; }

int say_text_runs(TextRuns* runs, UString* out, const levels* record, long start, long end,
                  DWORD mode_flags, ReaderSituation* situation, int check_ends) {
  if (runs == nullptr || out == nullptr) return 0;
  long last = runs->char_count;
  if (end != -1 && end < last) last = end;
  long first = start > 0 ? start : 0;
  out->pending_flags |= PENDING_TEXT_RUNS;
  SpokenLineRegion* line = nullptr;
  if (situation != nullptr) {
    line = new (std::nothrow) SpokenLineRegion(line_regions(situation));
    if (line != nullptr) runs->get_location(&line->loc);
  }
  int result = 0;
  DWORD serial = 0;
  for (long i = first; i < last; ++i) {
    long run = runs->run_for_index(i);
    const MCHAR* c = runs->char_of_run(run, i, nullptr);
    if (c == nullptr) continue;
    if (line != nullptr && runs->runs[run].area != nullptr && rect_all_zero(c->rect))
      line->position_missing = 1;
    if (i == first && situation != nullptr)
      serial = begin_stretch(runs, out, i, last, situation, line, check_ends);
    result |= speak_char(out, runs, i, c, record, serial, mode_flags);
  }
  // A stretch whose first word ends in a mark ("(Eine) quadratische", "> Phones") leaves the
  // blocks after it waiting for a later start, which only a continuous reading gives; any other
  // reading is spoken whole when rendered, or it would be queued and never heard.
  bool continuous = situation != nullptr &&
                    (situation->continuous_cursor != nullptr || (situation->mode_flags & MODE_DOCUMENT_READ) != 0);
  if (situation != nullptr && !continuous) out->set_block_flag(1);
  return result;
}
