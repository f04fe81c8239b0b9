// The devices the display driver enabled, newest first; the newest is the current device.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <stdint.h>

struct DeviceRecord {
  static constexpr size_t kept_caps_bytes = 148;

  DeviceRecord* next = nullptr;
  DHPDEV handle = nullptr;  // what the driver returned
  DEVINFO info{};
  DEVMODEW mode{};
  uint8_t caps[kept_caps_bytes] = {};
  uint32_t primary_surface = 0;  // 0 until known
  const uint32_t* palette = nullptr;  // none is collected
  size_t palette_count = 0;
  uint32_t value = 0;  // copied by the surface records
};

class DeviceList {
 public:
  DeviceList() = default;
  ~DeviceList() { clear(); }
  DeviceList(const DeviceList&) = delete;
  DeviceList& operator=(const DeviceList&) = delete;

  // A record of an enabled device with copies of what the driver reported; it becomes current.
  DeviceRecord* add(DHPDEV handle, const DEVINFO* info, const DEVMODEW* mode, const void* caps,
                    size_t caps_bytes);
  DeviceRecord* find(DHPDEV handle);
  // Drops the record (and its place as current) and frees it.
  void remove(DHPDEV handle);
  DeviceRecord* current() { return first_; }
  void clear();

 private:
  DeviceRecord* first_ = nullptr;
};
