// Arbitration between clients: the screen reader (kind 1) yields to a live foreground client;
// ordinary clients speak only while their process owns the foreground.
#include "arbitration.h"

#include "debug_print.h"

namespace {

constexpr DWORD answer_poll_ms = 10;

void post_notification(const ZYM_CLIENT& client, DWORD code) {
  PostMessageW(client.window, client.message, code, 0);
}

// Mutes every synthesiser unit from the highest number down, through the caller's channel.
void mute_all_units(const ZymCall& call) {
  DWORD count = static_cast<DWORD>(SendMessageW(call.server, WM_ZYM_CONFIG, ZYM_CONFIG_SYNTH_COUNT, 0));
  if (count > ZYM_LAST_UNIT) count = ZYM_LAST_UNIT;
  for (DWORD unit = count; unit >= ZYM_FIRST_UNIT; --unit) {
    if (call.block->synth_windows[unit] == nullptr) continue;
    zym_prepare(call, ZYM_REQ_MUTE, unit);
    zym_send(call);
  }
}

// Called with the semaphore held; releases it. A change of the active client makes the old
// one's caches stale, tells it so, and silences every synthesiser.
void make_active(const ZymCall& call, ZymSemaphoreLock& lock, ZYM_CLIENT* record) {
  ZYM_COMMON_BLOCK* block = call.block;
  DWORD offset = zym_offset_of(block, record);
  if (block->active_client == offset) {
    lock.release();
    return;
  }
  ZYM_CLIENT* old = zym_record_at(block, block->active_client);
  zym_debug_print(u"ZYM32: switch from client %x to %x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(old)),
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(record)));
  block->active_client = offset;
  if (old != nullptr) {
    for (DWORD& stale : old->stale) stale = 1;
    post_notification(*old, ZYM_NOTIFY_NOT_ACTIVE);
  }
  lock.release();
  mute_all_units(call);
}

// Asks the foreground client whether it is alive; true when it answered within the wait.
bool ask(ZYM_CLIENT* client) {
  client->responded = 0;
  post_notification(*client, ZYM_NOTIFY_ARE_YOU_THERE);
  DWORD start = GetTickCount();
  while (client->responded == 0) {
    if (GetTickCount() - start >= ZYM_ANSWER_WAIT_MS) return false;
    Sleep(answer_poll_ms);
  }
  return true;
}

DWORD foreground_process(HWND foreground) {
  DWORD process = 0;
  GetWindowThreadProcessId(foreground, &process);
  return process;
}

DWORD arbitrate_primary(const ZymCall& call, ZymSemaphoreLock& lock, DWORD foreground) {
  ZYM_COMMON_BLOCK* block = call.block;
  ZYM_CLIENT* own = call.state->own_record;
  ZYM_CLIENT* other = zym_first_client_of_process(block, foreground);
  if (foreground == GetCurrentProcessId() || other == nullptr) {
    make_active(call, lock, own);
    return ZYM_OK;
  }
  zym_find_client(block, [&](ZYM_CLIENT* record) {
    if (record != other) record->floor = 0;
    return false;
  });
  if (other->kind != ZYM_KIND_FOREGROUND && other->floor == 0) {
    lock.release();
    bool answered = ask(other);
    if (!lock.acquire()) return ZYM_ERR_NOT_RUNNING;
    other = zym_first_client_of_process(block, foreground);
    if (!answered || other == nullptr || other->floor == 0) {
      make_active(call, lock, own);
      return ZYM_OK;
    }
  }
  other->floor = 0;
  if (own->hold != 0 || zym_task_switch_visible()) {
    make_active(call, lock, own);
    return ZYM_OK;
  }
  make_active(call, lock, other);
  return ZYM_ERR_NOT_NOW;
}

}  // namespace

DWORD zym_arbitrate(const ZymCall& call) {
  ZYM_CLIENT* own = call.state->own_record;
  if (own == nullptr) return ZYM_ERR_NOT_NOW;
  if (own->kind == ZYM_KIND_UNRESTRICTED) return ZYM_OK;
  HWND foreground_window = GetForegroundWindow();
  if (foreground_window == nullptr) return ZYM_OK;
  ZymSemaphoreLock lock(call.state->semaphore);
  if (!lock.held()) return ZYM_ERR_NOT_RUNNING;
  DWORD foreground = foreground_process(foreground_window);
  if (own->kind == ZYM_KIND_PRIMARY) return arbitrate_primary(call, lock, foreground);
  if (foreground == GetCurrentProcessId() && !zym_task_switch_visible()) {
    own->floor = 1;
    make_active(call, lock, own);
    return ZYM_OK;
  }
  return ZYM_ERR_NOT_NOW;
}
