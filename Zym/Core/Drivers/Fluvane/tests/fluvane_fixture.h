// The driver's own device over the host's engine, in the driver's folder of a temporary device
// root, with settings files written by the test and the engine's calls recorded.
#pragma once

#include "fluvane_device.h"

#include <host/speech_engine_settings.h>
#include <host/speech_engine_test_mode.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/device_root_fixture.h"

namespace fluvane_test {

using Calls = std::vector<std::string>;
namespace test_mode = host::speech_engine;

constexpr const char16_t* fluvane_key_path = u"SOFTWARE\\Quorvel\\ZYM\\FluvaneTest";
constexpr const char* driver_folder = "Program Files/Quorvel/Zym/Fluvane";

class FluvaneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A file in the driver's folder.
  void write_driver_file(const std::string& name, const std::string& content);
  // The device (a made one unless given), initialised from the test key: its unit is made when
  // the engine is ready.
  FluvaneDevice& start_device(std::unique_ptr<FluvaneDevice> device = nullptr);
  SynthContext* unit() const;
  // The unit opened and its first parameters given to the engine; recording starts afresh.
  SynthContext& open_unit();
  // The recorded calls with the instance written as #I, without the polls of eciSpeaking.
  static Calls take_calls();
  static void set_registry_value(const char16_t* name, DWORD value);
  static LONG registry_value(const char16_t* name);

  std::unique_ptr<host::testing::TemporaryDeviceRoot> root_;
  std::unique_ptr<FluvaneDevice> device_;
};

}  // namespace fluvane_test
