// The four link orders of the areas: the segments of lines (order 0), the lines of columns
// (order 1), the reading order (order 2) and a top-level window's screen order (order 3).
// Orders 0, 1 and 3 are built once per detection cycle after the level passes; the reading
// order is built from them.
#pragma once

#include <windows.h>

class Area;
class Situation;
struct DETECTION_STAGES;

enum LINK_ORDER { ORDER_SEGMENTS = 0, ORDER_COLUMNS = 1, ORDER_READING = 2, ORDER_SCREEN = 3 };

// Area flags that the orders read.
constexpr DWORD AREA_FLAG_IGNORE_SORT = 0x400;       // "IgSrt ": not placed in the orders
constexpr DWORD AREA_FLAG_VGROUP = 0x1000;           // "VGrp ": a vertical-group container
constexpr DWORD AREA_FLAG_IS_LABEL = 0x4000;         // "IsLbl ": the area is read as a label
constexpr DWORD AREA_FLAG_IGNORE_SCROLL = 0x1000000; // "IgScr ": left out of scroll matching
constexpr DWORD AREA_FLAG_IGNORE_SCREEN = 0x2000000; // "IgBrS ": left out of the screen order
constexpr DWORD AREA_FLAG_VGROUP_READ = 0x20000000;  // the container was read in this build
constexpr DWORD AREA_FLAG_READ_MARK = 0x40000000;    // cleared with the reading order
// Flags2 bits that the orders read.
constexpr DWORD AREA_FLAG2_RIGHT_TO_LEFT = 0x100;
constexpr DWORD AREA_FLAG2_WALK_FROM_PREVIOUS = 0x10000;
// Marks word bits.
constexpr DWORD AREA_MARK_LINE_COLLECTED = 0x1;
constexpr DWORD AREA_MARK_SCREEN_COLLECTED = 0x2;
constexpr DWORD AREA_MARK_LABEL_LINE_START = 0x8;
constexpr DWORD AREA_MARK_LABEL_PART = 0x10;
// Bit 0 of an order's link flags: the area starts a line (in the reading order an object).
constexpr DWORD LINK_STARTS_LINE = 1;

// Orders 0 and 1 for every area of the tree below and after `root`.
void build_line_orders(Situation* situation, Area* root);
// Order 3 for every top-level window area.
void build_screen_order(Situation* situation, Area* root);
// The bounds of the object that starts with `first` in `order`, kept in first's link.
void set_object_bounds(Area* first, int order);
void set_all_object_bounds(Area* parent, int order);

// The last segment of the last line of the area's object in order 1.
Area* last_segment_in_column(Area* area);
// Makes each line from the area's line to the last of its object an object of its own.
void split_column_lines(Area* area);
// The sort type of an area for a reading-order request and a default.
int get_sorttype(Area* area, int request, int default_sort);
// 1 when *area starts a chain of vertical-group containers; *area becomes the container that
// is read (null when none is to be read below `limit`).
int new_vgroup_container(Area** area, Area* limit);

// The pipeline's layout stages and scroll stage, installed into a stages record.
void fill_layout_stages(DETECTION_STAGES* stages);
