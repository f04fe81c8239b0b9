#include "repeated_batches.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>

#include <drawing_records.h>

namespace {

// The records of the paint drawn last, read once when it became so, as running counts: a
// stretch of a repeat of it is then counted in one step instead of record by record. Row k
// (k = 0..count) describes the paint's first k records.
struct PAINT_RECORDS {
  uint32_t* ends = nullptr;         // the bytes they take (record k spans ends[k]..ends[k + 1])
  uint32_t* shared_ends = nullptr;  // where the last of them that is not a payload ends; 0: none
  uint16_t* by_type = nullptr;      // how many of each type: REPEAT_COUNTED_TYPES per row
  int types[REPEAT_COUNTED_TYPES];  // the types the paint holds
  int type_count = 0;
  // The record where the last stretch counted ended, and the paint's byte where it begins.
  int next_record = 0;
  uint32_t next_start = 0;
  int count = -1;                   // -1: not read (the paint does not only overwrite, or
                                    // memory was out)
  int rows = 0;                     // rows allocated
};

struct REPEAT_WATCH {
  // The last paint applied whole, and whether the model holds it as drawn last.
  uint8_t* paint = nullptr;
  size_t paint_bytes = 0;
  bool paint_applied = false;
  bool paint_overwrites = false;
  size_t phase = 0;            // bytes of the paint repeated so far (counted, not applied)
  size_t batch_bytes = 0;      // the batch being pumped
  bool repeating = false;      // the batch being pumped goes on repeating the paint
  // A repeat stopped part way: the records of it that were only counted, owed to the model.
  const uint8_t* owed = nullptr;
  size_t owed_bytes = 0;
  // The paint under way: the batches fetched since the last quiet point, all applied whole.
  uint8_t* growing = nullptr;
  size_t growing_bytes = 0;
  bool growing_whole = true;   // false once a batch of it was too large or dropped
};

REPEAT_WATCH watch;
PAINT_RECORDS paint_records;
std::atomic<uint32_t> skipped{0};

int16_t read_int16(const uint8_t* at) {
  int16_t value;
  memcpy(&value, at, sizeof value);
  return value;
}

// A three-operand raster operation that does not read the destination: the result of every
// pair of pattern and source bits is the same for both destination bits.
bool ignores_destination(uint8_t rop3) { return ((rop3 >> 1) ^ rop3) & 0x55 ? false : true; }

bool blit_overwrites(const uint8_t* record) {
  OSM_BLIT_MSG blit;
  memcpy(&blit, record, sizeof blit);
  if (blit.source != 0 && blit.source == blit.destination) return false;
  return ignores_destination(static_cast<uint8_t>(blit.rop4 & 0xFF)) &&
         ignores_destination(static_cast<uint8_t>(blit.rop4 >> 8));
}

// Checksum records with these raster operations draw over what is there (the model's overlay).
bool checksum_overwrites(const uint8_t* record) {
  OSM_CHECKSUM_MSG checksum;
  memcpy(&checksum, record, sizeof checksum);
  uint8_t rop = static_cast<uint8_t>(checksum.rop >> 16);
  return rop != 7 && rop != 11 && rop != 13;
}

bool record_overwrites(const uint8_t* record, size_t length) {
  switch (read_int16(record)) {
    case OSM_MSG_FILL:
    case OSM_MSG_STRING:
    case OSM_MSG_ADVANCES:
    case OSM_MSG_TEXT:
      return true;
    case OSM_MSG_BLIT: return length >= sizeof(OSM_BLIT_MSG) && blit_overwrites(record);
    case OSM_MSG_CHECKSUM: return length >= sizeof(OSM_CHECKSUM_MSG) && checksum_overwrites(record);
    default: return false;  // surfaces made or deleted, fonts, palettes, bytes
  }
}

}  // namespace

bool batch_only_overwrites(const uint8_t* records, size_t bytes) {
  for (size_t offset = 0; offset < bytes;) {
    size_t length = osm_message_length(records + offset, bytes - offset);
    if (length == 0 || length > bytes - offset) return false;
    if (!record_overwrites(records + offset, length)) return false;
    offset += length;
  }
  return true;
}

namespace {

// Whether `bytes` bytes of records go on the paint from `phase`, wrapping at its end.
bool continues_paint(const uint8_t* records, size_t bytes, size_t phase) {
  if (watch.paint_bytes == 0) return false;
  while (bytes > 0) {
    size_t part = watch.paint_bytes - phase;
    if (part > bytes) part = bytes;
    if (memcmp(records, watch.paint + phase, part) != 0) return false;
    records += part;
    bytes -= part;
    phase = (phase + part) % watch.paint_bytes;
  }
  return true;
}

template <typename T>
bool grow(T** array, size_t count) {
  auto* grown = static_cast<T*>(realloc(*array, count * sizeof(T)));
  if (grown == nullptr) return false;
  *array = grown;
  return true;
}

bool make_room_for_row(int row) {
  if (row < paint_records.rows) return true;
  int rows = paint_records.rows > 0 ? paint_records.rows * 2 : 64;
  if (!grow(&paint_records.ends, rows) || !grow(&paint_records.shared_ends, rows) ||
      !grow(&paint_records.by_type, static_cast<size_t>(rows) * REPEAT_COUNTED_TYPES))
    return false;
  paint_records.rows = rows;
  return true;
}

// Reads the records of the paint drawn last into paint_records; left unread (-1) when one
// cannot be read whole or memory is out.
void read_paint_records() {
  paint_records.count = -1;
  if (!make_room_for_row(0)) return;
  paint_records.ends[0] = 0;
  paint_records.shared_ends[0] = 0;
  memset(paint_records.by_type, 0, REPEAT_COUNTED_TYPES * sizeof(uint16_t));
  int count = 0;
  for (size_t offset = 0; offset < watch.paint_bytes; ++count) {
    size_t length = osm_message_length(watch.paint + offset, watch.paint_bytes - offset);
    if (length == 0 || length > watch.paint_bytes - offset || !make_room_for_row(count + 1)) return;
    int16_t type = read_int16(watch.paint + offset);
    offset += length;
    uint16_t* before = paint_records.by_type + count * REPEAT_COUNTED_TYPES;
    uint16_t* after = before + REPEAT_COUNTED_TYPES;
    memcpy(after, before, REPEAT_COUNTED_TYPES * sizeof(uint16_t));
    if (type >= 0 && type < REPEAT_COUNTED_TYPES) ++after[type];
    paint_records.ends[count + 1] = static_cast<uint32_t>(offset);
    paint_records.shared_ends[count + 1] =
        is_payload_record(type) ? paint_records.shared_ends[count] : static_cast<uint32_t>(offset);
  }
  paint_records.type_count = 0;
  const uint16_t* whole = paint_records.by_type + count * REPEAT_COUNTED_TYPES;
  for (int type = 0; type < REPEAT_COUNTED_TYPES; ++type)
    if (whole[type] != 0) paint_records.types[paint_records.type_count++] = type;
  paint_records.next_record = 0;
  paint_records.next_start = 0;
  paint_records.count = count;
}

// The paint's record that begins at its byte `offset`, or -1 when none does.
int paint_record_at(uint32_t offset) {
  const uint32_t* ends = paint_records.ends;
  int low = 0, high = paint_records.count;  // the record lies in [low, high)
  while (low < high) {
    int middle = low + (high - low) / 2;
    if (ends[middle] < offset) low = middle + 1;
    else high = middle;
  }
  return low < paint_records.count && ends[low] == offset ? low : -1;
}

// How many of the paint's records end at or before its byte `offset`.
int paint_records_within(uint32_t offset) {
  const uint32_t* ends = paint_records.ends;
  int low = 0, high = paint_records.count;  // the answer lies in [low, high]
  while (low < high) {
    int middle = low + (high - low + 1) / 2;
    if (ends[middle] <= offset) low = middle;
    else high = middle - 1;
  }
  return low;
}

// A quiet point: the paint under way, applied whole, becomes the paint to compare with (with
// none under way, a paint repeated to its end stays the paint drawn last).
void finish_growing_paint() {
  if (watch.growing_bytes > 0 && watch.growing_whole) {
    uint8_t* kept = watch.paint;
    watch.paint = watch.growing;
    watch.growing = kept;
    watch.paint_bytes = watch.growing_bytes;
    watch.paint_applied = true;
    watch.paint_overwrites = batch_only_overwrites(watch.paint, watch.paint_bytes);
    watch.phase = 0;
    if (watch.paint_overwrites) read_paint_records();
    else paint_records.count = -1;
  }
  watch.growing_bytes = 0;
  watch.growing_whole = true;
}

bool allocate_buffers() {
  if (watch.paint == nullptr) watch.paint = static_cast<uint8_t*>(malloc(repeat_watch_bytes));
  if (watch.growing == nullptr) watch.growing = static_cast<uint8_t*>(malloc(repeat_watch_bytes));
  return watch.paint != nullptr && watch.growing != nullptr;
}

}  // namespace

void note_fetched_batch(const uint8_t* records, size_t bytes) {
  watch.batch_bytes = bytes;
  watch.repeating = bytes > 0 && watch.owed_bytes == 0 && watch.paint_applied &&
                    watch.paint_overwrites && continues_paint(records, bytes, watch.phase);
  if (watch.repeating) return;
  if (!allocate_buffers()) {
    forget_applied_batch();
    return;
  }
  bool owes = watch.phase > 0;
  if (owes) {
    // A repeat stopped part way: the records counted of it are owed to the model, and they
    // begin the paint under way (no batch was added to it during the repeat).
    memcpy(watch.growing, watch.paint, watch.phase);
    watch.growing_bytes = watch.phase;
    watch.owed_bytes = watch.phase;
    watch.phase = 0;
  }
  if (bytes == 0) {
    finish_growing_paint();
    if (owes) watch.owed = watch.paint;
    return;
  }
  if (owes) watch.owed = watch.growing;
  watch.paint_applied = false;
  if (watch.growing_bytes + bytes > repeat_watch_bytes) {
    watch.growing_whole = false;
    return;
  }
  memcpy(watch.growing + watch.growing_bytes, records, bytes);
  watch.growing_bytes += bytes;
}

bool fetched_batch_repeats() { return watch.repeating; }

void note_batch_applied() {
  if (watch.repeating) {
    watch.repeating = false;
    watch.phase = (watch.phase + watch.batch_bytes) % watch.paint_bytes;
  }
}

void forget_applied_batch() {
  watch.repeating = false;
  watch.owed_bytes = 0;
  watch.paint_applied = false;
  watch.paint_bytes = 0;
  watch.phase = 0;
  watch.growing_bytes = 0;
  watch.growing_whole = false;
}

size_t take_unapplied_repeat(const uint8_t** records) {
  size_t owed = watch.owed_bytes;
  *records = watch.owed;
  watch.owed_bytes = 0;
  return owed;
}

uint32_t repeated_records_skipped() { return skipped.load(); }

bool take_indexed_repeat(uint32_t offset, size_t bytes, int most, REPEAT_STRETCH* stretch) {
  if (!watch.repeating || paint_records.count <= 0 || offset > bytes) return false;
  const uint32_t paint_bytes = static_cast<uint32_t>(watch.paint_bytes);
  const uint32_t at = static_cast<uint32_t>((watch.phase + offset) % paint_bytes);
  // A stretch mostly begins where the last one ended.
  int first = at == paint_records.next_start ? paint_records.next_record : paint_record_at(at);
  if (first < 0) return false;
  // Records are numbered from the first of the pass over the paint (a lap) in which the
  // stretch begins; the lap began at the batch's byte `lap_start` (below 0 when it began
  // before the batch).
  const uint32_t* ends = paint_records.ends;
  const int count = paint_records.count;
  const int64_t lap_start = static_cast<int64_t>(offset) - ends[first];
  // All `most` records when the last of them ends inside the batch; otherwise those that do:
  // whole laps, then those of the last part lap.
  int taken = most;
  if (lap_start + static_cast<int64_t>((first + most) / count) * paint_bytes +
          ends[(first + most) % count] > static_cast<int64_t>(bytes)) {
    const int64_t room = static_cast<int64_t>(bytes) - lap_start;
    taken = static_cast<int>(room / paint_bytes) * count - first +
            paint_records_within(static_cast<uint32_t>(room % paint_bytes));
  }
  const int laps = (first + taken) / count;
  const int in_lap = (first + taken) % count;  // the record after the stretch, in its lap
  const int64_t lap_of_end = lap_start + static_cast<int64_t>(laps) * paint_bytes;
  stretch->records = taken;
  stretch->end = static_cast<uint32_t>(lap_of_end + ends[in_lap]);
  paint_records.next_start = ends[in_lap];
  paint_records.next_record = in_lap;
  // The last record of the stretch that is not a payload, in the end's lap or the one before.
  int64_t shared_end = -1;
  if (paint_records.shared_ends[in_lap] != 0)
    shared_end = lap_of_end + paint_records.shared_ends[in_lap];
  else if (laps > 0 && paint_records.shared_ends[count] != 0)
    shared_end = lap_of_end - paint_bytes + paint_records.shared_ends[count];
  stretch->shared_end = shared_end > offset ? static_cast<uint32_t>(shared_end) : 0;
  const uint16_t* before = paint_records.by_type + first * REPEAT_COUNTED_TYPES;
  const uint16_t* after = paint_records.by_type + in_lap * REPEAT_COUNTED_TYPES;
  const uint16_t* whole = paint_records.by_type + count * REPEAT_COUNTED_TYPES;
  stretch->type_count = paint_records.type_count;
  for (int i = 0; i < paint_records.type_count; ++i) {
    int type = paint_records.types[i];
    stretch->types[i] = type;
    stretch->of_type[i] = static_cast<uint32_t>(laps * whole[type] + after[type] - before[type]);
  }
  return true;
}

void count_repeated_records(uint32_t records) { skipped.fetch_add(records, std::memory_order_relaxed); }
