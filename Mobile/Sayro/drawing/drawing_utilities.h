// Small drawing helpers for the reader's own windows: palettes, DIB sections, colour models,
// gradient fill, window placement and the spoken names of raster operations.
#pragma once

#include <windows.h>

// The spoken name of a raster operation of a kind (kind 0: the operation's own name); a new
// heap string (delete[]).
WCHAR* rop_name(BYTE operation, BYTE kind);
// The same with the operation in the low byte and the kind in the next.
WCHAR* rop_name(DWORD packed);

// Colour models: hue on a circle of 1536 (six sectors of 256 from red), lightness and
// saturation 0..255.
void rgb_to_hsl(COLORREF colour, int* hue, int* lightness, int* saturation);
COLORREF hsl_to_rgb(int hue, int lightness, int saturation);

// The row start and signed stride of a bitmap's bits (bottom-up: the last row, negative);
// false when the bitmap has no bits.
bool bitmap_bits_origin(HBITMAP bitmap, BYTE** start, int* stride);
// Palette entries of a device: the built-in 16 colours on a 4-bit device (count 16 without an
// output), else the system palette's; the count given.
UINT device_palette_entries(HDC device, UINT first, UINT count, PALETTEENTRY* out);
// For each palette entry the index of the nearest colour of the target (a memory DC's DIB
// colour table, else the device's palette entries); the number of entries mapped.
int palette_index_map(HDC target, HPALETTE palette, BYTE* out);
// The same, only for a memory DC with a DIB of at most 8 bits per pixel and a palette of at
// most 256 entries; 0 otherwise.
int guarded_palette_index_map(HDC memory_dc, HPALETTE palette, BYTE* out);
// Sets a memory DC's DIB colour table from the palette (the device's entries when null); the
// entries set.
UINT copy_palette_to_dib(HDC memory_dc, HDC device, HPALETTE palette);
// Fills the colour table of `info` (room for the entries of its bit count, at most 256) from
// the palette or the device; the entries filled.
UINT colour_table_from_palette(HDC device, HPALETTE palette, BITMAPINFO* info);
// A DIB section of the device's format and the given size (its colour table from the
// palette); its bits in `bits`.
HBITMAP device_dib_section(HDC device, HPALETTE palette, int width, int height, void** bits);
// Centres the window in the work area.
void centre_window(HWND window, BOOL repaint);
// Brings the window to the front.
void bring_to_front(HWND window);
// GradientFill of "msimg32.dll" when that library offers it; 0 otherwise.
BOOL gradient_fill(HDC device, TRIVERTEX* vertices, ULONG vertex_count, void* mesh, ULONG mesh_count,
                   ULONG mode);
HBRUSH solid_brush(COLORREF colour);
