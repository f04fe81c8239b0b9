// Reading fetched records back, for the tests: one fetch into a full-size osm_return, split
// into records by their size rules.
#pragma once

#include <osm_escape.h>

#include <stdint.h>

#include <vector>

#include "record_chain.h"

struct FetchedRecord {
  int16_t type;
  std::vector<uint8_t> bytes;  // the whole record, payload and padding included
};

struct Fetched {
  bool answered = false;  // the fetch wrote a header
  uint32_t more = 0;
  uint32_t bytes = 0;
  uint32_t count = 0;
  std::vector<FetchedRecord> records;
};

// The records in `bytes` bytes at `data`; a record that does not parse ends the list.
std::vector<FetchedRecord> split_records(const uint8_t* data, size_t bytes);
// The answer to a fetch of `buffer_size` bytes (a whole osm_return by default).
Fetched fetch_once(RecordChain& chain, size_t buffer_size = sizeof(osm_return));
// The same into a buffer the caller keeps (and reuses) for many fetches.
Fetched fetch_into(RecordChain& chain, std::vector<uint8_t>& buffer);
// Reads an osm_return written to `buffer`.
Fetched read_fetch_answer(const std::vector<uint8_t>& buffer);

// Little-endian words inside a record.
uint16_t word_at(const FetchedRecord& record, size_t offset);
uint32_t dword_at(const FetchedRecord& record, size_t offset);
