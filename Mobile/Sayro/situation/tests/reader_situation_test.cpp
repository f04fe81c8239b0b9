// Taking situations from detection: the base of comparison, the pending command, the
// operations that speak the change, and the references the reader holds on situations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/internal/clock.h"
#include "reader_state.h"
#include "reader_situation.h"
#include "focus_stage_links.h"
#include "reader_links.h"
#include "test_situations.h"

namespace {

struct OperationRun {
  DWORD operation;
  DWORD context;
  int suppress_repeat;
  int refresh_list;
};
std::vector<OperationRun> runs;

void record_operation(DWORD operation, DWORD context, DWORD, int suppress_repeat,
                      int refresh_list) {
  runs.push_back({operation, context, suppress_repeat, refresh_list});
}

READER_COMMAND_LINKS recording_links() {
  READER_COMMAND_LINKS links = {};
  links.run_operation_and_speak = record_operation;
  return links;
}

TestSituationSpec one_window() {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {ITEM, 0, {0, 20, 240, 40}, u"Anna"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  spec.foci = {{3, {0, 20, 240, 40}, 0, 1}};
  return spec;
}

class ReaderSituations : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    runs.clear();
    situation_counter = pending_command = pending_command_time = repeat_count = 0;
    last_command = 77;
    paused = situation_from_key = 0;
    links = recording_links();
    set_reader_command_links(&links);
  }
  void TearDown() override {
    release_reader_situations();
    EXPECT_EQ(open_situation_count(), 0);
    EXPECT_EQ(destroy_released_test_situations(), 0) << "every situation handed back";
    destroy_all_test_situations();
    set_reader_command_links(nullptr);
    host::clock::use_virtual(false);
  }

  Situation* arrive(DWORD tick, DWORD keys = 0, DWORD code = 0) {
    TestSituationSpec spec = one_window();
    spec.creation_tick = tick;
    spec.key_count = keys;
    spec.key_word = key_word_of(code);
    Situation* situation = build_test_situation(spec).situation;
    take_new_situation(situation);
    return situation;
  }

  READER_COMMAND_LINKS links;
};

// One arrival of a base case: the time since the one before (or an absolute tick), the keys
// it carries, and what the current situation asks for before it arrives.
struct Arrival {
  DWORD delay;
  DWORD key_code = 0;  // with one key when non-zero
  bool keep_current = false;
  DWORD replace_window = 0;
};

struct BaseCase {
  const char* name;
  DWORD first_tick;
  std::vector<Arrival> arrivals;
  int expected_base;  // index of the arrival the last one is compared with; -1 a placeholder
  DWORD expected_last_command;
};

TEST_F(ReaderSituations, TheBaseOfComparisonFollowsKeysTimingKeepFlagAndReplaceWindow) {
  const BaseCase cases[] = {
      {"the first gets a placeholder on its own situation", 1000, {{0}}, -1, 77},
      {"a quick successor replaces the current one", 1000,
       {{0}, {3000}, {100}, {1500}}, 1, 77},
      {"a slow successor shifts the base", 1000, {{0}, {3000}, {100}, {2500}}, 2, 77},
      {"a key always shifts the base and resets the last command", 1000,
       {{0}, {3000}, {100}, {1500, 0x50}}, 2, 0},
      {"a navigation key keeps the last command", 1000,
       {{0}, {3000}, {100}, {1500, 0x6C}}, 2, 77},
      {"key 0x76 keeps the last command", 1000, {{0}, {3000}, {100}, {1500, 0x76}}, 2, 77},
      {"key 0x6F resets it", 1000, {{0}, {3000}, {100}, {1500, 0x6F}}, 2, 0},
      {"the keep flag stops the replacement", 1000,
       {{0}, {3000}, {100}, {1500, 0, true}}, 2, 77},
      {"inside the replace window the current one is replaced", 1000,
       {{0}, {3000}, {100}, {2500, 0, false, 3000}}, 1, 77},
      {"outside the replace window it is kept", 1000,
       {{0}, {3000}, {100}, {2500, 0, false, 2000}}, 2, 77},
      {"a tick count that wrapped still counts as quick", 0xFFFFF000,
       {{0}, {0xC00}, {0x100}, {0x500}}, 1, 77},
  };
  for (const BaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::vector<Situation*> arrived;
    DWORD tick = c.first_tick;
    for (const Arrival& a : c.arrivals) {
      tick += a.delay;
      if (current_situation != nullptr) {
        current_situation->keep = a.keep_current;
        current_situation->replace_window = a.replace_window;
      }
      arrived.push_back(arrive(tick, a.key_code != 0 ? 1 : 0, a.key_code));
    }
    ASSERT_NE(current_situation, nullptr);
    EXPECT_EQ(current_situation->situation, arrived.back());
    ReaderSituation* base = current_situation->previous;
    ASSERT_EQ(base, previous_situation);
    if (c.expected_base < 0) {
      EXPECT_EQ(base->placeholder, 1u);
      EXPECT_EQ(base->situation, arrived.back());
    } else {
      EXPECT_EQ(base->placeholder, 0u);
      EXPECT_EQ(base->situation, arrived[c.expected_base]);
    }
    EXPECT_EQ(last_command, c.expected_last_command);
    TearDown();
  }
}

TEST_F(ReaderSituations, AReplacedSituationIsHandedBackAtOnce) {
  Situation* first = arrive(1000);
  arrive(4000);
  Situation* replaced = arrive(4100);
  arrive(5600);
  EXPECT_EQ(replaced->reference_count, 0);
  EXPECT_EQ(replaced->deleted, 1u);
  EXPECT_EQ(first->deleted, 1u) << "the base before the shift is released";
}

TEST_F(ReaderSituations, APendingCommandRunsOnlyWithin5000Ms) {
  struct Case {
    DWORD age;
    bool runs;
  };
  for (const Case& c : {Case{4999, true}, Case{5000, false}, Case{60000, false}}) {
    SCOPED_TRACE(c.age);
    SetUp();
    host::clock::advance(100000);
    pending_command = 300;
    pending_command_time = GetTickCount() - c.age;
    repeat_count = 5;
    arrive(GetTickCount());
    EXPECT_EQ(pending_command, 0u) << "cleared in any case";
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().operation == 300, c.runs);
    EXPECT_EQ(runs.back().operation, 90u);
    EXPECT_EQ(last_command, c.runs ? 300u : 77u);
    if (c.runs) EXPECT_EQ(repeat_count, 0u);
    TearDown();
  }
}

TEST_F(ReaderSituations, Key0x5CRunsOperation661BeforeTheFocusChange) {
  arrive(1000);
  runs.clear();
  arrive(5000, 1, 0x5C);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].operation, 661u);
  EXPECT_EQ(runs[1].operation, 90u);
  EXPECT_EQ(situation_from_key, 1);
  runs.clear();
  arrive(9000, 1, 0x5D);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].operation, 90u);
}

TEST_F(ReaderSituations, TheFocusChangeSuppressesRepeatsWhileSituationsFollowQuickly) {
  arrive(1000);
  arrive(1500);  // replaces the first: the counter goes on
  arrive(1700);
  arrive(9000, 1, 0x50);  // a key starts the count again
  ASSERT_EQ(runs.size(), 4u);
  const int expected[] = {0, 1, 1, 0};
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].operation, 90u);
    EXPECT_EQ(runs[i].suppress_repeat, expected[i]);
    EXPECT_EQ(runs[i].refresh_list, 1);
  }
}

TEST_F(ReaderSituations, WhilePausedASituationIsHandedBackUnread) {
  arrive(1000);
  ReaderSituation* before = current_situation;
  paused = 1;
  runs.clear();
  Situation* dropped = arrive(5000);
  EXPECT_EQ(current_situation, before);
  EXPECT_EQ(dropped->deleted, 1u);
  EXPECT_TRUE(runs.empty());
  Situation* keyed = arrive(9000, 1, 0x50);
  EXPECT_EQ(paused, 0) << "a key ends the pause";
  EXPECT_EQ(current_situation->situation, keyed);
}

TEST_F(ReaderSituations, EachReaderSituationHoldsOneOpenOnItsSituation) {
  DWORD tick = 1000;
  for (int i = 0; i < 100; ++i) {
    SCOPED_TRACE(i);
    tick += i % 3 == 0 ? 2500 : 300;
    arrive(tick, i % 7 == 0 ? 1 : 0, 0x50);
    ReaderSituation* current = current_situation;
    ReaderSituation* base = previous_situation;
    ASSERT_NE(current, nullptr);
    ASSERT_NE(base, nullptr);
    long expected_current = base->situation == current->situation ? 2 : 1;
    EXPECT_EQ(current->situation->reference_count, expected_current);
    EXPECT_EQ(base->reference_count, 1);
    EXPECT_EQ(current->reference_count, 1);
    EXPECT_LE(open_situation_count(), 2);
    destroy_released_test_situations();
  }
  release_reader_situations();
  EXPECT_EQ(open_situation_count(), 0);
  EXPECT_EQ(destroy_released_test_situations(), 0);
}

TEST_F(ReaderSituations, MakingTheSameSituationAgainShiftsTheBase) {
  Situation* only = arrive(1000);
  ReaderSituation* first = current_situation;
  install_situation(nullptr);
  EXPECT_EQ(previous_situation, first);
  EXPECT_EQ(current_situation->situation, only);
  EXPECT_EQ(current_situation->fresh, 0u);
  EXPECT_EQ(only->reference_count, 2);
  arrive(1500);  // not fresh: the base shifts though it came quickly
  EXPECT_EQ(previous_situation->situation, only);
  EXPECT_EQ(previous_situation->fresh, 0u);
}

}  // namespace
