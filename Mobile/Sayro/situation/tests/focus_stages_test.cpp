// The focus stages over small situations: focus links, the substitute focus, the reading mode,
// the output-map selection by window, the application change and the area chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "applications.h"
#include "focus_analysis.h"
#include "link_records.h"
#include "focus_classes.h"
#include "focus_links.h"
#include "focus_stage_links.h"
#include "kernel/internal/clock.h"
#include "link_orders.h"
#include "options.h"
#include "output_atlas.h"
#include "output_map_selection.h"
#include "qvl_mem.h"
#include "reader_links.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "reader_state.h"
#include "test_situations.h"
#include "text_line_fixture.h"
#include "text_runs.h"

namespace {

DWORD mode_bits = 0;
void set_mode_bits(DWORD set, DWORD clear) { mode_bits = (mode_bits & ~clear) | set; }
int titles_refreshed = 0;
void count_title() { ++titles_refreshed; }
int speak_alike_answer = 1;
int speak_alike(Area*, Area*) { return speak_alike_answer; }
Focus* cursor_to_offer = nullptr;
bool offer_as_sticky = false;
DWORD offered_cursor_mode = 0;  // the offered cursor's mode bits
DWORD offered_mode(const VirtualFocus*) { return offered_cursor_mode; }
void offer_cursor(ReaderSituation* situation) {
  auto* cursor = reinterpret_cast<VirtualFocus*>(cursor_to_offer);
  if (offer_as_sticky)
    situation->sticky_cursor = cursor;
  else
    situation->current_cursor = cursor;
}

class FocusStages : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    mode_bits = 0;
    titles_refreshed = 0;
    speak_alike_answer = 1;
    cursor_to_offer = nullptr;
    offer_as_sticky = false;
    paused = situation_from_key = 0;
    READER_COMMAND_LINKS commands = {};
    commands.set_reader_mode_bits = set_mode_bits;
    set_reader_command_links(&commands);
    FOCUS_STAGE_LINKS links = {};
    links.refresh_window_title = count_title;
    links.areas_speak_alike = speak_alike;
    links.choose_reading_cursor = offer_cursor;
    links.reading_cursor_mode = offered_mode;
    set_focus_stage_links(&links);
  }
  void TearDown() override {
    release_reader_situations();
    EXPECT_EQ(open_situation_count(), 0);
    destroy_all_test_situations();
    set_focus_stage_links(nullptr);
    set_reader_command_links(nullptr);
    free_focus_text_buffers();
    set_option(OPTION_VF_LOCK, 0, 0, 0);
    host::clock::use_virtual(false);
  }

  BuiltSituation arrive(TestSituationSpec spec, DWORD tick) {
    spec.creation_tick = tick;
    BuiltSituation built = build_test_situation(spec);
    take_new_situation(built.situation);
    return built;
  }
};

// A list window with two items; the focus on the second.
TestSituationSpec contacts_list(const TestWindow* window = nullptr) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}, nullptr, 0, {}, window},
                {LISTBOX, 0, {0, 20, 240, 300}},
                {ITEM, 1, {0, 20, 240, 40}, u"Anna"},
                {ITEM, 1, {0, 40, 240, 60}, u"Bert"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  spec.foci = {{3, {0, 40, 240, 60}, 1, 3}};
  return spec;
}

TEST_F(FocusStages, TheFocusAreaAndChainRunFromTheWindowToTheFocusedItem) {
  BuiltSituation built = arrive(contacts_list(), 1000);
  ReaderSituation* current = current_situation;
  EXPECT_EQ(current->focus_stage, 3u);
  EXPECT_EQ(current->chosen_focus, built.foci[0]);
  EXPECT_EQ(current->current_info.focus_area, built.area(3));
  EXPECT_EQ(current->current_info.top_window_area, built.area(0));
  ASSERT_EQ(current->chain_length, 3u);
  EXPECT_EQ(current->area_chain[0], built.area(0));
  EXPECT_EQ(current->area_chain[1], built.area(1));
  EXPECT_EQ(current->area_chain[2], built.area(3));
  EXPECT_EQ(effective_focus_area(current), built.area(1)) << "an item stands for its list";
  EXPECT_EQ(effective_focus_area(nullptr), nullptr);
}

TEST_F(FocusStages, AFocus25LevelsDeepKeepsThe20AreasNearestIt) {
  BuiltSituation built = arrive(nested_situation(25), 1000);
  ReaderSituation* current = current_situation;
  ASSERT_EQ(current->chain_length, 20u);
  EXPECT_EQ(current->area_chain[19], built.area(24)) << "the focus area stays last";
  EXPECT_EQ(current->area_chain[0], built.area(5));
  BuiltSituation shallow = arrive(nested_situation(3), 9000);
  ASSERT_EQ(current_situation->chain_length, 3u);
  EXPECT_EQ(current_situation->area_chain[0], shallow.area(0));
}

TEST_F(FocusStages, FociLinkToEqualCounterpartsExceptRegionMethods) {
  struct Case {
    const char* name;
    BYTE changed_state;   // written into the second situation's item
    int speak_alike;
    bool linked;
  };
  const Case cases[] = {
      {"equal states and text link", 0, 1, true},
      {"a different state byte does not", 1, 1, false},
      {"a different spoken text does not", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    TestSituationSpec spec = contacts_list();
    spec.foci.push_back({2, {0, 40, 240, 60}, 1, 3});  // a region method
    BuiltSituation first = arrive(spec, 1000);
    spec.areas[3].states = {{2, c.changed_state}};
    speak_alike_answer = c.speak_alike;
    BuiltSituation second = arrive(spec, 9000);
    Focus* item_focus = second.foci[0];
    Focus* region_focus = second.foci[1];
    EXPECT_EQ(item_focus->twin, c.linked ? first.foci[0] : nullptr);
    EXPECT_EQ((item_focus->choice & FOCUS_NEW) != 0, !c.linked);
    if (c.linked) EXPECT_EQ(first.foci[0]->twin, item_focus) << "linked both ways";
    EXPECT_EQ(region_focus->twin, nullptr);
    EXPECT_EQ(region_focus->choice & FOCUS_NEW, 0u) << "a region method is left alone";
    TearDown();
  }
}

TEST_F(FocusStages, AScreenWithoutFocusGetsTheGreySubstitute) {
  struct Case {
    const char* name;
    RECT location;
    bool over_window;  // else over the situation's location
  };
  const Case cases[] = {
      {"over the marked window's location", {10, 10, 100, 50}, false},
      {"over the whole window when there is no location", {0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    TestSituationSpec spec = contacts_list();
    spec.foci.clear();
    spec.location = c.location;
    BuiltSituation built = arrive(spec, 1000);
    ReaderSituation* current = current_situation;
    Focus* chosen = current->chosen_focus;
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen, current->substitute_focus);
    auto* colour = dynamic_cast<OSMColourFocus*>(chosen);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->method, 3u);
    EXPECT_EQ(colour->colour, 0x808080u);
    EXPECT_NE(chosen->state & 1, 0u);
    EXPECT_EQ(chosen->area, built.area(0));
    RECT expected = c.over_window ? RECT{0, 0, 240, 320} : c.location;
    EXPECT_TRUE(EqualRect(&chosen->loc.rectangle, &expected));
    EXPECT_EQ(current->current_info.focus, chosen);
    EXPECT_EQ(current->current_info.focus_area, built.area(0));
    EXPECT_EQ(current->focus_stage, 3u) << "the full analysis ran";
    ASSERT_EQ(current->chain_length, 1u);
    EXPECT_EQ(current->area_chain[0], built.area(0));
    if (!c.over_window) EXPECT_NE(chosen->state & 0x80, 0u) << "no second area";
    TearDown();
  }
}

TEST_F(FocusStages, TheBeamSubstituteFollowsThePreviousBeamToTheLowestChild) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {EDIT, 0, {0, 0, 240, 100}, nullptr, 7},
                {TEXT, 1, {0, 0, 200, 20}, u"one"},
                {TEXT, 1, {0, 40, 180, 60}, u"three"},
                {TEXT, 1, {0, 40, 190, 60}, u"wide three"},
                {TEXT, 1, {0, 20, 220, 40}, u"two"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  BuiltSituation first = build_test_situation([&] {
    TestSituationSpec s = spec;
    s.creation_tick = 1000;
    return s;
  }());
  RECT caret = {50, 0, 51, 20};
  auto* beam = new OSMBeamFocus(&caret, &first.situation->foci);
  beam->method = 1;
  beam->area = first.area(0);
  beam->object_area = first.area(1);
  take_new_situation(first.situation);
  ASSERT_EQ(current_situation->chosen_focus, beam);
  ASSERT_EQ(current_situation->current_info.focus_area, first.area(1));

  spec.hint_area = 1;
  BuiltSituation second = arrive(spec, 9000);
  Focus* chosen = current_situation->chosen_focus;
  auto* follower = dynamic_cast<OSMBeamFocus*>(chosen);
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(follower->first_region, nullptr) << "the old model's caret regions stay behind";
  EXPECT_EQ(follower->object_area, second.area(3)) << "lowest top, then the smaller right edge";
  EXPECT_EQ(follower->area, second.area(1));
  RECT column = {179, 40, 180, 60};
  EXPECT_TRUE(EqualRect(&follower->loc.rectangle, &column));
  EXPECT_EQ(current_situation->current_info.focus_area, second.area(3));
}

TEST_F(FocusStages, TheReadingModeFollowsModeFlagsAndCursors) {
  struct Case {
    const char* name;
    DWORD mode_flags;
    DWORD carried_mode;
    int cursor;  // 0 none, else the cursor's mode bits (sticky when `sticky`)
    bool sticky;
    DWORD expected_mode;
    DWORD expected_bits;
  };
  const Case cases[] = {
      {"document read", 0x20, 0, 0, false, 1, 0x2},
      {"bit 8 asks for mode 2", 0x100, 0, 0, false, 2, 0x400},
      {"bits 0-1 equal to 1", 0x1, 0, 0, false, 1, 0x2},
      {"bits 0-1 equal to 2", 0x2, 0, 0, false, 1, 0x2},
      {"bits 0-1 equal to 3 keep the carried mode", 0x3, 2, 0, false, 2, 0x400},
      {"a sticky cursor", 0, 0, 0x2, true, 1, 0x2},
      {"a cursor with bit 2 and without bit 0", 0, 0, 0x4, false, 1, 0x2},
      {"a cursor with bits 0 and 2", 0, 0, 0x5, false, 0, 0},
      {"no cursor", 0, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    BuiltSituation built = arrive(contacts_list(), 1000);
    TableFocus cursor(11, nullptr, 120);
    offered_cursor_mode = c.cursor;
    cursor_to_offer = c.cursor != 0 ? &cursor : nullptr;
    offer_as_sticky = c.sticky;
    mode_bits = 0x402;
    ReaderSituation* current = current_situation;
    current->mode_flags = c.mode_flags;
    current->reading_mode = c.carried_mode;
    current->focus_find();
    EXPECT_EQ(current->reading_mode, c.expected_mode);
    EXPECT_EQ(mode_bits, c.expected_bits);
    Focus* expected_focus = c.expected_mode == 1 ? static_cast<Focus*>(cursor_to_offer)
                                                 : built.foci[0];
    EXPECT_EQ(current->current_info.focus, expected_focus);
    if (c.sticky) EXPECT_EQ(reinterpret_cast<Focus*>(current->current_cursor), &cursor);
    current->current_info.init();
    current->sticky_cursor = current->current_cursor = nullptr;
    TearDown();
  }
}

TEST_F(FocusStages, AnApplicationChangeClearsTheModeFlagsUnlessTheCursorIsLocked) {
  auto* contacts = new Applic(nullptr, "\\windows\\contacts.exe", "");
  auto* calendar = new Applic(nullptr, "\\windows\\calendar.exe", "");
  auto* contacts_process = new ApplicProcess(contacts, 10, 11);
  auto* calendar_process = new ApplicProcess(calendar, 20, 21);
  const TestWindow first_window = {reinterpret_cast<HWND>(1), u"list", u"Contacts",
                                   contacts_process};
  const TestWindow second_window = {reinterpret_cast<HWND>(2), u"cal", u"Calendar",
                                    calendar_process};
  for (LONG lock : {0, 1}) {
    SCOPED_TRACE(lock);
    set_option(OPTION_VF_LOCK, lock, 0, 0);
    arrive(contacts_list(&first_window), 1000);
    current_situation->mode_flags = 0x1;
    situation_from_key = 0;
    arrive(contacts_list(&second_window), 9000);
    EXPECT_EQ(situation_from_key, 1);
    EXPECT_EQ(current_situation->mode_flags, lock ? 0x1u : 0u);
    EXPECT_EQ(current_situation->reading_mode, lock ? 1u : 0u);
    release_reader_situations();
  }
  destroy_all_test_situations();
  delete contacts;
  delete calendar;
}

// The situations handed to the reader carry no window records (detection's links are cleared):
// the window areas' own applications tell the change.
TEST_F(FocusStages, AnApplicationChangeIsSeenFromTheAreasWithoutWindowRecords) {
  auto* contacts = new Applic(nullptr, "\\windows\\contacts.exe", "");
  auto* calendar = new Applic(nullptr, "\\windows\\calendar.exe", "");
  for (Applic* second : {contacts, calendar}) {
    SCOPED_TRACE(second == contacts ? "same application" : "another application");
    BuiltSituation first = build_test_situation(contacts_list());
    first.area(0)->application = contacts;
    take_new_situation(first.situation);
    current_situation->mode_flags = 0x1;
    situation_from_key = 0;
    TestSituationSpec spec = contacts_list();
    spec.creation_tick = 9000;
    BuiltSituation next = build_test_situation(spec);
    ASSERT_EQ(next.area(0)->window_record, nullptr);
    next.area(0)->application = second;
    take_new_situation(next.situation);
    bool changed = second != contacts;
    EXPECT_EQ(situation_from_key, changed ? 1 : 0);
    EXPECT_EQ(current_situation->mode_flags, changed ? 0u : 0x1u);
    release_reader_situations();
  }
  destroy_all_test_situations();
  delete contacts;
  delete calendar;
}

TEST_F(FocusStages, ModeTwoLeavesWhenTheFocusAreaChangesItsType) {
  TestSituationSpec spec = contacts_list();
  arrive(spec, 1000);
  current_situation->mode_flags = 0x100;
  current_situation->update_focus();
  ASSERT_EQ(current_situation->reading_mode, 2u);
  BuiltSituation same_type = arrive(spec, 9000);
  EXPECT_EQ(current_situation->reading_mode, 2u) << "items on both sides";
  EXPECT_EQ(current_situation->current_info.focus_area, same_type.area(3));
  spec.foci[0].second_area = 1;  // now the list itself
  BuiltSituation other_type = arrive(spec, 17000);
  EXPECT_EQ(current_situation->mode_flags & 0x100, 0u);
  EXPECT_EQ(current_situation->reading_mode, 0u);
  EXPECT_EQ(mode_bits & 0x400, 0u);
  EXPECT_EQ(current_situation->current_info.focus_area, other_type.area(1));
  EXPECT_EQ(current_situation->focus_stage, 3u);
}

TEST_F(FocusStages, AdvancingRunsOnlyTheStagesNotYetDone) {
  BuiltSituation built = arrive(contacts_list(), 1000);
  ReaderSituation* current = current_situation;
  current->focus_stage = 0;
  current->chain_length = 0;
  current->advance_focus_stages(1);
  EXPECT_EQ(current->focus_stage, 1u);
  EXPECT_EQ(current->chain_length, 0u) << "stage 2 did not run";
  current->advance_focus_stages(3);
  EXPECT_EQ(current->focus_stage, 3u);
  EXPECT_EQ(current->chain_length, 3u);
  current->chain_length = 0;
  current->advance_focus_stages(2);
  EXPECT_EQ(current->chain_length, 0u) << "nothing runs again";
}

struct WindowStep {
  const char* name;
  AREA_TYPE type;
  HWND handle;
  const WCHAR* class_name;
  const WCHAR* title;
  bool own_map;
  bool selects;
  const char16_t* remembered_class;
};

TEST_F(FocusStages, TheOutputMapIsSelectedAgainWhenTheWindowChanges) {
  auto* reader = new Applic(nullptr, "\\windows\\sayro.exe", "");
  reader->flags |= APPLIC_OWN;
  auto* reader_process = new ApplicProcess(reader, 30, 31);
  auto h = [](int n) { return reinterpret_cast<HWND>(n); };
  const WindowStep steps[] = {
      {"the first window", APPLICATION, h(1), u"list", u"Contacts", false, true, u"list"},
      {"the same window again", APPLICATION, h(1), u"list", u"Contacts", false, false, u"list"},
      {"a new title", APPLICATION, h(1), u"list", u"Calls", false, true, u"list"},
      {"a new handle", APPLICATION, h(2), u"list", u"Calls", false, true, u"list"},
      {"a new class", APPLICATION, h(2), u"grid", u"Calls", false, true, u"grid"},
      {"the task switcher", ALTTAB, h(3), u"switch", u"Tasks", false, false, u"grid"},
      {"a tip", TIP, h(3), u"tip", u"Hint", false, false, u"grid"},
      {"the reader's own map", APPLICATION, h(4), u"menu", u"Sayro", true, true, u"+-=/"},
  };
  DWORD tick = 1000;
  for (const WindowStep& step : steps) {
    SCOPED_TRACE(step.name);
    const TestWindow window = {step.handle, step.class_name, step.title,
                               step.own_map ? reader_process : nullptr};
    TestSituationSpec spec = contacts_list(&window);
    spec.areas[0].type = step.type;
    int before = titles_refreshed;
    arrive(spec, tick += 5000);
    EXPECT_EQ(titles_refreshed - before, step.selects ? 1 : 0);
    EXPECT_EQ(std::u16string(reader_remembered_window_class()), step.remembered_class);
  }
  release_reader_situations();
  destroy_all_test_situations();
  delete reader;
}

// A replaced map (an application switch) is reported by the settings: the same window then
// selects its record again and the main window's title follows, once; the selection takes the
// report.
TEST_F(FocusStages, AReplacedMapSelectsARecordForTheSameWindowOnce) {
  FOCUS_STAGE_LINKS links = focus_stage_links();
  links.output_map_changed = current_map_replaced;
  set_focus_stage_links(&links);
  reader_settings = new ReaderSettings;
  auto* map = new Output_Atlas();
  map->current = new Output_Map(&map->records_head, &map->records_tail);
  reader_settings->current_map = map;
  const TestWindow window = {reinterpret_cast<HWND>(7), u"list", u"Contacts", nullptr};
  struct Step {
    const char* name;
    int map_replaced;
    bool selects;
  };
  const Step steps[] = {
      {"the first window", 0, true},
      {"the same window", 0, false},
      {"the same window after its map was replaced", 1, true},
      {"the same window once more", 0, false},
  };
  DWORD tick = 1000;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.map_replaced) map_changed_mark = 1;
    int before = titles_refreshed;
    arrive(contacts_list(&window), tick += 5000);
    EXPECT_EQ(titles_refreshed - before, step.selects ? 1 : 0);
    EXPECT_EQ(current_map_replaced(), 0);
  }
  release_reader_situations();
  destroy_all_test_situations();
  delete map;
  delete reader_settings;
  reader_settings = nullptr;
  map_changed_mark = 0;
}

// The reader's stop releases its situations with the four window texts the map choice kept:
// nothing of them is left, and the next start selects the map for the same window afresh.
TEST_F(FocusStages, TheStopReleasesTheWindowTextsAndTheNextStartSelectsAfresh) {
  const TestWindow window = {reinterpret_cast<HWND>(7), u"list", u"Contacts", nullptr};
  arrive(contacts_list(&window), 1000);
  ASSERT_NE(reader_current_window_class(), nullptr);
  release_reader_situations();
  EXPECT_EQ(reader_current_window_class(), nullptr);
  EXPECT_EQ(reader_current_window_title(), nullptr);
  EXPECT_EQ(reader_remembered_window_class(), nullptr);
  EXPECT_EQ(reader_remembered_window_title(), nullptr);
  int before = titles_refreshed;
  arrive(contacts_list(&window), 6000);
  EXPECT_EQ(titles_refreshed - before, 1) << "the same window is selected again after a start";
  EXPECT_EQ(std::u16string(reader_remembered_window_title()), u"Contacts");
  release_reader_situations();
  destroy_all_test_situations();
}

// The shared heap counted around a start and a stop of the reader's situations: the stop gives
// back every block the start took, the window texts' four among them.
TEST_F(FocusStages, AStopGivesTheSharedHeapBackEveryBlockTheStartTook) {
  const TestWindow window = {reinterpret_cast<HWND>(7), u"list", u"Contacts", nullptr};
  arrive(contacts_list(&window), 1000);  // the first start makes what lives as long as the program
  release_reader_situations();
  destroy_all_test_situations();
  for (bool texts_freed_first : {false, true}) {
    SCOPED_TRACE(texts_freed_first);
    DWORD before = qvl_blocks_in_use();
    arrive(contacts_list(&window), texts_freed_first ? 11000 : 6000);
    ASSERT_NE(reader_current_window_title(), nullptr);
    DWORD started = qvl_blocks_in_use();
    EXPECT_GT(started, before);
    if (texts_freed_first) {
      free_focus_text_buffers();
      EXPECT_EQ(started - qvl_blocks_in_use(), 4u) << "the window texts are four blocks";
    }
    release_reader_situations();
    destroy_all_test_situations();
    EXPECT_EQ(qvl_blocks_in_use(), before);
  }
}

// Gives a text area's characters 10-pixel cells from its left edge, as detection would.
void place_characters(Area* text_area) {
  const RECT& where = text_area->loc.rectangle;
  for (long i = 0; i < text_area->text->length; ++i) {
    MCHAR* c = text_area->text->Get(i);
    c->rect = {where.left + i * 10, where.top, where.left + (i + 1) * 10, where.bottom};
    c->ref_x = c->rect.left;
    c->ref_y = where.bottom - 4;
  }
}

// A field with the focus as an area (not a caret): a multi-line field (text kind 6) gets its
// line with the caret after the last character (before the closing gap); a single-line field
// (kind 5) gets none.
TEST_F(FocusStages, AnAreaFocusOnAMultiLineFieldBuildsItsLineWithTheCaretAtTheEnd) {
  struct Case {
    const char* name;
    BYTE text_kind;
    const char* line;  // the line's run codes (g: the gap); null: no line built
    long caret_index;
  };
  const Case cases[] = {{"a multi-line field", 6, "Dear Annag", 9},
                        {"a single-line field", 5, nullptr, 0}};
  set_filled_links(focus_stage_links(), set_focus_stage_links, {fill_focus_analysis_links});
  DWORD tick = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSituationSpec spec;
    spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                  {EDIT, 0, {0, 20, 240, 80}, nullptr, 0,
                   {{static_cast<int>(AREA_STATE::edit), c.text_kind}}},
                  {TEXT, 1, {0, 20, 90, 40}, u"Dear Anna"},
                  {TEXT, 1, {0, 40, 70, 60}, u"see you"}};
    spec.window_area = 0;
    spec.location = {0, 0, 240, 320};
    spec.foci = {{0, {0, 20, 240, 80}, 1, 1}};
    spec.creation_tick = tick += 20000;
    BuiltSituation built = build_test_situation(spec);
    place_characters(built.area(2));
    place_characters(built.area(3));
    build_line_orders(built.situation, built.situation->root);
    take_new_situation(built.situation);
    ASSERT_NE(current_situation, nullptr);
    const FocusInfo& info = current_situation->current_info;
    ASSERT_NE(info.focus_area, nullptr);
    EXPECT_EQ(info.focus_area->type, EDIT);
    if (c.line == nullptr) {
      EXPECT_EQ(info.text_runs, nullptr);
      continue;
    }
    ASSERT_NE(info.text_runs, nullptr);
    EXPECT_EQ(run_codes(*info.text_runs), c.line);
    EXPECT_EQ(info.caret_index, c.caret_index);
  }
}

// An outside request for the character at the reading position runs the stages 1 and 2 again,
// so that it reads where the caret is now; an area focus, or no situation, has no character.
TEST_F(FocusStages, AnOutsideRequestReadsTheCharacterAtTheCaretAsItIsNow) {
  set_filled_links(focus_stage_links(), set_focus_stage_links, {fill_focus_analysis_links});
  READER_FOCUS_LINKS focus_links = {refocus_and_read_character};
  set_reader_focus_links(&focus_links);
  focus_refresh_flag = 0;
  EXPECT_EQ(character_at_reading_position(), nullptr) << "no situation yet";
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {EDIT, 0, {0, 20, 240, 40}},
                {TEXT, 1, {0, 20, 90, 40}, u"Dear Anna"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  constexpr DWORD CARET = 10;
  spec.foci = {{CARET, {20, 20, 21, 40}, 1, 1}};  // before the 'a'
  spec.creation_tick = 1000;
  BuiltSituation built = build_test_situation(spec);
  place_characters(built.area(2));
  build_line_orders(built.situation, built.situation->root);
  take_new_situation(built.situation);
  ASSERT_NE(current_situation, nullptr);
  const MCHAR* character = character_at_reading_position();
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->code, static_cast<DWORD>(u'a'));
  EXPECT_EQ(focus_refresh_flag, 1);
  EXPECT_EQ(built.foci[0]->reserved2, 0xFFFFFFFFu) << "the refreshed focus reads every attribute";
  // The caret moved without a new situation: the request finds it where it is now.
  RECT moved = {50, 20, 51, 40};  // before the 'A'
  copy_loc(&built.foci[0]->loc, &moved);
  character = character_at_reading_position();
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->code, static_cast<DWORD>(u'A'));
  // A focus on an area rather than a caret has no character.
  built.foci[0]->method = 0;
  EXPECT_EQ(character_at_reading_position(), nullptr);
  set_reader_focus_links(nullptr);
  focus_refresh_flag = 0;
}

}  // namespace
