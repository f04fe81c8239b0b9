#include "repeated_batches.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>

#include <drawing_records.h>

namespace {

struct REPEAT_WATCH {
  uint8_t* last = nullptr;     // the last batch fetched that was not a repeat
  size_t last_bytes = 0;
  bool last_applied = false;   // every record of it was taken, and nothing came after it
  bool last_overwrites = false;
  bool repeating = false;      // the batch being pumped repeats it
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

void note_fetched_batch(const uint8_t* records, size_t bytes) {
  watch.repeating = watch.last_applied && watch.last_overwrites && bytes == watch.last_bytes &&
                    bytes > 0 && memcmp(records, watch.last, bytes) == 0;
  if (watch.repeating) return;
  watch.last_applied = false;
  watch.last_bytes = 0;
  if (bytes == 0 || bytes > repeat_watch_bytes) return;
  if (watch.last == nullptr) watch.last = static_cast<uint8_t*>(malloc(repeat_watch_bytes));
  if (watch.last == nullptr) return;
  memcpy(watch.last, records, bytes);
  watch.last_bytes = bytes;
  watch.last_overwrites = batch_only_overwrites(records, bytes);
}

bool fetched_batch_repeats() { return watch.repeating; }

void note_batch_applied() {
  if (watch.repeating) {
    watch.repeating = false;
    return;
  }
  watch.last_applied = watch.last_bytes > 0;
}

void forget_applied_batch() {
  watch.repeating = false;
  watch.last_applied = false;
  watch.last_bytes = 0;
}

uint32_t repeated_records_skipped() { return skipped.load(); }

void count_repeated_record() { ++skipped; }
