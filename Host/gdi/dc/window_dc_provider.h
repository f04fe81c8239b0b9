// Giving the window system the device contexts it paints windows with (BeginPaint), while the
// display is there.
#pragma once

namespace host::gdi {

void offer_window_dcs(bool offered);

}  // namespace host::gdi
