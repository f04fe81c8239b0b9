// Rule rectangles: a rule says where an object lies relative to its parent area, in one of
// seven modes (edge offsets from each corner, proportions, dialog units, physical units). These
// convert them to screen rectangles and back.
#pragma once

#include <windows.h>

#include "area.h"
#include "det_rule.h"

enum RULE_RECT_MODE : BYTE {
  RULE_RECT_TOP_LEFT = 0,
  RULE_RECT_TOP_RIGHT = 1,
  RULE_RECT_BOTTOM_LEFT = 2,
  RULE_RECT_BOTTOM_RIGHT = 3,
  RULE_RECT_PROPORTIONAL = 4,
  RULE_RECT_DIALOG_UNITS = 5,
  RULE_RECT_PHYSICAL = 6,
};

// Size flag bits of a rule rectangle.
constexpr BYTE RULE_RECT_SIZES_ONLY = 1;
constexpr BYTE RULE_RECT_NO_TEST = 2;

// Physical units per inch (mode 6): pixels come from the screen's resolution, read once and
// kept, or from the one the snapshot situation recorded while it exists.
constexpr long RULE_RECT_UNITS_PER_INCH = 1440;

// A rule rectangle with the defaults: all 0, scale 800 x 600, mode 4.
TEST_RECT default_rule_rect();

// A rule rectangle to the screen against the parent rectangle and dialog data; `rounding`
// (-1, 0, +1) steers the dialog-unit rounding. 0 on success; a mode it does not know, or a
// scale, dialog unit or resolution of 0, leaves `out` unchanged and gives 1.
int OBJRULE_convert(RECT* out, const TEST_RECT* rule, const RECT* parent, const DIALOG_DATA* dialog,
                    int rounding);

// A screen rectangle to a rule rectangle in the mode `out` already holds. 0 on success; 1
// with `out` unchanged as above.
int OBJRULE_unconvert(TEST_RECT* out, const RECT* screen, const RECT* parent,
                      const DIALOG_DATA* dialog);

// A rule's minimum and maximum rectangles on the screen, with their size flags.
struct CONVERTED_RULE_RECTS {
  RECT min;
  RECT max;
  BYTE min_flag;
  BYTE max_flag;
};

// Converts `min` rounding inwards and `max` outwards and copies their size flags; 0 when both
// convert.
int OBJRULE_convert(CONVERTED_RULE_RECTS* out, const TEST_RECT* min, const TEST_RECT* max,
                    const RECT* parent, const DIALOG_DATA* dialog);
// The two screen rectangles back to rule rectangles in the modes they hold; the size flags are
// taken over. 0 when both convert.
int OBJRULE_unconvert(TEST_RECT* min, TEST_RECT* max, const CONVERTED_RULE_RECTS* screen,
                      const RECT* parent, const DIALOG_DATA* dialog);

