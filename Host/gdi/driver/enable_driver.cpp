// DrvEnableDriver: the one export the engine looks up by name. It fills the engine's entry
// table; the three document entries stay empty, as a display driver has no documents.
#include "driver_state.h"
#include "entries.h"

using namespace host_display;

extern "C" BOOL DrvEnableDriver(ULONG iEngineVersion, ULONG cj, DRVENABLEDATA* pded,
                                PENGCALLBACKS pEngCallbacks) {
  if (pded == nullptr || pEngCallbacks == nullptr || cj < sizeof(DRVENABLEDATA) ||
      iEngineVersion < DDI_DRIVER_VERSION)
    return FALSE;
  set_engine(*pEngCallbacks);
  DRVENABLEDATA table{};
  table.DrvEnablePDEV = enable_pdev;
  table.DrvDisablePDEV = disable_pdev;
  table.DrvEnableSurface = enable_surface;
  table.DrvDisableSurface = disable_surface;
  table.DrvCreateDeviceBitmap = create_device_bitmap;
  table.DrvDeleteDeviceBitmap = delete_device_bitmap;
  table.DrvRealizeBrush = realize_brush;
  table.DrvStrokePath = stroke_path;
  table.DrvFillPath = fill_path;
  table.DrvPaint = paint;
  table.DrvBitBlt = bit_blt;
  table.DrvCopyBits = copy_bits;
  table.DrvAnyBlt = any_blt;
  table.DrvTransparentBlt = transparent_blt;
  table.DrvSetPalette = set_palette;
  table.DrvSetPointerShape = set_pointer_shape;
  table.DrvMovePointer = move_pointer;
  table.DrvGetModes = get_modes;
  table.DrvRealizeColor = realize_color;
  table.DrvGetMasks = get_masks;
  table.DrvUnrealizeColor = unrealize_color;
  table.DrvContrastControl = contrast_control;
  table.DrvPowerHandler = power_handler;
  table.DrvEscape = escape;
  table.DrvGradientFill = gradient_fill;
  table.DrvAlphaBlend = alpha_blend;
  *pded = table;
  return TRUE;
}

extern "C" BOOL DisplayInit(LPCWSTR, DWORD) {
  return TRUE;
}
