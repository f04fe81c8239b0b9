// The window choice and the key layouts: the top window and focus window areas, the focus
// window location, the adjustment tables read from "keyadjust.ini" into the message monitor,
// and the layout passed to it once per change.
#include <gtest/gtest.h>

#include <host/call_trace.h>
#include <host/device_root.h>
#include <host/file_hooks.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "detection_stages.h"
#include "heap_strings.h"
#include "link_orders.h"
#include "key_layouts.h"
#include "labels.h"
#include "testing/device_root_fixture.h"
#include "tests/fixup_fixture.h"
#include "wininfo.h"

namespace {

// Records the monitor calls instead of making them.
std::vector<DWORD> layouts_set;
int tables_announced = 0;
const WCHAR* test_folder = nullptr;

void record_layout(DWORD layout) { layouts_set.push_back(layout); }
void record_loaded() { ++tables_announced; }
const WCHAR* folder() { return test_folder; }

void identity_tables() {
  for (BYTE* table : key_adjust.layouts)
    for (int code = 0; code < 256; ++code) table[code] = static_cast<BYTE>(code);
}

class WindowChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    layouts_set.clear();
    tables_announced = 0;
    test_folder = nullptr;
    KEY_LAYOUT_LINKS links = {folder, record_loaded, record_layout};
    set_key_layout_links(&links);
    forget_key_layouts();
    screen = t.add("screen", SCREEN, RECT{0, 0, 240, 320});
  }
  void TearDown() override {
    forget_key_layouts();
    set_key_layout_links(nullptr);
    identity_tables();
  }
  Area* window(const std::string& name, AREA_TYPE type, RECT r = RECT{0, 0, 240, 300}) {
    return t.add(name, type, r, screen);
  }
  std::string chosen() {
    choose_windows(t.situation);
    return name(t.situation->top_window_area) + "/" + name(t.situation->focus_window_area);
  }
  std::string name(const Area* area) { return area == nullptr ? "-" : t.names.at(area); }

  FixupTree t;
  Area* screen = nullptr;
};

TEST_F(WindowChoice, APopupLikeWindowIsTheTopWindow) {
  window("menu", MENU, RECT{0, 200, 100, 300});
  window("app", APPLICATION)->flags |= AREA_FLAG_ROOT_WINDOW;
  EXPECT_EQ(chosen(), "menu/app");
  EXPECT_TRUE(t.situation->flags & SITUATION_POPUP_TOP);
}

TEST_F(WindowChoice, AForegroundWindowBeforeAPopupStaysUnlessThePopupIsPreferred) {
  window("app", APPLICATION)->flags |= AREA_FLAG_ROOT_WINDOW;
  Area* tip = window("tip", TIP, RECT{0, 0, 50, 20});
  EXPECT_EQ(chosen(), "app/app");
  EXPECT_FALSE(t.situation->flags & SITUATION_POPUP_TOP);
  tip->flags2 |= 0x800;
  t.situation->focus_window_area = nullptr;
  EXPECT_EQ(chosen(), "tip/app");
}

TEST_F(WindowChoice, FlatMarkedAndInputMethodPopupsAreNoTopWindows) {
  Area* flat = window("flat", MENU, RECT{0, 0, 100, 2});
  flat->extra = new AreaExtra();
  flat->extra->window_rect = RECT{0, 0, 100, 2};
  window("marked", BALLOON)->flags2 |= 0x8;
  area_state(window("ime", POPUP_COMBO), AREA_STATE::ime_on_top) = 1;
  Area* tall = window("tall", ALTTAB);
  tall->extra = new AreaExtra();
  tall->extra->window_rect = RECT{0, 0, 100, 3};
  EXPECT_EQ(chosen(), "tall/tall");
}

TEST_F(WindowChoice, WithoutForegroundTheDesktopOrTheFirstWindowIsTheTopWindow) {
  window("first", APPLICATION);
  EXPECT_EQ(chosen(), "first/first");

  Area* desktop = window("desktop", APPLICATION);
  auto record = std::make_unique<WININFO>(nullptr, 1);
  NewString_CopyNULL(&record->class_name, u"Progman");
  desktop->window_record = record.get();
  t.situation->focus_window_area = nullptr;
  EXPECT_EQ(chosen(), "desktop/desktop");
  desktop->window_record = nullptr;
}

TEST_F(WindowChoice, TheFocusWindowLocationComesFromTheFocusRecordOrTheFocusWindowArea) {
  window("app", APPLICATION, RECT{0, 20, 240, 300})->flags |= AREA_FLAG_ROOT_OBJECT;
  choose_windows(t.situation);
  EXPECT_TRUE(rect_is(t.situation->focus_window_loc.rectangle, RECT{0, 20, 240, 300}));

  auto record = std::make_unique<WININFO>(nullptr, 1);
  RECT focus = {10, 30, 100, 50};
  copy_loc(&record->loc, &focus);
  t.situation->focus_record = record.get();
  t.situation->focus_window_area = nullptr;
  choose_windows(t.situation);
  t.situation->focus_record = nullptr;
  EXPECT_TRUE(rect_is(t.situation->focus_window_loc.rectangle, focus));
  EXPECT_EQ(name(t.situation->focus_window_area), "app");
}

TEST_F(WindowChoice, TheTopWindowsKeyLayoutIsPassedOncePerChange) {
  Area* app = window("app", APPLICATION);
  app->flags |= AREA_FLAG_ROOT_WINDOW;
  area_state(app, AREA_STATE::key_layout) = 1;
  choose_windows(t.situation);
  choose_windows(t.situation);
  area_state(app, AREA_STATE::key_layout) = 2;
  choose_windows(t.situation);
  area_state(app, AREA_STATE::key_layout) = 0;
  choose_windows(t.situation);
  choose_windows(t.situation);
  EXPECT_EQ(layouts_set, (std::vector<DWORD>{1, 2, 0}));
  EXPECT_EQ(tables_announced, 1) << "the tables are loaded once";
}

TEST_F(WindowChoice, LayoutsOutsideTheTablesAreNotPassed) {
  set_window_key_layout(7);
  set_window_key_layout(0);
  set_window_key_layout(3);
  EXPECT_EQ(layouts_set, (std::vector<DWORD>{3}));
}

TEST_F(WindowChoice, TheFixUpStagesRunInThePipelinesOrder) {
  DETECTION_STAGES stages = {};
  fill_layout_stages(&stages);
  fill_fixup_stages(&stages);
  EXPECT_EQ(stages.label_stage, label_stage);
  Area* app = window("app", APPLICATION);
  app->flags |= AREA_FLAG_ROOT_WINDOW;
  Area* list = t.add("list", LISTBOX, RECT{0, 40, 100, 140}, app);
  t.button("up", 10, RECT{90, 40, 100, 50}, list);
  t.button("down", 9, RECT{90, 130, 100, 140}, list);
  Area* field = t.add("field", EDIT, RECT{0, 0, 80, 20}, app);
  t.add("spin", SPIN, RECT{80, 0, 96, 20}, app);
  area_state(field, AREA_STATE::key_layout) = 1;
  for (void (*stage)(Situation*) :
       {stages.structure_pass, stages.menu_ime_pass, stages.build_line_orders,
        stages.build_screen_order, stages.segment_pass, stages.label_stage,
        stages.choose_windows})
    stage(t.situation);
  EXPECT_EQ(t.tree(),
            "ROOT(SCREEN:screen(APPLICATION:app(LISTBOX:list(SCROLL!(BUTTON:up! BUTTON:down!)) "
            "EDIT:field SPIN:spin!)))");
  EXPECT_EQ(area_state(list, AREA_STATE::scroll), 2);
  EXPECT_EQ(area_state(field, AREA_STATE::open), 2);
  EXPECT_EQ(name(t.situation->top_window_area), "app");
  EXPECT_EQ(layouts_set, (std::vector<DWORD>{1})) << "the field's layout reached its window";
}

// "keyadjust.ini" in a defaults folder of a fresh device root.
class KeyAdjust : public WindowChoice {
 protected:
  void SetUp() override {
    WindowChoice::SetUp();
    saved_root = host::device_root();
    root = std::make_unique<host::testing::TemporaryDeviceRoot>("key_adjust");
    test_folder = u"\\Defaults";
  }
  void TearDown() override {
    root.reset();
    host::set_device_root(saved_root);
    WindowChoice::TearDown();
  }
  void write(const std::string& contents) { root->write_file("Defaults/keyadjust.ini", contents); }
  // The entries of a layout that are not the identity, as "code>code".
  static std::string changed(int layout) {
    std::string out;
    for (int code = 0; code < 256; ++code) {
      int to = key_adjust.layouts[layout][code];
      if (to == code) continue;
      out += (out.empty() ? "" : " ") + std::to_string(code) + ">" + std::to_string(to);
    }
    return out;
  }

  std::remove_cvref_t<decltype(host::device_root())> saved_root;
  std::unique_ptr<host::testing::TemporaryDeviceRoot> root;
};

TEST_F(KeyAdjust, TwoRemappedKeysOfLayoutOneChangeOnlyTheirEntries) {
  memset(&key_adjust, 0xEE, sizeof key_adjust);
  write("[key layout 1]\r\nSC_A=SC_B\r\nSC_Q=SC_W\r\nSC_Z=NOT_A_KEY\r\nSC_X=0x30\r\n"
        "[key layout 0]\r\nSC_F8=\r\n");
  set_window_key_layout(1);
  EXPECT_EQ(changed(0), "");
  EXPECT_EQ(changed(1), "16>17 30>48");
  EXPECT_EQ(changed(2), "");
  EXPECT_EQ(changed(3), "");
  EXPECT_EQ(tables_announced, 1);
  EXPECT_EQ(layouts_set, (std::vector<DWORD>{1}));
}

TEST_F(KeyAdjust, ABadOrMissingFileLeavesTheIdentity) {
  memset(&key_adjust, 0xEE, sizeof key_adjust);
  write(std::string("\xFF\x00[key layout 1\x01\nSC_A\x00=SC_B\n=\n[[\n", 24));
  set_window_key_layout(1);
  for (int layout = 0; layout < KEY_LAYOUTS; ++layout) EXPECT_EQ(changed(layout), "");

  forget_key_layouts();
  memset(&key_adjust, 0xEE, sizeof key_adjust);
  test_folder = u"\\Nowhere";
  set_window_key_layout(2);
  for (int layout = 0; layout < KEY_LAYOUTS; ++layout) EXPECT_EQ(changed(layout), "");
  EXPECT_EQ(tables_announced, 2);
}

// The opens of "keyadjust.ini" while the tables load.
int opens_of_the_file_while(void (*load)()) {
  host::set_call_trace(true);
  load();
  int opens = 0;
  for (const host::CallTraceEntry& entry : host::take_call_trace())
    opens += entry.call == "_wfopen" && entry.arguments.ends_with("keyadjust.ini");
  host::set_call_trace(false);
  return opens;
}

TEST_F(KeyAdjust, TheFileIsOpenedOnceForAllLayoutsAndFoundMissingOnce) {
  write("[key layout 0]\r\nSC_A=SC_B\r\n[key layout 3]\r\nSC_Q=SC_W\r\nSC_APP2=SC_ESCAPE\r\n");
  EXPECT_EQ(opens_of_the_file_while([] { set_window_key_layout(3); }), 1);
  EXPECT_EQ(changed(0), "30>48");
  EXPECT_EQ(changed(3), "16>17 126>1");
  EXPECT_EQ(changed(1), "");

  forget_key_layouts();
  test_folder = u"\\Nowhere";
  memset(&key_adjust, 0xEE, sizeof key_adjust);
  EXPECT_EQ(opens_of_the_file_while([] { set_window_key_layout(1); }), 1);
  for (int layout = 0; layout < KEY_LAYOUTS; ++layout) EXPECT_EQ(changed(layout), "");
}

TEST_F(KeyAdjust, AFailedOpeningLeavesEveryLayoutTheIdentity) {
  write("[key layout 0]\r\nSC_A=SC_B\r\n[key layout 2]\r\nSC_Q=SC_W\r\n");
  memset(&key_adjust, 0xEE, sizeof key_adjust);
  host::fail_next_file_operation(ERROR_SHARING_VIOLATION);
  set_window_key_layout(2);
  for (int layout = 0; layout < KEY_LAYOUTS; ++layout) EXPECT_EQ(changed(layout), "");
  EXPECT_EQ(layouts_set, (std::vector<DWORD>{2}));
}

TEST(KeyNames, TheTableHoldsTheKeysInOrderWithTheSharedScanCodes) {
  EXPECT_EQ(std::u16string(key_names[0].name), u"SC_ESCAPE");
  EXPECT_EQ(key_names[0].scan_code, 0x01);
  EXPECT_EQ(std::u16string(key_names[KEY_NAME_COUNT - 1].name), u"SC_APP2");
  EXPECT_EQ(key_names[KEY_NAME_COUNT - 1].scan_code, 0x7E);
  int shared_42 = 0;
  for (const KEY_NAME& key : key_names) shared_42 += key.scan_code == 0x42;
  EXPECT_EQ(shared_42, 2);
}

}  // namespace
