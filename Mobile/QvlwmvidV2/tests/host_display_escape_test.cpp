// The escape entry in the host display driver's table, as the graphics engine calls it for
// ExtEscape on a "DISPLAY" context: the private commands are answered by the interceptor, the
// rest reaches the host's driver and its answers come back.
#include <host/display_escapes.h>
#include <host/graphics_process.h>
#include <host/registry_store.h>
#include <osm_escape.h>
#include <reader_contract.h>

#include <gtest/gtest.h>

#include <string.h>

#include "escape_dispatch.h"
#include "test_device_root.h"
#include "test_graphics.h"
#include "test_window.h"

namespace {

HWND notice_window = nullptr;
HWND notice_lookup() { return notice_window; }

class HostDisplayEscapes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    install_in_test_root("host_display.dll");
    host::registry_reset();
    started = host::registry_seed("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n"
                                  "\"Display\"=\"host_display.dll\"\n").ok() &&
              host::start_graphics_process();
  }
  static void TearDownTestSuite() { host::stop_graphics_process(); }

  // Puts the interceptor's escape entry into the driver's table, keeping the driver's own.
  void SetUp() override {
    ASSERT_TRUE(started) << "error " << GetLastError();
    table = const_cast<DRVENABLEDATA*>(host::display_driver_table());
    ASSERT_NE(table, nullptr);
    memcpy(&interceptor().driver, table, sizeof(*table));
    table->DrvEscape = interceptor_escape;
    display = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override {
    if (display != nullptr) DeleteDC(display);
    if (table != nullptr) table->DrvEscape = interceptor().driver.DrvEscape;
    interceptor().driver = DRVENABLEDATA{};
    interceptor().power_notice.set_lookup(look_up_reader_window);
  }

  int command(uint32_t number, uint32_t p1, int out_size, void* out) {
    osm_command block{number, p1, 0};
    return ExtEscape(display, static_cast<int>(OSM_ESCAPE), sizeof(block),
                     reinterpret_cast<LPCSTR>(&block), out_size, static_cast<LPSTR>(out));
  }
  int set_display_power(ULONG power_state) {
    VIDEO_POWER_MANAGEMENT request{sizeof(request), 1, power_state};
    return ExtEscape(display, SETPOWERMANAGEMENT, sizeof(request),
                     reinterpret_cast<LPCSTR>(&request), 0, nullptr);
  }
  ULONG display_power() {
    VIDEO_POWER_MANAGEMENT answer{};
    EXPECT_EQ(ExtEscape(display, GETPOWERMANAGEMENT, 0, nullptr, sizeof(answer),
                        reinterpret_cast<LPSTR>(&answer)), 1);
    return answer.PowerState;
  }

  static inline bool started = false;
  DRVENABLEDATA* table = nullptr;
  HDC display = nullptr;
};

TEST_F(HostDisplayEscapes, ModelsVersionEscapeIsAnsweredByTheInterceptor) {
  osm_version answer{};
  EXPECT_EQ(command(OSM_CMD_VERSION, 0, sizeof(answer), &answer), OSM_INTERCEPTOR_VERSION);
  EXPECT_EQ(answer.command, static_cast<uint32_t>(OSM_CMD_VERSION));
  EXPECT_EQ(answer.version, static_cast<uint32_t>(OSM_INTERCEPTOR_VERSION));
}

TEST_F(HostDisplayEscapes, OtherEscapesGetTheHostDriversAnswers) {
  auto supported = [&](ULONG code) {
    return ExtEscape(display, QUERYESCSUPPORT, sizeof(code), reinterpret_cast<LPCSTR>(&code), 0,
                     nullptr);
  };
  EXPECT_EQ(supported(GETPOWERMANAGEMENT), 1);
  EXPECT_EQ(supported(OSM_ESCAPE), 0) << "query support is the driver's answer, unchanged";
  EXPECT_EQ(ExtEscape(display, static_cast<int>(MAGNIFIER_ESCAPE), 0, nullptr, 0, nullptr), 0);

  HOST_FRAME_BUFFER frame{};
  EXPECT_EQ(ExtEscape(display, HOST_ESCAPE_FRAME_BUFFER, 0, nullptr, sizeof(frame),
                      reinterpret_cast<LPSTR>(&frame)), 1);
  EXPECT_EQ(frame.width, GetDeviceCaps(display, HORZRES)) << "the driver's output comes back";
  EXPECT_NE(frame.scan0, nullptr);
}

TEST_F(HostDisplayEscapes, PowerCommandTurnsTheDisplayBackOnOnceTextWasDrawn) {
  ASSERT_EQ(set_display_power(VideoPowerOff), 1);
  ASSERT_EQ(display_power(), static_cast<ULONG>(VideoPowerOff));
  EXPECT_EQ(ExtEscape(display, OSM_TEXT_BRACKET_END, 0, nullptr, 0, nullptr), 1);
  command(OSM_CMD_POWER, 1, 0, nullptr);
  EXPECT_EQ(display_power(), static_cast<ULONG>(VideoPowerOn));
}

TEST_F(HostDisplayEscapes, DisplayPowerNoticeReachesTheReaderAndTheDriver) {
  TestWindow reader;
  notice_window = reader.handle();
  interceptor().power_notice.set_lookup(notice_lookup);
  uint32_t device_state = 4;
  EXPECT_EQ(ExtEscape(display, OSM_DISPLAY_POWER_NOTICE, 0, nullptr, sizeof(device_state),
                      reinterpret_cast<LPSTR>(&device_state)), 0)
      << "the host driver refuses the device's power escape";
  std::vector<MSG> posted = reader.take_posted(WM_READER_EVENT);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].wParam, static_cast<WPARAM>(RSIT_DISPLAY_OFF));
}

}  // namespace
