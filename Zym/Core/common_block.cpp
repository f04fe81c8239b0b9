// The common block: opening, slots, the client list by offsets, and the common semaphore.
#include "common_block.h"

#include "debug_print.h"

#include <cstring>

DWORD zym_strip_data_size(DWORD kind, DWORD width) {
  switch (kind) {
    case ZYM_STRIP_MAIN_CELLS:
    case ZYM_STRIP_STATUS_CELLS:
    case ZYM_STRIP_OTHER_CELLS:
      return width * 2;
    case ZYM_STRIP_KEYS:
      return (width + 7) / 8;
    case ZYM_STRIP_OTHER_INPUT:
      return 12;
    default:
      return 0;
  }
}

DWORD zym_open_common_block(ZymCommonBlockView& view, bool* created_now) {
  view.mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                    sizeof(ZYM_COMMON_BLOCK), ZYM_SHARE_NAME);
  if (view.mapping == nullptr) return ZYM_ERR_NOT_RUNNING;
  bool created = GetLastError() != ERROR_ALREADY_EXISTS;
  if (created_now != nullptr) *created_now = created;
  view.block = static_cast<ZYM_COMMON_BLOCK*>(
      MapViewOfFile(view.mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ZYM_COMMON_BLOCK)));
  if (view.block == nullptr) {
    CloseHandle(view.mapping);
    view.mapping = nullptr;
    return ZYM_ERR_NOT_RUNNING;
  }
  if (created) {
    memset(view.block, 0, sizeof(ZYM_COMMON_BLOCK));
    view.block->first_client = ZYM_NO_OFFSET;
    view.block->active_client = ZYM_NO_OFFSET;
  }
  return ZYM_OK;
}

void zym_close_common_block(ZymCommonBlockView& view) {
  if (view.block != nullptr) UnmapViewOfFile(view.block);
  if (view.mapping != nullptr) CloseHandle(view.mapping);
  view = ZymCommonBlockView{};
}

ZYM_CLIENT* zym_record_at(ZYM_COMMON_BLOCK* block, DWORD offset) {
  if (offset % sizeof(ZYM_CLIENT) != 0 || offset / sizeof(ZYM_CLIENT) >= ZYM_MAX_CLIENTS)
    return nullptr;
  return &block->clients[offset / sizeof(ZYM_CLIENT)];
}

DWORD zym_offset_of(const ZYM_COMMON_BLOCK* block, const ZYM_CLIENT* record) {
  if (record == nullptr) return ZYM_NO_OFFSET;
  return static_cast<DWORD>(reinterpret_cast<const BYTE*>(record) -
                            reinterpret_cast<const BYTE*>(block));
}

int zym_first_free_slot(const ZYM_COMMON_BLOCK* block) {
  for (int slot = 0; slot < ZYM_MAX_CLIENTS; ++slot)
    if (block->slot_in_use[slot] == 0) return slot;
  return -1;
}

void zym_link_client(ZYM_COMMON_BLOCK* block, int slot) {
  ZYM_CLIENT& record = block->clients[slot];
  DWORD offset = zym_offset_of(block, &record);
  record.next = block->first_client;
  record.previous = ZYM_NO_OFFSET;
  if (ZYM_CLIENT* old_first = zym_record_at(block, block->first_client)) old_first->previous = offset;
  block->first_client = offset;
  block->slot_in_use[slot] = 1;
}

bool zym_is_listed(ZYM_COMMON_BLOCK* block, DWORD offset) {
  return zym_find_client(block, [&](ZYM_CLIENT* record) {
           return zym_offset_of(block, record) == offset;
         }) != nullptr;
}

bool zym_unlink_client(ZYM_COMMON_BLOCK* block, DWORD offset) {
  if (!zym_is_listed(block, offset)) return false;
  ZYM_CLIENT* record = zym_record_at(block, offset);
  if (ZYM_CLIENT* previous = zym_record_at(block, record->previous)) previous->next = record->next;
  if (ZYM_CLIENT* next = zym_record_at(block, record->next)) next->previous = record->previous;
  if (block->first_client == offset) block->first_client = record->next;
  record->next = ZYM_NO_OFFSET;
  record->previous = ZYM_NO_OFFSET;
  block->slot_in_use[offset / sizeof(ZYM_CLIENT)] = 0;
  return true;
}

ZYM_CLIENT* zym_client_of_thread(ZYM_COMMON_BLOCK* block, DWORD thread_id) {
  return zym_find_client(block, [&](ZYM_CLIENT* record) { return record->thread_id == thread_id; });
}

ZYM_CLIENT* zym_first_client_of_process(ZYM_COMMON_BLOCK* block, DWORD process_id) {
  return zym_find_client(block, [&](ZYM_CLIENT* record) { return record->process_id == process_id; });
}

HANDLE zym_open_semaphore() { return CreateSemaphoreW(nullptr, 1, 1, ZYM_SEMAPHORE_NAME); }

ZymSemaphoreLock::ZymSemaphoreLock(HANDLE semaphore) : semaphore_(semaphore) { acquire(); }

bool ZymSemaphoreLock::acquire() {
  if (held_) return true;
  if (semaphore_ == nullptr) return false;
  DWORD wait = WaitForSingleObject(semaphore_, ZYM_SEMAPHORE_WAIT_MS);
  held_ = wait == WAIT_OBJECT_0;
  if (!held_) zym_debug_print(u"ZYM: common semaphore not free after %u ms\n", ZYM_SEMAPHORE_WAIT_MS);
  return held_;
}

void ZymSemaphoreLock::release() {
  if (!held_) return;
  ReleaseSemaphore(semaphore_, 1, nullptr);
  held_ = false;
}

void zym_channel_name(DWORD thread_id, WCHAR (&name)[32]) {
  swprintf(name, ZYM_CHANNEL_NAME_FORMAT, static_cast<unsigned>(thread_id));
}
