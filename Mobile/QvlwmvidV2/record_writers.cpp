// Filling records in their wire layout and appending them.
#include "record_writers.h"

#include <string.h>

namespace {

template <class Record>
Record record_of_type(OSM_MESSAGE_TYPE type) {
  Record record;
  memset(&record, 0, sizeof(record));
  record.header.type = static_cast<int16_t>(type);
  record.header.size = static_cast<int16_t>(sizeof(Record));
  return record;
}

template <class Record>
RecordPart part_of(const Record& record, const void* payload = nullptr, size_t payload_size = 0) {
  return RecordPart{&record, sizeof(Record), payload, payload_size};
}

// One record, made on the stack and copied into its room whole (a copy of a known size, which
// the compiler writes as moves).
template <class Record>
bool append_one(RecordChain& chain, const Record& record) {
  RecordChain::Room room(chain, sizeof(Record), 1, false);
  if (room.data() == nullptr) return false;
  memcpy(room.data(), &record, sizeof(Record));
  return true;
}

// Copies `size` bytes (none for an empty payload, whose source may be null).
void put(void* at, const void* bytes, size_t size) {
  if (size > 0) memcpy(at, bytes, size);
}

// A font name as records 7 carry it: 31 code units, zeros after the name.
struct FontName {
  WCHAR units[OSM_FONT_NAME_UNITS] = {};
  explicit FontName(const WCHAR* name) {
    for (size_t i = 0; name != nullptr && i < OSM_FONT_NAME_UNITS && name[i] != 0; ++i)
      units[i] = name[i];
  }
};

}  // namespace

size_t largest_palette_in_a_node() {
  size_t fitting = (RecordChain::node_capacity - sizeof(OSM_PALETTE_MSG)) / sizeof(uint32_t);
  return fitting < INT16_MAX ? fitting : INT16_MAX;
}

bool append_surface(RecordChain& chain, const SurfaceFields& fields) {
  auto record = record_of_type<OSM_SURFACE_MSG>(OSM_MSG_SURFACE);
  record.kind = fields.kind;
  record.surface = fields.surface;
  record.width = fields.width;
  record.height = fields.height;
  record.first_checksum = fields.first_checksum;
  record.bits_per_pixel = fields.bits_per_pixel;
  record.second_checksum = fields.second_checksum;
  return append_one(chain, record);
}

bool append_delete(RecordChain& chain, uint32_t surface) {
  auto record = record_of_type<OSM_DELETE_MSG>(OSM_MSG_DELETE);
  record.surface = surface;
  return append_one(chain, record);
}

bool append_blit(RecordChain& chain, const BlitFields& fields) {
  auto record = record_of_type<OSM_BLIT_MSG>(OSM_MSG_BLIT);
  record.destination = fields.destination;
  record.left = fields.left;
  record.top = fields.top;
  record.source = fields.source;
  record.source_x = fields.source_x;
  record.source_y = fields.source_y;
  record.width = fields.width;
  record.height = fields.height;
  record.rop4 = static_cast<uint16_t>(fields.rop4 & 0xFFFF);
  record.rop3 = static_cast<uint8_t>(fields.rop4 & 0xFF);
  record.colour = fields.colour;
  return append_one(chain, record);
}

bool append_checksum(RecordChain& chain, const ChecksumFields& fields) {
  auto record = record_of_type<OSM_CHECKSUM_MSG>(OSM_MSG_CHECKSUM);
  record.surface = fields.surface;
  record.width = fields.width;
  record.height = fields.height;
  record.first_checksum = fields.first_checksum;
  record.rop = 0x00CC0020;  // source copy
  record.bitmap_width = fields.width;
  record.bitmap_height = fields.height;
  record.second_checksum = fields.second_checksum;
  return append_one(chain, record);
}

bool append_text(RecordChain& chain, const TextFields& fields, const WCHAR* string,
                 const int16_t* advances, size_t count) {
  if (count > 0 && (string == nullptr || advances == nullptr)) return false;
  if (count > longest_text_in_a_node()) count = longest_text_in_a_node();
  TextRecordsRoom room(chain, count);
  if (room.text() == nullptr) return false;
  put(room.advances(), advances, count * sizeof(int16_t));
  put(room.string(), string, count * sizeof(WCHAR));
  write_text_fields(*room.text(), fields);
  return true;
}

bool append_font_family(RecordChain& chain, const FontFields& fields, const WCHAR* style_name,
                        const WCHAR* face_name) {
  FontName style(style_name), face(face_name);
  auto name_record = record_of_type<OSM_STRING_MSG>(OSM_MSG_STRING);
  name_record.count = OSM_FONT_NAME_UNITS;
  auto font = record_of_type<OSM_FONT_MSG>(OSM_MSG_FONT);
  font.font_type = fields.font_type;
  font.font_number = fields.font_number;
  font.escapement = fields.escapement;
  font.weight = fields.weight;
  font.italic = fields.italic;
  font.underline = fields.underline;
  font.strike_out = fields.strike_out;
  font.char_set = fields.char_set;
  font.pitch_and_family = fields.pitch_and_family;
  font.one = 1;

  RecordPart parts[] = {part_of(name_record, style.units, sizeof(style.units)),
                        part_of(name_record, face.units, sizeof(face.units)), part_of(font)};
  return chain.append(parts, 3, false);
}

bool append_palette(RecordChain& chain, const uint32_t* entries, size_t count) {
  if (count > 0 && entries == nullptr) return false;
  if (count > largest_palette_in_a_node()) count = largest_palette_in_a_node();
  auto record = record_of_type<OSM_PALETTE_MSG>(OSM_MSG_PALETTE);
  record.count = static_cast<int16_t>(count);
  record.first_index = 0;
  RecordPart part = part_of(record, entries, count * sizeof(uint32_t));
  return chain.append(&part, 1, true);
}
