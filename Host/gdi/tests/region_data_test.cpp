// Regions as data: GetRegionData and ExtCreateRegion.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "region_test_support.h"

using region_test::kSentinel;
using region_test::make_region;
using region_test::OwnedRegion;
using region_test::region_rects;

namespace {

constexpr unsigned char kPoison = 0xCD;

// A buffer of whole DWORDs, filled with the poison byte.
struct DataBuffer {
  explicit DataBuffer(size_t bytes) : words((bytes + 3) / 4) {
    std::memset(words.data(), kPoison, words.size() * 4);
  }
  RGNDATA* data() { return reinterpret_cast<RGNDATA*>(words.data()); }
  const RECT* rects() { return reinterpret_cast<const RECT*>(data()->Buffer); }
  bool is_untouched() const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(words.data());
    for (size_t i = 0; i < words.size() * 4; ++i)
      if (bytes[i] != kPoison) return false;
    return true;
  }
  std::vector<DWORD> words;
};

// Region data written by hand: a header and the given rectangles.
DataBuffer region_data_of(const std::vector<RECT>& rects) {
  DataBuffer buffer(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  RGNDATAHEADER& header = buffer.data()->rdh;
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(rects.size());
  header.nRgnSize = 0;
  header.rcBound = RECT{0, 0, 0, 0};
  if (!rects.empty()) std::memcpy(buffer.data()->Buffer, rects.data(), rects.size() * sizeof(RECT));
  return buffer;
}

TEST(RegionData, NullBufferAsksForTheSize) {
  OwnedRegion ring(make_region({{0, 0, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}}));
  EXPECT_EQ(GetRegionData(ring, 0, nullptr), 32u + 3 * 16);
  OwnedRegion empty(CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(GetRegionData(empty, 0, nullptr), 32u);
}

TEST(RegionData, HeaderAndRectanglesInBandedOrder) {
  OwnedRegion region(make_region({{20, 10, 30, 20}, {0, 0, 30, 10}, {0, 10, 10, 20}}));
  DataBuffer buffer(200);
  EXPECT_EQ(GetRegionData(region, 200, buffer.data()), 80u);
  const RGNDATAHEADER& header = buffer.data()->rdh;
  EXPECT_EQ(header.dwSize, 32u);
  EXPECT_EQ(header.iType, static_cast<DWORD>(RDH_RECTANGLES));
  EXPECT_EQ(header.nCount, 3u);
  EXPECT_EQ(header.nRgnSize, 48u);
  EXPECT_EQ(header.rcBound, (RECT{0, 0, 30, 20}));
  std::vector<RECT> rects(buffer.rects(), buffer.rects() + 3);
  EXPECT_EQ(rects, (std::vector<RECT>{{0, 0, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}}));
  // Nothing is written past the data.
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(buffer.words.data())[80], kPoison);
}

TEST(RegionData, EmptyRegionIsAHeaderWithoutRectangles) {
  OwnedRegion empty(CreateRectRgn(5, 5, 5, 5));
  DataBuffer buffer(32);
  EXPECT_EQ(GetRegionData(empty, 32, buffer.data()), 32u);
  EXPECT_EQ(buffer.data()->rdh.nCount, 0u);
  EXPECT_EQ(buffer.data()->rdh.nRgnSize, 0u);
  EXPECT_EQ(buffer.data()->rdh.rcBound, (RECT{0, 0, 0, 0}));
}

TEST(RegionData, TooSmallBufferGetsNothingAndTheSizeItNeeds) {
  OwnedRegion region(make_region({{0, 0, 10, 10}, {0, 10, 20, 20}}));
  DataBuffer buffer(63);
  SetLastError(kSentinel);
  EXPECT_EQ(GetRegionData(region, 63, buffer.data()), 64u);
  EXPECT_LAST_ERROR(ERROR_INSUFFICIENT_BUFFER);
  EXPECT_TRUE(buffer.is_untouched());
}

TEST(RegionData, InvalidHandleFails) {
  DataBuffer buffer(64);
  SetLastError(kSentinel);
  EXPECT_EQ(GetRegionData(nullptr, 64, buffer.data()), 0u);
  EXPECT_LAST_ERROR(ERROR_INVALID_HANDLE);
  EXPECT_TRUE(buffer.is_untouched());
}

TEST(ExtCreateRegion, RoundTripGivesTheSameRegionAndData) {
  OwnedRegion original(make_region({{0, 0, 30, 30}, {40, 5, 50, 15}}));
  OwnedRegion hole(CreateRectRgn(10, 10, 20, 20));
  ASSERT_EQ(CombineRgn(original, original, hole, RGN_DIFF), COMPLEXREGION);
  DWORD size = GetRegionData(original, 0, nullptr);
  DataBuffer data(size);
  ASSERT_EQ(GetRegionData(original, size, data.data()), size);

  OwnedRegion copy(ExtCreateRegion(nullptr, size, data.data()));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_EQ(EqualRgn(original, copy), TRUE);
  DataBuffer again(size);
  ASSERT_EQ(GetRegionData(copy, size, again.data()), size);
  EXPECT_EQ(again.words, data.words);
}

TEST(ExtCreateRegion, UnitesRectanglesGivenInAnyOrder) {
  DataBuffer data = region_data_of({{10, 0, 20, 10}, {0, 5, 15, 10}, {0, 0, 10, 5}, {3, 3, 3, 9}});
  OwnedRegion region(ExtCreateRegion(nullptr, 32 + 4 * 16, data.data()));
  ASSERT_NE(region.get(), nullptr);
  EXPECT_EQ(region_rects(region), (std::vector<RECT>{{0, 0, 20, 10}}));
}

TEST(ExtCreateRegion, HeaderWithoutRectanglesIsAnEmptyRegion) {
  DataBuffer data = region_data_of({});
  OwnedRegion region(ExtCreateRegion(nullptr, 32, data.data()));
  ASSERT_NE(region.get(), nullptr);
  RECT box;
  EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
}

TEST(ExtCreateRegion, RejectsMalformedData) {
  XFORM identity{1, 0, 0, 1, 0, 0};
  struct {
    const char* name;
    void (*spoil)(RGNDATAHEADER& header);
    DWORD size;
    const XFORM* transform;
  } const rows[] = {
      {"size smaller than the header", [](RGNDATAHEADER&) {}, 31, nullptr},
      {"size smaller than the rectangles", [](RGNDATAHEADER&) {}, 32 + 16, nullptr},
      {"header size not 32", [](RGNDATAHEADER& h) { h.dwSize = 28; }, 64, nullptr},
      {"kind not rectangles", [](RGNDATAHEADER& h) { h.iType = 2; }, 64, nullptr},
      {"count beyond the buffer", [](RGNDATAHEADER& h) { h.nCount = 0x10000001; }, 64, nullptr},
      {"a transformation", [](RGNDATAHEADER&) {}, 64, &identity},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DataBuffer data = region_data_of({{0, 0, 1, 1}, {2, 2, 3, 3}});
    row.spoil(data.data()->rdh);
    SetLastError(kSentinel);
    EXPECT_EQ(ExtCreateRegion(row.transform, row.size, data.data()), nullptr);
    EXPECT_LAST_ERROR(ERROR_INVALID_PARAMETER);
  }
  SetLastError(kSentinel);
  EXPECT_EQ(ExtCreateRegion(nullptr, 64, nullptr), nullptr);
  EXPECT_LAST_ERROR(ERROR_INVALID_PARAMETER);
}

}  // namespace
