// The focus analysis over small area trees and situations: the focus object, the focus line
// with its segment and caret index, the choice between two words, the selection states and
// the highlight rectangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "applications.h"
#include "area.h"
#include "detect_atlas.h"
#include "focus_analysis.h"
#include "link_records.h"
#include "focus_info.h"
#include "focus_stage_links.h"
#include "link_orders.h"
#include "reader_situation.h"
#include "test_situations.h"
#include "text_line_fixture.h"
#include "text_runs.h"

namespace {

constexpr DWORD OUTLINE = 0;  // an area focus method
constexpr DWORD CARET = 10;   // a text (caret) focus method

class FocusAnalysis : public testing::Test {
 protected:
  void SetUp() override { set_filled_links(focus_stage_links(), set_focus_stage_links, {fill_focus_analysis_links}); }
  void TearDown() override {
    release_reader_situations();
    destroy_all_test_situations();
    set_focus_stage_links(nullptr);
  }
};

// ---- find_focus_object ----

// An area of `source`'s type that detection turned into a container flagged 0x20 by its type
// number alone.
Area* checkable_container(TextLineTree& tree, AREA_TYPE source, RECT where, Area* parent) {
  Area* area = tree.area(source, where, parent);
  area->type = CONTAINER;
  area->flags |= 0x20;
  return area;
}

// A container that the label analysis made for a vertical group (flags VObj and VGrp).
Area* vertical_group(TextLineTree& tree, RECT where, Area* parent) {
  Area* area = tree.area(CONTAINER, where, parent);
  area->flags |= 0x10 | AREA_FLAG_VGROUP;
  return area;
}

struct ObjectCase {
  const char* name;
  const char* start;
  RECT focus;
  DWORD state;
  const char* expected;  // null: none
};

TEST_F(FocusAnalysis, FindFocusObjectByType) {
  TextLineTree tree;
  std::vector<std::pair<std::string, Area*>> named;
  Area* root = tree.area(ROOT, {0, 0, 240, 320});
  Area* dialog = tree.area(POPUP_DIALOG, {0, 0, 240, 320}, root);
  Area* pane = tree.area(PANE, {0, 0, 240, 100}, dialog);
  Area* picture = tree.area(GRAPHIC, {10, 10, 50, 50}, pane);
  Area* button = tree.area(BUTTON, {0, 0, 100, 60}, dialog);
  Area* icon = tree.area(GRAPHIC, {10, 10, 30, 30}, button);
  Area* list = tree.area(LISTBOX, {0, 120, 240, 300}, dialog);
  Area* item = tree.area(ITEM, {0, 120, 240, 140}, list);
  Area* item_text = tree.text(u"Anna", 4, 122, item);
  Area* link = tree.area(TEXTLINK, {0, 200, 60, 220}, dialog);
  Area* link_text = tree.text(u"more", 2, 202, link);
  // A check control holding a drawn check box, as detection leaves it: its type number turned
  // into a container flagged 0x20, its type record kept. A boxed table becomes such a container
  // too, and is no check control.
  Area* box = checkable_container(tree, CHECKCONTROL, {0, 230, 100, 250}, dialog);
  Area* label = tree.text(u"On", 20, 232, box);
  Area* tick = tree.area(CHECKBOX, {2, 232, 14, 244}, box);
  Area* table = checkable_container(tree, TABLE, {120, 230, 220, 250}, dialog);
  Area* table_text = tree.text(u"Off", 140, 232, table);
  tree.area(CHECKBOX, {122, 232, 134, 244}, table);
  // The label analysis's vertical groups, as the reader menu's reading page has one: heading
  // lines (the button rows) and a check control moved below a container flagged VGrp, one
  // straight below the dialog and one inside a plain container.
  Area* group = vertical_group(tree, {0, 260, 120, 320}, dialog);
  Area* heading = tree.text(u"Echo", 4, 262, group);
  Area* grouped_box = checkable_container(tree, CHECKCONTROL, {0, 290, 100, 310}, group);
  Area* grouped_label = tree.text(u"Links", 20, 292, grouped_box);
  Area* grouped_tick = tree.area(CHECKBOX, {2, 292, 14, 304}, grouped_box);
  Area* holder = tree.area(CONTAINER, {130, 260, 240, 320}, dialog);
  Area* inner_group = vertical_group(tree, {130, 260, 240, 300}, holder);
  Area* inner_heading = tree.text(u"Keys", 134, 262, inner_group);
  Area* plain = tree.area(CONTAINER, {130, 300, 240, 320}, holder);
  Area* plain_text = tree.text(u"Time", 134, 302, plain);
  named = {{"root", root},       {"dialog", dialog}, {"pane", pane},   {"picture", picture},
           {"button", button},   {"icon", icon},     {"item", item},   {"item_text", item_text},
           {"link", link},       {"link_text", link_text}, {"label", label}, {"tick", tick},
           {"table", table},     {"table_text", table_text}, {"group", group}, {"heading", heading},
           {"grouped_label", grouped_label}, {"grouped_tick", grouped_tick}, {"holder", holder},
           {"inner_heading", inner_heading}, {"plain", plain}, {"plain_text", plain_text}};
  auto by_name = [&](const char* name) -> Area* {
    for (auto& [n, a] : named)
      if (n == name) return a;
    return nullptr;
  };
  const ObjectCase cases[] = {
      {"a text in an item gives the item", "item_text", {5, 125, 6, 130}, 0, "item"},
      {"a picture in a button gives the button", "icon", {12, 12, 14, 14}, 0, "button"},
      {"a picture outside the focus is no candidate; the dialog", "picture",
       {200, 150, 210, 155}, 0, "dialog"},
      {"a picture is only a candidate; the plain area around it", "picture", {12, 12, 14, 14},
       0, "pane"},
      {"a plain area around the focus", "pane", {200, 90, 210, 95}, 0, "pane"},
      {"a text link is a candidate up to the dialog", "link_text", {300, 300, 301, 301}, 0,
       "link"},
      {"a loose focus takes the first plain area", "pane", {300, 300, 301, 301}, 1, "pane"},
      {"a check control's container gives its check box", "label", {22, 233, 23, 240}, 0,
       "tick"},
      {"a boxed table's container is itself", "table_text", {142, 233, 143, 240}, 0, "table"},
      {"the root gives its first child", "root", {0, 0, 1, 1}, 0, "dialog"},
      {"a highlighted heading in a vertical group gives the window around the group", "heading",
       {0, 260, 120, 274}, 0, "dialog"},
      {"a loose focus passes a vertical group too", "heading", {300, 300, 301, 301}, 1, "dialog"},
      {"a check control in a vertical group gives its check box", "grouped_label",
       {22, 293, 23, 300}, 0, "grouped_tick"},
      {"a heading in a group inside a plain container gives that container", "inner_heading",
       {130, 260, 240, 274}, 0, "holder"},
      {"a plain container around the focus is itself", "plain_text", {130, 300, 240, 314}, 0,
       "plain"},
  };
  for (const ObjectCase& c : cases) {
    TableFocus focus(OUTLINE, nullptr, 0);
    copy_loc(&focus.loc, &c.focus);
    focus.state = c.state;
    EXPECT_EQ(find_focus_object(by_name(c.start), &focus), by_name(c.expected)) << c.name;
  }
}

// A container is a check control's or radio control's by the type record it kept, not by what
// it lies in.
TEST_F(FocusAnalysis, ACheckableContainerIsOneMadeFromACheckControlOrARadioControl) {
  TextLineTree tree;
  Area* dialog = tree.area(POPUP_DIALOG, {0, 0, 240, 320});
  Area* check = checkable_container(tree, CHECKCONTROL, {0, 0, 100, 20}, dialog);
  Area* radio = checkable_container(tree, RADIOCONTROL, {0, 20, 100, 40}, dialog);
  Area* table = checkable_container(tree, TABLE, {0, 40, 100, 60}, dialog);
  Area* check_control = tree.area(CHECKCONTROL, {0, 60, 100, 80}, dialog);
  Area* inside_check_control = tree.area(CONTAINER, {0, 60, 100, 80}, check_control);
  inside_check_control->flags |= 0x20;
  Area* unflagged = checkable_container(tree, CHECKCONTROL, {0, 80, 100, 100}, dialog);
  unflagged->flags &= ~DWORD(0x20);
  const struct {
    const char* name;
    const Area* area;
    bool checkable;
  } cases[] = {
      {"made from a check control", check, true},
      {"made from a radio control", radio, true},
      {"made from a boxed table", table, false},
      {"a check control itself", check_control, false},
      {"a container inside a check control", inside_check_control, false},
      {"without the flag", unflagged, false},
      {"none", nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_checkable_container(c.area), c.checkable) << c.name;
}

// ---- the focus line ----

struct CaretLine {
  TextLineTree tree;
  Area* edit = tree.area(EDIT, {0, 10, 200, 40});
  Area* word = tree.text(u"word", 50, 20, edit);
  TableFocus focus{CARET, nullptr, 0};
  FocusInfo info;
  FocusInfo second;
  CaretLine() {
    TextLineTree::line({word});
    focus.area = edit;
    info.focus = &focus;
    info.focus_area = edit;
  }
  ~CaretLine() {
    info.init();
    second.init();
  }
  void analyse_at(long x) {
    RECT caret = {x, 20, x + 1, 30};
    copy_loc(&focus.loc, &caret);
    analyse_focus_info(&info, &second);
  }
};

TEST_F(FocusAnalysis, CaretMoreThanThreePixelsLeftOfASegmentGivesIndexMinusOne) {
  struct CaretCase {
    long x;
    long segment_index;
    long caret_index;
    DWORD gap_position;
  };
  // The line: leading gap 0..50 (index 0), "word" (1..4), final gap (5).
  const CaretCase cases[] = {
      {45, -1, 0, 45 * 65535 / 50},  // 5 pixels before the word: in the leading gap
      {48, 0, 1, 0},                 // 2 pixels before: on the first character
      {58, 1, 2, 0},                 // on the second character
      {66, 2, 3, 0},
  };
  for (const CaretCase& c : cases) {
    CaretLine line;
    line.analyse_at(c.x);
    EXPECT_EQ(line.info.focus_kind, FOCUS_KIND_TEXT);
    EXPECT_EQ(line.info.text_segment, line.word);
    EXPECT_EQ(line.info.line_start, line.word);
    EXPECT_EQ(line.info.segment_index, c.segment_index) << c.x;
    EXPECT_EQ(line.info.caret_index, c.caret_index) << c.x;
    EXPECT_EQ(line.info.gap_position, c.gap_position) << c.x;
    ASSERT_NE(line.info.text_runs, nullptr);
    EXPECT_EQ(run_codes(*line.info.text_runs), "gwordg");
    EXPECT_EQ(line.info.text_runs->cursor, c.caret_index);
  }
}

TEST_F(FocusAnalysis, FocusLineIsSpokenFromTheCaret) {
  CaretLine line;
  line.analyse_at(66);
  UString out;
  say_text_runs(line.info.text_runs, &out, &default_style_levels[STYLE_TEXT],
                line.info.caret_index, -1, 0, nullptr, 0);
  EXPECT_EQ(spoken_text(out), "rd");
  // The character rectangle is the caret's, the line the runs', the object the field's
  // with the line's height.
  EXPECT_EQ(line.info.character_rect.left, 66);
  EXPECT_EQ(line.info.line_rect.left, 0);
  EXPECT_EQ(line.info.line_rect.right, 200);
  EXPECT_EQ(line.info.object_rect.left, 0);
  EXPECT_EQ(line.info.object_rect.top, 20);
  EXPECT_EQ(line.info.object_rect.bottom, 30);
}

TEST_F(FocusAnalysis, CaretOnlyFocusBuildsNoLine) {
  CaretLine line;
  line.focus.state |= FOCUS_CARET_ONLY;
  line.analyse_at(58);
  EXPECT_EQ(line.info.focus_kind, FOCUS_KIND_TEXT);
  EXPECT_EQ(line.info.text_runs, nullptr);
  EXPECT_EQ(line.info.loc.rectangle.left, 58);
}

struct WordChoiceCase {
  const char* name;
  long x;
  bool widen_right_area;  // the right segment's area reaches back over the focus
  const char* expected;
};

TEST_F(FocusAnalysis, FocusBetweenTwoWordsTakesTheNearOneByTheTenthRule) {
  const WordChoiceCase cases[] = {
      {"gap to the left under a tenth of the right one", 28, true, "ab"},
      {"gap to the left over a tenth, the right line meets the focus", 60, true, "cd"},
      {"gap to the left over a tenth, nothing meets the focus", 60, false, "ab"},
      {"only a word to the right", 5, false, "ab"},
  };
  for (const WordChoiceCase& c : cases) {
    TextLineTree tree;
    Area* left = tree.text(u"ab", 10, 20);
    Area* right = tree.text(u"cd", 100, 20);
    if (c.widen_right_area) right->loc.rectangle.left = 20;
    TableFocus focus(CARET, nullptr, 0);
    RECT caret = {c.x, 20, c.x + 1, 30};
    copy_loc(&focus.loc, &caret);
    Area* found = find_text_segment(tree.root, &focus);
    ASSERT_NE(found, nullptr) << c.name;
    WCHAR* text = nullptr;
    found->text->Get(&text);
    std::string got;
    for (WCHAR* p = text; *p != 0; ++p) got += static_cast<char>(*p);
    DeleteString(&text);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(FocusAnalysis, TextWithoutCharactersHasItsBandFourThirdsDown) {
  TextLineTree tree;
  Area* empty_text = tree.area(TEXT, {0, 30, 50, 60});
  RECT band = text_band(empty_text);
  EXPECT_EQ(band.top, 70);  // 30 + 30 * 4 / 3: below the rectangle, as the band is defined
  EXPECT_EQ(band.bottom, 71);
}

TEST_F(FocusAnalysis, ControlFocusKindAndLocation) {
  TextLineTree tree;
  Area* button = tree.area(BUTTON, {10, 10, 50, 30});
  Area* list = tree.area(LISTBOX, {0, 40, 200, 200});
  list->states[static_cast<int>(AREA_STATE::sort)] = 3;
  struct KindCase {
    Area* area;
    DWORD kind;
    DWORD line_scope;
  };
  for (const KindCase& c : {KindCase{button, FOCUS_KIND_CONTROL, 0},
                            KindCase{list, FOCUS_KIND_AREA, 3}}) {
    TableFocus focus(OUTLINE, nullptr, 0);
    focus.area = c.area;
    RECT inside = {c.area->loc.rectangle.left + 2, c.area->loc.rectangle.top + 2,
                   c.area->loc.rectangle.left + 4, c.area->loc.rectangle.top + 4};
    copy_loc(&focus.loc, &inside);
    FocusInfo info;
    FocusInfo second;
    info.focus = &focus;
    locate_focus_area(&info, nullptr);
    EXPECT_EQ(info.focus_area, c.area);
    analyse_focus_info(&info, &second);
    EXPECT_EQ(info.focus_kind, c.kind);
    EXPECT_EQ(info.line_scope, c.line_scope);
    EXPECT_EQ(info.loc.rectangle.left, inside.left);
    EXPECT_FALSE(location_unresolved(&info));
  }
}

// ---- highlight rectangles ----

struct HighlightCase {
  const char* name;
  AREA_TYPE type;
  DWORD kind;
  BYTE selected;
  DWORD flags;
  RECT character;
  RECT object;
};

TEST_F(FocusAnalysis, HighlightRectanglesByType) {
  const RECT own = {10, 10, 50, 30};
  const RECT at = {12, 12, 20, 20};
  const RECT grown = {9, 9, 51, 31};
  const HighlightCase cases[] = {
      {"button grown by one pixel", BUTTON, FOCUS_KIND_CONTROL, 0, 0, grown, grown},
      {"check control: its own rectangle", CHECKCONTROL, FOCUS_KIND_CONTROL, 0, 0, at, own},
      {"list with a selection grown", LISTBOX, FOCUS_KIND_AREA, 1, 0, grown, grown},
      {"list: the focused item inside it", LISTBOX, FOCUS_KIND_AREA, 0, 0, at, at},
      {"workspace holding a control focus", WORKSPACE, FOCUS_KIND_CONTROL, 0, 0, at, {}},
      {"plain pane: the focus location", PANE, FOCUS_KIND_AREA, 0, 0, at, at},
      {"no highlight flag", BUTTON, FOCUS_KIND_CONTROL, 0, AREA_NO_HIGHLIGHT, {}, {}},
  };
  for (const HighlightCase& c : cases) {
    TextLineTree tree;
    Area* window = tree.area(APPLICATION, {0, 0, 240, 320});
    Area* area = tree.area(c.type, own, window);
    area->states[static_cast<int>(AREA_STATE::selected)] = c.selected;
    area->flags |= c.flags;
    TableFocus focus(OUTLINE, nullptr, 0);
    copy_loc(&focus.loc, &at);
    FocusInfo info;
    info.focus = &focus;
    info.focus_area = area;
    info.top_window_area = window;
    info.focus_kind = c.kind;
    copy_loc(&info.loc, &at);
    set_highlight_rects(&info);
    EXPECT_TRUE(EqualRect(&info.character_rect, &c.character)) << c.name;
    EXPECT_TRUE(EqualRect(&info.object_rect, &c.object)) << c.name;
    EXPECT_EQ(info.area_rect.right, 240) << c.name;
  }
}

// A drawn check box in a check control's container is highlighted from the container's left
// edge, its label with it; a check box standing alone by its own rectangle.
TEST_F(FocusAnalysis, ACheckBoxInACheckControlIsHighlightedFromTheControlsLeftEdge) {
  const RECT control = {4, 30, 234, 50};
  const RECT box = {6, 34, 14, 46};
  const struct {
    const char* name;
    AREA_TYPE parent_source;
    RECT character;
    RECT object;
  } cases[] = {
      {"in a check control", CHECKCONTROL, {4, 34, 14, 46}, {4, 34, 14, 46}},
      {"in a boxed table", TABLE, box, box},
  };
  for (const auto& c : cases) {
    TextLineTree tree;
    Area* window = tree.area(APPLICATION, {0, 0, 240, 320});
    Area* container = checkable_container(tree, c.parent_source, control, window);
    Area* tick = tree.area(CHECKBOX, box, container);
    TableFocus focus(OUTLINE, nullptr, 0);
    copy_loc(&focus.loc, &box);
    FocusInfo info;
    info.focus = &focus;
    info.focus_area = tick;
    info.top_window_area = window;
    info.focus_kind = FOCUS_KIND_CONTROL;
    copy_loc(&info.loc, &box);
    set_highlight_rects(&info);
    EXPECT_TRUE(EqualRect(&info.character_rect, &c.character)) << c.name;
    EXPECT_TRUE(EqualRect(&info.object_rect, &c.object)) << c.name;
  }
}

// ---- selection ----

constexpr DWORD SHIFT = 0x04;

struct SelectionCase {
  const char* name;
  AREA_TYPE type;
  std::vector<RECT> before;
  std::vector<RECT> now;
  DWORD key_code;
  DWORD modifiers;
  DWORD state;
  RECT clip;
};

// A field of 0..200 x 0..100 holding one text line, in a window.
TestSituationSpec field_with(AREA_TYPE type, const std::vector<RECT>& highlights, DWORD key_code,
                             DWORD modifiers, RECT where = {0, 0, 200, 100}) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {type, 0, where},
                {TEXT, 1, {where.left + 4, where.top + 4, where.left + 100, where.top + 14}, u"Hello"}};
  spec.window_area = 0;
  spec.highlights = highlights;
  if (key_code != 0) {
    spec.key_count = 1;
    spec.key_word = key_word_of(key_code) | modifiers;
  }
  return spec;
}

struct SelectionPair {
  BuiltSituation before;
  BuiltSituation now;
  ReaderSituation previous;
  ReaderSituation current;
  TableFocus focus{OUTLINE, nullptr, 0};
  SelectionPair(const TestSituationSpec& old_spec, const TestSituationSpec& new_spec)
      : before(build_test_situation(old_spec)),
        now(build_test_situation(new_spec)),
        previous(before.situation, 1),
        current(now.situation, 1) {
    previous.current_info.focus_area = before.area(1);
    current.previous = &previous;
    current.current_info.focus = &focus;
    current.current_info.focus_area = now.area(1);
    if (new_spec.key_count != 0) {
      current.key_record.count = 1;
      current.key_record.key = new_spec.key_word;
    }
  }
  ~SelectionPair() { current.previous = nullptr; }
};

TEST_F(FocusAnalysis, SelectionStates) {
  const RECT line1 = {10, 10, 100, 20};
  const RECT line2 = {10, 20, 100, 30};
  const RECT both = {10, 10, 100, 30};
  const SelectionCase cases[] = {
      {"Shift+Down: the newly highlighted part", EDIT, {line1}, {line1, line2}, 208, SHIFT,
       SELECTION_SELECTED, line2},
      {"the same highlight again", EDIT, {both}, {both}, 208, SHIFT,
       SELECTION_SELECTED | SELECTION_NO_CHANGE, {}},
      {"Down without a modifier ignores the old highlight", EDIT, {line1}, {line1, line2}, 208,
       0, SELECTION_SELECTED, both},
      {"Home ignores it", EDIT, {both}, {both}, 199, 0, SELECTION_SELECTED, both},
      {"Up ignores it", EDIT, {both}, {both}, 200, 0, SELECTION_SELECTED, both},
      {"Page Up ignores it", EDIT, {both}, {both}, 201, 0, SELECTION_SELECTED, both},
      {"End ignores it", EDIT, {both}, {both}, 207, 0, SELECTION_SELECTED, both},
      {"Page Down ignores it", EDIT, {both}, {both}, 209, 0, SELECTION_SELECTED, both},
      {"Left keeps it", EDIT, {both}, {both}, 203, 0, SELECTION_SELECTED | SELECTION_NO_CHANGE,
       {}},
      {"Shift+Up: a line unselected", EDIT, {both}, {line1}, 200, SHIFT, SELECTION_UNSELECTED,
       line2},
      {"highlight gone from a list in place", LISTBOX, {line1}, {}, 0, 0, SELECTION_GONE, {}},
      {"no highlight before or now", LISTBOX, {}, {}, 0, 0, SELECTION_NOTHING, {}},
      {"highlight outside the focus area", LISTBOX, {}, {{300, 300, 310, 310}}, 0, 0,
       SELECTION_NOTHING, {}},
  };
  for (const SelectionCase& c : cases) {
    SelectionPair pair(field_with(c.type, c.before, 0, 0),
                       field_with(c.type, c.now, c.key_code, c.modifiers));
    selection_analysis(&pair.current);
    EXPECT_EQ(pair.current.current_info.selection_state, c.state) << c.name;
    if (!IsRectEmpty(&c.clip))
      EXPECT_TRUE(EqualRect(&pair.current.speak_clip.rectangle, &c.clip)) << c.name;
  }
}

// A row of three cells in a table; the focus moves from one cell to another.
TestSituationSpec table_row_with(const std::vector<RECT>& highlights) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {TABLE, 0, {0, 0, 300, 20}},
                {CELL, 1, {0, 0, 100, 20}},
                {CELL, 1, {100, 0, 200, 20}},
                {CELL, 1, {200, 0, 300, 20}}};
  spec.window_area = 0;
  spec.highlights = highlights;
  return spec;
}

// Table mode holds when the map that gives the application's settings (here the base of its
// map, whose settings it takes) detects tables: the highlights of the whole table are compared.
TEST_F(FocusAnalysis, CellsOfATableDetectingApplicationAreComparedAsTables) {
  const RECT cell[] = {{0, 0, 100, 20}, {100, 0, 200, 20}, {200, 0, 300, 20}};
  auto* base = new Detect_Atlas();
  auto* own_map = new Detect_Atlas();
  own_map->base_map = base;
  own_map->settings.base_flags = 2;
  auto* sheet = new Applic(nullptr, "\\windows\\sheet.exe", "");
  sheet->detect_atlas = own_map;
  struct TableCase {
    const char* name;
    WORD sheet_mode;
    DWORD base_flags;
    std::vector<RECT> before, now;
    int from, to;
    DWORD previous_state, state;
    RECT clip;
  } cases[] = {
      {"the cursor cell alone, after a selection: gone", 1, 2, {cell[0]}, {cell[1]}, 0, 1,
       SELECTION_SELECTED, SELECTION_GONE, {}},
      {"the cursor cell alone: nothing", 1, 2, {cell[0]}, {cell[1]}, 0, 1, SELECTION_NOTHING,
       SELECTION_NOTHING, {}},
      {"the cursor cell alone, without table mode: selected", 0, 2, {cell[0]}, {cell[1]}, 0, 1,
       SELECTION_NOTHING, SELECTION_SELECTED, cell[1]},
      {"the map's own sheet mode, not its base's: selected", 1, 0, {cell[0]}, {cell[1]}, 0, 1,
       SELECTION_NOTHING, SELECTION_SELECTED, cell[1]},
      {"a selection shrinking by a cell: that cell unselected", 1, 2,
       {cell[0], cell[1], cell[2]}, {cell[0], cell[1]}, 2, 1, SELECTION_SELECTED,
       SELECTION_UNSELECTED, cell[2]},
      {"the same, cell against cell: nothing changed", 0, 2, {cell[0], cell[1], cell[2]},
       {cell[0], cell[1]}, 2, 1, SELECTION_SELECTED, SELECTION_SELECTED | SELECTION_NO_CHANGE,
       {}},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    base->settings.sheet = c.sheet_mode;
    own_map->settings.base_flags = c.base_flags;
    SelectionPair pair(table_row_with(c.before), table_row_with(c.now));
    pair.previous.current_info.focus_area = pair.before.area(2 + c.from);
    pair.previous.current_info.selection_state = c.previous_state;
    pair.current.current_info.focus_area = pair.now.area(2 + c.to);
    set_area_application(pair.now.area(2 + c.to), sheet);
    selection_analysis(&pair.current);
    EXPECT_EQ(pair.current.current_info.selection_state, c.state);
    if (c.clip.right != 0) {
      EXPECT_TRUE(EqualRect(&pair.current.speak_clip.rectangle, &c.clip));
    }
  }
  destroy_all_test_situations();  // the areas' last reference deletes the application
  delete own_map;
  delete base;
}

TEST_F(FocusAnalysis, HighlightGoneFromAListThatMovedIsNothing) {
  SelectionPair pair(field_with(LISTBOX, {{10, 10, 100, 20}}, 0, 0),
                     field_with(LISTBOX, {}, 0, 0, {0, 50, 200, 150}));
  selection_analysis(&pair.current);
  EXPECT_EQ(pair.current.current_info.selection_state, SELECTION_NOTHING);
}

TEST_F(FocusAnalysis, ScrollBetweenSituationsIsCompensated) {
  // The text scrolled up by 10 pixels: the highlight moved with it and nothing changed.
  const RECT old_line = {10, 20, 100, 30};
  const RECT new_line = {10, 10, 100, 20};
  // Without a scroll position the new line counts as newly selected.
  for (bool scrolled : {false, true}) {
    SelectionPair pair(field_with(EDIT, {old_line}, 0, 0), field_with(EDIT, {new_line}, 0, 0));
    Area* new_area = pair.current.current_info.focus_area;
    if (scrolled) {
      new_area->extra_pos(10, 0);  // scrolled 10 pixels: the vertical offset comes first
      new_area->flags |= AREA_FLAG_SCROLL_POSITION | AREA_FLAG_SCROLLED;
    }
    selection_analysis(&pair.current);
    EXPECT_EQ(pair.current.current_info.selection_state,
              scrolled ? SELECTION_SELECTED | SELECTION_NO_CHANGE : SELECTION_SELECTED)
        << scrolled;
  }
}

}  // namespace

namespace {

// The focus stages run the installed analysis: a list's selected item is a control focus
// whose highlight went away in the next situation of the same list.
TEST_F(FocusAnalysis, StagesRunTheAnalysis) {
  auto list_spec = [](std::vector<RECT> highlights, DWORD tick) {
    TestSituationSpec spec;
    spec.creation_tick = tick;
    spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                  {LISTBOX, 0, {0, 20, 240, 300}},
                  {ITEM, 1, {0, 20, 240, 40}, u"Anna"}};
    spec.foci = {{OUTLINE, {2, 22, 238, 38}, 2}};
    spec.window_area = 0;
    spec.highlights = highlights;
    return spec;
  };
  // Detection builds the line orders in which the smallest object is found.
  auto arrive = [](const TestSituationSpec& spec) {
    Situation* situation = build_test_situation(spec).situation;
    build_line_orders(situation, situation->root);
    take_new_situation(situation);
  };
  arrive(list_spec({{0, 20, 240, 40}}, 1000));
  ASSERT_NE(current_situation, nullptr);
  FocusInfo& first = current_situation->current_info;
  ASSERT_NE(first.focus_area, nullptr);
  EXPECT_EQ(first.focus_area->type, ITEM);
  EXPECT_EQ(first.focus_kind, FOCUS_KIND_CONTROL);
  EXPECT_EQ(first.control_area, first.focus_area);
  arrive(list_spec({}, 20000));  // not a quick successor
  EXPECT_EQ(current_situation->current_info.focus_area->type, ITEM);
  EXPECT_EQ(current_situation->current_info.selection_state, SELECTION_GONE);
}

}  // namespace

namespace {

// In caret mode (a text focus flagged for its caret only) the selection moves the caret to
// the edge of what changed, and the focus takes that place.
TEST_F(FocusAnalysis, CaretModeSelectionMovesTheCaret) {
  struct CaretCase {
    const char* name;
    std::vector<RECT> before;
    RECT previous_clip;
    DWORD previous_key;
    RECT now;
    RECT caret;
  };
  const CaretCase cases[] = {
      {"a new highlight after Right: caret at its right edge", {}, {}, 205, {10, 10, 100, 20},
       {100, 10, 100, 20}},
      {"a new highlight after Left: caret at its left edge", {}, {}, 203, {10, 10, 100, 20},
       {10, 10, 10, 20}},
      {"extended to the left: caret at the new part's left edge", {{50, 10, 100, 20}},
       {50, 10, 100, 20}, 0, {40, 10, 100, 20}, {40, 10, 40, 20}},
      {"extended to the right: caret at its right edge", {{50, 10, 100, 20}}, {50, 10, 100, 20},
       0, {50, 10, 120, 20}, {120, 10, 120, 20}},
  };
  for (const CaretCase& c : cases) {
    SelectionPair pair(field_with(EDIT, c.before, 0, 0), field_with(EDIT, {c.now}, 0, 0));
    pair.focus.method = CARET;
    pair.focus.state |= FOCUS_CARET_ONLY;
    pair.current.current_info.focus_kind = FOCUS_KIND_TEXT;
    copy_loc(&pair.previous.speak_clip, &c.previous_clip);
    if (c.previous_key != 0) {
      pair.previous.key_record.count = 1;
      pair.previous.key_record.key = key_word_of(c.previous_key);
    }
    selection_analysis(&pair.current);
    EXPECT_EQ(pair.current.current_info.selection_state, SELECTION_SELECTED) << c.name;
    EXPECT_TRUE(EqualRect(&pair.current.current_info.loc.rectangle, &c.caret)) << c.name;
    // The focus takes the caret line, one pixel wide.
    RECT widened = c.caret;
    widened.right = widened.left + 1;
    EXPECT_TRUE(EqualRect(&pair.focus.loc.rectangle, &widened)) << c.name;
  }
}

TEST_F(FocusAnalysis, MarkedSegmentsBecomeMarkedGaps) {
  TextLineTree tree;
  Area* first = tree.text(u"ab", 0, 20);
  Area* button = tree.area(BUTTON, {20, 15, 60, 35});
  Area* last = tree.text(u"cd", 60, 20);
  TextLineTree::line({first, button, last});
  location mark = {};
  RECT marked = {25, 5, 50, 45};
  init_loc(&mark, &marked);
  TextRuns runs;
  runs.build_from_segments(first, tree.root, 2, &mark);
  ASSERT_EQ(run_codes(runs), "abngcd");
  EXPECT_NE(runs.runs[2].flags & RUN_MARKED, 0u);
  EXPECT_EQ(runs.runs[1].flags & RUN_MARKED, 0u);  // the narrow space lies outside the mark
  const MCHAR* gap = runs.char_at(3);
  EXPECT_EQ(gap->rect.left, 20);
  EXPECT_EQ(gap->rect.right, 60);
}

}  // namespace
