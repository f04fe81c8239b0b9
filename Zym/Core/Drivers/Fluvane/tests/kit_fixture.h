// A small device built on the kit, with test ports and test units that log what happens to
// them, made the driver's one device for the test.
#pragma once

#include "driver_kit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testing/device_root_fixture.h"

namespace kit_test {

using Log = std::vector<std::string>;

class TestPort : public DevicePort {
 public:
  TestPort(DriverDevice* device, std::string name, Log* log) : DevicePort(device), name_(std::move(name)), log_(log) {}
  ~TestPort() override { log_->push_back(name_ + " deleted"); }
  void Open(HKEY) override { log_->push_back(name_ + " open"); }
  BOOL Reset() override { return TRUE; }
  BOOL Stop() override { return TRUE; }
  void UnusedSlot4() override {}
  DWORD Read(BYTE* buffer, DWORD size, DWORD) override;
  BOOL IsReady() override { return ready; }
  void UnusedSlot7() override {}
  BOOL Probe(int mode) override;
  void VersionText(WCHAR* buffer, int size) override;
  BOOL DialogHook(HWND, UINT, WPARAM, LPARAM) override { return FALSE; }

  BOOL answers = TRUE;
  BOOL ready = TRUE;
  std::string input;                // what Read hands out, at most `size` bytes a call
  std::vector<DWORD> read_sizes;    // the size of every Read
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  Log* log_;
};

class TestUnit : public SynthesiserUnit {
 public:
  TestUnit(TestPort* port, Log* log) : port_(port), log_(log) {}
  ~TestUnit() override { log_->push_back("unit on " + port_->name() + " deleted"); }
  DevicePort* port() override { return port_; }
  BOOL is_open() override { return open; }
  void poll() override { log_->push_back("unit on " + port_->name() + " polled"); }
  void information_line(WCHAR* buffer, int size) override;

  DWORD GetCharSet(DWORD, WCHAR*, DWORD*, DWORD) override { return called("GetCharSet"); }
  DWORD QuerySynth(SYNTH_DESCRIPTION*, DWORD) override { return called("QuerySynth"); }
  DWORD QueryParam(DWORD, PARAM_DESCRIPTION*) override { return called("QueryParam"); }
  DWORD QueryParamDesc(DWORD, DWORD, WCHAR*, DWORD*) override { return called("QueryParamDesc"); }
  DWORD QueryParamValue(DWORD, DWORD, LONG*) override { return called("QueryParamValue"); }
  DWORD QueryParamChoice(LONG, LONG, DWORD, WCHAR*, DWORD*) override { return called("QueryParamChoice"); }
  DWORD GetLangId(DWORD, DWORD*) override { return called("GetLangId"); }
  DWORD OpenSynth(DriverDevice*, int slot) override { return called("OpenSynth slot " + std::to_string(slot)); }
  DWORD CloseSynth(DriverDevice*, int slot) override { return called("CloseSynth slot " + std::to_string(slot)); }
  DWORD GetVoice(DWORD, LONG*) override { return called("GetVoice"); }
  DWORD Append(const WCHAR*, DWORD, DWORD, const LONG*, DWORD) override { return called("Append"); }
  DWORD Mute(DriverDevice*, int slot) override { return called("Mute slot " + std::to_string(slot)); }
  DWORD Speak(DWORD, DWORD) override { return called("Speak"); }
  DWORD Index(DWORD*, DWORD*) override { return called("Index"); }

  BOOL open = TRUE;

 private:
  DWORD called(const std::string& what) {
    log_->push_back("unit on " + port_->name() + ": " + what);
    return 0;
  }
  TestPort* port_;
  Log* log_;
};

class TestDevice : public DriverDevice {
 public:
  TestDevice(int capacity, int ports, Log* log);
  BOOL ProbePort(DevicePort*, int) override { return TRUE; }
  void CreateUnit(int slot, DevicePort* port) override;
  void PortInput(int slot, BYTE byte) override { input.push_back({slot, static_cast<char>(byte)}); }
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

  TestPort* test_port(int index) const { return static_cast<TestPort*>(port(index)); }
  TestUnit* test_unit(int slot) const { return static_cast<TestUnit*>(synthesiser(slot)); }

  std::vector<std::pair<int, char>> input;
  // Run once the dialog is set up (it posts what a user would do).
  std::function<void(HWND)> dialog_script;

 private:
  Log* log_;
};

constexpr const char16_t* test_key_path = u"SOFTWARE\\Quorvel\\ZYM\\KitTest";

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Makes the device the driver's one device; it is initialised from test_key_path.
  TestDevice& make_device(int capacity, int ports);
  static void set_registry_value(const char16_t* name, DWORD value);
  // The value, or -2 when it is missing.
  static LONG registry_value(const char16_t* name);

  std::unique_ptr<host::testing::TemporaryDeviceRoot> root_;
  std::unique_ptr<TestDevice> device_;
  Log log_;
};

}  // namespace kit_test
