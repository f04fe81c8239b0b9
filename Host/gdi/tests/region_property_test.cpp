// CombineRgn against a model of plain pixel sets on a small grid, with random regions from a
// fixed seed. Every result must hold exactly the model's pixels, report the model's kind and
// box, and list its rectangles in the one banded form.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <random>
#include <vector>

#include "region_test_support.h"

using region_test::OwnedRegion;
using region_test::region_rects;

namespace {

// Regions live on [0, 12) x [0, 12); pixels are checked one beyond every side.
constexpr int kGrid = 12;
constexpr int kLow = -1;
constexpr int kHigh = kGrid + 1;
constexpr int kSide = kHigh - kLow;

class PixelSet {
 public:
  bool has(int x, int y) const { return bits_[index(x, y)]; }
  void set(int x, int y, bool value) { bits_[index(x, y)] = value; }
  bool operator==(const PixelSet&) const = default;

  void apply(const RECT& r, int mode) {
    RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
           std::max(r.top, r.bottom)};
    for (int y = kLow; y < kHigh; ++y)
      for (int x = kLow; x < kHigh; ++x) {
        bool in_rect = x >= n.left && x < n.right && y >= n.top && y < n.bottom;
        set(x, y, combine(has(x, y), in_rect, mode));
      }
  }

  static bool combine(bool a, bool b, int mode) {
    switch (mode) {
      case RGN_AND: return a && b;
      case RGN_OR: return a || b;
      case RGN_XOR: return a != b;
      case RGN_DIFF: return a && !b;
      default: return a;
    }
  }

  // The bounding box, all zero when empty.
  RECT box() const {
    RECT b{kHigh, kHigh, kLow, kLow};
    bool any = false;
    for (int y = kLow; y < kHigh; ++y)
      for (int x = kLow; x < kHigh; ++x)
        if (has(x, y)) {
          any = true;
          b = RECT{std::min<LONG>(b.left, x), std::min<LONG>(b.top, y),
                   std::max<LONG>(b.right, x + 1), std::max<LONG>(b.bottom, y + 1)};
        }
    return any ? b : RECT{0, 0, 0, 0};
  }

  int kind() const {
    RECT b = box();
    if (b.right <= b.left) return NULLREGION;
    for (int y = b.top; y < b.bottom; ++y)
      for (int x = b.left; x < b.right; ++x)
        if (!has(x, y)) return COMPLEXREGION;
    return SIMPLEREGION;
  }

 private:
  static size_t index(int x, int y) { return (y - kLow) * kSide + (x - kLow); }
  std::bitset<kSide * kSide> bits_;
};

struct Sample {
  HRGN region;
  PixelSet pixels;
};

// A random region: a few random rectangles (some inverted or empty) joined by random modes.
Sample random_region(std::mt19937& random) {
  std::uniform_int_distribution<int> coordinate(0, kGrid);
  std::uniform_int_distribution<int> count(1, 4);
  std::uniform_int_distribution<int> mode(RGN_AND, RGN_DIFF);
  Sample sample{CreateRectRgn(0, 0, 0, 0), PixelSet()};
  int parts = count(random);
  for (int i = 0; i < parts; ++i) {
    RECT r{coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
    int m = (i == 0) ? RGN_OR : mode(random);
    HRGN part = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    CombineRgn(sample.region, sample.region, part, m);
    DeleteObject(part);
    sample.pixels.apply(r, m);
  }
  return sample;
}

PixelSet pixels_of(HRGN region) {
  PixelSet pixels;
  for (int y = kLow; y < kHigh; ++y)
    for (int x = kLow; x < kHigh; ++x) pixels.set(x, y, PtInRegion(region, x, y) != FALSE);
  return pixels;
}

PixelSet pixels_of(const std::vector<RECT>& rects) {
  PixelSet pixels;
  for (const RECT& r : rects) pixels.apply(r, RGN_XOR);  // overlaps would cancel and show
  return pixels;
}

// Bands top to bottom without overlap; spans of a band left to right, apart; two bands that
// touch never hold the same spans.
void expect_banded_form(const std::vector<RECT>& rects) {
  struct Band {
    LONG top, bottom;
    std::vector<std::pair<LONG, LONG>> spans;
  };
  std::vector<Band> bands;
  for (const RECT& r : rects) {
    ASSERT_LT(r.left, r.right);
    ASSERT_LT(r.top, r.bottom);
    if (bands.empty() || bands.back().top != r.top) {
      if (!bands.empty()) {
        ASSERT_GE(r.top, bands.back().bottom) << "bands overlap or go up";
      }
      bands.push_back(Band{r.top, r.bottom, {}});
    }
    Band& band = bands.back();
    ASSERT_EQ(r.bottom, band.bottom) << "rectangles of one band share their bottom";
    if (!band.spans.empty()) {
      ASSERT_GT(r.left, band.spans.back().second) << "spans touch or overlap";
    }
    band.spans.emplace_back(r.left, r.right);
  }
  for (size_t i = 1; i < bands.size(); ++i) {
    if (bands[i].top == bands[i - 1].bottom) {
      EXPECT_NE(bands[i].spans, bands[i - 1].spans) << "touching bands with equal spans";
    }
  }
}

enum class Destination { separate, first, second };

TEST(RegionModel, CombineRgnMatchesPixelSetsAndKeepsTheBandedForm) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> mode(RGN_AND, RGN_COPY);
  std::uniform_int_distribution<int> where(0, 2);
  for (int round = 0; round < 400; ++round) {
    Sample a = random_region(random);
    Sample b = random_region(random);
    OwnedRegion own_a(a.region);
    OwnedRegion own_b(b.region);
    OwnedRegion separate(CreateRectRgn(0, 0, 0, 0));
    int m = mode(random);
    auto destination = static_cast<Destination>(where(random));
    HRGN dest = destination == Destination::first    ? a.region
                : destination == Destination::second ? b.region
                                                     : separate.get();
    SCOPED_TRACE(testing::Message() << "round " << round << " mode " << m << " destination "
                                    << static_cast<int>(destination));

    PixelSet expected;
    for (int y = kLow; y < kHigh; ++y)
      for (int x = kLow; x < kHigh; ++x)
        expected.set(x, y, PixelSet::combine(a.pixels.has(x, y), b.pixels.has(x, y), m));

    int kind = CombineRgn(dest, a.region, b.region, m);
    ASSERT_EQ(kind, expected.kind());
    ASSERT_EQ(pixels_of(dest), expected);
    std::vector<RECT> rects = region_rects(dest);
    ASSERT_EQ(pixels_of(rects), expected);
    expect_banded_form(rects);
    RECT box;
    ASSERT_EQ(GetRgnBox(dest, &box), kind);
    ASSERT_EQ(box, expected.box());
  }
}

}  // namespace
