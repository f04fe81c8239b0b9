// libFuzzer target of the page channel's two readers of the shared block. Byte 0 chooses:
//  even: the rest is a block as any program may leave it (bit 1 forces the status word to 0,
//        bit 2 makes the page busy); the page server dispatches it, and what it leaves must be
//        one well-formed reply chunk (or the block untouched when it held no request);
//  odd:  the rest is a sequence of chunks, each a 24-byte header and as many data bytes as its
//        chunk length says (what the input holds of them); the client's collection takes them
//        for client 0x100 and command 9 until a reply is complete, which must fit its total.
// Reply buffers come from malloc here (tools/fuzz/malloc_allocation.cpp), where the sanitizer
// sees their bounds. Built
// by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "page_client.h"
#include "page_server.h"
#include "qvl_mem.h"

namespace {

constexpr DWORD CLIENT_ID = 0x100;
constexpr DWORD COMMAND = 9;

struct FuzzStatus : PageStatusSource {
  bool busy = false;
  bool is_busy() override { return busy; }
  bool is_compatible_page() override { return false; }
  DWORD ready_state() override { return 4; }
};

FuzzStatus status;
PageServer* server = nullptr;
PAGE_BLOCK* block = nullptr;

void check(bool condition) {
  if (!condition) abort();
}

void dispatch_block(const uint8_t* data, size_t size, uint8_t mode) {
  memset(block, 0, sizeof(PAGE_BLOCK));
  memcpy(block, data, size < sizeof(PAGE_BLOCK) ? size : sizeof(PAGE_BLOCK));
  if (mode & 2) block->status = 0;
  status.busy = (mode & 4) != 0;
  PAGE_BLOCK before;
  memcpy(&before, block, sizeof(before));
  server->dispatch();
  if (before.status != 0) {
    check(memcmp(&before, block, sizeof(before)) == 0);
    return;
  }
  check(block->client_id == before.client_id && block->command == before.command);
  check(block->last_chunk == 1);
  check(block->status == PAGE_STATUS_DONE || block->status == PAGE_STATUS_REFUSED);
  check(block->total_length == block->chunk_length && block->chunk_length <= 4);
  if (block->status == PAGE_STATUS_REFUSED) check(block->total_length == 0);
  for (DWORD i = block->chunk_length; i < PAGE_CHUNK_SIZE; ++i) check(block->data[i] == 0);
  // Registrations of random ids stay few.
  if (server->clients().size() > 256)
    for (const auto& client : server->clients()) server->unregister_client(client.first);
}

void collect_chunks(const uint8_t* data, size_t size) {
  ReplyCollector collector(CLIENT_ID, COMMAND);
  size_t offset = 0;
  while (size - offset >= 24) {
    PAGE_BLOCK chunk{};
    memcpy(&chunk, data + offset, 24);
    offset += 24;
    size_t bytes = chunk.chunk_length < PAGE_CHUNK_SIZE ? chunk.chunk_length : PAGE_CHUNK_SIZE;
    if (bytes > size - offset) bytes = size - offset;
    memcpy(chunk.data, data + offset, bytes);
    offset += bytes;
    ReplyCollector::Outcome outcome = collector.take(chunk);
    if (outcome == ReplyCollector::OUT_OF_MEMORY) return;
    if (outcome != ReplyCollector::COMPLETE) continue;
    PAGE_REPLY reply = collector.hand_over();
    check(reply.length <= PAGE_REPLY_LIMIT);
    check(reply.status == PAGE_STATUS_DONE || reply.status == PAGE_STATUS_REFUSED);
    check((reply.data == nullptr) == (reply.length == 0));
    unsigned sum = 0;
    for (DWORD i = 0; i < reply.length; ++i) sum += reply.data[i];
    qvl_delete(reply.data);
    check(sum <= 255u * PAGE_REPLY_LIMIT);
    return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  server = new PageServer;
  // Started for its block, then its thread is stopped: this target dispatches itself.
  if (!server->start(&status)) abort();
  server->stop();
  HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, PAGE_BLOCK_NAME);
  block = static_cast<PAGE_BLOCK*>(
      MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, PAGE_BLOCK_SIZE));
  if (block == nullptr) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if ((data[0] & 1) == 0) dispatch_block(data + 1, size - 1, data[0]);
  else collect_chunks(data + 1, size - 1);
  return 0;
}
