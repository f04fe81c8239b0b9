// The reader's component check and its small drawing helpers: each component library must be
// present, export its version function and answer the expected version before the reader uses
// it; the helpers serve the reader's own windows (palettes, DIB sections, colour models,
// gradient fill, window placement and the spoken names of raster operations).
#pragma once

#include <windows.h>

// One component library that the reader checks.
struct COMPONENT_ROW {
  DWORD platform_id;          // checked only on this platform (3: the phone's)
  const WCHAR* module_name;   // for the loaded-module lookup
  const WCHAR* file_name;     // for loading
  short version_argument;     // passed to the version function
  const WCHAR* display_name;  // named in the messages
  LONG lowest_accepted;
  LONG highest_accepted;
  DWORD pass;  // 1: first pass, 0: second pass
};
constexpr int COMPONENT_ROWS = 5;
extern const COMPONENT_ROW component_table[COMPONENT_ROWS];

constexpr int COMPONENTS_GOOD = 0;
constexpr int COMPONENT_WRONG_VERSION = 300;
constexpr int COMPONENT_NO_VERSION_FUNCTION = 301;
constexpr int COMPONENT_NOT_FOUND = 302;

// The version messages' prompts (their texts take the display name) and the title's.
constexpr int PROMPT_ERROR_VERSION1 = 2919;
constexpr int PROMPT_ERROR_VERSION2 = 2920;
constexpr int PROMPT_ERROR_VERSION3 = 2921;
constexpr int PROMPT_STARTUP_ERROR6 = 2894;

// First pass only; the code (0 or the last failure's).
int check_core_component_versions(HWND owner);
// First pass, then, when it found nothing wrong, the second; the code.
int check_all_component_versions(HWND owner);
// Checks the table's rows of one pass; the last non-zero code, or 0.
int CheckComponentVersions(int pass);
// Checks the given rows of one pass as CheckComponentVersions does the table's.
int check_component_rows(const COMPONENT_ROW* rows, int count, int pass);
// Shows the message of a failed row (its prompt, or the built-in text once the prompts library
// itself failed or the prompt cannot serve).
void ReportStartupError(int message_prompt, const COMPONENT_ROW& row);
// Where the check reads the platform id (the start-up's version record); null: the platform's
// own answer.
void set_component_platform_source(DWORD (*platform_id)());
// A new check state: prompts usable, no owner.
void reset_component_check();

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
