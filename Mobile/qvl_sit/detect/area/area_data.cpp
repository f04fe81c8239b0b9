// The type table: one row per area type, as the system defines them, and the child-type lists
// from which the sets are built at start-up.
#include <array>
#include <initializer_list>

#include "area_types.h"

namespace {

// A list of child types; unused places hold INVALID, which also ends the list.
using TypeList = std::array<AREA_TYPE, AREA_TYPE_ROWS>;

struct TypeRange {
  int first, last;
  constexpr TypeRange(int only) : first(only), last(only) {}
  constexpr TypeRange(int from, int to) : first(from), last(to) {}
};

constexpr TypeList types(std::initializer_list<TypeRange> ranges) {
  TypeList list{};
  int count = 0;
  for (TypeRange range : ranges)
    for (int type = range.first; type <= range.last; ++type)
      list[count++] = static_cast<AREA_TYPE>(type);
  return list;
}

constexpr TypeList root_children = types({2});
constexpr TypeList screen_children = types({{3, 7}, {9, 11}});
constexpr TypeList application_children =
    types({8, {11, 29}, 32, {34, 39}, {41, 44}, {46, 56}, 58, 59});
constexpr TypeList alttab_children = types({{11, 29}, 32, {34, 44}, {46, 56}, 58, 59});
constexpr TypeList popup_dialog_children =
    types({{11, 29}, 32, {34, 39}, {41, 44}, {46, 56}, 58, 59});
constexpr TypeList menu_children = types({{11, 28}, 32, {34, 44}, {46, 56}, 58, 59});
constexpr TypeList popup_combo_children = types({{11, 29}, 32, {34, 44}, {46, 56}, 58, 59});
constexpr TypeList document_children =
    types({{11, 29}, 32, {34, 39}, {41, 56}, 58, 59});
constexpr TypeList tip_children = types({{11, 13}, {49, 56}, 58, 59});
constexpr TypeList embedded_children = types({8, {11, 59}});
constexpr TypeList toolbar_children =
    types({{11, 13}, {20, 29}, 32, {34, 39}, {41, 44}, {46, 56}, 58, 59});
constexpr TypeList statusbar_children =
    types({{11, 13}, 18, {20, 29}, 32, {34, 39}, {41, 44}, {46, 56}, 58, 59});
constexpr TypeList ruler_children = types({12, 13, 49, 50, 58, 59});
constexpr TypeList titlebar_children =
    types({{11, 13}, {23, 29}, 32, {34, 39}, {41, 44}, {46, 56}, 58, 59});
constexpr TypeList menubar_children =
    types({{11, 13}, {20, 29}, 32, {34, 44}, {46, 56}, 58, 59});
constexpr TypeList headingtable_children =
    types({{11, 13}, 32, {34, 39}, {41, 44}, {46, 56}, 58, 59});
constexpr TypeList tabsheet_children =
    types({{11, 13}, {20, 30}, 32, {34, 39}, {41, 44}, {46, 56}, 58, 59});
constexpr TypeList group_children =
    types({{11, 13}, {20, 29}, 32, {34, 39}, {41, 56}, 58, 59});
constexpr TypeList dialog_children =
    types({{11, 13}, 23, {25, 27}, 29, 32, {34, 39}, {41, 44}, {46, 56}, 58, 59});
constexpr TypeList tabctr_children = types({{11, 13}, 30, {46, 56}, 58, 59});
constexpr TypeList workspace_children = types({{11, 13}, {24, 29}, {32, 39}, {41, 56}, 58, 59});
constexpr TypeList hypertext_children = types({{11, 13}, {24, 29}, {31, 39}, {41, 56}, 58, 59});
constexpr TypeList window_children =
    types({8, {11, 27}, 29, 32, {34, 39}, {41, 44}, {46, 56}, 58, 59});
constexpr TypeList tab_children = types({12, 13, {46, 56}, 58, 59});
constexpr TypeList pane_children = types({{11, 13}, {31, 39}, {41, 56}, 58, 59});
constexpr TypeList table_children = types({{11, 13}, {32, 39}, {41, 56}, 58, 59});
constexpr TypeList list_children = types({{11, 13}, 36, {39, 44}, {46, 56}, 58, 59});
constexpr TypeList control_children = types({{11, 13}, 34, 35, {37, 56}, 58, 59});
constexpr TypeList buttonbar_children =
    types({12, 13, 36, {39, 41}, 43, 44, {46, 56}, 58, 59});
constexpr TypeList heading_children = types({{11, 13}, 40, {46, 52}, 54, 55, 58, 59});
constexpr TypeList item_children = types({{11, 13}, 41, {46, 56}, 58, 59});
constexpr TypeList edit_children = types({{11, 13}, 39, 40, {43, 56}, 58, 59});
constexpr TypeList console_children = types({{11, 13}, 41, 43, {46, 56}, 58, 59});
constexpr TypeList scroll_children = types({12, 13, 46, 49, 50, {54, 56}, 58, 59});
constexpr TypeList spin_children = types({{11, 13}, 46, 49, 50, 54, 55, 58, 59});
constexpr TypeList link_children = types({12, 13, {46, 56}, 58, 59});
constexpr TypeList button_children = types({12, 13, {49, 56}, 58, 59});
constexpr TypeList checkcontrol_children = types({13, {49, 51}, 54, 55, 58, 59});
constexpr TypeList radiocontrol_children = types({12, 13, 49, 50, 52, 54, 55, 58, 59});
constexpr TypeList graphic_children = types({12, 13, 58, 59});

constexpr DWORD level(int l) { return 1u << l; }
constexpr DWORD no_level = 0;

}  // namespace

// name, children, allowed children, stored index, own set, level bits, reader flags,
// state mask, allowed descendants, nested, focus kinds, default flags, label kind, sort type,
// filter label, vgroup kind, speech class.
#define ROW(name, children, index, levels, reader, states, focus, defaults, label, sort, \
            filter_label, vgroup, speech)                                                \
  {name, children, {}, index, {}, levels, reader, states, {}, 0, focus, defaults, label, sort, \
   filter_label, vgroup, speech}

AREA_INFO area_data[AREA_TYPE_ROWS] = {
    ROW("INVALID", nullptr, 0, no_level, 2, 0x00000000, 0x7, 0x800, 0, 1, 0x0, 0, -1),
    ROW("ROOT", root_children.data(), 48, no_level, 0, 0x00000000, 0x7, 0x800, 0, 1, 0x0, 0, -1),
    ROW("SCREEN", screen_children.data(), 47, level(1), 2, 0x00000000, 0x7, 0x0, 0, 1, 0x0, 0,
        -1),
    ROW("APPLICATION", application_children.data(), 46, level(2), 2, 0xC0005020, 0x7, 0x800, 0,
        1, 0xFFFF, 0, 1),
    ROW("ALTTAB", alttab_children.data(), 45, level(2), 3, 0xC0005000, 0x1, 0x0, 0, 0, 0x0, 0, 2),
    ROW("POPUP_DIALOG", popup_dialog_children.data(), 44, level(2), 2, 0xC0005200, 0x7, 0x800,
        0, 1, 0xFFFF, 0, 3),
    ROW("MENU", menu_children.data(), 43, level(2), 2, 0xE0005020, 0x7, 0x800, 0, 0, 0x3, 0, 4),
    ROW("POPUP_COMBO", popup_combo_children.data(), 42, level(2), 2, 0xE0005020, 0x7, 0x800, 0,
        0, 0x3, 0, 5),
    ROW("DOCUMENT", document_children.data(), 41, level(2), 2, 0xC0005822, 0x7, 0x800, 0, 1,
        0x0, 0, 6),
    ROW("TIP", tip_children.data(), 52, level(2), 2, 0x40005000, 0x0, 0x0, 0, 0, 0x0, 0, 7),
    ROW("BALLOON", tip_children.data(), 54, level(2), 2, 0x40005000, 0x0, 0x0, 0, 0, 0x0, 0, 8),
    ROW("EMBEDDED", embedded_children.data(), 57, level(2), 2, 0xC0005000, 0x7, 0x800, 0, 1,
        0xFFFF, 0, 9),
    ROW("CONTEXT1", nullptr, 58, level(3), 0, 0xC0005000, 0x7, 0x2000800, 0, -2, 0xFFFF, 0, -1),
    ROW("IGNORE", nullptr, 49, level(4), 0, 0x40000000, 0x0, 0x2000400, 0, 1, 0x0, 0, -1),
    ROW("TOOLBAR", toolbar_children.data(), 40, level(4), 2, 0xC0005022, 0x7, 0x800, 0, 1, 0x3,
        0, 10),
    ROW("STATUSBAR", statusbar_children.data(), 39, level(4), 2, 0x40005000, 0x7, 0x0, 0, 0,
        0x0, 0, 11),
    ROW("RULER", ruler_children.data(), 38, level(4), 2, 0x40005002, 0x7, 0x1000000, 0, 1, 0x0,
        0, 12),
    ROW("TITLEBAR", titlebar_children.data(), 37, level(4), 2, 0x40005000, 0x7, 0x800, 0, 0,
        0x3, 0, 13),
    ROW("GRIP", nullptr, 36, level(4), 2, 0x40005002, 0x7, 0x0, 0, 1, 0x0, 0, 14),
    ROW("MENUBAR", menubar_children.data(), 35, level(4), 2, 0x40005000, 0x7, 0x0, 0, 1, 0x0, 0,
        15),
    ROW("HEADINGTABLE", headingtable_children.data(), 51, level(5), 2, 0x40005022, 0x7, 0x0, 0,
        1, 0x0, 19, 16),
    ROW("TABSHEET", tabsheet_children.data(), 32, level(5), 2, 0x40005012, 0x7, 0x0, 0, 1, 0x0,
        18, 17),
    ROW("SHEET", toolbar_children.data(), 29, level(6), 2, 0xC0005002, 0x7, 0x800, 0, 1, 0xFFFF,
        17, 18),
    ROW("GROUP", group_children.data(), 33, level(6), 2, 0xC0005002, 0x7, 0x800, 0, 1, 0xFFFF,
        16, 19),
    ROW("DIALOG", dialog_children.data(), 26, level(6), 2, 0xC0005822, 0x7, 0x800, 0, 1, 0xFFFF,
        0, 20),
    ROW("TABCTR", tabctr_children.data(), 31, level(6), 2, 0x40005022, 0x7, 0x0, 0, 1, 0x3, 0,
        21),
    ROW("WORKSPACE", workspace_children.data(), 27, level(6), 2, 0xC00058A2, 0x7, 0x800, 0, -1,
        0x3, 0, 22),
    ROW("HYPERTEXT", hypertext_children.data(), 25, level(6), 2, 0xC0005022, 0x7, 0x800, 0, 1,
        0x3, 0, 23),
    ROW("WINDOW", window_children.data(), 59, level(6), 2, 0xC0005822, 0x7, 0x800, 0, 1, 0xFFFF,
        0, 61),
    ROW("MENU_EMBEDDED", menu_children.data(), 60, level(6), 2, 0xC0005020, 0x7, 0x800, 0, 0,
        0x3, 0, 62),
    ROW("TAB", tab_children.data(), 30, level(7), 3, 0xC0805442, 0x7, 0x0, 0, 1, 0x0, 0, 24),
    ROW("PANE", pane_children.data(), 24, level(7), 2, 0xC0805862, 0x7, 0x800, 0, -1, 0x3, 0,
        25),
    ROW("TABLE", table_children.data(), 23, level(8), 2, 0xC0825062, 0x7, 0x800, 0, -1, 0x3, 0,
        26),
    ROW("CELL", table_children.data(), 22, level(8), 2, 0x4FF2D440, 0x7, 0x800, 0, 1, 0x3, 0,
        27),
    ROW("LISTBOX", list_children.data(), 21, level(9), 3, 0xC080F062, 0x7, 0x800, 3, -1, 0x3, 3,
        28),
    // Only bits 0 and 1 of the focus kinds are read; the upper bits are kept as given.
    ROW("TREE", list_children.data(), 20, level(9), 3, 0xC0805062, 0x80004007, 0x800, 4, 0, 0x3,
        4, 29),
    ROW("CONTROL", control_children.data(), 50, level(9), 3, 0xC000D062, 0x7, 0x800, 11, -1,
        0x3, 11, 30),
    ROW("LISTVIEW", list_children.data(), 53, level(9), 3, 0xC0805062, 0x7, 0x800, 14, -3, 0x3,
        14, 31),
    ROW("BUTTONBAR", buttonbar_children.data(), 55, level(9), 3, 0xC0805040, 0x5, 0x800, 0, 1,
        0x3, 0, 32),
    ROW("HEADING", heading_children.data(), 18, level(10), 3, 0xC0805140, 0x7, 0x0, 0, 1, 0x3,
        20, 33),
    ROW("ITEM", item_children.data(), 17, level(10), 2, 0xC088F443, 0x7, 0x800, 0, 0, 0x3, 0,
        34),
    ROW("EDIT", edit_children.data(), 16, level(10), 3, 0xD080F0E6, 0x7, 0x800, 6, -1, 0x3, 6,
        35),
    ROW("CONSOLE", console_children.data(), 14, level(10), 2, 0xC0805862, 0x7, 0x0, 0, 0, 0x0,
        0, 38),
    ROW("SCROLL", scroll_children.data(), 15, level(10), 2, 0xC0805052, 0x7, 0x1000200, 0, 1,
        0x0, 0, 36),
    ROW("SPIN", spin_children.data(), 6, level(10), 2, 0x40805042, 0x7, 0x0, 0, 1, 0x0, 0, 37),
    ROW("LINK", link_children.data(), 13, level(11), 3, 0x40845042, 0x7, 0x800, 16, -1, 0x0, 21,
        39),
    ROW("BUTTON", button_children.data(), 12, level(11), 3, 0xC080D64B, 0x1, 0x800, 7, -1, 0x0,
        7, 40),
    ROW("CHECKCONTROL", checkcontrol_children.data(), 11, level(11), 3, 0xC0805043, 0x7, 0x800,
        13, 1, 0x3, 13, 41),
    ROW("RADIOCONTROL", radiocontrol_children.data(), 10, level(11), 3, 0xC0805043, 0x7, 0x800,
        12, 1, 0x3, 12, 42),
    ROW("GRAPHIC", graphic_children.data(), 1, level(12), 2, 0xC0801442, 0x1, 0x0, 0, -1, 0x0, 0,
        43),
    ROW("SYMBOL", nullptr, 56, level(12), 2, 0xC0010002, 0x0, 0x0, 0, 1, 0x0, 0, 44),
    ROW("CHECKBOX", nullptr, 9, level(12), 3, 0xC0800043, 0x1, 0x0, 1, 1, 0x0, 1, 45),
    ROW("RADIO", nullptr, 8, level(12), 3, 0xC0800043, 0x1, 0x0, 2, 1, 0x0, 2, 46),
    ROW("TRACKBAR", nullptr, 7, level(12), 3, 0xC0800052, 0x7, 0x0, 8, 1, 0x0, 8, 47),
    ROW("ANIMATION", nullptr, 5, level(12), 2, 0xC0800442, 0x7, 0x0, 0, 1, 0x0, 0, 48),
    ROW("DRAWING", nullptr, 4, level(12), 2, 0xC0804042, 0x7, 0x0, 0, 1, 0x0, 0, 49),
    ROW("PROGRESS", nullptr, 3, level(12), 3, 0xC0800052, 0x7, 0x0, 10, 1, 0x0, 10, 50),
    ROW("TEXTLINK", nullptr, 28, level(13), 3, 0x40841042, 0x7, 0x800, 0, -1, 0x0, 0, 51),
    ROW("TEXT", nullptr, 2, level(13), 2, 0xC0000402, 0x7, 0x0, 0, -1, 0x0, 0, 52),
    ROW("CONTAINER", nullptr, 34, level(14), 0, 0xC0805000, 0x7, 0x2000800, 0, -2, 0xFFFF, 0,
        -1),
    ROW(nullptr, nullptr, 19, no_level, 0, 0x00000000, 0x7, 0x0, 0, -1, 0x0, 0, -1),
};
#undef ROW
