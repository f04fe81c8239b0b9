#include "test_mstring_fields.h"

ATLAS_LINE test_mstring_flag_lines[TEST_MSTRING_FLAG_LINE_COUNT] = {
    {1635, 0, 4, 0, 0, -1, 0, 0, "flags"},
};

ATLAS_LINE test_mchar_lines[TEST_MCHAR_LINE_COUNT] = {
    {1989, 0, 1, 0, 0, 255, 0, 0, "underline"},
    {1990, 0, 1, 1, 0, 255, 0, 0, "weight"},
    {1991, 0, 1, 2, 0, 255, 0, 0, "italics"},
    {1992, 0, 1, 3, 0, 255, 0, 0, "strikethrough"},
    {1637, 0, 4, 4, 0, -1, 0, 0, "colour"},
    {1638, 0, 4, 8, 0, -1, 0, 0, "bcolour"},
    {1639, 0, 4, 12, 0, -1, 0, 0, "pointsize"},
    {1873, 0, 4, 16, 0, -1, 0, 0, "uc"},
    {1641, 0, 1, 20, 0, 255, 0, 0, "hilight"},
    {0, 0, 3, 21, 0, -1, 0, 0, "padding"},
};

static_assert(offsetof(TEST_MSTRING, flags) == 12);
static_assert(offsetof(TEST_MCHAR, pointsize) == 12 && offsetof(TEST_MCHAR, padding) == 21);
