// Braille keys: the driver reports a key through the callback it got at open; the unit routes
// it to one client in the form that client's interface expects, and keeps the strip key
// events that clients fetch with request 36.
#include <cstdint>
#include <cstring>

#include "common_block.h"
#include "server_core.h"
#include "unit.h"

namespace {

constexpr DWORD CELL_KEY_EVENT_BYTES = 12;  // {position, row, state}
constexpr DWORD KEY_PRESSED = 1;

struct CellKeyEvent {
  DWORD position;
  DWORD row;
  DWORD state;
};
static_assert(sizeof(CellKeyEvent) == CELL_KEY_EVENT_BYTES);

const BYTE* event_data(DWORD value) {
  return reinterpret_cast<const BYTE*>(static_cast<uintptr_t>(value));
}

}  // namespace

void unit_key_callback(void* context, DWORD value, DWORD code) {
  if (context != nullptr) static_cast<Unit*>(context)->key_reported(value, code);
}

// Among the clients the server holds, newest first: the client of the foreground window's
// process (as the server accepted it at attach), else the first kind-1 client.
ZYM_CLIENT* Unit::key_target() const {
  ZYM_COMMON_BLOCK* block = zym_server().block;
  HWND foreground = GetForegroundWindow();
  if (block == nullptr || foreground == nullptr) return nullptr;
  DWORD process = 0;
  GetWindowThreadProcessId(foreground, &process);
  int slots[ZYM_MAX_CLIENTS];
  int count = zym_held_slots_newest_first(slots);
  for (int i = 0; i < count; ++i)
    if (zym_server().clients[slots[i]].process_id == process) return &block->clients[slots[i]];
  for (int i = 0; i < count; ++i)
    if (block->clients[slots[i]].kind == ZYM_KIND_PRIMARY) return &block->clients[slots[i]];
  return nullptr;
}

// A strip driver's key in the old form: routing keys become codes 9 to 12 with the position
// over all strips of the kind, the key strip's mask code 8. False: not passed on.
bool Unit::old_key_notification(DWORD value, DWORD& code, DWORD& lparam) const {
  const STRIP_DESCRIPTION* strip = strip_named(code);
  if (strip == nullptr || value == 0) return false;
  if (strip->kind == ZYM_STRIP_KEYS) {
    DWORD mask = 0;
    DWORD bytes = strip->width < 32 ? (strip->width + 7) / 8 : sizeof(DWORD);
    memcpy(&mask, event_data(value), bytes);
    if (mask == 0) return false;
    code = ZYM_NOTIFY_KEYS;
    lparam = mask;
    return true;
  }
  bool main = strip->kind == ZYM_STRIP_MAIN_CELLS;
  if (!main && strip->kind != ZYM_STRIP_STATUS_CELLS) return false;
  CellKeyEvent event;
  memcpy(&event, event_data(value), sizeof(event));
  if (event.state != KEY_PRESSED || event.row > 1) return false;
  if (event.position >= strip->width) return false;
  DWORD position = event.position;
  for (const STRIP_DESCRIPTION* earlier = strips_; earlier < strip; ++earlier)
    if (earlier->kind == strip->kind) position += earlier->width;
  if (event.row == 0)
    code = main ? ZYM_NOTIFY_ROUTING : ZYM_NOTIFY_STATUS_ROUTING;
  else
    code = main ? ZYM_NOTIFY_AUX_ROUTING : ZYM_NOTIFY_AUX_STATUS_ROUTING;
  lparam = position;
  return true;
}

// A key as a strip event. From an old driver: the key mask on the key strip, or a routing
// position over all lines split into its line's strip; from a strip driver: the strip's data.
bool Unit::strip_key_event(DWORD value, DWORD code, UnitKeyEvent& event) const {
  event = {};
  if (driver_interface_ == 1) {
    const BRAILLE_DESCRIPTION& old = braille_description_;
    if (code == ZYM_NOTIFY_KEYS) {
      if (key_strip_ < 0) return false;
      event.strip = static_cast<DWORD>(key_strip_);
      event.length = sizeof(DWORD);
      memcpy(event.data, &value, sizeof(DWORD));
      return true;
    }
    if (code < ZYM_NOTIFY_ROUTING || code > ZYM_NOTIFY_AUX_STATUS_ROUTING) return false;
    bool status = code == ZYM_NOTIFY_STATUS_ROUTING || code == ZYM_NOTIFY_AUX_STATUS_ROUTING;
    DWORD base = status ? old.status_cells : old.cells;
    if (base == 0) return false;
    event.strip = value / base + (status ? old.lines : 0);
    if (strip_named(event.strip) == nullptr) return false;
    CellKeyEvent cell = {value % base, code >= ZYM_NOTIFY_AUX_ROUTING ? 1u : 0u, KEY_PRESSED};
    event.length = CELL_KEY_EVENT_BYTES;
    memcpy(event.data, &cell, sizeof(cell));
    return true;
  }
  const STRIP_DESCRIPTION* strip = strip_named(code);
  if (strip == nullptr || value == 0) return false;
  event.strip = code;
  event.length = strip->kind == ZYM_STRIP_KEYS ? (strip->width + 7) / 8 : CELL_KEY_EVENT_BYTES;
  if (event.length > UNIT_KEY_EVENT_BYTES) event.length = UNIT_KEY_EVENT_BYTES;
  memcpy(event.data, event_data(value), event.length);
  return true;
}

// Queues the event first; a full queue drops its oldest. Answers the event's handle.
DWORD Unit::queue_key_event(const UnitKeyEvent& event) {
  int kept = key_event_count_ < UNIT_KEY_EVENT_LIMIT ? key_event_count_ : UNIT_KEY_EVENT_LIMIT - 1;
  memmove(&key_events_[1], &key_events_[0], sizeof(UnitKeyEvent) * static_cast<size_t>(kept));
  key_events_[0] = event;
  if (++last_key_handle_ == 0) last_key_handle_ = 1;
  key_events_[0].handle = last_key_handle_;
  key_event_count_ = kept + 1;
  return last_key_handle_;
}

void Unit::delete_key_events() { key_event_count_ = 0; }

void Unit::key_reported(DWORD value, DWORD code) {
  if (braille_number_ < 0 || braille_number_ >= static_cast<int>(ZYM_UNIT_ENTRIES)) return;
  if (GetForegroundWindow() == nullptr) return;
  ZymSemaphoreLock lock(zym_server().semaphore);
  if (!lock.held()) return;
  ZYM_CLIENT* target = key_target();
  if (target == nullptr || !target->braille_open[braille_number_]) return;
  DWORD number = static_cast<DWORD>(braille_number_) * 256;
  if (client_interface_ == 1) {
    DWORD lparam = value;
    if (driver_interface_ == 2 && !old_key_notification(value, code, lparam)) return;
    PostMessageW(target->window, target->message, code + number, static_cast<LPARAM>(lparam));
    return;
  }
  UnitKeyEvent event;
  if (!strip_key_event(value, code, event)) return;
  DWORD handle = queue_key_event(event);
  PostMessageW(target->window, target->message,
               ZYM_NOTIFY_STRIP_KEY + number + event.strip * 65536, static_cast<LPARAM>(handle));
}

// Request 36: the queued event named by the item; with the data flag its data is copied and
// it leaves the queue together with every older event.
DWORD Unit::handle_get_button_pressed(ZYM_CHANNEL& channel) {
  ZymSemaphoreLock lock(zym_server().semaphore);
  ZYM_REQUEST& header = channel.header;
  for (int i = 0; i < key_event_count_; ++i) {
    const UnitKeyEvent& event = key_events_[i];
    if (event.handle != header.item) continue;
    header.strip = event.strip;
    header.length = event.length;
    if (header.data_flag) {
      memcpy(channel.data, event.data, event.length);
      key_event_count_ = i;
    }
    return ZYM_OK;
  }
  return ZYM_ERR_NO_SUCH_ITEM;
}
