// Moving the reading cursor: the reading-mode gate, the at-character flag and edit movement
// codes by the navigation's result, the text and criteria searches with their wrap round the
// scope, the follow codes and the find commands.
#include <gtest/gtest.h>

#include <functional>

#include "focus_announcement.h"
#include "navigation_fixture.h"
#include "detect_filter.h"
#include "action_executor.h"
#include "operations_engine.h"
#include "option_links.h"
#include "command_table.h"
#include "link_records.h"
#include "reading_cursor.h"
#include "text_entry.h"
#include "utterance.h"

namespace {

// The reading cursors' entries as the program wires them.
void wire_reading_cursors() {
  set_filled_links(focus_stage_links(), set_focus_stage_links, {fill_reading_cursor_links});
  set_filled_links(reader_situation_links, set_reader_situation_links, {fill_reading_cursor_links});
  set_filled_links(option_links(), set_option_links, {fill_reading_cursor_links});
}

// Navigation's entries as the program wires them, and its probes.
void wire_navigation() {
  connect_navigation_probes();
  set_filled_links(navigation_links(), set_navigation_links, {fill_navigation_links});
  set_filled_links(action_executor_links(), set_action_executor_links, {fill_navigation_links});
  set_filled_links(operations_engine_links(), set_operations_engine_links, {fill_navigation_links});
  set_filled_links(focus_stage_links(), set_focus_stage_links, {fill_navigation_links});
  set_filled_links(option_links(), set_option_links, {fill_navigation_links});
  set_filled_links(reader_command_links, set_reader_command_links, {fill_navigation_links});
  set_filled_links(reader_situation_links, set_reader_situation_links, {fill_navigation_links});
}

class Navigation : public NavigationFixture {
 protected:
  // The search starts at the name of the row (focus kind 0).
  void focus_on(ReaderSituation* rs, int row) {
    rs->current_info.focus_area = built.area(row);
    rs->current_info.focus_kind = FOCUS_KIND_AREA;
  }
  OPERATION_MARKER record(const char16_t* pattern, DWORD direction, DWORD scope = 1) {
    return {nullptr, const_cast<WCHAR*>(reinterpret_cast<const WCHAR*>(pattern)), 0, 0xFFFFFFFF,
            0xFFFFFFFF, scope, direction, 0xFFFFFFFF};
  }
};

TEST_F(Navigation, MovingInReadingMode0DoesNothing) {
  ReaderSituation* rs = arrive();
  rs->reading_mode = READ_PHYSICAL_FOCUS;
  cursor->answer = 2;
  EXPECT_EQ(move_reading_cursor(2, 1), 0);
  EXPECT_TRUE(cursor->codes.empty()) << "the cursor was not asked";
}

TEST_F(Navigation, TheResultSetsTheAtCharacterFlagAndTheEditMovement) {
  struct Case {
    int answer;
    DWORD at_character_before;
    DWORD want_at_character;
    DWORD want_edit_movement;  // 0: unchanged
  } cases[] = {
      {1, 1, 0, 0}, {2, 1, 0, 0}, {3, 1, 0, 0}, {4, 0, 1, 0}, {5, 0, 1, 0}, {6, 1, 0, 0},
      {7, 0, 1, 16}, {8, 0, 1, 17}, {10, 1, 0, 0}, {11, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ReaderSituation* rs = arrive();
    cursor->answer = c.answer;
    cursor->at_character = c.at_character_before;
    rs->edit_movement = 0;
    EXPECT_EQ(move_reading_cursor(3, 1), c.answer);
    EXPECT_EQ(cursor->at_character, c.want_at_character);
    if (c.want_edit_movement != 0) {
      EXPECT_EQ(current_situation->edit_movement, c.want_edit_movement);
    }
    EXPECT_EQ(cursor->codes.back(), 3u);
    release_reader_situations();
  }
}

// A window's cursor over a window that shows no focus, whose link move finds nothing (the cursor
// answers 0), asks for the end to be said forwards (code 0) and its element again backwards
// (code 1); a move that found something, a move that says nothing, another move, a cursor that
// claims the focus (a web page's, which says its own end) and a window showing a focus (whose
// move step says the end or the element with its state) leave the unit as it was.
TEST_F(Navigation, ALinkMoveThatFindsNothingAsksForTheEndOrTheElementAgain) {
  struct Case {
    const char* name;
    DWORD code;
    int answer;
    int speak;
    DWORD cursor_mode;
    DWORD want_unit;
    DWORD focus_state = FOCUS_STATUS_NO_FOCUS;
  } cases[] = {
      {"next link, none", 0, 0, 1, 0, UNIT_END_OF_PAGE},
      {"previous link, none", 1, 0, 1, 0, UNIT_ELEMENT_AGAIN},
      {"next link found", 0, 1, 1, 0, UNIT_NONE},
      {"next link, none, quietly", 0, 0, 0, 0, UNIT_NONE},
      {"next line, none", 2, 0, 1, 0, UNIT_NONE},
      {"a page's cursor", 0, 0, 1, VF_CLAIMS_FOCUS, UNIT_NONE},
      {"a window showing a focus", 0, 0, 1, 0, UNIT_NONE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderSituation* rs = arrive();
    ASSERT_NE(rs->chosen_focus, nullptr);
    rs->chosen_focus->state = (rs->chosen_focus->state & ~FOCUS_STATUS_NO_FOCUS) | c.focus_state;
    cursor->answer = c.answer;
    cursor->mode = c.cursor_mode;
    rs->movement_unit = UNIT_NONE;
    EXPECT_EQ(move_reading_cursor(c.code, c.speak), c.answer);
    EXPECT_EQ(current_situation->movement_unit, c.want_unit);
    release_reader_situations();
  }
}

// The analysis of a control reader's focus on a row, counted: each call finds the row's control.
Area* analysed_control = nullptr;
int analyses = 0;
void analyse_as_control(FocusInfo* current, FocusInfo*) {
  ++analyses;
  current->focus_kind = FOCUS_KIND_CONTROL;
  current->control_area = analysed_control;
}

// A control reader's control that takes a key itself (Left and Right on a select box) changes the
// application, whose next drawing says the change: the move starts from a new situation taken
// before the key, analysed once then and not again after it, so that the move's own
// announcement compares two places taken before the key and says nothing already said. A move
// the control gives back goes on as the cursor's own, and without control-first mode the
// situation is not taken again.
TEST_F(Navigation, AKeyTheControlTakesItselfIsComparedWithThePlaceBeforeIt) {
  struct Case {
    const char* name;
    DWORD mode_flags;
    int control_answer;
    int want_result;
    bool want_new_situation;
    bool want_cursor_move;
  } cases[] = {
      {"the control takes the key", 1 | MODE_CONTROL_FIRST, 1, 0, true, false},
      {"the control gives the key back", 1 | MODE_CONTROL_FIRST, 0, 2, true, true},
      {"no control-first mode", 1, 1, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FOCUS_STAGE_LINKS stages = {};
    stages.choose_reading_cursor = offer_scripted_cursor;
    stages.analyse_focus_info = analyse_as_control;
    set_focus_stage_links(&stages);
    ReaderSituation* rs = arrive();
    analysed_control = built.area(3);
    cursor->compare_type = 110;  // a control reader
    cursor->answer = 2;
    cursor->control_answer = c.control_answer;
    rs->mode_flags = c.mode_flags;
    rs->update_focus();
    ASSERT_EQ(rs->current_info.focus, cursor);
    ASSERT_EQ(rs->current_info.control_area, built.area(3));
    analyses = 0;
    EXPECT_EQ(move_reading_cursor(4, 0), c.want_result);
    EXPECT_EQ(current_situation != rs, c.want_new_situation);
    if (c.want_new_situation) {
      EXPECT_EQ(current_situation->previous, rs);
    }
    EXPECT_EQ(cursor->control_codes.empty(), (c.mode_flags & MODE_CONTROL_FIRST) == 0);
    EXPECT_EQ(!cursor->codes.empty(), c.want_cursor_move);
    // Taken by the control: analysed once, before the key; a move of the cursor's own is analysed
    // again after it.
    bool taken = c.control_answer == 1 && (c.mode_flags & MODE_CONTROL_FIRST) != 0;
    if (taken) {
      EXPECT_EQ(analyses, 1);
    } else {
      EXPECT_GE(analyses, 1);
    }
    release_reader_situations();
  }
  set_focus_stage_links(nullptr);
}

TEST_F(Navigation, NothingMovedLeavesTheFlagAsItWas) {
  arrive();
  cursor->answer = 0;
  cursor->at_character = 1;
  EXPECT_EQ(move_reading_cursor(4, 1), 0);
  EXPECT_EQ(cursor->at_character, 1u);
  EXPECT_EQ(cursor->scrolled, 0) << "nothing to bring into view";
}

TEST_F(Navigation, ASpokenMoveBringsTheCursorIntoViewAQuietOneDoesNot) {
  arrive();
  cursor->answer = 2;
  move_reading_cursor(2, 0);
  EXPECT_EQ(cursor->scrolled, 0);
  move_reading_cursor(2, 1);
  EXPECT_EQ(cursor->scrolled, 1);
}

TEST_F(Navigation, AForwardSearchWrapsToTheScopesFirstMemberAndStopsAtTheStart) {
  struct Case {
    const char16_t* pattern;
    DWORD direction;
    int want_row;  // NO_AREA: not found
  } cases[] = {
      {u"Dora", SEARCH_FORWARD, 5},   // after the start
      {u"Bert", SEARCH_FORWARD, 3},   // found after the wrap
      {u"B*", SEARCH_FORWARD, 3},     // a pattern
      {u"Carl", SEARCH_FORWARD, NO_AREA},  // the start itself is not searched
      {u"Zoe", SEARCH_FORWARD, NO_AREA},
      {u"Anna", SEARCH_BACKWARD, 2},
      {u"Dora", SEARCH_BACKWARD, 5},  // backwards round the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.pattern));
    ReaderSituation* rs = arrive();
    focus_on(rs, 4);
    OPERATION_MARKER search = record(c.pattern, c.direction);
    int result = find_by_text_record(&search, 1);
    EXPECT_EQ(text_search_slot, nullptr) << "the slot is cleared after the search";
    if (c.want_row == NO_AREA) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(cursor->placed_at, nullptr) << "the cursor stays where it was";
    } else {
      EXPECT_EQ(result, 3) << "the same cursor";
      EXPECT_EQ(cursor->placed_at, built.area(c.want_row));
      EXPECT_EQ(cursor->placed_how, 1u);
      EXPECT_EQ(current_situation->edit_movement, 1u);
    }
    release_reader_situations();
  }
}

TEST_F(Navigation, AControlReaderRefusesAControlScopeSearch) {
  ReaderSituation* rs = arrive();
  focus_on(rs, 4);
  cursor->compare_type = 101;
  OPERATION_MARKER search = record(u"Bert", SEARCH_FORWARD, SCOPE_CONTROL);
  EXPECT_EQ(find_by_text_record(&search, 1), 0);
  EXPECT_EQ(cursor->placed_at, nullptr);
}

TEST_F(Navigation, AWindowScopeSearchMakesTheFoundAreasCursorCurrent) {
  ReaderSituation* rs = arrive();
  focus_on(rs, 4);
  auto* list_cursor = new ScriptedCursor(built.area(1), &rs->reading_cursors);
  OPERATION_MARKER search = record(u"Anna", SEARCH_FORWARD, SCOPE_WINDOW);
  EXPECT_EQ(find_by_text_record(&search, 1), 6) << "another cursor became current";
  EXPECT_EQ(current_situation->current_cursor, list_cursor);
  EXPECT_EQ(list_cursor->placed_at, built.area(2));
}

TEST_F(Navigation, TheMarkedAreaIsReachedOnlyWhileItIsMonitored) {
  ReaderSituation* rs = arrive();
  EXPECT_EQ(go_to_marked_area(), 0) << "no marked area";
  Area* dora = built.area(5);
  dora->flags2 |= AREA_MONITORED;
  built.situation->action_areas = dora;
  set_marked_area(dora, 1);
  EXPECT_EQ(go_to_marked_area(), 3);
  EXPECT_EQ(cursor->placed_at, dora);
  EXPECT_EQ(cursor->placed_how, 2u);
  EXPECT_EQ(cursor->scrolled, 0) << "no speaking step";
  rs->situation->action_areas = nullptr;
  cursor->placed_at = nullptr;
  EXPECT_EQ(go_to_marked_area(), 0) << "an area no longer listed is not used";
  set_marked_area(nullptr, 0);
}

TEST_F(Navigation, FollowCodesChooseTheCursorAndTheMode) {
  struct Case {
    const char* name;
    DWORD code;
    DWORD flags_before;
    int want_result;
    DWORD want_flags;
    int want_cursor;  // 0 the window's, 1 the list's, 2 the dialog's
  } cases[] = {
      {"0 follows the focus", 0, 1, 6, 0, 0},
      {"1 chosen by the user", 1, 0, 6, 1, 0},
      {"18 where none is taken: chosen as by 1", 18, 0, 6, 1, 0},
      {"18 with a cursor taken: kept", 18, 1, 0, 1, 0},
      {"3 the next cursor of the application", 3, 1, 6, 1, 1},
      {"4 the previous one wraps to the tail", 4, 1, 6, 1, 2},
      {"9 only dialogs", 9, 1, 6, 1, 2},
      {"7 only applications: none but the current", 7, 1, 0, 1, 0},
      {"12 control first", 12, 1, 6, 1 | MODE_CONTROL_FIRST, 0},
      {"12 not while following the caret", 12, 1 | MODE_CARET_FOLLOWING, 6,
       1 | MODE_CARET_FOLLOWING, 0},
      {"13 leaves control-first mode", 13, 1 | MODE_CONTROL_FIRST, 6, 1, 0},
      {"14 follows the caret", 14, 1, 6, 1 | MODE_CARET_FOLLOWING, 0},
      {"16 leaves the caret mode", 16, 1 | MODE_CARET_FOLLOWING, 6, 1, 0},
      {"16 then follows the focus", 16, 1, 6, 0, 0},
      {"16 with nothing to leave", 16, 0, 0, 0, 0},
      {"17 without a control reader", 17, 1, 0, 1, 0},
      {"5 without an application list", 5, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderSituation* rs = arrive();
    ScriptedCursor* cursors[3] = {cursor,
                                  new ScriptedCursor(built.area(1), &rs->reading_cursors),
                                  new ScriptedCursor(built.area(6), &rs->reading_cursors)};
    rs->mode_flags = c.flags_before;
    EXPECT_EQ(set_reading_cursor(rs, c.code), c.want_result);
    EXPECT_EQ(rs->mode_flags, c.want_flags);
    EXPECT_EQ(rs->current_cursor, cursors[c.want_cursor]);
    release_reader_situations();
  }
}

// The cursor the user takes (follow code 1) starts on the focus, at the left and middle of the
// first text of the focus area that lies on the focus (a window's title above it is passed
// over), else of the focus's place, else of the focus area, and says the line; a cursor that
// claims the focus (a page's, a field's reader) is not moved, nor is the cursor of a window
// without a focus, which reads the window from its top.
TEST_F(Navigation, TheCursorTakenByTheUserStartsOnTheFocus) {
  struct Case {
    const char* name;
    int focused_row;
    int focus_area;
    bool row_text;
    RECT focus_place;
    DWORD cursor_mode;
    DWORD focus_state;
    POINT want_point;
  } cases[] = {
      {"on the row's text", 4, 4, true, {0, 60, 240, 80}, 0, 0, {8, 70}},
      {"on the window's text that lies on the focus", 4, 0, true, {0, 60, 240, 80}, 0, 0, {8, 70}},
      {"on the focus in a row without a text", 3, 3, false, {4, 42, 200, 58}, 0, 0, {4, 50}},
      {"on the row when the focus has no place", 3, 3, false, {}, 0, 0, {0, 50}},
      {"a cursor that claims the focus keeps its place", 4, 4, true, {0, 60, 240, 80}, VF_CLAIMS_FOCUS, 0,
       {-1, -1}},
      {"without a focus the cursor stays at the top", 4, 0, true, {0, 0, 240, 320}, 0, FOCUS_STATUS_NO_FOCUS,
       {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSituationSpec spec = contacts_with_names(c.focused_row);
    spec.areas.push_back({TEXT, 4, {8, 62, 60, 78}, u"Carl"});
    spec.areas.push_back({TEXT, 0, {0, 0, 100, 18}, u"Contacts"});
    ReaderSituation* rs = arrive_in(spec);
    link_reading_order(built.area(0), {built.area(8), built.area(1), built.area(6)});
    if (c.row_text) link_reading_order(built.area(4), {built.area(7)});
    focus_on(rs, c.focus_area);
    rs->current_info.loc.rectangle = c.focus_place;
    ASSERT_NE(rs->chosen_focus, nullptr);
    rs->chosen_focus->state |= c.focus_state;
    cursor->mode = c.cursor_mode;
    rs->mode_flags = 0;
    rs->movement_unit = UNIT_FIRST_CHAR;
    EXPECT_EQ(set_reading_cursor(rs, 1), 6);
    EXPECT_EQ(rs->current_cursor, cursor);
    EXPECT_EQ(cursor->point.x, c.want_point.x);
    EXPECT_EQ(cursor->point.y, c.want_point.y);
    bool moved = c.want_point.x >= 0;
    EXPECT_EQ(rs->movement_unit, moved ? UNIT_LINE : UNIT_FIRST_CHAR) << "a moved cursor says its line";
    release_reader_situations();
  }
}

// The keys that take the cursor on their way (follow code 18) take it on the focus where none
// is taken, as code 1 does; a cursor taken stays where the user moved it, which code 1 would
// bring back to the focus.
TEST_F(Navigation, ACursorTakenKeepsItsPlaceForTheKeysThatTakeItOnTheirWay) {
  struct Case {
    const char* name;
    DWORD code;
    DWORD flags_before;  // 1: the cursor taken
    int want_result;
    POINT want_point;    // {-1, -1}: not moved
  } const cases[] = {
      {"none taken: on the focus", 18, 0, 6, {8, 70}},
      {"taken: kept where it is", 18, 1, 0, {-1, -1}},
      {"taken, code 1: back to the focus", 1, 1, 0, {8, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSituationSpec spec = contacts_with_names(4);
    spec.areas.push_back({TEXT, 4, {8, 62, 60, 78}, u"Carl"});
    ReaderSituation* rs = arrive_in(spec);
    link_reading_order(built.area(4), {built.area(7)});
    focus_on(rs, 4);
    rs->current_info.loc.rectangle = {0, 60, 240, 80};
    rs->mode_flags = c.flags_before;
    cursor->point = {-1, -1};
    EXPECT_EQ(set_reading_cursor(rs, c.code), c.want_result);
    EXPECT_EQ(rs->current_cursor, cursor);
    EXPECT_EQ(cursor->point.x, c.want_point.x);
    EXPECT_EQ(cursor->point.y, c.want_point.y);
    release_reader_situations();
  }
}

TEST_F(Navigation, PointerAndCaretCodesAskTheCursor) {
  ReaderSituation* rs = arrive();
  SetCursorPos(30, 70);
  set_reading_cursor(rs, 13);
  EXPECT_EQ(cursor->point.x, 30);
  EXPECT_EQ(cursor->point.y, 70);
  set_reading_cursor(rs, 14);
  EXPECT_EQ(cursor->synced, 1);
  rs->reading_mode = READ_PHYSICAL_FOCUS;
  set_reading_cursor(rs, 14);
  EXPECT_EQ(cursor->synced, 1) << "only in reading mode 1";
}

TEST_F(Navigation, EndingCaretFollowingClearsTheMarksOfEveryCursor) {
  ReaderSituation* rs = arrive();
  auto* other = new ScriptedCursor(built.area(1), &rs->reading_cursors);
  cursor->mode |= 0x40;
  other->mode |= 0x40;
  rs->mode_flags = 1 | MODE_CARET_FOLLOWING;
  EXPECT_EQ(set_reading_cursor(rs, 16), 6);
  EXPECT_EQ(cursor->mode & 0x40, 0u);
  EXPECT_EQ(other->mode & 0x40, 0u);
}

TEST_F(Navigation, FindNextAndPreviousUseTheRememberedText) {
  ReaderSituation* rs = arrive();
  focus_on(rs, 4);
  EXPECT_EQ(find_text_command(4, nullptr), 0) << "nothing remembered yet";
  OPERATION_MARKER empty = record(u"", SEARCH_FORWARD);
  EXPECT_EQ(find_text_command(0, &empty), 0) << "an empty text finds nothing";
  OPERATION_MARKER search = record(u"Bert", SEARCH_FORWARD);
  EXPECT_EQ(find_text_command(0, &search), 3);
  EXPECT_EQ(cursor->placed_at, built.area(3));
  EXPECT_EQ(cursor->asked_flags, 0u) << "a map's record is a pattern";
  ASSERT_NE(remembered_find_text(), nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(remembered_find_text())), u"Bert");
  cursor->placed_at = nullptr;
  EXPECT_EQ(find_text_command(3, nullptr), 3) << "find previous";
  EXPECT_EQ(cursor->placed_at, built.area(3));
  forget_find_texts();
  EXPECT_EQ(find_text_command(3, nullptr), 0);
}

TEST_F(Navigation, TheActionWaitFindsAnObjectInTheFocusWindow) {
  ReaderSituation* rs = arrive();
  focus_on(rs, 4);
  OPERATION_MARKER present = record(u"Dora", SEARCH_FORWARD);
  OPERATION_MARKER absent = record(u"Zoe", SEARCH_FORWARD, SCOPE_SCREEN);
  EXPECT_EQ(wait_object_search(&present), 1);
  EXPECT_EQ(wait_object_search(&absent), 0);
  EXPECT_EQ(object_search_slot, nullptr);
}

// Two clocks of the same application one after the other: the change bits say new (0),
// present but changed (1) or unchanged (3).
TEST_F(Navigation, MonitoredAreasAreMatchedWithThePreviousSituation) {
  struct Case {
    const char* name;
    const char16_t* text_now;
    RECT where_now;
    DWORD want_bits;
  } cases[] = {
      {"unchanged", u"12:00", {0, 300, 60, 320}, 3},
      {"changed text", u"12:01", {0, 300, 60, 320}, 1},
      {"moved: a new area", u"12:00", {60, 300, 120, 320}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSituationSpec before = contacts_with_names(4);
    before.areas.push_back({STATUSBAR, 0, {0, 300, 60, 320}, u"12:00"});
    BuiltSituation first = build_test_situation(before);
    take_new_situation(first.situation);
    Area* old_clock = first.area(7);
    old_clock->flags2 |= AREA_MONITORED;
    old_clock->monitor_action = 300;
    first.situation->action_areas = old_clock;
    TestSituationSpec after = contacts_with_names(4);
    after.areas.push_back({STATUSBAR, 0, c.where_now, c.text_now});
    after.creation_tick = 5000;
    BuiltSituation second = build_test_situation(after);
    take_new_situation(second.situation);
    Area* clock = second.area(7);
    clock->flags2 |= AREA_MONITORED;
    clock->monitor_action = 300;
    second.situation->action_areas = clock;
    ASSERT_EQ(previous_situation->situation, first.situation);
    match_monitored_areas();
    EXPECT_EQ(clock->flags2 & AREA_CHANGE_BITS, c.want_bits);
    EXPECT_EQ(old_clock->flags2 & AREA_CHANGE_BITS, c.want_bits);
    mark_monitored_areas_unchanged();
    EXPECT_EQ(clock->flags2 & AREA_CHANGE_BITS, 3u);
    release_reader_situations();
    destroy_all_test_situations();
  }
}

TEST_F(Navigation, MonitoredAreasSayNothingWithoutTheMapsSetting) {
  arrive();
  UString utterance;
  EXPECT_EQ(speak_monitored_areas(&utterance), 0);
  EXPECT_EQ(utterance.block_count, 0u);
}

// The executor's moving and pointer types reach navigation once it is connected; the find
// special command starts the text entry for the find.
TEST_F(Navigation, TheExecutorsTypesReachNavigation) {
  arrive();
  wire_navigation();
  List2* head = nullptr;
  List2* tail = nullptr;
  auto run = [&](DWORD type, DWORD param) {
    auto* op = new Operation(&head, &tail);
    op->op.id = type;
    op->op.param = param;
    UString utterance;
    DWORD result = 0;
    DWORD press_count = 0;
    DWORD status = execute_action(&utterance, nullptr, &result, op, &press_count);
    delete op;
    return status;
  };
  cursor->answer = 2;
  EXPECT_EQ(run(20, 2), STEP_DONE);
  EXPECT_EQ(cursor->codes.back(), 2u);
  EXPECT_EQ(run(45, 0), STEP_DONE);
  EXPECT_EQ(run(45, 0), STEP_FAILED) << "a button is already held";
  EXPECT_EQ(operations_engine_links().pointer_button_held(), 1);
  EXPECT_EQ(run(46, 0), STEP_DONE);
  EXPECT_EQ(run(80, 0), STEP_FAILED) << "no selection to copy";
  EXPECT_EQ(run(22, 12), STEP_DONE);
  EXPECT_NE(current_situation->mode_flags & MODE_CONTROL_FIRST, 0u);
  reader_command_links.start_text_entry(3400);
  EXPECT_TRUE(text_entry_active());
  reset_text_entry();
  set_action_executor_links(nullptr);
  set_operations_engine_links(nullptr);
  set_option_links(nullptr);
  set_reader_situation_links(nullptr);
  set_text_selection_probe(nullptr);
}

TEST_F(Navigation, ACriteriaSearchFindsTheNextAreaOfTheChosenType) {
  ReaderSituation* rs = arrive();
  focus_on(rs, 2);
  OPERATION_AREA criteria = {};
  criteria.direction = SEARCH_FORWARD;
  criteria.scope = SCOPE_WINDOW;
  criteria.area_types[POPUP_DIALOG] = 1;
  EXPECT_EQ(find_by_criteria(&criteria, 1), 3);
  EXPECT_EQ(cursor->placed_at, built.area(6));
  EXPECT_EQ(criteria_search_slot, nullptr);
}

TEST_F(Navigation, BeginningASelectionMakesAnAnchorAtTheLineStart) {
  ReaderSituation* rs = arrive();
  cursor->reserved1 = 1;  // line level
  cursor->answer = 4;
  begin_text_selection(708);
  EXPECT_EQ(cursor->codes, std::vector<DWORD>{8}) << "to the line start";
  ASSERT_NE(rs->selection_anchor, nullptr);
  EXPECT_EQ(text_selection_active(), 1);
  EXPECT_EQ(cursor->at_character, 1u);
  EXPECT_EQ(rs->selection_anchor->at_character, 1u);
  EXPECT_NE(rs->selection_anchor->creation & VC_ANCHOR, 0u);
  VirtualFocus* anchor = rs->selection_anchor;
  begin_text_selection(709);
  EXPECT_EQ(rs->selection_anchor, anchor) << "nothing while a selection is active";
  end_text_selection();
  EXPECT_EQ(rs->selection_anchor, nullptr);
  EXPECT_EQ(text_selection_active(), 0);
}

TEST_F(Navigation, ASelectionOfUnrelatedCursorsEndsAtOnce) {
  ReaderSituation* rs = arrive();
  cursor->reserved1 = 1;
  cursor->relation = 2;
  begin_text_selection(709);
  EXPECT_EQ(cursor->codes, std::vector<DWORD>{9}) << "to the line end";
  EXPECT_EQ(rs->selection_anchor, nullptr);
  EXPECT_EQ(text_selection_active(), 0);
}

TEST_F(Navigation, AStaleSituationOrTheRefreshBitInstallsTheSituationAgain) {
  ReaderSituation* rs = arrive();
  cursor_offered = nullptr;  // a situation installed again carries no cursor here
  Situation* detected = rs->situation;
  refresh_current_situation();
  EXPECT_EQ(current_situation, rs) << "nothing to refresh";
  reader_refresh_word |= READER_REFRESH_BIT;
  refresh_current_situation();
  EXPECT_NE(current_situation, rs);
  EXPECT_EQ(current_situation->situation, detected);
  EXPECT_EQ(reader_refresh_word & READER_REFRESH_BIT, 0u);
  ReaderSituation* again = current_situation;
  EXPECT_EQ(follow_physical_focus(0, 1), 6);
  EXPECT_NE(current_situation, again) << "a forced follow installs it again";
  EXPECT_EQ(current_situation->stale, 0u);
}

// A move is announced from the situation it moved in; the next move installs that situation
// again, so that it is compared with what this move said, not with the situation before it.
// A move that found nothing counts too: the page reader's cursor may have moved while failing.
TEST_F(Navigation, AfterAMoveTheNextMoveIsComparedWithTheSituationItSaid) {
  for (int answer : {2, 0}) {
    SCOPED_TRACE(answer);
    ReaderSituation* rs = arrive();
    cursor->answer = answer;
    move_reading_cursor(2, 1);
    EXPECT_EQ(current_situation, rs) << "the move itself is announced from its own situation";
    EXPECT_EQ(rs->stale, 1u);
    move_reading_cursor(2, 1);
    EXPECT_NE(current_situation, rs);
    EXPECT_EQ(current_situation->previous, rs) << "the next move is compared with the one said";
    EXPECT_EQ(current_situation->situation, rs->situation);
    release_reader_situations();
  }
}

void no_render(UString&, int) {}

TEST_F(Navigation, TheEnteredFindTextIsSearchedForwards) {
  ReaderSituation* rs = arrive();
  focus_on(rs, 4);
  TEXT_ENTRY_SPEECH quiet = {};
  quiet.render = no_render;
  set_text_entry_speech(&quiet);
  ask_find_text();
  ASSERT_TRUE(text_entry_active());
  for (char16_t c : std::u16string(u"Bert")) text_entry_key(TEXT_KEY_CHARACTER, c, 0);
  text_entry_key(TEXT_KEY_ACCEPT, 0, 0);
  EXPECT_FALSE(text_entry_active());
  EXPECT_EQ(find_text_command(2, nullptr), 3) << "mode 2: forwards with the entered text";
  EXPECT_EQ(cursor->placed_at, built.area(3));
  EXPECT_EQ(cursor->asked_flags, TEXT_SEARCH_PART_ANY_CASE) << "a part of a text, in any case";
  reset_text_entry();
  forget_find_texts();
  set_text_entry_speech(nullptr);
}

// The reader's own wiring: the focus stage keeps the cursor that navigation made current, and
// no sticky cursor is chosen while navigation chooses the cursor again itself.
class CursorChoice : public Navigation {
 protected:
  void SetUp() override {
    Navigation::SetUp();
    wire_reading_cursors();
    wire_navigation();
  }
  void TearDown() override {
    set_cursor_switch_probe(nullptr);
    set_text_selection_probe(nullptr);
    set_action_executor_links(nullptr);
    set_operations_engine_links(nullptr);
    set_option_links(nullptr);
    set_reader_situation_links(nullptr);
    Navigation::TearDown();
  }
  // The contacts list; carrying the cursors sorted the reading order afresh, so the
  // fixture's order of the names is laid again. The list's filter asks for a reading cursor of
  // its own, so that a cursor on the list is carried when the situation is installed again.
  ReaderSituation* arrive_wired() {
    ReaderSituation* rs = arrive();
    link_reading_order(built.area(0), {built.area(1), built.area(6)});
    link_reading_order(built.area(1), {built.area(2), built.area(3), built.area(4), built.area(5)});
    list_filter.record.flags = CURSOR_OF_ITS_OWN;
    built.area(1)->filter = &list_filter;
    built.area(1)->flags2 |= AREA_FLAG2_NOT_OWNER;
    return rs;
  }

  static constexpr DWORD CURSOR_OF_ITS_OWN = 0x4;  // the filter's flag: the area gets a cursor
  DetectFilter list_filter{nullptr};
};

// A cursor chosen by a find or a follow code stays current when the stages are redone, and
// the next move is asked of it and read from it.
TEST_F(CursorChoice, ACursorChosenByNavigationStaysCurrentAcrossTheNextFocusUpdate) {
  struct Case {
    const char* name;
    std::function<int()> choose;
    bool list_cursor_chosen_before;  // code 2 cycles through the cursors chosen before
  } cases[] = {
      {"find in the window",
       [this] {
         OPERATION_MARKER search = record(u"Anna", SEARCH_FORWARD, SCOPE_WINDOW);
         return find_by_text_record(&search, 1);
       },
       false},
      {"follow code 2, the next chosen cursor", [] { return follow_physical_focus(2, 0); }, true},
      {"follow code 3, the next cursor", [] { return follow_physical_focus(3, 0); }, false},
      {"follow code 4, the previous cursor", [] { return follow_physical_focus(4, 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderSituation* rs = arrive_wired();
    focus_on(rs, 4);
    auto* list_cursor = new ScriptedCursor(built.area(1), &rs->reading_cursors);
    if (c.list_cursor_chosen_before) list_cursor->state |= 1;
    EXPECT_EQ(c.choose(), 6);
    EXPECT_EQ(current_situation->current_cursor, list_cursor);
    EXPECT_EQ(current_situation->current_info.focus, list_cursor) << "the stages were redone";
    current_situation->update_focus();
    EXPECT_EQ(current_situation->current_cursor, list_cursor);
    EXPECT_EQ(current_situation->current_info.focus, list_cursor) << "read from the cursor";
    list_cursor->answer = 2;
    EXPECT_EQ(move_reading_cursor(2, 1), 2);
    // After a find, which was said from this situation, the situation is installed again
    // before the move: the list's cursor, carried into it, takes the move.
    auto* moved = static_cast<ScriptedCursor*>(current_situation->current_cursor);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->area, built.area(1)) << "the list's cursor";
    EXPECT_EQ(moved->codes, std::vector<DWORD>{2});
    EXPECT_TRUE(cursor->codes.empty()) << "the window's cursor was not moved";
    release_reader_situations();
  }
}

// Choosing the cursor again for the focus (code 15) from following the focus: while the
// choice runs the focus's own cursor must not become sticky, so the reading mode seen by the
// choice stays 0 and the choice counts as made by cycling.
TEST_F(CursorChoice, NoStickyCursorIsChosenWhileNavigationChoosesTheCursorAgain) {
  ReaderSituation* rs = arrive_wired();
  auto* list_cursor = new ScriptedCursor(built.area(1), &rs->reading_cursors);
  list_cursor->mode = VF_CLAIMS_FOCUS | VF_MAY_BE_CURRENT;
  rs->current_cursor = list_cursor;
  rs->mode_flags = 0;
  EXPECT_EQ(set_reading_cursor(rs, 15), 6);
  EXPECT_EQ(rs->current_cursor, list_cursor);
  EXPECT_EQ(rs->mode_flags, 2u);

  // Outside a re-choice the same cursor is sticky and the stage makes it current.
  rs->current_cursor = cursor;
  rs->mode_flags = 0;
  rs->update_focus();
  EXPECT_EQ(rs->sticky_cursor, list_cursor);
  EXPECT_EQ(rs->current_cursor, list_cursor);
  EXPECT_EQ(rs->reading_mode, READ_READING_CURSOR);
}

}  // namespace
