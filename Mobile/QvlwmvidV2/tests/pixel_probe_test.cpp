// The pixel probe catches the colour of a pattern copy and the source of a source copy onto its
// 1 x 1 rectangle, and refuses every other blit while armed.
#include <gtest/gtest.h>

#include "pixel_probe.h"

namespace {

constexpr LONG probe_x = 3;
constexpr LONG probe_y = 4;

struct ProbeCase {
  const char* name;
  RECTL target;
  ROP4 rop4;
  bool with_brush;
  bool with_source;
  ProbeAnswer answer;
  uint32_t colour;  // afterwards
  uint32_t source;
};

TEST(PixelProbe, ArmedProbeCatchesOnlyCopiesOntoItsPixel) {
  const RECTL pixel{probe_x, probe_y, probe_x + 1, probe_y + 1};
  const uint32_t none = PixelProbe::no_colour;
  const ProbeCase cases[] = {
      {"pattern copy with a brush", pixel, 0xF0F0, true, false, ProbeAnswer::caught, 0xF800, 0},
      {"pattern copy of the low byte only", pixel, 0x12F0, true, false, ProbeAnswer::caught,
       0xF800, 0},
      {"pattern copy without a brush", pixel, 0xF0F0, false, false, ProbeAnswer::refused, none, 0},
      {"source copy", pixel, 0xCCCC, false, true, ProbeAnswer::caught, none, 0x4242},
      {"source copy without a source", pixel, 0xCCCC, true, false, ProbeAnswer::refused, none, 0},
      {"another operation", pixel, 0x5A5A, true, true, ProbeAnswer::refused, none, 0},
      {"two pixels wide", {probe_x, probe_y, probe_x + 2, probe_y + 1}, 0xF0F0, true, false,
       ProbeAnswer::refused, none, 0},
      {"another pixel", {0, 0, 1, 1}, 0xF0F0, true, false, ProbeAnswer::refused, none, 0},
  };
  for (const ProbeCase& row : cases) {
    SCOPED_TRACE(row.name);
    PixelProbe probe;
    probe.arm(probe_x, probe_y);
    BRUSHOBJ brush{0xF800, nullptr, 0};
    SURFOBJ source{};
    source.hsurf = reinterpret_cast<HSURF>(0x4242);
    EXPECT_EQ(probe.take_blit(&row.target, row.rop4, row.with_brush ? &brush : nullptr,
                              row.with_source ? &source : nullptr),
              row.answer);
    EXPECT_EQ(probe.colour(), row.colour);
    EXPECT_EQ(probe.source(), row.source);
  }
}

TEST(PixelProbe, SecondSourceCopyOnlySaysThereWereSeveral) {
  PixelProbe probe;
  probe.arm(probe_x, probe_y);
  const RECTL pixel{probe_x, probe_y, probe_x + 1, probe_y + 1};
  SURFOBJ first{}, second{};
  first.hsurf = reinterpret_cast<HSURF>(0x100);
  second.hsurf = reinterpret_cast<HSURF>(0x200);
  EXPECT_EQ(probe.take_blit(&pixel, 0xCCCC, nullptr, &first), ProbeAnswer::caught);
  EXPECT_EQ(probe.take_blit(&pixel, 0xCCCC, nullptr, &second), ProbeAnswer::caught);
  EXPECT_EQ(probe.source(), 1u);
}

TEST(PixelProbe, DisarmedProbeLetsEveryBlitThrough) {
  PixelProbe probe;
  const RECTL pixel{0, 0, 1, 1};
  BRUSHOBJ brush{0x1F, nullptr, 0};
  EXPECT_EQ(probe.take_blit(&pixel, 0xF0F0, &brush, nullptr), ProbeAnswer::not_armed);
  probe.arm(0, 0);
  EXPECT_TRUE(probe.is_armed());
  probe.disarm();
  EXPECT_FALSE(probe.is_armed());
  EXPECT_EQ(probe.take_blit(&pixel, 0xF0F0, &brush, nullptr), ProbeAnswer::not_armed);
  EXPECT_EQ(probe.colour(), PixelProbe::no_colour);
}

TEST(PixelProbe, ArmingAgainForgetsWhatWasCaught) {
  PixelProbe probe;
  probe.arm(0, 0);
  const RECTL pixel{0, 0, 1, 1};
  BRUSHOBJ brush{0x07E0, nullptr, 0};
  SURFOBJ source{};
  source.hsurf = reinterpret_cast<HSURF>(0x300);
  probe.take_blit(&pixel, 0xF0F0, &brush, nullptr);
  probe.take_blit(&pixel, 0xCCCC, nullptr, &source);
  probe.arm(0, 0);
  EXPECT_EQ(probe.colour(), PixelProbe::no_colour);
  EXPECT_EQ(probe.source(), 0u);
}

}  // namespace
