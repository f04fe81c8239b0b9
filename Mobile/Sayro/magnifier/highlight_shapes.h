// The regions of the magnifier's highlights: the shapes that the pointer, the caret (beam),
// characters, lines and rectangles are marked with. Each function makes a new region (the
// caller owns it), or returns null when the shape gives none (unknown shapes, and the shapes
// that need elliptic or polygon regions, which the platform layer does not make).
#pragma once

#include <windows.h>

// The size of the usable screen, which bars across the screen span.
struct USABLE_SCREEN {
  LONG width;
  LONG height;
};

// Pointer shapes 0 to 5 around the pointer at `at`.
HRGN pointer_shape_region(DWORD shape, POINT at, USABLE_SCREEN screen, LONG width, LONG size);
// Character shapes 0 (the rectangle), 1 (a bar below) and 2 (a ring).
HRGN character_shape_region(DWORD shape, const RECT& r, LONG width, LONG size);
// Line shapes 0 to 4.
HRGN line_shape_region(DWORD shape, const RECT& r, USABLE_SCREEN screen, LONG width);
// Rectangle shapes 0 (the rectangle), 1 (a ring), 2 (a cross-hair) and 3 (a bar below).
HRGN rectangle_shape_region(DWORD shape, const RECT& r, USABLE_SCREEN screen, LONG width, LONG size);

// What the beam shapes are made from: the caret's rectangle, the focus line's rectangle, and
// for shapes 8 and 9 the character's and the word's rectangle (null: none).
struct BEAM_PLACE {
  RECT caret;
  RECT line;
  const RECT* character;
  const RECT* word;
};
// Beam shapes 0 to 9.
HRGN beam_shape_region(DWORD shape, const BEAM_PLACE& place, USABLE_SCREEN screen, LONG width,
                       LONG size);

// The outline of a region: the region moved one pixel left, right, up and down, less itself.
HRGN outline_region(HRGN region);
// a := a combined with b (either may be null); b is deleted. The result, null when empty.
HRGN combine_regions(HRGN a, HRGN b, int mode);
