// The field tables of a rule target and a virtual object as map files store them. The offsets
// are given as the records lay out; SetupStructure computes the same values.
#include <stddef.h>

#include "det_rule_fields.h"

#define FIELD(record, id, type, member, key) {id, 0, type, offsetof(record, member), 0, -1, 0, 0, key}
#define TOLERANT(record, id, type, member, key) \
  {id, 0, type, offsetof(record, member), 0, -1, 0, accept_shorter_value, key}
#define STATE(id, index, key) {id, 0, 1, offsetof(DETRULETARGET, states) + (index), 0, 255, 0, 0, key}
#define PADDING(size, offset) {0, 0, size, offset, 0, -1, 0, 0, nullptr}

ATLAS_LINE detruletarget_lines[DETRULETARGET_LINES] = {
    FIELD(DETRULETARGET, 1591, 4, context_mask, "context_mask"),
    FIELD(DETRULETARGET, 1592, 4, context_value, "context_value"),
    FIELD(DETRULETARGET, 1869, 4, context2_mask, "context2_mask"),
    FIELD(DETRULETARGET, 1870, 4, context2_value, "context2_value"),
    FIELD(DETRULETARGET, 1593, 4, confidence, "confidence"),
    FIELD(DETRULETARGET, 1819, 4, value_struct[0], "value_struct[0]"),
    FIELD(DETRULETARGET, 1594, 4, value_struct[1], "value_struct[1]"),
    FIELD(DETRULETARGET, 1595, 4, value_struct[2], "value_struct[2]"),
    FIELD(DETRULETARGET, 1596, 4, value_struct[3], "value_struct[3]"),
    FIELD(DETRULETARGET, 1597, 4, value_struct[4], "value_struct[4]"),
    FIELD(DETRULETARGET, 1598, 4, value_struct[5], "value_struct[5]"),
    PADDING(4, offsetof(DETRULETARGET, value_struct[6])),
    FIELD(DETRULETARGET, 1599, 1, copy_detinfo, "copy_detinfo"),
    PADDING(3, offsetof(DETRULETARGET, copy_detinfo) + 1),
    FIELD(DETRULETARGET, 2694, field_wide_string, label, "label"),
    STATE(1600, 0, "checked"),
    STATE(1601, 1, "greyed"),
    STATE(1602, 2, "readonly"),
    STATE(1603, 3, "default_control"),
    STATE(1604, 4, "orientation"),
    STATE(1605, 5, "scroll"),
    STATE(1606, 6, "focus"),
    STATE(1607, 7, "edit"),
    STATE(1608, 8, "heading"),
    STATE(1609, 9, "button"),
    STATE(1610, 10, "selected"),
    STATE(1611, 11, "busy"),
    STATE(1612, 12, "order"),
    STATE(1613, 13, "expanded"),
    STATE(1614, 14, "sort"),
    STATE(1615, 15, "open"),
    STATE(1616, 16, "symbol"),
    STATE(1674, 17, "border"),
    STATE(1298, 18, "visited"),
    STATE(1924, 19, "item"),
    STATE(2009, 20, "comment"),
    STATE(2010, 21, "error"),
    STATE(2011, 22, "pivot"),
    STATE(2012, 23, "password"),
    STATE(2015, 24, "formula"),
    STATE(2023, 25, "print_area"),
    STATE(2024, 26, "last_cell"),
    STATE(2025, 27, "merged"),
    STATE(2819, 28, "ime_mode"),
    STATE(2820, 29, "ime_on_top"),
    STATE(2825, 30, "key_layout"),
    PADDING(1, offsetof(DETRULETARGET, states) + 31),
    FIELD(DETRULETARGET, 1617, 4, context, "context"),
    FIELD(DETRULETARGET, 1630, field_wide_string, text_label, "label"),
    FIELD(DETRULETARGET, 1648, field_wide_string, tag, "tag"),
    FIELD(DETRULETARGET, 1647, 4, prompt_id, "prompt_id"),
    PADDING(4, offsetof(DETRULETARGET, virtual_object)),
    FIELD(DETRULETARGET, 1644, 4, flags, "flags"),
    FIELD(DETRULETARGET, 1732, 4, monitor_action, "monitor_action"),
    FIELD(DETRULETARGET, 1748, 4, braille_hook_action, "braille_hook_action"),
    FIELD(DETRULETARGET, 1855, field_wide_string, help, "help"),
    FIELD(DETRULETARGET, 2693, 4, help_prompt_offset, "help_prompt_offset"),
    FIELD(DETRULETARGET, 2830, field_wide_string, function, "function"),
    FIELD(DETRULETARGET, 2908, field_wide_string, verbose_scripts, "verbose_scripts"),
};

ATLAS_LINE virtualobject_lines[VIRTUALOBJECT_LINES] = {
    TOLERANT(VirtualObject, 1645, 16, rectangle, "rect"),
    FIELD(VirtualObject, 1745, 4, repeat, "flags"),
};
