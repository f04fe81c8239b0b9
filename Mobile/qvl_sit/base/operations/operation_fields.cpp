// The field tables of the operation's seven records. The offsets are given as the records lay
// out; SetupStructure computes the same values at start-up.
#include "operation.h"

#define FIELD(record, id, type, member, flags, key) \
  {id, 0, type, offsetof(record, member), 0, -1, 0, flags, key}
#define BYTE_FIELD(record, id, member, flags, key) \
  {id, 0, 1, offsetof(record, member), 0, 255, 0, flags, key}
#define PADDING(record, size, member) {0, 0, size, offsetof(record, member), 0, -1, 0, 0, nullptr}

ATLAS_LINE operation_lines[6] = {
    FIELD(OPERATION_BASE, 1509, 4, id, 0, "id"),
    FIELD(OPERATION_BASE, 1513, 4, param, 0, "param"),
    FIELD(OPERATION_BASE, 1514, 4, value, 0, "value"),
    FIELD(OPERATION_BASE, 1515, field_wide_string, text, 0, "text"),
    FIELD(OPERATION_BASE, 1856, 4, flags, 0, "flags"),
    FIELD(OPERATION_BASE, 1858, 4, max, 0, "max"),
};

ATLAS_LINE operation_attribute_lines[18] = {
    FIELD(OPERATION_ATTRIBUTES, 1619, 4, flags, 0, "flags"),
    FIELD(OPERATION_ATTRIBUTES, 1623, 4, colour, 0, "colour"),
    FIELD(OPERATION_ATTRIBUTES, 1624, 4, bcolour, 0, "bcolour"),
    BYTE_FIELD(OPERATION_ATTRIBUTES, 1622, highlighted, accept_four_byte_value, "highlighted"),
    BYTE_FIELD(OPERATION_ATTRIBUTES, 1993, underline, 0, "underline"),
    BYTE_FIELD(OPERATION_ATTRIBUTES, 1994, weight, 0, "weight"),
    BYTE_FIELD(OPERATION_ATTRIBUTES, 1995, italics, 0, "italics"),
    BYTE_FIELD(OPERATION_ATTRIBUTES, 1996, strikethrough, 0, "strikethrough"),
    BYTE_FIELD(OPERATION_ATTRIBUTES, 2002, spell, 0, "spell"),
    BYTE_FIELD(OPERATION_ATTRIBUTES, 2003, grammar, 0, "grammar"),
    BYTE_FIELD(OPERATION_ATTRIBUTES, 2004, script, 0, "script"),
    BYTE_FIELD(OPERATION_ATTRIBUTES, 2005, heading, 0, "heading"),
    BYTE_FIELD(OPERATION_ATTRIBUTES, 2006, effect, 0, "effect"),
    BYTE_FIELD(OPERATION_ATTRIBUTES, 2007, animation, 0, "animation"),
    BYTE_FIELD(OPERATION_ATTRIBUTES, 2008, meaning, 0, "meaning"),
    BYTE_FIELD(OPERATION_ATTRIBUTES, 1853, written, accept_four_byte_value, "written"),
    BYTE_FIELD(OPERATION_ATTRIBUTES, 1854, non_normal_colour, accept_four_byte_value,
               "non-normal colour"),
    PADDING(OPERATION_ATTRIBUTES, 2, padding),
};

ATLAS_LINE operation_multiple_lines[2] = {
    FIELD(OPERATION_MULTIPLE, 1564, 4, multcount, 0, "multcount"),
    FIELD(OPERATION_MULTIPLE, 1565, 32, multops, 0, "multops"),
};

ATLAS_LINE operation_marker_lines[8] = {
    FIELD(OPERATION_MARKER, 1649, field_wide_string, marker_tag, 0, "marker_tag"),
    FIELD(OPERATION_MARKER, 1650, field_wide_string, name, 0, "name"),
    FIELD(OPERATION_MARKER, 1651, 4, area_type, 0, "area_type"),
    FIELD(OPERATION_MARKER, 1652, 4, state, 0, "state"),
    FIELD(OPERATION_MARKER, 1653, 4, value, 0, "value"),
    FIELD(OPERATION_MARKER, 1655, 4, scope, 0, "scope"),
    FIELD(OPERATION_MARKER, 1654, 4, direction, 0, "direction"),
    FIELD(OPERATION_MARKER, 1727, 4, type, 0, "type"),
};

ATLAS_LINE operation_area_lines[9] = {
    FIELD(OPERATION_AREA, 1659, 4, direction, 0, "direction"),
    FIELD(OPERATION_AREA, 1657, 4, scope, 0, "scope"),
    FIELD(OPERATION_AREA, 1658, 4, create_new_vf, 0, "create_new_vf"),
    FIELD(OPERATION_AREA, 1728, 4, bitfield[0], 0, "area bitfield[0]"),
    FIELD(OPERATION_AREA, 1729, 4, bitfield[1], 0, "area bitfield[1]"),
    FIELD(OPERATION_AREA, 1850, 4, size_type, 0, "size type"),
    FIELD(OPERATION_AREA, 1851, 4, size, 0, "size"),
    FIELD(OPERATION_AREA, 1852, 4, line_chars, 0, "line chars"),
    PADDING(OPERATION_AREA, 60, area_types),
};

ATLAS_LINE operation_keytest_lines[5] = {
    FIELD(OPERATION_KEYTEST, 1661, 4, test, 0, "test"),
    FIELD(OPERATION_KEYTEST, 1662, 4, id, 0, "id"),
    FIELD(OPERATION_KEYTEST, 1663, 4, condition, 0, "condition"),
    FIELD(OPERATION_KEYTEST, 1664, 4, value, 0, "value"),
    FIELD(OPERATION_KEYTEST, 2824, field_wide_string, text, 0, "text"),
};

ATLAS_LINE operation_wait_lines[4] = {
    FIELD(OPERATION_WAIT, 1707, 4, min_wait, 0, "min_wait"),
    FIELD(OPERATION_WAIT, 1708, 4, max_wait, 0, "max_wait"),
    BYTE_FIELD(OPERATION_WAIT, 1709, wait_for_object, 0, "wait_for_object"),
    PADDING(OPERATION_WAIT, 3, padding),
};
