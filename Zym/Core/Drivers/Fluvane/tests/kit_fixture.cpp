#include "kit_fixture.h"

#include "driver_registry.h"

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
  ASSERT_TRUE(driver_test::set_registry_value(test_key_path, name, value));
}

LONG KitTest::registry_value(const char16_t* name) { return driver_test::registry_value(test_key_path, name); }

}  // namespace kit_test
