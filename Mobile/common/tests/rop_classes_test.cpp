#include <gtest/gtest.h>

#include "rop_classes.h"

namespace {

struct RopCase {
  const char* what;
  BYTE rop;
  BYTE rop_class;
};

TEST(RopClasses, TheTableTellsWhichOperandsEachOperationUses) {
  constexpr RopCase cases[] = {
      {"blackness", 0x00, 0},
      {"whiteness", 0xFF, 0},
      {"source copy", 0xCC, ROP_USES_SOURCE},
      {"pattern copy", 0xF0, ROP_USES_PATTERN},
      {"destination invert", 0x55, ROP_USES_DESTINATION | ROP_XORS_DESTINATION},
      {"source XOR destination", 0x66,
       ROP_USES_DESTINATION | ROP_USES_SOURCE | ROP_XORS_DESTINATION},
      {"pattern XOR destination", 0x5A,
       ROP_USES_DESTINATION | ROP_USES_PATTERN | ROP_XORS_DESTINATION},
      {"destination unchanged", 0xAA, ROP_USES_DESTINATION},
      {"source AND destination", 0x88, ROP_USES_DESTINATION | ROP_USES_SOURCE},
      {"pattern, source XOR destination", 0x96,
       ROP_USES_DESTINATION | ROP_USES_SOURCE | ROP_USES_PATTERN | ROP_XORS_DESTINATION},
  };
  build_rop_class_table();
  for (const RopCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rop_class_table[c.rop], c.rop_class);
  }
}

TEST(RopClasses, EveryEntryAgreesWithTheResultsOfItsOperands) {
  build_rop_class_table();
  for (unsigned rop = 0; rop < 256; ++rop) {
    SCOPED_TRACE(rop);
    auto result = [&](unsigned pattern, unsigned source, unsigned destination) {
      return (rop >> (pattern * 4 + source * 2 + destination)) & 1;
    };
    bool uses[3] = {};
    bool destination_always_flips = true;
    for (unsigned p = 0; p < 2; ++p)
      for (unsigned s = 0; s < 2; ++s) {
        bool flips = result(p, s, 0) != result(p, s, 1);
        uses[0] = uses[0] || flips;
        destination_always_flips = destination_always_flips && flips;
        for (unsigned d = 0; d < 2; ++d) {
          uses[1] = uses[1] || result(p, 0, d) != result(p, 1, d);
          uses[2] = uses[2] || result(0, s, d) != result(1, s, d);
        }
      }
    BYTE entry = rop_class_table[rop];
    EXPECT_EQ((entry & ROP_USES_DESTINATION) != 0, uses[0]);
    EXPECT_EQ((entry & ROP_USES_SOURCE) != 0, uses[1]);
    EXPECT_EQ((entry & ROP_USES_PATTERN) != 0, uses[2]);
    EXPECT_EQ((entry & ROP_XORS_DESTINATION) != 0, destination_always_flips && rop != 0xAA);
  }
}

}  // namespace
