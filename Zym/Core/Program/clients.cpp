// The server's side of the client list: attach, detach, new channels for the records of an
// earlier server, records of ended processes, and notifications to every client.
#include "zym_program.h"

#include <tlhelp32.h>

#include <cstdint>

#include "debug_print.h"

namespace {

DWORD as_word(const void* pointer) {
  return static_cast<DWORD>(reinterpret_cast<uintptr_t>(pointer));
}

// Creates and maps the channel of the record's thread and sets the server's words of the
// record; false when the channel cannot be made.
bool open_server_channel(ZYM_CLIENT& record) {
  WCHAR name[32];
  zym_channel_name(record.thread_id, name);
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(ZYM_CHANNEL), name);
  if (mapping == nullptr) return false;
  auto* channel = static_cast<ZYM_CHANNEL*>(
      MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ZYM_CHANNEL)));
  if (channel == nullptr) {
    CloseHandle(mapping);
    return false;
  }
  record.server_channel = as_word(channel);
  record.server_data = as_word(channel->data);
  record.server_voice = as_word(channel->voice);
  record.server_mapping = as_word(mapping);
  record.attach_answer = record.server_mapping;
  record.reserved1 = 0;
  return true;
}

void close_server_channel(ZYM_CLIENT& record) {
  if (record.server_channel != 0)
    UnmapViewOfFile(reinterpret_cast<void*>(static_cast<uintptr_t>(record.server_channel)));
  if (record.server_mapping != 0)
    CloseHandle(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(record.server_mapping)));
  record.server_channel = record.server_data = record.server_voice = 0;
  record.server_mapping = 0;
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

void detach_record(ZYM_COMMON_BLOCK* block, ZYM_CLIENT* record) {
  close_server_channel(*record);
  zym_unlink_client(block, zym_offset_of(block, record));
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
  if (zym_first_free_slot(block) < 0) zym_detach_dead_clients();
  ZymSemaphoreLock lock(server.semaphore);
  if (!lock.held()) return 0;
  int slot = zym_first_free_slot(block);
  if (slot < 0 || zym_client_of_thread(block, thread_id) != nullptr) {
    zym_debug_print(u"Attachement failed\n");
    return 0;
  }
  ZYM_CLIENT& record = block->clients[slot];
  record = ZYM_CLIENT{};
  record.thread_id = thread_id;
  record.process_id = process_id;
  if (!open_server_channel(record)) {
    record = ZYM_CLIENT{};
    zym_debug_print(u"Attachement failed\n");
    return 0;
  }
  zym_link_client(block, slot);
  zym_debug_print(u"Client Attached\n");
  return static_cast<LRESULT>(record.attach_answer);
}

void zym_detach(DWORD offset) {
  zym_debug_print(u"Detach32 Request...\n");
  ZymServer& server = zym_program();
  ZymSemaphoreLock lock(server.semaphore);
  if (!lock.held() || !zym_is_listed(server.common.block, offset)) return;
  detach_record(server.common.block, zym_record_at(server.common.block, offset));
  zym_debug_print(u"Client Detatched\n");
}

void zym_reset_found_clients() {
  ZymServer& server = zym_program();
  ZYM_COMMON_BLOCK* block = server.common.block;
  ZymSemaphoreLock lock(server.semaphore);
  if (!lock.held()) {
    zym_debug_print(u"resetting clients skipped: semaphore not free\n");
    return;
  }
  // The walk collects first: a record without a channel leaves the list.
  ZYM_CLIENT* found[ZYM_MAX_CLIENTS] = {};
  int count = 0;
  zym_find_client(block, [&](ZYM_CLIENT* record) {
    found[count++] = record;
    return false;
  });
  for (int i = 0; i < count; ++i) {
    ZYM_CLIENT* record = found[i];
    record->server_channel = record->server_mapping = 0;
    if (!open_server_channel(*record)) zym_unlink_client(block, zym_offset_of(block, record));
  }
}

int zym_detach_dead_clients() {
  ZymServer& server = zym_program();
  ZYM_COMMON_BLOCK* block = server.common.block;
  ZymSemaphoreLock lock(server.semaphore);
  if (!lock.held()) return 0;
  int detached = 0;
  while (ZYM_CLIENT* dead = zym_find_client(
             block, [](ZYM_CLIENT* record) { return process_has_ended(record->process_id); })) {
    zym_debug_print(u"Client of ended process %08X detached\n", dead->process_id);
    detach_record(block, dead);
    ++detached;
  }
  return detached;
}

bool zym_any_client_attached() {
  ZymServer& server = zym_program();
  return server.common.block->first_client != ZYM_NO_OFFSET;
}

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
    zym_find_client(server.common.block, [&](ZYM_CLIENT* record) {
      windows[count] = record->window;
      messages[count] = record->message;
      ++count;
      return false;
    });
  }
  for (int i = 0; i < count; ++i)
    if (windows[i] != nullptr) PostMessageW(windows[i], messages[i], code, lparam);
}
