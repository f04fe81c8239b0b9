// Reading the off-screen model from another program: the text rows of the display as the model
// holds them, for a view of the model beside the screen (the simulated phone) and for checks of
// what the model holds. qvl_osm.dll exports the functions below by these names; a reader loads
// the library and finds them with GetProcAddress.
#pragma once

#include <windows.h>

#include <stddef.h>

#define OSM_VIEW_TEXT_UNITS 128
#define OSM_VIEW_NO_FILL 0xFFFFFFFFu

// One text row of the display, left to right. Characters whose boxes are two or more pixels
// apart are taken as separate texts: one space stands between them in `text`.
typedef struct OSM_VIEW_ROW {
  LONG baseline;        // the row's y on the display
  LONG left;            // the first character's left edge
  LONG right;           // the last character's right edge
  DWORD fill_colour;    // 0x00BBGGRR of the filled area under the first character, or OSM_VIEW_NO_FILL
  LONG length;          // units in `text` (a longer row is cut at OSM_VIEW_TEXT_UNITS - 1)
  WCHAR text[OSM_VIEW_TEXT_UNITS];  // zero-terminated
} OSM_VIEW_ROW;

static_assert(sizeof(OSM_VIEW_ROW) == 20 + 2 * OSM_VIEW_TEXT_UNITS, "OSM_VIEW_ROW layout");
static_assert(offsetof(OSM_VIEW_ROW, text) == 20, "OSM_VIEW_ROW layout");

// osm_view_open(window): makes the model and opens its link to the display interceptor, which
// must be loaded in the graphics process; `window` receives the model's poll messages. 0 when
// open, else the link's result code (or -1 when the model's buffers could not be made).
typedef int (*OSM_VIEW_OPEN)(HWND window);
// osm_view_update(): applies every record the interceptor holds; the number of text rows.
// Without a link of the view's own, while the situation library runs the model in this process
// for its detection, the rows are read from that model between its detection cycles (the
// library applies the records); 0 rows when neither runs or the cycle holds the model longer
// than 2 s.
typedef int (*OSM_VIEW_UPDATE)(void);
// osm_view_row(index, row): the text row `index` (0 the topmost) as of the last update;
// 0 when filled, -1 when there is no such row or `row` is null.
typedef int (*OSM_VIEW_GET_ROW)(int index, OSM_VIEW_ROW* row);
// osm_view_close(): closes the link and the model.
typedef void (*OSM_VIEW_CLOSE)(void);
