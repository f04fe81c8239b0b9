// Every record the interceptor writes, in its packed little-endian wire layout, checked byte by
// byte against the layout written field by field.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "byte_builder.h"
#include "record_reader.h"
#include "record_writers.h"

namespace {

struct LayoutCase {
  const char* name;
  std::function<bool(RecordChain&)> write;
  std::vector<std::vector<uint8_t>> expected;  // one entry per record
};

std::vector<LayoutCase> layout_cases() {
  const int16_t advances[] = {8, 2, 9};
  const uint32_t palette[] = {0x00F800, 0x07E0, 0x001F};
  return {
      {"surface",
       [](RecordChain& chain) {
         return append_surface(chain, {OSM_SURFACE_OTHER, 0x11223344, 240, 320, 0xA1B2C3D4, 16,
                                       0x01020304});
       },
       {ByteBuilder().i16(1).i16(50).i16(3).u32(0x11223344).i16(240).i16(320).i16(0)
            .u32(0xA1B2C3D4).zeros(16).i16(16).u32(0x01020304).u32(0).u32(0).bytes()}},
      {"delete",
       [](RecordChain& chain) { return append_delete(chain, 0xCAFEF00D); },
       {ByteBuilder().i16(2).i16(8).u32(0xCAFEF00D).bytes()}},
      {"blit keeps the low word and low byte of the raster operation",
       [](RecordChain& chain) {
         return append_blit(chain, {0x0A0B0C0D, -5, 7, 0x55, 3, 4, 100, 50, 0x1234AACC,
                                    0xFF00F800});
       },
       {ByteBuilder().i16(3).i16(40).u32(0x0A0B0C0D).i16(-5).i16(7).u32(0x55).i16(3).i16(4)
            .i16(100).i16(50).i16(0xAACC).u8(0xCC).u8(0).u32(0xFF00F800).u32(0).u32(0)
            .bytes()}},
      {"fill",
       [](RecordChain& chain) {
         return append_fill(chain, {0x77, 10, 20, 30, 40, 0x0F00FFFF});
       },
       {ByteBuilder().i16(4).i16(20).u32(0x77).i16(10).i16(20).i16(30).i16(40)
            .u32(0x0F00FFFF).bytes()}},
      {"checksum carries source copy at byte 22",
       [](RecordChain& chain) {
         return append_checksum(chain, {0x99, 64, 48, 0x11111111, 0x22222222});
       },
       {ByteBuilder().i16(10).i16(36).u32(0x99).i16(0).i16(0).i16(64).i16(48).u32(0x11111111)
            .u32(0x00CC0020).i16(0).i16(0).i16(64).i16(48).u32(0x22222222).bytes()}},
      {"text as advances, string and text record",
       [advances](RecordChain& chain) {
         TextFields text{0x1234, 5, 6, 4, 17, 40, 0x80 | OSM_TEXT_BOLD, 700, 9, 12, 10, 3,
                         0xFF00001F, 0x00FFFFE0};
         return append_text(chain, text, u"Abc", advances, 3);
       },
       {ByteBuilder().i16(8).i16(6).i16(3).i16(8).i16(2).i16(9).bytes(),
        ByteBuilder().i16(7).i16(6).i16(3).text(u"Abc").bytes(),
        ByteBuilder().i16(6).i16(40).u32(0x1234).i16(5).i16(6).i16(4).i16(17).i16(40)
            .i16(0x88).i16(700).i16(9).i16(12).i16(10).i16(3).u32(0xFF00001F).u32(0x00FFFFE0)
            .zeros(2).bytes()}},
      {"font family as style name, face name and font record",
       [](RecordChain& chain) {
         FontFields font{4, 2, 0, 400, 1, 0, 1, 0, 0x22};
         return append_font_family(chain, font, u"Bold", u"Tahoma");
       },
       {ByteBuilder().i16(7).i16(6).i16(31).text(u"Bold").zeros(2 * 27).bytes(),
        ByteBuilder().i16(7).i16(6).i16(31).text(u"Tahoma").zeros(2 * 25).bytes(),
        ByteBuilder().i16(9).i16(18).i16(4).i16(2).i16(0).i16(400).u8(1).u8(0).u8(1).u8(0)
            .u8(0x22).u8(1).bytes()}},
      {"palette",
       [palette](RecordChain& chain) { return append_palette(chain, palette, 3); },
       {ByteBuilder().i16(11).i16(8).i16(3).i16(0).u32(0x00F800).u32(0x07E0).u32(0x001F)
            .bytes()}},
  };
}

TEST(DrawingRecords, EveryRecordIsWrittenInItsWireLayout) {
  for (const LayoutCase& row : layout_cases()) {
    SCOPED_TRACE(row.name);
    RecordChain chain;
    chain.reset();
    ASSERT_TRUE(row.write(chain));
    Fetched fetched = fetch_once(chain);
    ASSERT_EQ(fetched.records.size(), row.expected.size());
    EXPECT_EQ(fetched.count, row.expected.size());
    size_t total = 0;
    for (size_t i = 0; i < row.expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(fetched.records[i].bytes, row.expected[i]);
      total += row.expected[i].size();
    }
    EXPECT_EQ(fetched.bytes, total);
  }
}

struct LengthCase {
  const char* name;
  std::vector<uint8_t> record;
  size_t length;
};

TEST(DrawingRecords, LengthFollowsTheSizeRulesOfEachType) {
  const LengthCase cases[] = {
      {"fixed only", ByteBuilder().i16(4).i16(20).zeros(16).bytes(), 20},
      {"bytes rounded up to even", ByteBuilder().i16(5).i16(6).i16(3).zeros(4).bytes(), 10},
      {"string counts code units", ByteBuilder().i16(7).i16(6).i16(5).zeros(10).bytes(), 16},
      {"advances count words", ByteBuilder().i16(8).i16(6).i16(2).zeros(4).bytes(), 10},
      {"palette counts double words", ByteBuilder().i16(11).i16(8).i16(2).i16(0).zeros(8).bytes(),
       16},
      {"type 13 counts bytes at offset 22",
       ByteBuilder().i16(13).i16(24).zeros(18).i16(5).zeros(6).bytes(), 30},
      {"type 12 by its header", ByteBuilder().i16(12).i16(10).zeros(6).bytes(), 10},
      {"fixed size below the header", ByteBuilder().i16(4).i16(2).bytes(), 0},
      {"negative count", ByteBuilder().i16(7).i16(6).i16(-1).bytes(), 0},
      {"count cut off", ByteBuilder().i16(7).i16(6).bytes(), 0},
  };
  for (const LengthCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(osm_message_length(row.record.data(), row.record.size()), row.length);
  }
}

}  // namespace
