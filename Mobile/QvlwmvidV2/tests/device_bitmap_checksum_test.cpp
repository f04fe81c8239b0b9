// The second checksum of a surface whose bits only the driver can read: the hooks in the host
// display driver's table copy it into a bitmap of the engine and hash that.
#include <host/graphics_process.h>

#include <gtest/gtest.h>

#include "content_checksums.h"
#include "drawing_hooks.h"
#include "fake_engine.h"
#include "test_graphics.h"

namespace {

class DeviceBitmapChecksum : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_test_graphics());
    table = const_cast<DRVENABLEDATA*>(host::display_driver_table());
    ASSERT_NE(table, nullptr);
    InterceptorState& s = interceptor();
    connect_drawing_hooks();
    s.screen.dc = screen;
    ASSERT_TRUE(s.patch.patch(reinterpret_cast<uintptr_t>(table), sizeof(DRVENABLEDATA),
                              interceptor_hook_table(), hooks_needing_driver_entry(), s.driver));
    s.chain.reset();
    s.surfaces.clear();
    ASSERT_TRUE(s.surfaces.find_display(s.chain));
    fetch_all(s.chain);
  }
  void TearDown() override {
    InterceptorState& s = interceptor();
    s.patch.restore();
    s.surfaces.clear();
    s.surfaces.set_services(SurfaceServices{});
    s.hooks = DrawingHookHandlers{};
    s.driver = DRVENABLEDATA{};
    s.screen = ScreenInfo{};
    ReleaseDC(nullptr, screen);
  }

  // Paints a bitmap selected into a fresh memory DC with `colour`.
  HDC painted(HBITMAP bitmap, COLORREF colour) {
    HDC memory = CreateCompatibleDC(screen);
    SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ previous = SelectObject(memory, brush);
    PatBlt(memory, 0, 0, 8, 8, PATCOPY);
    SelectObject(memory, previous);
    DeleteObject(brush);
    return memory;
  }

  DRVENABLEDATA* table = nullptr;
  HDC screen = GetDC(nullptr);
};

TEST_F(DeviceBitmapChecksum, DeviceBitmapIsAnnouncedWithTheChecksumOfItsCopiedBits) {
  HBITMAP device_bitmap = CreateCompatibleBitmap(screen, 8, 8);
  ASSERT_NE(device_bitmap, nullptr);
  HDC device_dc = painted(device_bitmap, RGB(255, 0, 0));
  auto announced = of_type(fetch_all(interceptor().chain), OSM_MSG_SURFACE);
  ASSERT_EQ(announced.size(), 1u);
  SurfaceRecord* record = interceptor().surfaces.find_by_handle(dword_at(announced[0], 6));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->kind, SurfaceRecord::device_surface) << "the driver keeps its bits";

  // The same picture in a bitmap of the engine, whose bits can be hashed directly.
  HBITMAP engine_bitmap = CreateBitmap(8, 8, 1, 16, nullptr);
  HDC engine_dc = painted(engine_bitmap, RGB(255, 0, 0));
  const SURFOBJ* engine_surface = identify_surface_of(engine_dc);
  ASSERT_NE(engine_surface, nullptr);
  uint32_t expected = checksum32(*engine_surface);
  int32_t value = static_cast<int32_t>(expected);
  EXPECT_TRUE(value > checksum_no_bitmap || value < checksum_no_width) << "not an error code";
  EXPECT_EQ(dword_at(announced[0], 38), expected);

  DeleteDC(device_dc);
  DeleteDC(engine_dc);
  DeleteObject(device_bitmap);
  DeleteObject(engine_bitmap);
}

}  // namespace
