// Continuous reading in a control reader: the start of a reading on the edit reader, and a
// leave that puts the control's caret where the synthesiser had got to.
#include <gtest/gtest.h>

#include "continuous_reading.h"
#include "control_reader_fixture.h"
#include "edit_reader.h"
#include "reader_situation.h"
#include "text_runs.h"

namespace control_reader_test {
namespace {

class ControlReading : public ControlReaderTest {
 protected:
  void SetUp() override {
    ControlReaderTest::SetUp();
    continuous_reading = {};
    current_situation = &rs;
  }
  void TearDown() override {
    delete_word_regions(&rs);
    current_situation = nullptr;
    continuous_reading = {};
    ControlReaderTest::TearDown();
  }
  ReaderSituation rs{nullptr, 1};
};

TEST_F(ControlReading, BeginMarksTheCursorMovedAndReadsTheCurrentLineFirst) {
  BuiltSituation built = edit_situation(u"one\r\ntwo\r\nthree", 0, 0);
  EditReader* reader = make_reader(built.areas[1], 0);
  continuous_reading.chunk_counter = 4;
  continuous_reading.window_changed = 1;
  reader->begin();
  EXPECT_EQ(reader->creation & (VC_READING | VC_MOVED), VC_READING | VC_MOVED);
  EXPECT_EQ(continuous_reading.first_step, 1);
  EXPECT_EQ(continuous_reading.chunk_counter, 0);
  EXPECT_EQ(continuous_reading.window_changed, 0);
  EXPECT_EQ(reader->snapshots.first, nullptr);
  delete_cursors();
}

TEST_F(ControlReading, ALeaveMovesTheCaretToTheReachedLineAndDropsTheMarks) {
  BuiltSituation built = edit_situation(u"one\r\ntwo\r\nthree", 0, 0);
  EditReader* reader = make_reader(built.areas[1], 0);
  ASSERT_EQ(reader->navigate(nullptr, 2), 2);  // "two": what the synthesiser is speaking
  VirtualFocus* reached = reader->copy_for_situation(reader->area, nullptr, nullptr, nullptr, 0);
  ASSERT_NE(reached, nullptr);
  new ReadingMark(reached, 7, &reader->snapshots);
  ASSERT_EQ(reader->navigate(nullptr, 2), 2);  // the reading queued "three" since
  auto* spoken = new SpokenWordRegion(word_regions(&rs));
  spoken->index_mark = 7;
  spoken->stretch_start = 1;  // the "w" of "two"
  EXPECT_EQ(reader->leave(1, 1, 7), 1);
  EXPECT_EQ(fake.start, 6u);  // line "two" starts at 5
  EXPECT_EQ(fake.end, 6u);
  EXPECT_EQ(reader->snapshots.first, nullptr);
  EXPECT_EQ(reader->creation & VC_READING, 0u);
  EXPECT_EQ(continuous_reading.started_at_caret, 1);
  delete_cursors();
}

TEST_F(ControlReading, ALeaveWithoutApplyingLeavesTheCaret) {
  BuiltSituation built = edit_situation(u"one\r\ntwo", 0, 0);
  EditReader* reader = make_reader(built.areas[1], 0);
  reader->navigate(nullptr, 2);
  new ReadingMark(reader->copy_for_situation(reader->area, nullptr, nullptr, nullptr, 0), 3,
                  &reader->snapshots);
  EXPECT_EQ(reader->leave(0, 1, LEAVE_WITHOUT_APPLYING), 1);
  EXPECT_EQ(fake.start, 0u);
  EXPECT_EQ(reader->snapshots.first, nullptr);
  delete_cursors();
}

}  // namespace
}  // namespace control_reader_test
