#include "gdi/ddi/device.h"

#include "gdi/ddi/table_heap.h"
#include "gdi/objects/bitmap.h"
#include "gdi/process/graphics_call.h"
#include "gdi/process/graphics_process_state.h"

namespace host::gdi {
namespace {

DeviceRef& current_display() {
  static auto* device = new DeviceRef;
  return *device;
}

}  // namespace

Device::~Device() { close(); }

DeviceRef Device::open(const std::u16string& driver_file, const DEVMODEW& mode) {
  DeviceRef device(new Device);
  device->driver_file = driver_file;
  {
    // Loaded without the engine lock: a library's attach code may draw.
    ProcessMigration inside(graphics_process());
    device->module = LoadLibraryW(driver_file.c_str());
  }
  if (device->module == nullptr) return nullptr;
  GraphicsCall call;
  auto enable_driver = reinterpret_cast<PFN_DrvEnableDriver>(
      reinterpret_cast<void*>(GetProcAddress(device->module, "DrvEnableDriver")));
  if (enable_driver == nullptr) {
    device->close();
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  device->table = table_heap_allocate();
  if (device->table == nullptr) {
    device->close();
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (!enable_driver(DDI_DRIVER_VERSION, sizeof(DRVENABLEDATA), device->table,
                     engine_callbacks()) ||
      !device->enable(mode)) {
    device->close();
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  return device;
}

bool Device::enable(const DEVMODEW& requested) {
  if (table->DrvEnablePDEV == nullptr) return false;
  mode = requested;
  pdev = table->DrvEnablePDEV(&mode, nullptr, 0, nullptr, sizeof(caps),
                              reinterpret_cast<ULONG*>(&caps), sizeof(info), &info,
                              reinterpret_cast<HDEV>(this), const_cast<LPWSTR>(u"DISPLAY"),
                              module);
  if (pdev == nullptr) return false;
  mode.dmPelsWidth = caps.ulHorzRes;
  mode.dmPelsHeight = caps.ulVertRes;
  mode.dmBitsPerPel = caps.cBitsPixel;
  if (table->DrvEnableSurface == nullptr) return true;
  HSURF handle = table->DrvEnableSurface(pdev);
  BitmapRef bitmap = gdi_lookup_as<BitmapObject>(reinterpret_cast<HGDIOBJ>(handle));
  if (!bitmap) return true;  // a device without a surface of its own
  surface_ = bitmap->surface;
  surface_->device = weak_from_this();
  surface_->is_display = true;
  surface_->color = color();
  surface_->object.dhpdev = pdev;
  surface_->object.hdev = reinterpret_cast<HDEV>(this);
  return true;
}

void Device::close() {
  GraphicsCall call;
  if (surface_ && table != nullptr && table->DrvDisableSurface != nullptr)
    table->DrvDisableSurface(pdev);
  surface_.reset();
  if (pdev != nullptr && table != nullptr && table->DrvDisablePDEV != nullptr)
    table->DrvDisablePDEV(pdev);
  pdev = nullptr;
  if (table != nullptr) table_heap_free(table);
  table = nullptr;
  if (module != nullptr) FreeLibrary(module);
  module = nullptr;
}

ColorFormat Device::color() const {
  int bits = static_cast<int>(caps.cBitsPixel);
  if (bits <= 8) return ColorFormat::indexed(bits, default_palette(bits));
  ColorFormat format = bits == 16 ? ColorFormat::rgb565() : ColorFormat::direct(bits);
  if (bits != 24 && table != nullptr && table->DrvGetMasks != nullptr) {
    if (const ULONG* masks = table->DrvGetMasks(pdev)) {
      format.masks[0] = masks[0];
      format.masks[1] = masks[1];
      format.masks[2] = masks[2];
    }
  }
  return format;
}

DeviceRef display_device() {
  GdiGuard guard(gdi_lock());
  return current_display();
}

void set_display_device(DeviceRef device) {
  GdiGuard guard(gdi_lock());
  current_display() = std::move(device);
}

void release_device_bitmap(const Surface& surface) {
  DeviceRef device = surface.device.lock();
  if (!device || !device->is_enabled()) return;
  GraphicsCall call;
  if (device->table->DrvDeleteDeviceBitmap != nullptr)
    device->table->DrvDeleteDeviceBitmap(surface.object.dhsurf);
}

}  // namespace host::gdi
