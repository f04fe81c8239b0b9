// The blocks the running reader holds: those of the shared heap (qvl_mem) and of the fixed-size
// pools of the reader, the situation library and the off-screen model, read inside the reader's
// process through each library's export.
#pragma once

#include <windows.h>

#include <string>

#include "reader_process_call.h"

namespace phone_test {

struct LiveBlocks {
  DWORD heap = 0;
  DWORD reader_pools = 0;
  DWORD situation_pools = 0;
  DWORD model_pools = 0;
  bool found = false;  // every export was there

  bool operator==(const LiveBlocks&) const = default;
};

inline std::string describe(const LiveBlocks& blocks) {
  return "heap " + std::to_string(blocks.heap) + ", reader pools " + std::to_string(blocks.reader_pools) +
         ", situation pools " + std::to_string(blocks.situation_pools) + ", model pools " +
         std::to_string(blocks.model_pools);
}

inline void PrintTo(const LiveBlocks& blocks, std::ostream* out) { *out << describe(blocks); }

// Runs in the reader's process: reads one count through the module's export; false when it
// is missing.
inline bool read_count(const WCHAR* module, const char* name, DWORD& count) {
  using CountExport = DWORD (*)();
  auto read = reinterpret_cast<CountExport>(
      reinterpret_cast<void*>(GetProcAddressA(GetModuleHandleW(module), name)));
  if (read == nullptr) return false;
  count = read();
  return true;
}

inline DWORD live_blocks_in_reader_process(PVOID argument, PVOID, PVOID, PVOID) {
  auto* blocks = static_cast<LiveBlocks*>(argument);
  blocks->found = read_count(u"qvl_mem.dll", "qvl_blocks_in_use", blocks->heap) &&
                  read_count(nullptr, "sayro_pool_blocks_in_use", blocks->reader_pools) &&
                  read_count(u"qvl_sit.dll", "qvl_sit_pool_blocks_in_use", blocks->situation_pools) &&
                  read_count(u"qvl_osm.dll", "osm_pool_blocks_in_use", blocks->model_pools);
  return 1;
}

// The running reader's live blocks; a test failure when an export is missing.
inline LiveBlocks reader_live_blocks() {
  LiveBlocks blocks;
  HANDLE reader = open_reader_process();
  EXPECT_NE(reader, nullptr) << "the reader's process";
  if (reader == nullptr) return blocks;
  call_in(reader, live_blocks_in_reader_process, &blocks);
  CloseHandle(reader);
  EXPECT_TRUE(blocks.found) << "an export of the live-block counts is missing";
  return blocks;
}

}  // namespace phone_test
