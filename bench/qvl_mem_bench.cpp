// The shared heap against glibc's malloc and free on the same single-threaded traffic: a ring
// of live blocks of mixed sizes up to 252 bytes, one release and one allocation per step.
// Prints the heap's time per step as a ratio of malloc's.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <string>

#include "qvl_mem.h"

namespace {

constexpr int LIVE_BLOCKS = 1024;
constexpr int SIZE_PATTERN = 4096;

struct Traffic {
  unsigned sizes[SIZE_PATTERN];
  Traffic() {
    unsigned state = 12345;
    for (unsigned& size : sizes) {
      state = state * 1103515245u + 12345u;
      size = 1 + (state >> 16) % 252;
    }
  }
};
const Traffic traffic;

template <void* (*allocate)(unsigned), void (*release)(void*)>
void run_traffic(benchmark::State& state) {
  void* live[LIVE_BLOCKS] = {};
  int step = 0;
  for (auto _ : state) {
    int slot = step % LIVE_BLOCKS;
    release(live[slot]);
    live[slot] = allocate(traffic.sizes[step % SIZE_PATTERN]);
    benchmark::DoNotOptimize(live[slot]);
    ++step;
  }
  for (void*& block : live) release(block);
}

void* glibc_allocate(unsigned size) { return malloc(size); }
void glibc_release(void* pointer) { free(pointer); }

void BM_QvlNewDelete(benchmark::State& state) { run_traffic<qvl_new, qvl_delete>(state); }
void BM_MallocFree(benchmark::State& state) { run_traffic<glibc_allocate, glibc_release>(state); }
BENCHMARK(BM_QvlNewDelete);
BENCHMARK(BM_MallocFree);

// Shows the usual table and keeps each benchmark's time per step for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  newdel_memory_heap_startup();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  newdel_memory_heap_cleanup();
  auto heap = reporter.times.find("BM_QvlNewDelete");
  auto glibc = reporter.times.find("BM_MallocFree");
  if (heap != reporter.times.end() && glibc != reporter.times.end() && glibc->second > 0)
    printf("qvl_new/qvl_delete time per step / malloc/free: %.2f\n", heap->second / glibc->second);
  benchmark::Shutdown();
  return 0;
}
