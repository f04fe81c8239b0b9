// Device contexts: of the display, of a driver file named to CreateDC (a probe driver that
// refuses makes it fail), of memory, of windows; saving and restoring their state.
#include <host/graphics_process.h>
#include <host/window_surface.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstring>

#include "gdi/ddi/device.h"
#include "graphics_environment.h"
#include "recording_filter.h"

namespace {

using namespace gdi_test;

bool graphics_process_has_module(const std::u16string& name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, host::graphics_process_id());
  MODULEENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  bool found = false;
  for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
    found = found || name == entry.szModule;
  CloseToolhelp32Snapshot(snapshot);
  return found;
}

TEST(CreateDc, DisplayGivesADeviceContextOfTheScreen) {
  HDC dc = CreateDCW(u"display", nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, dc);
  EXPECT_EQ(static_cast<DWORD>(OBJ_DC), GetObjectType(dc));
  EXPECT_EQ(240, GetDeviceCaps(dc, HORZRES));
  EXPECT_TRUE(DeleteDC(dc));
  SetLastError(sentinel_error);
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST(CreateDc, ProbeDriverThatRefusesMakesItFailAfterRecordingTheCallbacks) {
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\GdiProbe");
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, CreateDCW(u"probe_display.dll", nullptr, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_DLL_INIT_FAILED), GetLastError());

  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\GdiProbe", 0, 0, &key));
  ENGCALLBACKS recorded{};
  DWORD size = sizeof(recorded);
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"Callbacks", nullptr, nullptr,
                                            reinterpret_cast<BYTE*>(&recorded), &size));
  DWORD process = 0;
  size = sizeof(process);
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"Process", nullptr, nullptr,
                                            reinterpret_cast<BYTE*>(&process), &size));
  RegCloseKey(key);
  EXPECT_EQ(0, std::memcmp(&recorded, host::gdi::engine_callbacks(), sizeof(recorded)));
  EXPECT_NE(nullptr, reinterpret_cast<void*>(recorded.CLIPOBJ_cEnumStart));
  EXPECT_EQ(host::graphics_process_id(), process) << "drivers load in the graphics process";
  EXPECT_FALSE(graphics_process_has_module(u"probe_display.dll"));
}

TEST(CreateDc, MissingDriverFileFails) {
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, CreateDCW(u"missing_display.dll", nullptr, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
}

TEST(CreateDc, WorkingDriverFileGivesADeviceOfItsOwn) {
  clear_screen();
  HDC own = CreateDCW(u"host_display.dll", nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, own);
  RECT area{0, 0, 50, 50};
  HBRUSH brush = CreateSolidBrush(blue);
  EXPECT_NE(0, FillRect(own, &area, brush));
  DeleteObject(brush);
  EXPECT_EQ(blue, GetPixel(own, 10, 10));
  EXPECT_EQ(rgb(white), capture().at(10, 10)) << "the screen is another surface";
  EXPECT_TRUE(DeleteDC(own));
}

TEST(CreateCompatibleDc, StartsWithAOnePixelMonochromeBitmap) {
  HDC memory = CreateCompatibleDC(nullptr);
  ASSERT_NE(nullptr, memory);
  EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(memory));
  BITMAP bitmap{};
  ASSERT_EQ(static_cast<int>(sizeof(bitmap)),
            GetObjectW(GetCurrentObject(memory, OBJ_BITMAP), sizeof(bitmap), &bitmap));
  EXPECT_EQ(1, bitmap.bmWidth);
  EXPECT_EQ(1, bitmap.bmHeight);
  EXPECT_EQ(1, bitmap.bmBitsPixel);
  DeleteDC(memory);
}

TEST(CreateCompatibleDc, CompatibleBitmapOfTheScreenIsADeviceBitmapOfTheDriver) {
  RecordingFilter filter;
  ASSERT_TRUE(filter.installed());
  ScreenDc screen;
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 10);
  ASSERT_NE(nullptr, bitmap);
  std::vector<DRIVER_CALL> made = of_slot(filter.calls(), DRV_SLOT_CREATE_DEVICE_BITMAP);
  ASSERT_EQ(1u, made.size());
  EXPECT_EQ(reinterpret_cast<HSURF>(bitmap), made[0].surface);
  BITMAP info{};
  GetObjectW(bitmap, sizeof(info), &info);
  EXPECT_EQ(20, info.bmWidth);
  EXPECT_EQ(16, info.bmBitsPixel);
  EXPECT_EQ(nullptr, info.bmBits);

  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT area{0, 0, 20, 10};
  HBRUSH brush = CreateSolidBrush(green);
  FillRect(memory, &area, brush);
  clear_screen();
  EXPECT_TRUE(BitBlt(screen, 100, 100, 20, 10, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(rgb(green), capture().at(119, 109));
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(brush);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(1u, of_slot(filter.calls(), DRV_SLOT_DELETE_DEVICE_BITMAP).size());
}

TEST(SaveDc, RestoreGoesBackToTheSavedAttributesAndObjects) {
  ScreenDc screen;
  HPEN pen = CreatePen(PS_SOLID, 1, red);
  SetTextColor(screen, green);
  int first = SaveDC(screen);
  EXPECT_EQ(1, first);
  SetTextColor(screen, blue);
  HGDIOBJ before = SelectObject(screen, pen);
  EXPECT_EQ(2, SaveDC(screen));
  SetBkMode(screen, TRANSPARENT);
  EXPECT_TRUE(RestoreDC(screen, -1));
  EXPECT_EQ(OPAQUE, GetBkMode(screen));
  EXPECT_EQ(pen, GetCurrentObject(screen, OBJ_PEN));
  EXPECT_TRUE(RestoreDC(screen, first));
  EXPECT_EQ(green, GetTextColor(screen));
  EXPECT_EQ(before, GetCurrentObject(screen, OBJ_PEN));
  SetLastError(sentinel_error);
  EXPECT_FALSE(RestoreDC(screen, 1));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  DeleteObject(pen);
}

TEST(SelectObject, GivesThePreviousObjectAndRefusesWhatCannotBeSelected) {
  ScreenDc screen;
  HBRUSH brush = CreateSolidBrush(red);
  HGDIOBJ stock = SelectObject(screen, brush);
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), stock);
  EXPECT_EQ(brush, SelectObject(screen, stock));
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, SelectObject(screen, reinterpret_cast<HGDIOBJ>(0x1234)));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, SelectObject(screen, bitmap)) << "a bitmap goes into memory contexts only";
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  HDC first = CreateCompatibleDC(screen);
  HDC second = CreateCompatibleDC(screen);
  EXPECT_NE(nullptr, SelectObject(first, bitmap));
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, SelectObject(second, bitmap)) << "one context at a time";
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  DeleteDC(first);
  EXPECT_NE(nullptr, SelectObject(second, bitmap));
  DeleteDC(second);
  DeleteObject(bitmap);
  DeleteObject(brush);
}

// A window of the test at (20, 30), 100 x 80, whose lower left quarter is covered.
bool test_window(HWND window, bool whole, host::WindowSurface& surface) {
  if (window != reinterpret_cast<HWND>(0x7000)) return false;
  surface.origin = whole ? RECT{18, 10, 122, 112} : RECT{20, 30, 120, 110};
  surface.visible = {RECT{20, 30, 120, 70}, RECT{70, 70, 120, 110}};
  return true;
}

class WindowDc : public testing::Test {
 protected:
  void SetUp() override {
    host::set_window_surface_query(test_window);
    clear_screen();
  }
  void TearDown() override { host::set_window_surface_query(nullptr); }
  HWND window = reinterpret_cast<HWND>(0x7000);
};

TEST_F(WindowDc, DrawsAtTheWindowsPlaceOnlyWhereItCanBeSeen) {
  HDC dc = GetDC(window);
  ASSERT_NE(nullptr, dc);
  RECT all{0, 0, 100, 80};
  HBRUSH brush = CreateSolidBrush(red);
  EXPECT_NE(0, FillRect(dc, &all, brush));
  DeleteObject(brush);
  host::Screen shot = capture();
  EXPECT_EQ(rgb(red), shot.at(20, 30));
  EXPECT_EQ(rgb(red), shot.at(119, 109));
  EXPECT_EQ(rgb(white), shot.at(19, 30));
  EXPECT_EQ(rgb(white), shot.at(30, 100)) << "the covered quarter";
  RECT box{};
  EXPECT_EQ(COMPLEXREGION, GetClipBox(dc, &box));
  EXPECT_EQ(0, box.left);
  EXPECT_EQ(80, box.bottom);
  EXPECT_EQ(1, ReleaseDC(window, dc));
}

TEST_F(WindowDc, ClipObjectsFollowTheVisibleRegion) {
  RecordingFilter filter;
  ASSERT_TRUE(filter.installed());
  HDC dc = GetDC(window);
  HBRUSH brush = CreateSolidBrush(blue);
  struct Case {
    RECT fill;
    BYTE complexity;
  };
  const Case cases[] = {{{5, 5, 20, 20}, DC_TRIVIAL},
                        {{90, 30, 110, 50}, DC_RECT},  // past the window's right edge
                        {{0, 0, 100, 80}, DC_COMPLEX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill.left);
    filter.clear();
    FillRect(dc, &c.fill, brush);
    std::vector<DRIVER_CALL> blits = of_slot(filter.calls(), DRV_SLOT_BIT_BLT);
    ASSERT_EQ(1u, blits.size());
    EXPECT_EQ(c.complexity, blits[0].clip_complexity);
    EXPECT_EQ(c.fill.left + 20, blits[0].rect.left);
  }
  filter.clear();
  RECT hidden{0, 50, 40, 80};
  EXPECT_NE(0, FillRect(dc, &hidden, brush));
  EXPECT_TRUE(filter.calls().empty()) << "nothing visible, no driver call";
  DeleteObject(brush);
  ReleaseDC(window, dc);
}

TEST_F(WindowDc, WindowDcStartsAtTheWindowRectangle) {
  HDC dc = GetWindowDC(window);
  ASSERT_NE(nullptr, dc);
  EXPECT_NE(CLR_INVALID, SetPixel(dc, 2, 20, red));
  EXPECT_EQ(rgb(red), capture().at(20, 30));
  EXPECT_EQ(0, ReleaseDC(nullptr, dc)) << "given back with its own window only";
  EXPECT_EQ(1, ReleaseDC(window, dc));
}

TEST_F(WindowDc, UnknownWindowHasNoDeviceContext) {
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, GetDC(reinterpret_cast<HWND>(0x7004)));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
}

class WindowSystemDc : public testing::Test {
 protected:
  void SetUp() override {
    clear_screen();
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.lpszClassName = u"GdiTestWindow";
    RegisterClassW(&window_class);
  }
  HWND popup(int x, int y, int width, int height) {
    HWND window = CreateWindowExW(0, u"GdiTestWindow", u"", WS_POPUP | WS_VISIBLE, x, y, width,
                                  height, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(nullptr, window);
    windows_.push_back(window);
    return window;
  }
  void TearDown() override {
    for (HWND window : windows_) DestroyWindow(window);
  }
  void fill(HDC dc, COLORREF color) {
    RECT all{0, 0, 200, 200};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
  }

 private:
  std::vector<HWND> windows_;
};

TEST_F(WindowSystemDc, WindowIsDrawnAtItsPlaceAndNotUnderTheWindowAboveIt) {
  HWND below = popup(30, 40, 100, 50);
  popup(80, 60, 100, 50);  // made later, so above
  HDC dc = GetDC(below);
  ASSERT_NE(nullptr, dc);
  fill(dc, red);
  host::Screen shot = capture();
  EXPECT_EQ(rgb(red), shot.at(30, 40));
  EXPECT_EQ(rgb(red), shot.at(129, 59));
  EXPECT_EQ(rgb(white), shot.at(29, 40));
  EXPECT_EQ(rgb(white), shot.at(100, 70)) << "covered by the window above";
  EXPECT_EQ(rgb(white), shot.at(130, 40));
  EXPECT_EQ(1, ReleaseDC(below, dc));
}

TEST_F(WindowSystemDc, BeginPaintGivesAContextOfTheAreaToPaint) {
  HWND window = popup(10, 200, 100, 50);
  ValidateRect(window, nullptr);
  RECT dirty{10, 10, 20, 20};
  InvalidateRect(window, &dirty, FALSE);
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  ASSERT_NE(nullptr, dc);
  EXPECT_EQ(10, paint.rcPaint.left);
  fill(dc, blue);
  EndPaint(window, &paint);
  host::Screen shot = capture();
  EXPECT_EQ(rgb(blue), shot.at(20, 210));
  EXPECT_EQ(rgb(blue), shot.at(29, 219));
  EXPECT_EQ(rgb(white), shot.at(30, 219)) << "outside the area to paint";
}

}  // namespace
