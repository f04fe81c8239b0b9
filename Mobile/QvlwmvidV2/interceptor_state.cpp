// The library's one state, and the display power request of the power command.
#include "interceptor_state.h"

#include <osm_escape.h>

std::atomic<InterceptorState*> interceptor_state{nullptr};

InterceptorState& interceptor_made() {
  static InterceptorState state;
  interceptor_state.store(&state, std::memory_order_release);
  return state;
}

// Sends the set-power-management escape {12, version 1, on} on a screen context.
void request_display_power_on() {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return;
  VIDEO_POWER_MANAGEMENT request{sizeof(VIDEO_POWER_MANAGEMENT), 1, VideoPowerOn};
  ExtEscape(screen, OSM_SET_POWER_MANAGEMENT, sizeof(request),
            reinterpret_cast<LPCSTR>(&request), 0, nullptr);
  ReleaseDC(nullptr, screen);
}
