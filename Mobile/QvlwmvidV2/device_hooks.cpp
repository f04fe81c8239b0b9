// Hooks of the device and surface entries.
#include "drawing_hooks.h"

#include "hook_support.h"
#include "record_writers.h"

DHPDEV hook_enable_pdev(DEVMODEW* pdm, LPWSTR log_address, ULONG patterns, HSURF* pattern_surfaces,
                        ULONG caps_bytes, ULONG* caps, ULONG info_bytes, DEVINFO* info, HDEV hdev,
                        LPWSTR device_name, HANDLE driver) {
  InterceptorState& state = interceptor();
  HookScope scope(state);
  if (state.driver.DrvEnablePDEV == nullptr) return nullptr;
  DHPDEV device = state.driver.DrvEnablePDEV(pdm, log_address, patterns, pattern_surfaces,
                                             caps_bytes, caps, info_bytes, info, hdev,
                                             device_name, driver);
  if (device == nullptr) return device;
  bool info_whole = info != nullptr && info_bytes >= sizeof(DEVINFO);
  state.devices.add(device, info_whole ? info : nullptr, pdm, caps, caps != nullptr ? caps_bytes : 0);
  // The engine then draws every font itself, through the glyph blits the hooks see.
  if (info_whole) info->cFonts = 0;
  return device;
}

VOID hook_disable_pdev(DHPDEV dhpdev) {
  InterceptorState& state = interceptor();
  HookScope scope(state);
  if (state.driver.DrvDisablePDEV != nullptr) state.driver.DrvDisablePDEV(dhpdev);
  state.devices.remove(dhpdev);
}

HSURF hook_enable_surface(DHPDEV dhpdev) {
  InterceptorState& state = interceptor();
  HookScope scope(state);
  return state.driver.DrvEnableSurface != nullptr ? state.driver.DrvEnableSurface(dhpdev)
                                                  : nullptr;
}

VOID hook_disable_surface(DHPDEV dhpdev) {
  InterceptorState& state = interceptor();
  HookScope scope(state);
  if (state.driver.DrvDisableSurface != nullptr) state.driver.DrvDisableSurface(dhpdev);
  if (DeviceRecord* device = state.devices.find(dhpdev)) {
    append_delete(state.chain, device->primary_surface);
    device->primary_surface = 0;
  }
}

HBITMAP hook_create_device_bitmap(DHPDEV dhpdev, SIZEL size, ULONG format) {
  InterceptorState& state = interceptor();
  HookScope scope(state);
  if (dhpdev == nullptr || state.driver.DrvCreateDeviceBitmap == nullptr) return nullptr;
  return state.driver.DrvCreateDeviceBitmap(dhpdev, size, format);
}

VOID hook_delete_device_bitmap(DHSURF dhsurf) {
  InterceptorState& state = interceptor();
  HookScope scope(state);
  if (state.driver.DrvDeleteDeviceBitmap != nullptr) state.driver.DrvDeleteDeviceBitmap(dhsurf);
  if (dhsurf == nullptr) return;
  SurfaceRecord* record =
      state.surfaces.find_by_device_surface(reinterpret_cast<uint32_t>(dhsurf));
  if (record != nullptr) state.surfaces.drop(state.chain, record);
}

ULONG hook_get_modes(HANDLE driver, ULONG bytes, DEVMODEW* modes) {
  InterceptorState& state = interceptor();
  HookScope scope(state);
  return state.driver.DrvGetModes != nullptr ? state.driver.DrvGetModes(driver, bytes, modes) : 0;
}
