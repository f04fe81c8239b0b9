// The reader's share of a new situation: install plus the three focus stages for a contacts
// list of twenty items with the focus on the second, built from a table (no detection). Part
// of the budget that remains after detection's 400 ms settle wait. Reports situations per second.
// Each round is marked (instruction_marks.h): count_instructions.sh prices it in guest
// instructions, beside the key figures of key_to_speech_bench.
#include <windows.h>

#include <benchmark/benchmark.h>

#include "instruction_marks.h"
#include "reader_situation.h"
#include "test_situations.h"

namespace {

TestSituationSpec contacts_list(DWORD tick) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}}, {LISTBOX, 0, {0, 20, 240, 300}}};
  for (long item = 0; item < 20; ++item)
    spec.areas.push_back({ITEM, 1, {0, 20 + item * 14, 240, 34 + item * 14}, u"Contact"});
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  spec.foci = {{3, {0, 34, 240, 48}, 1, 3}};
  spec.creation_tick = tick;
  return spec;
}

void BM_InstallAndFocusStages(benchmark::State& state) {
  DWORD tick = 1000;
  int64_t situations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Situation* situation = build_test_situation(contacts_list(tick += 5000)).situation;
    state.ResumeTiming();
    mark_stretch_begins();
    install_situation(situation);
    current_situation->update_focus();
    benchmark::DoNotOptimize(current_situation->chain_length);
    mark_stretch_ends();
    state.PauseTiming();
    destroy_released_test_situations();
    state.ResumeTiming();
    ++situations;
  }
  release_reader_situations();
  destroy_all_test_situations();
  state.counters["situations/s"] = benchmark::Counter(static_cast<double>(situations),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InstallAndFocusStages);

}  // namespace

BENCHMARK_MAIN();
