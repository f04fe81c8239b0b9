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

// Asked with one 32-bit input word HOST_FRAME_DRAWN, HOST_ESCAPE_FRAME_BUFFER answers the
// screen as it was drawn, before the magnifying view; without it, what the display shows.
#define HOST_FRAME_SHOWN 0
#define HOST_FRAME_DRAWN 1

// The engine hands the driver each display mode it applies (a DEVMODEW as input), as it would
// by enabling the driver's device again: the device name and the frequency reach the driver.
#define HOST_ESCAPE_DISPLAY_MODE 0x48440002

// The magnifying display driver: its escape, shared with the magnifier that drives it. Every
// request is a row of 32-bit words whose first word is the command; the answer is 1 for done
// and 0 for refused (a short or malformed request, an unknown object).
#define MAGNIFYING_DRIVER_ESCAPE 0x842A95FB
#define MAGNIFYING_DRIVER_VERSION 6
// The magnified view shows the screen this many times larger, around the last highlight given.
#define MAGNIFYING_DRIVER_FACTOR 2
// The display device name that turns the magnified view on (the rest of the name is kept).
#define MAGNIFYING_DEVICE_PREFIX u"quorvel:"

enum MAGNIFYING_DRIVER_COMMAND {
  // {1}: a new highlight object; the answer's one word is its handle (never 0).
  MAGNIFYING_MAKE_OBJECT = 1,
  // {2, handle}: the object is gone.
  MAGNIFYING_RELEASE_OBJECT = 2,
  // {3, handle, opacity 0-255, colour, colour, colour, mode}: how the object's region looks:
  // mode MAGNIFYING_COLOURED lays the first colour (0x00BBGGRR) over it with the opacity,
  // MAGNIFYING_INVERSE inverts it.
  MAGNIFYING_APPEARANCE = 3,
  // {4, 0, 2007}: the handshake; the answer's two words are the escape code and the version.
  MAGNIFYING_HANDSHAKE = 4,
  // {5, handle, count, then count rectangles as left, top, right, bottom}: the object's region
  // on the screen; a count of 0 empties it.
  MAGNIFYING_REGION = 5,
};
#define MAGNIFYING_HANDSHAKE_YEAR 2007
#define MAGNIFYING_COLOURED 0x2000
#define MAGNIFYING_INVERSE 0x6000
// The most rectangles one region request may carry.
#define MAGNIFYING_MAX_RECTANGLES 256
