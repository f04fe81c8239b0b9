// A test suite that draws through the phone's graphics process: a fresh device root with the
// host's display driver, the process started once for the suite and stopped after it.
#pragma once

#include <windows.h>

#include <host/graphics_process.h>
#include <host/registry_store.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testing/device_root_fixture.h"

class GraphicsProcessTest : public testing::Test {
 protected:
  static void start_graphics(const std::string& root_name) {
    root_ = std::make_unique<host::testing::TemporaryDeviceRoot>(root_name);
    ASSERT_TRUE(root_->install("host_display.dll"));
    host::registry_reset();
    ASSERT_TRUE(host::registry_seed("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n"
                                    "\"Display\"=\"host_display.dll\"\n").ok());
    ASSERT_TRUE(host::start_graphics_process()) << "error " << GetLastError();
  }
  static void TearDownTestSuite() {
    host::stop_graphics_process();
    root_.reset();
  }

  static inline std::unique_ptr<host::testing::TemporaryDeviceRoot> root_;
};
