// Palette helpers of the reader's windows: nearest-colour maps between a palette and a
// target's colours, and DIB colour tables from a palette or the device.
#include "drawing_utilities.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr UINT MOST_ENTRIES = 256;
constexpr WORD PALETTE_VERSION = 0x300;

// The entries of a palette, or of the device when there is none.
UINT source_entries(HDC device, HPALETTE palette, PALETTEENTRY* out, UINT room) {
  if (palette != nullptr) return GetPaletteEntries(palette, 0, room, out);
  return device_palette_entries(device, 0, room, out);
}

bool is_memory_dc(HDC dc) { return GetObjectType(dc) == OBJ_MEMDC; }

// The colour table of the DIB selected into a memory DC; 0 when it has none.
UINT dib_colours(HDC memory_dc, PALETTEENTRY* out) {
  RGBQUAD table[MOST_ENTRIES];
  UINT count = GetDIBColorTable(memory_dc, 0, MOST_ENTRIES, table);
  for (UINT i = 0; i < count; ++i) out[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  return count;
}

// A palette of the given colours, for the nearest-colour search.
HPALETTE palette_of(const PALETTEENTRY* colours, UINT count) {
  BYTE* storage = new (std::nothrow) BYTE[sizeof(LOGPALETTE) + MOST_ENTRIES * sizeof(PALETTEENTRY)];
  if (storage == nullptr) return nullptr;
  auto* logical = reinterpret_cast<LOGPALETTE*>(storage);
  logical->palVersion = PALETTE_VERSION;
  logical->palNumEntries = static_cast<WORD>(count);
  std::copy_n(colours, count, logical->palPalEntry);
  HPALETTE made = CreatePalette(logical);
  delete[] storage;
  return made;
}

// Bits per pixel of the DIB selected into a memory DC; 0 when none is.
int selected_dib_bits(HDC memory_dc) {
  DIBSECTION section = {};
  HGDIOBJ bitmap = GetCurrentObject(memory_dc, OBJ_BITMAP);
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof(section), &section) != sizeof(section)) return 0;
  return section.dsBm.bmBits != nullptr ? section.dsBmih.biBitCount : 0;
}

UINT entries_for_bit_count(WORD bit_count) { return bit_count <= 8 ? std::min(1u << bit_count, MOST_ENTRIES) : 0; }

}  // namespace

int palette_index_map(HDC target, HPALETTE palette, BYTE* out) {
  PALETTEENTRY targets[MOST_ENTRIES];
  UINT target_count = is_memory_dc(target) && selected_dib_bits(target) != 0 ? dib_colours(target, targets) : 0;
  if (target_count == 0) target_count = device_palette_entries(target, 0, MOST_ENTRIES, targets);
  PALETTEENTRY entries[MOST_ENTRIES];
  UINT count = palette != nullptr ? GetPaletteEntries(palette, 0, MOST_ENTRIES, entries) : 0;
  if (target_count == 0 || count == 0) return 0;
  HPALETTE search = palette_of(targets, target_count);
  if (search == nullptr) return 0;
  for (UINT i = 0; i < count; ++i)
    out[i] = static_cast<BYTE>(GetNearestPaletteIndex(search, RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue)));
  DeleteObject(search);
  return static_cast<int>(count);
}

int guarded_palette_index_map(HDC memory_dc, HPALETTE palette, BYTE* out) {
  if (!is_memory_dc(memory_dc) || palette == nullptr) return 0;
  int bits = selected_dib_bits(memory_dc);
  if (bits == 0 || bits > 8 || GetPaletteEntries(palette, 0, 0, nullptr) > MOST_ENTRIES) return 0;
  return palette_index_map(memory_dc, palette, out);
}

UINT copy_palette_to_dib(HDC memory_dc, HDC device, HPALETTE palette) {
  PALETTEENTRY entries[MOST_ENTRIES];
  UINT count = source_entries(device, palette, entries, MOST_ENTRIES);
  RGBQUAD table[MOST_ENTRIES];
  for (UINT i = 0; i < count; ++i) table[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  return count == 0 ? 0 : SetDIBColorTable(memory_dc, 0, count, table);
}

UINT colour_table_from_palette(HDC device, HPALETTE palette, BITMAPINFO* info) {
  UINT room = entries_for_bit_count(info->bmiHeader.biBitCount);
  if (room == 0) return 0;
  PALETTEENTRY entries[MOST_ENTRIES];
  UINT count = source_entries(device, palette, entries, room);
  for (UINT i = 0; i < count; ++i)
    info->bmiColors[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  return count;
}

HBITMAP device_dib_section(HDC device, HPALETTE palette, int width, int height, void** bits) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[MOST_ENTRIES];
  } format = {};
  auto* info = reinterpret_cast<BITMAPINFO*>(&format);
  WORD bit_count = static_cast<WORD>(GetDeviceCaps(device, BITSPIXEL) * GetDeviceCaps(device, PLANES));
  format.header = {sizeof(BITMAPINFOHEADER), width, height, 1, bit_count, BI_RGB, 0, 0, 0, 0, 0};
  if (bit_count == 16 || bit_count == 32)
    format.header.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(std::abs(height)) * (bit_count / 8);
  UINT colours = colour_table_from_palette(device, palette, info);
  format.header.biClrUsed = colours;
  return CreateDIBSection(device, info, DIB_RGB_COLORS, bits, nullptr, 0);
}
