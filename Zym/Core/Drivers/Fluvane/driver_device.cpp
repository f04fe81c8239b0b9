// The device base: settings from the registry, ports, units, detection and the control entry.
#include "driver_kit.h"

#include <stdlib.h>
#include <string.h>

HMODULE driver_module = nullptr;
DriverDevice* driver_device = nullptr;

namespace {

constexpr DWORD control_detect = 1;
constexpr DWORD control_unit_count = 2;
constexpr DWORD control_configure = 3;
constexpr DWORD control_braille_unit_count = 11;

// The polling timer is window-less, so its procedure reaches the device through the global.
void CALLBACK poll_units(HWND, UINT, UINT_PTR, DWORD tick_time) {
  if (driver_device != nullptr) driver_device->on_timer_tick(tick_time);
}

}  // namespace

ConnectionItem::ConnectionItem(DevicePort* port, LONG word, const WCHAR* name)
    : port_(port), word_(word), name_(_wcsdup(name != nullptr ? name : u"")) {}

ConnectionItem::~ConnectionItem() { free(name_); }

DriverDevice::DriverDevice(const WCHAR* name, int capacity)
    : name_(name),
      capacity_(capacity),
      braille_units_(static_cast<BrailleUnit**>(calloc(capacity, sizeof(BrailleUnit*)))),
      synthesiser_units_(static_cast<SynthesiserUnit**>(calloc(capacity, sizeof(SynthesiserUnit*)))) {}

DriverDevice::~DriverDevice() {
  CloseDown();
  if (registry_key_ != nullptr) RegCloseKey(registry_key_);
  for (int i = 0; i < port_count_; ++i) delete ports_[i];
  free(ports_);
  free(braille_units_);
  free(synthesiser_units_);
}

void DriverDevice::add_port(DevicePort* port) {
  auto* grown = static_cast<DevicePort**>(realloc(ports_, (port_count_ + 1) * sizeof(DevicePort*)));
  if (grown == nullptr) {
    delete port;
    return;
  }
  ports_ = grown;
  ports_[port_count_++] = port;
}

SynthesiserUnit* DriverDevice::synthesiser(int slot) const {
  return slot >= 0 && slot < capacity_ ? synthesiser_units_[slot] : nullptr;
}

BrailleUnit* DriverDevice::braille(int slot) const {
  return slot >= 0 && slot < capacity_ ? braille_units_[slot] : nullptr;
}

void DriverDevice::open_registry_key(const WCHAR* key_path) {
  wcsncpy(registry_key_path_, key_path != nullptr ? key_path : u"", MAX_PATH - 1);
  registry_key_path_[MAX_PATH - 1] = 0;
  if (registry_key_ != nullptr) RegCloseKey(registry_key_);
  registry_key_ = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, registry_key_path_, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &registry_key_, &disposition) != ERROR_SUCCESS)
    registry_key_ = nullptr;
}

void DriverDevice::read_registry_value(const WCHAR* name, DWORD* value) {
  if (registry_key_ == nullptr) return;
  DWORD read = 0, type = 0, size = sizeof(read);
  if (RegQueryValueExW(registry_key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size) ==
          ERROR_SUCCESS &&
      type == REG_DWORD && size == sizeof(read))
    *value = read;
}

void DriverDevice::write_registry_value(const WCHAR* name, DWORD value) {
  if (registry_key_ == nullptr) return;
  RegSetValueExW(registry_key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

void DriverDevice::Initialise(const WCHAR* key_path, DWORD) {
  GetModuleFileNameW(driver_module, module_folder_, MAX_PATH);
  if (WCHAR* last = wcsrchr(module_folder_, u'\\')) *last = 0;
  open_registry_key(key_path);
  for (int i = 0; i < port_count_; ++i) ports_[i]->Open(registry_key_);
  read_registry_value(u"manual", &manual_);
  read_registry_value(u"status", &status_);
  read_registry_value(u"connection", reinterpret_cast<DWORD*>(&connection_));
  AfterInitialise();
}

void DriverDevice::CloseDown() {
  for (int slot = 0; slot < unit_count_ && slot < capacity_; ++slot) {
    if (BrailleUnit* unit = braille_units_[slot]) {
      unit->close();
      delete unit;
    }
    if (SynthesiserUnit* unit = synthesiser_units_[slot]) {
      unit->CloseSynth(this, slot);
      delete unit;
    }
    braille_units_[slot] = nullptr;
    synthesiser_units_[slot] = nullptr;
  }
  unit_count_ = 0;
  if (timer_ != 0) KillTimer(nullptr, timer_);
  timer_ = 0;
}

DWORD DriverDevice::Control(DWORD code, DWORD) {
  switch (code) {
    case control_detect:
      CloseDown();
      Detect(1);
      return 1;
    case control_unit_count:
    case control_braille_unit_count:
      return static_cast<DWORD>(unit_count_);
    case control_configure:
      return Configure();
    default:
      return DRIVER_NO_ENTRY;
  }
}

void DriverDevice::Detect(int mode) {
  if (manual_ != 0) {
    if (connection_ < 0 || connection_ >= port_count_) return;
    DevicePort* chosen = ports_[connection_];
    // A chosen connection that does not answer now stays the user's choice.
    if (PortIsFree(chosen) && chosen->Probe(0)) CreateUnit(unit_count_, chosen);
    return;
  }
  BOOL found = FALSE;
  for (int i = 0; i < port_count_; ++i) {
    if (!PortIsFree(ports_[i]) || !ports_[i]->Probe(mode)) continue;
    connection_ = i;
    found = TRUE;
    CreateUnit(unit_count_, ports_[i]);
  }
  if (!found) connection_ = -1;
}

BOOL DriverDevice::unit_uses_port(int slot, DevicePort* port) const {
  if (braille_units_[slot] != nullptr && braille_units_[slot]->port() == port) return TRUE;
  return synthesiser_units_[slot] != nullptr && synthesiser_units_[slot]->port() == port;
}

BOOL DriverDevice::PortIsFree(DevicePort* port) {
  if (unit_count_ == 0) return TRUE;
  if (unit_count_ >= capacity_) return FALSE;
  for (int slot = 0; slot < unit_count_; ++slot)
    if (unit_uses_port(slot, port)) return FALSE;
  return TRUE;
}

void DriverDevice::AddUnit(int slot, SynthesiserUnit* synthesiser, BrailleUnit* braille) {
  if (slot < 0 || slot >= capacity_) return;
  if (synthesiser != nullptr) {
    synthesiser_units_[slot] = synthesiser;
    if (DevicePort* port = synthesiser->port()) port->set_unit_slot(slot);
  }
  if (braille != nullptr) {
    braille_units_[slot] = braille;
    if (DevicePort* port = braille->port()) port->set_unit_slot(slot);
  }
  ++unit_count_;
  if (timer_ == 0) timer_ = SetTimer(nullptr, 0, timer_period_, poll_units);
}

void DriverDevice::on_timer_tick(DWORD tick_time) {
  for (int slot = 0; slot < unit_count_ && slot < capacity_; ++slot) {
    BOOL polled = FALSE;
    if (BrailleUnit* unit = braille_units_[slot]; unit != nullptr && unit->is_open()) {
      unit->poll(tick_time);
      polled = TRUE;
    }
    if (SynthesiserUnit* unit = synthesiser_units_[slot]; unit != nullptr && unit->is_open()) {
      unit->poll();
      polled = TRUE;
    }
    if (polled) PollPort(slot);
  }
}

void DriverDevice::PollPort(int slot) {
  DevicePort* port = nullptr;
  if (braille_units_[slot] != nullptr) port = braille_units_[slot]->port();
  if (port == nullptr && synthesiser_units_[slot] != nullptr) port = synthesiser_units_[slot]->port();
  if (port == nullptr || !port->IsReady()) return;
  BYTE buffer[DRIVER_POLL_BYTES];
  DWORD count = port->Read(buffer, sizeof(buffer), 0);
  if (count > sizeof(buffer)) count = sizeof(buffer);
  for (DWORD i = 0; i < count; ++i) PortInput(slot, buffer[i]);
}

int DriverDevice::port_index(DevicePort* port) const {
  for (int i = 0; i < port_count_; ++i)
    if (ports_[i] == port) return i;
  return -1;
}
