// The document cursor: moves by objects, lines and characters over a small document, the
// place found again after a scroll of the document, and the nearest leaf to a rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "area.h"
#include "document_focus.h"
#include "focus_info.h"
#include "host/input_log.h"
#include "list_element.h"
#include "operation.h"
#include "reader_contract.h"
#include "reader_pools.h"
#include "reader_situation.h"
#include "test_situations.h"
#include "text_line_fixture.h"
#include "text_runs.h"
#include "text_search_record.h"

namespace {

std::string text_of(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// A document of four lines: "Hello", a button "OK", "World", a button "Cancel"; each line an
// object of the reading order and a line of order 3.
class DocumentCursor : public testing::Test {
 protected:
  void SetUp() override {
    doc = tree.area(DOCUMENT, {0, 0, 240, 300});
    rows = {tree.text(u"Hello", 0, 0, doc), tree.text(u"OK", 0, 20, doc, 8, BUTTON),
            tree.text(u"World", 0, 40, doc), tree.text(u"Cancel", 0, 60, doc, 8, BUTTON)};
    link_reading_order(doc, rows);
    rs.focus_stage = 3;  // the focus stages have run
    rs.current_info.focus_area = doc;
    info.focus_area = doc;
  }
  void TearDown() override {
    delete rs.current_info.text_runs;
    rs.current_info.text_runs = nullptr;
    delete info.text_runs;
    info.text_runs = nullptr;
    rs.situation = nullptr;
    destroy_all_test_situations();
  }

  // The children as objects of order 2 below `parent` and as lines of order 3.
  static void link_reading_order(Area* parent, const std::vector<Area*>& children) {
    parent->links[2].first_child = children.front();
    for (size_t i = 0; i < children.size(); ++i) {
      for (int k : {2, 3}) {
        AREA_LINK& link = children[i]->links[k];
        link.line_start = children[i];
        link.link_flags = 1;
        link.next = i + 1 < children.size() ? children[i + 1] : nullptr;
        link.prev = i > 0 ? children[i - 1] : nullptr;
      }
    }
  }

  // A cursor at the row, at the level, with its path built (as after a move).
  DocumentFocus* cursor_at(int row, long level) {
    auto* c = new DocumentFocus(doc, 0, &rs.reading_cursors, nullptr);
    c->current = rows[row];
    c->set_level(level);
    c->reset_position();
    if (level == LEVEL_OBJECTS) c->enter_object();
    c->rebuild_path();
    return c;
  }
  // What the reader does before it reads the cursor: the place found again.
  int row_of(DocumentFocus* c) {
    c->revalidate();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == c->current_area()) return static_cast<int>(i);
    return NO_AREA;
  }
  std::string spoken_line(DocumentFocus* c) {
    delete info.text_runs;
    info.text_runs = nullptr;
    c->get_focus_info(&info, 0);
    return info.text_runs != nullptr ? run_codes(*info.text_runs) : std::string();
  }

  TextLineTree tree;
  Area* doc = nullptr;
  std::vector<Area*> rows;
  ReaderSituation rs{nullptr, 1};
  FocusInfo info;
};

TEST_F(DocumentCursor, NavigationCodesReachTheirAreas) {
  struct Case {
    int start_row;
    long level;
    DWORD code;
    int want_result;
    int want_row;
    const char* want_spoken;
  } cases[] = {
      {0, LEVEL_LINES, MOVE_NEXT_LINE, 2, 1, "OK"},
      {3, LEVEL_LINES, MOVE_NEXT_LINE, 0, 3, "Cancel"},  // the last line: no move
      {2, LEVEL_LINES, MOVE_PREV_LINE, 1, 1, "OK"},
      {0, LEVEL_LINES, MOVE_PREV_LINE, 0, 0, "Hello"},
      {0, LEVEL_LINES, MOVE_NEXT_OBJECT, 2, 1, "OK"},   // the text is no object stop
      {1, LEVEL_OBJECTS, MOVE_NEXT_OBJECT, 2, 3, "Cancel"},
      {3, LEVEL_OBJECTS, MOVE_NEXT_OBJECT, 0, 3, "Cancel"},  // the last object: no move
      {3, LEVEL_OBJECTS, MOVE_PREV_OBJECT, 1, 1, "OK"},
      {1, LEVEL_OBJECTS, MOVE_PREV_OBJECT, 0, 1, "OK"},
      {2, LEVEL_LINES, MOVE_TOP, 1, 0, "Hello"},
      {0, LEVEL_LINES, MOVE_TOP, 0, 0, "Hello"},
      {0, LEVEL_LINES, MOVE_BOTTOM, 2, 3, "Cancel"},
      {3, LEVEL_LINES, MOVE_BOTTOM, 0, 3, "Cancel"},
      {0, LEVEL_LINES, MOVE_LINE_BELOW, 2, 1, "OKg"},  // characters: a gap to the end
      {2, LEVEL_LINES, MOVE_LINE_ABOVE, 1, 1, "OKg"},
      {0, LEVEL_LINES, MOVE_LINE_ABOVE, 0, 0, "Hellog"},
      {2, LEVEL_LINES, 5, 9, 2, "World"},  // within the line: the caller moves
      {2, LEVEL_LINES, 16, 0, 2, "Worldg"},  // characters, no move
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " from row " << c.start_row);
    DocumentFocus* cursor = cursor_at(c.start_row, c.level);
    EXPECT_EQ(cursor->navigate(&rs, c.code), c.want_result);
    EXPECT_EQ(row_of(cursor), c.want_row);
    EXPECT_EQ(spoken_line(cursor), c.want_spoken);
    delete cursor;
  }
}

TEST_F(DocumentCursor, ObjectMovesStopAtObjectsAndLeaveTheObjectLevel) {
  DocumentFocus* cursor = cursor_at(0, LEVEL_LINES);
  ASSERT_EQ(cursor->navigate(&rs, MOVE_NEXT_OBJECT), 2);
  EXPECT_EQ(cursor->level(), LEVEL_OBJECTS);
  EXPECT_EQ(cursor->object, rows[1]);
  EXPECT_EQ(rs.movement_unit, static_cast<DWORD>(UNIT_OBJECT));
  delete cursor;
}

TEST_F(DocumentCursor, NavigationClearsTheCurrentAreaUntilRevalidation) {
  DocumentFocus* cursor = cursor_at(0, LEVEL_LINES);
  cursor->navigate(&rs, MOVE_NEXT_LINE);
  EXPECT_EQ(cursor->current_area(), nullptr);
  EXPECT_EQ(cursor->Determine_Control(), rows[1]);
  EXPECT_EQ(cursor->current_area(), rows[1]);
  delete cursor;
}

TEST_F(DocumentCursor, LineGeometryMovesGiveNothingRightToLeft) {
  BuiltSituation built = build_test_situation({{{WINDOW, NO_AREA, {0, 0, 240, 300}}}});
  built.situation->right_to_left = 1;
  rs.situation = built.situation;
  for (DWORD code = 12; code <= 18; ++code) {
    SCOPED_TRACE(code);
    DocumentFocus* cursor = cursor_at(0, LEVEL_LINES);
    EXPECT_EQ(cursor->navigate(&rs, code), 0);
    EXPECT_EQ(row_of(cursor), 0);
    delete cursor;
  }
}

TEST_F(DocumentCursor, PathRecordsEveryAncestorUpToTheScope) {
  DocumentFocus* cursor = cursor_at(2, LEVEL_LINES);
  ASSERT_EQ(cursor->path_length(), 2);
  EXPECT_EQ(cursor->innermost_step()->type, TEXT);
  EXPECT_EQ(cursor->outermost_step()->type, DOCUMENT);
  EXPECT_EQ(cursor->innermost_step()->loc.rectangle.top, 40);
  delete cursor;
  EXPECT_EQ(rs.reading_cursors.first, nullptr);
}

TEST_F(DocumentCursor, ScrollOfTheDocumentFindsTheSameLineByTheShiftedPath) {
  RECT view = {0, 0, 240, 300};
  doc->extra_pos(0, 0, 0, 0, &view);
  DocumentFocus* cursor = cursor_at(2, LEVEL_LINES);  // "World" at 40
  cursor->current = nullptr;
  // The document scrolled up by 20: every line is drawn 20 pixels higher.
  doc->extra->extra_rect = {0, -20, 240, 280};
  for (Area* row : rows) offset_loc(&row->loc, 0, -20);
  int moved = 0;
  EXPECT_EQ(cursor->refind_by_path(&moved), 1);
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(cursor->current_area(), rows[2]);
  delete cursor;
}

TEST_F(DocumentCursor, ACopyForAScrolledDocumentFindsItsLineWhereTheScrollMovedIt) {
  // The same spot of the screen shows another line after a scroll: the copy for the next
  // situation takes the line the scroll moved, even when copies keep their position.
  doc->extra_pos(0, 0);
  DocumentFocus* cursor = cursor_at(2, LEVEL_LINES);  // "World" at 40
  Area* scrolled = tree.area(DOCUMENT, {0, 0, 240, 300});
  std::vector<Area*> moved_rows = {tree.text(u"OK", 0, 0, scrolled, 8, BUTTON),
                                   tree.text(u"World", 0, 20, scrolled),
                                   tree.text(u"Cancel", 0, 40, scrolled, 8, BUTTON)};
  link_reading_order(scrolled, moved_rows);
  scrolled->extra_pos(20, 0);  // the content moved up by 20 pixels
  auto* copy = static_cast<DocumentFocus*>(
      cursor->copy_for_situation(scrolled, &rs.reading_cursors, nullptr, nullptr, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->current_area(), moved_rows[1]);
  delete copy;
  delete cursor;
}

TEST_F(DocumentCursor, AnUnchangedDocumentIsFoundWithoutShift) {
  DocumentFocus* cursor = cursor_at(3, LEVEL_LINES);
  cursor->current = nullptr;
  int moved = 1;
  EXPECT_EQ(cursor->refind_by_path(&moved), 1);
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(cursor->current_area(), rows[3]);
  delete cursor;
}

TEST_F(DocumentCursor, APathThatLeadsNowhereLeavesTheNearestLine) {
  DocumentFocus* cursor = cursor_at(2, LEVEL_LINES);
  cursor->current = nullptr;
  offset_loc(&rows[2]->loc, 100, 0);  // "World" is no longer where the path says
  int moved = 0;
  EXPECT_EQ(cursor->refind_by_path(&moved), 0);
  EXPECT_EQ(cursor->level(), LEVEL_LINES);
  EXPECT_NE(cursor->current_area(), nullptr);
  delete cursor;
}

TEST_F(DocumentCursor, LocateNearestPrefersContainingThenIntersectingThenNearest) {
  struct Case {
    RECT target;
    int prefer_first;
    int want_row;
  } cases[] = {
      {{2, 2, 3, 3}, 1, 0},         // inside "Hello"
      {{2, 25, 3, 26}, 1, 1},       // inside "OK"
      {{10, 5, 200, 45}, 1, 0},     // crosses three lines: the first with prefer first
      {{10, 5, 200, 45}, 0, 2},     // else the last
      {{200, 42, 201, 43}, 1, NO_AREA},  // no leaf there: the document containing it
      {{250, 42, 251, 43}, 1, 2},   // outside, right of "World": nearest
      {{0, 350, 1, 351}, 1, 3},     // below everything: "Cancel" is nearest
      {{250, 18, 251, 19}, 1, 0},   // "Hello" 2 x 8 + 210 = 226 against "OK" 2 x 1 + 234
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target top " << c.target.top);
    DocumentFocus* cursor = cursor_at(0, LEVEL_OBJECTS);
    cursor->current = nullptr;
    EXPECT_EQ(cursor->locate_nearest(&c.target, c.prefer_first), 1);
    EXPECT_EQ(cursor->current_area(), c.want_row == NO_AREA ? doc : rows[c.want_row]);
    EXPECT_EQ(cursor->level(), LEVEL_LINES);
    delete cursor;
  }
}

TEST_F(DocumentCursor, SetCharPositionTakesTheAreaAndOffsetAtTheIndex) {
  Area* second = tree.text(u"there", 48, 0, doc);
  TextLineTree::line({rows[0], second}, 2);
  DocumentFocus* cursor = cursor_at(0, LEVEL_LINES);
  cursor->get_focus_info(&info, 0);
  ASSERT_NE(info.text_runs, nullptr);
  long index = info.text_runs->set_cursor_in_area(second, 2);
  cursor->set_char_position(info.text_runs, index);
  EXPECT_EQ(cursor->current_area(), second);
  EXPECT_EQ(cursor->offset, 2);
  EXPECT_EQ(cursor->char_index, index);
  delete cursor;
}

TEST_F(DocumentCursor, CopyForANewSituationKeepsPathOffsetAndFlags) {
  DocumentFocus* cursor = cursor_at(2, LEVEL_LINES);
  cursor->offset = 3;
  cursor->position_valid = 1;
  cursor->creation = VC_RANGE | VC_KEEP_POSITION;
  LIST3 list = {nullptr, nullptr};
  auto* copy = static_cast<DocumentFocus*>(cursor->copy_for_situation(doc, &list, nullptr,
                                                                      nullptr, 1));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->path_length(), cursor->path_length());
  EXPECT_EQ(copy->offset, 3);
  EXPECT_EQ(copy->position_valid, 1u);
  EXPECT_EQ(copy->creation, static_cast<DWORD>(VC_KEEP_POSITION));  // range bit cleared
  EXPECT_EQ(copy->CompareType(), DOCUMENT_COMPARE_TYPE);
  EXPECT_EQ(copy->list_capabilities(), 9993);
  EXPECT_EQ(row_of(copy), 2);  // found again from the copied path
  delete copy;
  delete cursor;
}

// A link area (outside the reading order) whose target is `target`.
Area* link_to(TextLineTree& tree, Area* parent, const char16_t* target) {
  Area* link = tree.text(u"go", 100, 200, parent, 8, TEXTLINK);
  create_mstring(&link->second_text, reinterpret_cast<const WCHAR*>(target), &link->loc, 0, 0, 0);
  return link;
}

TEST_F(DocumentCursor, InPageLinksNeedAnAnchorAndFindTopInAnyCase) {
  doc->SetType(PANE);
  rows[1]->SetType(LINK);
  create_mstring(&rows[1]->second_text, reinterpret_cast<const WCHAR*>(u"#Section"),
                 &rows[1]->loc, 0, 0, 0);
  struct Case {
    const char16_t* target;
    int want_result;
    int want_row;  // the object reached (NO_AREA: unchanged)
  } cases[] = {
      {u"page.htm", 0, NO_AREA},  // no '#': not followed
      {u"#top", 1, 0},
      {u"page.htm#TOP", 1, 0},
      {u"#section", 1, 1},        // a LINK named "#Section", any case
      {u"#nowhere", 0, NO_AREA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    DocumentFocus* cursor = cursor_at(3, LEVEL_OBJECTS);
    Area* link = link_to(tree, doc, c.target);
    EXPECT_EQ(cursor->activate(link, 0), c.want_result);
    EXPECT_EQ(cursor->object, c.want_row == NO_AREA ? rows[3] : rows[c.want_row]);
    if (c.want_result == 1) {
      EXPECT_EQ(cursor->level(), LEVEL_OBJECTS);
    }
    delete cursor;
  }
  DocumentFocus* cursor = cursor_at(3, LEVEL_OBJECTS);
  EXPECT_EQ(cursor->activate(rows[2], 0), 0);  // plain text is no link
  delete cursor;
}

TEST_F(DocumentCursor, SearchModesTestTypeLengthAndLines) {
  for (Area* row : rows) {
    row->links[1].line_start = row;  // every line a column of its own
    row->links[1].link_flags = 1;
  }
  struct Case {
    DWORD mode;
    long minimum, divisor;
    int row;
    int want;
  } cases[] = {
      {1, 0, 0, 2, 1},  // any text
      {1, 0, 0, 1, 0},  // a button is not among the wanted types
      {2, 5, 0, 2, 1},  // "World" has 5 characters
      {2, 6, 0, 2, 0},
      {3, 1, 5, 2, 1},  // a single line: 5 / 5 reaches 1
      {3, 2, 5, 2, 0},
      {3, 1, 0, 2, 0},  // a divisor of 0 fails the area
      {3, 1, 1, 0, 0},  // the cursor's own column
      {4, 0, 0, 2, 0},
  };
  // The action step's record: its direction and scope come first and are not the test's.
  OPERATION_AREA criteria = {};
  criteria.direction = 2;
  criteria.scope = 2;
  criteria.area_types[TEXT] = 1;
  DocumentFocus* cursor = cursor_at(0, LEVEL_OBJECTS);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " minimum " << c.minimum);
    criteria.size_type = c.mode;
    criteria.size = static_cast<DWORD>(c.minimum);
    criteria.line_chars = static_cast<DWORD>(c.divisor);
    EXPECT_EQ(cursor->matches_search(rows[c.row], &criteria), c.want);
  }
  delete cursor;
}

TEST_F(DocumentCursor, ScrollBarCountsWithinFivePixelsOfAnEdge) {
  struct Case {
    long inset;  // from the area's right edge to the bar's right edge
    BYTE orientation;
    bool want;
  } cases[] = {{0, 1, true}, {4, 1, true}, {5, 1, false}, {6, 1, false}, {0, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inset);
    TextLineTree own;
    Area* list = own.area(LISTBOX, {50, 50, 150, 150});
    Area* bar = own.area(SCROLL, {146 - c.inset, 50, 150 - c.inset, 150}, list);
    bar->states[static_cast<int>(AREA_STATE::orientation)] = 1;
    EXPECT_EQ(find_scroll_bar(list, c.orientation), c.want ? bar : nullptr);
  }
}

TEST_F(DocumentCursor, ScrollBarBesideTheArea) {
  Area* list = tree.area(LISTBOX, {50, 50, 150, 150});
  Area* bar = tree.area(SCROLL, {152, 50, 156, 150});
  bar->states[static_cast<int>(AREA_STATE::orientation)] = 1;
  EXPECT_EQ(find_scroll_bar(list, 1), bar);
}

TEST_F(DocumentCursor, ComparePositionFollowsTheReadingOrder) {
  DocumentFocus* first = cursor_at(0, LEVEL_LINES);
  DocumentFocus* third = cursor_at(2, LEVEL_LINES);
  DocumentFocus* again = cursor_at(2, LEVEL_LINES);
  EXPECT_EQ(first->compare_position(third), 3);
  EXPECT_EQ(third->compare_position(first), 4);
  EXPECT_EQ(third->compare_position(again), 0);
  delete first;
  delete third;
  delete again;
}

TEST_F(DocumentCursor, MoveToPointTakesTheLineThere) {
  DocumentFocus* cursor = cursor_at(0, LEVEL_OBJECTS);
  EXPECT_EQ(cursor->move_to_point(&rs, POINT{5, 45}), 1);
  EXPECT_EQ(cursor->current_area(), rows[2]);
  EXPECT_EQ(cursor->level(), LEVEL_LINES);
  EXPECT_EQ(cursor->position_valid, 1u);
  EXPECT_EQ(rs.movement_unit, static_cast<DWORD>(UNIT_LINE));  // another segment
  EXPECT_EQ(cursor->move_to_point(&rs, POINT{300, 400}), 1);  // outside: the nearest line
  EXPECT_EQ(cursor->current_area(), rows[3]);
  delete cursor;
}

TEST_F(DocumentCursor, PlaceCaretSetsTheCharacterAndTellsTheDirection) {
  DocumentFocus* cursor = cursor_at(2, LEVEL_LINES);
  EXPECT_EQ(cursor->place_caret(&info, 1, 3), 0);  // the flag refuses
  EXPECT_EQ(cursor->place_caret(&info, 0, 3), 5);  // forwards
  EXPECT_EQ(cursor->char_index, 3);
  EXPECT_EQ(cursor->offset, 3);
  EXPECT_EQ(cursor->position_valid, 1u);
  delete info.text_runs;
  info.text_runs = nullptr;
  EXPECT_EQ(cursor->place_caret(&info, 0, 1), 4);  // backwards
  EXPECT_EQ(cursor->offset, 1);
  delete cursor;
}

TEST_F(DocumentCursor, FocusInformationPlacesTheCursor) {
  DocumentFocus* cursor = cursor_at(0, LEVEL_LINES);
  FocusInfo focus;
  focus.focus_kind = 2;  // a control
  focus.control_area = rows[3];
  EXPECT_EQ(cursor->follow_focus(&focus, 0), 1);
  EXPECT_EQ(cursor->object, rows[3]);
  EXPECT_EQ(cursor->level(), LEVEL_OBJECTS);
  focus.focus_kind = 1;  // text without a segment: the nearest line
  copy_loc(&focus.loc, &rows[2]->loc);
  EXPECT_EQ(cursor->follow_focus(&focus, 0), 1);
  EXPECT_EQ(cursor->current_area(), rows[2]);
  EXPECT_EQ(cursor->level(), LEVEL_LINES);
  delete cursor;
}

TEST_F(DocumentCursor, CopyIntoTheSituationOfTheScreenDrawnAgainFindsTheSamePlace) {
  TestSituationSpec spec = {{
      {WINDOW, NO_AREA, {0, 0, 240, 300}},
      {DOCUMENT, 0, {0, 0, 240, 300}},
      {TEXT, 1, {0, 0, 40, 10}, u"Hello"},
      {BUTTON, 1, {0, 20, 16, 30}, u"OK"},
      {TEXT, 1, {0, 40, 40, 50}, u"World"},
  }};
  spec.window_area = 0;
  BuiltSituation before = build_test_situation(spec);
  BuiltSituation after = build_test_situation(spec);  // the same screen drawn again
  for (BuiltSituation* built : {&before, &after})
    link_reading_order(built->area(1), {built->area(2), built->area(3), built->area(4)});
  ReaderSituation from{before.situation, 1};
  ReaderSituation to{after.situation, 1};
  DocumentFocus cursor(before.area(1), 0, nullptr, nullptr);
  cursor.current = before.area(4);
  cursor.reset_position();
  cursor.rebuild_path();
  auto* copy = static_cast<DocumentFocus*>(
      cursor.copy_for_situation(after.area(1), nullptr, &to, &from, 1));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->current_area(), after.area(4));
  EXPECT_EQ(copy->Determine_Control(), after.area(4));
  copy->current = nullptr;  // as after a move: found again from the path alone
  copy->revalidate();
  EXPECT_EQ(copy->current_area(), after.area(4));
  delete copy;
  from.situation = nullptr;
  to.situation = nullptr;
}

TEST_F(DocumentCursor, CursorsComeFromTheirPoolAndGoBackToIt) {
  pool_startup();
  const DWORD free_before = reader_pools().pool(POOL_DOCUMENTFOCUS).free_count;
  DocumentFocus* cursor = cursor_at(0, LEVEL_LINES);
  POOL pool = reader_pools().pool(POOL_DOCUMENTFOCUS);
  const DWORD address = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(cursor));
  EXPECT_TRUE(address >= pool.region_start && address < pool.region_end);
  EXPECT_EQ(pool.free_count + 1, free_before);
  delete cursor;
  EXPECT_EQ(reader_pools().pool(POOL_DOCUMENTFOCUS).free_count, free_before);
}

TEST_F(DocumentCursor, FocusLocationIsTheCharacterOrElseTheLine) {
  rows[2]->links[2].bounds = {0, 38, 240, 52};  // the line of "World"
  DocumentFocus* cursor = cursor_at(2, LEVEL_LINES);
  cursor->get_focus_info(&info, 0);  // no character placed: the line
  EXPECT_EQ(text_of(info.loc.rectangle), "0,38,240,52");
  delete info.text_runs;
  info.text_runs = nullptr;
  ASSERT_EQ(cursor->place_caret(&info, 0, 2), 5);  // the "r" of "World"
  delete info.text_runs;
  info.text_runs = nullptr;
  cursor->get_focus_info(&info, 0);
  ASSERT_NE(info.text_runs, nullptr);
  EXPECT_EQ(text_of(info.loc.rectangle), "16,40,24,50");
  delete cursor;
}

TEST_F(DocumentCursor, ATextLinkObjectIsLocatedByAllPiecesOfItsLink) {
  // "go" and "on" are two pieces of one link (one extra record) on two lines of an object.
  Area* para = tree.area(CONTAINER, {0, 100, 240, 130}, doc);
  Area* first = tree.text(u"go", 100, 100, para, 8, TEXTLINK);
  Area* second = tree.text(u"on", 0, 120, para, 8, TEXTLINK);
  Area* other = tree.text(u"x", 40, 120, para, 8, TEXTLINK);
  first->extra_pos(0, 0);
  second->extra = first->extra;
  // Order 1: two lines of one object; "x" follows "on" on the second line.
  for (Area* start : {first, second}) {
    start->links[1].line_start = first;
    start->links[1].link_flags = 1;
  }
  first->links[1].next = second;
  second->links[0].next = other;
  other->links[1].line_start = second;
  DocumentFocus* cursor = cursor_at(0, LEVEL_OBJECTS);
  cursor->object = first;
  cursor->get_focus_info(&info, 0);
  EXPECT_EQ(info.focus_kind, 0u);
  EXPECT_EQ(text_of(info.loc.rectangle), "0,100,116,130");  // both pieces, not "x"
  second->extra = nullptr;  // the record is the first piece's
  delete cursor;
}

TEST_F(DocumentCursor, MoveToPointTakesTheCharacterUnderThePoint) {
  DocumentFocus* cursor = cursor_at(0, LEVEL_OBJECTS);
  ASSERT_EQ(cursor->move_to_point(&rs, POINT{26, 45}), 1);  // the fourth character of "World"
  EXPECT_EQ(cursor->current_area(), rows[2]);
  EXPECT_EQ(cursor->char_index, 3);
  EXPECT_EQ(cursor->offset, 3);
  delete cursor;
}

// A control reader's focus, as the situation's focus.
class ReaderFocus : public VirtualFocus {
 public:
  ReaderFocus() : VirtualFocus(13, nullptr, 0, nullptr, nullptr) {}
  DWORD CompareType() override { return 101; }
};

TEST_F(DocumentCursor, AControlReadersFocusTakesTheCursorToItsCentre) {
  ReaderFocus reader;
  FocusInfo focus;
  focus.focus = &reader;
  copy_loc(&focus.loc, &rows[3]->loc);
  DocumentFocus* cursor = cursor_at(0, LEVEL_LINES);
  EXPECT_EQ(cursor->follow_focus(&focus, 0), 4);
  EXPECT_EQ(cursor->current_area(), rows[3]);
  EXPECT_EQ(cursor->at_character, 1u);
  RECT flat = {0, 10, 50, 10};  // no height: nothing to follow
  copy_loc(&focus.loc, &flat);
  EXPECT_EQ(cursor->follow_focus(&focus, 0), 0);
  delete focus.text_runs;
  focus.text_runs = nullptr;
  delete cursor;
}

TEST_F(DocumentCursor, TextLengthSearchReadsAControlThroughItsLabel) {
  Area* label = rows[2];                                           // "World"
  Area* group = tree.area(GROUP, {0, 100, 240, 130}, doc);
  tree.text(u"Inside text", 0, 100, tree.area(CONTAINER, {0, 100, 240, 130}, group));
  struct Case {
    int slot;
    DWORD kind;
    Area* linked;
    long minimum;
    int want;
  } cases[] = {
      {0, 0, label, 5, 1},   // "World" has 5 characters
      {0, 0, label, 6, 0},
      {1, 0, label, 5, 1},   // the second slot when the first is empty
      {0, 1, group, 11, 1},  // kind 1: the first text below the first child
      {0, 1, group, 12, 0},
  };
  OPERATION_AREA criteria = {};
  criteria.size_type = 2;
  criteria.area_types[BUTTON] = 1;
  DocumentFocus* cursor = cursor_at(0, LEVEL_OBJECTS);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    Area* button = rows[3];
    button->labels_after = c.slot == 0 ? c.linked : nullptr;
    button->labels_before = c.slot == 1 ? c.linked : nullptr;
    button->label_work[c.slot] = c.kind;
    criteria.size = static_cast<DWORD>(c.minimum);
    EXPECT_EQ(cursor->matches_search(button, &criteria), c.want);
    button->label_work[c.slot] = 0;
  }
  rows[3]->labels_after = rows[3]->labels_before = nullptr;
  delete cursor;
}

TEST_F(DocumentCursor, TextRecordsMatchByExactTextTypeStateAndPattern) {
  Area* button = rows[3];  // "Cancel"
  create_mstring(&button->second_text, reinterpret_cast<const WCHAR*>(u"cancel-button"),
                 &button->loc, 0, 0, 0);
  button->states[2] = 4;
  struct Case {
    const char16_t* exact;
    const char16_t* pattern;
    long type, state_index, state_value;
    int want;
  } cases[] = {
      {u"cancel-button", nullptr, -1, -1, -1, 1},
      {u"cancel-butto", nullptr, -1, -1, -1, 0},   // same length needed
      {nullptr, u"Can*", -1, -1, -1, 1},           // a trailing wildcard
      {nullptr, u"Can", -1, -1, -1, 0},
      {nullptr, u"Cancel", BUTTON, -1, -1, 1},
      {nullptr, u"Cancel", TEXT, -1, -1, 0},       // another type
      {nullptr, nullptr, -1, 2, 4, 1},             // the state byte has the value
      {nullptr, nullptr, -1, 2, 5, 0},
      {nullptr, nullptr, -1, 2, -1, 1},            // any non-zero value
      {nullptr, nullptr, -1, 3, -1, 0},            // a zero state byte fails
      {nullptr, nullptr, -1, 99, -1, 0},           // no such state byte
  };
  DocumentFocus* cursor = cursor_at(0, LEVEL_LINES);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    TEXT_SEARCH_RECORD record = text_search_for(
        const_cast<WCHAR*>(reinterpret_cast<const WCHAR*>(c.pattern)), 2);
    record.exact_text = const_cast<WCHAR*>(reinterpret_cast<const WCHAR*>(c.exact));
    record.type = c.type;
    record.state_index = c.state_index;
    record.state_value = c.state_value;
    EXPECT_EQ(cursor->text_matches(button, &record), c.want);
  }
  // A control is matched by its label's text before its own.
  button->labels_after = rows[2];  // "World"
  TEXT_SEARCH_RECORD by_label = text_search_for(const_cast<WCHAR*>(u"Wor*"), 2);
  EXPECT_EQ(cursor->text_matches(button, &by_label), 1);
  button->labels_after = nullptr;
  delete cursor;
}

// The find command's own record seeks the entered text as a part of an area's text, in any
// case; the same text as a pattern must match the whole text in its case.
TEST_F(DocumentCursor, TheFindCommandsRecordMatchesAPartOfTheTextInAnyCase) {
  Area* button = rows[3];  // "Cancel"
  struct Case {
    const char16_t* entered;
    DWORD flags;
    int want;
  } cases[] = {
      {u"anc", TEXT_SEARCH_PART_ANY_CASE, 1},     // inside the text
      {u"CANCEL", TEXT_SEARCH_PART_ANY_CASE, 1},  // the whole text, another case
      {u"cel", TEXT_SEARCH_PART_ANY_CASE, 1},     // at its end
      {u"cancels", TEXT_SEARCH_PART_ANY_CASE, 0}, // longer than the text
      {u"cl", TEXT_SEARCH_PART_ANY_CASE, 0},      // not one stretch
      {u"anc", 0, 0},                             // a pattern: the whole text
      {u"cancel", 0, 0},                          // a pattern: in its case
  };
  DocumentFocus* cursor = cursor_at(0, LEVEL_LINES);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    TEXT_SEARCH_RECORD record = text_search_for(
        const_cast<WCHAR*>(reinterpret_cast<const WCHAR*>(c.entered)), 2, c.flags);
    EXPECT_EQ(cursor->text_matches(button, &record), c.want);
  }
  delete cursor;
}

TEST_F(DocumentCursor, SelectingAListElementMovesThereAndClicksItsCentre) {
  struct Case {
    long action;
    int want;
    std::vector<DWORD> events;
  } cases[] = {
      {LIST_ACTION_LEFT_CLICK, 1, {MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}},
      {LIST_ACTION_RIGHT_CLICK, 1, {MOUSEEVENTF_MOVE, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP}},
      {LIST_ACTION_MOVE, 1, {}},
      {4, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    List2* head = nullptr;
    List2* tail = nullptr;
    list_element element(u"World", nullptr, 0, 0, 0, 2, 42, 40, 50, &head, &tail);
    DocumentFocus* cursor = cursor_at(0, LEVEL_OBJECTS);
    host::take_pointer_log();
    EXPECT_EQ(cursor->select_list_item(&element, c.action, 1), c.want);
    std::vector<host::PointerLogEntry> log = host::take_pointer_log();
    ASSERT_EQ(log.size(), c.events.size());
    for (size_t i = 0; i < log.size(); ++i) {
      EXPECT_EQ(log[i].flags & 0xFF, c.events[i]);
      EXPECT_EQ(log[i].point.x, 20);  // the centre of "World" (0..40, 40..50)
      EXPECT_EQ(log[i].point.y, 45);
      EXPECT_EQ(log[i].extra_information, READER_POINTER_MARKER);
    }
    if (c.want == 1) {
      EXPECT_EQ(row_of(cursor), 2);
    }
    delete cursor;
  }
}

TEST(ListElements, TextsTakeBlanksForLineBreaksAndLeaveTheirList) {
  List2* head = nullptr;
  List2* tail = nullptr;
  auto* element = new list_element(u"two\tparts\r\n", u"more", 1, 2, 3, 0, 0, 10, 10, &head, &tail);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(element->text)), u"two parts  ");
  EXPECT_EQ(head, element);
  delete element;
  EXPECT_EQ(head, nullptr);
  EXPECT_EQ(tail, nullptr);
}

}  // namespace

// The walk by lines and characters over the simulated phone's self-drawn agenda screen, with
// the reading cursor taken by the shipped key, and what is still missing there (the same place
// after a redraw, moves by objects): tools/install_data/tests/document_walk_end_to_end_test.cpp.
