#include "kit_fixture.h"

#include <algorithm>

namespace kit_test {

DWORD TestPort::Read(BYTE* buffer, DWORD size, DWORD) {
  read_sizes.push_back(size);
  DWORD count = std::min<DWORD>(size, static_cast<DWORD>(input.size()));
  std::copy_n(input.begin(), count, buffer);
  input.erase(0, count);
  return count;
}

BOOL TestPort::Probe(int mode) {
  log_->push_back(name_ + " probed with " + std::to_string(mode));
  return answers;
}

void TestPort::VersionText(WCHAR* buffer, int size) { wcsncpy(buffer, u"test 1.0", size); }

void TestUnit::information_line(WCHAR* buffer, int size) {
  WCHAR line[64];
  wsprintfW(line, u"Unit on %S\r\n", port_->name().c_str());
  wcsncpy(buffer, line, size);
  buffer[size - 1] = 0;
}

TestDevice::TestDevice(int capacity, int ports, Log* log) : DriverDevice(u"Test", capacity), log_(log) {
  for (int i = 0; i < ports; ++i) add_port(new TestPort(this, "port " + std::to_string(i), log));
}

void TestDevice::CreateUnit(int slot, DevicePort* port) {
  log_->push_back("unit made on " + static_cast<TestPort*>(port)->name());
  AddUnit(slot, new TestUnit(static_cast<TestPort*>(port), log_), nullptr);
}

INT_PTR TestDevice::DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  INT_PTR answer = DriverDevice::DialogProc(window, message, wparam, lparam);
  if (message == WM_INITDIALOG && dialog_script) dialog_script(window);
  return answer;
}

void KitTest::SetUp() {
  root_ = std::make_unique<host::testing::TemporaryDeviceRoot>("driver_kit");
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, test_key_path);
}

void KitTest::TearDown() {
  device_.reset();
  driver_device = nullptr;
  driver_module = nullptr;
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, test_key_path);
  root_.reset();
}

TestDevice& KitTest::make_device(int capacity, int ports) {
  device_ = std::make_unique<TestDevice>(capacity, ports, &log_);
  driver_device = device_.get();
  return *device_;
}

void KitTest::set_registry_value(const char16_t* name, DWORD value) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, test_key_path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
}

LONG KitTest::registry_value(const char16_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, test_key_path, 0, KEY_READ, &key) != ERROR_SUCCESS) return -2;
  DWORD value = 0, type = 0, size = sizeof(value);
  LONG result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? static_cast<LONG>(value) : -2;
}

}  // namespace kit_test
