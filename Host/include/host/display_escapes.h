// Escapes of the host's display driver beyond the platform's: the simulated phone and tests
// read the frame buffer through them (for screenshots), past any filter in the driver's table.
#pragma once

#include "platform/types.h"

#define HOST_ESCAPE_FRAME_BUFFER 0x48440001

// The answer to HOST_ESCAPE_FRAME_BUFFER: where the display's pixels are and how they are kept.
typedef struct HOST_FRAME_BUFFER {
  const void* scan0;   // the top row
  LONG stride;         // bytes from one row to the next
  LONG width;
  LONG height;
  ULONG bits_per_pixel;
  ULONG masks[3];      // red, green and blue bits of a pixel
} HOST_FRAME_BUFFER;
