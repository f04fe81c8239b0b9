// Writers of the drawing records: each fills one record (or the set of records that belong
// together) in the wire layout and appends it to a chain. The single-record writers follow the
// recording switch; the text, font and palette writers say whether they force.
#pragma once

#include <windows.h>

#include <drawing_records.h>

#include <stdint.h>

#include <new>

#include "record_chain.h"

struct SurfaceFields {
  int16_t kind;  // OSM_SURFACE_KIND
  uint32_t surface;
  int16_t width;
  int16_t height;
  uint32_t first_checksum;
  int16_t bits_per_pixel;
  uint32_t second_checksum;
};

struct BlitFields {
  uint32_t destination;
  int16_t left;
  int16_t top;
  uint32_t source;  // 0 when there is none
  int16_t source_x;
  int16_t source_y;
  int16_t width;
  int16_t height;
  uint32_t rop4;    // the four-operand raster operation as the driver received it
  uint32_t colour;  // colour word
};

struct FillFields {
  uint32_t destination;
  int16_t left;
  int16_t top;
  int16_t width;
  int16_t height;
  uint32_t colour;  // colour word
};

struct ChecksumFields {
  uint32_t surface;
  int16_t width;
  int16_t height;
  uint32_t first_checksum;
  uint32_t second_checksum;
};

// Record 6 without its header: where and how the string was drawn.
struct TextFields {
  uint32_t destination;
  int16_t left;
  int16_t top;
  int16_t clip_left;
  int16_t baseline;
  int16_t visible_right;
  uint16_t style;  // OSM_TEXT_* bits
  int16_t weight;
  int16_t points;
  int16_t height;
  int16_t ascent;
  int16_t font_number;
  uint32_t text_colour;
  uint32_t background_colour;
};

// Record 9 without its header.
struct FontFields {
  int16_t font_type;
  int16_t font_number;
  int16_t escapement;
  int16_t weight;
  uint8_t italic;
  uint8_t underline;
  uint8_t strike_out;
  uint8_t char_set;
  uint8_t pitch_and_family;
};

bool append_surface(RecordChain& chain, const SurfaceFields& fields);
bool append_delete(RecordChain& chain, uint32_t surface);
bool append_blit(RecordChain& chain, const BlitFields& fields);
// Inline and written in place: most drawing is fills.
inline bool append_fill(RecordChain& chain, const FillFields& fields) {
  RecordChain::Room room(chain, sizeof(OSM_FILL_MSG), 1, false);
  if (room.data() == nullptr) return false;
  auto& record = *new (room.data()) OSM_FILL_MSG{};
  record.header.type = static_cast<int16_t>(OSM_MSG_FILL);
  record.header.size = static_cast<int16_t>(sizeof(OSM_FILL_MSG));
  record.destination = fields.destination;
  record.left = fields.left;
  record.top = fields.top;
  record.width = fields.width;
  record.height = fields.height;
  record.colour = fields.colour;
  return true;
}
bool append_checksum(RecordChain& chain, const ChecksumFields& fields);

// Records 8, 7 and 6 of one drawn string, in one call and forced: `count` advances and `count`
// code units. A string too long for one node is cut, in both records alike, to what fits.
bool append_text(RecordChain& chain, const TextFields& fields, const WCHAR* string,
                 const int16_t* advances, size_t count);
// Records 7 (style name), 7 (face name) and 9 of one font family; each name is cut or padded
// with zeros to 31 code units.
bool append_font_family(RecordChain& chain, const FontFields& fields, const WCHAR* style_name,
                        const WCHAR* face_name);
// Record 11 with the display's palette entries, forced; cut to the entries one node holds.
bool append_palette(RecordChain& chain, const uint32_t* entries, size_t count);

// The most characters a text can keep and the most entries a palette can keep.
size_t longest_text_in_a_node();
size_t largest_palette_in_a_node();
