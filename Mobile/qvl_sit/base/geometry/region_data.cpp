#include "region_data.h"

#include <string.h>

#include <new>

namespace {

constexpr DWORD HEADER_SIZE = sizeof(RGNDATAHEADER);
constexpr DWORD RECT_SIZE = sizeof(RECT);

size_t block_size(DWORD count) { return (static_cast<size_t>(count) + 2) * RECT_SIZE; }

// How many rectangles the block may hold.
DWORD room_of(const MY_RGNDATA* data) {
  DWORD room = data->rdh.nRgnSize / RECT_SIZE;
  return room > data->rdh.nCount ? room : data->rdh.nCount;
}

MY_RGNDATA* allocate_block(size_t bytes) {
  return reinterpret_cast<MY_RGNDATA*>(new (std::nothrow) BYTE[bytes]);
}

BOOL box_is_empty(const RECT* r) { return r->right <= r->left || r->bottom <= r->top; }

}  // namespace

MY_RGNDATA* new_rgndata(int room) {
  if (room < 0) return nullptr;
  MY_RGNDATA* data = allocate_block(block_size(static_cast<DWORD>(room)));
  if (data == nullptr) return nullptr;
  data->rdh = {HEADER_SIZE, RDH_RECTANGLES, 0, static_cast<DWORD>(room) * RECT_SIZE, {0, 0, 0, 0}};
  return data;
}

MY_RGNDATA* new_rgndata(const MY_RGNDATA* data) {
  MY_RGNDATA* copy = allocate_block(block_size(data->rdh.nCount));
  if (copy == nullptr) return nullptr;
  memcpy(copy, data, block_size(data->rdh.nCount));
  // The copy has room for its own rectangles only.
  if (copy->rdh.nRgnSize > copy->rdh.nCount * RECT_SIZE) copy->rdh.nRgnSize = copy->rdh.nCount * RECT_SIZE;
  return copy;
}

void delete_rgndata(MY_RGNDATA* data) { delete[] reinterpret_cast<BYTE*>(data); }

BOOL copy_rgndata(MY_RGNDATA* to, const MY_RGNDATA* from) {
  DWORD room = room_of(to);
  if (from->rdh.nCount > room) return FALSE;
  memcpy(to, from, block_size(from->rdh.nCount));
  to->rdh.nRgnSize = room * RECT_SIZE;
  return TRUE;
}

void empty_rgndata(MY_RGNDATA* data) {
  data->rdh.nCount = 0;
  data->rdh.rcBound = {0, 0, 0, 0};
}

BOOL rgndata_add(MY_RGNDATA* data, const RECT* r) {
  if (data->rdh.nCount >= data->rdh.nRgnSize / RECT_SIZE) return FALSE;
  rgndata_rects(data)[data->rdh.nCount++] = *r;
  RECT& box = data->rdh.rcBound;
  if (r->left < box.left) box.left = r->left;
  if (r->top < box.top) box.top = r->top;
  if (r->right > box.right) box.right = r->right;
  if (r->bottom > box.bottom) box.bottom = r->bottom;
  return TRUE;
}

BOOL rgndata_delete(MY_RGNDATA* data, int index) {
  if (index < 0 || static_cast<DWORD>(index) >= data->rdh.nCount) return FALSE;
  RECT* rects = rgndata_rects(data);
  memmove(rects + index, rects + index + 1, (data->rdh.nCount - index - 1) * RECT_SIZE);
  --data->rdh.nCount;
  return TRUE;
}

BOOL rgndata_move(MY_RGNDATA* to, MY_RGNDATA* from, int index) {
  if (index < 0 || static_cast<DWORD>(index) >= from->rdh.nCount) return FALSE;
  if (!rgndata_add(to, &rgndata_rects(from)[index])) return FALSE;
  return rgndata_delete(from, index);
}

MY_RGNDATA* get_region(HRGN region) {
  DWORD size = GetRegionData(region, 0, nullptr);
  if (size < HEADER_SIZE) return nullptr;
  MY_RGNDATA* data = allocate_block(size);
  if (data == nullptr) return nullptr;
  DWORD read = GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data));
  if (read == 0 || data->rdh.dwSize != HEADER_SIZE || size != block_size(data->rdh.nCount) ||
      box_is_empty(&data->rdh.rcBound)) {
    delete_rgndata(data);
    return nullptr;
  }
  return data;
}

HRGN CreateRgn(int left, int top, int right, int bottom) {
  HRGN region = CreateRectRgn(left, top, right, bottom);
  if (region != nullptr && GetRegionData(region, 0, nullptr) == 0) {
    DeleteObject(region);
    region = CreateRectRgn(left, top, right, bottom);
  }
  return region;
}

HRGN CreateRgnIndirect(const RECT* r) { return CreateRgn(r->left, r->top, r->right, r->bottom); }

BOOL DeleteRegionObject(HRGN region) { return region == nullptr ? FALSE : DeleteObject(region); }

HRGN CreateRegion(const XFORM* transform, DWORD, const MY_RGNDATA* data) {
  const RECT& box = data->rdh.rcBound;
  return CreateRgn(static_cast<int>(box.left * transform->eM11), static_cast<int>(box.top * transform->eM22),
                   static_cast<int>(box.right * transform->eM11 + 0.5f),
                   static_cast<int>(box.bottom * transform->eM22 + 0.5f));
}

void scale_region(HRGN* region, float horizontal, float vertical) {
  MY_RGNDATA* data = get_region(*region);
  if (data == nullptr) return;
  XFORM transform = {horizontal, 0, 0, vertical, 0, 0};
  HRGN scaled = CreateRegion(&transform, 0, data);
  delete_rgndata(data);
  if (scaled == nullptr) return;
  DeleteObject(*region);
  *region = scaled;
}

void draw_rect_outline(HDC dc, const RECT* r, int mode, int x0, int y0, int scale) {
  RECT at = *r;
  if (mode == 1) {
    at = {(r->left - x0) * scale, (r->top - y0) * scale, (r->right - x0) * scale, (r->bottom - y0) * scale};
  } else if (mode != 0) {
    return;
  }
  MoveToEx(dc, at.right - 1, at.top, nullptr);
  LineTo(dc, at.right - 1, at.bottom - 1);
  LineTo(dc, at.left, at.bottom - 1);
  LineTo(dc, at.left, at.top);
  LineTo(dc, at.right - 1, at.top);
}
