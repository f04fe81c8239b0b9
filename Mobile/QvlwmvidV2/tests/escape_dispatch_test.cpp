// The escape entry passes every escape it does not own to the driver's own entry with all seven
// arguments and returns the driver's result; it answers the private escapes itself; it watches
// the text bracket and the display power escape on their way to the driver.
#include <osm_escape.h>
#include <reader_contract.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escape_dispatch.h"
#include "fake_driver_escape.h"
#include "test_window.h"

namespace {

class EscapeDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.driver.DrvEscape = fake_driver_escape;
    take_driver_calls();
  }

  ULONG escape(ULONG code, ULONG in_size, PVOID in, ULONG out_size, PVOID out) {
    return dispatch_escape(state, EscapeCall{device, &surface, code, in_size, in, out_size, out});
  }

  InterceptorState state;
  DHPDEV device = reinterpret_cast<DHPDEV>(0x0DE7);
  SURFOBJ surface{};
};

struct PassCase {
  const char* name;
  ULONG code;
};

TEST_F(EscapeDispatchTest, EscapesItDoesNotOwnReachTheDriverUnchanged) {
  const PassCase cases[] = {
      {"the magnifier's escape", MAGNIFIER_ESCAPE},
      {"query support", QUERYESCSUPPORT},
      {"set power management", SETPOWERMANAGEMENT},
      {"get power management", GETPOWERMANAGEMENT},
      {"device escape 0x321000", 0x321000},
      {"device escape 0x321004", 0x321004},
      {"device escape 0x32100C", 0x32100C},
      {"text bracket begin", OSM_TEXT_BRACKET_BEGIN},
      {"text bracket end", OSM_TEXT_BRACKET_END},
      {"display power notice", OSM_DISPLAY_POWER_NOTICE},
      {"code 0", 0},
      {"a private code off by one", OSM_ESCAPE + 1},
  };
  for (const PassCase& row : cases) {
    SCOPED_TRACE(row.name);
    BYTE in[16] = {1, 2, 3};
    BYTE out[8] = {};
    EXPECT_EQ(escape(row.code, 13, in, 7, out), fake_driver_result(row.code));
    std::vector<EscapeCall> calls = take_driver_calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].device, device);
    EXPECT_EQ(calls[0].surface, &surface);
    EXPECT_EQ(calls[0].code, row.code);
    EXPECT_EQ(calls[0].in_size, 13u);
    EXPECT_EQ(calls[0].in, in);
    EXPECT_EQ(calls[0].out_size, 7u);
    EXPECT_EQ(calls[0].out, out);
    EXPECT_EQ(out[0], 0xD1) << "the driver's output reaches the caller";
  }
}

TEST_F(EscapeDispatchTest, QuerySupportIsPassedOnWhateverItAsksAbout) {
  ULONG asked = OSM_ESCAPE;
  EXPECT_EQ(escape(QUERYESCSUPPORT, sizeof(asked), &asked, 0, nullptr),
            fake_driver_result(QUERYESCSUPPORT));
  EXPECT_EQ(take_driver_calls().size(), 1u);
}

TEST_F(EscapeDispatchTest, PrivateEscapesAreAnsweredWithoutTheDriver) {
  for (ULONG code : {OSM_ESCAPE, OSM_ESCAPE_ALT}) {
    SCOPED_TRACE(code);
    osm_command command{OSM_CMD_VERSION, 0, OSM_INTERCEPTOR_VERSION};
    osm_version answer{};
    EXPECT_EQ(escape(code, sizeof(command), &command, sizeof(answer), &answer),
              static_cast<ULONG>(OSM_INTERCEPTOR_VERSION));
    EXPECT_EQ(answer.command, static_cast<uint32_t>(OSM_CMD_VERSION));
    EXPECT_EQ(answer.version, static_cast<uint32_t>(OSM_INTERCEPTOR_VERSION));
    EXPECT_TRUE(take_driver_calls().empty());
  }
}

TEST_F(EscapeDispatchTest, DriverWithoutAnEscapeEntryAnswersZero) {
  state.driver.DrvEscape = nullptr;
  EXPECT_EQ(escape(MAGNIFIER_ESCAPE, 0, nullptr, 0, nullptr), 0u);
}

// The order of what happens around a text bracket.
std::vector<std::string> happenings;
void note_begin(const EscapeCall& call) {
  happenings.push_back("begin " + std::to_string(call.code) + " seen " +
                       std::to_string(take_driver_calls().size()));
}
void note_end(const EscapeCall& call) {
  happenings.push_back("end " + std::to_string(call.code) + " seen " +
                       std::to_string(take_driver_calls().size()));
}

TEST_F(EscapeDispatchTest, TextBracketHooksRunBeforeTheDriverSeesTheEscape) {
  happenings.clear();
  state.hooks.text_bracket_begin = note_begin;
  state.hooks.text_bracket_end = note_end;
  EXPECT_EQ(escape(OSM_TEXT_BRACKET_BEGIN, 0, nullptr, 0, nullptr),
            fake_driver_result(OSM_TEXT_BRACKET_BEGIN));
  EXPECT_EQ(take_driver_calls().size(), 1u);
  EXPECT_EQ(escape(OSM_TEXT_BRACKET_END, 0, nullptr, 0, nullptr),
            fake_driver_result(OSM_TEXT_BRACKET_END));
  EXPECT_EQ(take_driver_calls().size(), 1u);
  EXPECT_EQ(happenings, (std::vector<std::string>{"begin 6150 seen 0", "end 6151 seen 0"}));
}

TEST_F(EscapeDispatchTest, TextBracketEndIsRemembered) {
  EXPECT_EQ(state.text_end_seen, 0);
  escape(OSM_TEXT_BRACKET_BEGIN, 0, nullptr, 0, nullptr);
  EXPECT_EQ(state.text_end_seen, 0);
  escape(OSM_TEXT_BRACKET_END, 0, nullptr, 0, nullptr);
  EXPECT_EQ(state.text_end_seen, 1);
}

HWND notice_window = nullptr;
HWND notice_lookup() { return notice_window; }

struct PowerNoticeCase {
  ULONG out_size;
  uint32_t state;
  WPARAM posted_code;  // 0: nothing
};

TEST_F(EscapeDispatchTest, DisplayPowerNoticeIsPostedAndPassedOnInEveryCase) {
  TestWindow reader;
  notice_window = reader.handle();
  state.power_notice.set_lookup(notice_lookup);
  const PowerNoticeCase cases[] = {
      {4, 0, RSIT_DISPLAY_ON}, {4, 1, RSIT_DISPLAY_OFF}, {4, 4, RSIT_DISPLAY_OFF},
      {4, 5, 0},               {2, 1, 0},                {12, 0, 0},
  };
  for (const PowerNoticeCase& row : cases) {
    SCOPED_TRACE(testing::Message() << "size " << row.out_size << " state " << row.state);
    uint32_t out[3] = {row.state, 0, 0};
    EXPECT_EQ(escape(OSM_DISPLAY_POWER_NOTICE, 0, nullptr, row.out_size, out),
              fake_driver_result(OSM_DISPLAY_POWER_NOTICE));
    EXPECT_EQ(take_driver_calls().size(), 1u);
    std::vector<MSG> posted = reader.take_posted(WM_READER_EVENT);
    if (row.posted_code == 0) {
      EXPECT_TRUE(posted.empty());
    } else {
      ASSERT_EQ(posted.size(), 1u);
      EXPECT_EQ(posted[0].wParam, row.posted_code);
    }
  }
}

TEST_F(EscapeDispatchTest, HookInTheDriversTableWorksOnTheLibrarysState) {
  interceptor().driver.DrvEscape = fake_driver_escape;
  BYTE out[4] = {};
  EXPECT_EQ(interceptor_escape(device, &surface, MAGNIFIER_ESCAPE, 0, nullptr, 4, out),
            fake_driver_result(MAGNIFIER_ESCAPE));
  EXPECT_EQ(take_driver_calls().size(), 1u);
  interceptor().driver.DrvEscape = nullptr;
}

}  // namespace
