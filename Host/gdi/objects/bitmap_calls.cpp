// CreateBitmap and CreateDIBSection: bitmaps whose bits the engine keeps.
#include <cstring>

#include "gdi/objects/bitmap.h"

namespace host::gdi {
namespace {

ColorFormat format_for_new_bitmap(int bits) {
  switch (bits) {
    case 1: return ColorFormat::monochrome();
    case 4:
    case 8: return ColorFormat::indexed(bits, default_palette(bits));
    case 16: return ColorFormat::rgb565();
    case 24:
    case 32: return ColorFormat::direct(bits);
    default: return ColorFormat{0, {0, 0, 0}, {}};
  }
}

// The colour format a DIB header describes; format 0 when it is not one the engine draws.
ColorFormat format_for_dib(const BITMAPINFO& info) {
  const BITMAPINFOHEADER& header = info.bmiHeader;
  int bits = header.biBitCount;
  if (header.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32)) {
    ColorFormat f = ColorFormat::direct(bits);
    std::memcpy(f.masks, info.bmiColors, sizeof(f.masks));
    return f;
  }
  if (header.biCompression != BI_RGB) return ColorFormat{0, {0, 0, 0}, {}};
  if (bits == 16) return ColorFormat::rgb555();
  if (bits == 24 || bits == 32) return ColorFormat::direct(bits);
  if (bits == 1 || bits == 4 || bits == 8) {
    size_t count = header.biClrUsed != 0 ? header.biClrUsed : (size_t{1} << bits);
    count = std::min(count, size_t{1} << bits);
    const RGBQUAD* table = info.bmiColors;
    return ColorFormat::indexed(bits, std::vector<RGBQUAD>(table, table + count));
  }
  return ColorFormat{0, {0, 0, 0}, {}};
}

}  // namespace
}  // namespace host::gdi

using namespace host::gdi;

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT cPlanes, UINT cBitsPerPel,
                            const VOID* lpvBits) {
  ColorFormat color = format_for_new_bitmap(static_cast<int>(cBitsPerPel));
  if (cPlanes != 1 || color.format == 0 || nWidth <= 0 || nHeight <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SurfaceRef surface = make_memory_surface(nWidth, nHeight, std::move(color), true);
  if (!surface) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (lpvBits != nullptr) {
    // The caller's rows are padded to 16 bits; ours to 32.
    size_t row_bytes = ((nWidth * cBitsPerPel + 15) / 16) * 2;
    auto* from = static_cast<const uint8_t*>(lpvBits);
    auto* to = static_cast<uint8_t*>(surface->object.pvScan0);
    for (int y = 0; y < nHeight; ++y)
      std::memcpy(to + y * surface->object.lDelta, from + y * row_bytes, row_bytes);
  }
  return bitmap_insert(std::make_shared<BitmapObject>(surface));
}

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT iUsage, VOID** ppvBits,
                                HANDLE hSection, DWORD) {
  if (ppvBits != nullptr) *ppvBits = nullptr;
  if (pbmi == nullptr || pbmi->bmiHeader.biWidth <= 0 || pbmi->bmiHeader.biHeight == 0 ||
      iUsage != DIB_RGB_COLORS || hSection != nullptr) {
    // FIXME: sections over a file mapping and palette-index colour tables are not supported.
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ColorFormat color = format_for_dib(*pbmi);
  if (color.format == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LONG height = pbmi->bmiHeader.biHeight;
  SurfaceRef surface =
      make_memory_surface(pbmi->bmiHeader.biWidth, height < 0 ? -height : height,
                          std::move(color), height < 0);
  if (!surface) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto bitmap = std::make_shared<BitmapObject>(surface);
  bitmap->is_dib = true;
  bitmap->dib_header = pbmi->bmiHeader;
  HBITMAP handle = bitmap_insert(bitmap);
  if (ppvBits != nullptr) *ppvBits = surface->object.pvBits;
  return handle;
}
