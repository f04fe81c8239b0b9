#include "record_stream.h"

#include <string.h>

#include "characters.h"
#include "container.h"
#include "model_buffers.h"
#include "model_link.h"
#include "osm_handler.h"
#include "pump_state.h"

namespace osm_test {

void RecordStream::append(const void* fixed, size_t fixed_bytes, const void* payload,
                          size_t payload_bytes) {
  auto* start = static_cast<const uint8_t*>(fixed);
  bytes.insert(bytes.end(), start, start + fixed_bytes);
  if (payload_bytes != 0) {
    auto* data = static_cast<const uint8_t*>(payload);
    bytes.insert(bytes.end(), data, data + payload_bytes);
  }
  if (bytes.size() % 2 != 0) bytes.push_back(0);
  ++count;
}

void RecordStream::surface(DWORD surface, int kind, int width, int height, int bits_per_pixel) {
  OSM_SURFACE_MSG record{};
  record.header.type = OSM_MSG_SURFACE;
  record.kind = static_cast<int16_t>(kind);
  record.surface = surface;
  record.width = static_cast<int16_t>(width);
  record.height = static_cast<int16_t>(height);
  record.bits_per_pixel = static_cast<int16_t>(bits_per_pixel);
  add(record);
}

void RecordStream::remove(DWORD surface) {
  OSM_DELETE_MSG record{};
  record.header.type = OSM_MSG_DELETE;
  record.surface = surface;
  add(record);
}

void RecordStream::fill(DWORD surface, int x, int y, int width, int height, DWORD colour) {
  OSM_FILL_MSG record{};
  record.header.type = OSM_MSG_FILL;
  record.destination = surface;
  record.left = static_cast<int16_t>(x);
  record.top = static_cast<int16_t>(y);
  record.width = static_cast<int16_t>(width);
  record.height = static_cast<int16_t>(height);
  record.colour = colour;
  add(record);
}

void RecordStream::string(const std::u16string& text) {
  OSM_STRING_MSG record{};
  record.header.type = OSM_MSG_STRING;
  record.count = static_cast<int16_t>(text.size());
  add(record, text.data(), text.size() * sizeof(char16_t));
}

void RecordStream::advances(const std::vector<int16_t>& advances) {
  OSM_ADVANCES_MSG record{};
  record.header.type = OSM_MSG_ADVANCES;
  record.count = static_cast<int16_t>(advances.size());
  add(record, advances.data(), advances.size() * sizeof(int16_t));
}

void RecordStream::font(int number, const std::u16string& face) {
  string(u"Regular");
  string(face);
  OSM_FONT_MSG record{};
  record.header.type = OSM_MSG_FONT;
  record.font_type = 4;
  record.font_number = static_cast<int16_t>(number);
  record.weight = 400;
  record.one = 1;
  add(record);
}

void RecordStream::text(const OSM_TEXT_MSG& record, const std::u16string& text,
                        const std::vector<int16_t>& advance_list) {
  advances(advance_list);
  string(text);
  add(record);
}

void RecordStream::palette(const std::vector<DWORD>& entries, int first) {
  OSM_PALETTE_MSG record{};
  record.header.type = OSM_MSG_PALETTE;
  record.count = static_cast<int16_t>(entries.size());
  record.first_index = static_cast<int16_t>(first);
  add(record, entries.data(), entries.size() * sizeof(DWORD));
}

OSM_TEXT_MSG text_record(DWORD surface, int x, int baseline, int visible, DWORD colour) {
  OSM_TEXT_MSG record{};
  record.header.type = OSM_MSG_TEXT;
  record.destination = surface;
  record.left = static_cast<int16_t>(x);
  record.top = static_cast<int16_t>(baseline - 10);
  record.clip_left = static_cast<int16_t>(x);
  record.baseline = static_cast<int16_t>(baseline);
  record.visible_right = static_cast<int16_t>(x + visible);
  record.style = OSM_TEXT_MARKER;
  record.weight = 400;
  record.points = 9;
  record.height = 13;
  record.ascent = 10;
  record.font_number = 1;
  record.text_colour = colour;
  record.background_colour = 0xFFFFFF;
  return record;
}

std::vector<int16_t> even_advances(size_t length, int16_t advance) {
  return std::vector<int16_t>(length, advance);
}

OSM_BLIT_MSG blit_record(DWORD destination, RECT to, DWORD source, POINT from, BYTE rop,
                         DWORD colour) {
  OSM_BLIT_MSG record{};
  record.header.type = OSM_MSG_BLIT;
  record.destination = destination;
  record.left = static_cast<int16_t>(to.left);
  record.top = static_cast<int16_t>(to.top);
  record.source = source;
  record.source_x = static_cast<int16_t>(from.x);
  record.source_y = static_cast<int16_t>(from.y);
  record.width = static_cast<int16_t>(to.right - to.left);
  record.height = static_cast<int16_t>(to.bottom - to.top);
  record.rop4 = static_cast<uint16_t>(rop << 8 | rop);
  record.rop3 = rop;
  record.colour = colour;
  return record;
}

std::u16string row_text(const Container* container, int row) {
  std::u16string text;
  const CharacterList& list = container->characters;
  if (!list.has_rows() || row < 0 || row > list.height) return text;
  for (const Character* c = list.rows[row]; c != nullptr; c = c->next)
    text.push_back(static_cast<char16_t>(c->code));
  return text;
}

void PumpTest::SetUp() {
  ASSERT_EQ(0, osm_init_buffers(nullptr, nullptr,
                                reinterpret_cast<const SYS_COLOURS*>(&system_colours), 0));
  osm_init(0, 0, 0);
}

void PumpTest::TearDown() { osm_close_buffers(); }

void PumpTest::load(const RecordStream& stream, int claimed_count) {
  ASSERT_LE(stream.bytes.size(), sizeof osm_fetch_buffer->records);
  memcpy(osm_fetch_buffer->records, stream.bytes.data(), stream.bytes.size());
  osm_fetch_buffer->bytes = static_cast<uint32_t>(stream.bytes.size());
  int count = claimed_count >= 0 ? claimed_count : stream.count;
  osm_fetch_buffer->count = static_cast<uint32_t>(count);
  osm_struct->records_pending = static_cast<uint16_t>(count);
  pump.read_offset = 0;
}

void PumpTest::feed(const RecordStream& stream, int claimed_count) {
  load(stream, claimed_count);
  handle_osm_messages(0, nullptr, nullptr);
}

}  // namespace osm_test
