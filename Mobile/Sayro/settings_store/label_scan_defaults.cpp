// The built-in label-scan rules of the reader's document areas. Every document kind starts
// with the same set. The check-box set is the reader's own (its first rule looks for the
// label at the right of the box, its others only keep the rule slots marked in use); the other
// control kinds start from the label finder's built-in rules for element areas, which place the
// label where forms usually put it. Columns: control point, label point, flags, gap offset,
// gap weight, alignment offset, alignment weight, alignment tolerance, gap tolerance,
// maximum, minimum, and the unread tail, whose first word marks a rule in use.
#include "reader_settings.h"

namespace {

constexpr BYTE IN_USE = 1;
constexpr BYTE FIRST_IN_USE = 11;

}  // namespace

const label_info label_scan_defaults[sayro::LABEL_CONTROL_KINDS][sayro::LABEL_RULES] = {
    // AREA_CHECKBOX
    {{11, 5, 0x3, 5, 5, 0, 5, 0, 10, 85, 0, {FIRST_IN_USE}},
     {0, 0, 0x1, 0, 0, 0, 0, 0, 0, 0, 0, {IN_USE}},
     {0, 0, 0x0, 0, 0, 0, 0, 0, 0, 0, 0, {IN_USE}},
     {0, 0, 0x0, 0, 0, 0, 0, 0, 0, 0, 0, {IN_USE}}},
    // AREA_RADIO
    {{11, 5, 0x3, 5, 5, 0, 0, 0, 10, 50, 0, {}}, {0, 0, 0x0, 0, 0, 0, 0, 0, 0, 0, 75, {}}},
    // AREA_LISTBOX
    {{4, 3, 0xB, 0, 1, 0, 1, 6, 10, 300, 0, {}},
     {0, 7, 0xB, 0, 5, 0, 5, 15, 10, 200, 0, {}},
     {},
     {0, 0, 0x1, 0, 0, 0, 0, 0, 0, 0, 325, {}}},
    // AREA_TREE
    {{0, 7, 0x1, 0, 10, 0, 5, 10, 5, 300, 0, {}}, {}, {}, {0, 0, 0x1, 0, 0, 0, 0, 0, 0, 0, 325, {}}},
    // AREA_TRACKBAR+STATE_HORIZONTAL
    {{5, 11, 0xB, 0, 1, 0, 10, 5, 0, 150, 0, {}},
     {11, 5, 0x12, 0, 1, 0, 0, 0, 0, 150, 0, {}},
     {0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 175, {}}},
    // AREA_EDIT
    {{5, 11, 0xB, 0, 3, 0, 1, 0, 20, 400, 0, {}},
     {11, 5, 0x1A, 0, 5, 0, 0, 0, 20, 400, 0, {}},
     {0, 7, 0xB, 0, 3, 0, 1, 5, 5, 150, 0, {}}},
    // AREA_BUTTON
    {{0, 5, 0x1, 10, 5, 0, 5, 5, 10, 0, 10, {}}, {0, 0, 0x1, 0, 0, 0, 0, 0, 0, 0, 20, {}}},
    // AREA_TRACKBAR vert
    {{0, 7, 0xB, 0, 5, 0, 10, 6, 0, 150, 0, {}}, {0, 0, 0x0, 0, 0, 0, 0, 0, 0, 0, 200, {}}},
    // AREA_EDIT+STATE_PULLDOWN
    {{5, 11, 0xB, 0, 5, 0, 0, 0, 20, 400, 0, {}},
     {11, 5, 0x12, 0, 0, 0, 1, 40, 0, 1, 0, {}},
     {0, 7, 0xB, 0, 3, 0, 1, 5, 5, 150, 20, {}},
     {0, 0, 0x0, 0, 0, 0, 0, 0, 0, 0, 475, {}}},
    // AREA_TABFOCUS
    {{0, 8, 0x2, 5, 10, 0, 0, 0, 10, 100, 0, {}}},
    // AREA_CONTROL
    {{11, 5, 0x3, 0, 0, 0, 1, 40, 0, 1, 0, {}},
     {0, 7, 0xB, 0, 5, 0, 5, 15, 10, 200, 0, {}},
     {0, 3, 0xB, 0, 1, 0, 1, 6, 10, 300, 0, {}}},
    // AREA_RADIOCONTROL
    {{0, 5, 0x1, 10, 5, 0, 5, 5, 10, 0, 10, {}},
     {0, 0, 0x1, 0, 0, 0, 0, 0, 0, 0, 15, {}},
     {0, 1, 0x0, 0, 0, 0, 0, 0, 0, 0, 0, {}}},
    // AREA_CHECKCONTROL
    {{0, 5, 0x1, 10, 5, 0, 5, 5, 10, 0, 10, {}}, {0, 0, 0x1, 0, 0, 0, 0, 0, 0, 0, 15, {}}},
    // AREA_LISTVIEW
    {{4, 3, 0xB, 0, 1, 0, 1, 6, 10, 300, 0, {}},
     {0, 7, 0xB, 0, 5, 0, 5, 15, 10, 200, 0, {}},
     {},
     {0, 0, 0x1, 0, 0, 0, 0, 0, 0, 0, 325, {}}},
    // AREA_LISTBOX or AREA_CONTROL + STATE_PULLDOWN
    {{5, 11, 0xB, 0, 5, 0, 3, 0, 20, 400, 0, {}},
     {11, 5, 0x12, 0, 0, 0, 1, 40, 0, 1, 0, {}},
     {0, 7, 0xB, 4, 3, 5, 3, 10, 8, 150, 20, {}},
     {0, 0, 0x0, 0, 0, 0, 0, 0, 0, 0, 475, {}}},
    // AREA_LINK
    {{0, 7, 0xB, 0, 5, 0, 10, 6, 0, 150, 10, {}}, {0, 0, 0x1, 0, 0, 0, 0, 0, 0, 0, 20, {}}},
    // AREA_LISTBOX or AREA_CONTROL + STATE_SPIN
    {{5, 11, 0xB, 0, 5, 0, 0, 0, 20, 400, 0, {}},
     {11, 5, 0x12, 0, 0, 0, 1, 40, 0, 1, 0, {}},
     {0, 7, 0xB, 0, 3, 0, 1, 5, 5, 150, 20, {}},
     {0, 0, 0x0, 0, 0, 0, 0, 0, 0, 0, 475, {}}},
};
