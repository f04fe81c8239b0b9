// Rendering a typical focus utterance, a list item with its type and state ("Inbox", "list
// item", "3 of 12", "selected", sentence ends between them), to the client library's calls.
// The library stands in as calls that only count, so that the time is the renderer's own: the
// part of the budget after the 400 ms settle wait that is spent before the server is asked.
// Reports renders per second and the appends and starts of speech one render makes.
// Each round is marked (instruction_marks.h): count_instructions.sh prices it in guest
// instructions, beside the key figures of key_to_speech_bench.
#include <windows.h>

#include <benchmark/benchmark.h>

#include "instruction_marks.h"
#include "levels.h"
#include "render.h"
#include "speech_server_link.h"
#include "spoken_history.h"
#include "utterance.h"

namespace {

int64_t appends = 0;
int64_t speaks = 0;

DWORD count_append(DWORD, const WCHAR*, DWORD, DWORD, const LONG*, DWORD) {
  ++appends;
  return 0;
}
DWORD count_speak(DWORD, DWORD, DWORD) {
  ++speaks;
  return 0;
}
DWORD nothing_speaking(DWORD, DWORD* last, DWORD* speaking) {
  *last = 0;
  *speaking = 0;
  return 0;
}

void add_part(UString& utterance, const WCHAR* text, DWORD style, DWORD mark) {
  utterance.add_chars(text, &default_style_levels[style], 0, mark, 0);
  utterance.flush();
  utterance.add_item(END_OF_PHRASE, 0);
}

void BM_RenderFocusUtterance(benchmark::State& state) {
  LevelTable levels_table;
  StyleTable styles;
  reader_level_table = &levels_table;
  reader_style_table = &styles;
  LONG live[6] = {};
  speech_link.handle = 1;
  speech_link.halted = false;
  speech_link.live_values = live;
  zym_calls.append = count_append;
  zym_calls.speak = count_speak;
  zym_calls.index = nothing_speaking;
  spoken_history.recording = false;
  appends = speaks = 0;
  for (auto _ : state) {
    mark_stretch_begins();
    UString utterance;
    add_part(utterance, u"Inbox", STYLE_TEXT, 1);
    add_part(utterance, u"list item", STYLE_CONTROLS, 2);
    add_part(utterance, u"3 of 12", STYLE_PROMPT, 3);
    add_part(utterance, u"selected", STYLE_PROMPT, 4);
    utterance.render(1);
    mark_stretch_ends();
  }
  state.counters["appends per render"] =
      benchmark::Counter(static_cast<double>(appends) / static_cast<double>(state.iterations()));
  state.counters["starts per render"] =
      benchmark::Counter(static_cast<double>(speaks) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());
  speech_link.live_values = nullptr;
  reset_zym_calls();
  reader_level_table = nullptr;
  reader_style_table = nullptr;
}
BENCHMARK(BM_RenderFocusUtterance);

}  // namespace

BENCHMARK_MAIN();
