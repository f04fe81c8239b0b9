// Region data blocks (the platform's RGNDATA layout: a 32-byte header, then the rectangles)
// and thin wrappers for platform regions. A block holds (count + 2) x 16 bytes or more; its
// data size field says how many bytes of rectangles it has room for (0: room for count
// rectangles only), and the functions that write rectangles refuse to go beyond it.
#pragma once

#include <windows.h>

struct MY_RGNDATA {
  RGNDATAHEADER rdh;
};

inline RECT* rgndata_rects(MY_RGNDATA* data) { return reinterpret_cast<RECT*>(data + 1); }
inline const RECT* rgndata_rects(const MY_RGNDATA* data) {
  return reinterpret_cast<const RECT*>(data + 1);
}

// A new block with room for `room` rectangles, count 0 and an empty box; null when out of
// memory or `room` is negative.
MY_RGNDATA* new_rgndata(int room);
// A new copy of (count + 2) x 16 bytes of `data`; null when the allocation fails.
MY_RGNDATA* new_rgndata(const MY_RGNDATA* data);
// Frees a block made by these functions (null allowed).
void delete_rgndata(MY_RGNDATA* data);
// Copies `from` into the existing block `to`; FALSE (nothing copied) when `to` has no room.
BOOL copy_rgndata(MY_RGNDATA* to, const MY_RGNDATA* from);
// Count 0 and the box all 0.
void empty_rgndata(MY_RGNDATA* data);
// Appends `r` and widens the box to cover it; FALSE (nothing changed) when there is no room.
BOOL rgndata_add(MY_RGNDATA* data, const RECT* r);
// Removes rectangle `index`; the box stays as it is. FALSE for an index out of range.
BOOL rgndata_delete(MY_RGNDATA* data, int index);
// rgndata_add of from's rectangle `index` to `to`, then its removal from `from`.
BOOL rgndata_move(MY_RGNDATA* to, MY_RGNDATA* from, int index);

// A new block with the region's rectangles; null when the data cannot be read or does not
// hang together (header, size, empty box).
MY_RGNDATA* get_region(HRGN region);

// Rectangle regions; when the new region's data cannot be read it is made once more.
HRGN CreateRgn(int left, int top, int right, int bottom);
HRGN CreateRgnIndirect(const RECT* r);
// 0 for null, else the platform's result.
BOOL DeleteRegionObject(HRGN region);
// A rectangle region from the box of `data` scaled by the transform's scale factors: left
// and top truncated, right and bottom rounded. The rectangles and `size` are not used.
HRGN CreateRegion(const XFORM* transform, DWORD size, const MY_RGNDATA* data);
// Replaces *region by CreateRegion of its data with these factors; nothing when the data
// cannot be read.
void scale_region(HRGN* region, float horizontal, float vertical);

// Draws the outline of r on its own outermost pixels in the current pen. Mode 0 takes r as
// it is; mode 1 takes it relative to (x0, y0), times `scale`; other modes draw nothing.
void draw_rect_outline(HDC dc, const RECT* r, int mode, int x0, int y0, int scale);
