// Making and ending device contexts: the display, a driver's device, memory, windows.
#include <host/window_surface.h>

#include "gdi/dc/device_context.h"
#include "gdi/process/graphics_call.h"

namespace host::gdi {
namespace {

bool is_display_name(LPCWSTR name) {
  static const char16_t display[] = u"DISPLAY";
  if (name == nullptr) return false;
  int i = 0;
  for (; name[i] != 0 && display[i] != 0; ++i) {
    char16_t c = (name[i] >= u'a' && name[i] <= u'z') ? name[i] - 32 : name[i];
    if (c != display[i]) return false;
  }
  return name[i] == 0 && display[i] == 0;
}

HDC display_dc(bool from_get_dc, HWND window, bool whole_window) {
  DeviceRef device = display_device();
  if (!device || !device->surface()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (window != nullptr) {
    WindowSurface surface{};
    if (!host::window_surface(window, whole_window, surface)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  }
  DcRef dc = dc_create(window != nullptr ? DcKind::window : DcKind::display, device);
  dc->window = window;
  dc->whole_window = whole_window;
  dc->from_get_dc = from_get_dc;
  return dc->handle;
}

}  // namespace
}  // namespace host::gdi

using namespace host::gdi;

HDC WINAPI CreateDCW(LPCWSTR lpszDriver, LPCWSTR lpszDevice, LPCWSTR, const DEVMODEW* lpInitData) {
  if (is_display_name(lpszDriver) || (lpszDriver == nullptr && is_display_name(lpszDevice)))
    return display_dc(false, nullptr, false);
  if (lpszDriver == nullptr || *lpszDriver == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A driver file: loaded into the graphics process and enabled there.
  DEVMODEW mode{};
  if (lpInitData != nullptr) mode = *lpInitData;
  mode.dmSize = sizeof(DEVMODEW);
  DeviceRef device = Device::open(lpszDriver, mode);
  if (!device) return nullptr;
  return dc_create(DcKind::display, device)->handle;
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  DeviceRef device;
  if (hdc != nullptr) {
    DcRef dc = dc_from_handle(hdc);
    if (!dc) return nullptr;
    device = dc->device;
  } else {
    device = display_device();
  }
  if (!device) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return dc_create(DcKind::memory, device)->handle;
}

BOOL WINAPI DeleteDC(HDC hdc) {
  GdiGuard guard(gdi_lock());
  if (!dc_from_handle(hdc)) return FALSE;
  gdi_remove(hdc);
  return TRUE;
}

int WINAPI SaveDC(HDC hdc) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
  GdiGuard guard(gdi_lock());
  DcRef dc = dc_from_handle(hdc);
  if (!dc) return FALSE;
  int depth = static_cast<int>(dc->saved.size());
  int level = nSavedDC < 0 ? depth + 1 + nSavedDC : nSavedDC;
  if (level < 1 || level > depth) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DcState restored = dc->saved[level - 1];
  dc->saved.resize(level - 1);
  dc_mark_bitmap(*dc, dc->state.bitmap, restored.bitmap);
  dc->state = std::move(restored);
  return TRUE;
}

HDC WINAPI GetDC(HWND hWnd) {
  GdiGuard guard(gdi_lock());
  return display_dc(true, hWnd, false);
}

HDC WINAPI GetWindowDC(HWND hWnd) {
  GdiGuard guard(gdi_lock());
  return display_dc(true, hWnd, true);
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  GdiGuard guard(gdi_lock());
  DcRef dc = gdi_lookup_as<DeviceContext>(hDC);
  if (!dc || !dc->from_get_dc || dc->window != hWnd) return 0;
  gdi_remove(hDC);
  return 1;
}
