// The situation pipeline: one detection's verdict and what happens to the window records, the
// same-screen test, the situation's life with the reader, the detection records' queries,
// find_area, the monitor comparison and the DOM wrap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters.h"
#include "damaged_region.h"
#include "model_access.h"
#include "detection_records.h"
#include "detection_stages.h"
#include "agent_client.h"
#include "applications.h"
#include "pipeline_links.h"
#include "wininfo.h"
#include "heap_strings.h"
#include "situation.h"
#include "situation_stages.h"
#include "detection_lock.h"
#include "reader_contract.h"
#include "sit_view.h"
#include "tests/detection_fixture.h"

// The library's export, linked here with the library itself.
EXTERN_C int sit_view_next(DWORD after, DWORD* tick, char* text, int room);

namespace {

// A small screen that the test detector reads: a screen, an application, a button with a
// text; the window step and the choice of the top window can be made to fail.
struct Screen {
  Detect_Atlas map;
  DetectFilter* screen_filter = nullptr;
  DetectFilter* application_filter = nullptr;
  DetectFilter* button_filter = nullptr;
  std::u16string button_text = u"OK";
  RECT button_rect = {20, 20, 60, 40};
  bool window_step_fails = false;
  bool top_window_found = true;
  int window_steps = 0;
  int locks = 0;
};
Screen* screen = nullptr;

Detect_Atlas* reader_map() { return &screen->map; }

void window_step(Situation* situation, Situation*) {
  ++screen->window_steps;
  situation->window_root = new TestRecord(nullptr, SCREEN, RECT{0, 0, 240, 320});
  situation->window_step_failed = screen->window_step_fails ? 1 : 0;
}

void add_new(Situation* situation, AREA_TYPE type, RECT r, DetectFilter* filter, Area* model) {
  Area* area = new Area(model);
  area->SetType(type);
  area->detector = DETECTOR_WIN;
  area->confidence = 10;
  copy_loc(&area->loc, &r);
  area->filter = filter->Open();
  if (type == BUTTON) set_text(area, screen->button_text.c_str());
  area->add_to_tail(situation->pending_root);
}

void window_detect(Area* area, Situation* situation) {
  if (area->type == ROOT && situation->level_index == 1)
    add_new(situation, SCREEN, RECT{0, 0, 240, 320}, screen->screen_filter, area);
  if (area->type == SCREEN && situation->level_index == 2)
    add_new(situation, APPLICATION, RECT{0, 0, 240, 300}, screen->application_filter, area);
  if (area->type == APPLICATION && situation->level_index == 11)
    add_new(situation, BUTTON, screen->button_rect, screen->button_filter, area);
}

void choose_windows(Situation* situation) {
  link_segments(situation->root);
  if (screen->top_window_found) situation->top_window_area = situation->root->first_child_area()->first_child_area();
}

void count_lock() { ++screen->locks; }
void count_unlock() {}

class Pipeline : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { init_area_type_filters(); }
  void SetUp() override {
    screen = &state;
    state.screen_filter = admitting_filter(&state.map, SCREEN, {APPLICATION});
    state.application_filter = admitting_filter(&state.map, APPLICATION, {BUTTON});
    state.button_filter = admitting_filter(&state.map, BUTTON, {TEXT});
    DETECTION_STAGES stages = {};
    stages.window_step = window_step;
    stages.window_detect = window_detect;
    stages.choose_windows = choose_windows;
    stages.reader_map = reader_map;
    stages.detect_lock = count_lock;
    stages.detect_unlock = count_unlock;
    set_detection_stages(&stages);
    damaged_region = CreateRectRgn(0, 0, 240, 320);
  }
  void TearDown() override {
    detect_close();
    DeleteDamagedRegions();
    set_detection_stages(nullptr);
    screen = nullptr;
  }
  int situations() {
    int count = 0;
    for (Situation* s = first_situation(); s != nullptr; s = s->next_situation()) ++count;
    return count;
  }

  Screen state;
};

TEST_F(Pipeline, ANewScreenGivesANewSituationWithTheWholeTree) {
  Situation* made = nullptr;
  ASSERT_EQ(detect_situation(0, &made), VERDICT_NEW);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(tree_text(made->root), "ROOT(SCREEN(APPLICATION(BUTTON)))");
  EXPECT_EQ(made->last_mark, 1u);
  EXPECT_EQ(made->pending_root, nullptr) << "the scratch root is gone after the passes";
  EXPECT_NE(made->window_root, nullptr);
  EXPECT_EQ(made->root->first_child_area()->detection_info, nullptr)
      << "the detection links are cleared at the end";
  EXPECT_EQ(last_situation(), made);
}

TEST_F(Pipeline, TheSameScreenKeepsThePreviousSituationWithTheNewerRecords) {
  Situation* first = nullptr;
  ASSERT_EQ(detect_situation(0, &first), VERDICT_NEW);
  DETINFO* first_records = first->window_root;
  Situation* again = nullptr;
  EXPECT_EQ(detect_situation(0, &again), VERDICT_SAME);
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(situations(), 1);
  EXPECT_EQ(first->last_mark, 1u);
  EXPECT_NE(first->window_root, nullptr);
  EXPECT_NE(first->window_root, first_records) << "the previous situation took the newer tree";
}

TEST_F(Pipeline, ForceGivesANewSituationForAnUnchangedScreen) {
  Situation* first = nullptr;
  ASSERT_EQ(detect_situation(0, &first), VERDICT_NEW);
  Situation* forced = nullptr;
  EXPECT_EQ(detect_situation(1, &forced), VERDICT_NEW);
  EXPECT_NE(forced, first);
  EXPECT_EQ(first->last_mark, 0u);
  EXPECT_EQ(first->window_root, nullptr) << "the previous situation's records are destroyed";
  EXPECT_EQ(forced->last_mark, 1u);
}

TEST_F(Pipeline, ATextChangeInsideTheDamagedRegionGivesANewSituation) {
  Situation* first = nullptr;
  ASSERT_EQ(detect_situation(0, &first), VERDICT_NEW);
  state.button_text = u"Cancel";
  Situation* changed = nullptr;
  EXPECT_EQ(detect_situation(0, &changed), VERDICT_NEW);
  ASSERT_NE(changed, nullptr);
  WCHAR* plain = nullptr;
  changed->root->first_child_area()->first_child_area()->first_child_area()->text->Get(&plain);
  EXPECT_EQ(std::u16string(plain), u"Cancel");
  DeleteString(&plain);
}

TEST_F(Pipeline, NoTopWindowGivesNoneAndThePreviousTakesTheRecords) {
  Situation* first = nullptr;
  ASSERT_EQ(detect_situation(0, &first), VERDICT_NEW);
  DETINFO* first_records = first->window_root;
  state.top_window_found = false;
  Situation* none = nullptr;
  EXPECT_EQ(detect_situation(1, &none), VERDICT_NONE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(situations(), 1);
  EXPECT_EQ(first->last_mark, 1u);
  EXPECT_NE(first->window_root, first_records);
  EXPECT_NE(first->window_root, nullptr);
}

TEST_F(Pipeline, AFailedWindowStepGivesNone) {
  state.window_step_fails = true;
  Situation* none = nullptr;
  EXPECT_EQ(detect_situation(0, &none), VERDICT_NONE);
  EXPECT_EQ(situations(), 0);
}

TEST_F(Pipeline, NothingBelowTheScreenGivesNone) {
  state.application_filter->record.filt[DETECTOR_WIN] = zero_filt;
  state.screen_filter->record.filt[DETECTOR_WIN] = zero_filt;
  Situation* none = nullptr;
  EXPECT_EQ(detect_situation(0, &none), VERDICT_NONE);
}

TEST_F(Pipeline, OnlySituationsNotMadeByDetectionTakeTheLockWhenDestroyed) {
  delete new Situation(SITUATION_DETECTION);
  EXPECT_EQ(state.locks, 0);
  delete new Situation(SITUATION_SNAPSHOT);
  EXPECT_EQ(state.locks, 1);
}

// A focus with a word the comparison looks at and the reader's mark.
class TestFocus : public List3 {
 public:
  TestFocus(LIST3* list, int word, long compare_type)
      : List3(list), word(word), compare_type(compare_type) {}
  int word;
  long compare_type;
};
long focus_compare_type(List3* focus) { return static_cast<TestFocus*>(focus)->compare_type; }
int same_focus(List3* a, List3* b) {
  return static_cast<TestFocus*>(a)->word == static_cast<TestFocus*>(b)->word;
}

TEST_F(Pipeline, DeletingASituationDropsOnlyTheReadersFociAndWaitsForItsCount) {
  DETECTION_STAGES stages = detection_stages();
  stages.focus_compare_type = focus_compare_type;
  set_detection_stages(&stages);
  Situation* s = new Situation(SITUATION_DETECTION);
  new TestFocus(&s->foci, 1, 5);
  new TestFocus(&s->foci, 2, 100);
  new TestFocus(&s->foci, 3, 150);
  open_situation(s);
  open_situation(s);
  close_situation(s);
  EXPECT_EQ(s->deleted, 0u);
  close_situation(s);
  EXPECT_EQ(s->deleted, 1u);
  ASSERT_NE(s->foci.first, nullptr);
  EXPECT_EQ(static_cast<TestFocus*>(s->foci.first)->word, 1);
  EXPECT_EQ(s->foci.first->next, nullptr);
  open_situation(s);
  destroy_released_situations();
  EXPECT_EQ(situations(), 1) << "still counted";
  s->reference_count = 0;
  destroy_released_situations();
  EXPECT_EQ(situations(), 0);
}

// Two situations with the same small tree, for the same-screen test.
class SameScreen : public Pipeline {
 protected:
  Situation* make(const char16_t* text, RECT text_rect) {
    Situation* s = new Situation(0);
    s->root = placed_area(ROOT, RECT{0, 0, 240, 320}, 0, nullptr);
    Area* app = placed_area(APPLICATION, RECT{0, 0, 240, 300}, 0, nullptr, nullptr, s->root);
    Area* t = placed_area(TEXT, text_rect, 0, nullptr, nullptr, app);
    set_text(t, text);
    link_segments(s->root);
    return s;
  }
};

TEST_F(SameScreen, ChangesCountOnlyInsideTheDamagedRegion) {
  DETECTION_STAGES stages = detection_stages();
  stages.same_focus = same_focus;
  set_detection_stages(&stages);
  const RECT text_rect = {10, 10, 50, 20};
  HRGN around_text = CreateRectRgn(0, 0, 100, 100);
  HRGN elsewhere = CreateRectRgn(150, 150, 200, 200);
  struct Case {
    const char* name;
    const char16_t* new_text;
    RECT new_rect;
    HRGN damaged;
    bool same;
  };
  const Case cases[] = {
      {"unchanged", u"a", text_rect, around_text, true},
      {"a text change outside the region", u"b", text_rect, elsewhere, true},
      {"a text change inside the region", u"b", text_rect, around_text, false},
      {"a moved area, outside the region too", u"a", RECT{10, 11, 50, 21}, elsewhere, false},
      {"no damaged region", u"a", text_rect, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Situation* before = make(u"a", text_rect);
    Situation* now = make(c.new_text, c.new_rect);
    EXPECT_EQ(same_screen(now, before, c.damaged), c.same);
    delete now;
    delete before;
  }
  DeleteObject(around_text);
  DeleteObject(elsewhere);
}

TEST_F(SameScreen, TheReadersFociBehindTheLastPipelineFocusAreIgnored) {
  DETECTION_STAGES stages = detection_stages();
  stages.same_focus = same_focus;
  set_detection_stages(&stages);
  HRGN region = CreateRectRgn(0, 0, 10, 10);
  Situation* before = make(u"a", RECT{10, 10, 50, 20});
  Situation* now = make(u"a", RECT{10, 10, 50, 20});
  before->last_pipeline_focus = new TestFocus(&before->foci, 7, 0);
  now->last_pipeline_focus = new TestFocus(&now->foci, 7, 0);
  new TestFocus(&now->foci, 9, 100);
  EXPECT_TRUE(same_screen(now, before, region));
  static_cast<TestFocus*>(now->last_pipeline_focus)->word = 8;
  EXPECT_FALSE(same_screen(now, before, region)) << "a pipeline focus differs";
  before->last_pipeline_focus = new TestFocus(&before->foci, 8, 0);
  EXPECT_FALSE(same_screen(now, before, region)) << "the counts differ";
  delete now;
  delete before;
  DeleteObject(region);
}

TEST(DetectionRecords, FindListsOnlyTheInnermostRecordUnderThePoint) {
  TestRecord outer(nullptr, WINDOW, RECT{0, 0, 100, 100});
  TestRecord* inner = new TestRecord(&outer, BUTTON, RECT{10, 10, 50, 50});
  new TestRecord(&outer, BUTTON, RECT{60, 60, 90, 90});
  DETINFO_LIST* head = nullptr;
  DETINFO_LIST* tail = nullptr;
  POINT p = {20, 20};
  EXPECT_EQ(outer.Find(&head, &tail, &p), 1);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->record, inner);
  EXPECT_EQ(head, tail);
  free_detinfo_list(&head, &tail);
  POINT between = {55, 5};
  EXPECT_EQ(outer.Find(&head, &tail, &between), 1);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->record, &outer);
  free_detinfo_list(&head, &tail);
  POINT outside = {200, 5};
  EXPECT_EQ(outer.Find(&head, &tail, &outside), 0);
  EXPECT_EQ(head, nullptr);
}

TEST(DetectionRecords, AnEmptyTextAreaIsDroppedWithItsRecordAsWinner) {
  init_area_type_filters();
  Situation situation(0);
  situation.pending_root = new Area(1ul);
  TestRecord record(nullptr, TEXT, RECT{0, 0, 10, 10});
  record.pending_area = placed_area(TEXT, RECT{0, 0, 10, 10}, 1, nullptr, &record);
  hand_over_area(&record, &situation);
  EXPECT_EQ(record.reason, REASON_EMPTY_TEXT);
  EXPECT_EQ(record.winner, &record);
  EXPECT_EQ(situation.pending_root->first_child, nullptr);
  EXPECT_EQ(record.match_state & MATCH_HANDED_OVER, MATCH_HANDED_OVER);
  record.pending_area = placed_area(BUTTON, RECT{0, 0, 10, 10}, 1, nullptr, &record);
  hand_over_area(&record, &situation);
  EXPECT_NE(situation.pending_root->first_child, nullptr);
  EXPECT_EQ(record.pending_area, nullptr);
  delete_Area(&situation.pending_root);
}

TEST(DetectionRecords, RegroupingMovesRecordsUnderTheSiblingThatHoldsThem) {
  TestRecord root(nullptr, WINDOW, RECT{0, 0, 100, 100});
  TestRecord* small = new TestRecord(&root, BUTTON, RECT{10, 10, 20, 20});
  TestRecord* big = new TestRecord(&root, GROUP, RECT{0, 0, 50, 50});
  regroup_records(&root);
  EXPECT_EQ(small->parent, big);
  EXPECT_EQ(small->level, 2u);
  rematch_records(&root);
  EXPECT_EQ(small->matched, 1);
  EXPECT_EQ(small->match_state, 0);
}

// find_area over two trees: screen, application, group, button.
struct FourLevels {
  Area* root;
  Area* button;
};
FourLevels four_levels(RECT app, long dx, long dy) {
  Area* root = placed_area(ROOT, RECT{0, 0, 240, 320}, 0, nullptr);
  Area* screen_area = placed_area(SCREEN, RECT{0, 0, 240, 320}, 0, nullptr, nullptr, root);
  placed_area(APPLICATION, app, 0, nullptr, nullptr, screen_area);
  Area* application = screen_area->first_child_area();
  Area* group = placed_area(GROUP, RECT{20 + dx, 20 + dy, 60 + dx, 60 + dy}, 0, nullptr,
                            nullptr, application);
  Area* button = placed_area(BUTTON, RECT{30 + dx, 30 + dy, 40 + dx, 40 + dy}, 0, nullptr,
                             nullptr, group);
  return {root, button};
}

TEST(FindArea, TheMatchStandsAtTheSamePlaceOrMovedWithItsApplication) {
  init_area_type_filters();
  FourLevels old_tree = four_levels(RECT{10, 10, 100, 100}, 0, 0);
  FourLevels same = four_levels(RECT{10, 10, 100, 100}, 0, 0);
  EXPECT_EQ(find_area(same.root, old_tree.root, old_tree.button), same.button);
  FourLevels moved = four_levels(RECT{5, 5, 100, 100}, -5, -5);
  EXPECT_EQ(find_area(moved.root, old_tree.root, old_tree.button), moved.button);
  FourLevels elsewhere = four_levels(RECT{10, 10, 100, 100}, 3, 0);
  EXPECT_EQ(find_area(elsewhere.root, old_tree.root, old_tree.button), nullptr)
      << "a moved group without a moved application is not found";
  for (Area* r : {old_tree.root, same.root, moved.root, elsewhere.root}) delete r;
}

// Each old area's match taken from its parent's in one step is the one find_area finds from
// the root; a match is found below a moved application, and none below a lost one.
void expect_steps_find_as_find_area(Area* new_root, Area* old_root, Area* old_area, Area* stepped,
                                    AREA_SHIFT shift, int* found) {
  EXPECT_EQ(stepped, find_area(new_root, old_root, old_area));
  if (stepped != nullptr) ++*found;
  for (Area* c = old_area->first_child_area(); c != nullptr; c = c->next_area()) {
    AREA_SHIFT below = shift;
    Area* child = stepped != nullptr ? find_area_step(stepped, c, &below) : nullptr;
    expect_steps_find_as_find_area(new_root, old_root, c, child, below, found);
  }
}

TEST(FindArea, AStepFromTheParentsMatchFindsWhatFindAreaFinds) {
  init_area_type_filters();
  FourLevels old_tree = four_levels(RECT{10, 10, 100, 100}, 0, 0);
  struct Case {
    const char* name;
    RECT application;
    long dx, dy;
    int found;  // of the five areas
  } const cases[] = {{"the same tree", {10, 10, 100, 100}, 0, 0, 5},
                     {"the application moved", {5, 5, 100, 100}, -5, -5, 5},
                     {"the group moved alone", {10, 10, 100, 100}, 3, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FourLevels now = four_levels(c.application, c.dx, c.dy);
    int found = 0;
    expect_steps_find_as_find_area(now.root, old_tree.root, old_tree.root, now.root, {}, &found);
    EXPECT_EQ(found, c.found);
    delete now.root;
  }
  delete old_tree.root;
}

TEST(MonitorMarker, OnlyTheSeventeenNamedStatesAreCompared) {
  init_area_type_filters();
  const std::vector<int> compared = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  for (int state = 0; state < AREA_STATES; ++state) {
    SCOPED_TRACE(state);
    Area a(1ul), b(1ul);
    a.states[state] = 1;
    bool named = std::find(compared.begin(), compared.end(), state) != compared.end();
    EXPECT_EQ(a.compare_monitor_marker(&b), named ? 0 : 1);
  }
}

TEST(MonitorMarker, TextsValuesAndSegmentsAreCompared) {
  init_area_type_filters();
  Area a(1ul), b(1ul);
  set_text(&a, u"x");
  EXPECT_EQ(a.compare_monitor_marker(&b), 0);
  set_text(&b, u"x");
  EXPECT_EQ(a.compare_monitor_marker(&b), 1);
  b.value_struct[3] = 1;
  EXPECT_EQ(a.compare_monitor_marker(&b), 0);
  b.value_struct[3] = 0;
  Area* sa = placed_area(TEXT, RECT{0, 0, 5, 5}, 0, nullptr, nullptr, &a);
  Area* sb = placed_area(TEXT, RECT{0, 0, 5, 5}, 0, nullptr, nullptr, &b);
  link_segments(&a);
  link_segments(&b);
  EXPECT_EQ(a.compare_monitor_marker(&b), 1);
  sb->states[0] = 2;
  EXPECT_EQ(a.compare_monitor_marker(&b), 0) << "the segments compare recursively";
  sa->states[0] = 2;
  EXPECT_EQ(a.compare_monitor_marker(&b), 1);
}

TEST(DomFilter, DocumentKindsZeroAndNineAreWrapped) {
  DetectFilter filter(nullptr);
  for (DWORD kind = 0; kind < 12; ++kind) {
    SCOPED_TRACE(kind);
    filter.record.dom = kind;
    filter.record.detector = DETECTOR_DOM_BIT;
    bool wrapped = kind == 0 || kind == 9;
    EXPECT_EQ(filter.is_dom(), wrapped ? 1 : 0);
    EXPECT_EQ(filter.invalid_dom(), wrapped ? 0 : 1);
    filter.record.detector = 1;
    EXPECT_EQ(filter.is_dom(), 0);
    EXPECT_EQ(filter.invalid_dom(), 0);
  }
}

// The DOM stage's question as the library answers it: the library's own application, or a
// window whose process entry has an agent.
TEST(DomOwnership, TheOwnApplicationOrAWindowOfAProcessWithAnAgent) {
  LIST3 applications = {nullptr, nullptr};
  auto* own = new Applic(&applications, "\\program files\\reader.exe", nullptr);
  own->flags |= APPLIC_OWN;
  auto* other = new Applic(&applications, "\\windows\\contacts.exe", nullptr);
  auto* entry = new ApplicProcess(other, 7, 0);
  List2* agents_head = nullptr;
  List2* agents_tail = nullptr;
  auto* agent = new HookThread(&agents_head, &agents_tail);
  WININFO record(nullptr, 0);
  record.process = entry;
  struct Case {
    const char* name;
    Applic* application;
    bool window;
    HookThread* agent;
    int expected;
  } cases[] = {{"the own application", own, false, nullptr, 1},
               {"another application without a window", other, false, agent, 0},
               {"a window of a process without an agent", other, true, nullptr, 0},
               {"a window of a process with an agent", other, true, agent, 1},
               {"no application, a window with an agent", nullptr, true, agent, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Area area(0ul);
    area.application = c.application;
    area.window_record = c.window ? &record : nullptr;
    entry->agent = c.agent;
    EXPECT_EQ(own_or_agent_application(&area), c.expected);
    area.application = nullptr;
    area.window_record = nullptr;
  }
  entry->agent = nullptr;
  record.process = nullptr;
  delete agent;
  delete other;
  delete own;
}

int own_application(Area*) { return 1; }

TEST_F(Pipeline, TheDomStageWrapsADocumentAreaInTwoContainers) {
  DETECTION_STAGES stages = detection_stages();
  stages.own_or_agent_application = own_application;
  set_detection_stages(&stages);
  Situation s(SITUATION_DETECTION | SITUATION_POPUP_TOP);
  DetectFilter* dom = admitting_filter(&state.map, DOCUMENT, {TEXT});
  dom->record.detector |= DETECTOR_DOM_BIT;
  s.root = placed_area(ROOT, RECT{0, 0, 240, 320}, 0, nullptr);
  Area* document = placed_area(DOCUMENT, RECT{0, 0, 200, 200}, 0, dom, nullptr, s.root);
  Area* first = placed_area(TEXT, RECT{0, 0, 10, 10}, 0, nullptr, nullptr, document);
  placed_area(TEXT, RECT{0, 20, 10, 30}, 0, nullptr, nullptr, document);
  document->links[0].first_child = first;
  document->links[1].first_child = first;
  dom_stage(&s);
  EXPECT_EQ(tree_text(s.root), "ROOT(DOCUMENT(CONTAINER(TEXT TEXT) CONTAINER))");
  Area* outer = document->first_child_area();
  Area* inner = outer->next_area();
  EXPECT_EQ(outer->flags2 & 0x18000, 0x8000u);
  EXPECT_EQ(inner->flags2 & 0x18000, 0x10000u);
  EXPECT_EQ(outer->flags & 0x2000030, 0x2000030u);
  EXPECT_EQ(outer->detector, 4u);
  for (int order = 0; order < 2; ++order) {
    EXPECT_EQ(outer->links[order].line_start, outer);
    EXPECT_EQ(outer->links[order].first_child, first);
    EXPECT_EQ(inner->links[order].first_child, first);
    EXPECT_EQ(document->links[order].first_child, inner);
  }
  EXPECT_TRUE(loc_equal_loc(&outer->loc, &document->loc));
  EXPECT_EQ(document->flags2 & 0x1000000, 0x1000000u) << "a popup over the library's own area";
}

}  // namespace

namespace {

TEST(ModelAccess, TextsReadModelCharactersOnceTheDetectionSideIsInstalled) {
  Character character{};
  character.code = u'A';
  character.drawn_code = u'A';
  character.left = 5;
  character.advance = 7;
  character.anchor_x = 5;
  character.row = 20;
  set_model_character_reader(nullptr);
  MSTRING before(0);
  EXPECT_EQ(before.append_character(&character, 0), 0) << "refused without a reader";
  install_model_access();
  MSTRING text(0);
  ASSERT_EQ(text.append_character(&character, 0), 1);
  EXPECT_EQ(text.code_at(0), static_cast<DWORD>(u'A'));
  EXPECT_EQ(text.Get(0)->rect.left, 5);
  EXPECT_EQ(text.Get(0)->rect.right, 12);
}

}  // namespace

namespace {

std::vector<std::string> lock_order;
void take_detect() { lock_order.push_back("detect"); }
void take_process() { lock_order.push_back("process"); }
void release_detect() { lock_order.push_back("-detect"); }
void release_process() { lock_order.push_back("-process"); }

TEST(CopyArea, TheCopyIsMadeUnderProcessLockTakenAfterDetectLock) {
  init_area_type_filters();
  DETECTION_STAGES stages = {};
  stages.detect_lock = take_detect;
  stages.process_lock = take_process;
  stages.detect_unlock = release_detect;
  stages.process_unlock = release_process;
  set_detection_stages(&stages);
  lock_order.clear();
  EXPECT_EQ(copy_area(nullptr, nullptr), nullptr);
  EXPECT_TRUE(lock_order.empty());
  Area source(1ul);
  source.SetType(BUTTON);
  Area* copy = copy_area(&source, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->type, BUTTON);
  EXPECT_EQ(lock_order, (std::vector<std::string>{"detect", "process", "-process", "-detect"}));
  delete_Area(&copy);
  set_detection_stages(nullptr);
}

TEST(ColourQueries, CharactersOfTheColourInsideTheLimitAreCollected) {
  init_area_type_filters();
  Area root(1ul);
  root.SetType(ROOT);
  Area* text_area = placed_area(TEXT, RECT{0, 0, 100, 20}, 0, nullptr, nullptr, &root);
  text_area->text = new MSTRING(0);
  const DWORD colours[] = {0x0000FF, 0x00FF00, 0x0000FF};
  for (int i = 0; i < 3; ++i) {
    MCHAR c = {};
    c.code = u'a';
    c.colour = colours[i];
    c.rect = RECT{i * 10, 0, i * 10 + 10, 20};
    text_area->text->Append(&c);
  }
  location found = {};
  root.get_fore_colour_loc(0x0000FF, &found, nullptr);
  EXPECT_EQ(found.rectangle.left, 0);
  EXPECT_EQ(found.rectangle.right, 30);
  EXPECT_NE(found.region, nullptr) << "two boxes apart make a region";
  empty_loc(&found);
  location within = {};
  const RECT limit = {15, 0, 40, 20};
  copy_loc(&within, &limit);
  root.get_fore_colour_loc(0x0000FF, &found, &within);
  EXPECT_EQ(found.rectangle.left, 20);
  EXPECT_EQ(found.rectangle.right, 30);
  empty_loc(&found);
}

}  // namespace

namespace {

TEST(InputMethod, TheFirstInputMethodAreaOverTheGivenOneIsFound) {
  init_area_type_filters();
  const int ime = static_cast<int>(AREA_STATE::ime_on_top);
  Situation s(0);
  Area root(1ul);
  Area* far_away = placed_area(WINDOW, RECT{200, 200, 240, 240}, 0, nullptr, nullptr, &root);
  Area* over = placed_area(WINDOW, RECT{0, 250, 240, 320}, 0, nullptr, nullptr, &root);
  far_away->states[ime] = 1;
  over->states[ime] = 1;
  s.first_ime_area = far_away;
  Area* edit = placed_area(EDIT, RECT{0, 280, 100, 300}, 0, nullptr, nullptr, &root);
  EXPECT_EQ(s.find_ime_on_top(edit), over);
  EXPECT_EQ(s.find_ime_on_top(over), nullptr) << "an input-method window itself";
  Area* top = placed_area(EDIT, RECT{0, 0, 100, 20}, 0, nullptr, nullptr, &root);
  EXPECT_EQ(s.find_ime_on_top(top), nullptr);
}

}  // namespace

namespace {

std::vector<std::pair<Area*, Area*>> scrolled;
void note_scroll(Area* area, Area* previous_area) { scrolled.push_back({area, previous_area}); }
int closed_work_keys = 0;
void close_keys() { ++closed_work_keys; }

// A detection situation: root, application (the top window) and a list that asks for scroll
// tracking.
Situation* with_tracked_list(DetectFilter* tracking, Area** list) {
  Situation* s = new Situation(SITUATION_DETECTION);
  s->root = placed_area(ROOT, RECT{0, 0, 240, 320}, 0, nullptr);
  s->top_window_area = placed_area(APPLICATION, RECT{0, 0, 240, 320}, 0, nullptr, nullptr, s->root);
  s->top_window_area->flags2 |= 0x4000;
  *list = placed_area(LISTBOX, RECT{0, 0, 100, 100}, 0, tracking, nullptr, s->top_window_area);
  return s;
}

TEST(ScrollStage, TrackedAreasAreMeasuredAgainstTheirMatchInThePreviousSituation) {
  init_area_type_filters();
  DETECTION_STAGES stages = {};
  stages.determine_scroll = note_scroll;
  stages.close_work_keys = close_keys;
  set_detection_stages(&stages);
  // A filter of no map: the last area that closes it frees it.
  DetectFilter* tracking = new DetectFilter(nullptr);
  tracking->record.flags = 32;
  Area* old_list = nullptr;
  Area* list = nullptr;
  Situation* previous = with_tracked_list(tracking, &old_list);
  Situation* now = with_tracked_list(tracking, &list);
  scrolled.clear();
  scroll_stage(now);
  ASSERT_EQ(scrolled.size(), 1u);
  EXPECT_EQ(scrolled[0].first, list);
  EXPECT_EQ(scrolled[0].second, old_list);
  scrolled.clear();
  scroll_stage(previous);
  EXPECT_TRUE(scrolled.empty()) << "no earlier situation made by detection";
  closed_work_keys = 0;
  detect_close();
  EXPECT_EQ(first_situation(), nullptr);
  EXPECT_EQ(closed_work_keys, 1);
  set_detection_stages(nullptr);
}

// ---- The situations read by another program ----

// The reader window's thread: answers a view request there (or leaves it unanswered), and
// records the thread it answered on.
struct ViewAnswerer {
  bool answers = true;
  DWORD answered_on = 0;
  HWND window = nullptr;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = nullptr;
  DWORD thread_id = 0;
};
ViewAnswerer* answerer = nullptr;

LRESULT CALLBACK answering_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_READER_EVENT && wparam == RSIT_VIEW_SITUATION && answerer->answers) {
    answerer->answered_on = GetCurrentThreadId();
    sit_view_answer(reinterpret_cast<SIT_VIEW_REQUEST*>(lparam));
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

DWORD WINAPI answering_thread(LPVOID) {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = answering_proc;
  window_class.lpszClassName = u"SitViewAnswerer";
  RegisterClassW(&window_class);
  answerer->window = CreateWindowW(u"SitViewAnswerer", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  SetEvent(answerer->ready);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  DestroyWindow(answerer->window);
  return 0;
}

class SituationView : public Pipeline {
 protected:
  void SetUp() override {
    Pipeline::SetUp();
    answerer = &state_;
    state_.thread = CreateThread(nullptr, 0, answering_thread, nullptr, 0, &state_.thread_id);
    WaitForSingleObject(state_.ready, 5000);
    situation_ = new Situation(SITUATION_DETECTION);
    situation_->root = placed_area(ROOT, RECT{0, 0, 240, 320}, 0, nullptr);
    Area* text = placed_area(TEXT, RECT{0, 0, 240, 20}, 0, nullptr, nullptr, situation_->root);
    set_text(text, u"Anna Berger");
  }
  void TearDown() override {
    ReaderWnd = nullptr;
    PostThreadMessageW(state_.thread_id, WM_QUIT, 0, 0);
    WaitForSingleObject(state_.thread, 5000);
    CloseHandle(state_.thread);
    CloseHandle(state_.ready);
    delete situation_;
    answerer = nullptr;
    Pipeline::TearDown();
  }
  static std::string next_tree(DWORD* tick) {
    char text[512] = {};
    int length = sit_view_next(0, tick, text, sizeof text);
    return length < 0 ? "(none)" : std::string(text, static_cast<size_t>(length));
  }
  ViewAnswerer state_;
  Situation* situation_ = nullptr;
};

// The reader's own thread changes the trees: a view from another thread has the tree written on
// the reader window's thread; a window that does not answer leaves it to the caller's thread,
// and without a reader the caller writes it. Each time the same tree.
TEST_F(SituationView, AnotherThreadHasTheTreeWrittenOnTheReaderWindowsThread) {
  DWORD tick = 0;
  std::string alone = next_tree(&tick);
  ASSERT_NE(alone.find("\"Anna Berger\""), std::string::npos) << alone;
  EXPECT_EQ(tick, situation_->creation_tick);

  ReaderWnd = state_.window;
  EXPECT_EQ(next_tree(&tick), alone);
  EXPECT_EQ(state_.answered_on, state_.thread_id) << "written on the reader window's thread";

  state_.answers = false;
  state_.answered_on = 0;
  EXPECT_EQ(next_tree(&tick), alone) << "a window that does not answer: written by the caller";
  EXPECT_EQ(state_.answered_on, 0u);
}

DWORD WINAPI answer_view_request(LPVOID parameter) {
  sit_view_answer(static_cast<SIT_VIEW_REQUEST*>(parameter));
  return 0;
}

// The reader's thread may be asked from inside a call of its own that holds the process lock,
// which the detection may be waiting for while it holds its own lock: the answer never waits for
// the detection (both stopped for good, and the reader fell silent). While the detection holds
// its lock the answer is that no situation is shown yet; once it let go, the tree.
TEST_F(SituationView, TheReadersAnswerNeverWaitsForTheDetection) {
  ASSERT_EQ(0, open_detect_lock(GetCurrentThreadId()));  // this thread plays the detection
  detect_lock();
  char text[512] = {};
  DWORD tick = 0;
  SIT_VIEW_REQUEST request = {0, &tick, text, sizeof text, 0, FALSE};
  HANDLE reader = CreateThread(nullptr, 0, answer_view_request, &request, 0, nullptr);
  ASSERT_NE(nullptr, reader);
  DWORD waited = WaitForSingleObject(reader, 2000);
  detect_unlock();  // lets a reader that waited go on
  WaitForSingleObject(reader, INFINITE);
  CloseHandle(reader);
  EXPECT_EQ(WAIT_OBJECT_0, waited) << "the answer waited for the detection's lock";
  EXPECT_TRUE(request.answered);
  EXPECT_EQ(-1, request.length) << "no tree while the detection holds its lock";

  ReaderWnd = state_.window;
  std::string tree = next_tree(&tick);
  EXPECT_NE(tree.find("\"Anna Berger\""), std::string::npos) << tree;
  close_detect_lock();
}

}  // namespace
