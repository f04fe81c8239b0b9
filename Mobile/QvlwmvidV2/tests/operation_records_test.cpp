// Cutting a drawing operation into records, and the conversions the hooks use.
#include <drawing_records.h>

#include <gtest/gtest.h>

#include "fake_engine.h"
#include "operation_records.h"

namespace {

class OperationRecords : public ::testing::Test {
 protected:
  void SetUp() override { chain.reset(); }

  std::vector<FetchedRecord> record(const DrawingOperation& operation) {
    record_operation(chain, engine, operation);
    return fetch_all(chain);
  }

  RecordChain chain;
  EngineServices engine = fake_engine_services();
  FakeSurface screen{0x10001, 64, 64};
  FakeSurface picture{0x20002, 16, 16};
};

TEST_F(OperationRecords, InvertedPatternFillsWithTheInvertedColourThenInvertsTheDestination) {
  auto records = record(DrawingOperation{&screen.object, nullptr, RECTL{2, 3, 12, 8}, nullptr,
                                         nullptr, 0x0F0F, 0xFF123456});
  ASSERT_EQ(types_of(records), (std::vector<int16_t>{OSM_MSG_FILL, OSM_MSG_BLIT}));
  EXPECT_EQ(dword_at(records[0], 16), 0xFFEDCBA9u) << "low 24 bits inverted, marker kept";
  EXPECT_EQ(word_at(records[0], 12), 10u);
  EXPECT_EQ(word_at(records[0], 14), 5u);
  const FetchedRecord& invert = records[1];
  EXPECT_EQ(dword_at(invert, 4), 0x10001u);
  EXPECT_EQ(dword_at(invert, 12), 0u) << "no source";
  EXPECT_EQ(word_at(invert, 24), 0x0009u);
  EXPECT_EQ(invert.bytes[26], 0x09);
  EXPECT_EQ(dword_at(invert, 28), 0u) << "colour 0";
  EXPECT_EQ(word_at(invert, 8), 2u);
  EXPECT_EQ(word_at(invert, 22), 5u);
}

TEST_F(OperationRecords, PlainPatternFillIsOneFillRecord) {
  auto records = record(DrawingOperation{&screen.object, nullptr, RECTL{0, 0, 4, 4}, nullptr,
                                         nullptr, 0xF0F0, 0xFF00FF00});
  ASSERT_EQ(types_of(records), (std::vector<int16_t>{OSM_MSG_FILL}));
  EXPECT_EQ(dword_at(records[0], 16), 0xFF00FF00u);
}

TEST_F(OperationRecords, CopyRecordsEachClipPieceWithItsShiftedSourcePoint) {
  FakeClip clip({RECTL{0, 0, 10, 10}, RECTL{20, 5, 30, 40}});
  POINTL source{100, 200};
  auto records = record(DrawingOperation{&screen.object, &picture.object, RECTL{5, 5, 25, 15},
                                         &clip.object, &source, 0xCCCC, 0x83000000});
  ASSERT_EQ(types_of(records), (std::vector<int16_t>{OSM_MSG_BLIT, OSM_MSG_BLIT}));
  struct Expected {
    int left, top, source_x, source_y, width, height;
  } expected[] = {{5, 5, 100, 200, 5, 5}, {20, 5, 115, 200, 5, 10}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(word_at(records[i], 8), expected[i].left);
    EXPECT_EQ(word_at(records[i], 10), expected[i].top);
    EXPECT_EQ(dword_at(records[i], 12), 0x20002u);
    EXPECT_EQ(word_at(records[i], 16), expected[i].source_x);
    EXPECT_EQ(word_at(records[i], 18), expected[i].source_y);
    EXPECT_EQ(word_at(records[i], 20), expected[i].width);
    EXPECT_EQ(word_at(records[i], 22), expected[i].height);
    EXPECT_EQ(word_at(records[i], 24), 0xCCCCu);
    EXPECT_EQ(dword_at(records[i], 28), 0x83000000u);
  }
}

TEST_F(OperationRecords, ClipPiecesOutsideTheTargetAreSkipped) {
  FakeClip clip({RECTL{0, 0, 4, 4}, RECTL{50, 50, 60, 60}});
  auto records = record(DrawingOperation{&screen.object, nullptr, RECTL{10, 10, 20, 20},
                                         &clip.object, nullptr, 0xF0F0, 0});
  EXPECT_TRUE(records.empty());
}

TEST_F(OperationRecords, SingleRectangleClipUsesItsBounds) {
  FakeClip clip({RECTL{8, 8, 12, 30}});
  auto records = record(DrawingOperation{&screen.object, nullptr, RECTL{0, 0, 10, 10},
                                         &clip.object, nullptr, 0xF0F0, 0});
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(word_at(records[0], 8), 8u);
  EXPECT_EQ(word_at(records[0], 12), 2u);
  EXPECT_EQ(word_at(records[0], 14), 2u);
}

// Every kind of clip a plain pattern fill meets gives the fill of the target cut by each of its
// rectangles, every byte of it as the model reads it.
TEST_F(OperationRecords, PlainFillIsCutByEveryKindOfClip) {
  FakeClip trivial({RECTL{50, 50, 60, 60}});
  trivial.object.iDComplexity = DC_TRIVIAL;  // its bounds say nothing then
  FakeClip one({RECTL{4, 6, 40, 9}});
  FakeClip apart({RECTL{30, 30, 40, 40}});
  FakeClip below({RECTL{0, 8, 64, 20}});  // meets the target's columns, not its rows
  FakeClip two({RECTL{0, 0, 5, 64}, RECTL{8, 0, 64, 7}});
  struct Row {
    const char* name;
    CLIPOBJ* clip;
    std::vector<RECTL> fills;
  } rows[] = {
      {"no clip", nullptr, {RECTL{2, 3, 12, 8}}},
      {"trivial clip", &trivial.object, {RECTL{2, 3, 12, 8}}},
      {"one rectangle", &one.object, {RECTL{4, 6, 12, 8}}},
      {"one rectangle apart", &apart.object, {}},
      {"one rectangle below", &below.object, {}},
      {"two rectangles", &two.object, {RECTL{2, 3, 5, 8}, RECTL{8, 3, 12, 7}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto records = record(DrawingOperation{&screen.object, nullptr, RECTL{2, 3, 12, 8},
                                           row.clip, nullptr, 0xF0F0, 0xFF336699});
    ASSERT_EQ(records.size(), row.fills.size());
    for (size_t i = 0; i < records.size(); ++i) {
      const RECTL& fill = row.fills[i];
      const uint8_t expected[] = {
          OSM_MSG_FILL, 0, 20, 0,  // header: type, size
          0x01, 0x00, 0x01, 0x00,  // the screen's handle
          static_cast<uint8_t>(fill.left), 0, static_cast<uint8_t>(fill.top), 0,
          static_cast<uint8_t>(fill.right - fill.left), 0,
          static_cast<uint8_t>(fill.bottom - fill.top), 0,
          0x99, 0x66, 0x33, 0xFF};
      EXPECT_EQ(records[i].bytes, std::vector<uint8_t>(expected, expected + sizeof(expected)));
    }
  }
}

TEST_F(OperationRecords, GlyphMaskBlitsAreNeverRecorded) {
  auto records = record(DrawingOperation{&screen.object, nullptr, RECTL{0, 0, 8, 8}, nullptr,
                                         nullptr, glyph_rop4, 0xFF000000});
  EXPECT_TRUE(records.empty());
}

TEST(RasterOperations, SourceOrDestinationReadersAreTold) {
  struct Case {
    ROP4 rop;
    bool reads;
  } cases[] = {{0xCCCC, true},  {0xF0F0, false}, {0x0000, false}, {0xFFFF, false},
               {0x0F0F, false}, {0x5555, true},  {0x6666, true},  {0xAAAA, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop);
    EXPECT_EQ(rop_reads_source_or_destination(c.rop), c.reads);
  }
}

TEST(RasterOperations, MixCodesMapThroughTheTwoOperandTable) {
  EXPECT_EQ(rop4_of_mix(0x0D0D), 0xF0F0u) << "pen copy";
  EXPECT_EQ(rop4_of_mix(0x0606), 0x5555u) << "not destination";
  EXPECT_EQ(rop4_of_mix(0x0110), 0x00FFu) << "16 wraps to index 0, 1 is index 1";
  EXPECT_EQ(rop4_of_mix(0x0D01), 0xF000u);
}

TEST(GradientColour, BlackToWhiteAveragesToMiddleGrey) {
  TRIVERTEX black{0, 0, 0, 0, 0, 0}, white{10, 10, 0xFF00, 0xFF00, 0xFF00, 0};
  EXPECT_EQ(gradient_average(black, white), 0x7F7F7Fu);
  TRIVERTEX red{0, 0, 0xFF00, 0, 0, 0}, blue{0, 0, 0, 0, 0xFF00, 0};
  EXPECT_EQ(gradient_average(red, red), 0x0000FFu) << "red in the low byte";
  EXPECT_EQ(gradient_average(blue, blue), 0xFF0000u) << "blue in the third byte";
}

std::vector<RECTL> segment(POINTL from, POINTL to) {
  std::vector<RECTL> rects;
  for_each_segment_rectangle(
      from, to, [](const RECTL& r, void* c) { static_cast<std::vector<RECTL>*>(c)->push_back(r); },
      &rects);
  return rects;
}

bool same(const RECTL& a, const RECTL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(LineSegments, FortyFiveDegreesGiveOnePixelEachUpToTheEnd) {
  auto rects = segment({10, 10}, {15, 15});
  ASSERT_EQ(rects.size(), 5u);
  for (LONG i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(same(rects[i], RECTL{10 + i, 10 + i, 11 + i, 11 + i}));
  }
  auto up_left = segment({5, 5}, {2, 8});
  ASSERT_EQ(up_left.size(), 3u);
  EXPECT_TRUE(same(up_left[2], RECTL{3, 7, 4, 8}));
}

TEST(LineSegments, OtherSlopesGiveNothing) {
  EXPECT_TRUE(segment({0, 0}, {5, 10}).empty()) << "slope 2";
  EXPECT_TRUE(segment({0, 0}, {3, 1}).empty());
  EXPECT_TRUE(segment({4, 4}, {4, 4}).empty()) << "no length";
}

TEST(LineSegments, StraightLinesRunFromTheStartUpToTheEndInTheirDirection) {
  struct Case {
    POINTL from, to;
    RECTL expected;
  } cases[] = {{{3, 2}, {3, 7}, {3, 2, 4, 7}},
               {{3, 7}, {3, 2}, {3, 3, 4, 8}},
               {{1, 4}, {6, 4}, {1, 4, 6, 5}},
               {{6, 4}, {1, 4}, {2, 4, 7, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " to " << c.to.x << ","
                                    << c.to.y);
    auto rects = segment(c.from, c.to);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(same(rects[0], c.expected));
  }
}

}  // namespace
