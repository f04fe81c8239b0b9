// Hand-made streams of drawing records for the pump's tests, and a model fed through the
// fetch buffer and the shared block as the detection thread feeds it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <stdint.h>
#include <string>
#include <vector>

#include <drawing_records.h>

class Container;

namespace osm_test {

class RecordStream {
 public:
  // Appends a record's fixed part (its header's size set to `fixed_size`, or the structure's
  // size) and a payload padded to an even length.
  template <class Record>
  void add(Record record, const void* payload = nullptr, size_t payload_bytes = 0,
           int fixed_size = sizeof(Record)) {
    record.header.size = static_cast<int16_t>(fixed_size);
    append(&record, sizeof record, payload, payload_bytes);
  }
  void surface(DWORD surface, int kind, int width, int height, int bits_per_pixel = 16);
  void remove(DWORD surface);
  void fill(DWORD surface, int x, int y, int width, int height, DWORD colour);
  void string(const std::u16string& text);
  void advances(const std::vector<int16_t>& advances);
  // A font record numbered `number` after its style and face strings.
  void font(int number, const std::u16string& face);
  // The string and advances records, then the text record.
  void text(const OSM_TEXT_MSG& record, const std::u16string& text,
            const std::vector<int16_t>& advances);
  void blit(const OSM_BLIT_MSG& record) { add(record); }
  void palette(const std::vector<DWORD>& entries, int first = 0);

  std::vector<uint8_t> bytes;
  int count = 0;

 private:
  void append(const void* fixed, size_t fixed_bytes, const void* payload, size_t payload_bytes);
};

// A text record of font 1 on `surface`, visible from x over `visible` pixels.
OSM_TEXT_MSG text_record(DWORD surface, int x, int baseline, int visible, DWORD colour);
// Equal advances for a string of `length` characters.
std::vector<int16_t> even_advances(size_t length, int16_t advance);
// A blit of `rop` from `source` (0 for none).
OSM_BLIT_MSG blit_record(DWORD destination, RECT to, DWORD source, POINT from, BYTE rop,
                         DWORD colour);

// The characters of one row of the container, left to right.
std::u16string row_text(const Container* container, int row);

// A model made by osm_init_buffers and fed through the fetch buffer.
class PumpTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Puts the stream into the fetch buffer as one fetch and runs the pump over all of it.
  void feed(const RecordStream& stream, int claimed_count = -1);
  // Puts the stream into the fetch buffer without running the pump.
  void load(const RecordStream& stream, int claimed_count = -1);

  // The system colours given to osm_init_buffers, in the situation library's layout.
  struct SystemColours {
    int count = 71;
    int highest_index = 70;
    DWORD colours[71] = {};
  };
  SystemColours system_colours;
};

}  // namespace osm_test
