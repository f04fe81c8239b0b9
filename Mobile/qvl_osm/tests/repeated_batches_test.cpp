// A paint of records that repeats the paint applied just before it (the records between two
// quiet fetches), and only overwrites what it draws on, is counted without being applied: the
// model sees no change, however the pump's fetches split the paints into batches. A repeat that
// stops part way has the records it counted applied then. Every other batch (a different one,
// one that reads or inverts what it draws on, one after a different batch or after a dropped
// one) is applied as usual.
#include <windows.h>

#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "container.h"
#include "content_operations.h"
#include "model_buffers.h"
#include "model_link.h"
#include "model_root.h"
#include "model_test_support.h"
#include "osm_handler.h"
#include "pump_state.h"
#include "record_stream.h"
#include "repeated_batches.h"

namespace osm_test {
namespace {

constexpr DWORD SCREEN = 0x10;
constexpr DWORD PICTURE = 0x30;

class RepeatedBatches : public PumpTest {
 protected:
  void SetUp() override {
    PumpTest::SetUp();
    RecordStream start;
    start.surface(SCREEN, OSM_SURFACE_OTHER, 120, 60);
    start.surface(PICTURE, OSM_SURFACE_OTHER, 20, 20);
    start.font(1, u"Tahoma");
    fetch_and_pump(start);
    screen = find_container(SCREEN);
    ASSERT_NE(nullptr, screen);
    settle();
  }
  // As the detection thread takes a fetch: the fetch notes the batch, the pump applies it.
  void fetch_and_pump(const RecordStream& stream, int claimed_count = -1) {
    load(stream, claimed_count);
    note_fetched_batch(osm_fetch_buffer->records, osm_fetch_buffer->bytes);
    handle_osm_messages(0, nullptr, nullptr);
  }
  // The pump's fetch after drawing stopped: it finds nothing.
  void quiet_fetch() { get_osm_messages(0, nullptr); }
  // The changes gathered and cleared, as after a detection, which comes after a quiet fetch.
  void settle() {
    quiet_fetch();
    Amalgamate_containers();
    screen->change_bits = 0;
  }
  // Fetches the stream, then nothing, gathers the changes and says whether the screen changed.
  bool changes_screen(const RecordStream& stream) {
    fetch_and_pump(stream);
    quiet_fetch();
    Amalgamate_containers();
    bool changed = screen->change_bits != 0;
    screen->change_bits = 0;
    return changed;
  }
  Container* screen = nullptr;
};

// A list's paint: its background, two rows of text and the highlight bar of the second.
RecordStream list_paint(const std::u16string& highlighted) {
  RecordStream paint;
  paint.fill(SCREEN, 0, 0, 120, 60, 0x00FFFFFF);
  paint.text(text_record(SCREEN, 2, 20, 100, 0), u"Anna Berger", even_advances(11, 6));
  paint.fill(SCREEN, 0, 30, 120, 20, 0x00003399);
  paint.text(text_record(SCREEN, 2, 45, 100, 0x00FFFFFF), highlighted, even_advances(highlighted.size(), 6));
  return paint;
}

TEST_F(RepeatedBatches, ARepeatedPaintIsCountedWithoutChangingTheModel) {
  ASSERT_TRUE(changes_screen(list_paint(u"Ben Carter")));
  const uint16_t counter = osm_record_counter();
  const uint32_t skipped = repeated_records_skipped();
  const RecordStream again = list_paint(u"Ben Carter");
  for (int paint = 0; paint < 9; ++paint) {
    SCOPED_TRACE(paint);
    EXPECT_FALSE(changes_screen(again));
  }
  EXPECT_EQ(osm_record_counter(), static_cast<uint16_t>(counter + 9 * again.count));
  EXPECT_EQ(repeated_records_skipped() - skipped, static_cast<uint32_t>(9 * again.count));
  EXPECT_EQ(0, osm_struct->records_pending);
  EXPECT_EQ(u"Anna Berger", row_text(screen, 20));
  EXPECT_EQ(u"Ben Carter", row_text(screen, 45));
  // The next move paints another name: applied.
  EXPECT_TRUE(changes_screen(list_paint(u"Clara Dunn")));
  EXPECT_EQ(u"Clara Dunn", row_text(screen, 45));
}

// The records of a repeat are only counted, but counted as applied ones are: under their
// types, with the shared read offset after each (payload records left out), and the pump stops
// at the record number a message names and goes on from there.
TEST_F(RepeatedBatches, ARepeatsRecordsAreCountedByTypeAndNumberAsAppliedOnesAre) {
  const RecordStream paint = list_paint(u"Ben Carter");  // fill, text (3), fill, text (3)
  ASSERT_TRUE(changes_screen(paint));
  DWORD before[OSM_MSG_PALETTE + 1];
  for (DWORD type = 0; type <= OSM_MSG_PALETTE; ++type) before[type] = osm_records_applied(type);
  const uint16_t counter = osm_record_counter();
  const uint32_t skipped = repeated_records_skipped();

  load(paint);
  note_fetched_batch(osm_fetch_buffer->records, osm_fetch_buffer->bytes);
  MSG message{};
  message.message = WM_USER;
  message.lParam = MAKELPARAM(static_cast<uint16_t>(counter + 3), 0);
  handle_osm_messages(0, nullptr, &message);
  EXPECT_EQ(osm_record_counter(), static_cast<uint16_t>(counter + 3)) << "stopped at the number";
  EXPECT_EQ(paint.count - 3, osm_struct->records_pending);
  EXPECT_EQ(repeated_records_skipped() - skipped, 3u);
  handle_osm_messages(0, nullptr, nullptr);
  EXPECT_EQ(0, osm_struct->records_pending);
  EXPECT_EQ(osm_record_counter(), static_cast<uint16_t>(counter + paint.count));
  EXPECT_EQ(repeated_records_skipped() - skipped, static_cast<uint32_t>(paint.count));
  EXPECT_EQ(paint.bytes.size(), osmshare_read_offset(osm_struct)) << "after the last text";

  struct Expected {
    DWORD type;
    DWORD more;
  };
  constexpr Expected expected[] = {{OSM_MSG_FILL, 2}, {OSM_MSG_TEXT, 2}, {OSM_MSG_STRING, 2},
                                   {OSM_MSG_ADVANCES, 2}, {OSM_MSG_BLIT, 0}};
  for (const Expected& row : expected) {
    SCOPED_TRACE(row.type);
    EXPECT_EQ(osm_records_applied(row.type) - before[row.type], row.more);
  }
  quiet_fetch();
  EXPECT_EQ(u"Ben Carter", row_text(screen, 45)) << "the model kept what it held";
}

// A message may name any record of a repeat, or one already taken: the pump stops right after
// it (after one record for a number already reached), and each call goes on from there.
TEST_F(RepeatedBatches, ARepeatStopsRightAfterTheRecordAMessageNames) {
  const RecordStream paint = list_paint(u"Ben Carter");  // 8 records
  ASSERT_TRUE(changes_screen(paint));
  struct Stop {
    int named;  // the record the message names, counted from the counter before the repeat
    int after;  // the counter after the call, counted the same way
  };
  const Stop stops[] = {{1, 1}, {3, 3}, {3, 4}, {2, 5}, {8, 8}};
  const uint16_t start = osm_record_counter();
  const uint32_t skipped = repeated_records_skipped();
  load(paint);
  note_fetched_batch(osm_fetch_buffer->records, osm_fetch_buffer->bytes);
  for (const Stop& stop : stops) {
    SCOPED_TRACE(::testing::Message() << "named " << stop.named << " after " << stop.after);
    MSG message{};
    message.message = WM_USER;
    message.lParam = MAKELPARAM(static_cast<uint16_t>(start + stop.named), 0);
    handle_osm_messages(0, nullptr, &message);
    EXPECT_EQ(static_cast<uint16_t>(start + stop.after), osm_record_counter());
    EXPECT_EQ(paint.count - stop.after, osm_struct->records_pending);
  }
  EXPECT_EQ(repeated_records_skipped() - skipped, static_cast<uint32_t>(paint.count));
  EXPECT_EQ(paint.bytes.size(), osmshare_read_offset(osm_struct));
}

// A repeat longer than the pump's join step is joined on the way after the same record as
// applied records would be, and counted whole.
TEST_F(RepeatedBatches, ARepeatLongerThanTheJoinStepIsJoinedOnTheWayAndCountedWhole) {
  RecordStream paint;
  for (int i = 0; i < 450; ++i) paint.fill(SCREEN, i % 120, (i / 120) * 10, 1, 10, 0x00FFFFFF - (i % 3));
  ASSERT_TRUE(changes_screen(paint));
  const DWORD fills = osm_records_applied(OSM_MSG_FILL);
  const uint16_t counter = osm_record_counter();
  const uint32_t skipped = repeated_records_skipped();
  const int joined_after = pump.batch_counter;
  // A join made on the way marks nothing (nothing changed); the last record's join count
  // is what the applied records would have left.
  fetch_and_pump(paint);
  EXPECT_EQ(0, osm_struct->records_pending);
  EXPECT_EQ(static_cast<uint16_t>(counter + 450), osm_record_counter());
  EXPECT_EQ(repeated_records_skipped() - skipped, 450u);
  EXPECT_EQ(osm_records_applied(OSM_MSG_FILL) - fills, 450u);
  EXPECT_EQ(paint.bytes.size(), osmshare_read_offset(osm_struct));
  EXPECT_EQ((joined_after + 450) % 201, pump.batch_counter);
  EXPECT_EQ(0u, screen->change_bits);
}

// A repeat whose batch claims more records than it holds is counted as far as it goes; the
// batch then counts as dropped, and the same paint after it is applied, not counted.
TEST_F(RepeatedBatches, ARepeatThatClaimsMoreRecordsThanItHoldsEndsThereAndIsForgotten) {
  const RecordStream paint = list_paint(u"Ben Carter");
  ASSERT_TRUE(changes_screen(paint));
  const uint16_t counter = osm_record_counter();
  const uint32_t skipped = repeated_records_skipped();
  fetch_and_pump(paint, paint.count + 5);
  EXPECT_EQ(0, osm_struct->records_pending);
  EXPECT_EQ(static_cast<uint16_t>(counter + paint.count), osm_record_counter());
  EXPECT_EQ(repeated_records_skipped() - skipped, static_cast<uint32_t>(paint.count));
  quiet_fetch();
  const uint32_t after_drop = repeated_records_skipped();
  fetch_and_pump(paint);
  EXPECT_EQ(repeated_records_skipped(), after_drop) << "applied after the dropped batch";
  settle();
  EXPECT_EQ(u"Ben Carter", row_text(screen, 45));
}

// The stream cut into batches before the records numbered in `cuts` (counted from 0).
std::vector<RecordStream> cut(const RecordStream& stream, const std::vector<int>& cuts) {
  std::vector<RecordStream> batches(1);
  size_t offset = 0;
  for (int record = 0; offset < stream.bytes.size(); ++record) {
    if (std::find(cuts.begin(), cuts.end(), record) != cuts.end() && batches.back().count > 0)
      batches.emplace_back();
    size_t length = osm_message_length(stream.bytes.data() + offset, stream.bytes.size() - offset);
    if (length == 0) break;
    RecordStream& batch = batches.back();
    batch.bytes.insert(batch.bytes.end(), stream.bytes.begin() + offset,
                       stream.bytes.begin() + offset + length);
    ++batch.count;
    offset += length;
  }
  return batches;
}

RecordStream joined(const RecordStream& first, const RecordStream& second) {
  RecordStream both = first;
  both.bytes.insert(both.bytes.end(), second.bytes.begin(), second.bytes.end());
  both.count += second.count;
  return both;
}

// The pump fetches as soon as records begin to wait: one paint comes in several batches, cut
// in other places each time, and a batch may hold the end of one paint and the start of the
// next. Every repeat is still only counted.
TEST_F(RepeatedBatches, RepaintsCutIntoBatchesAnywhereAreCountedWithoutChangingTheModel) {
  const RecordStream paint = list_paint(u"Ben Carter");  // 8 records
  ASSERT_EQ(8, paint.count);
  ASSERT_TRUE(changes_screen(paint));
  const uint32_t skipped = repeated_records_skipped();
  const std::vector<std::vector<int>> cut_rows = {{1}, {3, 4}, {1, 2, 5, 7}, {7}, {}};
  int repeated = 0;
  for (const std::vector<int>& cuts : cut_rows) {
    SCOPED_TRACE(::testing::PrintToString(cuts));
    for (const RecordStream& batch : cut(paint, cuts)) {
      fetch_and_pump(batch);
      repeated += batch.count;
      Amalgamate_containers();
      EXPECT_EQ(0u, screen->change_bits);
    }
    quiet_fetch();
  }
  // Two paints with no quiet fetch between them, cut across their boundary.
  const std::vector<RecordStream> halves = cut(paint, {6});
  for (const RecordStream& batch : {halves[0], joined(halves[1], halves[0]), halves[1]}) {
    fetch_and_pump(batch);
    repeated += batch.count;
  }
  quiet_fetch();
  Amalgamate_containers();
  EXPECT_EQ(0u, screen->change_bits);
  EXPECT_EQ(repeated_records_skipped() - skipped, static_cast<uint32_t>(repeated));
  EXPECT_EQ(u"Anna Berger", row_text(screen, 20));
  EXPECT_EQ(u"Ben Carter", row_text(screen, 45));
}

// The next move's paint begins as the last one did (the background and the first row): those
// records are only counted until a batch differs, and then applied before it.
TEST_F(RepeatedBatches, APaintThatBeginsAsTheLastOneAndThenDiffersIsAppliedWhole) {
  ASSERT_TRUE(changes_screen(list_paint(u"Ben Carter")));
  const std::vector<RecordStream> next = cut(list_paint(u"Clara Dunn"), {4});
  const uint32_t skipped = repeated_records_skipped();
  fetch_and_pump(next[0]);
  EXPECT_EQ(repeated_records_skipped() - skipped, static_cast<uint32_t>(next[0].count));
  fetch_and_pump(next[1]);
  settle();
  EXPECT_EQ(u"Anna Berger", row_text(screen, 20));
  EXPECT_EQ(u"Clara Dunn", row_text(screen, 45));
  // It is now the paint drawn last: its repeat is counted.
  EXPECT_FALSE(changes_screen(list_paint(u"Clara Dunn")));
}

// A repeat that stops part way (the program drew only the background and the first row, then
// nothing): the model gets what those records drew once the fetch finds nothing.
TEST_F(RepeatedBatches, ARepeatThatStopsPartWayIsAppliedAtTheQuietFetch) {
  const RecordStream paint = list_paint(u"Ben Carter");
  ASSERT_TRUE(changes_screen(paint));
  const std::vector<RecordStream> parts = cut(paint, {4});
  fetch_and_pump(parts[0]);
  EXPECT_EQ(u"Ben Carter", row_text(screen, 45)) << "counted, not yet applied";
  quiet_fetch();
  EXPECT_EQ(u"Anna Berger", row_text(screen, 20));
  EXPECT_EQ(u"", row_text(screen, 45)) << "the background fill covered the highlighted row";
  // The paint no longer counts as drawn last: the whole paint is applied again.
  const uint32_t skipped = repeated_records_skipped();
  EXPECT_TRUE(changes_screen(paint));
  EXPECT_EQ(repeated_records_skipped(), skipped);
  EXPECT_EQ(u"Ben Carter", row_text(screen, 45));
}

// Batches that come twice in a row and are applied both times, each with the model change the
// second one makes.
struct AppliedTwiceCase {
  const char* what;
  std::function<void(RecordStream&)> add;
};

TEST_F(RepeatedBatches, ABatchThatReadsOrInvertsWhatItDrawsOnOrMakesSurfacesIsAppliedAgain) {
  const AppliedTwiceCase cases[] = {
      {"an inverted rectangle (destination invert)",
       [](RecordStream& s) { s.blit(blit_record(SCREEN, {0, 0, 10, 10}, 0, {0, 0}, 0x55, 0)); }},
      {"a source-and-destination blit (source paint)",
       [](RecordStream& s) { s.blit(blit_record(SCREEN, {0, 0, 10, 10}, PICTURE, {0, 0}, 0xEE, 0)); }},
      {"a copy of the screen onto itself (a scroll)",
       [](RecordStream& s) { s.blit(blit_record(SCREEN, {0, 0, 10, 10}, SCREEN, {0, 10}, 0xCC, 0)); }},
      {"a surface made", [](RecordStream& s) { s.surface(0x40, OSM_SURFACE_OTHER, 8, 8); }},
  };
  for (const AppliedTwiceCase& row : cases) {
    SCOPED_TRACE(row.what);
    RecordStream batch;
    batch.fill(SCREEN, 0, 0, 30, 30, 0x00FF0000);
    row.add(batch);
    fetch_and_pump(batch);
    settle();
    const uint32_t skipped = repeated_records_skipped();
    fetch_and_pump(batch);
    EXPECT_EQ(repeated_records_skipped(), skipped) << "the second batch was not applied";
    settle();
  }
}

TEST_F(RepeatedBatches, APaintIsAppliedAgainAfterADifferentBatchOrADroppedOne) {
  const RecordStream paint = list_paint(u"Ben Carter");
  fetch_and_pump(paint);
  settle();
  // Something else is drawn between two equal paints: the second paint draws over it.
  RecordStream other;
  other.fill(SCREEN, 0, 0, 120, 60, 0x00000000);
  fetch_and_pump(other);
  settle();
  EXPECT_TRUE(changes_screen(paint));
  EXPECT_EQ(u"Ben Carter", row_text(screen, 45));

  // A batch whose count claims more records than were fetched ends early and counts as
  // dropped: the same batch after it is applied, not taken for a repeat.
  fetch_and_pump(paint, paint.count + 5);
  settle();
  const uint32_t skipped = repeated_records_skipped();
  EXPECT_TRUE(changes_screen(paint));
  EXPECT_EQ(repeated_records_skipped(), skipped);
  // Now it was applied whole: the next one repeats it.
  EXPECT_FALSE(changes_screen(paint));
  EXPECT_GT(repeated_records_skipped(), skipped);
}

// Up to `most` records read from the batch itself from byte `offset`, as the paint's records
// are to tell them.
struct READ_STRETCH {
  int records;
  uint32_t end;
  uint32_t shared_end;
  uint32_t by_type[REPEAT_COUNTED_TYPES];
};

READ_STRETCH read_stretch(const std::vector<uint8_t>& batch, uint32_t offset, int most) {
  READ_STRETCH stretch{};
  while (stretch.records < most && offset < batch.size()) {
    size_t length = osm_message_length(batch.data() + offset, batch.size() - offset);
    if (length == 0 || length > batch.size() - offset) break;
    int16_t type;
    memcpy(&type, batch.data() + offset, sizeof type);
    offset += static_cast<uint32_t>(length);
    if (type >= 0 && type < REPEAT_COUNTED_TYPES) ++stretch.by_type[type];
    if (type != OSM_MSG_BYTES && type != OSM_MSG_STRING && type != OSM_MSG_ADVANCES)
      stretch.shared_end = offset;
    ++stretch.records;
  }
  stretch.end = offset;
  return stretch;
}

// The paint's records, read once, tell a repeat's stretches as reading the batch would: from
// every record of a batch that runs twice over the paint's end into its start, for stretches
// within one pass over the paint and across passes, and for the batch cut inside its last
// record.
TEST_F(RepeatedBatches, AStretchToldByThePaintsRecordsIsWhatReadingTheBatchGives) {
  RecordStream paint = list_paint(u"Ben Carter");
  paint.blit(blit_record(SCREEN, {0, 0, 8, 8}, PICTURE, {0, 0}, 0xCC, 0));
  ASSERT_EQ(9, paint.count);
  ASSERT_TRUE(changes_screen(paint));
  const std::vector<RecordStream> halves = cut(paint, {5});
  fetch_and_pump(halves[0]);
  const RecordStream batch = joined(joined(halves[1], paint), paint);
  for (size_t cut_short : {size_t{0}, size_t{3}}) {
    SCOPED_TRACE(::testing::Message() << "cut short by " << cut_short);
    const std::vector<uint8_t> bytes(batch.bytes.begin(), batch.bytes.end() - cut_short);
    note_fetched_batch(bytes.data(), bytes.size());
    ASSERT_TRUE(fetched_batch_repeats());
    for (uint32_t offset = 0; offset < bytes.size();) {
      for (int most : {0, 1, 2, 3, 7, 12, 20, 100}) {
        SCOPED_TRACE(::testing::Message() << "offset " << offset << " most " << most);
        const READ_STRETCH expected = read_stretch(bytes, offset, most);
        REPEAT_STRETCH told;
        ASSERT_TRUE(take_indexed_repeat(offset, bytes.size(), most, &told));
        EXPECT_EQ(expected.records, told.records);
        EXPECT_EQ(expected.end, told.end);
        EXPECT_EQ(expected.shared_end, told.shared_end);
        uint32_t by_type[REPEAT_COUNTED_TYPES] = {};
        for (int i = 0; i < told.type_count; ++i) by_type[told.types[i]] = told.of_type[i];
        for (int type = 0; type < REPEAT_COUNTED_TYPES; ++type)
          EXPECT_EQ(expected.by_type[type], by_type[type]) << "type " << type;
      }
      size_t length = osm_message_length(bytes.data() + offset, bytes.size() - offset);
      if (length == 0 || length > bytes.size() - offset) break;
      offset += static_cast<uint32_t>(length);
    }
  }
}

TEST_F(RepeatedBatches, TheRecordsOfOneBatchThatOnlyOverwriteAreTold) {
  struct Row {
    const char* what;
    std::function<void(RecordStream&)> add;
    bool overwrites;
  };
  const Row rows[] = {
      {"fills", [](RecordStream& s) { s.fill(SCREEN, 0, 0, 4, 4, 0x1); }, true},
      {"a text", [](RecordStream& s) { s.text(text_record(SCREEN, 2, 20, 40, 0), u"Hi", even_advances(2, 6)); }, true},
      {"a copy from a picture",
       [](RecordStream& s) { s.blit(blit_record(SCREEN, {0, 0, 8, 8}, PICTURE, {0, 0}, 0xCC, 0)); }, true},
      {"a pattern fill", [](RecordStream& s) { s.blit(blit_record(SCREEN, {0, 0, 8, 8}, 0, {0, 0}, 0xF0, 0x7)); }, true},
      {"a destination invert",
       [](RecordStream& s) { s.blit(blit_record(SCREEN, {0, 0, 8, 8}, 0, {0, 0}, 0x55, 0)); }, false},
      {"a surface removed", [](RecordStream& s) { s.remove(PICTURE); }, false},
      {"a palette", [](RecordStream& s) { s.palette({1, 2}); }, false},
      {"a font", [](RecordStream& s) { s.font(2, u"Arial"); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RecordStream batch;
    batch.fill(SCREEN, 0, 0, 10, 10, 0x00FFFFFF);
    row.add(batch);
    EXPECT_EQ(batch_only_overwrites(batch.bytes.data(), batch.bytes.size()), row.overwrites);
  }
  // A record cut short is not taken for an overwrite.
  RecordStream cut;
  cut.fill(SCREEN, 0, 0, 10, 10, 0x00FFFFFF);
  EXPECT_FALSE(batch_only_overwrites(cut.bytes.data(), cut.bytes.size() - 2));
}

}  // namespace
}  // namespace osm_test
