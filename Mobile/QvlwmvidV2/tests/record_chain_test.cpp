// The record chain: nodes filled in order and handed out oldest first, the 128-node bound and
// its overflow, the recording switch, allocation failures, short fetch buffers and appends from
// several threads at once.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "byte_builder.h"
#include "record_reader.h"
#include "record_writers.h"

namespace {

// A fill whose left says which one it is.
FillFields numbered_fill(int number) {
  return FillFields{0x10, static_cast<int16_t>(number), 0, 1, 1, 0xFF000000};
}

int number_of(const FetchedRecord& record) { return static_cast<int16_t>(word_at(record, 8)); }

// A record of type 5 of `size` bytes (even, at most 32772).
std::vector<uint8_t> bytes_record(size_t size) {
  ByteBuilder record;
  record.i16(OSM_MSG_BYTES).i16(sizeof(OSM_BYTES_MSG))
      .i16(static_cast<int>(size - sizeof(OSM_BYTES_MSG))).zeros(size - sizeof(OSM_BYTES_MSG));
  return record.bytes();
}

// Four of these fill a node to the last byte.
constexpr size_t quarter_node = RecordChain::node_capacity / 4;

// Node data areas from one arena made once, so that the tests that fill all 128 nodes do not
// churn through megabytes of the process's heap.
constexpr int arena_slots = RecordChain::max_nodes + 1;
uint8_t* arena() {
  static std::vector<uint8_t> memory(arena_slots * RecordChain::node_capacity);
  return memory.data();
}
bool slot_taken[arena_slots] = {};
int arena_allocations = 0;

void* arena_allocate(size_t bytes) {
  ++arena_allocations;
  for (int slot = 0; slot < arena_slots && bytes <= RecordChain::node_capacity; ++slot) {
    if (slot_taken[slot]) continue;
    slot_taken[slot] = true;
    uint8_t* data = arena() + slot * RecordChain::node_capacity;
    memset(data, 0, RecordChain::node_capacity);
    return data;
  }
  return nullptr;
}

void arena_release(void* data) {
  slot_taken[(static_cast<uint8_t*>(data) - arena()) / RecordChain::node_capacity] = false;
}

class RecordChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chain.set_data_allocator(arena_allocate, arena_release);
    chain.reset();
  }

  void append_fills(int first, int count) {
    for (int i = first; i < first + count; ++i) ASSERT_TRUE(append_fill(chain, numbered_fill(i)));
  }
  // Fills `count` nodes with four quarter-node records each.
  void fill_nodes(int count) {
    std::vector<uint8_t> quarter = bytes_record(quarter_node);
    for (int i = 0; i < 4 * count; ++i)
      ASSERT_TRUE(chain.append_record(quarter.data(), quarter.size(), false)) << "record " << i;
  }

  RecordChain chain;
};

TEST_F(RecordChainTest, FetchHandsOutTheRecordsInOrderAndEmptiesTheChain) {
  append_fills(0, 3);
  Fetched fetched = fetch_once(chain);
  ASSERT_TRUE(fetched.answered);
  EXPECT_EQ(fetched.more, 0u);
  EXPECT_EQ(fetched.count, 3u);
  EXPECT_EQ(fetched.bytes, 3 * sizeof(OSM_FILL_MSG));
  ASSERT_EQ(fetched.records.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(number_of(fetched.records[i]), i);

  Fetched again = fetch_once(chain);
  EXPECT_TRUE(again.answered);
  EXPECT_EQ(again.more, 0u);
  EXPECT_EQ(again.bytes, 0u);
  EXPECT_EQ(again.count, 0u);
}

TEST_F(RecordChainTest, EmptyChainAnswersAnEmptyHeader) {
  RecordChain never_started;
  Fetched fetched = fetch_once(never_started);
  EXPECT_TRUE(fetched.answered);
  EXPECT_EQ(fetched.more, 0u);
  EXPECT_EQ(fetched.bytes, 0u);
  EXPECT_EQ(fetched.count, 0u);
  EXPECT_FALSE(never_started.has_waiting_records());
}

TEST_F(RecordChainTest, RecordThatDoesNotFitOpensANewNodeAndTheOldOneIsFetchedFirst) {
  append_fills(0, 2);
  std::vector<uint8_t> quarter = bytes_record(quarter_node);
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(chain.append_record(quarter.data(), quarter.size(), false));
  EXPECT_EQ(chain.node_count(), 1);
  ASSERT_TRUE(chain.append_record(quarter.data(), quarter.size(), false));
  EXPECT_EQ(chain.node_count(), 2);

  Fetched first = fetch_once(chain);
  EXPECT_EQ(first.more, 1u);
  EXPECT_EQ(first.count, 5u);
  EXPECT_EQ(first.bytes, 2 * sizeof(OSM_FILL_MSG) + 3 * quarter_node);
  ASSERT_EQ(first.records.size(), 5u);
  EXPECT_EQ(number_of(first.records[0]), 0);
  EXPECT_EQ(number_of(first.records[1]), 1);

  Fetched second = fetch_once(chain);
  EXPECT_EQ(second.more, 0u);
  EXPECT_EQ(second.count, 1u);
  EXPECT_EQ(second.bytes, quarter_node);
  EXPECT_EQ(chain.node_count(), 0);
}

// The model fetches every batch as soon as it waits: the node a fetch empties is written again
// rather than a new one made for the next batch, and what it held before never reappears.
TEST_F(RecordChainTest, NodeHandedOutWholeIsWrittenAgainForTheNextRecords) {
  int allocations_before = arena_allocations;
  std::vector<uint8_t> long_record = bytes_record(600);
  memset(long_record.data() + sizeof(OSM_BYTES_MSG), 0xAB, 600 - sizeof(OSM_BYTES_MSG));
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(chain.append_record(long_record.data(), long_record.size(), false));
    append_fills(2 * round, 1);
    Fetched both = fetch_once(chain);
    ASSERT_EQ(both.records.size(), 2u);
    EXPECT_EQ(both.records[0].bytes, long_record);
    EXPECT_EQ(number_of(both.records[1]), 2 * round);
    EXPECT_EQ(chain.node_count(), 0);
    EXPECT_FALSE(chain.has_waiting_records());

    append_fills(2 * round + 1, 1);
    EXPECT_TRUE(chain.has_waiting_records());
    Fetched one = fetch_once(chain);
    EXPECT_EQ(one.more, 0u);
    EXPECT_EQ(one.count, 1u);
    EXPECT_EQ(one.bytes, sizeof(OSM_FILL_MSG));
    ASSERT_EQ(one.records.size(), 1u);
    EXPECT_EQ(number_of(one.records[0]), 2 * round + 1);
  }
  EXPECT_EQ(arena_allocations, allocations_before) << "the node made at reset serves every batch";
}

// A second node handed out while one is already kept is released; the chain's bound of 128
// nodes still holds and every node is given back when the chain is cleared.
TEST_F(RecordChainTest, OnlyOneEmptiedNodeIsKeptAndClearGivesItBack) {
  fill_nodes(3);
  EXPECT_EQ(chain.node_count(), 3);
  std::vector<uint8_t> buffer(sizeof(osm_return));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fetch_into(chain, buffer).count, 4u);
  EXPECT_EQ(chain.node_count(), 0);
  int taken = 0;
  for (bool slot : slot_taken) taken += slot ? 1 : 0;
  EXPECT_EQ(taken, 1) << "one emptied node kept, the others released";

  fill_nodes(RecordChain::max_nodes);
  EXPECT_EQ(chain.node_count(), RecordChain::max_nodes);
  EXPECT_FALSE(append_fill(chain, numbered_fill(1)));
  EXPECT_TRUE(chain.has_overflowed());

  chain.clear();
  taken = 0;
  for (bool slot : slot_taken) taken += slot ? 1 : 0;
  EXPECT_EQ(taken, 0);
  EXPECT_EQ(fetch_once(chain).count, 0u);
}

TEST_F(RecordChainTest, RecordsOfOneCallLandInOneNode) {
  // Leave room for a fill but not for the three text records (68 bytes).
  std::vector<uint8_t> quarter = bytes_record(quarter_node);
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(chain.append_record(quarter.data(), quarter.size(), false));
  std::vector<uint8_t> filler = bytes_record(quarter_node - 68 + 2);
  ASSERT_TRUE(chain.append_record(filler.data(), filler.size(), false));
  const int16_t advances[] = {5, 5, 5, 6};
  ASSERT_TRUE(append_text(chain, TextFields{}, u"abcd", advances, 4));

  Fetched first = fetch_once(chain);
  EXPECT_EQ(first.count, 4u) << "the text set went whole into the next node";
  Fetched second = fetch_once(chain);
  ASSERT_EQ(second.records.size(), 3u);
  EXPECT_EQ(second.records[0].type, OSM_MSG_ADVANCES);
  EXPECT_EQ(second.records[1].type, OSM_MSG_STRING);
  EXPECT_EQ(second.records[2].type, OSM_MSG_TEXT);
}

TEST_F(RecordChainTest, FullChainDropsRecordsUntilAFetchClearsTheOverflow) {
  fill_nodes(RecordChain::max_nodes);
  EXPECT_EQ(chain.node_count(), RecordChain::max_nodes);

  EXPECT_FALSE(append_fill(chain, numbered_fill(1)));
  EXPECT_TRUE(chain.has_overflowed());
  EXPECT_FALSE(append_fill(chain, numbered_fill(2)));
  EXPECT_EQ(chain.node_count(), RecordChain::max_nodes);

  Fetched oldest = fetch_once(chain);
  EXPECT_EQ(oldest.count, 4u);
  EXPECT_EQ(oldest.more, 1u);
  EXPECT_FALSE(chain.has_overflowed());

  EXPECT_TRUE(append_fill(chain, numbered_fill(3))) << "recording resumes after the fetch";
  Fetched last;
  std::vector<uint8_t> buffer(sizeof(osm_return));
  for (int i = 0; i < RecordChain::max_nodes; ++i) last = fetch_into(chain, buffer);  // 127 + new
  EXPECT_EQ(last.more, 0u);
  ASSERT_EQ(last.records.size(), 1u);
  EXPECT_EQ(number_of(last.records[0]), 3);
}

TEST_F(RecordChainTest, OverflowDropsEvenWhatWouldFitTheNewestNode) {
  fill_nodes(RecordChain::max_nodes - 1);
  append_fills(0, 1);  // the newest node has room left
  std::vector<uint8_t> quarter = bytes_record(quarter_node);
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(chain.append_record(quarter.data(), quarter.size(), false));
  EXPECT_FALSE(chain.append_record(quarter.data(), quarter.size(), false));
  ASSERT_TRUE(chain.has_overflowed());
  EXPECT_FALSE(append_fill(chain, numbered_fill(1))) << "would fit the newest node";
}

TEST_F(RecordChainTest, RecordingOffDropsAllButForcedRecords) {
  chain.set_recording(false);
  EXPECT_FALSE(append_fill(chain, numbered_fill(1)));
  FillFields fill = numbered_fill(2);
  OSM_FILL_MSG record{{OSM_MSG_FILL, sizeof(OSM_FILL_MSG)}, fill.destination, fill.left,
                      fill.top, fill.width, fill.height, fill.colour};
  EXPECT_TRUE(chain.append_record(&record, sizeof(record), true));
  chain.set_recording(true);
  EXPECT_TRUE(append_fill(chain, numbered_fill(3)));

  Fetched fetched = fetch_once(chain);
  ASSERT_EQ(fetched.records.size(), 2u);
  EXPECT_EQ(number_of(fetched.records[0]), 2);
  EXPECT_EQ(number_of(fetched.records[1]), 3);
}

// A room is written in place and counts once it ends; a room refused (recording off) holds no
// lock: another thread appends right after it.
DWORD WINAPI append_forced_fill(LPVOID parameter) {
  auto* chain = static_cast<RecordChain*>(parameter);
  FillFields fill = numbered_fill(7);
  OSM_FILL_MSG record{{OSM_MSG_FILL, sizeof(OSM_FILL_MSG)}, fill.destination, fill.left,
                      fill.top, fill.width, fill.height, fill.colour};
  return chain->append_record(&record, sizeof(record), true) ? 1 : 0;
}

TEST_F(RecordChainTest, ARoomCountsWhenItEndsAndARefusedRoomHoldsNoLock) {
  {
    RecordChain::Room room(chain, sizeof(OSM_FILL_MSG), 1, false);
    ASSERT_NE(room.data(), nullptr);
    EXPECT_FALSE(chain.has_waiting_records()) << "nothing counts before the room ends";
    FillFields fill = numbered_fill(5);
    OSM_FILL_MSG record{{OSM_MSG_FILL, sizeof(OSM_FILL_MSG)}, fill.destination, fill.left,
                        fill.top, fill.width, fill.height, fill.colour};
    memcpy(room.data(), &record, sizeof(record));
  }
  EXPECT_TRUE(chain.has_waiting_records());
  chain.set_recording(false);
  {
    RecordChain::Room refused(chain, sizeof(OSM_FILL_MSG), 1, false);
    EXPECT_EQ(refused.data(), nullptr);
    HANDLE thread = CreateThread(nullptr, 0, append_forced_fill, &chain, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0) << "the refused room kept the lock";
    DWORD appended = 0;
    GetExitCodeThread(thread, &appended);
    CloseHandle(thread);
    EXPECT_EQ(appended, 1u);
  }
  Fetched fetched = fetch_once(chain);
  ASSERT_EQ(fetched.records.size(), 2u);
  EXPECT_EQ(number_of(fetched.records[0]), 5);
  EXPECT_EQ(number_of(fetched.records[1]), 7);
}

TEST_F(RecordChainTest, ChainStartsWithRecordingOff) {
  RecordChain fresh;
  EXPECT_FALSE(fresh.is_recording());
  EXPECT_FALSE(append_fill(fresh, numbered_fill(0)));
  EXPECT_EQ(fresh.node_count(), 0);
}

TEST_F(RecordChainTest, FailedAllocationDropsTheRecordsAndRecordingGoesOn) {
  RecordChain chain_without_memory;
  chain_without_memory.set_data_allocator([](size_t) -> void* { return nullptr; },
                                          [](void*) {});
  chain_without_memory.reset();
  EXPECT_EQ(chain_without_memory.node_count(), 0);
  EXPECT_FALSE(append_fill(chain_without_memory, numbered_fill(0)));
  EXPECT_TRUE(chain_without_memory.is_recording());
  EXPECT_FALSE(chain_without_memory.has_overflowed());
  EXPECT_EQ(fetch_once(chain_without_memory).count, 0u);
}

TEST_F(RecordChainTest, SetLargerThanANodeIsDroppedWithoutTouchingTheChain) {
  append_fills(0, 1);
  std::vector<uint8_t> too_big(RecordChain::node_capacity + 2, 0);
  EXPECT_FALSE(chain.append_record(too_big.data(), too_big.size(), true));
  EXPECT_EQ(chain.node_count(), 1);
  EXPECT_FALSE(chain.has_overflowed());
  EXPECT_EQ(fetch_once(chain).count, 1u);
}

TEST_F(RecordChainTest, ShortBufferGetsWholeRecordsAndTheRestWaits) {
  append_fills(0, 3);
  Fetched first = fetch_once(chain, OSM_RETURN_HEADER_BYTES + 2 * sizeof(OSM_FILL_MSG) + 10);
  EXPECT_EQ(first.count, 2u);
  EXPECT_EQ(first.bytes, 2 * sizeof(OSM_FILL_MSG));
  EXPECT_EQ(first.more, 1u);
  EXPECT_TRUE(chain.has_waiting_records());

  Fetched rest = fetch_once(chain);
  ASSERT_EQ(rest.records.size(), 1u);
  EXPECT_EQ(rest.count, 1u);
  EXPECT_EQ(number_of(rest.records[0]), 2);
  EXPECT_EQ(rest.more, 0u);
}

TEST_F(RecordChainTest, BufferWithoutRoomForTheHeaderGetsNothing) {
  append_fills(0, 1);
  std::vector<uint8_t> buffer(OSM_RETURN_HEADER_BYTES - 1, 0xA5);
  EXPECT_FALSE(chain.fetch(buffer.data(), buffer.size()));
  EXPECT_EQ(buffer, std::vector<uint8_t>(OSM_RETURN_HEADER_BYTES - 1, 0xA5));
  EXPECT_FALSE(chain.fetch(nullptr, sizeof(osm_return)));
  EXPECT_EQ(fetch_once(chain).count, 1u) << "the record still waits";
}

TEST_F(RecordChainTest, FetchWritesNothingPastTheRecordsItHandsOut) {
  append_fills(0, 1);
  std::vector<uint8_t> buffer(sizeof(osm_return), 0xA5);
  ASSERT_TRUE(chain.fetch(buffer.data(), buffer.size()));
  size_t end = OSM_RETURN_HEADER_BYTES + sizeof(OSM_FILL_MSG);
  for (size_t i = end; i < end + 64; ++i) ASSERT_EQ(buffer[i], 0xA5) << "byte " << i;
}

TEST_F(RecordChainTest, WaitingRecordsAreThoseOfTheOldestNode) {
  EXPECT_FALSE(chain.has_waiting_records()) << "a node without records holds nothing";
  append_fills(0, 1);
  EXPECT_TRUE(chain.has_waiting_records());
  fetch_once(chain);
  EXPECT_FALSE(chain.has_waiting_records());
}

// The arrival event is set when records begin to wait, and only then: a later append to a chain
// that still holds unread records, a dropped record and a fetch leave it as it is.
TEST_F(RecordChainTest, TheArrivalEventIsSetWhenRecordsBeginToWait) {
  HANDLE arrival = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(nullptr, arrival);
  chain.set_arrival_event(arrival);
  auto is_set = [&] { return WaitForSingleObject(arrival, 0) == WAIT_OBJECT_0; };

  append_fills(0, 1);
  EXPECT_TRUE(is_set()) << "the first record of an empty chain";
  ResetEvent(arrival);
  append_fills(1, 2);
  EXPECT_FALSE(is_set()) << "records were waiting already";
  fetch_once(chain);
  EXPECT_FALSE(is_set()) << "a fetch";
  chain.set_recording(false);
  EXPECT_FALSE(append_fill(chain, numbered_fill(3)));
  EXPECT_FALSE(is_set()) << "a dropped record";
  chain.set_recording(true);
  append_fills(4, 1);
  EXPECT_TRUE(is_set()) << "the first record after the chain was emptied";

  chain.set_arrival_event(nullptr);
  ResetEvent(arrival);
  fetch_once(chain);
  append_fills(5, 1);
  EXPECT_FALSE(is_set()) << "no event set";
  CloseHandle(arrival);
}

TEST_F(RecordChainTest, ResetDiscardsRecordsAndOverflowAndTurnsRecordingOn) {
  fill_nodes(RecordChain::max_nodes);
  EXPECT_FALSE(append_fill(chain, numbered_fill(0)));
  chain.set_recording(false);

  chain.reset();
  EXPECT_FALSE(chain.has_overflowed());
  EXPECT_TRUE(chain.is_recording());
  EXPECT_EQ(chain.node_count(), 1);
  EXPECT_FALSE(chain.has_waiting_records());
  append_fills(7, 1);
  Fetched fetched = fetch_once(chain);
  ASSERT_EQ(fetched.records.size(), 1u);
  EXPECT_EQ(number_of(fetched.records[0]), 7);
  EXPECT_EQ(fetched.more, 0u);
}

// Threads that draw at once while another fetches: every record arrives once, in each
// thread's own order.
struct DrawingThread {
  RecordChain* chain;
  int thread_number;
  int records;
};

DWORD draw_numbered_fills(LPVOID parameter) {
  auto* drawing = static_cast<DrawingThread*>(parameter);
  for (int i = 0; i < drawing->records; ++i) {
    FillFields fill{static_cast<uint32_t>(drawing->thread_number), static_cast<int16_t>(i), 0, 1,
                    1, 0};
    if (!append_fill(*drawing->chain, fill)) return 1;
  }
  return 0;
}

TEST_F(RecordChainTest, ThreadsAppendingWhileAnotherFetchesLoseNothing) {
  constexpr int thread_count = 4;
  constexpr int records_each = 3000;
  DrawingThread drawing[thread_count];
  HANDLE threads[thread_count];
  for (int t = 0; t < thread_count; ++t) {
    drawing[t] = {&chain, t, records_each};
    threads[t] = CreateThread(nullptr, 0, draw_numbered_fills, &drawing[t], 0, nullptr);
    ASSERT_NE(threads[t], nullptr);
  }
  std::vector<int> next(thread_count, 0);
  std::vector<uint8_t> buffer(sizeof(osm_return));
  int received = 0;
  bool in_order = true;
  for (int round = 0; received < thread_count * records_each && round < 1000000; ++round) {
    for (const FetchedRecord& record : fetch_into(chain, buffer).records) {
      uint32_t thread_number = dword_at(record, 4);
      ASSERT_LT(thread_number, static_cast<uint32_t>(thread_count));
      in_order = in_order && number_of(record) == next[thread_number];
      ++next[thread_number];
      ++received;
    }
  }
  ASSERT_EQ(WaitForMultipleObjects(thread_count, threads, TRUE, 60000), WAIT_OBJECT_0);
  for (HANDLE thread : threads) {
    DWORD exit_code = 1;
    GetExitCodeThread(thread, &exit_code);
    EXPECT_EQ(exit_code, 0u);
    CloseHandle(thread);
  }
  EXPECT_TRUE(in_order);
  EXPECT_EQ(received, thread_count * records_each);
}

}  // namespace
