// The console stage: markers placed in a tracked console and the shift measured on them
// against the console of the previous situation.
#include <gtest/gtest.h>

#include "container.h"
#include "marker.h"
#include "object_list.h"
#include "situation.h"
#include "situation_stages.h"
#include "tests/detection_fixture.h"

namespace {

constexpr DWORD TRACKED_CONSOLE_INSIDE = 0x2000;

class Consoles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
  void SetUp() override { container = new Container(&containers, 1, 0, 240, 320, 16); }
  void TearDown() override {
    detect_close();
    delete container;
  }
  // A detection situation whose top window holds one console at r.
  Situation* with_console(RECT r, Area** console) {
    Situation* s = new Situation(SITUATION_DETECTION);
    s->display_container = container;
    s->root = placed_area(ROOT, RECT{0, 0, 240, 320}, 0, nullptr);
    s->top_window_area = placed_area(APPLICATION, RECT{0, 0, 240, 320}, 0, nullptr, nullptr, s->root);
    s->top_window_area->flags2 |= TRACKED_CONSOLE_INSIDE;
    *console = placed_area(CONSOLE, r, 0, nullptr, nullptr, s->top_window_area);
    return s;
  }
  int markers() { return container->overlay.marker_count; }
  Marker* marker_at(RECT r, long dy) {
    Marker* m = new_Marker(&r, 1, 0, &container->overlay);
    RECT moved = r;
    OffsetRect(&moved, 0, dy);
    m->move_to(&moved);
    return m;
  }

  OsmList* containers = nullptr;
  Container* container = nullptr;
};

TEST_F(Consoles, ASmallConsoleGetsNoMarkersAndANineByNineOneRow) {
  Area* console = nullptr;
  Situation* s = with_console(RECT{10, 10, 18, 50}, &console);
  console_stage(s, nullptr);
  EXPECT_EQ(markers(), 0);
  EXPECT_EQ(console->marker, 0u);
  EXPECT_EQ(s->console_area, console);
  delete s;
  s = with_console(RECT{10, 10, 19, 19}, &console);
  console_stage(s, nullptr);
  EXPECT_EQ(markers(), 2) << "one row: the middle and 4 pixels from the left";
  EXPECT_NE(console->marker, 0u);
  for (Object* o = container->overlay.first; o != nullptr; o = o->next) EXPECT_EQ(o->top, 14);
}

TEST_F(Consoles, AUniformMoveAddsToTheOldShiftAndMixedMovesGiveTwiceTheHeightNegated) {
  const RECT r = {0, 0, 100, 40};
  struct Case {
    const char* name;
    long first_move, second_move;
    long shift;
  };
  const Case cases[] = {
      {"all moved alike", 3, 3, 10 + 3},
      {"moved differently: the move is twice the height negated", 3, 5, 10 - 80},
      {"none moved", 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Area* old_console = nullptr;
    Situation* previous = with_console(r, &old_console);
    old_console->marker = 5;
    old_console->marker_shift = 10;
    Area* console = nullptr;
    Situation* now = with_console(r, &console);
    marker_at(RECT{50, 4, 51, 5}, c.first_move);
    marker_at(RECT{50, 8, 51, 9}, c.second_move);
    console_stage(now, previous);
    EXPECT_EQ(console->marker, 5u);
    EXPECT_EQ(console->marker_shift, c.shift);
    EXPECT_EQ(markers(), 2 * 9) << "the measured markers are gone, a new column placed";
    delete now;
    delete previous;
    while (container->overlay.first != nullptr) delete container->overlay.first;
  }
}

TEST_F(Consoles, WithoutAConsoleEveryMarkerGoes) {
  Area* console = nullptr;
  Situation* s = with_console(RECT{0, 0, 100, 40}, &console);
  console->SetType(EDIT);
  marker_at(RECT{5, 5, 6, 6}, 0);
  console_stage(s, nullptr);
  EXPECT_EQ(markers(), 0);
  EXPECT_EQ(s->console_area, nullptr);
}

}  // namespace
