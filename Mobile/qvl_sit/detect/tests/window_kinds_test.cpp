// The window kinds: the start-up's required bits and rule masks against the table of kinds,
// the class index, the choice of a window's kind, the area-type functions and the seeding of
// a window rule's style words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_state.h"
#include "heap_strings.h"
#include "win_detrule.h"
#include "window_kinds.h"
#include "wininfo.h"

namespace {

struct KindRow {
  int row;
  DWORD id;
  DWORD required_mask;
  DWORD required_value;
  DWORD rule_mask;
};

const KindRow kind_rows[] = {
    {1, 1, 0x10080000, 0x10080000, 0x90CF0000},  {2, 2, 0x10080000, 0x10000000, 0x90CC0000},
    {3, 17, 0x10000000, 0x10000000, 0x90CC0000}, {4, 5, 0x10000000, 0x10000000, 0x90CC3FFF},
    {5, 19, 0x10080000, 0x10000000, 0x90CCDF9F}, {6, 3, 0x10080000, 0x10000000, 0x90CC3DE7},
    {7, 4, 0x10080000, 0x10000000, 0x90CCFFFF},  {8, 6, 0x10080000, 0x10000000, 0x90CC7FFF},
    {9, 7, 0x10080000, 0x10000000, 0x90CC0FF3},  {10, 8, 0x10080000, 0x10000000, 0x90CC0018},
    {11, 9, 0x10080000, 0x10000000, 0x90CC006F}, {12, 10, 0x10080000, 0x10000000, 0x90CC006F},
    {13, 11, 0x10080000, 0x10000000, 0x90CC01EF}, {14, 12, 0x10080000, 0x10000000, 0x90CCBFFF},
    {15, 13, 0x10080000, 0x10000000, 0x90CC000F}, {16, 14, 0x10080000, 0x10000000, 0x90CC0007},
    {17, 15, 0x10080000, 0x10000000, 0x90CCCC03}, {18, 16, 0x10080000, 0x10000000, 0x90CCFF7F},
    {19, 21, 0x10080000, 0x10000000, 0x90CC003F}, {20, 22, 0x10080000, 0x10000000, 0x90CC001F},
    {21, 18, 0x10080000, 0x10000000, 0x90CC01FF}, {22, 20, 0x10080000, 0x10000000, 0x90CC0005},
    {23, 23, 0x10080000, 0x10000000, 0x90CC00FF}, {24, 27, 0x10080000, 0x10000000, 0x90CC0005},
};

class WindowKinds : public ::testing::Test {
 protected:
  void SetUp() override { init_window_kinds(); }

  // A real window record of a class and styles (the handle only marks it as a window).
  WININFO* window(const WCHAR* class_name, DWORD style, DWORD ex_style = 0) {
    auto* record = new WININFO(nullptr, 1);
    record->window_flags = WIN_REAL;
    record->window = reinterpret_cast<HWND>(0x1234);
    record->style = style;
    record->ex_style = ex_style;
    NewString_CopyNULL(&record->class_name, class_name);
    records_.push_back(record);
    return record;
  }
  void TearDown() override {
    for (WININFO* record : records_) delete record;
  }
  std::vector<WININFO*> records_;
};

TEST_F(WindowKinds, StartUpGivesTheTablesRequiredBitsAndRuleMasks) {
  for (const KindRow& expected : kind_rows) {
    const STYLE_SET_DATA& row = style_set_data[expected.row];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.id, expected.id);
    EXPECT_EQ(row.required_mask[STYLE_NORMAL], expected.required_mask);
    EXPECT_EQ(row.required_value[STYLE_NORMAL], expected.required_value);
    EXPECT_EQ(row.rule_style[STYLE_NORMAL].mask, expected.rule_mask);
    EXPECT_EQ(row.required_mask[STYLE_EXTENDED], 0u);
    EXPECT_EQ(row.rule_style[STYLE_EXTENDED].mask, 0u);
    EXPECT_NE(row.in_force[0], nullptr);
    EXPECT_EQ(style_set_prepared[expected.row].rule_style[0].mask, expected.rule_mask);
  }
}

TEST_F(WindowKinds, TheClassIndexFindsEveryPatternAndUnknownClassesAreRowOne) {
  for (int row = FIRST_CLASS_KIND; row <= LAST_CLASS_KIND; ++row)
    for (const WCHAR* pattern : style_set_data[row].patterns) {
      if (pattern[0] == 0) continue;
      EXPECT_EQ(find_style_set(pattern), row);
    }
  EXPECT_EQ(find_style_set(u"NoSuchClass"), 1);
  EXPECT_EQ(find_style_set(u""), 1);
}

// The platform takes class names without regard to case, and its own classes report the
// spelling they were registered under: a button is a Button however its class is spelt.
TEST_F(WindowKinds, TheClassIndexIgnoresTheCaseOfClassNames) {
  struct Case {
    const WCHAR* class_name;
    int row;
  } cases[] = {{u"button", 7},          {u"BUTTON", 7},           {u"static", 5},
               {u"combobox", 9},        {u"listbox", 8},          {u"edit", 6},
               {u"#32770", 4},          {u"DIALOG", 4},           {u"MSCTLS_STATUSBAR32", 12},
               {u"msctls_trackbar", 23}, {u"systreeview32", 18},  {u"commmanager", 24},
               {u"buttons", 1},         {u"butto", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.class_name, c.class_name + wcslen(c.class_name)));
    EXPECT_EQ(find_style_set(c.class_name), c.row);
  }
  const DWORD child = WS_CHILD | WS_VISIBLE;
  EXPECT_EQ(window_style_set(window(u"button", child | BS_AUTOCHECKBOX)), 7);
  EXPECT_EQ(window_style_set(window(u"combobox", child | CBS_DROPDOWNLIST)), 9);
}

TEST_F(WindowKinds, AWindowTakesItsClassKindOrTheFirstAcceptingRow) {
  const DWORD child = WS_CHILD | WS_VISIBLE;
  EXPECT_EQ(window_style_set(window(u"Button", child | 3)), 7);
  EXPECT_EQ(window_style_set(window(u"#32770", WS_VISIBLE | WS_SYSMENU)), 4);
  // A button with a system menu is refused by its row: the first accepting row is 1.
  EXPECT_EQ(window_style_set(window(u"Button", child | WS_SYSMENU)), 1);
  EXPECT_EQ(window_style_set(window(u"MyFrame", WS_VISIBLE)), 2);
  // An invisible window fits no row: row 1.
  EXPECT_EQ(window_style_set(window(u"Edit", WS_CHILD)), 1);
  WININFO* part = window(u"Quorvel Button", child);
  part->window_flags = PART_BUTTON;
  EXPECT_EQ(window_style_set(part), 0);
  EXPECT_EQ(style_set_allowed(7, nullptr), 1);
}

TEST_F(WindowKinds, KindsAreFoundByTheirStoredIds) {
  EXPECT_EQ(find_style_set_by_id(27), 24);
  EXPECT_EQ(find_style_set_by_id(19), 5);
  EXPECT_EQ(find_style_set_by_id(24), 0);  // row 0's own id
  EXPECT_EQ(find_style_set_by_id(99), 0);
}

TEST_F(WindowKinds, AreaTypesFromStyles) {
  struct Case {
    const WCHAR* class_name;
    DWORD low_style;
    AREA_TYPE type;
  } cases[] = {
      {u"Button", 2, CHECKCONTROL},   {u"Button", 3, CHECKCONTROL}, {u"Button", 5, CHECKCONTROL},
      {u"Button", 6, CHECKCONTROL},   {u"Button", 4, RADIOCONTROL}, {u"Button", 9, RADIOCONTROL},
      {u"Button", 7, GROUP},          {u"Button", 0, BUTTON},       {u"Button", 11, BUTTON},
      {u"Static", 0, TEXT},           {u"Static", 1, TEXT},         {u"Static", 2, TEXT},
      {u"Static", 11, TEXT},          {u"Static", 12, TEXT},        {u"Static", 3, GRAPHIC},
      {u"Static", 14, GRAPHIC},       {u"Static", 16, CONTAINER},   {u"Static", 4, CONTAINER},
      {u"ScrollBar", 0x8, GRIP},      {u"ScrollBar", 0x10, GRIP},   {u"ScrollBar", 0x18, GRIP},
      {u"ScrollBar", 1, SCROLL},      {u"Edit", 0, EDIT},           {u"SysTreeView32", 0, TREE},
  };
  for (const Case& c : cases) {
    WININFO* record = window(c.class_name, WS_CHILD | WS_VISIBLE | c.low_style);
    record->window_kind = window_style_set(record);
    EXPECT_EQ(record_default_area_type(record), c.type)
        << static_cast<int>(c.low_style) << " " << style_set_data[record->window_kind].name;
  }
}

TEST_F(WindowKinds, RelationsAndPartKindsGiveTheirAreaTypes) {
  WININFO* record = window(u"Button", WS_CHILD | WS_VISIBLE);
  const std::pair<DWORD, AREA_TYPE> relations[] = {{RELATION_DESKTOP, SCREEN},
                                                   {RELATION_TOP, APPLICATION},
                                                   {RELATION_OWNED_TOP, POPUP_DIALOG},
                                                   {RELATION_CAPTIONED_CHILD, DOCUMENT},
                                                   {RELATION_FOREIGN_CHILD, EMBEDDED}};
  for (auto [relation, type] : relations) {
    record->relation = relation;
    EXPECT_EQ(record_default_area_type(record), type);
  }
  record->relation = RELATION_CHILD;
  const AREA_TYPE by_kind[] = {INVALID, TITLEBAR, MENUBAR, SCROLL, SCROLL, GRIP, BUTTON, TAB,
                               ITEM, ITEM, CHECKCONTROL, WORKSPACE, SHEET, RADIOCONTROL, ITEM};
  for (DWORD kind = 1; kind <= 14; ++kind) {
    record->window_flags = kind;
    EXPECT_EQ(record_default_area_type(record), by_kind[kind]) << kind;
  }
}

TEST_F(WindowKinds, StaticTextIsMarkedForLowStylesBelowSixteen) {
  for (DWORD low : {0u, 11u, 15u, 16u, 20u}) {
    WININFO* record = window(u"Static", WS_CHILD | WS_VISIBLE | low);
    record->window_kind = window_style_set(record);
    mark_static_text(record);
    EXPECT_EQ((record->window_flags & WIN_STATIC_TEXT) != 0, low < 16) << low;
  }
  WININFO* button = window(u"Button", WS_CHILD | WS_VISIBLE);
  button->window_kind = window_style_set(button);
  mark_static_text(button);
  EXPECT_EQ(button->window_flags & WIN_STATIC_TEXT, 0u);
}

TEST_F(WindowKinds, ARuleSeededFromAWindowTakesItsStylesUnderTheKindsMask) {
  WININFO* check = window(u"Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 3, WS_EX_CLIENTEDGE);
  check->window_kind = window_style_set(check);
  WIN_DETRULE rule = {};
  rule.style_set = check->window_kind;
  init_style_set_data(&rule, check, 0);
  EXPECT_EQ(rule.style[STYLE_NORMAL].mask, 0x90CCFFFFu);
  EXPECT_EQ(rule.style[STYLE_NORMAL].value, (WS_VISIBLE | 3u) & 0x90CCFFFFu);
  EXPECT_EQ(rule.style[STYLE_EXTENDED].mask, 0u);
  // Without a window the rule takes the kind's required value.
  WIN_DETRULE plain = {};
  plain.style_set = 1;
  init_style_set_data(&plain, nullptr, 0);
  EXPECT_EQ(plain.style[STYLE_NORMAL].mask, 0x90CF0000u);
  EXPECT_EQ(plain.style[STYLE_NORMAL].value, 0x10080000u);
}

TEST_F(WindowKinds, RecordsAreTheSameWhenClassRelationAndTheKindsStyleBitsAgree) {
  WININFO* a = window(u"Button", WS_CHILD | WS_VISIBLE | 3);
  WININFO* b = window(u"Button", WS_CHILD | WS_VISIBLE | WS_DISABLED | 3);
  WININFO* c = window(u"Button", WS_CHILD | WS_VISIBLE | 4);
  for (WININFO* r : {a, b, c}) r->window_kind = window_style_set(r);
  EXPECT_EQ(a->same_as(b), 1);  // disabled is not among the kind's bits
  EXPECT_EQ(a->same_as(c), 0);
  b->relation = RELATION_FOREIGN_CHILD;
  EXPECT_EQ(a->same_as(b), 0);
}

TEST_F(WindowKinds, PartsWithoutTextGetDifferentControlIdsAndTheirKindsClassName) {
  WININFO* owner = window(u"ToolbarWindow32", WS_CHILD | WS_VISIBLE);
  const RECT r = {0, 0, 10, 10};
  WININFO* first = add_part_record(owner, &r, PART_BUTTON, nullptr);
  WININFO* second = add_part_record(owner, &r, PART_BUTTON, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->control_id, second->control_id);
  EXPECT_EQ(std::u16string(first->class_name), u"Quorvel Button");
  EXPECT_EQ(first->relation, static_cast<DWORD>(RELATION_CHILD));
  EXPECT_EQ(first->parent_window(), owner);
  EXPECT_EQ(part_class_name(15), nullptr);
}

}  // namespace
