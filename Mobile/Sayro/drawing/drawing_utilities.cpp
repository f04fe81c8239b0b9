// Small drawing helpers of the reader's windows: a bitmap's bits, palette entries, window
// placement, gradient fill and brushes.
#include "drawing_utilities.h"

namespace {

// The 16 colours of a 4-bit device, in the order of its palette.
constexpr PALETTEENTRY built_in_palette[16] = {
    {0, 0, 0, 0},     {128, 0, 0, 0},   {0, 128, 0, 0},   {128, 128, 0, 0},
    {0, 0, 128, 0},   {128, 0, 128, 0}, {0, 128, 128, 0}, {128, 128, 128, 0},
    {192, 192, 192, 0}, {255, 0, 0, 0}, {0, 255, 0, 0},   {255, 255, 0, 0},
    {0, 0, 255, 0},   {255, 0, 255, 0}, {0, 255, 255, 0}, {255, 255, 255, 0},
};
constexpr UINT BUILT_IN_COLOURS = 16;

using GRADIENT_FILL = BOOL(WINAPI*)(HDC, TRIVERTEX*, ULONG, void*, ULONG, ULONG);

bool is_four_bit_device(HDC device) {
  return GetDeviceCaps(device, BITSPIXEL) * GetDeviceCaps(device, PLANES) == 4;
}

}  // namespace

bool bitmap_bits_origin(HBITMAP bitmap, BYTE** start, int* stride) {
  DIBSECTION section = {};
  if (GetObjectW(bitmap, sizeof(section), &section) != sizeof(section) || section.dsBm.bmBits == nullptr)
    return false;
  int row_bytes = section.dsBm.bmWidthBytes;
  BYTE* bits = static_cast<BYTE*>(section.dsBm.bmBits);
  if (section.dsBmih.biHeight > 0) {
    *start = bits + static_cast<size_t>(row_bytes) * (section.dsBm.bmHeight - 1);
    *stride = -row_bytes;
  } else {
    *start = bits;
    *stride = row_bytes;
  }
  return true;
}

UINT device_palette_entries(HDC device, UINT first, UINT count, PALETTEENTRY* out) {
  if (!is_four_bit_device(device)) return GetSystemPaletteEntries(device, first, count, out);
  if (out == nullptr) return BUILT_IN_COLOURS;
  UINT given = 0;
  for (UINT index = first; index < BUILT_IN_COLOURS && given < count; ++index) out[given++] = built_in_palette[index];
  return given;
}

void centre_window(HWND window, BOOL repaint) {
  RECT work = {};
  RECT frame = {};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) || !GetWindowRect(window, &frame)) return;
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  int x = work.left + (work.right - work.left - width) / 2;
  int y = work.top + (work.bottom - work.top - height) / 2;
  MoveWindow(window, x, y, width, height, repaint);
}

void bring_to_front(HWND window) { SetForegroundWindow(window); }

BOOL gradient_fill(HDC device, TRIVERTEX* vertices, ULONG vertex_count, void* mesh, ULONG mesh_count, ULONG mode) {
  // Looked up until found, then kept with its library loaded for the rest of the run.
  static GRADIENT_FILL fill = nullptr;
  if (fill == nullptr) {
    HMODULE library = LoadLibraryW(u"msimg32.dll");
    if (library == nullptr) return FALSE;
    fill = reinterpret_cast<GRADIENT_FILL>(reinterpret_cast<void*>(GetProcAddressW(library, u"GradientFill")));
    if (fill == nullptr) {
      FreeLibrary(library);
      return FALSE;
    }
  }
  return fill(device, vertices, vertex_count, mesh, mesh_count, mode);
}

HBRUSH solid_brush(COLORREF colour) { return CreateSolidBrush(colour); }
