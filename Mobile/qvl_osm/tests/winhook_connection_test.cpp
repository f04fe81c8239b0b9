// The model hands its detection window to the message monitor, which then maps the shared
// block and writes the keyboard's modifiers into it.
#include <windows.h>

#include "model_buffers.h"
#include "model_link.h"
#include "osm_handler.h"

#include <gtest/gtest.h>

namespace {

TEST(WinhookConnection, MonitorTakesTheDetectionWindowAndPublishesItsModifiersInTheSharedBlock) {
  ASSERT_EQ(0, osm_init_buffers(nullptr, nullptr, nullptr, 0));
  ASSERT_NE(nullptr, osm_struct);
  osm_struct->modifiers = 0x7F;
  osm_struct->zero = 0x55;
  WNDCLASSW type{};
  type.lpfnWndProc = DefWindowProcW;
  type.lpszClassName = u"WinhookConnectionDetect";
  RegisterClassW(&type);
  HWND detect = CreateWindowExW(0, type.lpszClassName, u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, detect);

  EXPECT_EQ(1, connect_osm_to_winhook(detect));
  EXPECT_EQ(0, osm_struct->modifiers);  // no key is held
  EXPECT_EQ(0, osm_struct->zero);

  EXPECT_EQ(1, connect_osm_to_winhook(nullptr));  // detached again
  DestroyWindow(detect);
  osm_close_buffers();
}

}  // namespace
