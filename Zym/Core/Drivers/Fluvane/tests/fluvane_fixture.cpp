#include "fluvane_fixture.h"

#include "driver_registry.h"

#include <host/debug_sink.h>

#include <fstream>
#include <regex>

namespace fluvane_test {

void FluvaneTest::SetUp() {
  root_ = std::make_unique<host::testing::TemporaryDeviceRoot>("fluvane");
  ASSERT_TRUE(root_->install("Fluvane.dll", driver_folder));
  ASSERT_TRUE(root_->install("eci.dll", driver_folder));
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, fluvane_key_path);
  test_mode::reset_test_mode();
  test_mode::offer_languages({0x10001});
  host::debug_sink::clear();
}

void FluvaneTest::TearDown() {
  device_.reset();
  driver_device = nullptr;
  if (driver_module != nullptr) FreeLibrary(driver_module);
  driver_module = nullptr;
  test_mode::reset_test_mode();
  test_mode::offer_installed_languages();
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, fluvane_key_path);
  root_.reset();
}

void FluvaneTest::write_driver_file(const std::string& name, const std::string& content) {
  std::ofstream file(root_->path() / driver_folder / name, std::ios::binary);
  file << content;
}

FluvaneDevice& FluvaneTest::start_device(std::unique_ptr<FluvaneDevice> device) {
  driver_module = LoadLibraryW(u"\\Program Files\\Quorvel\\Zym\\Fluvane\\Fluvane.dll");
  EXPECT_NE(driver_module, nullptr);
  device_ = device != nullptr ? std::move(device) : std::make_unique<FluvaneDevice>();
  driver_device = device_.get();
  device_->Initialise(fluvane_key_path, 0);
  return *device_;
}

SynthContext* FluvaneTest::unit() const { return static_cast<SynthContext*>(device_->synthesiser(0)); }

SynthContext& FluvaneTest::open_unit() {
  start_device();
  SynthContext* opened = unit();
  EXPECT_NE(opened, nullptr);
  EXPECT_EQ(opened->OpenSynth(device_.get(), 0), DRIVER_OK);
  DWORD mark = 0, speaking = 0;
  opened->Index(&mark, &speaking);
  test_mode::record_calls(true);
  take_calls();
  return *opened;
}

Calls FluvaneTest::take_calls() {
  Calls calls;
  for (std::string call : test_mode::take_calls()) {
    if (call.rfind("eciSpeaking(", 0) == 0) continue;
    // The instance is the first argument; its number grows with every device made.
    calls.push_back(std::regex_replace(call, std::regex("\\(#[0-9]+"), "(#I"));
  }
  return calls;
}

void FluvaneTest::set_registry_value(const char16_t* name, DWORD value) {
  ASSERT_TRUE(driver_test::set_registry_value(fluvane_key_path, name, value));
}

LONG FluvaneTest::registry_value(const char16_t* name) { return driver_test::registry_value(fluvane_key_path, name); }

}  // namespace fluvane_test
