// A paint that draws on the display what the model already holds there (a list painting all its
// rows again after a move repainted two of them) is applied, but leaves no change for the
// detection: its damage and change bits are cleared when the detection thread ends the chain.
// A paint that differs anywhere (a letter, a highlight, a scrolled row), reaches beyond its first
// batch, holds other records than fills and texts, or comes while a key waits for its answer
// leaves its changes as before.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container.h"
#include "damaged_region.h"
#include "model_buffers.h"
#include "model_link.h"
#include "model_root.h"
#include "model_test_support.h"
#include "osm_handler.h"
#include "record_stream.h"
#include "unchanged_paints.h"

namespace osm_test {
namespace {

constexpr DWORD SCREEN = 0x10;
constexpr DWORD PICTURE = 0x30;
constexpr DWORD WINDOW_COLOUR = 0x00FFFFFF;
constexpr DWORD HIGHLIGHT = 0x00993300;
constexpr int ROW_HEIGHT = 20;

// Three rows of a list, one of them highlighted.
struct ListView {
  std::vector<std::u16string> names;
  int selected;
};

void paint_row(RecordStream& paint, const ListView& view, int row) {
  bool selected = row == view.selected;
  paint.fill(SCREEN, 0, row * ROW_HEIGHT, 120, ROW_HEIGHT, selected ? HIGHLIGHT : WINDOW_COLOUR);
  const std::u16string& name = view.names[row];
  paint.text(text_record(SCREEN, 4, row * ROW_HEIGHT + 15, 110, selected ? WINDOW_COLOUR : 0), name,
             even_advances(name.size(), 6));
}

// The whole list: its background, then every row.
RecordStream whole_list(const ListView& view) {
  RecordStream paint;
  paint.fill(SCREEN, 0, 0, 120, 3 * ROW_HEIGHT, WINDOW_COLOUR);
  for (int row = 0; row < 3; ++row) paint_row(paint, view, row);
  return paint;
}

// The rows from `first` to `last` only, as a move of the highlight paints them.
RecordStream rows_of(const ListView& view, int first, int last) {
  RecordStream paint;
  paint.fill(SCREEN, 0, first * ROW_HEIGHT, 120, (last - first + 1) * ROW_HEIGHT, WINDOW_COLOUR);
  for (int row = first; row <= last; ++row) paint_row(paint, view, row);
  return paint;
}

const ListView moved{{u"Anna Berger", u"Ben Carter", u"Clara Dunn"}, 1};

class UnchangedPaints : public PumpTest {
 protected:
  void SetUp() override {
    PumpTest::SetUp();
    RecordStream start;
    start.surface(SCREEN, OSM_SURFACE_DISPLAY, 120, 80);
    start.surface(PICTURE, OSM_SURFACE_OTHER, 20, 20);
    start.font(1, u"Tahoma");
    paint_and_quiet(start);
    ASSERT_NE(nullptr, display);
    // The list with its first row highlighted, then the move to the second row.
    paint_and_detect(whole_list({moved.names, 0}));
    paint_and_detect(rows_of(moved, 0, 1));
    ASSERT_EQ(u"Ben Carter", row_text(display, 35));
  }
  // As the detection thread fetches a batch and pumps it.
  void fetch_and_pump(const RecordStream& batch) {
    load(batch);
    note_fetched(osm_fetch_buffer->records, osm_fetch_buffer->bytes);
    handle_osm_messages(0, nullptr, nullptr);
  }
  void quiet_fetch() { get_osm_messages(0, nullptr); }
  void paint_and_quiet(const RecordStream& paint) {
    fetch_and_pump(paint);
    quiet_fetch();
  }
  // The tidying after the pump and the end of the chain; whether the display is then changed
  // (its change bits or its damage), as the detection thread would find it.
  bool display_changed(bool key_waits = false) {
    Amalgamate_containers();
    osm_end_paint_chain(key_waits ? 0 : 1);
    return display->change_bits != 0 || !damage_is_empty();
  }
  // A paint and the detection after it, which leaves the model clean.
  void paint_and_detect(const RecordStream& paint) {
    paint_and_quiet(paint);
    display_changed();
    display->change_bits = 0;
    ClearDamagedRegions();
  }
};

// The first whole paint is applied and found unchanged; the ones after it repeat it byte for
// byte and are only counted (repeated_batches.h).
TEST_F(UnchangedPaints, TheWholeListPaintedAsItIsShownLeavesNoChangeAgainAndAgain) {
  const DWORD forgotten = osm_unchanged_paints_forgotten();
  for (int paint = 0; paint < 3; ++paint) {
    SCOPED_TRACE(paint);
    paint_and_quiet(whole_list(moved));
    EXPECT_FALSE(display_changed());
  }
  EXPECT_EQ(1u, osm_unchanged_paints_forgotten() - forgotten);
  EXPECT_EQ(u"Anna Berger", row_text(display, 15));
  EXPECT_EQ(u"Ben Carter", row_text(display, 35));
  EXPECT_EQ(u"Clara Dunn", row_text(display, 55));
  EXPECT_EQ(static_cast<long>(HIGHLIGHT), colour_at(display->objects, 60, 30));
  EXPECT_EQ(static_cast<long>(WINDOW_COLOUR), colour_at(display->objects, 60, 10));
}

// Two identical paints between two quiet points of the pump, both in one chain.
TEST_F(UnchangedPaints, IdenticalPaintsBeforeTheDetectionLooksLeaveNoChange) {
  paint_and_quiet(whole_list(moved));
  paint_and_quiet(rows_of(moved, 1, 2));
  EXPECT_FALSE(display_changed());
}

TEST_F(UnchangedPaints, APaintThatChangesAnythingIsAppliedAndSeen) {
  struct Case {
    const char* what;
    RecordStream paint;
    int row;                  // the baseline to read afterwards
    std::u16string expected;  // what the row then holds
  };
  ListView letter = moved;
  letter.names[2] = u"Clara Dune";
  ListView highlight = moved;
  highlight.selected = 2;
  ListView scrolled{{u"Ben Carter", u"Clara Dunn", u"David Ellis"}, 0};
  RecordStream with_blit = whole_list(moved);
  with_blit.blit(blit_record(SCREEN, RECT{0, 60, 10, 70}, PICTURE, POINT{0, 0}, 0xCC, 0));
  RecordStream beyond_its_area = rows_of(moved, 0, 0);
  Case cases[] = {
      {"one letter changed", whole_list(letter), 55, u"Clara Dune"},
      {"the highlight moved", whole_list(highlight), 35, u"Ben Carter"},
      {"the view scrolled", whole_list(scrolled), 15, u"Ben Carter"},
      {"a blit among the fills and texts", with_blit, 35, u"Ben Carter"},
      {"the last letters of a name drawn again in another colour", [] {
         RecordStream paint = whole_list(moved);
         paint.text(text_record(SCREEN, 40, 55, 110, 0x000000FF), u"Dunn", even_advances(4, 6));
         return paint;
       }(), 55, u"Clara Dunn"},
      {"a text drawn off the list", [] {
         RecordStream paint = whole_list(moved);
         paint.text(text_record(SCREEN, 4, 75, 110, 0), u"New", even_advances(3, 6));
         return paint;
       }(), 75, u"New"},
  };
  for (Case& row : cases) {
    SCOPED_TRACE(row.what);
    paint_and_quiet(row.paint);
    EXPECT_TRUE(display_changed());
    EXPECT_EQ(row.expected, row_text(display, row.row));
    // Back to the moved list, seen as a change, for the next case.
    paint_and_detect(whole_list(moved));
  }
}

// The pump fetches as soon as records begin to wait, so a paint may come in several batches: the
// first batch's area holds the paint, and a later batch reaching beyond it counts as a change.
TEST_F(UnchangedPaints, ALaterBatchBeyondTheFirstBatchsAreaCountsAsAChange) {
  fetch_and_pump(rows_of(moved, 0, 0));
  RecordStream below;
  below.fill(SCREEN, 0, 70, 10, 10, 0x00123456);
  fetch_and_pump(below);
  quiet_fetch();
  EXPECT_TRUE(display_changed());

  // A paint in two batches, both within the first one's area: no change.
  paint_and_detect(whole_list(moved));
  RecordStream background;
  background.fill(SCREEN, 0, 0, 120, 3 * ROW_HEIGHT, WINDOW_COLOUR);
  fetch_and_pump(background);
  RecordStream rows;
  for (int row = 0; row < 3; ++row) paint_row(rows, moved, row);
  fetch_and_pump(rows);
  quiet_fetch();
  EXPECT_FALSE(display_changed());
}

// Rows painted in another order leave the same objects, and no change; a row filled in another
// colour under the same text leaves as many objects with one of them changed.
TEST_F(UnchangedPaints, RowsInAnotherOrderAreTheSameWhileAnotherColourIsAChange) {
  auto rows_in = [](const std::vector<int>& order, int recoloured, DWORD colour) {
    RecordStream paint;
    paint.fill(SCREEN, 0, 0, 120, 3 * ROW_HEIGHT, WINDOW_COLOUR);
    for (int row : order) {
      if (row != recoloured) {
        paint_row(paint, moved, row);
        continue;
      }
      paint.fill(SCREEN, 0, row * ROW_HEIGHT, 120, ROW_HEIGHT, colour);
      paint.text(text_record(SCREEN, 4, row * ROW_HEIGHT + 15, 110, 0), moved.names[row],
                 even_advances(moved.names[row].size(), 6));
    }
    return paint;
  };
  paint_and_quiet(rows_in({2, 0, 1}, -1, 0));
  EXPECT_FALSE(display_changed());
  paint_and_quiet(rows_in({0, 1, 2}, 2, 0x00C0C0C0));
  EXPECT_TRUE(display_changed());
  EXPECT_EQ(0x00C0C0C0, colour_at(display->objects, 60, 50));
  paint_and_detect(whole_list(moved));
  paint_and_quiet(rows_in({1, 2, 0}, 0, 0x00C0C0C0));
  EXPECT_TRUE(display_changed());
}

// A key waits for the screen's answer: an identical paint still counts, as any drawing after a
// key does, and the chain ends all the same.
TEST_F(UnchangedPaints, AnIdenticalPaintWhileAKeyWaitsStaysAChange) {
  paint_and_quiet(whole_list(moved));
  EXPECT_TRUE(display_changed(true));
  display->change_bits = 0;
  ClearDamagedRegions();
  paint_and_quiet(whole_list(moved));
  EXPECT_FALSE(display_changed());
}

// Damage not yet looked at when a paint begins: the paint is not watched, and what was damaged
// before stays damaged.
TEST_F(UnchangedPaints, APaintOnAModelWithChangesNotYetDetectedLeavesThemAll) {
  RECT earlier{0, 70, 10, 80};
  add_damaged_rect(&earlier);
  paint_and_quiet(whole_list(moved));
  EXPECT_TRUE(display_changed());
  RECT box{};
  GetRgnBox(damaged_region, &box);
  EXPECT_EQ(80, box.bottom);
}

}  // namespace
}  // namespace osm_test
