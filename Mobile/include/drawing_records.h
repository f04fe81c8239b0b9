// Drawing records: what the display interceptor writes about every drawing that reaches the
// display driver, and what the off-screen model reads back through the fetch escape. Records
// lie back to back, little-endian, each starting at an even offset with a 4-byte header; some
// carry a payload after their fixed part. Wider fields may lie unaligned, so every record is a
// packed structure.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

// Record types.
enum OSM_MESSAGE_TYPE {
  OSM_MSG_SURFACE = 1,    // a surface was announced
  OSM_MSG_DELETE = 2,     // a surface is gone
  OSM_MSG_BLIT = 3,       // a rectangle was drawn reading the source or the destination
  OSM_MSG_FILL = 4,       // a rectangle was filled with a pattern only
  OSM_MSG_BYTES = 5,      // bytes kept for the next text or font record
  OSM_MSG_TEXT = 6,       // a string was drawn (after its records 8 and 7)
  OSM_MSG_STRING = 7,     // UTF-16 code units
  OSM_MSG_ADVANCES = 8,   // glyph advances of the following string
  OSM_MSG_FONT = 9,       // a font family of the device (after two records 7)
  OSM_MSG_CHECKSUM = 10,  // new content checksums of a surface
  OSM_MSG_PALETTE = 11,   // palette entries of the display
  OSM_MSG_SKIPPED_12 = 12,  // no meaning; readers step over it by its size
  OSM_MSG_SKIPPED_13 = 13,
};

// Surface kinds of OSM_MSG_SURFACE.
enum OSM_SURFACE_KIND {
  OSM_SURFACE_DISPLAY = 1,
  OSM_SURFACE_KIND_2 = 2,      // read like OSM_SURFACE_OTHER; not produced
  OSM_SURFACE_OTHER = 3,
  OSM_SURFACE_IMAGE = 7,
  OSM_SURFACE_ON_DISPLAY = 8,  // placed on the display at the record's x and y offsets
};

// Top byte of a colour word: where its low 24 bits (a colour in the device's format) come from.
#define OSM_COLOUR_BRUSH 0xFF000000u        // a brush or pen colour
#define OSM_COLOUR_PLAIN_COPY 0x83000000u   // a plain surface copy, no colour
#define OSM_COLOUR_TRANSPARENT 0xFA000000u  // the low 24 bits are a transparent-colour key
#define OSM_COLOUR_NONE 0x00000000u         // an averaged gradient colour, or no colour
#define OSM_COLOUR_ORIGIN_MASK 0xFF000000u

// Style bits of OSM_MSG_TEXT.
#define OSM_TEXT_ITALIC 0x01
#define OSM_TEXT_UNDERLINED 0x02
#define OSM_TEXT_STRUCK_OUT 0x04
#define OSM_TEXT_BOLD 0x08
#define OSM_TEXT_MARKER 0x80   // always set by the interceptor
#define OSM_TEXT_8BIT 0x8000   // the string holds 8-bit characters

// Font names in OSM_MSG_STRING records before OSM_MSG_FONT have this many code units.
#define OSM_FONT_NAME_UNITS 31

#pragma pack(push, 1)

struct osm_message {
  int16_t type;  // OSM_MESSAGE_TYPE
  int16_t size;  // size of the fixed part, header included
};

struct OSM_SURFACE_MSG {
  osm_message header;
  int16_t kind;  // OSM_SURFACE_KIND
  uint32_t surface;
  int16_t width;
  int16_t height;
  int16_t zero;
  uint32_t first_checksum;
  uint8_t reserved[16];
  int16_t bits_per_pixel;
  uint32_t second_checksum;
  int32_t x_offset;  // kind 8 only
  int32_t y_offset;
};

struct OSM_DELETE_MSG {
  osm_message header;
  uint32_t surface;
};

struct OSM_BLIT_MSG {
  osm_message header;
  uint32_t destination;
  int16_t left;
  int16_t top;
  uint32_t source;    // 0 when there is none
  int16_t source_x;   // of the rectangle's left, in the source
  int16_t source_y;
  int16_t width;
  int16_t height;
  uint16_t rop4;      // low word of the four-operand raster operation
  uint8_t rop3;       // its low byte: the three-operand index
  uint8_t zero;
  uint32_t colour;    // colour word
  uint32_t mono_foreground;  // for a source of 1 bit per pixel
  uint32_t mono_background;
};

struct OSM_FILL_MSG {
  osm_message header;
  uint32_t destination;
  int16_t left;
  int16_t top;
  int16_t width;
  int16_t height;
  uint32_t colour;  // colour word
};

// Records with a count and a payload of that many units after the fixed part.
struct OSM_BYTES_MSG {
  osm_message header;
  int16_t length;  // bytes that follow, padded to an even number
};

struct OSM_STRING_MSG {
  osm_message header;
  int16_t count;  // UTF-16 code units that follow
};

struct OSM_ADVANCES_MSG {
  osm_message header;
  int16_t count;  // int16 advances that follow
};

struct OSM_TEXT_MSG {
  osm_message header;
  uint32_t destination;
  int16_t left;           // of the first glyph
  int16_t top;            // the topmost glyph top
  int16_t clip_left;      // left of the visible part
  int16_t baseline;
  int16_t visible_right;
  uint16_t style;         // OSM_TEXT_* bits
  int16_t weight;
  int16_t points;
  int16_t height;         // cell height minus internal leading
  int16_t ascent;         // ascent minus internal leading
  int16_t font_number;
  uint32_t text_colour;
  uint32_t background_colour;
  uint8_t reserved[2];
};

struct OSM_FONT_MSG {
  osm_message header;
  int16_t font_type;  // the enumeration's type bits
  int16_t font_number;
  int16_t escapement;
  int16_t weight;
  uint8_t italic;
  uint8_t underline;
  uint8_t strike_out;
  uint8_t char_set;
  uint8_t pitch_and_family;
  uint8_t one;
};

struct OSM_CHECKSUM_MSG {
  osm_message header;
  uint32_t surface;
  int16_t left;    // 0
  int16_t top;     // 0
  int16_t width;
  int16_t height;
  uint32_t first_checksum;
  uint32_t rop;    // 0x00CC0020, so byte 22 is 0xCC
  int16_t source_x;
  int16_t source_y;
  int16_t bitmap_width;
  int16_t bitmap_height;
  uint32_t second_checksum;
};

struct OSM_PALETTE_MSG {
  osm_message header;
  int16_t count;        // uint32 entries that follow
  int16_t first_index;  // 0
};

#pragma pack(pop)

static_assert(sizeof(osm_message) == 4);
static_assert(sizeof(OSM_SURFACE_MSG) == 50);
static_assert(offsetof(OSM_SURFACE_MSG, surface) == 6);
static_assert(offsetof(OSM_SURFACE_MSG, first_checksum) == 16);
static_assert(offsetof(OSM_SURFACE_MSG, bits_per_pixel) == 36);
static_assert(offsetof(OSM_SURFACE_MSG, second_checksum) == 38);
static_assert(offsetof(OSM_SURFACE_MSG, y_offset) == 46);
static_assert(sizeof(OSM_DELETE_MSG) == 8);
static_assert(sizeof(OSM_BLIT_MSG) == 40);
static_assert(offsetof(OSM_BLIT_MSG, source) == 12);
static_assert(offsetof(OSM_BLIT_MSG, rop4) == 24);
static_assert(offsetof(OSM_BLIT_MSG, rop3) == 26);
static_assert(offsetof(OSM_BLIT_MSG, colour) == 28);
static_assert(offsetof(OSM_BLIT_MSG, mono_background) == 36);
static_assert(sizeof(OSM_FILL_MSG) == 20);
static_assert(offsetof(OSM_FILL_MSG, colour) == 16);
static_assert(sizeof(OSM_BYTES_MSG) == 6);
static_assert(sizeof(OSM_STRING_MSG) == 6);
static_assert(sizeof(OSM_ADVANCES_MSG) == 6);
static_assert(sizeof(OSM_TEXT_MSG) == 40);
static_assert(offsetof(OSM_TEXT_MSG, style) == 18);
static_assert(offsetof(OSM_TEXT_MSG, font_number) == 28);
static_assert(offsetof(OSM_TEXT_MSG, text_colour) == 30);
static_assert(offsetof(OSM_TEXT_MSG, background_colour) == 34);
static_assert(sizeof(OSM_FONT_MSG) == 18);
static_assert(offsetof(OSM_FONT_MSG, italic) == 12);
static_assert(offsetof(OSM_FONT_MSG, one) == 17);
static_assert(sizeof(OSM_CHECKSUM_MSG) == 36);
static_assert(offsetof(OSM_CHECKSUM_MSG, rop) == 20);
static_assert(offsetof(OSM_CHECKSUM_MSG, bitmap_width) == 28);
static_assert(offsetof(OSM_CHECKSUM_MSG, second_checksum) == 32);
static_assert(sizeof(OSM_PALETTE_MSG) == 8);

// Where the count of a record with a payload lies: type 13 keeps it at offset 22.
#define OSM_MSG_13_LENGTH_OFFSET 22

// The whole length of the record at `record` (fixed part plus payload, padded to even) from
// its header and count; 0 when the header is not readable as a record (a fixed size below 4, a
// negative count). `available` bytes may be read from `record`.
inline size_t osm_message_length(const void* record, size_t available) {
  const uint8_t* bytes = static_cast<const uint8_t*>(record);
  auto read_int16 = [&](size_t offset, int16_t& value) {
    if (offset + 2 > available) return false;
    value = static_cast<int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
    return true;
  };
  int16_t type = 0, fixed = 0, count = 0;
  if (!read_int16(0, type) || !read_int16(2, fixed) || fixed < 4) return 0;
  size_t payload = 0;
  switch (type) {
    case OSM_MSG_BYTES:
    case OSM_MSG_SKIPPED_13:
      if (!read_int16(type == OSM_MSG_BYTES ? 4 : OSM_MSG_13_LENGTH_OFFSET, count) || count < 0)
        return 0;
      payload = (static_cast<size_t>(count) + 1) & ~static_cast<size_t>(1);
      break;
    case OSM_MSG_STRING:
    case OSM_MSG_ADVANCES:
    case OSM_MSG_PALETTE:
      if (!read_int16(4, count) || count < 0) return 0;
      payload = static_cast<size_t>(count) * (type == OSM_MSG_PALETTE ? 4 : 2);
      break;
    default:
      break;
  }
  return static_cast<size_t>(fixed) + payload;
}
