#include "osm_handler.h"

#include <string.h>

#include <atomic>

#include <guarded_section.h>

#include "container.h"
#include "damaged_region.h"
#include "fault_log.h"
#include "fill_runs.h"
#include "fonts.h"
#include "model_buffers.h"
#include "model_link.h"
#include "model_root.h"
#include "model_status.h"
#include "pump_state.h"
#include "record_appliers.h"
#include "repeated_batches.h"
#include "unchanged_paints.h"

namespace {

constexpr int RUN_CHECK_ABOVE_PENDING = 10;
constexpr int SHORTEST_PREPARED_RUN = 10;
constexpr int JOIN_AFTER_RECORDS = 200;
constexpr int RETRY_PRIORITY = 5;
constexpr int FETCH_PRIORITY = 2;
// With the records event: how long the retry waits, after its first millisecond, for drawing
// that has not begun to arrive.
constexpr DWORD RETRY_ARRIVAL_WAIT_MS = 2;
constexpr DWORD RECORD_TYPE_COUNT = OSM_MSG_SKIPPED_13 + 1;

// The records applied since the library loaded, by type; written by the pump's thread only.
std::atomic<DWORD> applied_by_type[RECORD_TYPE_COUNT];

// Records copied out of the buffer: zeroed beyond a short fixed part, aligned.
union RECORD_COPY {
  osm_message header;
  OSM_SURFACE_MSG surface;
  OSM_DELETE_MSG deleted;
  OSM_BLIT_MSG blit;
  OSM_FILL_MSG fill;
  OSM_BYTES_MSG bytes;
  OSM_STRING_MSG string;
  OSM_ADVANCES_MSG advances;
  OSM_TEXT_MSG text;
  OSM_FONT_MSG font;
  OSM_CHECKSUM_MSG checksum;
  OSM_PALETTE_MSG palette;
};

struct RECORD_VIEW {
  RECORD_COPY fixed;
  const uint8_t* payload;  // after the fixed part, inside the fetched bytes
  int count;               // payload units the record holds
};

// A negative advance is taken from the advance before it, in order. A long line is scanned two
// advances at a time: a negative one sets the sign bit of either half of the pair.
void fold_negative_advances(KEPT_PAYLOAD* advances) {
  auto* units = static_cast<int16_t*>(advances->data);
  const int count = advances->count;
  for (int i = 0; i < count; ++i) {
    if (i + 1 < count) {
      uint32_t pair;
      memcpy(&pair, units + i, sizeof pair);
      if ((pair & 0x80008000u) == 0) {
        ++i;
        continue;
      }
    }
    if (units[i] < 0) {
      if (i > 0) units[i - 1] = static_cast<int16_t>(units[i - 1] + units[i]);
      units[i] = 0;
    }
  }
}

void apply_text_record(OSM_TEXT_MSG& text) {
  if (pump.last_string.present && pump.last_advances.present)
    apply_text(text, static_cast<const WCHAR*>(pump.last_string.data), pump.last_string.count,
               static_cast<const int16_t*>(pump.last_advances.data), pump.last_advances.count);
  drop_payload(&pump.last_string);
  drop_payload(&pump.last_advances);
  drop_payload(&pump.previous_string);
}

void apply_font_record(const OSM_FONT_MSG& font) {
  make_font(font, static_cast<const WCHAR*>(pump.last_string.data), pump.last_string.count,
            static_cast<const WCHAR*>(pump.previous_string.data), pump.previous_string.count);
  drop_payload(&pump.last_string);
  drop_payload(&pump.previous_string);
  drop_payload(&pump.last_bytes);
  drop_payload(&pump.previous_bytes);
}

void keep_or_note(KEPT_PAYLOAD* kept, const void* data, int count, size_t unit) {
  if (!keep_payload(kept, data, count, unit)) note_model_out_of_memory();
}

void dispatch(RECORD_VIEW& record) {
  RECORD_COPY& r = record.fixed;
  switch (r.header.type) {
    case OSM_MSG_SURFACE:
      apply_surface(r.surface);
      forget_text_box();
      break;
    case OSM_MSG_DELETE: apply_delete(r.deleted); break;
    case OSM_MSG_BLIT:
      forget_text_box();
      apply_blit(r.blit);
      break;
    case OSM_MSG_FILL:
      apply_fill(r.fill);
      pump.lone_space = nullptr;
      break;
    case OSM_MSG_BYTES:
      swap_payloads(&pump.previous_bytes, &pump.last_bytes);
      keep_or_note(&pump.last_bytes, record.payload, record.count, 1);
      break;
    case OSM_MSG_TEXT: apply_text_record(r.text); break;
    case OSM_MSG_STRING:
      swap_payloads(&pump.previous_string, &pump.last_string);
      keep_or_note(&pump.last_string, record.payload, record.count, sizeof(WCHAR));
      break;
    case OSM_MSG_ADVANCES:
      keep_or_note(&pump.last_advances, record.payload, record.count, sizeof(int16_t));
      fold_negative_advances(&pump.last_advances);
      break;
    case OSM_MSG_FONT: apply_font_record(r.font); break;
    case OSM_MSG_CHECKSUM:
      apply_checksum(r.checksum);
      forget_text_box();
      break;
    case OSM_MSG_PALETTE:
      apply_palette(r.palette, reinterpret_cast<const DWORD*>(record.payload));
      pump.text_box_valid = false;
      break;
    default: break;
  }
}

// A faulting record gives back the locks it held and goes to the fault log; the pump goes on
// with the next one.
void note_pump_fault(const GUARDED_FAULT& fault, int line) {
  release_locks_left_by_fault();
  report_guarded_fault(fault, "osm_handler", "handle_osm_message", line, line);
}

// Reads the record at the read offset into `record` and sets the next read offset; false when
// no whole record is left in the fetched bytes.
bool take_record(uint8_t* records, size_t bytes, RECORD_VIEW* record, uint32_t* next) {
  size_t offset = pump.read_offset;
  if (offset >= bytes) return false;
  size_t length = osm_message_length(records + offset, bytes - offset);
  if (length == 0 || length > bytes - offset) return false;
  int16_t fixed_size;
  memcpy(&fixed_size, records + offset + 2, sizeof fixed_size);
  size_t fixed = static_cast<size_t>(fixed_size);
  memset(&record->fixed, 0, sizeof record->fixed);
  size_t copied = fixed < sizeof(RECORD_COPY) ? fixed : sizeof(RECORD_COPY);
  memcpy(&record->fixed, records + offset, copied);
  record->payload = records + offset + fixed;
  size_t payload_bytes = length - fixed;
  switch (record->fixed.header.type) {
    case OSM_MSG_STRING:
    case OSM_MSG_ADVANCES: record->count = static_cast<int>(payload_bytes / 2); break;
    case OSM_MSG_PALETTE: record->count = static_cast<int>(payload_bytes / 4); break;
    default: record->count = static_cast<int>(payload_bytes); break;
  }
  // A palette record's count is checked against its payload too.
  if (record->fixed.header.type == OSM_MSG_PALETTE && record->fixed.palette.count > record->count)
    record->fixed.palette.count = static_cast<int16_t>(record->count);
  *next = static_cast<uint32_t>(offset + length);
  return true;
}

// Counts a run of fills from a fill met with no run going on, and prepares a long one; every
// other record counts the run down.
void watch_fill_runs(uint8_t* records, size_t bytes, int pending) {
  uint8_t* at = records + pump.read_offset;
  int16_t type, fixed;
  memcpy(&type, at, sizeof type);
  memcpy(&fixed, at + 2, sizeof fixed);
  if (type == OSM_MSG_FILL && pump.run_counter == 0 && pending > RUN_CHECK_ABOVE_PENDING) {
    pump.run_counter = count_fill_run(records, bytes, pump.read_offset, pending);
    if (pump.run_counter >= SHORTEST_PREPARED_RUN && fixed == sizeof(OSM_FILL_MSG))
      prepare_fill_run(records, bytes, pump.read_offset, pump.run_counter);
  } else if (pump.run_counter > 0) {
    --pump.run_counter;
  }
}

// What every record taken from the batch leaves behind, applied or only counted: its type
// counted, and the shared read offset past it (payload records belong to the record after them).
void note_record_taken(int16_t type, uint32_t next) {
  if (type >= 0 && static_cast<DWORD>(type) < RECORD_TYPE_COUNT) ++applied_by_type[type];
  if (!is_payload_record(type))
    osmshare_set_read_offset(osm_struct, next);
}

// Applies the record at the read offset; false when the batch ends (no whole record left).
bool apply_next_record(osm_return* buffer) {
  uint8_t* records = buffer->records;
  size_t bytes = buffer->bytes;
  if (pump.read_offset + sizeof(osm_message) > bytes) return false;
  watch_fill_runs(records, bytes, osm_struct->records_pending);
  RECORD_VIEW record;
  uint32_t next = 0;
  if (!take_record(records, bytes, &record, &next)) return false;
  pump.read_offset = next;
  GUARDED_FAULT fault{};
  if (!host::guarded([&] { dispatch(record); }, &fault)) note_pump_fault(fault, __LINE__);
  note_record_taken(record.fixed.header.type, next);
  return true;
}

// A repeat that stopped part way: the records of it that were only counted are applied now,
// before the records that follow them; false when none were owed.
bool apply_unapplied_repeat() {
  const uint8_t* owed = nullptr;
  size_t bytes = take_unapplied_repeat(&owed);
  if (bytes == 0) return false;
  paint_watch_lost();
  uint32_t read_offset = pump.read_offset;
  pump.read_offset = 0;
  RECORD_VIEW record;
  uint32_t next = 0;
  while (take_record(const_cast<uint8_t*>(owed), bytes, &record, &next)) {
    pump.read_offset = next;
    GUARDED_FAULT fault{};
    if (!host::guarded([&] { dispatch(record); }, &fault)) note_pump_fault(fault, __LINE__);
  }
  pump.read_offset = read_offset;
  return true;
}

void count_applied_record() {
  --osm_struct->records_pending;
  ++pump.record_counter;
  if (++pump.batch_counter > JOIN_AFTER_RECORDS) {
    pump.batch_counter = 0;
    Amalgamate_containers();
  }
}

// Whether the record numbered `number` was taken (the counter wraps: numbers are compared half
// a turn apart from it); also true when nothing waits or the pump stopped.
inline bool message_reached(uint16_t number) {
  osmshare* share = osm_struct;
  if (share == nullptr || share->records_pending == 0 || pump.stopped) return true;
  uint16_t counter = pump.record_counter;
  if (counter < 0x4000 || counter > 0xC000) {
    counter = static_cast<uint16_t>(counter + 0x8000);
    number = static_cast<uint16_t>(number + 0x8000);
  }
  return number <= counter;
}

enum class REPEAT_COUNT { batch_ended, number_reached, unreadable };

// How many records of a repeat may be counted before the pump must look again: the batch's
// records left, those up to the next join, and those up to the record numbered `target` when
// it lies ahead by less than a quarter turn (message_reached stays false until then); one at
// a time otherwise.
int records_before_next_look(uint16_t target) {
  int left = osm_struct->records_pending;
  int before_join = JOIN_AFTER_RECORDS + 1 - pump.batch_counter;
  if (before_join < left) left = before_join;
  uint16_t ahead = static_cast<uint16_t>(target - pump.record_counter);
  if (pump.stopped || ahead == 0 || ahead >= 0x4000) return 1;
  return ahead < left ? ahead : left;
}

static_assert(REPEAT_COUNTED_TYPES == RECORD_TYPE_COUNT);

// A stretch counted from the records of the paint the batch repeats.
int take_indexed_records(const REPEAT_STRETCH& stretch) {
  for (int i = 0; i < stretch.type_count; ++i)
    applied_by_type[stretch.types[i]].fetch_add(stretch.of_type[i], std::memory_order_relaxed);
  pump.read_offset = stretch.end;
  if (stretch.shared_end != 0) osmshare_set_read_offset(osm_struct, stretch.shared_end);
  return stretch.records;
}

// Takes up to `most` records from the read offset, reading only their lengths and types (from
// the paint the batch repeats, where that tells them): each is counted under its type and the
// shared read offset is set past the last that is not a payload. Returns how many were whole.
int take_repeated_records(const uint8_t* records, size_t bytes, int most) {
  REPEAT_STRETCH stretch;
  if (take_indexed_repeat(pump.read_offset, bytes, most, &stretch))
    return take_indexed_records(stretch);
  uint32_t offset = pump.read_offset;
  uint32_t shared_offset = 0;
  bool offset_moved = false;
  int taken = 0;
  for (; taken < most; ++taken) {
    if (offset + sizeof(osm_message) > bytes) break;
    size_t length = osm_message_length(records + offset, bytes - offset);
    if (length == 0 || length > bytes - offset) break;
    int16_t type;
    memcpy(&type, records + offset, sizeof type);
    offset += static_cast<uint32_t>(length);
    if (type >= 0 && static_cast<DWORD>(type) < RECORD_TYPE_COUNT)
      applied_by_type[type].fetch_add(1, std::memory_order_relaxed);
    if (!is_payload_record(type)) {
      shared_offset = offset;
      offset_moved = true;
    }
  }
  pump.read_offset = offset;
  if (offset_moved) osmshare_set_read_offset(osm_struct, shared_offset);
  return taken;
}

// Counts the records of a batch that repeats the last paint, from the read offset, a stretch
// at a time: each leaves what an applied one leaves (its type counted, the record number, the
// shared read offset, the join after every JOIN_AFTER_RECORDS) without being copied out or
// dispatched. Stops when the batch ends, when the record numbered `target` was taken, or at a
// record that cannot be read whole.
REPEAT_COUNT count_repeated_batch(const uint8_t* records, size_t bytes, uint16_t target) {
  while (osm_struct->records_pending > 0) {
    int stretch = records_before_next_look(target);
    int taken = take_repeated_records(records, bytes, stretch);
    count_repeated_records(static_cast<uint32_t>(taken));
    osm_struct->records_pending = static_cast<uint16_t>(osm_struct->records_pending - taken);
    pump.record_counter = static_cast<uint16_t>(pump.record_counter + taken);
    pump.batch_counter += taken;
    if (taken < stretch) return REPEAT_COUNT::unreadable;
    if (pump.batch_counter > JOIN_AFTER_RECORDS) {
      pump.batch_counter = 0;
      Amalgamate_containers();
    }
    if (osm_struct->records_pending == 0) note_batch_applied();
    if (message_reached(target)) return REPEAT_COUNT::number_reached;
  }
  return REPEAT_COUNT::batch_ended;
}

// What is left of the batch cannot be read as records: the batch ends here.
void drop_rest_of_batch() {
  osm_struct->records_pending = 0;
  forget_applied_batch();
  paint_watch_lost();
}

}  // namespace

uint16_t osm_record_counter() { return pump.record_counter; }

void reset_record_counter() {
  pump.record_counter = 0;
  pump.read_offset = 0;
  forget_applied_batch();
  forget_paint_watch();
}

void close_record_pump() {
  reset_pump_state();
  forget_learnt_channels();
  forget_applied_batch();
  forget_paint_watch();
}

int osm_message_reached(uint16_t number) { return message_reached(number) ? 1 : 0; }

void handle_osm_messages(unsigned long, void*, const MSG* message) {
  osm_return* buffer = osm_fetch_buffer;
  if (osm_struct == nullptr || buffer == nullptr || model == nullptr) return;
  uint16_t target = static_cast<uint16_t>(pump.record_counter + osm_struct->records_pending);
  if (message != nullptr && message->message != 0) target = LOWORD(message->lParam);
  if (buffer->bytes > OSM_RECORD_BYTES) buffer->bytes = OSM_RECORD_BYTES;
  apply_unapplied_repeat();
  if (fetched_batch_repeats() && osm_struct->records_pending > 0) {
    REPEAT_COUNT counted = count_repeated_batch(buffer->records, buffer->bytes, target);
    if (counted == REPEAT_COUNT::unreadable) drop_rest_of_batch();
    unite_damaged_rects();
    return;
  }
  while (osm_struct->records_pending > 0) {
    if (!apply_next_record(buffer)) {
      drop_rest_of_batch();
      break;
    }
    count_applied_record();
    if (osm_struct->records_pending == 0) note_batch_applied();
    if (message_reached(target)) break;
  }
  unite_damaged_rects();
}

namespace {

// The retry's wait at the lowest priority, so that drawing still going on runs first: 1 ms,
// then, with the interceptor's records event, until records begin to wait but at most
// RETRY_ARRIVAL_WAIT_MS more; without the event 10 ms more.
void wait_for_more_drawing() {
  Sleep(1);
  if (record_arrivals_signalled()) await_record_arrival(RETRY_ARRIVAL_WAIT_MS);
  else Sleep(10);
}

}  // namespace

int get_osm_messages(int retry, HANDLE thread) {
  if (model == nullptr || osm_struct == nullptr) return 0;
  if (osm_struct->records_pending != 0) return 1;
  // Arrivals before this fetch are in it; the retry waits only for later ones.
  if (retry != 0) forget_record_arrivals();
  pump.read_offset = 0;
  osm_fetch_records();
  if (retry != 0 && osm_struct->records_pending == 0) {
    SetThreadPriority(thread, RETRY_PRIORITY);
    wait_for_more_drawing();
    SetThreadPriority(thread, FETCH_PRIORITY);
    pump.read_offset = 0;
    osm_fetch_records();
  }
  // Nothing was drawn, not even while the retry waited: a quiet point, which ends a paint and a
  // repeat that stopped part way.
  if (osm_struct->records_pending == 0) {
    note_fetched_batch(nullptr, 0);
    if (apply_unapplied_repeat()) unite_damaged_rects();
    paint_watch_quiet_point();
  }
  return 1;
}

int osm_nt_initilise(int off, HWND window, osm_version* version) {
  pump.stopped = false;
  return OSM_NT_Initilise(osm_fetch_buffer, off, window, version);
}

void stop_messages(void) {
  send_osm_command(OSM_CMD_STOP, 0, 0, 0, nullptr);
  pump.stopped = true;
}

void start_messages(void) {
  pump.stopped = false;
  send_osm_command(OSM_CMD_START, 0, 0, 0, nullptr);
}

void pause_messages(void) { stop_messages(); }
void resume_messages(void) { start_messages(); }
void stop_sr(void) { send_osm_command(OSM_CMD_SR_OFF, 0, 0, 0, nullptr); }
void start_sr(void) { send_osm_command(OSM_CMD_SR_ON, 0, 0, 0, nullptr); }
void report_syscolour(int index) { GetSysColorBrush(index); }

void osm_close(void) {
  stop_messages();
  OSM_NT_Close();
}

void apply_all_records(HWND window) {
  constexpr int most_fetches = 64;
  for (int fetches = 0; fetches < most_fetches; ++fetches) {
    WaitForSingleObject(nt_osm_thread_lock, INFINITE);
    get_osm_messages(0, GetCurrentThread());
    bool any = osm_struct->records_pending != 0;
    handle_osm_messages(0, nullptr, nullptr);
    bool more = osm_fetch_buffer->more != 0;
    ReleaseSemaphore(nt_osm_thread_lock, 1, nullptr);
    if (!any && !more) break;
  }
  MSG message;
  while (PeekMessageW(&message, window, WM_OSM_RECORDS, WM_OSM_RECORDS, PM_REMOVE)) {
  }
  osm_struct->poll_armed = 1;
}

DWORD osm_records_applied(DWORD type) {
  return type < RECORD_TYPE_COUNT ? applied_by_type[type].load() : 0;
}
