// The CLIPOBJ of a drawing: its complexity where the drawing lies, its bounds, and the
// enumeration of the clip region's rectangles through the engine callbacks.
#include <gtest/gtest.h>

#include <vector>

#include "gdi/ddi/clip_object.h"
#include "gdi/ddi/device.h"

namespace {

using host::gdi::EngineClip;
using host::gdi::Region;

// Two bands: [0,10)x[0,10) and [20,30)x[0,10) on top, [0,10)x[20,30) and [20,30)x[20,30)
// below.
Region four_squares() {
  std::vector<RECT> rects = {{0, 0, 10, 10}, {20, 0, 30, 10}, {0, 20, 10, 30}, {20, 20, 30, 30}};
  return Region::from_rects(rects);
}

std::vector<RECTL> enumerate(CLIPOBJ* clip, BOOL all, ULONG direction, ULONG batch) {
  ENGCALLBACKS* engine = host::gdi::engine_callbacks();
  engine->CLIPOBJ_cEnumStart(clip, all, CT_RECTANGLES, direction, 0);
  std::vector<ULONG> buffer(1 + 4 * batch);
  std::vector<RECTL> rects;
  BOOL more = TRUE;
  while (more) {
    more = engine->CLIPOBJ_bEnum(clip, static_cast<ULONG>(buffer.size() * sizeof(ULONG)),
                                 buffer.data());
    auto* out = reinterpret_cast<ENUMRECTS*>(buffer.data());
    EXPECT_LE(out->c, batch);
    const RECTL* got = out->arcl;
    rects.insert(rects.end(), got, got + out->c);
  }
  return rects;
}

std::vector<LONG> lefts_and_tops(const std::vector<RECTL>& rects) {
  std::vector<LONG> out;
  for (const RECTL& r : rects) {
    out.push_back(r.left);
    out.push_back(r.top);
  }
  return out;
}

TEST(ClipObject, ComplexityFollowsThePartOfTheRegionWhereTheDrawingLies) {
  struct Case {
    const char* name;
    RECTL drawing;
    BYTE complexity;
    RECTL bounds;
  };
  const Case cases[] = {
      {"inside one square", {2, 2, 8, 8}, DC_TRIVIAL, {2, 2, 8, 8}},
      {"over one square's edge", {5, 5, 15, 8}, DC_RECT, {5, 5, 10, 8}},
      {"across two squares", {5, 2, 25, 8}, DC_COMPLEX, {5, 2, 25, 8}},
      {"over all four", {0, 0, 30, 30}, DC_COMPLEX, {0, 0, 30, 30}},
  };
  Region region = four_squares();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineClip clip(region, c.drawing);
    ASSERT_FALSE(clip.is_empty());
    CLIPOBJ* co = clip.get();
    EXPECT_EQ(c.complexity, co->iDComplexity);
    EXPECT_EQ(c.bounds.left, co->rclBounds.left);
    EXPECT_EQ(c.bounds.top, co->rclBounds.top);
    EXPECT_EQ(c.bounds.right, co->rclBounds.right);
    EXPECT_EQ(c.bounds.bottom, co->rclBounds.bottom);
    EXPECT_EQ(FC_RECT4, co->iFComplexity);
    EXPECT_EQ(TC_RECTANGLES, co->iMode);
  }
}

TEST(ClipObject, DrawingOutsideTheRegionIsEmpty) {
  EngineClip clip(four_squares(), RECTL{12, 12, 18, 18});
  EXPECT_TRUE(clip.is_empty());
}

TEST(ClipObject, EnumerationGoesInEachDirection) {
  struct Case {
    ULONG direction;
    std::vector<LONG> corners;
  };
  const Case cases[] = {
      {CD_RIGHTDOWN, {0, 0, 20, 0, 0, 20, 20, 20}},
      {CD_LEFTDOWN, {20, 0, 0, 0, 20, 20, 0, 20}},
      {CD_RIGHTUP, {0, 20, 20, 20, 0, 0, 20, 0}},
      {CD_LEFTUP, {20, 20, 0, 20, 20, 0, 0, 0}},
  };
  EngineClip clip(four_squares(), RECTL{0, 0, 30, 30});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    EXPECT_EQ(c.corners, lefts_and_tops(enumerate(clip.get(), TRUE, c.direction, 16)));
  }
  EXPECT_EQ(4u, enumerate(clip.get(), TRUE, CD_ANY, 16).size());
}

TEST(ClipObject, SmallBuffersTakeTheRectanglesInBatches) {
  EngineClip clip(four_squares(), RECTL{0, 0, 30, 30});
  std::vector<RECTL> one_by_one = enumerate(clip.get(), TRUE, CD_RIGHTDOWN, 1);
  EXPECT_EQ(std::vector<LONG>({0, 0, 20, 0, 0, 20, 20, 20}), lefts_and_tops(one_by_one));
}

TEST(ClipObject, StartCountsTheRectanglesAndReportsWhenALimitIsPassed) {
  ENGCALLBACKS* engine = host::gdi::engine_callbacks();
  EngineClip clip(four_squares(), RECTL{5, 2, 25, 8});
  EXPECT_EQ(4u, engine->CLIPOBJ_cEnumStart(clip.get(), TRUE, CT_RECTANGLES, CD_ANY, 0));
  EXPECT_EQ(0xFFFFFFFFu, engine->CLIPOBJ_cEnumStart(clip.get(), TRUE, CT_RECTANGLES, CD_ANY, 3));
  // Only the rectangles that meet the drawing, unless the whole region is asked for.
  EXPECT_EQ(2u, engine->CLIPOBJ_cEnumStart(clip.get(), FALSE, CT_RECTANGLES, CD_ANY, 0));
  EXPECT_EQ(std::vector<LONG>({0, 0, 20, 0}),
            lefts_and_tops(enumerate(clip.get(), FALSE, CD_RIGHTDOWN, 16)));
}

TEST(ClipObject, CallbacksIgnoreClipObjectsTheEngineDidNotMake) {
  ENGCALLBACKS* engine = host::gdi::engine_callbacks();
  EngineClip clip(four_squares(), RECTL{0, 0, 30, 30});
  CLIPOBJ copy = *clip.get();
  ULONG buffer[5] = {7, 7, 7, 7, 7};
  for (CLIPOBJ* foreign : {&copy, reinterpret_cast<CLIPOBJ*>(-1), static_cast<CLIPOBJ*>(nullptr)}) {
    EXPECT_EQ(0u, engine->CLIPOBJ_cEnumStart(foreign, TRUE, CT_RECTANGLES, CD_ANY, 0));
    EXPECT_FALSE(engine->CLIPOBJ_bEnum(foreign, sizeof(buffer), buffer));
    EXPECT_EQ(0u, buffer[0]);
    buffer[0] = 7;
  }
}

}  // namespace
