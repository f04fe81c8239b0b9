// libFuzzer target of the speech server's window requests from clients: attach, detach and
// configuration, with the common block that every client may write. The input is a sequence
// of steps, each an opening byte and its words:
//   0  write into the common block: a 16-bit offset, a length byte, that many bytes
//   1  attach: the calling thread and process, or (bit 3 of the opening byte) words of its own
//   2  detach: an offset word
//   3  configuration: a code byte and an lparam word (the dialog is left out)
//   4  detach the clients of ended processes; 5 give the listed records new channels;
//   6  notify every client
// After each input the listed clients are detached, the channels the server made for records
// that left the list (a forged list, new channels over old ones) are closed, and the block is
// made fresh again.
// Built by tools/fuzz_readers.sh, not by CMake.
// FIXME: after some 50,000 inputs of several steps (natively) the target runs out of address
// space, while single steps repeated do not: channels that the cleanup here misses, or a leak
// of the server's; not yet found which.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <set>
#include <utility>
#include <vector>

#include "testing/device_root_fixture.h"
#include "zym_program.h"

namespace {

host::testing::TemporaryDeviceRoot* root = nullptr;
std::vector<BYTE> fresh_block;
// The channels (mapping, view) that the server made during the input.
std::set<std::pair<DWORD, DWORD>> channels_made;

void note_channels_made() {
  for (const ZYM_CLIENT& record : zym_program().common.block->clients)
    if (record.server_mapping != 0) channels_made.insert({record.server_mapping, record.server_channel});
}

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool has(size_t count) const { return size - at >= count; }
  uint8_t byte() { return has(1) ? data[at++] : 0; }
  DWORD word() {
    DWORD value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<DWORD>(byte()) << (8 * i);
    return value;
  }
};

LRESULT request(UINT message, WPARAM wparam, LPARAM lparam) {
  return zym_server_window_proc(nullptr, message, wparam, lparam);
}

void write_into_block(Reader& input) {
  BYTE* block = reinterpret_cast<BYTE*>(zym_program().common.block);
  size_t offset = (input.byte() | (input.byte() << 8)) % sizeof(ZYM_COMMON_BLOCK);
  size_t length = input.byte();
  if (length > sizeof(ZYM_COMMON_BLOCK) - offset) length = sizeof(ZYM_COMMON_BLOCK) - offset;
  for (size_t i = 0; i < length && input.has(1); ++i) block[offset + i] = input.byte();
}

void configuration(Reader& input) {
  WPARAM code = input.byte() % 12;
  LPARAM lparam = static_cast<LPARAM>(input.word());
  if (code != ZYM_CONFIG_DIALOG) request(WM_ZYM_CONFIG, code, lparam);
}

void step(uint8_t opening, Reader& input) {
  switch (opening & 7) {
    case 0: write_into_block(input); break;
    case 1:
      if (opening & 8) {
        DWORD thread = input.word();
        request(WM_ZYM_ATTACH, thread, static_cast<LPARAM>(input.word()));
      } else {
        request(WM_ZYM_ATTACH, GetCurrentThreadId(), static_cast<LPARAM>(GetCurrentProcessId()));
      }
      note_channels_made();
      break;
    case 2: request(WM_ZYM_DETACH, 0, static_cast<LPARAM>(input.word())); break;
    case 3: configuration(input); break;
    case 4: zym_detach_dead_clients(); break;
    case 5:
      zym_reset_found_clients();
      note_channels_made();
      break;
    default: NotifyAllClients(input.byte(), 0); break;
  }
}

// Detaches what is listed (closing the channels made), then the block as it was at the start.
void make_block_fresh() {
  ZYM_COMMON_BLOCK* block = zym_program().common.block;
  for (int i = 0; i < ZYM_MAX_CLIENTS && block->first_client != ZYM_NO_OFFSET; ++i)
    request(WM_ZYM_DETACH, 0, static_cast<LPARAM>(block->first_client));
  // Those the server closed already fail here without harm.
  for (const auto& [mapping, view] : channels_made) {
    UnmapViewOfFile(reinterpret_cast<void*>(static_cast<uintptr_t>(view)));
    CloseHandle(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(mapping)));
  }
  channels_made.clear();
  memcpy(block, fresh_block.data(), fresh_block.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  root = new host::testing::TemporaryDeviceRoot("server_requests_fuzz");
  zym_reset_program();
  ZymServer& program = zym_program();
  if (zym_open_common_block(program.common, &program.block_created) != 0) abort();
  program.semaphore = zym_open_semaphore();
  zym_server().semaphore = program.semaphore;
  if (program.semaphore == nullptr) abort();
  const BYTE* block = reinterpret_cast<const BYTE*>(program.common.block);
  fresh_block.assign(block, block + sizeof(ZYM_COMMON_BLOCK));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader input{data, size};
  for (int steps = 0; steps < 64 && input.has(1); ++steps) step(input.byte(), input);
  make_block_fresh();
  return 0;
}
