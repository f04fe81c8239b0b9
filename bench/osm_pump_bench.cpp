// The off-screen model's record pump on a recorded stream: the display interceptor, loaded into
// the graphics process, records a busy screen (a small list screen drawn and partly redrawn by
// an application, over and over); the blocks fetched through the model's escapes are kept and
// applied again to a fresh model in each round. Reports records applied per second.
#include <windows.h>

#include <benchmark/benchmark.h>
#include <host/graphics_process.h>
#include <testing/program_runner.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "model_buffers.h"
#include "model_link.h"
#include "model_root.h"
#include "osm_handler.h"
#include "phone_display.h"
#include "pump_state.h"
#include "testing/device_root_fixture.h"

namespace {

constexpr int SCREENS_DRAWN = 100;

struct Block {
  std::vector<uint8_t> records;
  uint32_t count;
};

std::vector<Block> recorded;
int recorded_records = 0;

DWORD run_program(const char16_t* arguments) {
  return host::testing::run_program_to_end(u"\\Windows\\small_screen_app.exe", arguments);
}

// Fetches every waiting block and keeps it, applying nothing.
void record_waiting_blocks() {
  for (int fetches = 0; fetches < 256; ++fetches) {
    osm_struct->records_pending = 0;
    get_osm_messages(0, GetCurrentThread());
    if (osm_struct->records_pending == 0 && osm_fetch_buffer->more == 0) break;
    const uint8_t* start = osm_fetch_buffer->records;
    recorded.push_back(Block{std::vector<uint8_t>(start, start + osm_fetch_buffer->bytes),
                             osm_struct->records_pending});
    recorded_records += osm_struct->records_pending;
    if (osm_fetch_buffer->more == 0) break;
  }
  osm_struct->records_pending = 0;
}

// Records the stream; false when the phone could not be set up.
bool record_busy_screen(host::testing::TemporaryDeviceRoot& root) {
  if (!start_phone_display(root) || !load_interceptor_and_open_link()) return false;
  record_waiting_blocks();
  for (int i = 0; i < SCREENS_DRAWN; ++i) {
    run_program(i % 2 == 0 ? u"" : u"redraw");
    record_waiting_blocks();
  }
  osm_close();
  return recorded_records > 0;
}

void BM_ApplyRecordedStream(benchmark::State& state) {
  int64_t applied = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Close_model();
    Init_model();
    osm_init(0, 0, 0);
    state.ResumeTiming();
    for (const Block& block : recorded) {
      memcpy(osm_fetch_buffer->records, block.records.data(), block.records.size());
      osm_fetch_buffer->bytes = static_cast<uint32_t>(block.records.size());
      osm_fetch_buffer->count = block.count;
      osm_struct->records_pending = static_cast<uint16_t>(block.count);
      pump.read_offset = 0;
      uint16_t before = osm_record_counter();
      handle_osm_messages(0, nullptr, nullptr);
      applied += static_cast<uint16_t>(osm_record_counter() - before);
    }
  }
  state.counters["records_per_second"] =
      benchmark::Counter(static_cast<double>(applied), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ApplyRecordedStream)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  host::testing::TemporaryDeviceRoot root("osm_pump_bench");
  if (!record_busy_screen(root)) {
    fprintf(stderr, "the busy screen could not be recorded\n");
    return 1;
  }
  printf("recorded %d records in %zu blocks\n", recorded_records, recorded.size());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  osm_close_buffers();
  host::stop_graphics_process();
  return 0;
}
