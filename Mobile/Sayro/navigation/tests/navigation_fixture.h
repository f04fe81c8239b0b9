// A contacts list taken as the current situation, with scripted reading cursors: each answers
// its moves from a script, matches areas whose text fits the record's pattern and records
// where it was placed, so that the navigation's routing can be seen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "focus_stage_links.h"
#include "heap_strings.h"
#include "kernel/internal/clock.h"
#include "mstring.h"
#include "navigation.h"
#include "patterns.h"
#include "reader_links.h"
#include "reader_situation.h"
#include "reading_cursor.h"
#include "test_situations.h"
#include "text_search_record.h"

class ScriptedCursor : public VirtualFocus {
 public:
  ScriptedCursor(Area* area, LIST3* list) : VirtualFocus(5, area, 0, list, nullptr) {}
  DWORD CompareType() override { return compare_type; }
  int navigate(ReaderSituation*, DWORD code) override {
    codes.push_back(code);
    return answer;
  }
  int text_matches(Area* area, void* record) override {
    auto* marker = static_cast<OPERATION_MARKER*>(record);
    asked_flags = static_cast<TEXT_SEARCH_RECORD*>(record)->flags;
    if (area->text == nullptr || marker->name == nullptr) return 0;
    WCHAR* text = nullptr;
    area->text->Get(&text);
    int matched = text != nullptr && MatchPattern(text, marker->name, nullptr);
    DeleteString(&text);
    return matched;
  }
  int follow_focus(FocusInfo* info, DWORD how) override {
    placed_at = info->focus_area;
    placed_how = how;
    return 0;
  }
  int move_to_point(ReaderSituation*, POINT p) override {
    point = p;
    return 1;
  }
  int sync_with_caret() override { return ++synced; }
  int scroll_into_view() override { return ++scrolled; }
  int activate(Area*, unsigned long) override { return activate_answer; }
  int matches_search(Area* area, void* record) override {
    auto* criteria = static_cast<OPERATION_AREA*>(record);
    return area->type < 60 && criteria->area_types[area->type] != 0;
  }
  VirtualFocus* copy_for_situation(Area* to_area, LIST3* list, ReaderSituation*,
                                   ReaderSituation*, int) override {
    auto* copy = new ScriptedCursor(to_area, list);
    copy->relation = relation;
    copy->answer = answer;
    return copy;
  }
  int compare_position(VirtualFocus*) override { return relation; }
  int move_in_control(ReaderSituation*, DWORD code) override {
    control_codes.push_back(code);
    return control_answer;
  }

  DWORD compare_type = 6;
  int answer = 0;
  std::vector<DWORD> codes;
  Area* placed_at = nullptr;
  DWORD placed_how = 0;
  DWORD asked_flags = 0xFFFFFFFF;  // the flags word of the last record an area was tested with
  POINT point = {-1, -1};
  int synced = 0;
  int scrolled = 0;
  int activate_answer = 0;
  int relation = 0;  // what compare_position answers
  std::vector<DWORD> control_codes;  // the moves offered to the control
  int control_answer = 0;            // what move_in_control answers
};

inline ScriptedCursor* cursor_offered = nullptr;
// A situation installed again takes the scripted cursor into its own list, as it would take a
// copy: the cursor lives as long as the newest situation that reads it.
inline void offer_scripted_cursor(ReaderSituation* rs) {
  if (rs->current_cursor != nullptr || cursor_offered == nullptr) return;
  cursor_offered->add_to_tail(&rs->reading_cursors);
  rs->current_cursor = cursor_offered;
}
inline DWORD fixture_mode_bits = 0;
inline void set_fixture_mode_bits(DWORD set, DWORD clear) {
  fixture_mode_bits = (fixture_mode_bits & ~clear) | set;
}
inline DWORD fixture_mode_bits_now() { return fixture_mode_bits; }

// The children as members of the reading order (order 2) below the parent.
inline void link_reading_order(Area* parent, const std::vector<Area*>& children) {
  parent->links[2].first_child = children.front();
  for (size_t i = 0; i < children.size(); ++i) {
    AREA_LINK& link = children[i]->links[2];
    link.line_start = children[i];
    link.link_flags = 1;
    link.next = i + 1 < children.size() ? children[i + 1] : nullptr;
    link.prev = i > 0 ? children[i - 1] : nullptr;
  }
}

// Rows: 0 the window, 1 the list, 2-5 the names, 6 a dialog of the same application.
inline TestSituationSpec contacts_with_names(int focused_row) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {LISTBOX, 0, {0, 20, 240, 300}},
                {ITEM, 1, {0, 20, 240, 40}, u"Anna"},
                {ITEM, 1, {0, 40, 240, 60}, u"Bert"},
                {ITEM, 1, {0, 60, 240, 80}, u"Carl"},
                {ITEM, 1, {0, 80, 240, 100}, u"Dora"},
                {POPUP_DIALOG, 0, {20, 100, 220, 200}}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  RECT r = spec.areas[focused_row].where;
  spec.foci = {{3, r, 1, focused_row}};
  return spec;
}

class NavigationFixture : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    READER_COMMAND_LINKS commands = {};
    commands.set_reader_mode_bits = set_fixture_mode_bits;
    commands.reader_mode_bits = fixture_mode_bits_now;
    set_reader_command_links(&commands);
    FOCUS_STAGE_LINKS stages = {};
    stages.choose_reading_cursor = offer_scripted_cursor;
    set_focus_stage_links(&stages);
    cursor_offered = nullptr;
    reset_pointer_button();
  }
  void TearDown() override {
    end_text_selection();
    reset_pointer_button();
    release_reader_situations();
    destroy_all_test_situations();
    cursor_offered = nullptr;
    set_focus_stage_links(nullptr);
    set_reader_command_links(nullptr);
    host::clock::use_virtual(false);
  }

  // The contacts list as the current situation with a scripted cursor over the window, in
  // reading mode 1 (chosen by the user).
  ReaderSituation* arrive(int focused_row = 4) { return arrive_in(contacts_with_names(focused_row)); }

  // The same with areas of the test's own added to the contacts list.
  ReaderSituation* arrive_in(const TestSituationSpec& spec) {
    cursor_offered = nullptr;  // the last situation's cursors went with it
    built = build_test_situation(spec);
    link_reading_order(built.area(0), {built.area(1), built.area(6)});
    link_reading_order(built.area(1), {built.area(2), built.area(3), built.area(4), built.area(5)});
    take_new_situation(built.situation);
    ReaderSituation* rs = current_situation;
    // The same window before: the stages keep the current cursor.
    if (rs->previous != nullptr) rs->previous->current_info.window_area = built.area(0);
    cursor = new ScriptedCursor(built.area(0), &rs->reading_cursors);
    cursor_offered = cursor;
    rs->current_cursor = cursor;
    rs->mode_flags = 1;
    rs->update_focus();
    return rs;
  }

  BuiltSituation built;
  ScriptedCursor* cursor = nullptr;
};
