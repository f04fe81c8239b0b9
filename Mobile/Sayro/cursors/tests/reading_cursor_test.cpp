// Reading cursors: creation flags, the making and choosing of a situation's cursors, the
// registry of kept control readers, movements inside a line, the arrow keys of a control and
// synthetic pointer events.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "area.h"
#include "detect_filter.h"
#include "focus_analysis.h"
#include "focus_stage_links.h"
#include "host/input_log.h"
#include "host/system_metrics.h"
#include "link_records.h"
#include "reader_contract.h"
#include "option_links.h"
#include "options.h"
#include "output_map_fixture.h"
#include "reader_links.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "reading_cursor.h"
#include "test_situations.h"
#include "text_line_fixture.h"
#include "text_runs.h"
#include "wininfo.h"

namespace {

// The reading cursors' entries as the program wires them.
void wire_reading_cursors() {
  set_filled_links(focus_stage_links(), set_focus_stage_links, {fill_reading_cursor_links});
  set_filled_links(reader_situation_links, set_reader_situation_links, {fill_reading_cursor_links});
  set_filled_links(option_links(), set_option_links, {fill_reading_cursor_links});
}

// A cursor class of the test: its compare type is given.
class TestCursor : public VirtualFocus {
 public:
  TestCursor(Area* area, DWORD flags, LIST3* list, DWORD type, VirtualFocus* previous = nullptr)
      : VirtualFocus(11, area, flags, list, previous), type(type) {}
  DWORD CompareType() override { return type; }
  DWORD type;
};

VirtualFocus* made_document(ReaderSituation* rs, Area* area, DWORD flags) {
  return new TestCursor(area, flags, &rs->reading_cursors, 6);
}
DWORD attached_kind = 0;
VirtualFocus* attached(ReaderSituation* rs, Area* area, DWORD kind, DWORD flags) {
  attached_kind = kind;
  return new TestCursor(area, flags, &rs->reading_cursors, 101);
}

class ReadingCursors : public testing::Test {
 protected:
  void SetUp() override {
    READING_CURSOR_MAKERS makers = {made_document, attached};
    set_reading_cursor_makers(&makers);
    attached_kind = 0;
    filter.record = {};
  }
  void TearDown() override {
    set_reading_cursor_makers(nullptr);
    set_text_selection_probe(nullptr);
    clear_reader_registry();
    rs.current_info.text_runs = nullptr;
  }
  Area* area_with_filter(DWORD filter_flags, DWORD detector = 0, DWORD dom = 0) {
    Area* a = tree.area(DOCUMENT, {0, 0, 240, 300});
    filter.record.flags = filter_flags;
    filter.record.detector = detector;
    filter.record.dom = dom;
    a->filter = &filter;
    a->flags2 |= AREA_FLAG2_NOT_OWNER;
    return a;
  }

  TextLineTree tree;
  DetectFilter filter{nullptr};
  ReaderSituation rs{nullptr, 1};
};

TEST_F(ReadingCursors, CreationFlagsSetModeBitsAndStatus) {
  struct Case {
    DWORD creation, filter_flags, want_mode, want_status_40;
  } cases[] = {
      {0, 0xC, 0, 0x40},                                  // no filter modes: bit 0 clear
      {VC_FILTER_MODES, 0x4, VF_CLAIMS_FOCUS, 0x40},      // filter bit 2
      {VC_FILTER_MODES, 0x8, VF_MAY_BE_CURRENT, 0x40},    // filter bit 3
      {VC_FILTER_MODES | VC_NOT_CARRIED, 0xC, 0x3, 0},    // not carried: no status 0x40
      {VC_KEEP_POSITION, 0, VF_KEEP_POSITION, 0x40},
  };
  Area* area = area_with_filter(0);
  for (const Case& c : cases) {
    filter.record.flags = c.filter_flags;
    TestCursor cursor(area, c.creation, nullptr, 6);
    EXPECT_EQ(cursor.mode, c.want_mode) << c.creation;
    EXPECT_EQ(cursor.state & 0x40, c.want_status_40) << c.creation;
  }
}

TEST_F(ReadingCursors, ACopyTakesPositionAndModesButNeverTheRegistryBits) {
  Area* area = area_with_filter(0);
  TestCursor old(area, VC_NOT_CARRIED, nullptr, 101);
  old.char_index = 7;
  old.at_character = 1;
  old.mode = VF_REMEMBER | VF_REGISTERED | VF_REGISTRY_OWNED | VF_TO_REGISTRY;
  TestCursor copy(area, 0, nullptr, 101, &old);
  EXPECT_EQ(copy.char_index, 7);
  EXPECT_EQ(copy.at_character, 1u);
  EXPECT_EQ(copy.creation, VC_NOT_CARRIED);  // the given flags are not used
  EXPECT_EQ(copy.mode, VF_REMEMBER | VF_TO_REGISTRY);
  EXPECT_EQ(copy.state & 0x40, 0u);
}

TEST_F(ReadingCursors, MakeCursorRefusesMarkedAreasAndSendsDomAreasToTheReaders) {
  Area* refused = area_with_filter(0x4);
  for (DWORD bit : {0x8000u, 0x10000u, 0x1000000u}) {
    refused->flags2 = AREA_FLAG2_NOT_OWNER | bit;
    EXPECT_EQ(make_cursor(&rs, nullptr, refused, 2), nullptr) << bit;
  }
  refused->flags2 = AREA_FLAG2_NOT_OWNER;
  VirtualFocus* document = make_cursor(&rs, nullptr, refused, 2);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->CompareType(), 6u);

  filter.record.detector = 0x8;
  filter.record.dom = 5;
  VirtualFocus* reader = make_cursor(&rs, nullptr, refused, 2);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->CompareType(), 101u);
  EXPECT_EQ(attached_kind, 5u);
}

TEST_F(ReadingCursors, TheRegistryDropsDeadWindowsAndOlderReadersOfTheSameKind) {
  HWND live = CreateWindowW(u"STATIC", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND dead = CreateWindowW(u"STATIC", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  Area* area = area_with_filter(0);
  auto* kept_live = new TestCursor(area, 1, nullptr, 101);
  kept_live->window = live;
  auto* kept_dead = new TestCursor(area, 1, nullptr, 101);
  kept_dead->window = dead;
  kept_live->mode |= VF_REGISTRY_OWNED;
  kept_dead->mode |= VF_REGISTRY_OWNED;
  register_reader(kept_live);
  register_reader(kept_dead);
  EXPECT_NE(kept_live->mode & VF_REGISTERED, 0u);
  DestroyWindow(dead);
  EXPECT_EQ(drop_dead_readers(), 1);
  EXPECT_EQ(registered_reader(live, 101), kept_live);
  EXPECT_EQ(registered_reader(dead, 101), nullptr);

  // A newer reader of the same window and compare type replaces the older entry.
  auto* newer = new TestCursor(area, 1, nullptr, 101);
  newer->window = live;
  newer->mode |= VF_REGISTRY_OWNED;
  drop_readers_like(live, 101);
  register_reader(newer);
  EXPECT_EQ(registered_reader_count(), 1);
  EXPECT_EQ(registered_reader(live, 101), newer);
  DestroyWindow(live);
}

TEST_F(ReadingCursors, AReaderSituationLetsARegisteredReaderGoToTheRegistry) {
  HWND window = CreateWindowW(u"STATIC", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  Area* area = area_with_filter(0);
  {
    ReaderSituation own(nullptr, 1);
    auto* reader = new TestCursor(area, 0, &own.reading_cursors, 101);
    reader->window = window;
    register_reader(reader);
    wire_reading_cursors();
  }  // the situation ends: the reader is unlinked and owned by the registry
  VirtualFocus* kept_reader = registered_reader(window, 101);
  ASSERT_NE(kept_reader, nullptr);
  EXPECT_NE(kept_reader->mode & VF_REGISTRY_OWNED, 0u);
  EXPECT_EQ(kept_reader->list, nullptr);
  set_focus_stage_links(nullptr);
  DestroyWindow(window);
  EXPECT_EQ(drop_dead_readers(), 1);
  EXPECT_EQ(registered_reader_count(), 0);
}

TEST_F(ReadingCursors, TheReaderStopEmptiesTheRegistry) {
  Area* area = area_with_filter(0);
  auto* owned = new TestCursor(area, 1, nullptr, 101);
  owned->mode |= VF_REGISTRY_OWNED;
  register_reader(owned);
  TestCursor still_in_a_situation(area, 1, &rs.reading_cursors, 101);
  register_reader(&still_in_a_situation);
  ASSERT_EQ(registered_reader_count(), 2);
  wire_reading_cursors();
  reader_situation_links.delete_kept_control_readers();  // the reader stop's step
  EXPECT_EQ(registered_reader_count(), 0);
  // A reader its situation still holds stays there, without the registry's marks.
  EXPECT_EQ(still_in_a_situation.mode & VF_REGISTERED, 0u);
  EXPECT_EQ(still_in_a_situation.state & VF_STATUS_REGISTERED, 0u);
  set_focus_stage_links(nullptr);
  set_reader_situation_links(nullptr);
}

// Members in the reading order: the document holds an empty text, a pane and a text; the pane
// holds an empty text and "in pane".
TEST_F(ReadingCursors, FirstTextSegmentLooksIntoMembersThatAreNotTexts) {
  constexpr int k = 2;  // the reading order
  Area* document = tree.area(DOCUMENT, {0, 0, 240, 300});
  Area* empty = tree.area(TEXT, {0, 0, 10, 10}, document);
  Area* pane = tree.area(PANE, {0, 20, 240, 100}, document);
  Area* after = tree.text(u"after", 0, 120, document);
  Area* empty_in_pane = tree.area(TEXT, {0, 20, 10, 30}, pane);
  Area* in_pane = tree.text(u"in pane", 0, 40, pane);
  document->links[k].first_child = empty;
  empty->links[k].next = pane;
  pane->links[k].next = after;
  pane->links[k].first_child = empty_in_pane;
  empty_in_pane->links[k].next = in_pane;

  EXPECT_EQ(find_first_text_segment(document), in_pane);
  EXPECT_EQ(find_first_text_segment_text(document), in_pane->text);
  pane->links[k].first_child = nullptr;  // an empty pane: the walk goes on after it
  EXPECT_EQ(find_first_text_segment(document), after);
  pane->links[k].next = nullptr;
  EXPECT_EQ(find_first_text_segment(document), nullptr);
  EXPECT_EQ(find_first_text_segment_text(document), nullptr);
  EXPECT_EQ(find_first_text_segment(after), nullptr);  // a text's own members only
}

TEST_F(ReadingCursors, ChooseCursorResults) {
  Area* window_area = area_with_filter(0);
  Area* pane = tree.area(PANE, {0, 100, 240, 200}, window_area);
  auto* plain = new TestCursor(window_area, 0, &rs.reading_cursors, 6);
  auto* claiming = new TestCursor(pane, 0, &rs.reading_cursors, 6);
  claiming->mode = VF_CLAIMS_FOCUS;
  auto* filtered = new TestCursor(window_area, VC_FILTER_MODES, &rs.reading_cursors, 6);
  auto* continuous = new TestCursor(window_area, 0, &rs.reading_cursors, 6);

  // Document reading with a continuous-reading cursor: 3.
  rs.mode_flags = MODE_DOCUMENT_READ;
  rs.continuous_cursor = continuous;
  EXPECT_EQ(choose_cursor(&rs, 1), 3);
  EXPECT_EQ(rs.current_cursor, continuous);
  rs.mode_flags = 0;

  // A focus inside the claiming cursor's area: 2.
  TestCursor focus(pane, 0, nullptr, 3);
  RECT inside = {10, 120, 50, 140};
  copy_loc(&focus.loc, &inside);
  rs.chosen_focus = &focus;
  EXPECT_EQ(choose_cursor(&rs, 1), 2);
  EXPECT_EQ(rs.current_cursor, claiming);

  // Without matching: the cursor made with filter modes: 1.
  EXPECT_EQ(choose_cursor(&rs, 0), 1);
  EXPECT_EQ(rs.current_cursor, filtered);
  empty_loc(&focus.loc);
  (void)plain;
  rs.chosen_focus = nullptr;
}

TEST_F(ReadingCursors, ChooseCursorWithAnEmptyListLeavesNoneActive) {
  EXPECT_EQ(choose_cursor(&rs, 1), 1);
  EXPECT_EQ(rs.current_cursor, nullptr);
}

// A line "ab cd" in the first focus info's runs.
class LineMoves : public ReadingCursors {
 protected:
  void SetUp() override {
    ReadingCursors::SetUp();
    Area* text = tree.text(u"ab cd", 0, 20);
    TextLineTree::line({text});
    runs.build_from_segments(text, tree.root, 0, nullptr);
    rs.current_info.text_runs = &runs;
    rs.focus_stage = 3;
  }
  TextRuns runs;
};

int selection_on() { return 1; }

TEST_F(LineMoves, MovementsWithinTheLine) {
  ASSERT_EQ(run_codes(runs).substr(0, 5), "ab cd") << run_codes(runs);
  ASSERT_EQ(runs.line_char_count, 5);
  struct Case {
    const char* name;
    DWORD code;
    long index;
    DWORD at_char;
    bool selection;
    int result;
    DWORD unit;
    long index_after;
  } cases[] = {
      {"next char from line level", 4, 3, 0, false, 5, UNIT_FIRST_CHAR, 0},
      {"next char from line level with selection", 4, 3, 0, true, 5, UNIT_CHAR_AFTER, 1},
      {"next char at the last", 15, 4, 1, false, 0, UNIT_CHAR_AFTER, 4},
      {"next char", 4, 1, 1, false, 5, UNIT_CHAR_AFTER, 2},
      {"previous char at the first", 5, 0, 1, false, 0, UNIT_CHAR_BEFORE, 0},
      {"previous char from line level", 14, 0, 0, false, 4, UNIT_FIRST_CHAR, 4},
      {"next word", 6, 0, 1, false, 5, UNIT_WORD_AFTER, 3},
      {"next word in the last word", 6, 3, 1, false, 0, UNIT_WORD_AFTER, 3},
      {"next word from line level", 6, 4, 0, false, 5, UNIT_WORD_AFTER, 0},
      {"previous word", 7, 4, 1, false, 4, UNIT_WORD_BEFORE, 3},
      {"previous word from its start", 7, 3, 1, false, 4, UNIT_WORD_BEFORE, 0},
      {"line start", 8, 4, 1, false, 4, UNIT_LINE_START, 0},
      {"line end", 9, 1, 1, false, 5, UNIT_LINE_END, 4},
      {"line end at the end", 9, 4, 1, false, 0, UNIT_LINE_END, 4},
      {"enter character level", 26, 3, 0, false, 5, UNIT_FIRST_CHAR, 0},
      {"enter character level when there", 26, 3, 1, false, 0, 0, 3},
      {"unknown code", 40, 2, 1, false, 0, 0, 2},
  };
  for (const Case& c : cases) {
    TestCursor cursor(tree.root, 0, nullptr, 6);
    cursor.char_index = c.index;
    cursor.at_character = c.at_char;
    set_text_selection_probe(c.selection ? selection_on : nullptr);
    rs.movement_unit = 0;
    EXPECT_EQ(move_within_line(&cursor, &rs, c.code), c.result) << c.name;
    EXPECT_EQ(rs.movement_unit, c.unit) << c.name;
    EXPECT_EQ(cursor.char_index, c.index_after) << c.name;
  }
}

TEST_F(LineMoves, WithoutTextRunsNothingMoves) {
  rs.current_info.text_runs = nullptr;
  TestCursor cursor(tree.root, 0, nullptr, 6);
  EXPECT_EQ(move_within_line(&cursor, &rs, 4), 0);
}

TEST_F(LineMoves, AttributeRunStartGoesBackOverEqualAttributes) {
  // "ab cd" with "cd" bold.
  for (long i : {3, 4}) tree.texts[0]->text->Get(i)->weight = 7;
  ASSERT_EQ(runs.char_at(4)->weight, 7) << "the runs read the segment's characters";
  struct Case {
    long index;
    int result;
    long index_after;
  } cases[] = {{4, 4, 3}, {3, 0, 3}, {2, 4, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    TestCursor cursor(tree.root, 0, nullptr, 6);
    cursor.char_index = c.index;
    cursor.at_character = 1;
    rs.movement_unit = 0;
    EXPECT_EQ(move_within_line(&cursor, &rs, 25), c.result) << c.index;
    EXPECT_EQ(rs.movement_unit, UNIT_WORD_BEFORE) << c.index;
    EXPECT_EQ(cursor.char_index, c.index_after) << c.index;
  }
}

// A cursor in a table: its cell moves succeed `cells` times, and it counts what it is asked.
class CellCursor : public TestCursor {
 public:
  CellCursor(Area* area, int cells) : TestCursor(area, 0, nullptr, 6), cells(cells) {}
  int navigate(ReaderSituation*, DWORD code) override {
    codes.push_back(code);
    return cells-- > 0 ? 2 : 0;
  }
  void ReportAreas() override { ++reports; }
  void revalidate() override { ++revalidated; }
  void get_focus_info(FocusInfo* info, DWORD) override { info->caret_index = 42; }
  int cells;
  std::vector<DWORD> codes;
  int reports = 0, revalidated = 0;
};

TEST_F(LineMoves, FirstAndLastCellRepeatTheCellMoveWhileItSucceeds) {
  Area* cell = tree.area(CELL, {0, 0, 60, 20});
  rs.current_info.focus_area = cell;
  CellCursor last(cell, 2);
  EXPECT_EQ(move_within_line(&last, &rs, 24), 2);
  EXPECT_EQ(last.codes, (std::vector<DWORD>{21, 21, 21}));
  EXPECT_EQ(last.reports, 2);
  EXPECT_EQ(last.revalidated, 1);
  EXPECT_EQ(rs.current_info.caret_index, 42);  // filled by the cursor after the moves

  rs.current_info.caret_index = 0;
  CellCursor first(cell, 0);  // already in the first cell: nothing is redone
  EXPECT_EQ(move_within_line(&first, &rs, 23), 0);
  EXPECT_EQ(first.codes, (std::vector<DWORD>{19}));
  EXPECT_EQ(first.revalidated, 0);
  EXPECT_EQ(rs.current_info.caret_index, 0);

  rs.current_info.focus_area = tree.area(PANE, {0, 0, 60, 20});  // not a cell
  CellCursor outside(cell, 3);
  EXPECT_EQ(move_within_line(&outside, &rs, 23), 0);
  EXPECT_TRUE(outside.codes.empty());
  rs.current_info.focus_area = nullptr;
}

// A cursor whose caret placement answers a given code.
class CaretCursor : public TestCursor {
 public:
  CaretCursor(Area* area, int answer) : TestCursor(area, 0, nullptr, 6), answer(answer) {}
  int place_caret(FocusInfo*, DWORD, long) override { return answer; }
  int answer;
};

TEST_F(LineMoves, PlaceCaretAtSetsTheCharacterFlagByResult) {
  struct Case {
    int answer;
    long index;
    int result;
    DWORD at_char;
    long index_after;
  } cases[] = {{9, 3, 5, 1, 3}, {9, 0, 4, 1, 0}, {9, 9, 0, 0, 1}, {2, 3, 2, 0, 1},
               {5, 3, 5, 1, 1}, {7, 3, 7, 0, 1}, {0, 3, 0, 1, 1}};
  for (const Case& c : cases) {
    CaretCursor cursor(tree.root, c.answer);
    cursor.char_index = 1;
    cursor.at_character = c.answer == 0 ? 1 : 0;
    EXPECT_EQ(place_caret_at(&cursor, &rs.current_info, 0, c.index), c.result) << c.answer;
    EXPECT_EQ(cursor.at_character, c.at_char) << c.answer;
    EXPECT_EQ(cursor.char_index, c.index_after) << c.answer;
  }
}

// The key events sent, once the pass-through thread has sent `count` of them (bounded).
std::vector<host::InputLogEntry> sent_keys(size_t count) {
  std::vector<host::InputLogEntry> sent;
  for (int round = 0; round < 2000 && sent.size() < count; ++round) {
    std::vector<host::InputLogEntry> more = host::take_input_log();
    sent.insert(sent.end(), more.begin(), more.end());
    if (sent.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return sent;
}

TEST_F(ReadingCursors, TheBaseMovesInAControlWithTheArrowKeys) {
  host::take_input_log();
  TestCursor cursor(tree.root, 0, nullptr, 6);
  const struct {
    DWORD code;
    BYTE key;
  } arrows[] = {{2, VK_DOWN}, {3, VK_UP}, {4, VK_RIGHT}, {5, VK_LEFT}};
  for (const auto& arrow : arrows) {
    EXPECT_EQ(cursor.move_in_control(&rs, arrow.code), 1);
    std::vector<host::InputLogEntry> sent = sent_keys(2);
    ASSERT_EQ(sent.size(), 2u) << arrow.code;
    EXPECT_EQ(sent[0].virtual_key, arrow.key);
    EXPECT_FALSE(sent[0].key_up);
    EXPECT_TRUE(sent[1].key_up);
  }
  for (DWORD other : {0u, 1u, 6u, 15u}) EXPECT_EQ(cursor.move_in_control(&rs, other), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(host::take_input_log().empty());
}

TEST(PointerEvents, ScaledToThePixelAskedForAndMarked) {
  host::set_system_metric(SM_CXSCREEN, 240);
  host::set_system_metric(SM_CYSCREEN, 320);
  host::take_pointer_log();
  struct Case {
    DWORD flags;
    long x, y;
    bool sent;
  } cases[] = {
      {MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE, 239, 319, true},  // the far corner
      {MOUSEEVENTF_MOVE, 120, 160, true},                        // a pure move is sent
      {MOUSEEVENTF_LEFTDOWN, 1, 1, true},
      {MOUSEEVENTF_LEFTUP, 1, 1, true},
      {MOUSEEVENTF_ABSOLUTE, 5, 5, false},  // neither button nor move
  };
  for (const Case& c : cases) {
    mouse_event_absolute(c.flags, c.x, c.y, 0, READER_POINTER_MARKER);
    std::vector<host::PointerLogEntry> log = host::take_pointer_log();
    ASSERT_EQ(log.size(), c.sent ? 1u : 0u) << c.x;
    if (!c.sent) continue;
    EXPECT_EQ(log[0].point.x, c.x);
    EXPECT_EQ(log[0].point.y, c.y);
    EXPECT_NE(log[0].flags & MOUSEEVENTF_ABSOLUTE, 0u);
    EXPECT_EQ(log[0].extra_information, READER_POINTER_MARKER);
  }
  EXPECT_EQ(last_pointer_position().x, 239);
  host::reset_system_settings();
}

}  // namespace

namespace {

// A cursor that copies itself into a new situation, keeping its position.
class CopyingCursor : public TestCursor {
 public:
  CopyingCursor(Area* area, DWORD flags, LIST3* list, DWORD type,
                VirtualFocus* previous = nullptr)
      : TestCursor(area, flags, list, type, previous) {}
  VirtualFocus* copy_for_situation(Area* area, LIST3* list, ReaderSituation*, ReaderSituation*,
                                   int) override {
    return new CopyingCursor(area, 0, list, type, this);
  }
};

TestSituationSpec document_window() {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {DOCUMENT, 0, {0, 20, 240, 300}, u"Text"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  return spec;
}

int cursors_on(ReaderSituation* rs, Area* area) {
  int count = 0;
  for (VirtualFocus* c = find_cursor_for_area(rs, area, 1); c != nullptr;
       c = next_cursor_for_area(c, area))
    ++count;
  return count;
}

class CarryCursors : public testing::Test {
 protected:
  void SetUp() override {
    READING_CURSOR_MAKERS makers = {made_document, attached};
    set_reading_cursor_makers(&makers);
    old_built = build_test_situation(document_window());
    new_built = build_test_situation(document_window());
  }
  void TearDown() override {
    set_reading_cursor_makers(nullptr);
    clear_reader_registry();
    destroy_all_test_situations();
  }
  BuiltSituation old_built, new_built;
};

TEST_F(CarryCursors, CarriedCursorsKeepTheirPlaceAndNotCarriedOnesAreMadeAfresh) {
  ReaderSituation from(old_built.situation, 1);
  ReaderSituation to(new_built.situation, 1);
  Area* old_document = old_built.area(1);
  auto* carried = new CopyingCursor(old_document, 0, &from.reading_cursors, 6);
  carried->char_index = 4;
  auto* not_carried = new CopyingCursor(old_built.area(0), VC_NOT_CARRIED, &from.reading_cursors, 6);
  not_carried->char_index = 9;
  from.current_cursor = carried;

  carry_cursors(&to, &from);
  Area* new_document = new_built.area(1);
  ASSERT_NE(to.current_cursor, nullptr);
  EXPECT_EQ(to.current_cursor->area, new_document);
  EXPECT_EQ(to.current_cursor->char_index, 4);
  EXPECT_EQ(cursors_on(&to, new_document), 1);
  EXPECT_NE(carried->mode & VF_TAKEN_OVER, 0u);
  // The window area's cursor was not carried: a fresh one starts at the line's beginning.
  VirtualFocus* fresh = find_cursor_for_area(&to, new_built.area(0), 1);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->char_index, 0);
  EXPECT_EQ(fresh->creation, VC_FILTER_MODES);
}

TEST_F(CarryCursors, ReadersNotTakenOverEnterTheRegistryOnlyBetweenDifferentSituations) {
  HWND window = CreateWindowW(u"STATIC", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  auto* older = new TestCursor(old_built.area(0), VC_NOT_CARRIED, nullptr, 101);
  older->window = window;
  older->mode |= VF_REGISTRY_OWNED;
  register_reader(older);
  {
    ReaderSituation from(old_built.situation, 1);
    ReaderSituation same(old_built.situation, 1);
    auto* reader = new TestCursor(old_built.area(1), VC_NOT_CARRIED, &from.reading_cursors, 101);
    reader->window = window;
    reader->mode |= VF_TO_REGISTRY;
    carry_cursors(&same, &from);
    EXPECT_EQ(registered_reader(window, 101), older);

    ReaderSituation to(new_built.situation, 1);
    carry_cursors(&to, &from);
    EXPECT_EQ(registered_reader(window, 101), reader);
    EXPECT_EQ(registered_reader_count(), 1);
    wire_reading_cursors();
  }  // the situation lets the registered reader go to the registry
  set_focus_stage_links(nullptr);
  VirtualFocus* kept_reader = registered_reader(window, 101);
  ASSERT_NE(kept_reader, nullptr);
  EXPECT_NE(kept_reader->mode & VF_REGISTRY_OWNED, 0u);
  DestroyWindow(window);
}

}  // namespace

namespace {

// The sticky reading cursor: a mail window (its map entry by class "Mail") with a list pane
// and a message pane; the physical focus lies in the message pane.
class StickyCursor : public testing::Test {
 protected:
  void SetUp() override {
    TestSituationSpec spec;
    spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}, nullptr, 0, {}, &mail_window},
                  {PANE, 0, {0, 20, 240, 100}},
                  {DOCUMENT, 0, {0, 100, 240, 300}}};
    spec.window_area = 0;
    spec.location = {0, 0, 240, 320};
    built = build_test_situation(spec);
    rs = new ReaderSituation(built.situation, 1);
    reader_settings = new ReaderSettings;
    map = new_output_map(u"Mail map");
    mail_entry = add_record(map, u"Mail", u"Mail", nullptr);
    reader_settings->current_map = map;
    RECT in_message = {10, 150, 100, 170};
    copy_loc(&focus.loc, &in_message);
    rs->chosen_focus = &focus;
  }
  void TearDown() override {
    set_cursor_switch_probe(nullptr);
    rs->chosen_focus = nullptr;
    delete rs;
    delete reader_settings;
    reader_settings = nullptr;
    delete map;
    destroy_all_test_situations();
  }
  TestCursor* cursor_on(int row, DWORD mode) {
    auto* c = new TestCursor(built.area(row), 0, &rs->reading_cursors, 6);
    c->mode = mode;
    return c;
  }

  WININFO* mail_window_record() { return built.area(0)->window_record; }

  TestWindow mail_window = {nullptr, u"Mail", u"Inbox", nullptr};
  BuiltSituation built;
  ReaderSituation* rs = nullptr;
  Output_Atlas* map = nullptr;
  Output_Map* mail_entry = nullptr;
  TestCursor focus{nullptr, 0, nullptr, 3};
};

int switching() { return 1; }

TEST_F(StickyCursor, TheFirstCursorHoldingTheFocusBecomesStickyUnlessTheWindowsEntrySaysNo) {
  cursor_on(1, VF_MAY_BE_CURRENT);           // the list pane does not hold the focus
  cursor_on(2, VF_CLAIMS_FOCUS);             // may not become current
  TestCursor* message = cursor_on(2, VF_MAY_BE_CURRENT);
  cursor_on(0, VF_MAY_BE_CURRENT);           // the whole window, later in the list
  select_reading_cursor(rs, 0);
  EXPECT_EQ(rs->sticky_cursor, message);
  EXPECT_EQ(rs->current_cursor, message);

  // The map's entry for the mail window keeps its cursors from being chosen automatically.
  rs->sticky_cursor = rs->current_cursor = nullptr;
  mail_entry->set.vf_flags = 0x4;
  select_reading_cursor(rs, 0);
  EXPECT_EQ(rs->sticky_cursor, nullptr);
  // Another window's class: the default entry, which allows it.
  SetString(&mail_window_record()->class_name, u"Notes");
  select_reading_cursor(rs, 0);
  EXPECT_EQ(rs->sticky_cursor, message);
}

TEST_F(StickyCursor, NoStickyCursorWhenChosenOtherwiseOrWhileNavigationSwitches) {
  cursor_on(2, VF_MAY_BE_CURRENT);
  rs->mode_flags = 1;  // chosen by the user
  select_reading_cursor(rs, 0);
  EXPECT_EQ(rs->sticky_cursor, nullptr);
  rs->mode_flags = 0;
  set_cursor_switch_probe(switching);
  select_reading_cursor(rs, 0);
  EXPECT_EQ(rs->sticky_cursor, nullptr);
  set_cursor_switch_probe(nullptr);
  rs->chosen_focus = nullptr;  // no focus
  select_reading_cursor(rs, 0);
  EXPECT_EQ(rs->sticky_cursor, nullptr);
}

TEST_F(StickyCursor, AnAreaInsideAFocusOfStatusBitZeroCountsWhenLargerThanHalfOfIt) {
  TestCursor* message = cursor_on(2, VF_MAY_BE_CURRENT);
  RECT around = {0, 100, 240, 320};  // the message pane (240 x 200) lies inside
  copy_loc(&focus.loc, &around);
  focus.state &= ~1u;
  select_reading_cursor(rs, 0);
  EXPECT_EQ(rs->sticky_cursor, nullptr);
  focus.state |= 1;
  select_reading_cursor(rs, 0);
  EXPECT_EQ(rs->sticky_cursor, message);
  rs->sticky_cursor = nullptr;
  RECT far_larger = {0, 0, 240, 420};  // more than twice the pane
  copy_loc(&focus.loc, &far_larger);
  select_reading_cursor(rs, 0);
  EXPECT_EQ(rs->sticky_cursor, nullptr);
}

}  // namespace

namespace {

// The remember option and the attribute group read the current situation and its cursor.
class CurrentFocusView : public ReadingCursors {
 protected:
  void SetUp() override {
    ReadingCursors::SetUp();
    wire_reading_cursors();
    current_situation = &rs;
  }
  void TearDown() override {
    current_situation = nullptr;
    set_option_links(nullptr);
    set_focus_stage_links(nullptr);
    set_reader_situation_links(nullptr);
    ReadingCursors::TearDown();
  }
  static LONG remember() {
    LONG value = -1;
    return get_option(OPTION_VF_REMEMBER, &value, 0, 0, 0) != 0 ? value : -1;
  }
};

TEST_F(CurrentFocusView, TheRememberOptionIsModeBitTwoOfTheCurrentReadingCursor) {
  EXPECT_EQ(remember(), -1);  // no current reading cursor: no value
  set_option(OPTION_VF_REMEMBER, 1, 0, 0);  // and setting does nothing
  TestCursor cursor(tree.root, 0, &rs.reading_cursors, 6);
  rs.current_cursor = &cursor;
  EXPECT_EQ(remember(), 0);
  set_option(OPTION_VF_REMEMBER, 1, 0, 0);
  EXPECT_EQ(cursor.mode, VF_REMEMBER);
  EXPECT_EQ(remember(), 1);
  toggle_option(OPTION_VF_REMEMBER, 0, 0);
  EXPECT_EQ(cursor.mode, 0u);
  cursor.mode = VF_CLAIMS_FOCUS;  // a cursor that claims the focus keeps its setting on a toggle
  toggle_option(OPTION_VF_REMEMBER, 0, 0);
  EXPECT_EQ(cursor.mode, VF_CLAIMS_FOCUS);
  set_option(OPTION_VF_REMEMBER, 1, 0, 0);
  EXPECT_EQ(cursor.mode, VF_CLAIMS_FOCUS | VF_REMEMBER);
  rs.current_cursor = nullptr;
}

TEST_F(CurrentFocusView, TheAttributeGroupFollowsTheSituation) {
  Area* menu = tree.area(MENU, {0, 0, 100, 100});
  Area* item = tree.area(ITEM, {0, 0, 100, 20}, menu);
  rs.area_chain[0] = menu;
  rs.area_chain[1] = item;
  rs.chain_length = 2;
  struct Case {
    DWORD reading_mode, mode_flags, focus_kind, group;
  } cases[] = {
      {READ_PHYSICAL_FOCUS, 0, FOCUS_KIND_AREA, 2},          // the menu of the chain
      {READ_PHYSICAL_FOCUS, 0, FOCUS_KIND_TEXT, 0},          // a text focus
      {READ_READING_CURSOR, 0, FOCUS_KIND_TEXT, 4},          // the reading cursor's group
      {READ_READING_CURSOR, MODE_DOCUMENT_READ, FOCUS_KIND_AREA, 3},  // document reading
  };
  for (const Case& c : cases) {
    rs.reading_mode = c.reading_mode;
    rs.mode_flags = c.mode_flags;
    rs.current_info.focus_kind = c.focus_kind;
    EXPECT_EQ(focus_text_kind(), c.group) << c.reading_mode << " " << c.focus_kind;
  }
  current_situation = nullptr;
  EXPECT_EQ(focus_text_kind(), 1u);  // no situation: the label group
  rs.chain_length = 0;
  rs.reading_mode = 0;
  rs.mode_flags = 0;
  rs.current_info.focus_kind = 0;
}

}  // namespace

namespace {

// A cursor that names its focus line's place itself.
class FillingCursor : public TestCursor {
 public:
  explicit FillingCursor(Area* area) : TestCursor(area, 0, nullptr, 6) {}
  void get_focus_info(FocusInfo* info, DWORD) override {
    info->focus_kind = FOCUS_KIND_TEXT;
    RECT word = {40, 100, 80, 110};
    copy_loc(&info->loc, &word);
  }
};

TEST_F(ReadingCursors, TheFocusAnalysisTakesWhatTheReadingCursorFillsIn) {
  FillingCursor cursor(tree.root);
  RECT whole = {0, 0, 240, 300};
  copy_loc(&cursor.loc, &whole);
  FocusInfo current, second;
  current.focus = &cursor;
  analyse_focus_info(&current, &second);  // before the cursors are connected: its own place
  EXPECT_EQ(current.loc.rectangle.right, 240);
  EXPECT_EQ(current.focus_kind, 0u);
  wire_reading_cursors();
  analyse_focus_info(&current, &second);
  EXPECT_EQ(current.focus_kind, static_cast<DWORD>(FOCUS_KIND_TEXT));
  EXPECT_EQ(current.loc.rectangle.left, 40);
  EXPECT_EQ(current.loc.rectangle.right, 80);
  current.focus = nullptr;
  set_focus_stage_links(nullptr);
  set_reader_situation_links(nullptr);
  set_option_links(nullptr);
}

}  // namespace
