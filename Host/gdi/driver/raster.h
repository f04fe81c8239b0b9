// Raster operations: three-operand codes over pattern (P), source (S) and destination (D)
// bits, and the two-operand codes (mixes) of lines and fills.
#pragma once

#include <winddi.h>

namespace host_display {

inline ULONG apply_rop3(BYTE code, ULONG p, ULONG s, ULONG d) {
  switch (code) {
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFF;
    case 0xAA: return d;
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x55: return ~d;
    case 0x33: return ~s;
    case 0x0F: return ~p;
    case 0x66: return s ^ d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x5A: return p ^ d;
    default: break;
  }
  // Bit i of the code answers the operand bits (P, S, D) = (i & 4, i & 2, i & 1).
  ULONG result = 0;
  for (int i = 0; i < 8; ++i) {
    if ((code & (1 << i)) == 0) continue;
    result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return result;
}

inline bool rop_uses_source(BYTE code) { return (((code >> 2) ^ code) & 0x33) != 0; }
inline bool rop_uses_pattern(BYTE code) { return (((code >> 4) ^ code) & 0x0F) != 0; }

// The three-operand code of a two-operand code (R2_BLACK 1 to R2_WHITE 16).
inline BYTE rop3_of_rop2(ULONG rop2) {
  static const BYTE table[16] = {0xFF, 0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A,
                                 0x5F, 0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA};
  return table[rop2 % 16];
}

}  // namespace host_display
