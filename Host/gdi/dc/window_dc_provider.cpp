#include "gdi/dc/window_dc_provider.h"

#include "gdi/gdi_windows.h"
#include "gwes/internal/window_dc.h"

namespace host::gdi {
namespace {

// A window's context, clipped to the area to paint (client coordinates) when one is given.
HDC painting_dc(HWND window, bool whole_window, const RECT* clip) {
  HDC dc = whole_window ? GetWindowDC(window) : GetDC(window);
  if (dc != nullptr && clip != nullptr)
    IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
  return dc;
}

int release_painting_dc(HWND window, HDC dc) { return ReleaseDC(window, dc); }

const gwes::WindowDcProvider provider{painting_dc, release_painting_dc};

}  // namespace

void offer_window_dcs(bool offered) {
  gwes::install_window_dc_provider(offered ? &provider : nullptr);
}

}  // namespace host::gdi
