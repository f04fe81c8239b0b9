// Runs of fills: before a run of consecutive fills is applied, every fill that later fills of
// its surface cover completely is turned into a record the pump skips.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The fills that follow one another from `offset` in the records (this one included), at most
// `limit`; only whole records inside `bytes` count.
int count_fill_run(uint8_t* records, size_t bytes, size_t offset, int limit);
// Changes the covered fills of the `count` fills from `offset` into type 12.
void prepare_fill_run(uint8_t* records, size_t bytes, size_t offset, int count);
