#include "rop_classes.h"

// In a raster-operation byte, bit (pattern * 4 + source * 2 + destination) is the result for
// those operand bits; an operand matters when flipping it changes some result bit.
BYTE rop_class_table[256];

BYTE rop_class_of(BYTE rop) {
  unsigned r = rop;
  unsigned destination_flips = (r ^ (r >> 1)) & 0x55;
  BYTE rop_class = 0;
  if (destination_flips != 0) rop_class |= ROP_USES_DESTINATION;
  if (((r ^ (r >> 2)) & 0x33) != 0) rop_class |= ROP_USES_SOURCE;
  if ((r & 0x0F) != (r >> 4)) rop_class |= ROP_USES_PATTERN;
  if (destination_flips == 0x55 && r != 0xAA) rop_class |= ROP_XORS_DESTINATION;
  return rop_class;
}

void build_rop_class_table() {
  for (unsigned rop = 0; rop < 256; ++rop) rop_class_table[rop] = rop_class_of(static_cast<BYTE>(rop));
}
