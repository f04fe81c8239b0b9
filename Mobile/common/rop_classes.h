// Which operands each of the 256 three-operand raster operations depends on. The model and the
// focus rules use it to judge what a blit or a fill did to the screen.
#pragma once

#include <windows.h>

enum ROP_CLASS : BYTE {
  ROP_USES_DESTINATION = 1,
  ROP_USES_SOURCE = 2,
  ROP_USES_PATTERN = 4,
  // The result is the destination XOR a function of source and pattern (never set for 0xAA,
  // which leaves the destination unchanged).
  ROP_XORS_DESTINATION = 8,
};

// Indexed by the raster-operation byte (the middle byte of a three-operand raster operation
// code); each entry is an OR of ROP_CLASS bits. Filled once at start-up.
extern BYTE rop_class_table[256];

// The class of one raster-operation byte.
BYTE rop_class_of(BYTE rop);
// Fills rop_class_table.
void build_rop_class_table();
