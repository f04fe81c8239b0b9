// Label assignment over small area trees: which line labels which control, the competition
// of controls for one line, self labels, check boxes that split a paragraph, group captions,
// submenus, the extra lines of a list's label, the reader's element areas and get_label.
#include <gtest/gtest.h>

#include "label_fixture.h"
#include "test_focus.h"

// The end-to-end case on the booted phone (the settings page's drop-down list and radio group
// labelled by the lines beside them) is in the detection milestone's tests.

namespace {

constexpr int EDIT_KIND = 5;
constexpr int BUTTON_KIND = 6;
constexpr int CHECKBOX_KIND = 0;
constexpr int LISTBOX_KIND = 2;
constexpr int CONTROL_KIND = 10;

TEST(LabelAssignment, ElementEditFieldTakesTheColonLineToItsLeft) {
  LabelTree tree;
  Area* page = tree.add("page", DOCUMENT, {0, 0, 240, 100});
  tree.text("name", u"Name:", {40, 52, 94, 68}, page);
  Area* element = tree.add("element", PANE, {0, 40, 240, 80});
  Area* edit = tree.add("edit", EDIT, {100, 50, 200, 70}, element);
  edit->flags2 |= AREA_FLAG2_NEW_AREA;
  tree.build();
  element->label_dom_areas(page);
  EXPECT_EQ("before:name after:-", tree.labels("edit"));
  EXPECT_EQ(nullptr, tree["name"]->labelled_control) << "element rules write no label marks";
}

TEST(LabelAssignment, MapRuleLabelIsReadBeforeItsControl) {
  LabelTree tree;
  tree.set_rules(EDIT_KIND, {*element_label_rules(EDIT_KIND)});
  Area* d = tree.dialog("d", {0, 0, 240, 100}, 0x1);
  tree.add("edit", EDIT, {100, 50, 200, 70}, d);
  tree.text("name", u"Name:", {40, 52, 94, 68}, d);
  tree.analyse();
  EXPECT_EQ("before:name after:-", tree.labels("edit"));
  EXPECT_EQ(tree["edit"], tree["name"]->labelled_control);
  EXPECT_NE(0u, tree["name"]->flags & AREA_FLAG_IS_LABEL);
  EXPECT_EQ("name edit", tree.reading("d"));
}

TEST(LabelAssignment, SecondPassRulesApplyOnlyWhenTheFilterAsksForThatPass) {
  struct {
    DWORD passes;
    const char* labels;
  } cases[] = {
      {0x1, "before:- after:-"},
      {0x3, "before:- after:units"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.passes);
    LabelTree tree;
    // The element rules of edit fields: a line to the left first, one to the right second.
    const label_info* edit_rules = element_label_rules(EDIT_KIND);
    tree.set_rules(EDIT_KIND, {edit_rules[0], edit_rules[1], edit_rules[2], edit_rules[3]});
    Area* d = tree.dialog("d", {0, 0, 240, 100}, c.passes);
    tree.add("edit", EDIT, {20, 50, 120, 70}, d);
    tree.text("units", u"seconds", {126, 52, 180, 68}, d);
    tree.analyse();
    EXPECT_EQ(c.labels, tree.labels("edit"));
  }
}

TEST(LabelAssignment, LineOfACheckBoxAlsoLabelsTheControlBelowIt) {
  LabelTree tree;
  tree.set_rules(CHECKBOX_KIND, {rule(11, 5, LABEL_BEFORE, 0, 1, 0, 1, 0, 0, 1000, 0)});
  tree.set_rules(EDIT_KIND, {rule(1, 7, LABEL_BEFORE, 0, 1, 0, 1, 0, 0, 1000, 0)});
  Area* d = tree.dialog("d", {0, 0, 240, 100}, 0x1);
  tree.add("box", CHECKBOX, {10, 20, 20, 30}, d);
  tree.text("line", u"Divert calls", {25, 20, 100, 30}, d);
  tree.add("edit", EDIT, {25, 40, 200, 56}, d);
  tree.analyse();
  EXPECT_EQ("before:line after:-", tree.labels("box"));
  EXPECT_EQ("before:line after:-", tree.labels("edit"));
  EXPECT_EQ(tree["box"], tree["line"]->labelled_control) << "the check box keeps its line";
}

TEST(LabelAssignment, ForcedLabelChildrenLabelThemselves) {
  LabelTree tree;
  tree.set_rules(EDIT_KIND, {left_rule()});
  Area* d = tree.dialog("d", {0, 0, 240, 100}, 0x1);
  Area* edit = tree.add("edit", EDIT, {100, 50, 200, 70}, d);
  edit->flags |= AREA_FLAG_FORCE_LABEL;
  tree.text("name", u"Name", {40, 50, 90, 70}, d);
  tree.analyse();
  EXPECT_EQ("before:self after:-", tree.labels("edit"));
  EXPECT_EQ(nullptr, tree["name"]->labelled_control);
}

TEST(LabelAssignment, LowerScoreWinsTheLineAndTheLoserTakesItsNextBest) {
  LabelTree tree;
  tree.set_rules(EDIT_KIND, {left_rule()});
  Area* d = tree.dialog("d", {0, 0, 240, 100}, 0x1);
  tree.add("a", EDIT, {60, 20, 150, 34}, d);
  tree.text("far", u"Far", {10, 22, 20, 32}, d);
  tree.text("near", u"Near", {10, 54, 55, 64}, d);
  tree.add("b", EDIT, {60, 60, 150, 74}, d);
  tree.analyse();
  EXPECT_EQ("before:near after:-", tree.labels("b"));
  EXPECT_EQ("before:far after:-", tree.labels("a"));
  EXPECT_EQ(tree["b"], tree["near"]->labelled_control);
  EXPECT_EQ(tree["a"], tree["far"]->labelled_control);
}

TEST(LabelAssignment, AdjacentControlsOfOneTypeWithEqualScoresLeaveTheLine) {
  struct {
    const char* what;
    AREA_TYPE second;
    const char* first_labels;
  } cases[] = {
      {"same type, 4 px apart: neither gets it", EDIT, "before:- after:-"},
      {"another type: the first keeps it", CONTROL, "before:line after:-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LabelTree tree;
    tree.set_rules(EDIT_KIND, {left_rule()});
    tree.set_rules(CONTROL_KIND, {left_rule()});
    Area* d = tree.dialog("d", {0, 0, 240, 100}, 0x1);
    tree.add("a", EDIT, {60, 40, 150, 54}, d);
    tree.add("b", c.second, {60, 58, 150, 72}, d);
    tree.text("line", u"Line", {10, 51, 50, 61}, d);
    tree.analyse();
    EXPECT_EQ(c.first_labels, tree.labels("a"));
    EXPECT_EQ("before:- after:-", tree.labels("b"));
    bool kept = tree["a"]->labels_before != nullptr;
    EXPECT_EQ(kept ? tree["a"] : nullptr, tree["line"]->labelled_control);
    EXPECT_EQ(kept, (tree["line"]->flags & AREA_FLAG_IS_LABEL) != 0);
  }
}

TEST(LabelAssignment, CheckBoxSplitsAParagraphTakenByAListAndTakesTheNearestLine) {
  LabelTree tree;
  // Check box: a label to its right; list: a label above it.
  tree.set_rules(CHECKBOX_KIND, {rule(11, 5, LABEL_BEFORE, 0, 1, 0, 1, 0, 0, 1000, 0)});
  tree.set_rules(LISTBOX_KIND, {rule(2, 8, LABEL_BEFORE, 0, 1, 0, 0, 0, 0, 1000, 0)});
  Area* d = tree.dialog("d", {0, 0, 240, 200}, 0);
  tree.text("p1", u"First line", {20, 40, 100, 50}, d);
  tree.text("p2", u"second line", {20, 51, 100, 61}, d);
  tree.text("p3", u"third line", {20, 62, 100, 72}, d);
  Area* box = tree.add("box", CHECKBOX, {0, 62, 8, 72}, d);
  Area* list = tree.add("list", LISTBOX, {20, 100, 100, 160}, d);
  tree.build();
  ASSERT_EQ(3, tree["p1"]->number_of_lines_in_column()) << "one paragraph of three lines";
  OsmList* candidates = nullptr;
  OsmList* controls = nullptr;
  LayoutRun* paragraph = new LayoutRun(&candidates, nullptr, RUN_CANDIDATE, tree["p1"], 0);
  LayoutRun* list_run = new LayoutRun(&controls, nullptr, RUN_CONTROL, list, 0);
  LayoutRun* box_run = new LayoutRun(&controls, list_run, RUN_CHECKABLE, box, 0);
  paragraph->partner = list_run;
  paragraph->assigned = 1;
  paragraph->score = 40;
  list->labels_before = tree["p1"];
  tree["p1"]->labelled_control = list;
  tree["p1"]->flags |= AREA_FLAG_IS_LABEL;

  assign_checkable(box_run, &candidates);

  EXPECT_EQ("before:p3 after:-", tree.labels("box"));
  EXPECT_EQ(box, tree["p3"]->labelled_control);
  EXPECT_NE(0u, tree["p3"]->flags & AREA_FLAG_IS_LABEL);
  EXPECT_EQ(nullptr, tree["p1"]->labelled_control);
  EXPECT_EQ(0u, tree["p1"]->flags & AREA_FLAG_IS_LABEL);
  EXPECT_NE(tree["p1"], list->labels_before);
  int runs = 0;
  for (OsmList* n = candidates; n != nullptr; n = n->next) ++runs;
  EXPECT_EQ(3, runs) << "one candidate per line";
  for (const char* line : {"p1", "p2", "p3"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(1, tree[line]->number_of_lines_in_column());
    EXPECT_TRUE(rect_is(tree[line]->links[1].bounds, tree[line]->loc.rectangle))
        << "a split line's bounds are its own";
  }
  release_runs(&candidates);
  release_runs(&controls);
}

TEST(LabelAssignment, SelfLabelRuleWinsOnlyWhenNoLineScoresBelowItsMinimum) {
  struct {
    const char* what;
    RECT line;
    const char* labels;
  } cases[] = {
      {"line 12 px away scores 12: the button labels itself", {40, 50, 88, 70}, "before:self after:-"},
      {"line 3 px away scores 3: the line labels it", {40, 50, 97, 70}, "before:line after:-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LabelTree tree;
    tree.set_rules(BUTTON_KIND, {rule(0, 0, LABEL_SELF | LABEL_BEFORE, 0, 0, 0, 0, 0, 0, 0, 10),
                                 left_rule()});
    Area* d = tree.dialog("d", {0, 0, 240, 100}, 0x1);
    Area* button = tree.add("button", BUTTON, {100, 50, 140, 70}, d);
    create_mstring(&button->text, u"OK", &button->loc, 0, 0, 0);
    tree.text("line", u"Line", c.line, d);
    tree.analyse();
    EXPECT_EQ(c.labels, tree.labels("button"));
  }
}

TEST(LabelAssignment, ChildrenTextLabelsTheControlAndMarksItsLabelWork) {
  LabelTree tree;
  tree.set_rules(BUTTON_KIND, {rule(0, 0, LABEL_CHILDREN_TEXT, 0, 0, 0, 0, 0, 0, 0, 5)});
  Area* d = tree.dialog("d", {0, 0, 240, 100}, 0x1);
  Area* button = tree.add("button", BUTTON, {100, 50, 140, 70}, d);
  tree.text("inside", u"Go", {105, 52, 135, 68}, button);
  tree.analyse();
  EXPECT_EQ("before:- after:self", tree.labels("button"));
  EXPECT_EQ(1u, button->label_work[0]);
}

TEST(LabelAssignment, GroupBoxTakesTheCaptionJustBelowItsTop) {
  struct {
    const char* what;
    long caption_top;
    const char* labels;
  } cases[] = {
      {"2 px below the top", 102, "before:caption after:-"},
      {"5 px below the top", 105, "before:- after:-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LabelTree tree;
    Area* d = tree.dialog("d", {0, 0, 240, 300}, 0);
    Area* group = tree.add("group", GROUP, {10, 100, 230, 200}, d);
    group->filter->record.label = 0x1;
    tree.text("caption", u"Ringing", {20, c.caption_top, 80, c.caption_top + 10}, group);
    tree.add("edit", EDIT, {20, 150, 200, 170}, group);
    tree.analyse();
    EXPECT_EQ(c.labels, tree.labels("group"));
    bool labelled = group->labels_before != nullptr;
    EXPECT_EQ(labelled ? group : nullptr, tree["caption"]->labelled_control);
  }
}

TEST(LabelAssignment, SubmenuTakesTheTextOfTheFocusedItemThatOpenedIt) {
  LabelTree tree;
  Area* submenu = tree.add("submenu", MENU, {100, 100, 200, 160});
  Area* menu = tree.add("menu", MENU, {0, 150, 120, 300});
  tree.text("first", u"Call", {5, 160, 100, 175}, menu);
  Area* item = tree.add("item", ITEM, {0, 198, 120, 217}, menu);
  tree.text("settings", u"Settings", {5, 200, 100, 215}, item);
  TestFocus* focus = new TestFocus(1, &tree.situation->foci, 0);
  focus->area = item;
  copy_loc(&focus->loc, &item->loc);
  tree.analyse();
  EXPECT_EQ(u"Settings", plain(submenu->text));
  EXPECT_EQ("before:self after:-", tree.labels("submenu"));
  delete focus;
}

// The extra record of a menu's window.
void give_window(Area* menu, HWND window, RECT r) {
  menu->extra = new AreaExtra();
  menu->extra->window = window;
  menu->extra->window_rect = r;
}

TEST(LabelAssignment, MenuKeepsTheTextItHadInThePreviousSituation) {
  Situation* previous = new Situation(SITUATION_DETECTION);
  previous->root = new Area(0ul);
  previous->root->SetType(ROOT);
  Area* screen = new Area(0ul);
  screen->SetType(SCREEN);
  screen->add_to_tail(previous->root);
  Area* old_menu = new Area(0ul);
  old_menu->SetType(MENU);
  old_menu->add_to_tail(screen);
  give_window(old_menu, reinterpret_cast<HWND>(0x1234), {100, 100, 200, 160});
  create_mstring(&old_menu->text, u"Options", &old_menu->loc, 0, 0, 0);
  old_menu->labels_before = old_menu;
  {
    LabelTree tree;
    Area* menu = tree.add("menu", MENU, {100, 100, 200, 160});
    give_window(menu, reinterpret_cast<HWND>(0x1234), {100, 100, 200, 160});
    tree.analyse();
    EXPECT_EQ(u"Options", plain(menu->text));
    EXPECT_EQ("before:self after:-", tree.labels("menu"));
  }
  delete_Area(&previous->root);
  delete previous;
}

TEST(LabelAssignment, MenuOfTheForegroundWindowTakesTheFocusedButtonUnderIt) {
  LabelTree tree;
  Area* menu = tree.add("menu", MENU, {0, 200, 120, 290});
  give_window(menu, reinterpret_cast<HWND>(0x99), {0, 200, 120, 290});
  Area* app = tree.add("app", APPLICATION, {0, 0, 240, 320});
  app->flags |= AREA_FLAG_ROOT_WINDOW;
  Area* far = tree.add("far", BUTTON, {130, 10, 230, 30}, app);
  tree.text("far text", u"Far", {135, 12, 200, 28}, far);
  Area* button = tree.add("button", BUTTON, {0, 292, 120, 320}, app);
  tree.text("button text", u"Menu", {5, 295, 100, 315}, button);
  TestFocus* on_far = new TestFocus(1, &tree.situation->foci, 0);
  on_far->area = far;
  copy_loc(&on_far->loc, &far->loc);
  TestFocus* on_button = new TestFocus(1, &tree.situation->foci, 0);
  on_button->area = button;
  copy_loc(&on_button->loc, &button->loc);
  tree.analyse();
  EXPECT_EQ(u"Menu", plain(menu->text)) << "the button 2 px below the menu's window";
  EXPECT_EQ("before:self after:-", tree.labels("menu"));
  delete on_far;
  delete on_button;
}

TEST(LabelAssignment, SheetOfATabSheetIsLabelledByTheSelectedTab) {
  LabelTree tree;
  Area* tabsheet = tree.add("tabsheet", TABSHEET, {0, 0, 240, 300});
  Area* tabs = tree.add("tabs", TABCTR, {0, 0, 240, 20}, tabsheet);
  tree.add("general", TAB, {0, 0, 80, 20}, tabs);
  Area* sound = tree.add("sound", TAB, {80, 0, 160, 20}, tabs);
  area_state(sound, AREA_STATE::selected) = 2;
  Area* sheet = tree.add("sheet", SHEET, {0, 20, 240, 300}, tabsheet);
  sheet->filter->record.label = 0x1;
  tree.analyse();
  EXPECT_EQ("before:sound after:-", tree.labels("sheet"));
}

TEST(LabelAssignment, WindowIsLabelledByTheFirstTextOfItsTitleBar) {
  LabelTree tree;
  Area* window = tree.add("window", APPLICATION, {0, 0, 240, 320});
  Area* bar = tree.add("bar", TITLEBAR, {0, 0, 240, 20}, window);
  tree.text("title", u"Settings", {5, 2, 80, 18}, bar);
  tree.analyse();
  EXPECT_EQ("before:title after:-", tree.labels("window"));
  EXPECT_EQ(window, tree["title"]->labelled_control);
}

TEST(LabelAssignment, ListLabelChainsTheOtherLinesOfItsBand) {
  LabelTree tree;
  tree.set_rules(LISTBOX_KIND, {rule(1, 7, LABEL_BEFORE, 0, 1, 0, 1, 0, 0, 1000, 0)});
  Area* d = tree.dialog("d", {0, 0, 240, 200}, 0x1);
  tree.text("name", u"Name", {20, 20, 60, 40}, d);
  tree.text("size", u"Size", {80, 22, 120, 30}, d);
  tree.text("date", u"Date", {140, 24, 180, 32}, d);
  tree.add("list", LISTBOX, {20, 50, 200, 120}, d);
  tree.text("below", u"Below", {20, 130, 60, 140}, d);
  tree.analyse();
  EXPECT_EQ("before:name after:-", tree.labels("list"));
  EXPECT_EQ("before:size after:-", tree.labels("name"));
  EXPECT_EQ("before:date after:-", tree.labels("size"));
  EXPECT_EQ(tree["list"], tree["date"]->labelled_control);
  EXPECT_NE(0u, tree["date"]->flags & AREA_FLAG_IS_LABEL);
  EXPECT_EQ(nullptr, tree["below"]->labelled_control);
}

TEST(LabelAssignment, GetLabelFindsTheLineAndRestoresTheAreasOwnLink) {
  LabelTree tree;
  Area* d = tree.dialog("d", {0, 0, 240, 100}, 0);
  tree.text("other", u"Other", {10, 80, 60, 90}, d);
  tree.text("phone", u"Phone", {10, 50, 60, 60}, d);
  Area* edit = tree.add("edit", EDIT, {100, 48, 200, 62}, d);
  tree.build();
  edit->labels_before = tree["other"];
  EXPECT_EQ(tree["phone"], edit->get_label(d, 0));
  EXPECT_EQ(tree["other"], edit->labels_before);
  EXPECT_EQ(nullptr, edit->labels_after);
  EXPECT_EQ(nullptr, edit->get_label(d, 4)) << "only kinds 0 to 3";
}

TEST(LabelAssignment, GetLabelScopeStopsWhereItWouldRevisitOrHasNoParent) {
  LabelTree tree;
  Area* d = tree.dialog("d", {0, 0, 240, 100}, 0);
  tree.text("phone", u"Phone", {10, 50, 60, 60}, d);
  Area* edit = tree.add("edit", EDIT, {100, 48, 200, 62}, d);
  tree.build();
  d->flags2 |= 0x10000;  // the parent's first child: itself
  EXPECT_EQ(tree["phone"], edit->get_label(d, 0));
  Area* reader_made = new_Area(d);
  reader_made->flags2 |= 0x20000;
  EXPECT_EQ(nullptr, edit->get_label(reader_made, 0));
  delete_Area(&reader_made);
}

TEST(LabelAssignment, FlatListOfThousandsOfElementAreasIsLabelledToTheEnd) {
  LabelTree tree;
  Area* page = tree.add("page", DOCUMENT, {0, 0, 240, 40000});
  Area* holder = tree.add("holder", PANE, {0, 0, 240, 40000});
  constexpr int count = 3000;
  Area* first = nullptr;
  Area* last = nullptr;
  for (int i = 0; i < count; ++i) {
    last = new_Area(holder);
    last->SetType(PANE);
    last->loc.rectangle = RECT{0, 10 * i, 240, 10 * i + 10};
    last->add_to_tail(holder);
    if (first == nullptr) first = last;
  }
  Area* edit = tree.add("edit", EDIT, {100, 29990, 200, 30000}, last);
  edit->flags2 |= AREA_FLAG2_NEW_AREA;
  last->loc.rectangle = RECT{0, 29980, 240, 30000};
  tree.text("name", u"Name:", {40, 29990, 94, 30000}, page);
  tree.build();
  first->label_dom_areas(page);
  EXPECT_EQ("before:name after:-", tree.labels("edit"));
}

}  // namespace
