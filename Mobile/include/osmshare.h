// The small block that the off-screen model, the message monitor and the detection thread share
// through a named mapping: counts of drawing records and of key messages on their way to the
// detection window, the poll switch, the record pump's read offset and the keyboard's modifiers.
// Every field is little-endian; the read offset sits at an odd word boundary and is kept as bytes.
#pragma once

#include <windows.h>

#include <atomic>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

// The name of the mapping and its size in bytes.
#define OSMSHARE_MAPPING_NAME u"Quorvel_Wex95_FM02"
#define OSMSHARE_BYTES 84

struct osmshare {
  uint16_t records_pending;  // record count of the last fetched block, counted down by the pump
  uint16_t keys_in_flight;   // key messages posted to the detection window and not yet handled
  uint16_t poll_armed;       // 1: the poll thread asks the interceptor whether records wait
  uint8_t read_offset[4];    // the record pump's offset in the fetch buffer (32 bits)
  uint16_t message_number;   // records received so far, modulo 65536
  uint16_t init_value;       // the value given to osm_init
  uint8_t reserved[68];
  uint8_t modifiers;         // the keyboard's current modifier bits (7 bits)
  uint8_t zero;
};

static_assert(sizeof(osmshare) == OSMSHARE_BYTES);
static_assert(offsetof(osmshare, records_pending) == 0);
static_assert(offsetof(osmshare, keys_in_flight) == 2);
static_assert(offsetof(osmshare, poll_armed) == 4);
static_assert(offsetof(osmshare, read_offset) == 6);
static_assert(offsetof(osmshare, message_number) == 10);
static_assert(offsetof(osmshare, init_value) == 12);
static_assert(offsetof(osmshare, reserved) == 14);
static_assert(offsetof(osmshare, modifiers) == 82);
static_assert(offsetof(osmshare, zero) == 83);

inline uint32_t osmshare_read_offset(const osmshare* share) {
  uint32_t value;
  memcpy(&value, share->read_offset, sizeof value);
  return value;
}

inline void osmshare_set_read_offset(osmshare* share, uint32_t value) {
  memcpy(share->read_offset, &value, sizeof value);
}

// Several threads and processes post key messages to the detection window, so the in-flight
// count changes only through these atomic steps.
inline void osmshare_raise_keys_in_flight(osmshare* share) {
  std::atomic_ref<uint16_t>(share->keys_in_flight).fetch_add(1);
}

// Lowers the count, never below 0, so that a message no one counted cannot leave it near 65535.
inline void osmshare_lower_keys_in_flight(osmshare* share) {
  std::atomic_ref<uint16_t> count(share->keys_in_flight);
  uint16_t seen = count.load();
  while (seen != 0 && !count.compare_exchange_weak(seen, static_cast<uint16_t>(seen - 1))) {
  }
}

inline uint16_t osmshare_keys_in_flight(const osmshare* share) {
  return std::atomic_ref<uint16_t>(const_cast<uint16_t&>(share->keys_in_flight)).load();
}
