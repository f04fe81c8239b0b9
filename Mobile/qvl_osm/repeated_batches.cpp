#include "repeated_batches.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>

#include <drawing_records.h>

namespace {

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

void count_repeated_records(uint32_t records) { skipped.fetch_add(records, std::memory_order_relaxed); }
