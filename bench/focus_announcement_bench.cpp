// From a new situation to the utterance ready for rendering: the reader takes the situation
// (install and focus stages) and speaks the focus change, for a move down a list of twenty
// items (no detection, built from a table). Part of the budget after detection's 400 ms settle
// wait. Reports announcements per second.
// Each round is marked (instruction_marks.h): count_instructions.sh prices it in guest
// instructions, beside the key figures of key_to_speech_bench.
#include <windows.h>

#include <benchmark/benchmark.h>

#include "speech_links.h"
#include "focus_stage_links.h"
#include "description_links.h"
#include "announcement_links.h"
#include "link_records.h"
#include "area_reading_links.h"
#include "focus_announcement.h"
#include "instruction_marks.h"
#include "reader_situation.h"
#include "reader_tables_fixture.h"
#include "test_situations.h"
#include "utterance.h"

namespace {

TestSituationSpec contacts_list(DWORD tick, long focused) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}}, {LISTBOX, 0, {0, 20, 240, 300}}};
  for (long item = 0; item < 20; ++item)
    spec.areas.push_back({ITEM, 1, {0, 20 + item * 14, 240, 34 + item * 14}, u"Contact"});
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  RECT where = spec.areas[2 + focused].where;
  spec.foci = {{3, where, int(2 + focused), int(2 + focused)}};
  spec.creation_tick = tick;
  return spec;
}

void BM_ListMoveAnnouncement(benchmark::State& state) {
  InstalledReaderTables tables;
  connect_area_speakers();
  fill_area_reading_links(&block_links);
  set_filled_links(description_links(), set_description_links, {fill_area_reading_links});
  set_filled_links(focus_stage_links(), set_focus_stage_links, {fill_area_reading_links, fill_focus_announcement_links});
  set_filled_links(focus_announcement_links(), set_focus_announcement_links, {fill_focus_announcement_links});
  DWORD tick = 1000;
  long focused = 0;
  int64_t announcements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Situation* situation = build_test_situation(contacts_list(tick += 5000, focused)).situation;
    focused = (focused + 1) % 20;
    state.ResumeTiming();
    mark_stretch_begins();
    take_new_situation(situation);
    UString utterance;
    benchmark::DoNotOptimize(speak_focus_change(current_situation, &utterance, 0));
    mark_stretch_ends();
    state.PauseTiming();
    destroy_released_test_situations();
    state.ResumeTiming();
    ++announcements;
  }
  release_reader_situations();
  destroy_all_test_situations();
  state.counters["announcements/s"] = benchmark::Counter(static_cast<double>(announcements),
                                                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListMoveAnnouncement);

}  // namespace

BENCHMARK_MAIN();
