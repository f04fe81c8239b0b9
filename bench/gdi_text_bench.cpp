// A screen of text (20 lines) drawn through the graphics engine, with the display driver's
// table as the engine leaves it and with a recording filter in it (every call's arguments kept,
// then the driver's own entry called). Prints the ratio of the two at the end.
#include <windows.h>

#include <host/device_root.h>
#include <host/graphics_process.h>
#include <host/registry_store.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The filter: keeps the arguments of each blit and escape, then calls the driver.
struct Recorded {
  int slot;
  RECTL rect;
  ROP4 rop4;
  ULONG code;
};
std::vector<Recorded> records;
DRVENABLEDATA original{};

BOOL record_bit_blt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                    XLATEOBJ* xlate, RECTL* rect, POINTL* from, POINTL* mask_at, BRUSHOBJ* brush,
                    POINTL* brush_at, ROP4 rop4) {
  BOOL result = original.DrvBitBlt(target, source, mask, clip, xlate, rect, from, mask_at, brush,
                                   brush_at, rop4);
  records.push_back(Recorded{DRV_SLOT_BIT_BLT, *rect, rop4, 0});
  return result;
}

ULONG record_escape(DHPDEV device, SURFOBJ* surface, ULONG code, ULONG in_size, PVOID in,
                    ULONG out_size, PVOID out) {
  ULONG result = original.DrvEscape(device, surface, code, in_size, in, out_size, out);
  records.push_back(Recorded{DRV_SLOT_ESCAPE, {}, 0, code});
  return result;
}

void install_filter(bool on) {
  auto* table = const_cast<DRVENABLEDATA*>(host::display_driver_table());
  if (on) {
    std::memcpy(&original, table, sizeof(original));
    table->DrvBitBlt = record_bit_blt;
    table->DrvEscape = record_escape;
  } else {
    std::memcpy(table, &original, sizeof(original));
  }
}

void draw_screen_of_text(benchmark::State& state, bool filtered) {
  if (filtered) install_filter(true);
  HDC screen = GetDC(nullptr);
  SetBkMode(screen, OPAQUE);
  static const char16_t line[] = u"The quick brown fox jumps over 13 lazy dogs.";
  const UINT length = static_cast<UINT>(std::char_traits<char16_t>::length(line));
  for (auto _ : state) {
    for (int y = 0; y < 20; ++y)
      benchmark::DoNotOptimize(ExtTextOutW(screen, 2, y * 16, 0, nullptr, line, length, nullptr));
    records.clear();
  }
  state.SetItemsProcessed(state.iterations() * 20);
  ReleaseDC(nullptr, screen);
  if (filtered) install_filter(false);
}

void BM_ScreenOfText(benchmark::State& state) { draw_screen_of_text(state, false); }
void BM_ScreenOfTextThroughARecordingFilter(benchmark::State& state) {
  draw_screen_of_text(state, true);
}
BENCHMARK(BM_ScreenOfText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenOfTextThroughARecordingFilter)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

fs::path prepare_device_root() {
  fs::path root = fs::temp_directory_path() / ("gdi_bench_" + std::to_string(getpid()));
  fs::create_directories(root / "Windows");
  fs::copy_file(fs::path(PHONE_BIN_DIR) / "host_display.dll", root / "Windows" / "host_display.dll",
                fs::copy_options::overwrite_existing);
  host::set_device_root(root.string());
  host::registry_seed("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n\"Display\"=\"host_display.dll\"\n");
  return root;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path root = prepare_device_root();
  if (!host::start_graphics_process()) {
    std::fprintf(stderr, "the graphics process did not start (error %lu)\n", GetLastError());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double plain = reporter.times["BM_ScreenOfText"];
  double filtered = reporter.times["BM_ScreenOfTextThroughARecordingFilter"];
  if (plain > 0 && filtered > 0)
    std::printf("recording filter / plain driver: %.2f\n", filtered / plain);
  host::stop_graphics_process();
  fs::remove_all(root);
  return 0;
}
