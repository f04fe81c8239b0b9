// A program that paints the same thing again and again (a list that repaints itself several
// times after every move) sends the same records each time. Drawing records that only overwrite
// what they draw on (fills, texts, copies that do not read their destination or copy a surface
// onto itself) leave the model as it is when drawn again right after themselves: drawing the
// same overwrites twice gives what drawing them once gave.
//
// The pump fetches as soon as records begin to wait, so one paint may come in several batches,
// split anywhere. The unit compared is therefore a paint: the records applied from one quiet
// point (a fetch of the pump that found nothing, with its retry's wait) to the next. Once a
// paint was applied whole, batches that go on repeating it, byte for byte and from its start,
// are counted without being applied, so that neither the model, nor its damaged region, nor the
// detection sees a change. A repeat that stops part way (a batch that differs, or a quiet
// point) leaves the model short of the paint's records counted so far: the pump applies them
// then, before anything else, and they begin the paint under way.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <drawing_records.h>

// A batch was fetched: `bytes` bytes of records (0: a quiet point, the pump found nothing).
// Decides whether it goes on repeating the last paint, and otherwise keeps a copy of it (paints
// up to repeat_watch_bytes) to compare the next paint with.
void note_fetched_batch(const uint8_t* records, size_t bytes);
// The batch being pumped repeats the last paint: its records are only counted.
bool fetched_batch_repeats();
// Every record of the fetched batch was taken.
void note_batch_applied();
// The pump dropped a batch, or the model started again: no paint counts as applied last.
void forget_applied_batch();
// The records of a repeat that stopped part way, which the model still lacks (0 bytes when
// none); the pump applies them before the records fetched after them. They stay readable
// until the next fetch is noted.
size_t take_unapplied_repeat(const uint8_t** records);
// Records of a repeated batch were counted without being applied.
void count_repeated_records(uint32_t records);
// The records of repeated batches counted without being applied since the library loaded.
uint32_t repeated_records_skipped();

// Records that carry a payload for the record after them (the shared read offset passes them
// only with that record).
inline bool is_payload_record(int16_t type) {
  return type == OSM_MSG_BYTES || type == OSM_MSG_STRING || type == OSM_MSG_ADVANCES;
}

// Record types counted one by one (the pump counts every type below it).
constexpr int REPEAT_COUNTED_TYPES = OSM_MSG_SKIPPED_13 + 1;

// A stretch of a repeat counted from the records of the paint it repeats.
struct REPEAT_STRETCH {
  int records;           // records taken
  uint32_t end;          // the batch's byte after the last of them
  uint32_t shared_end;   // the batch's byte after the last that is not a payload; 0 when none
  // The types the paint holds (below REPEAT_COUNTED_TYPES), each with how many of the
  // stretch's records are of it.
  int type_count;
  int types[REPEAT_COUNTED_TYPES];
  uint32_t of_type[REPEAT_COUNTED_TYPES];
};
// Takes up to `most` records of the repeat being pumped from the batch's byte `offset` (the
// batch is `bytes` long), their lengths and types read once from the paint it repeats instead of
// from the batch: a record that does not end inside the batch ends the stretch. False when the
// paint's records cannot tell (not read, or none of them begins there): the pump then reads
// the batch's records itself.
bool take_indexed_repeat(uint32_t offset, size_t bytes, int most, REPEAT_STRETCH* stretch);

// Only paints up to this size are kept for comparison; larger ones are always applied.
constexpr size_t repeat_watch_bytes = 0x8000;

// Whether a batch's records only overwrite what they draw on (false for a record that could not
// be read whole).
bool batch_only_overwrites(const uint8_t* records, size_t bytes);
