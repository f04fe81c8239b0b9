// A program that paints the same thing again and again (a list that repaints itself several
// times after every move) sends the same batch of drawing records each time. A batch that
// repeats, byte for byte, the batch applied just before it, and whose records only overwrite
// what they draw on (fills, texts, copies that do not read their destination or copy a surface
// onto itself), would leave the model as it is: drawing the same overwrites twice gives what
// drawing them once gave. The pump counts such a batch's records as applied without applying
// them, so that neither the model, nor its damaged region, nor the detection sees a change.
#pragma once

#include <stddef.h>
#include <stdint.h>

// A batch was fetched: `bytes` bytes of records. Decides whether it repeats the last batch
// applied, and otherwise keeps a copy of it (batches up to repeat_watch_bytes) to compare the
// next one with.
void note_fetched_batch(const uint8_t* records, size_t bytes);
// The batch being pumped repeats the last one applied: its records are only counted.
bool fetched_batch_repeats();
// Every record of the fetched batch was taken: it is now the last batch applied.
void note_batch_applied();
// The pump dropped a batch, or the model started again: no batch counts as applied last.
void forget_applied_batch();
// One record of a repeated batch was counted without being applied.
void count_repeated_record();
// The records of repeated batches counted without being applied since the library loaded.
uint32_t repeated_records_skipped();

// Only batches up to this size are kept for comparison; larger ones are always applied.
constexpr size_t repeat_watch_bytes = 0x8000;

// Whether a batch's records only overwrite what they draw on (false for a record that could not
// be read whole).
bool batch_only_overwrites(const uint8_t* records, size_t bytes);
