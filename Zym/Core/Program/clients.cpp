// The server's side of the client list: attach, detach, new channels for the records of an
// earlier server, records of ended processes, and notifications to every client.
#include "zym_program.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>

#include "debug_print.h"

namespace {

// Creates and maps the channel of a client thread and holds it in the server's table at
// `slot`; false when the channel cannot be made.
bool open_channel(int slot, DWORD thread_id, DWORD process_id) {
  WCHAR name[32];
  zym_channel_name(thread_id, name);
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(ZYM_CHANNEL), name);
  if (mapping == nullptr) return false;
  auto* channel = static_cast<ZYM_CHANNEL*>(
      MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ZYM_CHANNEL)));
  if (channel == nullptr) {
    CloseHandle(mapping);
    return false;
  }
  zym_hold_client(slot, mapping, channel, thread_id, process_id);
  return true;
}

// Unmaps and closes what the server itself opened for the slot, and frees the slot.
void close_channel(int slot) {
  ZymServerClient& held = zym_server().clients[slot];
  if (held.channel != nullptr) UnmapViewOfFile(held.channel);
  if (held.mapping != nullptr) CloseHandle(held.mapping);
  zym_forget_client(slot);
}

// The owner of a thread, or 0 when no such thread runs.
DWORD process_of_thread(DWORD thread_id) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  DWORD owner = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32ThreadID == thread_id) {
      owner = entry.th32OwnerProcessID;
      break;
    }
  }
  CloseToolhelp32Snapshot(snapshot);
  return owner;
}

bool process_has_ended(DWORD process_id) {
  HANDLE process = OpenProcess(0, FALSE, process_id);
  if (process == nullptr) return true;
  DWORD code = 0;
  bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  CloseHandle(process);
  return ended;
}

int slot_of(DWORD offset) { return static_cast<int>(offset / sizeof(ZYM_CLIENT)); }

// The walk of the block's list collects first: a forged list may name a record more than once.
int listed_slots_oldest_first(ZYM_COMMON_BLOCK* block, int (&slots)[ZYM_MAX_CLIENTS]) {
  int count = 0;
  zym_find_client(block, [&](ZYM_CLIENT* record) {
    slots[count++] = slot_of(zym_offset_of(block, record));
    return false;
  });
  std::reverse(slots, slots + count);
  return count;
}

}  // namespace

LRESULT zym_attach(DWORD thread_id, DWORD process_id) {
  zym_debug_print(u"Attach32 Request...\n");
  ZymServer& server = zym_program();
  ZYM_COMMON_BLOCK* block = server.common.block;
  if (process_of_thread(thread_id) != process_id || process_id == 0) {
    zym_debug_print(u"Attachement failed\n");
    return 0;
  }
  if (zym_free_client_slot() < 0) zym_detach_dead_clients();
  ZymSemaphoreLock lock(server.semaphore);
  if (!lock.held()) return 0;
  int slot = zym_free_client_slot();
  if (slot < 0 || zym_held_slot_of_thread(thread_id) >= 0) {
    zym_debug_print(u"Attachement failed\n");
    return 0;
  }
  block->clients[slot] = ZYM_CLIENT{};
  if (!open_channel(slot, thread_id, process_id)) {
    zym_debug_print(u"Attachement failed\n");
    return 0;
  }
  zym_publish_clients(block);
  zym_debug_print(u"Client Attached\n");
  return reinterpret_cast<LRESULT>(zym_server().clients[slot].mapping);
}

// Only a slot the server holds is let go, and only what the server opened for it is closed.
void zym_detach(DWORD offset) {
  zym_debug_print(u"Detach32 Request...\n");
  ZymServer& server = zym_program();
  ZymSemaphoreLock lock(server.semaphore);
  if (!lock.held() || zym_held_client(offset) == nullptr) return;
  close_channel(slot_of(offset));
  zym_publish_clients(server.common.block);
  zym_debug_print(u"Client Detatched\n");
}

// The records of an earlier server's list get channels of this server, in the list's order;
// a slot or thread that already has one is not given a second.
void zym_reset_found_clients() {
  ZymServer& server = zym_program();
  ZYM_COMMON_BLOCK* block = server.common.block;
  ZymSemaphoreLock lock(server.semaphore);
  if (!lock.held()) {
    zym_debug_print(u"resetting clients skipped: semaphore not free\n");
    return;
  }
  int slots[ZYM_MAX_CLIENTS];
  int count = listed_slots_oldest_first(block, slots);
  for (int i = 0; i < count; ++i) {
    const ZYM_CLIENT& record = block->clients[slots[i]];
    if (zym_server().clients[slots[i]].channel != nullptr ||
        zym_held_slot_of_thread(record.thread_id) >= 0)
      continue;
    open_channel(slots[i], record.thread_id, record.process_id);
  }
  zym_publish_clients(block);
}

int zym_detach_dead_clients() {
  ZymServer& server = zym_program();
  ZymSemaphoreLock lock(server.semaphore);
  if (!lock.held()) return 0;
  int detached = 0;
  for (int slot = 0; slot < ZYM_MAX_CLIENTS; ++slot) {
    const ZymServerClient& held = zym_server().clients[slot];
    if (held.channel == nullptr || !process_has_ended(held.process_id)) continue;
    zym_debug_print(u"Client of ended process %08X detached\n", held.process_id);
    close_channel(slot);
    ++detached;
  }
  if (detached > 0) zym_publish_clients(server.common.block);
  return detached;
}

bool zym_any_client_attached() { return zym_holds_any_client(); }

void NotifyAllClients(DWORD code, LPARAM lparam) {
  zym_debug_print(u"NotifyAllClients()\n");
  ZymServer& server = zym_program();
  HWND windows[ZYM_MAX_CLIENTS] = {};
  UINT messages[ZYM_MAX_CLIENTS] = {};
  int count = 0;
  {
    ZymSemaphoreLock lock(server.semaphore);
    if (!lock.held()) {
      zym_debug_print(u"NotifyAllClients skipped: semaphore not free\n");
      return;
    }
    int slots[ZYM_MAX_CLIENTS];
    count = zym_held_slots_newest_first(slots);
    for (int i = 0; i < count; ++i) {
      const ZYM_CLIENT& record = server.common.block->clients[slots[i]];
      windows[i] = record.window;
      messages[i] = record.message;
    }
  }
  for (int i = 0; i < count; ++i)
    if (windows[i] != nullptr) PostMessageW(windows[i], messages[i], code, lparam);
}
