// Writers of the drawing records: each fills one record (or the set of records that belong
// together) in the wire layout and appends it to a chain. The single-record writers follow the
// recording switch; the text, font and palette writers say whether they force.
#pragma once

#include <windows.h>

#include <drawing_records.h>

#include <stdint.h>
#include <string.h>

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

// Writes `fields` into a text record whose header is already written.
inline void write_text_fields(OSM_TEXT_MSG& text, const TextFields& fields) {
  text.destination = fields.destination;
  text.left = fields.left;
  text.top = fields.top;
  text.clip_left = fields.clip_left;
  text.baseline = fields.baseline;
  text.visible_right = fields.visible_right;
  text.style = fields.style;
  text.weight = fields.weight;
  text.points = fields.points;
  text.height = fields.height;
  text.ascent = fields.ascent;
  text.font_number = fields.font_number;
  text.text_colour = fields.text_colour;
  text.background_colour = fields.background_colour;
}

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

// Room for records 8, 7 and 6 of one drawn string of `count` code units (at most
// longest_text_in_a_node()), forced and written in place: the headers and both counts are
// written and the text record is zeroed; the writer fills the `count` advances, the `count`
// units of the string and the text record's fields. No room (all null) where the chain drops
// the set.
class TextRecordsRoom {
 public:
  TextRecordsRoom(RecordChain& chain, size_t count)
      : room_(chain, fixed_bytes + 2 * count * sizeof(int16_t), 3, true), count_(count) {
    uint8_t* at = room_.data();
    if (at == nullptr) return;
    write_counted_header(at, OSM_MSG_ADVANCES, sizeof(OSM_ADVANCES_MSG));
    write_counted_header(string_record(), OSM_MSG_STRING, sizeof(OSM_STRING_MSG));
    memset(text(), 0, sizeof(OSM_TEXT_MSG));
    text()->header.type = static_cast<int16_t>(OSM_MSG_TEXT);
    text()->header.size = static_cast<int16_t>(sizeof(OSM_TEXT_MSG));
  }
  int16_t* advances() const {
    return room_.data() != nullptr
               ? reinterpret_cast<int16_t*>(room_.data() + sizeof(OSM_ADVANCES_MSG))
               : nullptr;
  }
  WCHAR* string() const {
    return room_.data() != nullptr
               ? reinterpret_cast<WCHAR*>(string_record() + sizeof(OSM_STRING_MSG))
               : nullptr;
  }
  OSM_TEXT_MSG* text() const {
    return room_.data() != nullptr
               ? reinterpret_cast<OSM_TEXT_MSG*>(string_record() + sizeof(OSM_STRING_MSG) +
                                                 count_ * sizeof(WCHAR))
               : nullptr;
  }

  static constexpr size_t fixed_bytes =
      sizeof(OSM_ADVANCES_MSG) + sizeof(OSM_STRING_MSG) + sizeof(OSM_TEXT_MSG);

 private:
  // Payloads of 16-bit units need no padding.
  static_assert(sizeof(WCHAR) == sizeof(int16_t));

  uint8_t* string_record() const {
    return room_.data() + sizeof(OSM_ADVANCES_MSG) + count_ * sizeof(int16_t);
  }
  // A header and the count of a record with a payload of count_ units.
  void write_counted_header(uint8_t* at, OSM_MESSAGE_TYPE type, size_t size) const {
    const int16_t words[3] = {static_cast<int16_t>(type), static_cast<int16_t>(size),
                              static_cast<int16_t>(count_)};
    memcpy(at, words, sizeof(words));
  }

  RecordChain::Room room_;
  size_t count_;
};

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
constexpr size_t longest_text_in_a_node() {
  size_t fitting =
      (RecordChain::node_capacity - TextRecordsRoom::fixed_bytes) / (2 * sizeof(int16_t));
  return fitting < INT16_MAX ? fitting : INT16_MAX;
}
size_t largest_palette_in_a_node();
