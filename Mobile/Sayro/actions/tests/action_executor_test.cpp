// The action executor over small situations and actions built from tables: the status of every
// action type, the press-count choice, option fitting, the key pass-through's events, the
// operation log, the history and parameter-mode steps, and the focus change of type 21 with
// its mode-change operation.
#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <fstream>
#include <sstream>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "link_records.h"
#include "action_executor.h"
#include "heap_strings.h"
#include "host/input_log.h"
#include "keyboard_modes.h"
#include "kernel/internal/clock.h"
#include "operations_engine.h"
#include "option_links.h"
#include "options.h"
#include "output_atlas.h"
#include "output_map_fixture.h"
#include "qvlwinhk.h"
#include "reader_links.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "reader_tables_fixture.h"
#include "settings_schema.h"
#include "speech_server_link.h"
#include "spoken_history.h"
#include "test_situations.h"
#include "utterance.h"

namespace {

// The executor's entries as the program wires them.
void wire_action_executor() {
  set_filled_links(operations_engine_links(), set_operations_engine_links, {fill_action_executor_links});
  set_filled_links(action_executor_links(), set_action_executor_links, {fill_action_executor_links});
}

std::vector<std::string> calls;

void note(const std::string& call) { calls.push_back(call); }

// Links that record their calls and succeed.
int moved(DWORD code, UString*, int speak) {
  note("move " + std::to_string(code) + (speak ? " spoken" : " quiet"));
  return 1;
}
int followed(DWORD code) { note("follow " + std::to_string(code)); return 1; }
int to_marker(const Operation*, UString*, int) { note("marker"); return 1; }
int activated(DWORD code) { note("activate " + std::to_string(code)); return 1; }
int by_group(const Operation*, UString*, int) { note("group"); return 1; }
int searched(DWORD code, UString*) { note("search " + std::to_string(code)); return 1; }
int marked_areas(UString*) { note("marked areas"); return 1; }
int step_marker(const Operation*, UString*) { note("step marker"); return 1; }
int button_down(DWORD button) { note("button " + std::to_string(button)); return 1; }
int button_up() { note("button up"); return 1; }
int reading_place(UString*) { note("place"); return 1; }
int live(DWORD code) { note("live " + std::to_string(code)); return 1; }
int copied() { note("copy"); return 1; }
void magnifier() { note("magnifier"); }
int list_started(DWORD kind) { note("list " + std::to_string(kind)); return 1; }
int list_by_id(DWORD id) { note("list id " + std::to_string(id)); return 1; }
int collected(DWORD kind, int subtree) {
  note("collect " + std::to_string(kind) + "/" + std::to_string(subtree));
  return 1;
}
int focus_added() { note("add focus"); return 1; }
int shown() { note("show"); return 1; }
int key_mode(DWORD mode, UString*) { note("key mode " + std::to_string(mode)); return 1; }
int status_item(DWORD item, UString*) { note("status " + std::to_string(item)); return 1; }
int describe_toggled() { note("key describe"); return 1; }
WCHAR* heap_text(const WCHAR* text) {
  WCHAR* copy = nullptr;
  NewString(&copy, text);
  return copy;
}
WCHAR* step_text(const Operation*, int bare) {
  note("step text " + std::to_string(bare));
  return heap_text(u"failed step");
}
WCHAR* id_text(DWORD id) {
  note("id text " + std::to_string(id));
  return heap_text(u"the name");
}
void stopped() { note("stop"); }
int focus_change_said = 1;
int focus_change(ReaderSituation*, UString* utterance, int mode_changed) {
  note("focus change " + std::to_string(mode_changed));
  utterance->add_text(u"focus", 0);
  return focus_change_said;
}
void param_command(DWORD command, DWORD data) {
  note("param command " + std::to_string(command) + "/" + std::to_string(data));
}

ACTION_EXECUTOR_LINKS recording_links() {
  ACTION_EXECUTOR_LINKS links{};
  links.speak_focus_change = focus_change;
  links.move_reading_focus = moved;
  links.follow_physical_focus = followed;
  links.move_to_marker = to_marker;
  links.activate_at_focus = activated;
  links.move_by_group = by_group;
  links.marker_search = searched;
  links.run_marked_areas = marked_areas;
  links.search_step_marker = step_marker;
  links.mouse_button_down = button_down;
  links.mouse_button_up = button_up;
  links.speak_reading_place = reading_place;
  links.move_focus_live = live;
  links.copy_focus_to_clipboard = copied;
  links.magnifier_follow_situation = magnifier;
  links.start_elements_list = list_started;
  links.start_elements_list_by_id = list_by_id;
  links.collect_elements = collected;
  links.elements_list_add_focus = focus_added;
  links.show_elements_list = shown;
  links.select_param_mode = key_mode;
  links.say_status_item = status_item;
  links.toggle_key_describe_mode = describe_toggled;
  links.operation_text = step_text;
  links.action_id_text = id_text;
  links.stop_speech = stopped;
  return links;
}

struct StepSpec {
  DWORD type;
  DWORD param = 0;
  LONG value = 0;
  const WCHAR* text = nullptr;
};

Operation* make_step(List2** head, List2** tail, const StepSpec& spec) {
  auto* step = new Operation(head, tail);
  step->op.id = spec.type;
  step->op.param = spec.param;
  step->op.value = static_cast<DWORD>(spec.value);
  if (spec.text != nullptr) SetString(&step->op.text, spec.text);
  return step;
}

// A list window whose second item has the focus.
TestSituationSpec contacts_list() {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {LISTBOX, 0, {0, 20, 240, 300}},
                {ITEM, 1, {0, 20, 240, 40}, u"Anna"},
                {ITEM, 1, {0, 40, 240, 60}, u"Bert"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  spec.foci = {{3, {0, 40, 240, 60}, 1, 3}};
  return spec;
}

class ActionExecutorTest : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    reset_operations_engine();
    wire_action_executor();
    ACTION_EXECUTOR_LINKS links = recording_links();
    set_action_executor_links(&links);
    READER_SETTINGS_LINKS settings_links = reader_settings_links;
    settings_links.param_mode_command = param_command;
    set_reader_settings_links(&settings_links);
    calls.clear();
    focus_change_said = 1;
    reader_settings = new ReaderSettings;
    map = new_output_map(u"Map");
    reader_settings->current_map = map;
    use_output_map_links();
    spoken_history = SpokenHistory{};
    host::take_input_log();
  }

  void TearDown() override {
    release_reader_situations();
    destroy_all_test_situations();
    reset_operations_engine();
    set_operations_engine_links(nullptr);
    set_action_executor_links(nullptr);
    set_reader_settings_links(nullptr);
    delete_action_list(&user_head, &user_tail);
    delete_action_list(&default_head, &default_tail);
    delete_list(&steps_head, &steps_tail);
    delete reader_settings;
    reader_settings = nullptr;
    delete map;
    set_current_map_links(nullptr);
    clear_history();
    mode_change_flag = 0;
    host::clock::use_virtual(false);
  }

  Operation* step(const StepSpec& spec) { return make_step(&steps_head, &steps_tail, spec); }

  DWORD execute(Operation* op, DWORD* press_count = nullptr) {
    DWORD count = 0;
    return execute_action(&utterance, nullptr, &result, op, press_count ? press_count : &count);
  }
  DWORD execute(const StepSpec& spec) { return execute(step(spec)); }

  Action* action(List2** head, List2** tail, Action** table, DWORD id,
                 const std::vector<StepSpec>& specs) {
    auto* made = new Action(head, tail);
    made->record.id = id;
    for (const StepSpec& spec : specs)
      make_step(&made->operations_head, &made->operations_tail, spec);
    table[id] = made;
    return made;
  }
  Action* user_action(DWORD id, const std::vector<StepSpec>& specs) {
    return action(&user_head, &user_tail, reader_settings->user_action_table, id, specs);
  }
  Action* default_action(DWORD id, const std::vector<StepSpec>& specs) {
    return action(&default_head, &default_tail, reader_settings->default_action_table, id, specs);
  }

  void install(const TestSituationSpec& spec) {
    BuiltSituation built = build_test_situation(spec);
    install_situation(built.situation);
    current_situation->update_focus();
  }

  // The step texts that ran, from the utterance.
  std::u16string said() {
    WCHAR* text = utterance.plain_text(2);
    std::u16string out = text != nullptr ? text : u"";
    DeleteString(&text);
    while (!out.empty() && out.back() == u' ') out.pop_back();
    return out;
  }

  static void delete_list(List2** head, List2** tail) {
    while (*head != nullptr) delete *head;
    *tail = nullptr;
  }

  UString utterance;
  DWORD result = 7;
  Output_Atlas* map = nullptr;
  List2* user_head = nullptr;
  List2* user_tail = nullptr;
  List2* default_head = nullptr;
  List2* default_tail = nullptr;
  List2* steps_head = nullptr;
  List2* steps_tail = nullptr;
  InstalledReaderTables tables;
  host::testing::TemporaryDeviceRoot root{"action_executor"};

  std::string read_root_file(const std::string& name) const {
    std::ifstream in(root.path() / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
};

// ---- Statuses ----

TEST_F(ActionExecutorTest, EveryTypeReportsItsStatus) {
  install(contacts_list());
  current_situation->reading_mode = READ_READING_CURSOR;
  struct Case {
    DWORD type;
    DWORD param;
    DWORD status;
  } cases[] = {
      {0, 0, 0},  {1, 32, 1}, {1, 49, 1}, {2, 0, 0},  {3, 0, 1},  {4, 2, 1},  {5, 0, 1},
      {11, 0, 0}, {12, 0, 0}, {13, 0, 0}, {14, 0, 0}, {15, 0, 1}, {16, 0, 1}, {17, 0, 0},
      {18, 0, 0}, {19, 0, 1}, {20, 5, 1}, {21, 0, 1}, {22, 4, 1}, {23, 0, 0}, {24, 0, 1},
      {25, 0, 1}, {26, 1, 1}, {27, 0, 1}, {28, 240, 1}, {29, 0, 0}, {30, 0, 0}, {31, 0, 0},
      {32, 0, 0}, {33, 2, 1}, {35, 0, 0}, {36, 0, 0}, {37, 0, 1}, {38, 0, 1}, {39, 0, 0},
      {40, 0, 0}, {41, 0, 0}, {42, 0, 0}, {43, 0, 1}, {44, 1, 0}, {45, 1, 1}, {46, 0, 1},
      {47, 0, 0}, {48, 0, 0}, {49, 0, 0}, {50, 0, 1}, {51, 3, 1}, {52, 0, 1}, {53, 0, 1},
      {54, 0, 0}, {55, 0, 0}, {56, 3, 1}, {57, 0, 1}, {58, 0, 2}, {59, 0, 0}, {60, 4, 1},
      {61, 3, 1}, {61, 18, 2}, {62, 0, 1}, {63, 0, 0}, {64, 0, 1}, {65, 0, 0}, {66, 0, 2},
      {67, 0, 1}, {68, 0, 1}, {69, 0, 0}, {70, 0, 0}, {71, 10, 1}, {71, 11, 2}, {72, 25, 1},
      {72, 26, 2}, {73, 0, 0}, {74, 0, 0}, {75, 5, 1}, {77, 0, 0}, {78, 0, 2}, {79, 0, 2},
      {80, 0, 1}, {81, 2, 1}, {81, 3, 2}, {82, 0, 1}, {83, 0, 0}, {1000, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " param " << c.param);
    EXPECT_EQ(execute({c.type, c.param}), c.status);
    // Every path flushes the pending character run.
    EXPECT_EQ(utterance.pending_run, nullptr);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "stop", "move 5 spoken", "focus change 1", "follow 4", "magnifier",
                       "marker", "activate 1", "group", "search 3", "move 38 quiet",
                       "marked areas", "step marker", "button 1", "button up", "list 0",
                       "collect 3/0", "add focus", "show", "collect 3/1", "place", "list id 4",
                       "list 3", "id text 0", "key mode 10", "status 25", "copy",
                       "param command 930/1", "key describe"}));
}

TEST_F(ActionExecutorTest, TypesOfPartsNotLinkedDoNothing) {
  install(contacts_list());
  set_action_executor_links(nullptr);
  for (DWORD type : {20u, 22u, 24u, 26u, 38u, 45u, 50u, 60u, 62u, 64u, 71u, 72u, 80u, 82u}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(execute({type, 1}), 0u);
  }
}

// Connecting the executor gives its key-describe step the keyboard modes' toggle.
TEST_F(ActionExecutorTest, TheKeyDescribeStepTogglesTheKeyboardModesDescribeMode) {
  install(contacts_list());
  set_action_executor_links(nullptr);
  wire_action_executor();
  int before = key_describe_mode_active();
  EXPECT_NE(execute({82u, 0}), 0u);
  EXPECT_NE(key_describe_mode_active(), before);
  execute({82u, 0});
  EXPECT_EQ(key_describe_mode_active(), before);
}

TEST_F(ActionExecutorTest, TheMovingTypesActOnlyInReadingModeAndLiveMovesOnlyOutsideIt) {
  install(contacts_list());
  current_situation->reading_mode = READ_PHYSICAL_FOCUS;
  for (DWORD type : {20u, 25u, 27u, 37u, 57u}) EXPECT_EQ(execute({type, 1}), 2u) << type;
  EXPECT_EQ(execute({66, 9}), 1u);
  EXPECT_EQ(calls, std::vector<std::string>{"live 9"});
  // Bit 1 of the flags moves without speaking.
  current_situation->reading_mode = READ_READING_CURSOR;
  Operation* quiet = step({20, 7});
  quiet->op.flags = FLAG_MOVE_QUIETLY;
  EXPECT_EQ(execute(quiet), 1u);
  EXPECT_EQ(calls.back(), "move 7 quiet");
}

TEST_F(ActionExecutorTest, TheResultWordIsClearedByStopTextAndOptionNameAndSetByTheFocusChange) {
  install(contacts_list());
  for (DWORD type : {3u, 5u, 7u}) {
    result = 9;
    execute({type, OPTION_MAGNIFY_X});
    EXPECT_EQ(result, 0u) << type;
  }
  result = 0;
  execute({21});
  EXPECT_EQ(result, 1u);
  // Announced: the situation is no longer fresh, even when nothing was said.
  EXPECT_EQ(current_situation->fresh, 0u);
  focus_change_said = 0;
  result = 0;
  EXPECT_EQ(execute({21}), 2u);
  EXPECT_EQ(result, 1u);
}

// ---- Steps that add to the utterance ----

TEST_F(ActionExecutorTest, TextFailedStepAndOperationNameAreSpoken) {
  EXPECT_EQ(execute({5, 0, 0, u"hello"}), 1u);
  EXPECT_EQ(said(), u"hello");
  utterance.clear();
  EXPECT_EQ(execute({62}), 1u);  // no failed step: nothing
  EXPECT_EQ(said(), u"");
  operations_engine.last_failed_step = step({26, 3});
  operations_engine.current_operation = 411;
  EXPECT_EQ(execute({62}), 1u);
  EXPECT_EQ(execute({64}), 1u);
  EXPECT_EQ(said(), u"failed step the name");
  EXPECT_EQ(calls, (std::vector<std::string>{"step text 1", "id text 411"}));
}

TEST_F(ActionExecutorTest, LevelSpeechLevelAndAnnouncementStepsChangeTheUtterance) {
  execute({4, 6});
  EXPECT_EQ(utterance.current_levels.level_row, 6u);
  execute({44, 3});
  EXPECT_EQ(utterance.speech_level, 5u);
  Operation* announce = step({19, 0x30});
  announce->op.flags = 0x70;
  execute(announce);
  EXPECT_EQ(utterance.current_levels.announce_bits, 0x30u);
  EXPECT_EQ(utterance.current_levels.announce_mask, 0x70u);
}

TEST_F(ActionExecutorTest, FilterStepsAddARuleAndDeleteOnlyRulesAddedSinceTheOperationBegan) {
  Operation* filter = step({15});
  filter->attr.weight = 2;
  EXPECT_EQ(execute(filter), 1u);
  ASSERT_NE(utterance.filter_tail, nullptr);
  List2* begun_with = utterance.filter_tail;
  execute({15});
  EXPECT_NE(utterance.filter_tail, begun_with);
  DWORD count = 0;
  EXPECT_EQ(execute_action(&utterance, begun_with, &result, step({16}), &count), 1u);
  EXPECT_EQ(utterance.filter_tail, begun_with);
  execute_action(&utterance, begun_with, &result, step({16}), &count);
  EXPECT_EQ(utterance.filter_tail, begun_with);
  // The rules of a run are the engine's to delete at its end.
  while (utterance.filter_tail != nullptr) delete utterance.filter_tail;
}

// ---- Nested operations ----

TEST_F(ActionExecutorTest, PressCountsOneToFourRunTheThreeOperationsInTurn) {
  user_action(10, {{5, 0, 0, u"ten"}});
  user_action(20, {{5, 0, 0, u"twenty"}});
  user_action(30, {{5, 0, 0, u"thirty"}});
  Operation* choice = step({13});
  choice->mult.multcount = 3;
  choice->mult.multops[0] = 10;
  choice->mult.multops[1] = 20;
  choice->mult.multops[2] = 30;
  const char16_t* expected[] = {u"ten", u"twenty", u"thirty", u"ten"};
  for (DWORD press = 0; press < 4; ++press) {
    SCOPED_TRACE(press);
    utterance.clear();
    DWORD count = press;  // the key modes count consecutive presses from 0
    memset(operations_engine.guard, 0, sizeof operations_engine.guard);
    EXPECT_EQ(execute(choice, &count), 0u);
    EXPECT_EQ(said(), expected[press]);
  }
}

TEST_F(ActionExecutorTest, AChoiceWithoutPressCountRunsTheFirstOperation) {
  user_action(10, {{5, 0, 0, u"ten"}});
  user_action(20, {{5, 0, 0, u"twenty"}});
  Operation* choice = step({13});
  choice->mult.multcount = 2;
  choice->mult.multops[0] = 10;
  choice->mult.multops[1] = 20;
  EXPECT_EQ(execute_action(&utterance, nullptr, &result, choice, nullptr), 0u);
  EXPECT_EQ(said(), u"ten");
}

TEST_F(ActionExecutorTest, ANestedRunGivesItsResultWord) {
  user_action(40, {{3}});  // stop speech: result 0
  result = 5;
  EXPECT_EQ(execute({14, 40}), 0u);
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(calls, std::vector<std::string>{"stop"});
}

// ---- Options ----

// The magnifier factors are the numeric options kept outside the settings record; a list
// option is fitted the same way, to its first value, and can be read back here.
TEST_F(ActionExecutorTest, AValueOutsideTheOptionsRangeIsFittedIntoItBeforeItIsSet) {
  struct Case {
    LONG value;
    LONG stored;
  } cases[] = {{99, 0}, {3, 3}, {5, 0}, {4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(execute({8, OPTION_PUNCTUATION, c.value}), 1u);
    LONG value = -1;
    ASSERT_NE(get_option(OPTION_PUNCTUATION, &value, OPTION_VOICE_ROLE, 0, 0), 0);
    EXPECT_EQ(value, c.stored);
  }
}

// ---- History, parameter mode, special command ----

TEST_F(ActionExecutorTest, HistoryStepsCloseTheEntryUnderWayAndAnUnknownCodeFails) {
  // Without an entry under way the commit opens one.
  ASSERT_EQ(spoken_history.under_way, nullptr);
  EXPECT_EQ(execute({75, 7}), 2u);
  EXPECT_NE(spoken_history.under_way, nullptr);  // committed all the same
  EXPECT_FALSE(spoken_history.replaying);
  EXPECT_EQ(execute({75, 5}), 1u);
  EXPECT_TRUE(spoken_history.replaying);
}

TEST_F(ActionExecutorTest, ParameterModeStepsRunTheirCommandsQuietly) {
  EXPECT_EQ(execute({81, 0}), 1u);
  EXPECT_EQ(execute({81, 1}), 1u);
  EXPECT_EQ(execute({81, 3}), 2u);
  EXPECT_EQ(calls, (std::vector<std::string>{"param command 926/1", "param command 927/1"}));
}

// ---- Operation log ----

TEST_F(ActionExecutorTest, TheOperationLogIsAppendedLineByLine) {
  EXPECT_EQ(execute({67, 0, 0, u"abc"}), 1u);
  EXPECT_EQ(read_root_file("operation.log"), std::string("abc\r\n"));
  execute({67, 0, 0, u"de"});
  execute({67});  // no text: nothing
  EXPECT_EQ(read_root_file("operation.log"), std::string("abc\r\nde\r\n"));
}

// ---- Key pass-through ----

// The key events sent, once the pass-through thread has sent `count` of them (bounded).
std::vector<host::InputLogEntry> sent_keys(size_t count) {
  std::vector<host::InputLogEntry> sent;
  for (int round = 0; round < 2000 && sent.size() < count; ++round) {
    std::vector<host::InputLogEntry> more = host::take_input_log();
    sent.insert(sent.end(), more.begin(), more.end());
    if (sent.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return sent;
}

TEST_F(ActionExecutorTest, AnExtendedKeyWithShiftIsSentBetweenShiftDownAndUpWithMarkers) {
  Operation* key = step({28, 0xC8, 4});
  EXPECT_EQ(execute(key), 1u);
  std::vector<host::InputLogEntry> sent = sent_keys(4);
  ASSERT_EQ(sent.size(), 4u);
  struct Expected {
    UINT key;
    UINT scan;
    bool up;
  } expected[] = {{0xA0, 0x2A, false}, {VK_UP, INJECTED_POKED_KEY_MARKER, false},
                  {VK_UP, INJECTED_POKED_KEY_MARKER, true}, {0xA0, 0x2A, true}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i].virtual_key, expected[i].key);
    EXPECT_EQ(sent[i].scan_code & 0xFF, expected[i].scan);
    EXPECT_EQ(sent[i].key_up, expected[i].up);
  }
}

TEST_F(ActionExecutorTest, PrintScreenAndTheWindowsKeyHaveTheirOwnVirtualKeys) {
  struct Case {
    DWORD scan;
    UINT key;
  } cases[] = {{183, VK_SNAPSHOT}, {219, VK_LWIN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scan);
    pass_key_through(c.scan, 0, 0);
    std::vector<host::InputLogEntry> sent = sent_keys(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].virtual_key, c.key);
    EXPECT_TRUE(sent[1].key_up);
  }
}

TEST_F(ActionExecutorTest, ARawKeyCarriesItsScanCodeAndCodesFrom240SendNothing) {
  pass_key_through(0x1E, 0, 1);
  std::vector<host::InputLogEntry> sent = sent_keys(2);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].virtual_key, static_cast<UINT>('A'));
  EXPECT_EQ(sent[0].scan_code & 0xFF, 0x1Eu);
  // Not raw: the ordinary keys' marker.
  pass_key_through(0x1E, 0, 0);
  sent = sent_keys(2);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].scan_code & 0xFF, static_cast<WORD>(INJECTED_KEY_MARKER));
  pass_key_through(240, 0, 0);
  pass_key_through(255, 1, 0);
  EXPECT_TRUE(sent_keys(1).empty());
}

// ---- Type 21: the focus change ----

class FocusChangeTest : public ActionExecutorTest {
 protected:
  void SetUp() override {
    ActionExecutorTest::SetUp();
    install(contacts_list());
    operations_engine.focus_change_speech = 1;
    operations_engine.recorded_focus_mode = 99;  // another mode than the situation's
  }
  DWORD run_top_level(DWORD id) {
    DWORD count = 0;
    return run_operation(&utterance, id, &count, 0, 0, 0, nullptr);
  }
};

TEST_F(FocusChangeTest, AModeChangeRunsItsOperationBeforeTheFocusIsSpokenAndAgainInTheNextTopLevelRun) {
  user_action(582, {{5, 0, 0, u"mode"}});
  user_action(90, {{21}, {14, 91}});
  user_action(91, {{21}});
  operations_engine.recorded_focus_mode = 99;
  EXPECT_EQ(run_top_level(90), 1u);
  EXPECT_EQ(said(), u"mode focus focus");
  EXPECT_EQ(operations_engine.recorded_focus_mode,
            focus_mode_code(current_situation->reading_mode, current_situation->mode_flags));
  // A new top-level run with another mode runs it again.
  utterance.clear();
  operations_engine.recorded_focus_mode = 99;
  run_top_level(91);
  EXPECT_EQ(said(), u"mode focus");
  EXPECT_EQ(calls, (std::vector<std::string>{"focus change 0", "focus change 0", "focus change 0"}));
}

TEST_F(FocusChangeTest, AModeChangeOperationWithoutStepsCountsAsNoneAndRaisesTheFlag) {
  default_action(582, {});
  user_action(90, {{21}});
  run_top_level(90);
  EXPECT_EQ(calls, std::vector<std::string>{"focus change 1"});
  EXPECT_EQ(said(), u"focus");
}

TEST_F(FocusChangeTest, TheSameModeOrNoAllowanceSpeaksWithoutTheModeChange) {
  user_action(582, {{5, 0, 0, u"mode"}});
  operations_engine.recorded_focus_mode =
      focus_mode_code(current_situation->reading_mode, current_situation->mode_flags);
  mode_change_flag = 1;
  EXPECT_EQ(execute({21}), 1u);
  operations_engine.recorded_focus_mode = 99;
  operations_engine.focus_change_speech = 0;
  EXPECT_EQ(execute({21}), 1u);
  EXPECT_EQ(said(), u"focus focus");
  EXPECT_EQ(calls, (std::vector<std::string>{"focus change 0", "focus change 0"}));
}

// The forced-change flag of the situation compared with, as each focus change found it.
std::vector<DWORD> forced_seen;
int focus_change_noting_forced(ReaderSituation* situation, UString* utterance, int mode_changed) {
  forced_seen.push_back(situation->previous != nullptr ? situation->previous->forced_change : 99);
  return focus_change(situation, utterance, mode_changed);
}

// The reader key's Enter (type 22 of value 1) where the reading cursor is taken already: the
// next focus change runs the mode change, as when the cursor was taken (no mode-change action:
// the flag), and compares with the focus forced, once; the moves' take (value 0) and a take
// that finds no cursor taken say the change as ever.
TEST_F(FocusChangeTest, TheReadingCursorAskedForAgainSaysItsModeAndItsFocusOnce) {
  ACTION_EXECUTOR_LINKS links = recording_links();
  links.speak_focus_change = focus_change_noting_forced;
  set_action_executor_links(&links);
  install(contacts_list());
  ASSERT_NE(current_situation->previous, nullptr);
  default_action(582, {});
  const struct {
    const char* name;
    DWORD reading_mode;
    LONG value;
    const char* focus_change;
    DWORD forced;
  } cases[] = {
      {"asked for again", READ_READING_CURSOR, FOLLOW_SAYS_TAKEN_CURSOR, "focus change 1", 1},
      {"taken by a move's take", READ_READING_CURSOR, 0, "focus change 0", 0},
      {"not taken before", READ_PHYSICAL_FOCUS, FOLLOW_SAYS_TAKEN_CURSOR, "focus change 0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    current_situation->reading_mode = c.reading_mode;
    operations_engine.recorded_focus_mode =
        focus_mode_code(current_situation->reading_mode, current_situation->mode_flags);
    calls.clear();
    forced_seen.clear();
    execute({22, 1, c.value});
    execute({21});
    execute({21});  // once: the next change is said as ever
    EXPECT_EQ(calls, (std::vector<std::string>{"follow 1", c.focus_change, "focus change 0"}));
    EXPECT_EQ(forced_seen, (std::vector<DWORD>{c.forced, 0}));
    EXPECT_EQ(current_situation->previous->forced_change, 0u) << "the flag is cleared once said";
  }
}

int reading_ends = 0;
int ends_here(ReaderSituation*) { return reading_ends; }
void keep_place(ReaderSituation*, UString*) { note("keep place"); }

TEST_F(FocusChangeTest, InDocumentReadModeTheReadingCursorKeepsItsPlaceUntilReadingEnds) {
  ACTION_EXECUTOR_LINKS links = recording_links();
  links.continuous_reading_ends_here = ends_here;
  links.keep_reading_cursor_place = keep_place;
  set_action_executor_links(&links);
  current_situation->mode_flags |= MODE_DOCUMENT_READ;
  reading_ends = 0;
  result = 0;
  EXPECT_EQ(execute({21}), 1u);
  EXPECT_EQ(result, 0u);
  reading_ends = 1;
  EXPECT_EQ(execute({21}), 1u);
  EXPECT_EQ(calls, (std::vector<std::string>{"keep place", "focus change 0"}));
}

}  // namespace
