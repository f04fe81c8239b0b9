#include "gdi/objects/palette.h"

#include <algorithm>
#include <limits>

#include "gdi/dc/device_context.h"
#include "gdi/objects/describe.h"

namespace host::gdi {

int PaletteObject::describe(int size, void* buffer) const {
  return describe_as(static_cast<WORD>(entries.size()), size, buffer);
}

GdiObjectRef make_default_palette() {
  std::vector<PALETTEENTRY> colours = {
      {0, 0, 0, 0},       {128, 0, 0, 0},   {0, 128, 0, 0},   {128, 128, 0, 0}, {0, 0, 128, 0},   {128, 0, 128, 0},
      {0, 128, 128, 0},   {128, 128, 128, 0}, {192, 192, 192, 0}, {255, 0, 0, 0}, {0, 255, 0, 0},   {255, 255, 0, 0},
      {0, 0, 255, 0},     {255, 0, 255, 0}, {0, 255, 255, 0}, {255, 255, 255, 0}};
  return std::make_shared<PaletteObject>(std::move(colours), true);
}

}  // namespace host::gdi

using namespace host::gdi;

namespace {

constexpr WORD PALETTE_VERSION = 0x300;

int colour_distance(const PALETTEENTRY& entry, COLORREF colour) {
  int red = entry.peRed - GetRValue(colour);
  int green = entry.peGreen - GetGValue(colour);
  int blue = entry.peBlue - GetBValue(colour);
  return red * red + green * green + blue * blue;
}

}  // namespace

extern "C" {

HPALETTE WINAPI CreatePalette(const LOGPALETTE* lplgpl) {
  if (lplgpl == nullptr || lplgpl->palVersion != PALETTE_VERSION || lplgpl->palNumEntries == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<PALETTEENTRY> entries(lplgpl->palPalEntry, lplgpl->palPalEntry + lplgpl->palNumEntries);
  return static_cast<HPALETTE>(gdi_insert(std::make_shared<PaletteObject>(std::move(entries), false)));
}

UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStartIndex, UINT nEntries, LPPALETTEENTRY lppe) {
  GdiGuard guard(gdi_lock());
  auto palette = gdi_lookup_as<PaletteObject>(hpal);
  if (!palette) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  UINT size = static_cast<UINT>(palette->entries.size());
  if (lppe == nullptr) return size;
  if (iStartIndex >= size) return 0;
  UINT count = std::min(nEntries, size - iStartIndex);
  std::copy_n(palette->entries.begin() + iStartIndex, count, lppe);
  return count;
}

UINT WINAPI GetNearestPaletteIndex(HPALETTE hpal, COLORREF crColor) {
  GdiGuard guard(gdi_lock());
  auto palette = gdi_lookup_as<PaletteObject>(hpal);
  if (!palette || palette->entries.empty()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return CLR_INVALID;
  }
  UINT nearest = 0;
  int best = std::numeric_limits<int>::max();
  for (UINT index = 0; index < palette->entries.size(); ++index) {
    int distance = colour_distance(palette->entries[index], crColor);
    if (distance < best) {
      best = distance;
      nearest = index;
    }
  }
  return nearest;
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hpal, BOOL) {
  HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc || !gdi_lookup_as<PaletteObject>(hpal)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HPALETTE previous = dc->state.palette != nullptr ? dc->state.palette : stock;
  dc->state.palette = hpal;
  return previous;
}

// The displays have no settable palette: nothing is mapped.
UINT WINAPI RealizePalette(HDC hdc) {
  GdiGuard guard(gdi_lock());
  if (!dc_from_handle(hdc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return GDI_ERROR;
  }
  return 0;
}

}  // extern "C"
