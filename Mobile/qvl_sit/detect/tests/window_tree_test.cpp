// The window tree: real windows of the test process read into window records under the
// desktop record, with the system metrics each test sets.
#include <gtest/gtest.h>

#include <host/system_metrics.h>
#include <host/window_switches.h>

#include <algorithm>
#include <string>
#include <vector>

#include "area.h"
#include "control_state.h"
#include "detection_stages.h"
#include "heap_strings.h"
#include "library_startup.h"
#include "situation.h"
#include "tests/counted_allocations.h"
#include "window_kinds.h"
#include "window_tree.h"
#include "wininfo.h"

namespace {

std::u16string text_of(const WCHAR* text) { return text != nullptr ? text : u""; }

WININFO* find_record(WININFO* from, HWND window) {
  for (WININFO* record = from; record != nullptr; record = record->next_window()) {
    if (record->window == window && record->is_real_window()) return record;
    if (WININFO* inside = find_record(record->first_child_window(), window)) return inside;
  }
  return nullptr;
}

class WindowTree : public ::testing::Test {
 protected:
  void SetUp() override {
    init_window_kinds();
    host::reset_system_settings();
    WNDCLASSW plain = {};
    plain.lpfnWndProc = DefWindowProcW;
    plain.lpszClassName = u"TreeTestWindow";
    RegisterClassW(&plain);
    plain.lpszClassName = u"QVLCCTVDXWin";
    RegisterClassW(&plain);
    // A class of the button kind's own spelling (the host's built-in class is "button").
    plain.lpszClassName = u"Button";
    RegisterClassW(&plain);
    plain.lpszClassName = u"Static";
    RegisterClassW(&plain);
  }
  void TearDown() override {
    delete situation_;
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) DestroyWindow(*it);
    set_caret_lookup_missing(0);
    host::reset_system_settings();
  }

  HWND window(const WCHAR* class_name, const WCHAR* text, DWORD style, HWND parent = nullptr,
              DWORD ex_style = 0, RECT r = {10, 20, 110, 120}) {
    HWND made = CreateWindowExW(ex_style, class_name, text, style | WS_VISIBLE, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, parent, nullptr, nullptr, nullptr);
    EXPECT_NE(made, nullptr);
    windows_.push_back(made);
    return made;
  }

  WININFO* build() {
    delete situation_;
    situation_ = new Situation(0);
    clear_metrics_cache();
    EXPECT_EQ(build_window_tree(situation_, 2, nullptr), 0);
    return static_cast<WININFO*>(situation_->window_root);
  }

  Situation* situation_ = nullptr;
  std::vector<HWND> windows_;
};

TEST_F(WindowTree, DesktopRecordIsTheVirtualScreen) {
  host::set_system_metric(SM_XVIRTUALSCREEN, 0);
  host::set_system_metric(SM_YVIRTUALSCREEN, 0);
  host::set_system_metric(SM_CXVIRTUALSCREEN, 240);
  host::set_system_metric(SM_CYVIRTUALSCREEN, 320);
  WININFO* root = build();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->relation, RELATION_DESKTOP);
  EXPECT_EQ(text_of(root->class_name), u"Desktop");
  EXPECT_EQ(text_of(root->window_text), u"Desktop");
  EXPECT_EQ(root->window_rect.right - root->window_rect.left, 240);
  EXPECT_EQ(root->window_rect.bottom - root->window_rect.top, 320);
  EXPECT_EQ(root->default_type, SCREEN);
  EXPECT_EQ(situation_->window_step_failed, 0u);
}

TEST_F(WindowTree, TopWindowsAreReadWithTheirTitles) {
  HWND top = window(u"TreeTestWindow", u"Contacts", WS_POPUP);
  HWND child = window(u"TreeTestWindow", u"inner", WS_CHILD, top, 0, {5, 5, 50, 50});
  WININFO* root = build();
  WININFO* top_record = find_record(root, top);
  ASSERT_NE(top_record, nullptr);
  EXPECT_EQ(top_record->parent_window(), root);
  EXPECT_EQ(text_of(top_record->window_text), u"Contacts");
  EXPECT_EQ(text_of(top_record->class_name), u"TreeTestWindow");
  EXPECT_EQ(top_record->relation, RELATION_TOP);
  EXPECT_NE(top_record->window_flags & WIN_SEPARATE, 0u);
  EXPECT_EQ(top_record->style & 0x40000000u, 0u);
  WININFO* child_record = find_record(root, child);
  ASSERT_NE(child_record, nullptr);
  EXPECT_EQ(child_record->parent_window(), top_record);
  EXPECT_EQ(child_record->relation, RELATION_CHILD);
  EXPECT_NE(child_record->style & 0x40000000u, 0u);
  EXPECT_EQ(child_record->window_rect.left, 15);
}

TEST_F(WindowTree, RelationsOfTopWindowsAndChildren) {
  HWND top = window(u"TreeTestWindow", u"Main", WS_POPUP, nullptr, 0, {0, 0, 200, 200});
  HWND owned = window(u"TreeTestWindow", u"Owned", WS_POPUP, top, 0, {20, 20, 120, 120});
  HWND captioned = window(u"TreeTestWindow", u"Inner", WS_CHILD | WS_CAPTION, top, 0, {0, 150, 100, 200});
  HWND plain = window(u"TreeTestWindow", u"", WS_CHILD, top, 0, {100, 150, 200, 200});
  WININFO* root = build();
  struct {
    HWND window;
    DWORD relation;
    bool separate;
  } expected[] = {{top, RELATION_TOP, true},
                  {owned, RELATION_OWNED_TOP, true},
                  {captioned, RELATION_CAPTIONED_CHILD, true},
                  {plain, RELATION_CHILD, false}};
  EXPECT_EQ(root->relation, RELATION_DESKTOP);
  for (const auto& e : expected) {
    WININFO* record = find_record(root, e.window);
    ASSERT_NE(record, nullptr) << e.relation;
    EXPECT_EQ(record->relation, e.relation);
    EXPECT_EQ((record->window_flags & WIN_SEPARATE) != 0, e.separate) << e.relation;
  }
  EXPECT_EQ(find_record(root, owned)->owner, top);
  EXPECT_EQ(find_record(root, owned)->parent_window(), root);
}

TEST_F(WindowTree, CaretIsOnePixelWideAndCutToItsWindow) {
  HWND top = window(u"TreeTestWindow", u"Edit", WS_POPUP, nullptr, 0, {10, 20, 110, 120});
  SetForegroundWindow(top);
  SetFocus(top);
  ASSERT_TRUE(CreateCaret(top, nullptr, 4, 16));
  SetCaretPos(5, 95);  // the lower part lies below the window
  ShowCaret(top);
  WININFO* root = build();
  ASSERT_NE(find_record(root, top), nullptr);
  EXPECT_EQ(situation_->caret_window, top);
  EXPECT_EQ(situation_->caret_rect.left, 15);
  EXPECT_EQ(situation_->caret_rect.right, 16);
  EXPECT_EQ(situation_->caret_loc.rectangle.top, 115);
  EXPECT_EQ(situation_->caret_loc.rectangle.bottom, 120);
  DestroyCaret();
}

std::vector<UINT>* hook_window_messages = new std::vector<UINT>;

LRESULT CALLBACK hook_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  hook_window_messages->push_back(message);
  return DefWindowProcW(window, message, wparam, lparam);
}

TEST_F(WindowTree, HiddenAccessibilityHookWindowIsWokenWithoutWaiting) {
  WNDCLASSW hook_class = {};
  hook_class.lpfnWndProc = hook_window_proc;
  hook_class.lpszClassName = u"GDI+ Hook Window Class";
  RegisterClassW(&hook_class);
  HWND hidden = CreateWindowExW(0, u"GDI+ Hook Window Class", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(hidden, nullptr);
  windows_.push_back(hidden);
  hook_window_messages->clear();
  WININFO* root = build();
  EXPECT_EQ(find_record(root, hidden), nullptr);
  EXPECT_TRUE(hook_window_messages->empty());  // posted, not sent
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  const UINT wake = RegisterWindowMessageW(u"GDI+ Accessibility");
  EXPECT_EQ(std::count(hook_window_messages->begin(), hook_window_messages->end(), wake), 1);
}

TEST_F(WindowTree, RecordsAreVisibleAndCutToTheScreen) {
  HWND top = window(u"TreeTestWindow", u"Main", WS_POPUP, nullptr, 0, {0, 0, 100, 100});
  HWND inside = window(u"TreeTestWindow", u"in", WS_CHILD, top, 0, {10, 10, 50, 50});
  WININFO* root = build();
  WININFO* top_record = find_record(root, top);
  ASSERT_NE(top_record, nullptr);
  EXPECT_EQ(top_record->visibility, static_cast<DWORD>(AREA_FULLY_VISIBLE));
  ASSERT_NE(find_record(root, inside), nullptr);
  EXPECT_EQ(find_record(root, inside)->visibility, static_cast<DWORD>(AREA_FULLY_VISIBLE));
  // A top window reaching beyond the screen is cut to it.
  HWND beyond = window(u"TreeTestWindow", u"wide", WS_POPUP, nullptr, 0, {200, 0, 4000, 50});
  root = build();
  ASSERT_NE(find_record(root, beyond), nullptr);
  EXPECT_EQ(find_record(root, beyond)->loc.rectangle.right, root->window_rect.right);
}

TEST_F(WindowTree, UntitledOwnedDialogTakesItsOwnersText) {
  HWND top = window(u"TreeTestWindow", u"Contacts", WS_POPUP, nullptr, 0, {0, 0, 200, 200});
  HWND dialog = window(u"#32770", u"", WS_POPUP, top, 0, {20, 20, 180, 180});
  WININFO* record = find_record(build(), dialog);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->relation, RELATION_OWNED_TOP);
  EXPECT_EQ(text_of(record->window_text), u"Contacts");
}

TEST_F(WindowTree, ATreeGivesBackEveryRecordAndTextItRead) {
  HWND top = window(u"TreeTestWindow", u"Contacts", WS_POPUP, nullptr, 0, {0, 0, 200, 200});
  window(u"TreeTestWindow", u"Name", WS_CHILD, top, 0, {10, 10, 50, 50});
  window(u"#32770", u"", WS_POPUP, top, 0, {20, 20, 180, 180});  // takes its owner's text
  build();  // the first build fills what the process keeps for later ones
  delete situation_;
  situation_ = nullptr;
  long before = live_allocations();
  build();
  delete situation_;
  situation_ = nullptr;
  EXPECT_EQ(live_allocations(), before);
}

void name_control_seven(WCHAR** text, int control_id) {
  if (control_id == 7) NewString_CopyNULL(text, u"Seven");
}

// The reader names the title-less controls of its own process (the window detector offers
// them from depth 2 on, through the start-up's control-text callback).
TEST_F(WindowTree, TitlelessControlsOfTheOwnProcessAreNamedByTheReader) {
  qvl_sit_dll_startup(nullptr, nullptr, nullptr, nullptr, nullptr, name_control_seven);
  HWND top = window(u"TreeTestWindow", u"Top", WS_POPUP, nullptr, 0, {0, 0, 200, 200});
  HWND untitled = window(u"TreeTestWindow", u"", WS_CHILD, top, 0, {10, 10, 60, 30});
  HWND titled = window(u"TreeTestWindow", u"Own", WS_CHILD, top, 0, {10, 40, 60, 60});
  HWND without_id = window(u"TreeTestWindow", u"", WS_CHILD, top, 0, {10, 70, 60, 90});
  SetWindowLongW(untitled, GWL_ID, 7);
  SetWindowLongW(titled, GWL_ID, 7);
  WININFO* root = build();
  ASSERT_NE(nullptr, find_record(root, untitled));
  EXPECT_EQ(text_of(find_record(root, untitled)->window_text), u"Seven");
  EXPECT_EQ(text_of(find_record(root, titled)->window_text), u"Own");
  EXPECT_EQ(text_of(find_record(root, without_id)->window_text), u"");
  // The close-down releases the class pools: the situation goes first.
  delete situation_;
  situation_ = nullptr;
  qvl_sit_dll_closedown();
  set_detection_stages(nullptr);
}

TEST_F(WindowTree, ClipChildrenTakesInEarlierSiblingsAndStaticTextDropsThem) {
  HWND top = window(u"TreeTestWindow", u"Main", WS_POPUP, nullptr, 0, {0, 0, 200, 200});
  HWND small = window(u"TreeTestWindow", u"", WS_CHILD, top, 0, {10, 10, 30, 30});
  HWND frame = window(u"TreeTestWindow", u"", WS_CHILD | WS_CLIPCHILDREN, top, 0, {0, 0, 100, 100});
  HWND dropped = window(u"TreeTestWindow", u"", WS_CHILD, top, 0, {110, 110, 130, 130});
  HWND label = window(u"Static", u"Name", WS_CHILD, top, 0, {100, 100, 200, 200});
  WININFO* root = build();
  WININFO* taken = find_record(root, small);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->parent_window(), find_record(root, frame));
  EXPECT_NE(taken->window_flags & WIN_TAKEN_IN, 0u);
  EXPECT_EQ(find_record(root, dropped), nullptr);
  ASSERT_NE(find_record(root, label), nullptr);
  EXPECT_NE(find_record(root, label)->window_flags & WIN_STATIC_TEXT, 0u);
}

TEST_F(WindowTree, ShapeWindowsAreCopiesOfTheSeparateWindows) {
  HWND top = window(u"TreeTestWindow", u"Main", WS_POPUP, nullptr, 0, {0, 0, 100, 100});
  window(u"TreeTestWindow", u"", WS_CHILD, top, 0, {10, 10, 30, 30});
  WININFO* root = build();
  WININFO* top_record = find_record(root, top);
  ASSERT_NE(top_record, nullptr);
  WININFO shapes(nullptr, 1);
  make_shape_windows(root, &shapes);
  int copies = 0;
  for (WININFO* copy = shapes.first_child_window(); copy != nullptr; copy = copy->next_window()) ++copies;
  ASSERT_EQ(copies, 1);
  WININFO* copy = shapes.first_child_window();
  EXPECT_EQ(top_record->shape_window, copy);
  EXPECT_EQ(copy->source_record, top_record);
  EXPECT_EQ(text_of(copy->window_text), u"Main");
  EXPECT_EQ(copy->first_child, nullptr);
  EXPECT_EQ(copy->loc.rectangle.right, 100);
  delete copy;
}

TEST_F(WindowTree, PartRecordsAreCutToTheirWindow) {
  WININFO window_record(nullptr, 1);
  window_record.window_flags = WIN_REAL;
  window_record.window_region = CreateRectRgn(0, 0, 50, 50);
  const RECT across = {40, 40, 60, 60};
  const RECT outside = {60, 60, 70, 70};
  WININFO* cut = add_part_record(&window_record, &across, PART_LIST_ITEM, u"Anna");
  WININFO* gone = add_part_record(&window_record, &outside, PART_LIST_ITEM, u"Ben");
  ASSERT_NE(cut, nullptr);
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(cut->result, 0u);
  EXPECT_EQ(cut->loc.rectangle.right, 50);
  EXPECT_EQ(cut->loc.rectangle.bottom, 50);
  EXPECT_EQ(text_of(cut->window_text), u"Anna");
  EXPECT_EQ(gone->result, 1u);
  delete cut;
  delete gone;
}

// A window whose region is one rectangle cuts its parts by the rectangles alone: each part's
// regions are exactly its share of the window's rectangle.
TEST_F(WindowTree, PartRecordsOfARectangularWindowAreTheirShareOfIt) {
  WININFO window_record(nullptr, 1);
  window_record.window_flags = WIN_REAL;
  window_record.window_region = CreateRectRgn(10, 10, 50, 50);
  struct {
    const char* what;
    RECT rectangle;
    DWORD result;
    RECT box;
  } const rows[] = {
      {"inside", {20, 20, 30, 30}, 0, {20, 20, 30, 30}},
      {"the whole window", {10, 10, 50, 50}, 0, {10, 10, 50, 50}},
      {"across the left edge", {0, 20, 15, 30}, 0, {10, 20, 15, 30}},
      {"over all of it", {0, 0, 60, 60}, 0, {10, 10, 50, 50}},
      {"touching the right edge", {50, 20, 60, 30}, 1, {0, 0, 0, 0}},
      {"below it", {20, 60, 30, 70}, 1, {0, 0, 0, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    WININFO* part = add_part_record(&window_record, &row.rectangle, PART_LIST_ITEM, u"Anna");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->result, row.result);
    EXPECT_TRUE(EqualRect(&part->loc.rectangle, &row.box));
    EXPECT_EQ(part->loc.region, nullptr);
    HRGN expected = CreateRectRgnIndirect(&row.box);
    ASSERT_NE(part->window_region, nullptr);
    ASSERT_NE(part->client_region, nullptr);
    EXPECT_NE(part->client_region, part->window_region);
    EXPECT_TRUE(EqualRgn(part->window_region, expected));
    EXPECT_TRUE(EqualRgn(part->client_region, expected));
    DeleteObject(expected);
    delete part;
  }
}

TEST_F(WindowTree, PartRecordsOfAnLShapedWindowKeepTheirShape) {
  WININFO window_record(nullptr, 1);
  window_record.window_flags = WIN_REAL;
  window_record.window_region = CreateRectRgn(0, 0, 50, 20);  // an L: a bar and a leg
  HRGN leg = CreateRectRgn(0, 20, 20, 50);
  CombineRgn(window_record.window_region, window_record.window_region, leg, RGN_OR);
  DeleteObject(leg);
  struct {
    const char* what;
    RECT rectangle;
    DWORD result;
    RECT box;
    bool shaped;
  } const rows[] = {
      {"inside the bar", {5, 5, 45, 15}, 0, {5, 5, 45, 15}, false},
      {"across the corner", {10, 10, 40, 40}, 0, {10, 10, 40, 40}, true},
      {"in the gap of the L", {30, 30, 45, 45}, 1, {0, 0, 0, 0}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    WININFO* part = add_part_record(&window_record, &row.rectangle, PART_LIST_ITEM, u"Anna");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->result, row.result);
    EXPECT_TRUE(EqualRect(&part->loc.rectangle, &row.box));
    EXPECT_EQ(part->loc.region != nullptr, row.shaped);
    if (part->loc.region != nullptr) {
      EXPECT_TRUE(EqualRgn(part->loc.region, part->window_region));
    }
    ASSERT_NE(part->client_region, nullptr);
    EXPECT_NE(part->client_region, part->window_region);
    EXPECT_TRUE(EqualRgn(part->client_region, part->window_region));
    delete part;
  }
}

TEST_F(WindowTree, MagnifierWindowOnlyWithoutTransparentStyle) {
  HWND hidden = window(u"QVLCCTVDXWin", u"lens", WS_POPUP, nullptr, WS_EX_TRANSPARENT);
  HWND shown = window(u"QVLCCTVDXWin", u"lens", WS_POPUP, nullptr, 0, {0, 150, 60, 200});
  WININFO* root = build();
  EXPECT_EQ(find_record(root, hidden), nullptr);
  EXPECT_NE(find_record(root, shown), nullptr);
}

TEST_F(WindowTree, TitlesOf499AreReadAnd500GiveNoText) {
  std::u16string long_title(499, u'a');
  std::u16string too_long(500, u'b');
  HWND kept = window(u"TreeTestWindow", long_title.c_str(), WS_POPUP);
  HWND dropped = window(u"TreeTestWindow", too_long.c_str(), WS_POPUP, nullptr, 0, {0, 150, 60, 200});
  WININFO* root = build();
  ASSERT_NE(find_record(root, kept), nullptr);
  ASSERT_NE(find_record(root, dropped), nullptr);
  EXPECT_EQ(text_of(find_record(root, kept)->window_text), long_title);
  EXPECT_EQ(text_of(find_record(root, dropped)->window_text), u"");
}

TEST_F(WindowTree, GroupNumbersAndRadioPositions) {
  HWND top = window(u"TreeTestWindow", u"Options", WS_POPUP, nullptr, 0, {0, 0, 200, 300});
  std::vector<HWND> children;
  const DWORD radio = WS_CHILD | BS_AUTORADIOBUTTON;
  children.push_back(window(u"Button", u"a", radio | WS_GROUP, top, 0, {0, 0, 100, 20}));
  children.push_back(window(u"Button", u"b", radio, top, 0, {0, 20, 100, 40}));
  children.push_back(window(u"Button", u"c", radio, top, 0, {0, 40, 100, 60}));
  children.push_back(window(u"Button", u"d", radio | WS_GROUP, top, 0, {0, 60, 100, 80}));
  children.push_back(window(u"Button", u"e", radio, top, 0, {0, 80, 100, 100}));
  WININFO* root = build();
  const DWORD groups[] = {1, 1, 1, 2, 2};
  const DWORD positions[] = {1, 2, 3, 1, 2};
  for (size_t i = 0; i < children.size(); ++i) {
    WININFO* record = find_record(root, children[i]);
    ASSERT_NE(record, nullptr) << i;
    EXPECT_EQ(record->default_type, RADIOCONTROL) << i;
    EXPECT_EQ(record->values.value_struct[6], groups[i]) << i;
    EXPECT_EQ(record->values.value_struct[1], positions[i]) << i;
  }
}

TEST_F(WindowTree, CaptionOkButtonSetsButtonState) {
  HWND top = window(u"TreeTestWindow", u"ok", WS_POPUP, nullptr, 0x80000000u);
  WININFO* record = find_record(build(), top);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->values.states[static_cast<int>(AREA_STATE::button)], 12);
}

TEST_F(WindowTree, CaptionedTopWindowGetsTitleBarAndClientParts) {
  host::set_system_metric(SM_CYCAPTION, 20);
  HWND top = window(u"TreeTestWindow", u"Framed", WS_POPUP | WS_CAPTION | WS_VSCROLL, nullptr, 0,
                    {0, 0, 200, 200});
  WININFO* record = find_record(build(), top);
  ASSERT_NE(record, nullptr);
  std::vector<DWORD> kinds;
  for (WININFO* part = record->first_child_window(); part != nullptr; part = part->next_window())
    kinds.push_back(part->part_kind());
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.front(), PART_TITLE_BAR);
  EXPECT_EQ(kinds.back(), PART_VERTICAL_SCROLL);
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), PART_CLIENT_AREA), kinds.end());
}

// The non-client parts measured from the window and client rectangles.
struct NonClientCase {
  const char* name;
  DWORD style;
  DWORD ex_style;
  int client_top;  // window top 0, no border
  int client_bottom;
  bool title, menu, vertical, horizontal, grip;
};

TEST_F(WindowTree, NonClientPartsByThresholds) {
  host::set_system_metric(SM_CYCAPTION, 20);
  host::set_system_metric(SM_CXVSCROLL, 5);
  host::set_system_metric(SM_CYHSCROLL, 4);
  host::set_system_metric(SM_CYDLGFRAME, 0);
  host::set_system_metric(SM_CXDLGFRAME, 0);
  const NonClientCase cases[] = {
      {"caption only", WS_CAPTION, 0, 20, 100, true, false, false, false, false},
      {"caption and menu", WS_CAPTION, 0, 24, 100, true, true, false, false, false},
      {"menu of 3 is none", WS_CAPTION, 0, 23, 100, true, false, false, false, false},
      {"title below 4", WS_CAPTION, 0, 3, 100, false, false, false, false, false},
      {"menu only", 0, 0, 4, 100, false, true, false, false, false},
      {"vertical of 5", WS_VSCROLL, 0, 0, 100, false, false, true, false, false},
      {"horizontal of 4 is none", WS_HSCROLL, 0, 0, 96, false, false, false, false, false},
  };
  for (const NonClientCase& c : cases) {
    WININFO record(nullptr, 1);
    record.style = c.style;
    record.ex_style = c.ex_style;
    record.window_rect = {0, 0, 100, 100};
    clear_metrics_cache();
    NONCLIENT_PARTS parts;
    RECT client = {0, c.client_top, 95, c.client_bottom};
    measure_nonclient_parts(&record, client, &parts);
    EXPECT_EQ(!IsRectEmpty(&parts.title), c.title) << c.name;
    EXPECT_EQ(!IsRectEmpty(&parts.menu), c.menu) << c.name;
    EXPECT_EQ(!IsRectEmpty(&parts.vertical), c.vertical) << c.name;
    EXPECT_EQ(!IsRectEmpty(&parts.horizontal), c.horizontal) << c.name;
    EXPECT_EQ(!IsRectEmpty(&parts.grip), c.grip) << c.name;
  }
}

TEST_F(WindowTree, GripOnlyWithBothScrollBars) {
  host::set_system_metric(SM_CXVSCROLL, 8);
  host::set_system_metric(SM_CYHSCROLL, 8);
  WININFO record(nullptr, 1);
  record.style = WS_VSCROLL | WS_HSCROLL;
  record.window_rect = {0, 0, 100, 100};
  clear_metrics_cache();
  NONCLIENT_PARTS parts;
  measure_nonclient_parts(&record, {0, 0, 92, 92}, &parts);
  EXPECT_EQ(parts.grip.left, 92);
  EXPECT_EQ(parts.grip.top, 92);
  EXPECT_EQ(parts.grip.right, 100);
  EXPECT_EQ(parts.grip.bottom, 100);
}

TEST_F(WindowTree, MetricsAboveIndex255AreAskedEachTime) {
  clear_metrics_cache();
  cached_system_metric(SM_CYCAPTION);
  cached_system_metric(SM_CYCAPTION);
  EXPECT_EQ(metrics_asked(), 1u);
  cached_system_metric(256);
  cached_system_metric(256);
  EXPECT_EQ(metrics_asked(), 3u);
}

TEST_F(WindowTree, DialogUnits) {
  WININFO desktop(nullptr, 1);
  WININFO dialog(&desktop, 1);
  HWND dialog_window = window(u"TreeTestWindow", u"d", WS_POPUP);
  dialog.window = dialog_window;
  dialog.window_flags = WIN_REAL;
  WCHAR dialog_class[] = u"#32770";
  dialog.class_name = dialog_class;
  long units[2];
  record_dialog_units(&dialog, units);
  LONG base = GetDialogBaseUnits();
  EXPECT_EQ(units[0], LOWORD(base));
  EXPECT_EQ(units[1], HIWORD(base));
  dialog.class_name = nullptr;
  WININFO part(&dialog, 1);
  part.window_flags = PART_LIST_ITEM;
  record_dialog_units(&part, units);
  EXPECT_EQ(units[0], LOWORD(base));  // a part asks its window
  WININFO lone_part(nullptr, 1);
  lone_part.window_flags = PART_LIST_ITEM;
  record_dialog_units(&lone_part, units);
  EXPECT_EQ(units[0], 4);
  EXPECT_EQ(units[1], 8);
  part.disconnect();
  dialog.disconnect();
}

TEST_F(WindowTree, CaretUnknownWhenTheCallIsMissing) {
  set_caret_lookup_missing(1);
  RECT caret = {1, 2, 3, 4};
  EXPECT_EQ(read_caret(&caret), nullptr);
  EXPECT_TRUE(IsRectEmpty(&caret));
}

// A window read that fails (the window went while the tree was read) makes the tree be read
// again from the desktop, up to the retries given; when every try fails the situation is
// marked failed and holds no tree.
TEST_F(WindowTree, AFailedWindowReadIsRetriedThenTheSituationIsMarkedFailed) {
  HWND top = window(u"TreeTestWindow", u"Contacts", WS_POPUP);
  struct Case {
    const char* name;
    int retries;
    int failing_reads;
    bool built;
  };
  const Case cases[] = {
      {"one failure, two retries", 2, 1, true},
      {"two failures, two retries", 2, 2, true},
      {"three failures, two retries", 2, 3, false},
      {"one failure, no retry", 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delete situation_;
    situation_ = new Situation(0);
    host::fail_next_client_rect_reads(c.failing_reads);
    int result = build_window_tree(situation_, c.retries, nullptr);
    host::fail_next_client_rect_reads(0);
    auto* root = static_cast<WININFO*>(situation_->window_root);
    if (c.built) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(situation_->window_step_failed, 0u);
      ASSERT_NE(root, nullptr);
      EXPECT_NE(find_record(root, top), nullptr) << "the window is read on the try that succeeds";
    } else {
      EXPECT_EQ(result, static_cast<int>(WINDOW_TREE_FAILED));
      EXPECT_EQ(situation_->window_step_failed, 1u);
      EXPECT_EQ(root, nullptr);
    }
  }
}

TEST(WindowTreeRefreshes, AtMostThreeWithinTenSeconds) {
  const DWORD start = 0x40000000;
  EXPECT_TRUE(refresh_allowed(start + 20000));  // a window of its own
  EXPECT_TRUE(refresh_allowed(start + 21000));
  EXPECT_TRUE(refresh_allowed(start + 25000));
  EXPECT_FALSE(refresh_allowed(start + 29999));
  EXPECT_TRUE(refresh_allowed(start + 30000));  // 10000 ms after the window began
  EXPECT_TRUE(refresh_allowed(start + 30001));
}

}  // namespace

namespace {

// The window step before a detection leaves every record with its window rules matched: with no
// map loaded, top and owned top windows are classified without rules (so that they still make
// their areas) and a plain child waits unclassified.
TEST_F(WindowTree, TheWindowStepMatchesTheRulesOfEveryRecord) {
  HWND top = window(u"TreeTestWindow", u"Main", WS_POPUP, nullptr, 0, {0, 0, 200, 200});
  HWND owned = window(u"TreeTestWindow", u"Owned", WS_POPUP, top, 0, {20, 20, 120, 120});
  HWND plain = window(u"TreeTestWindow", u"", WS_CHILD, top, 0, {100, 150, 200, 200});
  delete situation_;
  situation_ = new Situation(0);
  window_pre_step(situation_, nullptr);
  auto* root = static_cast<WININFO*>(situation_->window_root);
  ASSERT_NE(root, nullptr);
  const struct {
    HWND window;
    DWORD match_state;
  } expected[] = {{top, MATCH_WITHOUT_RULES | MATCH_RULE_FOUND},
                  {owned, MATCH_WITHOUT_RULES | MATCH_RULE_FOUND},
                  {plain, 1}};
  for (const auto& e : expected) {
    WININFO* record = find_record(root, e.window);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(0u, record->window_flags & WIN_RULES_MATCHED);
    EXPECT_EQ(e.match_state, static_cast<DWORD>(record->match_state));
  }
}

}  // namespace
