// The records of a fixed drawing, byte for byte: a screen of text drawn on the display and the
// small list screen of an application with its row redraw, fetched through the model's escapes
// and compared with the stream kept in data/drawing_record_stream.hex. Whatever is changed in
// the hooks for speed must leave this stream as it is. The display's surface handle depends on
// what the test program drew before, so it stands as a fixed marker in the kept stream. With RECORD_STREAM_WRITE set to a file
// name the test writes the stream it saw there.
#include <gtest/gtest.h>

#include <drawing_records.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fake_engine.h"
#include "loaded_interceptor.h"

namespace {

constexpr uint32_t display_marker = 0xD15D15D1;

// Offsets of the surface handles in a record of `type`.
std::vector<size_t> surface_fields_of(int16_t type) {
  switch (type) {
    case OSM_MSG_SURFACE: return {offsetof(OSM_SURFACE_MSG, surface)};
    case OSM_MSG_DELETE: return {offsetof(OSM_DELETE_MSG, surface)};
    case OSM_MSG_BLIT:
      return {offsetof(OSM_BLIT_MSG, destination), offsetof(OSM_BLIT_MSG, source)};
    case OSM_MSG_FILL: return {offsetof(OSM_FILL_MSG, destination)};
    case OSM_MSG_TEXT: return {offsetof(OSM_TEXT_MSG, destination)};
    case OSM_MSG_CHECKSUM: return {offsetof(OSM_CHECKSUM_MSG, surface)};
    default: return {};
  }
}

// The records with the display's handle replaced by the marker.
std::vector<FetchedRecord> with_display_marked(std::vector<FetchedRecord> records,
                                               uint32_t display) {
  for (FetchedRecord& record : records)
    for (size_t offset : surface_fields_of(record.type))
      if (offset + 4 <= record.bytes.size() && dword_at(record, offset) == display)
        memcpy(record.bytes.data() + offset, &display_marker, 4);
  return records;
}

std::vector<uint8_t> bytes_of(const std::vector<FetchedRecord>& records) {
  std::vector<uint8_t> bytes;
  for (const FetchedRecord& record : records)
    bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
  return bytes;
}

// One record a line, as hexadecimal bytes.
std::string hex_lines(const std::vector<FetchedRecord>& records) {
  std::string text;
  char pair[3];
  for (const FetchedRecord& record : records) {
    for (uint8_t byte : record.bytes) {
      snprintf(pair, sizeof pair, "%02x", byte);
      text += pair;
    }
    text += '\n';
  }
  return text;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string read_text(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RecordStream : public LoadedInterceptor {
 protected:
  void draw_screen_of_text() {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    SetBkMode(screen, OPAQUE);
    static const char16_t line[] = u"The quick brown fox jumps over 13 lazy dogs.";
    for (int y = 0; y < 20; ++y)
      EXPECT_TRUE(ExtTextOutW(screen, 2, y * 16, 0, nullptr, line, 44, nullptr));
    ReleaseDC(nullptr, screen);
  }
};

TEST_F(RecordStream, TextAndListScreensGiveTheKeptStreamByteForByte) {
  install_in_test_root("small_screen_app.exe");
  ASSERT_EQ(command(OSM_CMD_INIT), 1);
  auto announced = of_type(fetch(), OSM_MSG_SURFACE);  // the whole picture of INIT
  ASSERT_EQ(announced.size(), 1u);
  uint32_t display = dword_at(announced[0], offsetof(OSM_SURFACE_MSG, surface));
  draw_screen_of_text();
  ASSERT_EQ(run_program(u"\\Windows\\small_screen_app.exe"), 0u);
  ASSERT_EQ(run_program(u"\\Windows\\small_screen_app.exe", u"redraw"), 0u);
  std::vector<FetchedRecord> records = with_display_marked(fetch(), display);
  ASSERT_FALSE(records.empty());
  std::string seen = hex_lines(records);
  if (const char* out = getenv("RECORD_STREAM_WRITE")) std::ofstream(out) << seen;

  std::vector<std::string> kept = lines_of(read_text(RECORD_STREAM_FILE));
  std::vector<std::string> actual = lines_of(seen);
  ASSERT_FALSE(kept.empty()) << "the kept stream " << RECORD_STREAM_FILE << " is missing";
  for (size_t i = 0; i < kept.size() && i < actual.size(); ++i)
    ASSERT_EQ(actual[i], kept[i]) << "record " << i << " differs";
  EXPECT_EQ(actual.size(), kept.size()) << "records";
  EXPECT_EQ(bytes_of(records).size() * 2 + actual.size(), seen.size());
}

}  // namespace
