// The display's colour channels, learnt when the display surface is announced by drawing pure
// red, green and blue with the interceptor's probe armed (a scripted probe here).
#include <windows.h>
#include <winddi.h>

#include <host/graphics_process.h>

#include <gtest/gtest.h>

#include <vector>

#include "colour_conversion.h"
#include "container.h"
#include "content_operations.h"
#include "model_buffers.h"
#include "model_link.h"
#include "model_root.h"
#include "model_test_support.h"
#include "osm_handler.h"
#include "record_stream.h"

namespace osm_test {
namespace {

constexpr DWORD SCREEN = 0x10;
constexpr DWORD PICTURE = 0x20;

std::vector<DWORD> probe_answers;  // red, green, blue
size_t probes_read = 0;
int probes_armed = 0;
int fetches = 0;
ULONG (*driver_escape)(DHPDEV, SURFOBJ*, ULONG, ULONG, PVOID, ULONG, PVOID) = nullptr;

ULONG probing_escape(DHPDEV device, SURFOBJ* surface, ULONG code, ULONG in_size, PVOID in,
                     ULONG out_size, PVOID out) {
  if (code != OSM_ESCAPE || in_size < sizeof(osm_command))
    return driver_escape(device, surface, code, in_size, in, out_size, out);
  const auto* command = static_cast<const osm_command*>(in);
  switch (command->command) {
    case OSM_CMD_PROBE: ++probes_armed; return 1;
    case OSM_CMD_PROBE_READ:
      if (out_size < sizeof(DWORD) || probes_read >= probe_answers.size()) return 0;
      *static_cast<DWORD*>(out) = probe_answers[probes_read++];
      return 1;
    case OSM_CMD_FETCH: ++fetches; return 0;
    case OSM_CMD_POLL:
      if (out_size >= sizeof(uint32_t)) *static_cast<uint32_t*>(out) = 0;
      return OSM_CMD_POLL;
    default: return 1;
  }
}

class ColourProbe : public PumpTest {
 protected:
  void SetUp() override {
    table = const_cast<DRVENABLEDATA*>(host::display_driver_table());
    ASSERT_NE(nullptr, table);
    driver_escape = table->DrvEscape;
    table->DrvEscape = probing_escape;
    probes_read = 0;
    probes_armed = 0;
    fetches = 0;
    PumpTest::SetUp();
    ASSERT_EQ(OSM_LINK_OPEN, OSM_NT_Initilise(osm_fetch_buffer, 0, nullptr, nullptr));
  }
  void TearDown() override {
    OSM_NT_Close();
    PumpTest::TearDown();
    table->DrvEscape = driver_escape;
    forget_colour_channels();
  }
  void announce_display() {
    RecordStream stream;
    stream.surface(SCREEN, OSM_SURFACE_DISPLAY, 10, 10);
    feed(stream);
    ASSERT_NE(nullptr, display);
  }
  DRVENABLEDATA* table = nullptr;
};

TEST_F(ColourProbe, LearnsTheChannelsAndConvertsWhatWasKeptBefore) {
  probe_answers = {0xF800, 0x07E0, 0x001F};
  RecordStream picture;
  picture.surface(PICTURE, OSM_SURFACE_OTHER, 20, 20);
  picture.fill(PICTURE, 0, 0, 5, 5, 0xFF00001F);
  feed(picture);
  announce_display();
  EXPECT_EQ(3, probes_armed);
  EXPECT_EQ(0x070707u, colour_or_mask);
  EXPECT_EQ(0x0707FFu, convert_colour(0xFF00F800));
  EXPECT_EQ(0x07FF07u, convert_colour(0xFF0007E0));
  Container* kept = find_container(PICTURE);
  flush_pending_fills(kept);
  EXPECT_EQ(0xFF0707, colour_at(kept->objects, 1, 1));
}

TEST_F(ColourProbe, AFailedProbeLearnsNothing) {
  struct Case {
    std::vector<DWORD> answers;
  } cases[] = {{{0xF800, 0xFFFFFFFF, 0x001F}}, {{0xF800}}, {{0, 0x07E0, 0x001F}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.size());
    probe_answers = c.answers;
    probes_read = 0;
    announce_display();
    EXPECT_EQ(COLOUR_OR_MASK_AT_REST, colour_or_mask);
    EXPECT_EQ(0xFF00F800u, convert_colour(0xFF00F800));
  }
}

TEST_F(ColourProbe, AFailedProbeOfALaterModelKeepsTheChannelsLearntBefore) {
  probe_answers = {0xF800, 0x07E0, 0x001F};
  announce_display();
  OSM_NT_Close();
  osm_close_buffers();
  ASSERT_EQ(0, osm_init_buffers(nullptr, nullptr, nullptr, 0));
  osm_init(0, 0, 0);
  ASSERT_EQ(OSM_LINK_OPEN, OSM_NT_Initilise(osm_fetch_buffer, 0, nullptr, nullptr));
  probe_answers = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  probes_read = 0;
  announce_display();
  EXPECT_EQ(0x0707FFu, convert_colour(0xFF00F800));
  EXPECT_NE(0xFFFFFFFFu, colour_or_mask);
}

using ScriptedLink = ColourProbe;

TEST_F(ScriptedLink, GetMessagesFetchesOnceMoreAtALowerPriorityOnlyWhenAskedToRetry) {
  struct Case {
    int retry;
    uint16_t pending;
    int fetches;
  } cases[] = {{0, 0, 1}, {1, 0, 2}, {1, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.retry);
    SCOPED_TRACE(c.pending);
    fetches = 0;
    osm_struct->records_pending = c.pending;
    ASSERT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL));
    EXPECT_EQ(1, get_osm_messages(c.retry, GetCurrentThread()));
    EXPECT_EQ(c.fetches, fetches);
    EXPECT_EQ(c.retry != 0 && c.pending == 0 ? 2 : THREAD_PRIORITY_NORMAL,
              GetThreadPriority(GetCurrentThread()));
  }
  osm_struct->records_pending = 0;
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
}

}  // namespace
}  // namespace osm_test
