// The private commands as the model sends them through the escape: version, start and stop,
// init, fetch, poll with its power cue, the probe, the power request and unknown commands.
#include <host/power_status.h>
#include <host/sound_log.h>
#include <osm_escape.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "escape_dispatch.h"
#include "fake_driver_escape.h"
#include "record_reader.h"
#include "record_writers.h"
#include "test_device_root.h"

namespace {

int power_requests = 0;
void count_power_request() { ++power_requests; }

// The records the whole-picture step of the drawing hooks would send; here one delete.
InterceptorState* picture_state = nullptr;
void record_test_picture() { append_delete(picture_state->chain, 0xD15); }

class EscapeCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_device_root();
    host::reset_power_status();
    host::take_sound_log();
    state.driver.DrvEscape = fake_driver_escape;
    state.power_on = count_power_request;
    power_requests = 0;
    take_driver_calls();
  }
  void TearDown() override { host::reset_power_status(); }

  ULONG command(uint32_t number, uint32_t p1 = 0, uint32_t p2 = 0, ULONG out_size = 0,
                void* out = nullptr, ULONG code = OSM_ESCAPE) {
    osm_command block{number, p1, p2};
    EscapeCall call{nullptr, nullptr, code, sizeof(block), &block, out_size, out};
    return dispatch_escape(state, call);
  }
  Fetched fetch() {
    std::vector<uint8_t> buffer(sizeof(osm_return), 0xA5);
    EXPECT_EQ(command(OSM_CMD_FETCH, 0, 0, buffer.size(), buffer.data()), 14u);
    return read_fetch_answer(buffer);
  }
  uint32_t poll() {
    uint32_t answer[3] = {0xA5A5A5A5, 0, 0};
    EXPECT_EQ(command(OSM_CMD_POLL, 0, 0, sizeof(answer), answer), 20u);
    return answer[0];
  }

  InterceptorState state;
};

TEST_F(EscapeCommandsTest, VersionAnswersTheEchoAndTheVersionAndLogsIt) {
  std::filesystem::remove(test_device_root() / "qvl_log.txt");
  osm_version answer{0xA5A5A5A5, 0xA5A5A5A5};
  EXPECT_EQ(command(OSM_CMD_VERSION, 0, 2007, sizeof(answer), &answer), 2007u);
  EXPECT_EQ(answer.command, 12u);
  EXPECT_EQ(answer.version, 2007u);
  std::ifstream log(test_device_root() / "qvl_log.txt");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_EQ(text.str(), "Dll Version 2007\n");
}

TEST_F(EscapeCommandsTest, AnswersThatDoNotFitTheOutputAreNotWritten) {
  osm_version version{0xA5A5A5A5, 0xA5A5A5A5};
  EXPECT_EQ(command(OSM_CMD_VERSION, 0, 2007, sizeof(version) - 1, &version), 0u);
  EXPECT_EQ(version.command, 0xA5A5A5A5u);
  uint8_t small[3] = {0xA5, 0xA5, 0xA5};
  EXPECT_EQ(command(OSM_CMD_POLL, 0, 0, sizeof(small), small), 0u);
  EXPECT_EQ(command(OSM_CMD_PROBE_READ, 0, 0, sizeof(small), small), 0u);
  EXPECT_EQ(command(OSM_CMD_FETCH, 0, 0, sizeof(small), small), 0u);
  EXPECT_EQ(small[0], 0xA5);
  EXPECT_EQ(command(OSM_CMD_POLL, 0, 0, 4, nullptr), 0u);
}

TEST_F(EscapeCommandsTest, UnknownCommandsAnswerZeroAndChangeNothing) {
  command(OSM_CMD_INIT);
  append_fill(state.chain, FillFields{});
  for (uint32_t unknown : {0u, 3u, 13u, 21u, 31u, 33u, 36u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(unknown);
    uint32_t out = 0xA5A5A5A5;
    EXPECT_EQ(command(unknown, 1, 1, sizeof(out), &out), 0u);
    EXPECT_EQ(out, 0xA5A5A5A5u);
  }
  EXPECT_TRUE(state.chain.is_recording());
  EXPECT_EQ(fetch().count, 1u);
  EXPECT_TRUE(take_driver_calls().empty());
}

TEST_F(EscapeCommandsTest, MissingOrShortCommandBlockAnswersZero) {
  osm_command block{OSM_CMD_START, 0, 0};
  EXPECT_EQ(dispatch_escape(state, EscapeCall{nullptr, nullptr, OSM_ESCAPE, 8, &block, 0,
                                              nullptr}), 0u);
  EXPECT_EQ(dispatch_escape(state, EscapeCall{nullptr, nullptr, OSM_ESCAPE, 12, nullptr, 0,
                                              nullptr}), 0u);
  EXPECT_FALSE(state.chain.is_recording());
}

TEST_F(EscapeCommandsTest, AlternativeEscapeCarriesTheSameCommands) {
  command(OSM_CMD_START, 0, 0, 0, nullptr, OSM_ESCAPE_ALT);
  EXPECT_TRUE(state.chain.is_recording());
  command(OSM_CMD_STOP, 0, 0, 0, nullptr, OSM_ESCAPE_ALT);
  EXPECT_FALSE(state.chain.is_recording());
}

TEST_F(EscapeCommandsTest, InitResetsTheChainAndRecordsTheWholePicture) {
  command(OSM_CMD_INIT);
  append_fill(state.chain, FillFields{});
  command(OSM_CMD_STOP);
  picture_state = &state;
  state.hooks.record_whole_picture = record_test_picture;

  command(OSM_CMD_INIT);
  EXPECT_TRUE(state.chain.is_recording());
  Fetched fetched = fetch();
  EXPECT_EQ(fetched.more, 0u);
  ASSERT_EQ(fetched.records.size(), 1u) << "records from before the init are gone";
  EXPECT_EQ(fetched.records[0].type, OSM_MSG_DELETE);
  EXPECT_EQ(dword_at(fetched.records[0], 4), 0xD15u);
}

TEST_F(EscapeCommandsTest, StopDropsDrawingUntilStart) {
  command(OSM_CMD_INIT);
  command(OSM_CMD_STOP);
  EXPECT_FALSE(append_fill(state.chain, FillFields{}));
  command(OSM_CMD_START);
  EXPECT_TRUE(append_fill(state.chain, FillFields{}));
  EXPECT_EQ(fetch().count, 1u);
}

TEST_F(EscapeCommandsTest, ScreenReadingSwitchesLeaveRecordingAlone) {
  command(OSM_CMD_INIT);
  EXPECT_EQ(command(OSM_CMD_SR_OFF), 1u);
  EXPECT_TRUE(state.chain.is_recording());
  command(OSM_CMD_STOP);
  EXPECT_EQ(command(OSM_CMD_SR_ON), 1u);
  EXPECT_FALSE(state.chain.is_recording());
}

TEST_F(EscapeCommandsTest, FetchOfAnEmptyChainAnswersAnEmptyHeader) {
  Fetched fetched = fetch();
  EXPECT_EQ(fetched.more, 0u);
  EXPECT_EQ(fetched.bytes, 0u);
  EXPECT_EQ(fetched.count, 0u);
}

TEST_F(EscapeCommandsTest, PollSaysWhetherRecordsWait) {
  EXPECT_EQ(poll(), 0u) << "no chain yet";
  command(OSM_CMD_INIT);
  EXPECT_EQ(poll(), 0u) << "a node without records";
  append_fill(state.chain, FillFields{});
  EXPECT_EQ(poll(), 1u);
  fetch();
  EXPECT_EQ(poll(), 0u);
}

TEST_F(EscapeCommandsTest, PollPlaysTheCueWhenTheChargerChangedSinceInit) {
  host::set_ac_line_status(AC_LINE_OFFLINE);
  command(OSM_CMD_INIT);
  poll();
  EXPECT_TRUE(host::take_sound_log().empty());
  host::set_ac_line_status(AC_LINE_ONLINE);
  poll();
  std::vector<host::SoundLogEntry> sounds = host::take_sound_log();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sound, u"\\Windows\\Alarm1.wav");
  poll();
  EXPECT_TRUE(host::take_sound_log().empty());
}

TEST_F(EscapeCommandsTest, ProbeIsArmedReadAndDisarmed) {
  EXPECT_EQ(command(OSM_CMD_PROBE, 5, 6), 1u);
  uint32_t colour = 0;
  EXPECT_EQ(command(OSM_CMD_PROBE_READ, 0, 0, sizeof(colour), &colour), 1u);
  EXPECT_EQ(colour, 0xFFFFFFFFu);

  const RECTL pixel{5, 6, 6, 7};
  BRUSHOBJ red{0xF800, nullptr, 0};
  EXPECT_EQ(state.probe.take_blit(&pixel, 0xF0F0, &red, nullptr), ProbeAnswer::caught);
  EXPECT_EQ(command(OSM_CMD_PROBE_READ, 0, 0, sizeof(colour), &colour), 1u);
  EXPECT_EQ(colour, 0xF800u);

  command(OSM_CMD_PROBE_OFF);
  EXPECT_FALSE(state.probe.is_armed());
}

TEST_F(EscapeCommandsTest, CloseIsAnsweredZero) { EXPECT_EQ(command(OSM_CMD_CLOSE), 0u); }

TEST_F(EscapeCommandsTest, PowerOnIsAskedOnlyAfterTextWasDrawn) {
  command(OSM_CMD_POWER, 1);
  EXPECT_EQ(power_requests, 0) << "no text bracket has ended yet";
  dispatch_escape(state, EscapeCall{nullptr, nullptr, OSM_TEXT_BRACKET_BEGIN, 0, nullptr, 0,
                                    nullptr});
  command(OSM_CMD_POWER, 1);
  EXPECT_EQ(power_requests, 0) << "a bracket that only began";
  dispatch_escape(state, EscapeCall{nullptr, nullptr, OSM_TEXT_BRACKET_END, 0, nullptr, 0,
                                    nullptr});
  command(OSM_CMD_POWER, 0);
  EXPECT_EQ(power_requests, 0) << "power off asks nothing";
  command(OSM_CMD_POWER, 1);
  EXPECT_EQ(power_requests, 1);
}

}  // namespace
