// The escape protocol between the off-screen model (and the detection thread) and the display
// interceptor: two private display escape codes that carry a 12-byte command block, the
// commands, and the answers of the fetch and version commands. The interceptor answers these
// inside the display driver's escape entry; the callers use ExtEscape on a "DISPLAY" context.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include "drawing_records.h"

// The private escape codes; both carry the same commands.
#define OSM_ESCAPE 0xF42A721Bu
#define OSM_ESCAPE_ALT 0xF42A7219u

// Escapes of the graphics system and the device that the interceptor watches and passes on.
#define OSM_TEXT_BRACKET_BEGIN 6150u     // glyph blits of one string follow
#define OSM_TEXT_BRACKET_END 6151u       // the string is complete
#define OSM_DISPLAY_POWER_NOTICE 0x321008u  // a device power state in a 4-byte output
#define OSM_SET_POWER_MANAGEMENT 6147u   // VIDEO_POWER_MANAGEMENT as input

// Commands (the command word of osm_command).
enum OSM_COMMAND {
  OSM_CMD_START = 1,        // recording on
  OSM_CMD_STOP = 2,         // recording off until the next start
  OSM_CMD_VERSION = 12,     // answers osm_version; the result is the version
  OSM_CMD_FETCH = 14,       // hands out the oldest unread records as osm_return; result 14
  OSM_CMD_INIT = 15,        // resets the chain and records the whole picture
  OSM_CMD_CLOSE = 16,       // link closed; result 0
  OSM_CMD_PROBE = 17,       // arms the pixel probe at (p1, p2); result 1
  OSM_CMD_PROBE_OFF = 18,   // disarms it
  OSM_CMD_PROBE_READ = 19,  // writes the probe colour (uint32); result 1
  OSM_CMD_POLL = 20,        // writes 1 when records wait, else 0 (uint32); result 20
  OSM_CMD_SR_ON = 29,
  OSM_CMD_SR_OFF = 30,
  OSM_CMD_POWER = 32,       // p1 non-zero: asks the display to power on
};

// The version the interceptor reports and the model requires (a test builds an older one).
#ifndef OSM_INTERCEPTOR_VERSION
#define OSM_INTERCEPTOR_VERSION 2007
#endif

// A manual-reset event that the interceptor makes when it loads and sets whenever records begin
// to wait in its empty chain, so that the model's side waits for drawing instead of polling for
// it; the model only opens it (no event: no interceptor that sets it, and the model polls).
#define OSM_RECORDS_EVENT_NAME u"Quorvel_osm_records_waiting"

// Bytes of drawing records one node of the interceptor's chain holds, and so one fetch.
#define OSM_RECORD_BYTES 0x20000

#pragma pack(push, 1)

// The input of every private escape.
struct osm_command {
  uint32_t command;  // OSM_COMMAND
  uint32_t p1;
  uint32_t p2;
};

// The output of OSM_CMD_FETCH: a header, then `bytes` bytes holding `count` records.
struct osm_return {
  uint32_t more;   // 1 when another block is waiting
  uint32_t bytes;
  uint32_t count;
  uint8_t records[OSM_RECORD_BYTES];
};

// The output of OSM_CMD_VERSION.
struct osm_version {
  uint32_t command;  // OSM_CMD_VERSION
  uint32_t version;  // OSM_INTERCEPTOR_VERSION
};

#pragma pack(pop)

#define OSM_RETURN_HEADER_BYTES 12

static_assert(sizeof(osm_command) == 12);
static_assert(offsetof(osm_command, p2) == 8);
static_assert(sizeof(osm_return) == 0x2000C);
static_assert(offsetof(osm_return, records) == OSM_RETURN_HEADER_BYTES);
static_assert(sizeof(osm_version) == 8);
