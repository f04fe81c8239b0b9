// libFuzzer target of the speech server's window requests from clients: attach, detach and
// configuration, with the common block that every client may write. The input is a sequence
// of steps, each an opening byte and its words:
//   0  write into the common block: a 16-bit offset, a length byte, that many bytes
//   1  attach: the calling thread and process, or (bit 3 of the opening byte) words of its own
//   2  detach: an offset word
//   3  configuration: a code byte and an lparam word (the dialog is left out)
//   4  detach the clients of ended processes; 5 give the listed records new channels;
//   6  notify every client
// After each input every client the server holds is detached through the window, which must
// leave the server holding nothing (else the target stops: a channel the server would keep
// open), and the block is made fresh again.
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "testing/device_root_fixture.h"
#include "zym_program.h"

namespace {

host::testing::TemporaryDeviceRoot* root = nullptr;
std::vector<BYTE> fresh_block;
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
      break;
    case 2: request(WM_ZYM_DETACH, 0, static_cast<LPARAM>(input.word())); break;
    case 3: configuration(input); break;
    case 4: zym_detach_dead_clients(); break;
    case 5: zym_reset_found_clients(); break;
    default: NotifyAllClients(input.byte(), 0); break;
  }
}

// Detaches every client the server holds, then puts the block back as it was at the start.
void make_block_fresh() {
  for (int slot = 0; slot < ZYM_MAX_CLIENTS; ++slot)
    if (zym_server().clients[slot].channel != nullptr)
      request(WM_ZYM_DETACH, 0, static_cast<LPARAM>(slot * sizeof(ZYM_CLIENT)));
  if (zym_any_client_attached()) abort();
  ZYM_COMMON_BLOCK* block = zym_program().common.block;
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
