// The common block as both sides use it: opening it, its client slots and the client list
// linked by byte offsets, and the semaphore that guards the list.
#pragma once

#include "zym_protocol.h"

// The mapping and this process's view of the common block.
struct ZymCommonBlockView {
  HANDLE mapping = nullptr;
  ZYM_COMMON_BLOCK* block = nullptr;
};

// Creates or opens the common block and maps it. The first creator zeroes it and sets the
// first-client and active-client words to ZYM_NO_OFFSET; `created_now` (optional) tells
// whether this call made it. 0, or ZYM_ERR_NOT_RUNNING.
DWORD zym_open_common_block(ZymCommonBlockView& view, bool* created_now = nullptr);
void zym_close_common_block(ZymCommonBlockView& view);

// The record at a byte offset, or null when the offset names no slot of the block.
ZYM_CLIENT* zym_record_at(ZYM_COMMON_BLOCK* block, DWORD offset);
DWORD zym_offset_of(const ZYM_COMMON_BLOCK* block, const ZYM_CLIENT* record);

// The first slot whose in-use byte is 0, or -1 when all 20 are taken.
int zym_first_free_slot(const ZYM_COMMON_BLOCK* block);
// Links the record of `slot` at the head of the client list and marks the slot in use.
void zym_link_client(ZYM_COMMON_BLOCK* block, int slot);
// Unlinks the record at `offset` and frees its slot; false when it is not in the list.
bool zym_unlink_client(ZYM_COMMON_BLOCK* block, DWORD offset);
bool zym_is_listed(ZYM_COMMON_BLOCK* block, DWORD offset);

// Walks the client list from the newest record; stops when `visit` answers true and returns
// that record. The walk never takes more steps than there are slots.
template <class Visit>
ZYM_CLIENT* zym_find_client(ZYM_COMMON_BLOCK* block, Visit visit) {
  DWORD offset = block->first_client;
  for (int step = 0; step < ZYM_MAX_CLIENTS; ++step) {
    ZYM_CLIENT* record = zym_record_at(block, offset);
    if (record == nullptr) return nullptr;
    if (visit(record)) return record;
    offset = record->next;
  }
  return nullptr;
}
ZYM_CLIENT* zym_client_of_thread(ZYM_COMMON_BLOCK* block, DWORD thread_id);
// The newest client of a process.
ZYM_CLIENT* zym_first_client_of_process(ZYM_COMMON_BLOCK* block, DWORD process_id);

// Opens (or creates) the common semaphore: initial count 1, maximum 1.
HANDLE zym_open_semaphore();

// How long a party waits for the common semaphore before it gives up; a client that died
// holding it must not freeze every other client.
constexpr DWORD ZYM_SEMAPHORE_WAIT_MS = 5000;

// Holds the common semaphore for a scope. held() is false when the wait ran out (the time-out
// is written to the debug output).
class ZymSemaphoreLock {
 public:
  explicit ZymSemaphoreLock(HANDLE semaphore);
  ~ZymSemaphoreLock() { release(); }
  ZymSemaphoreLock(const ZymSemaphoreLock&) = delete;
  ZymSemaphoreLock& operator=(const ZymSemaphoreLock&) = delete;
  bool held() const { return held_; }
  void release();
  bool acquire();

 private:
  HANDLE semaphore_;
  bool held_ = false;
};

// The channel mapping's name for a client thread.
void zym_channel_name(DWORD thread_id, WCHAR (&name)[32]);
