// The server's table of attached clients and its publication into the common block.
#include "server_clients.h"

#include <algorithm>
#include <cstdint>

#include "server_core.h"

namespace {

DWORD as_word(const void* pointer) {
  return static_cast<DWORD>(reinterpret_cast<uintptr_t>(pointer));
}

DWORD offset_of_slot(int slot) { return static_cast<DWORD>(slot * sizeof(ZYM_CLIENT)); }

void clear_server_words(ZYM_CLIENT& record) {
  record.server_channel = record.server_data = record.server_voice = 0;
  record.server_mapping = record.attach_answer = 0;
}

void write_server_words(ZYM_CLIENT& record, const ZymServerClient& held) {
  record.server_channel = as_word(held.channel);
  record.server_data = as_word(held.channel->data);
  record.server_voice = as_word(held.channel->voice);
  record.server_mapping = as_word(held.mapping);
  record.attach_answer = record.server_mapping;
  record.thread_id = held.thread_id;
  record.process_id = held.process_id;
}

}  // namespace

ZymServerClient* zym_held_client(DWORD offset) {
  if (offset % sizeof(ZYM_CLIENT) != 0 || offset / sizeof(ZYM_CLIENT) >= ZYM_MAX_CLIENTS)
    return nullptr;
  ZymServerClient& held = zym_server().clients[offset / sizeof(ZYM_CLIENT)];
  return held.channel != nullptr ? &held : nullptr;
}

ZYM_CHANNEL* zym_held_channel(DWORD offset) {
  ZymServerClient* held = zym_held_client(offset);
  return held != nullptr ? held->channel : nullptr;
}

int zym_free_client_slot() {
  for (int slot = 0; slot < ZYM_MAX_CLIENTS; ++slot)
    if (zym_server().clients[slot].channel == nullptr) return slot;
  return -1;
}

int zym_held_slot_of_thread(DWORD thread_id) {
  for (int slot = 0; slot < ZYM_MAX_CLIENTS; ++slot) {
    const ZymServerClient& held = zym_server().clients[slot];
    if (held.channel != nullptr && held.thread_id == thread_id) return slot;
  }
  return -1;
}

bool zym_holds_any_client() {
  for (const ZymServerClient& held : zym_server().clients)
    if (held.channel != nullptr) return true;
  return false;
}

void zym_hold_client(int slot, HANDLE mapping, ZYM_CHANNEL* channel, DWORD thread_id,
                     DWORD process_id) {
  ZymServerCore& core = zym_server();
  core.clients[slot] = ZymServerClient{mapping, channel, thread_id, process_id,
                                       ++core.last_attach_order};
}

void zym_forget_client(int slot) { zym_server().clients[slot] = ZymServerClient{}; }

int zym_held_slots_newest_first(int (&slots)[ZYM_MAX_CLIENTS]) {
  const ZymServerClient* table = zym_server().clients;
  int count = 0;
  for (int slot = 0; slot < ZYM_MAX_CLIENTS; ++slot)
    if (table[slot].channel != nullptr) slots[count++] = slot;
  std::sort(slots, slots + count,
            [&](int a, int b) { return table[a].attach_order > table[b].attach_order; });
  return count;
}

void zym_publish_clients(ZYM_COMMON_BLOCK* block) {
  for (int slot = 0; slot < ZYM_MAX_CLIENTS; ++slot) {
    ZYM_CLIENT& record = block->clients[slot];
    const ZymServerClient& held = zym_server().clients[slot];
    block->slot_in_use[slot] = held.channel != nullptr ? 1 : 0;
    record.next = record.previous = ZYM_NO_OFFSET;
    if (held.channel != nullptr) write_server_words(record, held);
    else clear_server_words(record);
  }
  int slots[ZYM_MAX_CLIENTS];
  int count = zym_held_slots_newest_first(slots);
  block->first_client = count > 0 ? offset_of_slot(slots[0]) : ZYM_NO_OFFSET;
  for (int i = 0; i + 1 < count; ++i) {
    block->clients[slots[i]].next = offset_of_slot(slots[i + 1]);
    block->clients[slots[i + 1]].previous = offset_of_slot(slots[i]);
  }
}
