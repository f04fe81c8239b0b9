// Making the area of a window record: the title as text with its "&" removed unless the rule
// keeps them, the foreground and focus flags, the hypertext mark, and the temporary rule made
// when no rule matched, gone afterwards.
#include <gtest/gtest.h>

#include <string>

#include "area.h"
#include "det_rule.h"
#include "heap_strings.h"
#include "mstring.h"
#include "tests/test_maps.h"
#include "tests/test_window_rules.h"
#include "wininfo.h"

namespace {

std::u16string area_text(const Area* area) {
  if (area == nullptr || area->text == nullptr) return u"<none>";
  WCHAR* plain = nullptr;
  area->text->Get(&plain);
  std::u16string text = plain != nullptr ? plain : u"";
  DeleteString(&plain);
  return text;
}

std::u16string second_text(const Area* area) {
  if (area == nullptr || area->second_text == nullptr) return u"<none>";
  WCHAR* plain = nullptr;
  area->second_text->Get(&plain);
  std::u16string text = plain != nullptr ? plain : u"";
  DeleteString(&plain);
  return text;
}

class WindowAreas : public ::testing::Test {
 protected:
  void SetUp() override {
    record_.map = map_.get();
    record_.window = reinterpret_cast<HWND>(0x4321);
    record_.window_flags = WIN_REAL | WIN_FOREGROUND | WIN_FOCUS;
    record_.default_type = BUTTON;
    record_.loc.rectangle = RECT{10, 10, 60, 30};
    NewString_CopyNULL(&record_.window_text, u"&Save && Quit");
  }

  TestMap map_ = new_test_map();
  Area parent_{1ul};
  WININFO record_{nullptr, 1};
};

TEST_F(WindowAreas, WithoutARuleATemporaryRuleMakesTheAreaAndIsGoneAfterwards) {
  record_.make_area(&parent_, nullptr);
  Area* area = record_.pending_area;
  ASSERT_NE(nullptr, area);
  EXPECT_EQ(BUTTON, area->type);
  EXPECT_EQ(u"Save & Quit", area_text(area));
  EXPECT_EQ(0xC0u, area->flags & 0xC0u) << "foreground and focus";
  EXPECT_EQ(record_.window, area->window);
  EXPECT_EQ(&record_, area->window_info);
  EXPECT_EQ(&record_, area->window_record) << "the shape detector finds the window's shapes through it";
  EXPECT_EQ(0u, area->detector);
  EXPECT_EQ(nullptr, record_.rule_in_use);
  EXPECT_EQ(nullptr, record_.target_in_force);
  EXPECT_EQ(nullptr, area->rule) << "the area forgets the temporary rule";
  EXPECT_EQ(0u, record_.inherited & 1);
}

TEST_F(WindowAreas, ARuleWithItsKeepFlagKeepsTheAmpersands) {
  for (DWORD keep : {0u, 2u}) {
    SCOPED_TRACE(keep);
    DetRule* rule = new_window_rule(map_.get(), keep);
    record_.rule = rule;
    record_.target_in_force = rule->first_target();  // as the rule search leaves it
    record_.make_area(&parent_, rule->first_target());
    EXPECT_EQ(rule, record_.rule_in_use);
    EXPECT_EQ(keep ? u"&Save && Quit" : u"Save & Quit", area_text(record_.pending_area));
    delete_Area(&record_.pending_area);
    record_.rule = nullptr;
    record_.rule_in_use = nullptr;
    delete_window_rule(rule);
  }
}

TEST_F(WindowAreas, AHypertextAreaMarksTheRecordsInheritedWord) {
  record_.default_type = HYPERTEXT;
  record_.window_flags = WIN_REAL;
  record_.make_area(&parent_, nullptr);
  ASSERT_NE(nullptr, record_.pending_area);
  EXPECT_EQ(HYPERTEXT, record_.pending_area->type);
  EXPECT_EQ(1u, record_.inherited & 1);
  EXPECT_EQ(0u, record_.pending_area->flags & 0xC0u);
}

TEST_F(WindowAreas, AnApplicationLevelAreaTakesTheWindowsFactsInAnExtraRecord) {
  record_.style = WS_VISIBLE | WS_CAPTION;
  record_.ex_style = WS_EX_TOPMOST;
  record_.process_id = 77;
  record_.password_char = u'*';
  record_.window_rect = RECT{0, 0, 240, 320};
  NewString_CopyNULL(&record_.class_name, u"Notes");
  struct Case {
    AREA_TYPE type;
    bool extra;
  } cases[] = {{APPLICATION, true}, {POPUP_DIALOG, true}, {BUTTON, false}, {TEXT, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    record_.default_type = c.type;
    record_.make_area(&parent_, nullptr);
    Area* area = record_.pending_area;
    ASSERT_NE(nullptr, area);
    ASSERT_EQ(c.extra, area->extra != nullptr);
    if (c.extra) {
      const AreaExtra& extra = *area->extra;
      EXPECT_EQ(u"Notes", std::u16string(extra.class_name));
      EXPECT_EQ(u"&Save && Quit", std::u16string(extra.window_text)) << "the title as the window has it";
      EXPECT_NE(record_.class_name, extra.class_name) << "a copy";
      EXPECT_EQ(record_.window, extra.window);
      EXPECT_EQ(record_.style, extra.style);
      EXPECT_EQ(record_.ex_style, extra.ex_style);
      EXPECT_EQ(77u, extra.process_id);
      EXPECT_EQ(u'*', extra.password_char);
      EXPECT_EQ(320, extra.window_rect.bottom);
      EXPECT_EQ(1u, extra.count);
    }
    delete_Area(&record_.pending_area);
  }
}

// A list box draws a row cut at its width: the row's area keeps the whole text the box holds
// for it as its second text, whether or not its rule leaves the title out of its own text. Rows
// of other lists and rows without a text keep none.
TEST_F(WindowAreas, AListBoxRowKeepsTheBoxsWholeTextAsItsSecondText) {
  prepare_window_kinds();
  struct Case {
    const char* name;
    const char* box_kind;
    DWORD part_kind;
    const WCHAR* row_text;
    DWORD text_source;  // of the rule's target; 0: untitled
    const char16_t* text;
    const char16_t* second_text;
  } cases[] = {
      {"an untitled list box row", "ListBox", PART_LIST_ITEM, u"Neue Brücke über den Neckar eröffnet Heading", 0,
       u"<none>", u"Neue Brücke über den Neckar eröffnet Heading"},
      {"a titled list box row", "ListBox", PART_LIST_ITEM, u"Anna Berger", TEXT_SOURCE_TITLE, u"Anna Berger",
       u"Anna Berger"},
      {"a list box row without a text", "ListBox", PART_LIST_ITEM, u"", 0, u"<none>", u"<none>"},
      {"a list view's row", "SysListView", PART_LIST_ITEM, u"Anna Berger", 0, u"<none>", u"<none>"},
      {"a tree's item", "SysTreeView", PART_TREE_ITEM, u"Anna Berger", 0, u"<none>", u"<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WININFO box(nullptr, 1);
    box.map = map_.get();
    box.window_kind = kind_row(c.box_kind);
    ASSERT_NE(0u, box.window_kind);
    RECT row_rectangle = {0, 20, 100, 40};
    box.loc.rectangle = RECT{0, 0, 100, 100};
    auto* row = new WININFO(&box, 1);
    row->map = map_.get();
    row->window_flags = c.part_kind;
    row->default_type = ITEM;
    row->loc.rectangle = row_rectangle;
    NewString_CopyNULL(&row->window_text, c.row_text);
    DetRule* rule = new_window_rule(map_.get(), 0);
    DetRuleTarget* target = rule->first_target();
    target->record.flags = (target->record.flags & ~TARGET_TEXT_SOURCE) | c.text_source;
    row->rule = rule;
    row->target_in_force = target;
    row->make_area(&parent_, target);
    ASSERT_NE(nullptr, row->pending_area);
    EXPECT_EQ(c.text, area_text(row->pending_area));
    EXPECT_EQ(c.second_text, second_text(row->pending_area));
    delete_Area(&row->pending_area);
    row->rule = nullptr;
    row->rule_in_use = nullptr;
    delete_window_rule(rule);
    delete row;
  }
}

}  // namespace
