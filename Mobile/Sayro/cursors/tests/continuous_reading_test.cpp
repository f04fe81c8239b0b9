// Continuous reading: the queue of spoken word regions and the document view's scrolling
// while it reads (steps measured and counted off, pages that never arrive, a leave deferred
// while a step is awaited, a leave that scrolls back first).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "area.h"
#include "area_extra.h"
#include "continuous_reading.h"
#include "action_executor.h"
#include "document_focus.h"
#include "focus_announcement.h"
#include "focus_stage_links.h"
#include "kernel/internal/clock.h"
#include "link_records.h"
#include "reader_links.h"
#include "reader_situation.h"
#include "reader_state.h"
#include "speech_server_link.h"
#include "test_situations.h"
#include "text_line_fixture.h"
#include "text_runs.h"

namespace {

DWORD reached_mark = 0;
bool index_fails = false;
bool synthesiser_speaking = true;

DWORD fake_index(DWORD, DWORD* last, DWORD* speaking) {
  *last = reached_mark;
  *speaking = synthesiser_speaking ? 1 : 0;
  return index_fails ? 1 : 0;
}
DWORD fake_mute(DWORD) { return 0; }

class ReadingQueue : public testing::Test {
 protected:
  void SetUp() override {
    zym_calls.index = fake_index;
    zym_calls.mute = fake_mute;
    speech_link = SpeechLinkState{};
    speech_link.handle = 9;
    reached_mark = 0;
    index_fails = false;
    synthesiser_speaking = true;
  }
  void TearDown() override {
    delete_word_regions(&rs);
    reset_zym_calls();
    speech_link = SpeechLinkState{};
  }
  SpokenWordRegion* add_region(DWORD mark, DWORD flags, RECT where = {0, 0, 10, 10}) {
    auto* r = new SpokenWordRegion(word_regions(&rs));
    r->index_mark = mark;
    r->flags = flags;
    copy_loc(&r->loc, &where);
    return r;
  }
  std::vector<DWORD> marks_left() {
    std::vector<DWORD> out;
    for (List3* e = word_regions(&rs)->first; e != nullptr; e = e->next)
      out.push_back(static_cast<SpokenWordRegion*>(e)->index_mark);
    return out;
  }
  ReaderSituation rs{nullptr, 1};
};

TEST_F(ReadingQueue, MarksAreOrderedAcrossBit28) {
  struct Case {
    DWORD a, b;
    bool before;
  } cases[] = {
      {1, 2, true},
      {2, 1, false},
      {5, 5, false},
      {0x1FFFFFFF, 0x00000003, true},   // bit 28 differs: the larger comes first
      {0x00000003, 0x1FFFFFFF, false},
      {0x10000001, 0x10000002, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.a << " " << c.b);
    EXPECT_EQ(mark_before(c.a, c.b), c.before);
  }
}

TEST_F(ReadingQueue, ReachedMarksDropTheRegionsSpokenUpToAHeldOne) {
  struct Case {
    const char* what;
    DWORD reached;
    bool fails;
    DWORD fallback;
    int want_result, want_done;
    DWORD want_reached;
    std::vector<DWORD> want_left;
  } cases[] = {
      {"before the reached mark", 11, false, 0, 1, 0, 11, {11, 12, 13, 14}},
      {"older than every region", 9, false, 0, 0, 0, 9, {10, 11, 12, 13, 14}},
      {"no mark, no fallback", 0, false, 0, 0, 1, 0, {10, 11, 12, 13, 14}},
      {"no mark: the fallback", 0, false, 12, 1, 0, 12, {12, 13, 14}},
      {"a failed call drops up to the held one", 0, true, 3, 1, 0, 3, {13, 14}},
      {"a failed call without fallback drops nothing", 0, true, 0, 0, 1, 0, {10, 11, 12, 13, 14}},
      {"the held region stops the drop", 20, false, 0, 1, 0, 20, {13, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    delete_word_regions(&rs);
    for (DWORD m : {10u, 11u, 12u}) add_region(m, 0);
    add_region(13, WORD_REGION_SET);
    add_region(14, 0);
    reached_mark = c.reached;
    index_fails = c.fails;
    int done = -1;
    DWORD reached = 99;
    EXPECT_EQ(drop_reached_marks(&rs, &done, &reached, c.fallback), c.want_result);
    EXPECT_EQ(done, c.want_done);
    EXPECT_EQ(reached, c.want_reached);
    EXPECT_EQ(marks_left(), c.want_left);
  }
}

TEST_F(ReadingQueue, ChunksCountUpToTheLastChunkEnd) {
  add_region(1, 0);
  add_region(2, WORD_REGION_ORDINARY_END);
  add_region(3, WORD_REGION_ORDINARY_END);
  add_region(4, 0);  // after the last end: not counted
  long regions = -1;
  long chunks = -1;
  count_queued_chunks(&rs, &regions, &chunks);
  EXPECT_EQ(regions, 3);
  EXPECT_EQ(chunks, 2);
}

TEST_F(ReadingQueue, ReleasesClearTheirBitFromTheNewestBackWhileSet) {
  SpokenWordRegion* a = add_region(1, WORD_REGION_SET | WORD_REGION_TEXT_RUNS);
  SpokenWordRegion* b = add_region(2, WORD_REGION_TEXT_RUNS);
  SpokenWordRegion* c = add_region(3, WORD_REGION_SET | WORD_REGION_TEXT_RUNS);
  release_held_regions(&rs);
  EXPECT_EQ(c->flags & WORD_REGION_SET, 0u);
  EXPECT_EQ(a->flags & WORD_REGION_SET, WORD_REGION_SET);  // b stopped the walk
  EXPECT_EQ(release_text_regions(&rs), 1);
  EXPECT_EQ(a->flags & WORD_REGION_TEXT_RUNS, 0u);
  EXPECT_EQ(b->flags & WORD_REGION_TEXT_RUNS, 0u);
  EXPECT_EQ(release_text_regions(&rs), 0);
}

TEST_F(ReadingQueue, QueueIsFullOnceTwoChunksAndALimitIsPassed) {
  struct Case {
    int chunks, regions_per_chunk, mark_reached;
    bool full;
  } cases[] = {
      {1, 30, 0, false},  // fewer than two chunks: never full
      {2, 10, 0, false},
      {2, 11, 0, true},   // 22 regions
      {5, 1, 0, false},
      {6, 1, 0, true},    // more than 5 chunks
      {3, 1, 1, true},    // a mark reached: more than 2 chunks
      {2, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chunks << " chunks of " << c.regions_per_chunk);
    delete_word_regions(&rs);
    for (int i = 0; i < c.chunks; ++i)
      for (int j = 0; j < c.regions_per_chunk; ++j)
        add_region(1, j + 1 == c.regions_per_chunk ? WORD_REGION_ORDINARY_END : 0);
    EXPECT_EQ(queue_is_full(&rs, c.mark_reached), c.full);
  }
}

TEST_F(ReadingQueue, ANewSituationTakesTheQueueShiftedByTheScrollOfTheView) {
  TextLineTree tree;
  Area* old_view = tree.area(DOCUMENT, {0, 0, 240, 300});
  Area* new_view = tree.area(DOCUMENT, {0, 0, 240, 300});
  old_view->extra_pos(0, 0);
  new_view->extra_pos(30, 0);  // the page moved 30 pixels (first word) since
  old_view->flags |= AREA_FLAG_SCROLLED;
  new_view->flags |= AREA_FLAG_SCROLLED;
  ReaderSituation later{nullptr, 1};
  rs.continuous_cursor = new DocumentFocus(old_view, 0, &rs.reading_cursors, nullptr);
  later.continuous_cursor = new DocumentFocus(new_view, 0, &later.reading_cursors, nullptr);
  rs.rectangle = {0, 0, 240, 300};
  rs.carried_word = 1;
  auto* line = new SpokenLineRegion(line_regions(&rs));
  RECT line_box = {0, 100, 200, 110};
  copy_loc(&line->loc, &line_box);
  SpokenWordRegion* word = add_region(41, WORD_REGION_ORDINARY_END, {0, 100, 40, 110});
  word->line = line;
  word->stretch_start = 3;
  line->use_count = 1;
  new SpokenWordRegion(word_regions(&later));  // a region of the new situation's own goes
  carry_reading_regions(&later, &rs);
  auto* copied = static_cast<SpokenWordRegion*>(word_regions(&later)->first);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->next, nullptr);
  EXPECT_EQ(copied->index_mark, 41u);
  EXPECT_EQ(copied->stretch_start, 3);
  EXPECT_EQ(copied->flags, static_cast<DWORD>(WORD_REGION_ORDINARY_END));
  EXPECT_EQ(copied->loc.rectangle.top, 70);  // moved up with the page
  ASSERT_NE(copied->line, nullptr);
  EXPECT_NE(copied->line, line);
  EXPECT_EQ(copied->line->loc.rectangle.top, 70);
  EXPECT_EQ(copied->line->use_count, 1u);
  EXPECT_EQ(later.rectangle.bottom, 300);
  EXPECT_EQ(later.carried_word, 1u);
  delete_word_regions(&later);
  delete later.continuous_cursor;
  delete rs.continuous_cursor;
  rs.continuous_cursor = nullptr;
}

// ---- Starting, finishing and the timer ----

class ReadingStart : public ReadingQueue {
 protected:
  void SetUp() override {
    ReadingQueue::SetUp();
    continuous_reading = {};
    current_situation = &rs;
    CONTINUOUS_READING_LINKS links = {};
    links.set_timer = fake_set_timer;
    links.kill_timer = fake_kill_timer;
    set_continuous_reading_links(&links);
    timers.clear();
  }
  void TearDown() override {
    set_continuous_reading_links(nullptr);
    current_situation = nullptr;
    continuous_reading = {};
    ReadingQueue::TearDown();
  }
  static UINT_PTR fake_set_timer(UINT_PTR id, UINT period) {
    timers.push_back({id, period});
    return id;
  }
  static void fake_kill_timer(UINT_PTR id) { timers.push_back({id, 0}); }
  static inline std::vector<std::pair<UINT_PTR, UINT>> timers;
};

TEST_F(ReadingStart, NothingStartsWithoutIndexMarksOrWhileSpeechIsOnButIdle) {
  struct Case {
    const char* what;
    DWORD capabilities;
    bool speech_on, idle;
  } cases[] = {
      {"the synthesiser reports no index marks", 0, false, true},
      {"speech on but idle", 0xFFFFFFFF, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    speech_link.description.capabilities = c.capabilities;
    speech_link.speech_on = c.speech_on;
    speech_link.idle = c.idle;
    enter_or_leave_virtual_focus(READING_START_CODE);
    EXPECT_EQ(continuous_reading.active, 0);
    EXPECT_EQ(speech_link.speech_on, c.speech_on);
    EXPECT_EQ(rs.mode_flags & MODE_DOCUMENT_READ, 0u);
    EXPECT_TRUE(timers.empty());
  }
}

TEST_F(ReadingStart, SpeechSwitchedOnForTheReadingGoesOffWhenItFinishes) {
  continuous_reading.active = 1;
  continuous_reading.speech_switched_on = 1;
  continuous_reading.leaving = 1;
  speech_link.speech_on = true;
  speech_link.idle = false;
  finish_continuous_reading();
  EXPECT_EQ(continuous_reading.active, 0);
  EXPECT_EQ(continuous_reading.leaving, 0);
  EXPECT_FALSE(speech_link.speech_on);
  EXPECT_TRUE(speech_link.idle);
  EXPECT_EQ(rs.edit_movement, 10u);
  speech_link.speech_on = true;  // speech the user had on stays on
  continuous_reading.active = 1;
  finish_continuous_reading();
  EXPECT_TRUE(speech_link.speech_on);
}

// The magnifier's pointer tracking resumes when a reading finishes, and only then (the start's
// pause and the leave by a key: the magnifier's test on the booted phone).
std::vector<std::string> magnifier_calls;
BOOL note_pause() {
  magnifier_calls.push_back("pause");
  return TRUE;
}
void note_resume() { magnifier_calls.push_back("resume"); }

TEST_F(ReadingStart, TheMagnifierResumesTrackingWhenAReadingFinishes) {
  CONTINUOUS_READING_LINKS links = continuous_reading_links();
  links.magnifier_pause_tracking = note_pause;
  links.magnifier_resume_tracking = note_resume;
  set_continuous_reading_links(&links);
  magnifier_calls.clear();
  finish_continuous_reading();
  EXPECT_TRUE(magnifier_calls.empty()) << "no reading, nothing to resume";
  continuous_reading.active = 1;
  finish_continuous_reading();
  EXPECT_EQ(magnifier_calls, std::vector<std::string>{"resume"});
  EXPECT_EQ(continuous_reading.active, 0);
}

TEST_F(ReadingStart, TheReadingStartsAtTheBeginningOfItsWord) {
  TextLineTree tree;
  Area* doc = tree.area(DOCUMENT, {0, 0, 240, 100});
  Area* line = tree.text(u"one two", 0, 0, doc);
  TextRuns runs;
  runs.build_from_segments(line, doc, 2, nullptr);
  ASSERT_EQ(run_codes(runs), "one two");
  struct Case {
    long index, want;
  } cases[] = {{-3, 0}, {0, 0}, {2, 0}, {4, 4}, {6, 4}, {7, 4}, {99, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(start_of_word(&runs, c.index), c.want);
  }
}

TEST_F(ReadingStart, TimerTenRunsAtFiftyMillisecondsAndRestartsOnRequest) {
  continuous_reading_timer();
  continuous_reading_timer();  // running: no second timer
  continuous_reading.restart_request = 1;
  continuous_reading_timer();
  std::vector<std::pair<UINT_PTR, UINT>> want = {{10, 50}, {10, 50}};
  EXPECT_EQ(timers, want);
  EXPECT_EQ(continuous_reading.restart_request, 0);
  EXPECT_EQ(continuous_reading_timer_step(), 0);  // no reading cursor: nothing to run
  DocumentFocus cursor(nullptr, 0, nullptr, nullptr);
  rs.continuous_cursor = &cursor;
  EXPECT_EQ(continuous_reading_timer_step(), 1);
  EXPECT_EQ(continuous_reading.timer_flag, 1);
  rs.continuous_cursor = nullptr;
}

TEST_F(ReadingStart, AnotherWindowMarksTheWindowChangedSoTheReadingStopsWithoutAKey) {
  set_filled_links(focus_stage_links(), set_focus_stage_links, {fill_continuous_reading_links});
  const FOCUS_STAGE_LINKS& stages = focus_stage_links();
  TextLineTree tree;
  Area* same = tree.area(WINDOW, {0, 0, 240, 320});
  Area* other = tree.area(WINDOW, {0, 0, 240, 320});
  same->window = reinterpret_cast<HWND>(0x100);
  other->window = reinterpret_cast<HWND>(0x200);
  continuous_reading.active = 1;
  continuous_reading.window = same->window;
  EXPECT_EQ(stages.document_read_application(same), 1);
  EXPECT_EQ(stages.document_read_application(other), 0);
  stages.restart_document_read();
  EXPECT_EQ(continuous_reading.window_changed, 1);
  EXPECT_EQ(reader_command_links.continuous_reading_active(), 0);  // no reading cursor here
  set_focus_stage_links(nullptr);
  set_reader_command_links(nullptr);
  set_action_executor_links(nullptr);
}

// ---- The document view ----

std::vector<int> arrow_clicks;  // 1 down, 0 up
Area* clicked_bar = nullptr;
int click_arrow(Area* bar, int down) {
  clicked_bar = bar;
  arrow_clicks.push_back(down);
  return bar != nullptr ? 1 : 0;
}

// A view of three lines with a vertical scroll bar, read continuously from its first line.
class DocumentReading : public ReadingQueue {
 protected:
  void SetUp() override {
    ReadingQueue::SetUp();
    host::clock::use_virtual(true);
    view = tree.area(DOCUMENT, {0, 20, 230, 220});
    bar = tree.area(SCROLL, {226, 20, 230, 220}, view);
    bar->states[static_cast<int>(AREA_STATE::orientation)] = 2;
    rows = {tree.text(u"One", 0, 20, view), tree.text(u"Two", 0, 40, view),
            tree.text(u"Three", 0, 60, view)};
    for (int k : {0, 2}) {  // the rows as objects of the link and the reading order
      view->links[k].first_child = rows[0];
      for (size_t i = 0; i < rows.size(); ++i) {
        AREA_LINK& link = rows[i]->links[k];
        link.line_start = rows[i];
        link.link_flags = 1;
        link.next = i + 1 < rows.size() ? rows[i + 1] : nullptr;
        link.prev = i > 0 ? rows[i - 1] : nullptr;
      }
    }
    view->extra_pos(0, 0);
    old_view = tree.area(DOCUMENT, {0, 20, 230, 220});
    old_view->extra_pos(0, 0);
    before.continuous_cursor = new DocumentFocus(old_view, 0, &before.reading_cursors, nullptr);
    rs.previous = &before;
    cursor = new DocumentFocus(view, 0, &rs.reading_cursors, nullptr);
    rs.continuous_cursor = cursor;
    rs.current_cursor = cursor;
    rs.mode_flags = MODE_DOCUMENT_READ;
    rs.rectangle = view->loc.rectangle;
    current_situation = &rs;
    continuous_reading = {};
    continuous_reading.scroll_method = 1;
    continuous_reading.active = 1;
    cursor->begin();
    CONTINUOUS_READING_LINKS links = {};
    links.click_scroll_arrow = click_arrow;
    set_continuous_reading_links(&links);
    arrow_clicks.clear();
    clicked_bar = nullptr;
  }
  void TearDown() override {
    set_continuous_reading_links(nullptr);
    current_situation = nullptr;
    rs.previous = nullptr;
    rs.continuous_cursor = rs.current_cursor = nullptr;
    delete cursor;
    delete before.continuous_cursor;
    before.continuous_cursor = nullptr;
    continuous_reading = {};
    host::clock::use_virtual(false);
    ReadingQueue::TearDown();
  }
  // A step of the view awaited since now, after `count` steps in all.
  void await_step(long count) {
    continuous_reading.awaited_scrolls = 1;
    continuous_reading.scroll_count = count;
    continuous_reading.last_scroll_tick = GetTickCount();
    continuous_reading.page_scroll_direction = 1;
    continuous_reading.finished = 1;  // nothing more to read in these steps
    continuous_reading.object_pending = 0;
    continuous_reading.end_prompt = 1;
  }
  void page_moved_by(long d) { view->extra->extra_position[0] = old_view->extra->extra_position[0] + d; }
  int reposition() {
    UString u;
    return cursor->reposition(&u);
  }

  TextLineTree tree;
  Area* view = nullptr;
  Area* bar = nullptr;
  Area* old_view = nullptr;
  std::vector<Area*> rows;
  ReaderSituation before{nullptr, 1};
  DocumentFocus* cursor = nullptr;
};

TEST_F(DocumentReading, TheFirstTwoStepsMeasureTheStepTheSecondAsTheMean) {
  await_step(1);
  page_moved_by(120);
  EXPECT_EQ(reposition(), 1);
  EXPECT_EQ(continuous_reading.measured_step, 120);
  EXPECT_EQ(continuous_reading.awaited_scrolls, 0);
  EXPECT_EQ(continuous_reading.page_scroll_direction, 0);
  await_step(2);
  page_moved_by(100);
  reposition();
  EXPECT_EQ(continuous_reading.measured_step, 110);
}

TEST_F(DocumentReading, LaterMovesAreCountedOffUntilAnEighthOfAStepRemains) {
  struct Case {
    long awaited, moved, want_awaited;
  } cases[] = {
      {3, 210, 1},  // 210 - 100 - 100 = 10, at most 12.5 left
      {3, 300, 0},
      {2, 112, 1},  // 12 is within an eighth: one step counted
      {2, 113, 0},  // 13 is more: a second step counted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moved);
    await_step(5);
    continuous_reading.measured_step = 100;
    continuous_reading.awaited_scrolls = c.awaited;
    page_moved_by(c.moved);
    reposition();
    EXPECT_EQ(continuous_reading.awaited_scrolls, c.want_awaited);
    EXPECT_EQ(continuous_reading.measured_step, 100);
  }
}

TEST_F(DocumentReading, APageThatNeverArrivesEndsTheScrolling) {
  await_step(5);
  rs.carried_word = 1;
  host::clock::advance(1501);
  reposition();
  EXPECT_EQ(rs.carried_word, 0u);  // the page-scroll word goes after a quarter of the wait
  EXPECT_EQ(continuous_reading.awaited_scrolls, 1);
  EXPECT_EQ(continuous_reading.no_more_scrolling, 0);
  host::clock::advance(4500);
  reposition();
  EXPECT_EQ(continuous_reading.awaited_scrolls, 0);
  EXPECT_EQ(continuous_reading.no_more_scrolling, 1);
  EXPECT_EQ(continuous_reading.page_scroll_direction, 0);
}

TEST_F(DocumentReading, AViewWithoutPageOperationOrChangeOfFocusWaits) {
  await_step(5);
  continuous_reading.scrolled_by_operation = 1;
  reposition();  // no chosen focus in either situation: the same focus, the wait goes on
  EXPECT_EQ(continuous_reading.awaited_scrolls, 1);
  EXPECT_EQ(continuous_reading.no_more_scrolling, 0);
}

TEST_F(DocumentReading, AScopeWithNothingReadableEndsTheScrollingAtOnce) {
  view->links[2].first_child = nullptr;
  for (Area* row : rows) row->flags |= AREA_FLAG_NOT_READABLE;
  continuous_reading.finished = 1;
  reposition();
  EXPECT_EQ(continuous_reading.no_more_scrolling, 1);
}

TEST_F(DocumentReading, ALeaveWhileAStepIsAwaitedIsDeferredUntilThePageArrives) {
  await_step(5);
  EXPECT_EQ(cursor->leave(1, 1, 7), 0);
  EXPECT_EQ(continuous_reading.deferred_leave_code, 7u);
  EXPECT_EQ(reposition(), 1);  // still awaited: nothing more
  EXPECT_EQ(continuous_reading.leave_code, 0u);
  EXPECT_EQ(rs.mode_flags & MODE_DOCUMENT_READ, MODE_DOCUMENT_READ);
}

TEST_F(DocumentReading, ALeaveWhoseTextScrolledOutAboveScrollsBackOnePage) {
  add_region(5, 0, {0, 0, 30, 10});  // spoken text above the view's top (20)
  reached_mark = 0;
  EXPECT_EQ(cursor->leave(1, 1, 7), 0);
  EXPECT_EQ(continuous_reading.leave_code, 7u);
  reposition();  // the leave is refused again: one page up by the scroll bar's up arrow
  EXPECT_EQ(arrow_clicks, std::vector<int>{0});
  EXPECT_EQ(clicked_bar, bar);
  EXPECT_EQ(continuous_reading.page_scroll_direction, -1);
  EXPECT_EQ(continuous_reading.awaited_scrolls, 1);
  EXPECT_EQ(rs.carried_word, 1u);
}

TEST_F(DocumentReading, ALeaveThatCannotScrollBackEndsAtThePresentPlace) {
  add_region(5, 0, {0, 0, 30, 10});
  continuous_reading.scroll_method = 2;  // the view cannot be scrolled by the reading
  EXPECT_EQ(cursor->leave(1, 1, 7), 0);
  reposition();
  EXPECT_TRUE(arrow_clicks.empty());
  EXPECT_EQ(word_regions(&rs)->first, nullptr);
  EXPECT_EQ(continuous_reading.awaited_scrolls, 0);
}

TEST_F(DocumentReading, ALeaveTakesThePlaceOfTheTextBeingSpoken) {
  SpokenWordRegion* spoken = add_region(5, 0, {0, 40, 24, 50});  // "Two"
  spoken->stretch_start = 2;
  spoken->first_index = 0;
  continuous_reading.no_more_scrolling = 1;
  EXPECT_EQ(cursor->leave(1, 1, 7), 1);
  EXPECT_EQ(cursor->current, rows[1]);
  EXPECT_EQ(cursor->offset, 2);
  EXPECT_EQ(cursor->position_valid, 1u);
}

TEST_F(DocumentReading, TheLastVisibleObjectEndsTheScrollingOnlyWhenItIsNearTheTop) {
  // The last readable object waits to be read; a step that measured a whole page must not make
  // every last object count as near the top.
  struct Case {
    size_t last;  // the last readable row
    long step;    // the measured step (0: none yet)
    bool scrolls;
  } cases[] = {
      {2, 0, true},     // 40 pixels below the top; two rows of 10 pixels are 20
      {2, 180, true},   // a page-sized step counts as the row's height
      {2, 15, true},
      {0, 180, false},  // the top row is the last one: the view cannot scroll on
      {0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.last << " step " << c.step);
    for (size_t i = 0; i < rows.size(); ++i)
      rows[i]->flags = i > c.last ? rows[i]->flags | AREA_FLAG_NOT_READABLE
                                  : rows[i]->flags & ~AREA_FLAG_NOT_READABLE;
    continuous_reading = {};
    continuous_reading.scroll_method = 1;
    continuous_reading.active = 1;
    cursor->begin();
    continuous_reading.measured_step = c.step;
    continuous_reading.scroll_count = c.step != 0 ? 3 : 0;
    cursor->current = rows[c.last];
    arrow_clicks.clear();
    reposition();
    EXPECT_EQ(arrow_clicks, c.scrolls ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_EQ(continuous_reading.no_more_scrolling, c.scrolls ? 0 : 1);
  }
}

TEST_F(DocumentReading, AListThatShowsItsLastRowEndsTheReadingThereWithoutAPageStep) {
  // The last row (Three, 60 to 70) read in a list: with no scroll bar beside the list, or room
  // for another row under the last one, the list has nothing below; a page step would only move
  // its selection. A document view, or a list filled to its bottom with a bar, steps on.
  struct Case {
    const char* name;
    AREA_TYPE type;
    bool with_bar;
    long bottom;  // the scope's bottom edge
    bool scrolls;
  } cases[] = {
      {"list without a bar, filled", LISTBOX, false, 72, false},
      {"list with a bar, filled", LISTBOX, true, 72, true},
      {"list with a bar, room for a row", LISTBOX, true, 80, false},
      {"list view without a bar", LISTVIEW, false, 220, false},
      {"tree without a bar", TREE, false, 220, false},
      {"document with a bar, room for a row", DOCUMENT, true, 220, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->type = c.type;
    view->loc.rectangle.bottom = c.bottom;
    bar->loc.rectangle.bottom = c.bottom;
    bar->states[static_cast<int>(AREA_STATE::orientation)] = c.with_bar ? 2 : 1;
    continuous_reading = {};
    continuous_reading.scroll_method = 1;
    continuous_reading.active = 1;
    cursor->begin();
    cursor->current = rows[2];
    arrow_clicks.clear();
    reposition();
    EXPECT_EQ(arrow_clicks, c.scrolls ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_EQ(continuous_reading.no_more_scrolling, c.scrolls ? 0 : 1);
    EXPECT_EQ(continuous_reading.awaited_scrolls, c.scrolls ? 1 : 0);
    EXPECT_EQ(continuous_reading.finished, c.scrolls ? 0 : 1);  // the end of the list is queued
    EXPECT_EQ(continuous_reading.object_pending, c.scrolls ? 1 : 0);
  }
}

// The situations of a leave that completes while the reading follows the speech: following
// the physical focus installs another situation, whose pending key is the one to echo.
ReaderSituation* installed_by_follow = nullptr;
int follow_installs(DWORD, int) {
  current_situation = installed_by_follow;
  return 0;
}
std::vector<DWORD> keys_spoken;
void note_key(UString*, DWORD key_word, DWORD) { keys_spoken.push_back(key_word); }

TEST_F(DocumentReading, ALeaveCompletedWhileFollowingTheSpeechSpeaksTheSituationItInstalled) {
  // The stages are redone on both situations: each needs a detected situation to read.
  BuiltSituation detected = build_test_situation({{{APPLICATION, NO_AREA, {0, 0, 240, 320}}}, {}, 0});
  rs.situation = detected.situation;
  ReaderSituation earlier{nullptr, 1};
  earlier.key_record.count = 1;
  earlier.key_record.key = 0x2A80;  // the key that ended the reading, pending in the new one
  ReaderSituation installed{detected.situation, 1};
  installed.previous = &earlier;
  installed_by_follow = &installed;
  CONTINUOUS_READING_LINKS links = continuous_reading_links();
  links.follow_physical_focus = follow_installs;
  set_continuous_reading_links(&links);
  FOCUS_CHANGE_LINKS announcing = {};
  announcing.speak_key = note_key;
  set_focus_change_links(&announcing);
  int display_was = display_on;
  display_on = 1;
  keys_spoken.clear();

  continuous_reading.leave_code = 7;  // a key's leave under way, no step awaited
  reposition();
  EXPECT_EQ(current_situation, &installed);
  EXPECT_EQ(rs.mode_flags & MODE_DOCUMENT_READ, 0u);
  EXPECT_EQ(continuous_reading.active, 0);
  EXPECT_EQ(keys_spoken, std::vector<DWORD>{0x2A80});

  display_on = display_was;
  set_focus_change_links(nullptr);
  installed_by_follow = nullptr;
  current_situation = &rs;
  rs.situation = nullptr;
  installed.situation = nullptr;
  destroy_all_test_situations();
}

// Once the end of the text is queued and the synthesiser has said all of it, the reading ends
// without a key, as when speech goes idle, so that the next key acts again. Before the end, even
// between two chunks, and while the end is still spoken, it goes on.
TEST_F(DocumentReading, TheEndOfTheTextOnceSaidEndsTheReadingWithoutAKey) {
  BuiltSituation detected = build_test_situation({{{APPLICATION, NO_AREA, {0, 0, 240, 320}}}, {}, 0});
  rs.situation = detected.situation;
  struct Case {
    const char* what;
    int finished;
    bool speaking;
    int ends;
  } const cases[] = {
      {"the text goes on, spoken", 0, true, 0},
      {"the text goes on, between two chunks", 0, false, 0},
      {"the end queued, still spoken", 1, true, 0},
      {"the end said", 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    continuous_reading.finished = c.finished;
    synthesiser_speaking = c.speaking;
    speech_link.idle = false;
    speech_link.halted = false;  // speech was started
    EXPECT_EQ(stop_continuous_reading(), c.ends);
    EXPECT_EQ(rs.mode_flags & MODE_DOCUMENT_READ, c.ends ? 0u : static_cast<DWORD>(MODE_DOCUMENT_READ));
    EXPECT_EQ(continuous_reading.active, c.ends ? 0 : 1);
    EXPECT_EQ(rs.continuous_cursor, c.ends ? nullptr : cursor);
  }
  cursor = nullptr;  // the leave deleted it
  rs.situation = nullptr;
  destroy_all_test_situations();
}

TEST_F(DocumentReading, ReadableObjectsSkipTheUnreadable) {
  rows[1]->flags |= AREA_FLAG_NOT_READABLE;
  EXPECT_EQ(next_readable_object(rows[0], view), rows[2]);
  EXPECT_EQ(prev_readable_object(rows[2], view), rows[0]);
  EXPECT_EQ(next_readable_object(rows[2], view), nullptr);
}

}  // namespace

// The viewer's page and the message editor's draft read on the simulated phone, a key's stop and
// the stop by another window: tools/install_data/tests/document_reading_end_to_end_test.cpp; the
// viewer paged to its last page: tools/install_data/tests/viewer_paging_end_to_end_test.cpp.
