// Synthesis speed of the speech engine (eci.dll over espeak-ng) on a typical sentence, at both
// sample rates, as a real-time factor: seconds spent synthesising per second of speech (below
// 1 is faster than speech). The host clock is virtual, so playback never advances by itself.
#include <windows.h>

#include <host/audio_output.h>
#include <outside_speech_engine.h>
#include <testing/device_root_fixture.h>

#include "kernel/internal/clock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr char sentence[] =
    "You have three new messages; the first is from Clara Dunn, received today at 10:42.";

struct Engine {
  decltype(&eciNew) create = nullptr;
  decltype(&eciDelete) destroy = nullptr;
  decltype(&eciSetParam) set_param = nullptr;
  decltype(&eciAddText) add_text = nullptr;
  decltype(&eciSynthesize) synthesize = nullptr;
  decltype(&eciSpeaking) speaking = nullptr;
  decltype(&eciStop) stop = nullptr;
};
Engine engine;

template <typename Function>
bool bind(HMODULE library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddressA(library, name)));
  return function != nullptr;
}

bool bind_engine(HMODULE library) {
  return bind(library, "eciNew", engine.create) && bind(library, "eciDelete", engine.destroy) &&
         bind(library, "eciSetParam", engine.set_param) &&
         bind(library, "eciAddText", engine.add_text) &&
         bind(library, "eciSynthesize", engine.synthesize) &&
         bind(library, "eciSpeaking", engine.speaking) && bind(library, "eciStop", engine.stop);
}

// Seconds of speech in the sentence: synthesised once and played to the end at once.
double speech_seconds(EciHandle instance) {
  host::take_audio_output();
  engine.add_text(instance, sentence);
  engine.synthesize(instance);
  host::clock::advance(60 * 1000);
  engine.speaking(instance);
  double seconds = 0;
  for (const host::AudioBuffer& buffer : host::take_audio_output())
    seconds += double(buffer.samples.size()) / buffer.sample_rate;
  return seconds;
}

void synthesise_sentence(benchmark::State& state, int rate_setting) {
  EciHandle instance = engine.create();
  engine.set_param(instance, eci_param_sample_rate, rate_setting);
  double seconds = speech_seconds(instance);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    engine.add_text(instance, sentence);
    benchmark::DoNotOptimize(engine.synthesize(instance));
    engine.stop(instance);
    host::take_audio_output();
  }
  std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  state.counters["speech_seconds"] = seconds;
  if (seconds > 0 && state.iterations() > 0)
    state.counters["real_time_factor"] = spent.count() / (seconds * double(state.iterations()));
  engine.destroy(instance);
}

void BM_SentenceAt11025Hz(benchmark::State& state) { synthesise_sentence(state, 1); }
void BM_SentenceAt8000Hz(benchmark::State& state) { synthesise_sentence(state, 0); }
BENCHMARK(BM_SentenceAt11025Hz)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SentenceAt8000Hz)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  host::testing::TemporaryDeviceRoot root("eci_bench");
  if (!root.install("eci.dll")) {
    std::fprintf(stderr, "eci.dll is not built\n");
    return 1;
  }
  host::keep_played_audio(true);
  HMODULE library = LoadLibraryW(u"\\Windows\\eci.dll");
  if (library == nullptr || !bind_engine(library)) {
    std::fprintf(stderr, "eci.dll cannot be loaded and bound\n");
    return 1;
  }
  host::clock::use_virtual(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  host::clock::use_virtual(false);
  FreeLibrary(library);
  return 0;
}
