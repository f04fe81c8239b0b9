// Regions as RGNDATA: a header and the rectangles in banded order.
#include <cstring>
#include <vector>

#include "gdi/regions/region_object.h"

using namespace host::gdi;

namespace {

constexpr DWORD kHeaderSize = sizeof(RGNDATAHEADER);

DWORD region_data_size(const Region& region) {
  return kHeaderSize + static_cast<DWORD>(region.rect_count() * sizeof(RECT));
}

void write_region_data(const Region& region, LPRGNDATA out) {
  RGNDATAHEADER header{};
  header.dwSize = kHeaderSize;
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(region.rect_count());
  header.nRgnSize = header.nCount * sizeof(RECT);
  header.rcBound = region.bounds();
  std::memcpy(&out->rdh, &header, sizeof header);
  char* next = out->Buffer;
  region.for_each_rect([&next](const RECT& rect) {
    std::memcpy(next, &rect, sizeof rect);
    next += sizeof rect;
  });
}

// The header must be ours and the rectangles it counts must lie within `size` bytes.
bool is_valid_region_data(DWORD size, const RGNDATA* data) {
  if (size < kHeaderSize) return false;
  const RGNDATAHEADER& header = data->rdh;
  if (header.dwSize != kHeaderSize || header.iType != RDH_RECTANGLES) return false;
  return header.nCount <= (size - kHeaderSize) / sizeof(RECT);
}

}  // namespace

DWORD WINAPI GetRegionData(HRGN hRgn, DWORD dwCount, LPRGNDATA lpRgnData) {
  GdiGuard guard(gdi_lock());
  std::shared_ptr<RegionObject> object = region_from_handle(hRgn);
  if (!object) return 0;
  DWORD needed = region_data_size(object->region);
  if (!lpRgnData) return needed;
  // A buffer that is too small gets nothing; the answer, larger than the buffer, says so.
  if (dwCount < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return needed;
  }
  write_region_data(object->region, lpRgnData);
  return needed;
}

HRGN WINAPI ExtCreateRegion(const XFORM* lpXform, DWORD nCount, const RGNDATA* lpRgnData) {
  // Transformations are not supported: the platform takes only a null one.
  if (lpXform || !lpRgnData || !is_valid_region_data(nCount, lpRgnData)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<RECT> rects(lpRgnData->rdh.nCount);
  if (!rects.empty()) std::memcpy(rects.data(), lpRgnData->Buffer, rects.size() * sizeof(RECT));
  return region_handle_create(Region::from_rects(rects));
}
