#include <gtest/gtest.h>

#include "compatibility.h"

namespace {

// The display's power state as its driver reports it.
ULONG display_power_state() {
  HDC screen = GetDC(nullptr);
  VIDEO_POWER_MANAGEMENT state = {0, 0, 0xEEEE};
  int answer = ExtEscape(screen, GETPOWERMANAGEMENT, 0, nullptr, sizeof(state),
                         reinterpret_cast<LPSTR>(&state));
  ReleaseDC(nullptr, screen);
  EXPECT_GT(answer, 0);
  return state.PowerState;
}

TEST(ScreenPower, SwitchesTheDisplayOffAndOnThroughItsDriver) {
  ASSERT_EQ(display_power_state(), static_cast<ULONG>(VideoPowerOn));
  set_screen_power(FALSE);
  EXPECT_EQ(display_power_state(), static_cast<ULONG>(VideoPowerOff));
  set_screen_power(FALSE);
  EXPECT_EQ(display_power_state(), static_cast<ULONG>(VideoPowerOff));
  set_screen_power(TRUE);
  EXPECT_EQ(display_power_state(), static_cast<ULONG>(VideoPowerOn));
}

}  // namespace
