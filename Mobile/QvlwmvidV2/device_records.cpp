// The list of enabled devices.
#include "device_records.h"

#include <string.h>

DeviceRecord* DeviceList::add(DHPDEV handle, const DEVINFO* info, const DEVMODEW* mode,
                              const void* caps, size_t caps_bytes) {
  auto* record = new DeviceRecord;
  record->handle = handle;
  record->value = reinterpret_cast<uint32_t>(handle);
  if (info != nullptr) record->info = *info;
  if (mode != nullptr) record->mode = *mode;
  if (caps != nullptr)
    memcpy(record->caps, caps,
           caps_bytes < DeviceRecord::kept_caps_bytes ? caps_bytes : DeviceRecord::kept_caps_bytes);
  record->next = first_;
  first_ = record;
  return record;
}

DeviceRecord* DeviceList::find(DHPDEV handle) {
  for (DeviceRecord* record = first_; record != nullptr; record = record->next)
    if (record->handle == handle) return record;
  return nullptr;
}

void DeviceList::remove(DHPDEV handle) {
  for (DeviceRecord** link = &first_; *link != nullptr; link = &(*link)->next) {
    if ((*link)->handle != handle) continue;
    DeviceRecord* record = *link;
    *link = record->next;
    delete record;
    return;
  }
}

void DeviceList::clear() {
  while (first_ != nullptr) {
    DeviceRecord* next = first_->next;
    delete first_;
    first_ = next;
  }
}
