// The content checksums: golden values for both seeds, masks of partial words, the sampled rows,
// run-length encoded bits and the error codes.
#include <gtest/gtest.h>

#include <string.h>

#include "content_checksums.h"
#include "fake_engine.h"

namespace {

// Two rows of three 16-bit pixels; the padding bytes must not count.
FakeSurface two_rows() {
  FakeSurface surface(0x1, 3, 2, BMF_16BPP);
  const uint8_t rows[2][8] = {{1, 2, 3, 4, 5, 6, 0xEE, 0xEE},
                              {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0xEE, 0xEE}};
  memcpy(surface.bits.data(), rows, sizeof(rows));
  return surface;
}

TEST(ContentChecksums, GoldenValuesOfBothVariants) {
  FakeSurface surface = two_rows();
  EXPECT_EQ(checksum16(surface.object), 0x10E06E45u);
  EXPECT_EQ(checksum32(surface.object), 0x82F81413u);
}

TEST(ContentChecksums, OneWordMixesWithEachSeed) {
  ChecksumMixer sixteen(checksum16_seed), thirty_two(checksum32_seed);
  sixteen.mix(0x1234);
  thirty_two.mix(0x1234);
  EXPECT_EQ(sixteen.h, 0x68000024u);
  EXPECT_EQ(thirty_two.h, 0x80000246u);
}

TEST(ContentChecksums, RowShorterThanAWordKeepsOnlyItsOwnBits) {
  FakeSurface surface(0x1, 5, 1, BMF_1BPP);
  const uint8_t row[4] = {0xFF, 0xEE, 0xEE, 0xEE};
  memcpy(surface.bits.data(), row, sizeof(row));
  EXPECT_EQ(checksum16(surface.object), 0xF0000001u);
  EXPECT_EQ(checksum32(surface.object), 0x1Fu);
  surface.bits[1] = 0x00;  // beyond the row's five bits
  surface.bits[0] = 0xF8;
  EXPECT_EQ(checksum16(surface.object), 0xF0000001u);
}

TEST(ContentChecksums, ContentChangesTheChecksums) {
  FakeSurface surface = two_rows();
  uint32_t before16 = checksum16(surface.object), before32 = checksum32(surface.object);
  surface.bits[2] ^= 0x40;
  EXPECT_NE(checksum16(surface.object), before16);
  EXPECT_NE(checksum32(surface.object), before32);
}

TEST(ContentChecksums, LargeSurfacesAreSampledEveryFewRows) {
  // 100 words per row and 200 rows: every sixth row, from the last, counts.
  FakeSurface surface(0x1, 100, 200, BMF_16BPP);
  uint32_t before = checksum16(surface.object);
  surface.bits[198 * surface.object.lDelta] = 0x55;  // row 198 is not visited
  EXPECT_EQ(checksum16(surface.object), before);
  surface.bits[199 * surface.object.lDelta] = 0x55;  // the last row is
  EXPECT_NE(checksum16(surface.object), before);
}

TEST(ContentChecksums, ErrorsGiveTheirCodes) {
  struct Case {
    const char* name;
    void (*spoil)(SURFOBJ&);
    int32_t sixteen, thirty_two;
  } cases[] = {
      {"no width", [](SURFOBJ& s) { s.sizlBitmap.cx = 0; }, -14, -14},
      {"no height", [](SURFOBJ& s) { s.sizlBitmap.cy = 0; }, -13, -13},
      {"too large", [](SURFOBJ& s) { s.sizlBitmap = SIZEL{2048, 513}; }, -12, -12},
      {"format 9", [](SURFOBJ& s) { s.iBitmapFormat = BMF_2BPP; }, -11, -11},
      {"no bits", [](SURFOBJ& s) { s.pvBits = nullptr; }, -10, -10},
      {"odd stride", [](SURFOBJ& s) { s.lDelta = 6; }, 0, -9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSurface surface = two_rows();
    c.spoil(surface.object);
    if (c.sixteen != 0) {
      EXPECT_EQ(static_cast<int32_t>(checksum16(surface.object)), c.sixteen);
    }
    EXPECT_EQ(static_cast<int32_t>(checksum32(surface.object)), c.thirty_two);
  }
}

FakeSurface run_length(const std::vector<uint8_t>& data) {
  FakeSurface surface(0x1, 8, 4, BMF_8BPP);
  surface.bits = data;
  surface.object.pvBits = surface.object.pvScan0 = surface.bits.data();
  surface.object.cjBits = static_cast<ULONG>(data.size());
  surface.object.iBitmapFormat = BMF_8RLE;
  return surface;
}

TEST(ContentChecksums, RunLengthBitsAreHashedUpToTheirEndEscape) {
  std::vector<uint8_t> data = {0x03, 0xAA, 0x00, 0x03, 0x01, 0x02, 0x03, 0x00,
                               0x00, 0x00, 0x00, 0x01, 0x77, 0x77, 0x77, 0x77};
  FakeSurface surface = run_length(data);
  EXPECT_EQ(checksum16(surface.object), 0x021DA80Eu);
  EXPECT_EQ(run_length_extent(data.data(), data.size(), false), 12u)
      << "an absolute run of 3 takes 3 bytes and a pad";
}

TEST(ContentChecksums, RunLengthBitsWithoutEndEscapeStopAtTheEndOfTheBits) {
  FakeSurface surface = run_length({0x03, 0xAA, 0x00, 0x00, 0x05, 0xBB});
  EXPECT_EQ(checksum16(surface.object), 0xF5019760u);
  // An absolute run that claims more bytes than there are.
  std::vector<uint8_t> cut = {0x00, 0x40, 0x01, 0x02};
  EXPECT_EQ(run_length_extent(cut.data(), cut.size(), false), cut.size());
  EXPECT_EQ(checksum16(run_length({0x05}).object), 0u) << "fewer than 2 bytes";
}

TEST(ContentChecksums, FourBitAbsoluteRunsTakeHalfTheirPixels) {
  std::vector<uint8_t> data = {0x00, 0x05, 0x12, 0x34, 0x50, 0x00, 0x00, 0x01, 0x99, 0x99};
  EXPECT_EQ(run_length_extent(data.data(), data.size(), true), 8u);
  EXPECT_EQ(run_length_extent(data.data(), data.size(), false), 10u)
      << "as 8 bits the run of 5 swallows the end escape";
}

TEST(ContentChecksums, BitsPerPixelOfEachFormat) {
  const int expected[] = {0, 1, 4, 8, 16, 24, 32, 4, 8, 2, 0};
  for (ULONG format = 0; format <= 10; ++format) {
    SCOPED_TRACE(format);
    EXPECT_EQ(bits_per_pixel_of_format(format), expected[format]);
  }
}

}  // namespace
