// The window part of window rules: a rule made from a window matches it exactly, each field
// that differs breaks the match, and the child rules follow the children under their flags.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "heap_strings.h"
#include "tests/test_maps.h"
#include "win_detrule.h"
#include "window_kinds.h"
#include "wininfo.h"

namespace {

class WindowRules : public ::testing::Test {
 protected:
  void SetUp() override { init_window_kinds(); }
  void TearDown() override { free_win_detrule_patterns(&rule_); }

  // A real window record under `parent` (null: a root the test owns).
  WININFO* window(WININFO* parent, const WCHAR* class_name, const WCHAR* title, DWORD style,
                  DWORD relation = RELATION_CHILD, DWORD control_id = 0) {
    auto* record = new WININFO(parent, 1);
    record->window_flags = WIN_REAL;
    record->window = reinterpret_cast<HWND>(0x1234);
    record->style = style;
    record->relation = relation;
    record->control_id = control_id;
    NewString_CopyNULL(&record->class_name, class_name);
    NewString_CopyNULL(&record->window_text, title);
    record->window_kind = window_style_set(record);
    if (parent == nullptr) roots_.emplace_back(record);
    return record;
  }
  void retitle(WININFO* record, const WCHAR* title) {
    DeleteString(&record->window_text);
    NewString_CopyNULL(&record->window_text, title);
  }

  WIN_DETRULE rule_ = {};
  std::vector<std::unique_ptr<WININFO>> roots_;
};

TEST_F(WindowRules, ARuleMadeFromAWindowMatchesItAndNothingThatDiffersInAField) {
  WININFO* button = window(nullptr, u"Button", u"O*K?", WS_CHILD | WS_VISIBLE | BS_CHECKBOX,
                           RELATION_CHILD, 7);
  set_win_detrule_from_window(&rule_, button, 0);
  EXPECT_EQ(button->window_kind, rule_.style_set);
  EXPECT_EQ(RELATION_CHILD, rule_.level);
  ASSERT_TRUE(win_detrule_matches(&rule_, button));

  struct Case {
    const char* what;
    const WCHAR* class_name;
    const WCHAR* title;
    DWORD style;
    DWORD relation;
    DWORD control_id;
    int matches;
  } cases[] = {
      {"the same window", u"Button", u"O*K?", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, RELATION_CHILD, 7, 1},
      {"another class", u"Buttons", u"O*K?", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, RELATION_CHILD, 7, 0},
      {"a title the pattern's wildcards would take", u"Button", u"OxK!",
       WS_CHILD | WS_VISIBLE | BS_CHECKBOX, RELATION_CHILD, 7, 0},
      {"another button style", u"Button", u"O*K?", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON,
       RELATION_CHILD, 7, 0},
      {"hidden", u"Button", u"O*K?", WS_CHILD | BS_CHECKBOX, RELATION_CHILD, 7, 0},
      {"a captioned child", u"Button", u"O*K?", WS_CHILD | WS_VISIBLE | BS_CHECKBOX,
       RELATION_CAPTIONED_CHILD, 7, 0},
      {"another control id: a rule from a window takes any", u"Button", u"O*K?",
       WS_CHILD | WS_VISIBLE | BS_CHECKBOX, RELATION_CHILD, 8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WININFO* other = window(nullptr, c.class_name, c.title, c.style, c.relation, c.control_id);
    EXPECT_EQ(c.matches, win_detrule_matches(&rule_, other));
  }
  // A control id set in the rule takes only that control.
  EXPECT_EQ(0u, rule_.control_id);
  rule_.control_id = 7;
  EXPECT_TRUE(win_detrule_matches(&rule_, button));
  EXPECT_FALSE(win_detrule_matches(&rule_, window(nullptr, u"Button", u"O*K?",
                                                  WS_CHILD | WS_VISIBLE | BS_CHECKBOX, RELATION_CHILD, 99)));
}

TEST_F(WindowRules, TheDefaultRuleTakesEveryVisibleChildAndNoTopWindow) {
  set_win_detrule_defaults(&rule_);
  EXPECT_TRUE(win_detrule_matches(&rule_, window(nullptr, u"Edit", u"x", WS_CHILD | WS_VISIBLE)));
  EXPECT_TRUE(win_detrule_matches(&rule_, window(nullptr, u"Edit", nullptr, WS_CHILD | WS_VISIBLE)));
  EXPECT_FALSE(win_detrule_matches(&rule_, window(nullptr, u"Edit", u"x", WS_CHILD)));
  for (DWORD top : {RELATION_TOP, RELATION_OWNED_TOP}) {
    SCOPED_TRACE(top);
    EXPECT_FALSE(win_detrule_matches(&rule_, window(nullptr, u"Dialog", u"x", WS_VISIBLE, top)));
  }
}

TEST_F(WindowRules, ChildRulesFollowTheChildrenInOrderUnderTheirFlags) {
  WININFO* dialog = window(nullptr, u"Dialog", u"Find", WS_VISIBLE, RELATION_TOP);
  WININFO* edit = window(dialog, u"Edit", u"abc", WS_CHILD | WS_VISIBLE, RELATION_CHILD, 3);
  window(dialog, u"Button", u"Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RELATION_CHILD, 1);
  LIST3 children = {nullptr, nullptr};
  make_child_rules(&children, dialog);
  ASSERT_NE(nullptr, children.first);
  EXPECT_NE(children.first, children.last);
  static_cast<WinDetChildRule*>(children.first)->record.control_id = 3;  // the edit's

  EXPECT_TRUE(match_child_rules(&children, dialog, CHILD_RULES_REQUIRED));
  // A changed title, control id or style breaks the match unless its flag waives it.
  struct Case {
    const char* what;
    void (*change)(WININFO*);
    DWORD waiver;
  } cases[] = {
      {"title", [](WININFO* r) { DeleteString(&r->window_text); NewString_CopyNULL(&r->window_text, u"xyz"); },
       CHILD_RULES_ANY_TITLE},
      {"control id", [](WININFO* r) { r->control_id = 4; }, CHILD_RULES_ANY_CONTROL_ID},
      {"style", [](WININFO* r) { r->style |= ES_PASSWORD; }, CHILD_RULES_ANY_STYLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DWORD style = edit->style, control_id = edit->control_id;
    c.change(edit);
    EXPECT_FALSE(match_child_rules(&children, dialog, CHILD_RULES_REQUIRED));
    EXPECT_TRUE(match_child_rules(&children, dialog, CHILD_RULES_REQUIRED | c.waiver));
    EXPECT_TRUE(match_child_rules(&children, dialog, 0)) << "children not asked for";
    edit->style = style;
    edit->control_id = control_id;
    retitle(edit, u"abc");
  }
  // One child more than rules, or one fewer, never matches.
  WININFO* extra = window(dialog, u"Static", u"", WS_CHILD | WS_VISIBLE);
  EXPECT_FALSE(match_child_rules(&children, dialog, CHILD_RULES_REQUIRED));
  delete extra;
  delete edit;
  EXPECT_FALSE(match_child_rules(&children, dialog, CHILD_RULES_REQUIRED));
  destroy_child_rules(&children);
  EXPECT_EQ(nullptr, children.first);
}

TEST_F(WindowRules, ACopyLooksAtItsSourceRecordsChildrenAndCopiedRulesCompareEqual) {
  WININFO* source = window(nullptr, u"Dialog", u"Find", WS_VISIBLE, RELATION_TOP);
  window(source, u"Edit", u"abc", WS_CHILD | WS_VISIBLE);
  WININFO* copy = window(nullptr, u"Dialog", u"Find", WS_VISIBLE, RELATION_TOP);
  copy->source_record = source;
  LIST3 children = {nullptr, nullptr};
  make_child_rules(&children, copy);
  ASSERT_NE(nullptr, children.first);
  EXPECT_TRUE(match_child_rules(&children, copy, CHILD_RULES_REQUIRED));

  LIST3 copied = {nullptr, nullptr};
  copy_child_rules(&copied, &children);
  EXPECT_TRUE(same_child_rules(&children, &copied));
  static_cast<WinDetChildRule*>(copied.first)->record.control_id = 5;
  EXPECT_FALSE(same_child_rules(&children, &copied));
  new WinDetChildRule(&children);
  EXPECT_FALSE(same_child_rules(&children, &copied)) << "counts differ";
  destroy_child_rules(&children);
  destroy_child_rules(&copied);
}


TEST_F(WindowRules, AWindowRuleFromADialogMatchesItWithItsChildrenAndCopiesCompareEqual) {
  TestMap owner = new_test_map();
  Detect_Atlas& map = *owner;
  WININFO* dialog = window(nullptr, u"Dialog", u"Find", WS_VISIBLE, RELATION_TOP);
  window(dialog, u"Edit", u"abc", WS_CHILD | WS_VISIBLE);
  window(dialog, u"Button", u"Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON);
  dialog->default_type = POPUP_DIALOG;
  WinDetRule rule(dialog, &map, nullptr, 0, 0);
  EXPECT_EQ(static_cast<DWORD>(POPUP_DIALOG), first_target_type(&rule));
  ASSERT_NE(nullptr, rule.children.first);
  EXPECT_NE(rule.children.first, rule.children.last);
  rule.record.flags = CHILD_RULES_REQUIRED;
  EXPECT_TRUE(rule.match(dialog));
  WININFO* other = window(nullptr, u"Dialog", u"Find", WS_VISIBLE, RELATION_TOP);
  window(other, u"Edit", u"abc", WS_CHILD | WS_VISIBLE);
  EXPECT_FALSE(rule.match(other)) << "one child short";
  rule.record.flags = 0;
  EXPECT_TRUE(rule.match(other)) << "children not asked for";

  rule.flags = WIN_RULE_KEEP_AMPERSANDS;
  WinDetRule copy(&rule, &map, nullptr, 0);
  EXPECT_TRUE(copy.compare(&rule));
  EXPECT_NE(rule.record.classname, copy.record.classname);
  EXPECT_EQ(WIN_RULE_KEEP_AMPERSANDS, copy.flags);
  struct Case {
    const char* what;
    void (*change)(WinDetRule*);
  } cases[] = {
      {"flags word", [](WinDetRule* r) { r->flags = 0; }},
      {"child flags", [](WinDetRule* r) { r->record.flags = CHILD_RULES_ANY_TITLE; }},
      {"level", [](WinDetRule* r) { r->record.level = RELATION_OWNED_TOP; }},
      {"a child rule", [](WinDetRule* r) {
         static_cast<WinDetChildRule*>(r->children.last)->record.control_id = 9; }},
      {"a child rule fewer", [](WinDetRule* r) { delete r->children.last; }},
      {"description", [](WinDetRule* r) { NewString(&r->desc, u"mine"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WinDetRule changed(&rule, &map, nullptr, 0);
    c.change(&changed);
    EXPECT_FALSE(changed.compare(&rule));
  }

  WinDetRule prepared(dialog, &map, nullptr, 1, RULE_NO_TARGET);
  EXPECT_EQ(nullptr, prepared.children.first);
  EXPECT_EQ(nullptr, prepared.first_target());
}

TEST_F(WindowRules, ANewWindowRuleHasTheDefaultsOrOnlyTheValuesWithoutPatterns) {
  TestMap owner = new_test_map();
  Detect_Atlas& map = *owner;
  LIST3 list = {nullptr, nullptr};
  WinDetRule rule(&map, &list, 0);
  EXPECT_EQ(&rule, list.first);
  EXPECT_EQ(0u, rule.rule_type());
  EXPECT_EQ(std::u16string(u"*"), rule.record.classname);
  EXPECT_EQ(std::u16string(u"*"), rule.record.windowtextW);
  EXPECT_EQ(RELATION_CHILD, rule.record.level);
  EXPECT_EQ(1u, rule.record.style_set);
  EXPECT_TRUE(rule.match(window(nullptr, u"Edit", u"", WS_CHILD | WS_VISIBLE)));
  WinDetRule bare(&map, &list, RULE_DEFAULTS_ONLY | RULE_NO_TARGET | RULE_NOT_LISTED);
  EXPECT_EQ(nullptr, bare.record.classname);
  EXPECT_EQ(0x10000000u, bare.record.style[STYLE_NORMAL].value);
  EXPECT_EQ(&rule, list.last);
}

}  // namespace
