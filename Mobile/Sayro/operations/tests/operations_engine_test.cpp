// The operations engine over small situations and actions built from tables: the class table,
// the lookup order, conditions, IF/ELSE/ENDIF blocks, the guard, option values recorded and put
// back, and what a top-level run speaks. Steps run through a recording executor.
#include <gtest/gtest.h>
#include <host/phone_model.h>
#include <host/registry_store.h>
#include <testing/device_root_fixture.h>

#include <stdlib.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "link_records.h"
#include "applications.h"
#include "area.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "focus_stage_links.h"
#include "heap_strings.h"
#include "labels.h"
#include "kernel/internal/clock.h"
#include "operations_engine.h"
#include "option_links.h"
#include "options.h"
#include "output_atlas.h"
#include "output_map_fixture.h"
#include "phone_state.h"
#include "reader_links.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "reader_state.h"
#include "reader_tables_fixture.h"
#include "settings_schema.h"
#include "speech_server_link.h"
#include "spoken_history.h"
#include "system_info.h"
#include "test_situations.h"
#include "utterance.h"

namespace {

// The engine's entries as the program wires them, after the start state.
void wire_operations_engine() {
  reset_operations_engine();
  set_filled_links(reader_command_links, set_reader_command_links,
                   {fill_operations_engine_links, fill_operation_description_links});
  set_filled_links(operations_engine_links(), set_operations_engine_links, {fill_operations_engine_links});
  set_filled_links(option_links(), set_option_links, {fill_operations_engine_links});
}

// Action types of the recording executor (the engine handles 8 through the executor too).
constexpr DWORD SAY = 2;         // says the step's text; its status is the step's value
constexpr DWORD SET_RESULT = 3;  // the result word becomes the step's value
constexpr DWORD RUN_NESTED = 14; // runs operation `param` as a nested run

struct StepSpec {
  DWORD type;
  DWORD param = 0;
  LONG value = 0;
  const WCHAR* text = nullptr;
  DWORD flags = 0;
  OPERATION_KEYTEST condition = {};
};

std::vector<std::string> executed;
std::u16string heard;
int mutes = 0;

std::string narrow(const WCHAR* text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) out += static_cast<char>(*text);
  return out;
}

DWORD recording_executor(UString* utterance, List2*, DWORD* result, Operation* step,
                         DWORD* press_count) {
  switch (step->op.id) {
    case SAY:
      executed.push_back(narrow(step->op.text));
      if (step->op.text != nullptr) utterance->add_text(step->op.text, 0);
      return step->op.value;
    case SET_RESULT:
      *result = step->op.value;
      return STEP_DONE;
    case RUN_NESTED:
      executed.push_back("run " + std::to_string(step->op.param));
      *result = run_operation(utterance, step->op.param, press_count, 0, 1, *result, nullptr);
      return STEP_DONE;
    case STEP_SET_OPTION:
      executed.push_back("option " + std::to_string(step->op.param) + "=" +
                         std::to_string(static_cast<LONG>(step->op.value)));
      set_option(step->op.param, static_cast<LONG>(step->op.value), step->op.max >> 16,
                 step->op.max & 0xFFFF);
      return STEP_DONE;
    default:
      executed.push_back("type " + std::to_string(step->op.id));
      return STEP_DONE;
  }
}

DWORD fake_append(DWORD, const WCHAR* text, DWORD length, DWORD, const LONG*, DWORD) {
  heard.append(text, length);
  return 0;
}
DWORD fake_speak(DWORD, DWORD, DWORD) { return 0; }
DWORD fake_mute(DWORD) {
  ++mutes;
  return 0;
}
DWORD fake_index(DWORD, DWORD* last, DWORD* speaking) {
  *last = 0;
  *speaking = 0;
  return 0;
}

// Spoken text without the spaces that runs begin and end with.
std::u16string spoken() {
  std::u16string text = heard;
  while (!text.empty() && text.front() == u' ') text.erase(0, 1);
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}

OPERATION_KEYTEST when(DWORD kind, DWORD id, DWORD value, DWORD test = 1,
                       const WCHAR* text = nullptr) {
  return {test, id, kind, value, const_cast<WCHAR*>(text)};
}
// A condition on the status of the previous step.
OPERATION_KEYTEST previous_status_is(DWORD status) { return when(TEST_RETURN, 0, status); }

Action* make_action(List2** head, List2** tail, DWORD id, const std::vector<StepSpec>& steps,
                    DWORD restore = RESTORE_DEFAULT) {
  auto* action = new Action(head, tail);
  action->record.id = id;
  action->record.restore = restore;
  for (const StepSpec& spec : steps) {
    auto* step = new Operation(&action->operations_head, &action->operations_tail);
    step->op.id = spec.type;
    step->op.param = spec.param;
    step->op.value = static_cast<DWORD>(spec.value);
    step->op.flags = spec.flags;
    if (spec.text != nullptr) SetString(&step->op.text, spec.text);
    step->keytest = spec.condition;
    step->keytest.text = nullptr;
    if (spec.condition.text != nullptr) SetString(&step->keytest.text, spec.condition.text);
  }
  return action;
}

// A list window whose second item has the focus; the item is checked and has a filter.
TestSituationSpec contacts_list() {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {LISTBOX, 0, {0, 20, 240, 300}},
                {ITEM, 1, {0, 20, 240, 40}, u"Anna"},
                {ITEM, 1, {0, 40, 240, 60}, u"Bert", 0,
                 {{static_cast<int>(AREA_STATE::checked), 1},
                  {static_cast<int>(AREA_STATE::visited), 3}}}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  spec.foci = {{3, {0, 40, 240, 60}, 1, 3}};
  return spec;
}

class OperationsEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    reset_operations_engine();
    executed.clear();
    heard.clear();
    mutes = 0;
    OPERATIONS_ENGINE_LINKS links = {};
    links.execute_action = recording_executor;
    set_operations_engine_links(&links);
    reader_settings = new ReaderSettings;
    map = new_output_map(u"Map");
    reader_settings->current_map = map;
    use_output_map_links();
    zym_calls.append = fake_append;
    zym_calls.speak = fake_speak;
    zym_calls.mute = fake_mute;
    zym_calls.index = fake_index;
    speech_link = SpeechLinkState{};
    speech_link.handle = 9;
    speech_link.current_unit = 1;
    speech_link.halted = false;
    spoken_history = SpokenHistory{};
    text_selection_flag = 0;
  }

  void TearDown() override {
    release_reader_situations();
    destroy_all_test_situations();
    reset_operations_engine();
    set_operations_engine_links(nullptr);
    delete_action_list(&user_head, &user_tail);
    delete_action_list(&default_head, &default_tail);
    delete reader_settings;
    reader_settings = nullptr;
    delete map;
    set_current_map_links(nullptr);
    clear_history();
    speech_link = SpeechLinkState{};
    reset_zym_calls();
    host::clock::use_virtual(false);
  }

  // A user action of the settings for the id.
  Action* user_action(DWORD id, const std::vector<StepSpec>& steps, DWORD restore = RESTORE_DEFAULT) {
    Action* action = make_action(&user_head, &user_tail, id, steps, restore);
    reader_settings->user_action_table[id] = action;
    return action;
  }
  Action* default_action(DWORD id, const std::vector<StepSpec>& steps) {
    Action* action = make_action(&default_head, &default_tail, id, steps);
    reader_settings->default_action_table[id] = action;
    return action;
  }

  BuiltSituation install(const TestSituationSpec& spec) {
    BuiltSituation built = build_test_situation(spec);
    install_situation(built.situation);
    current_situation->update_focus();
    return built;
  }

  DWORD run(DWORD id, DWORD result = 0) {
    UString utterance;
    DWORD press_count = 0;
    return run_operation(&utterance, id, &press_count, 0, 0, result, nullptr);
  }
  void speak(DWORD id, int suppress_repeat = 0) {
    DWORD press_count = 0;
    run_operation_and_speak(id, &press_count, 0, suppress_repeat, 0);
  }

  LONG option_value(DWORD option) {
    LONG value = -99;
    EXPECT_NE(get_option(option, &value, OPTION_VOICE_ROLE, 0, 0), 0) << option;
    return value;
  }

  Output_Atlas* map = nullptr;
  List2* user_head = nullptr;
  List2* user_tail = nullptr;
  List2* default_head = nullptr;
  List2* default_tail = nullptr;
  InstalledReaderTables tables;
};

// ---- Classes ----

TEST(OperationClasses, EveryIdHasTheClassOfItsRangeAndIdsBeyondTheTableHaveNone) {
  struct Case {
    DWORD id;
    DWORD expected;
  } cases[] = {{0, 0},   {1, 8},    {2, 0},   {28, 1},   {46, 2},   {90, 1},   {111, 3},
               {173, 13}, {174, 24}, {394, 13}, {422, 13}, {423, 3},  {424, 14}, {453, 14},
               {454, 3},  {558, 18}, {577, 18}, {582, 1},  {652, 19}, {666, 18}, {705, 18},
               {706, 23}, {720, 24}, {723, 23}, {724, 1},  {725, 0},  {100000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(operation_class(c.id), c.expected);
  }
  EXPECT_TRUE(operation_in_class_13(173));
  EXPECT_FALSE(operation_in_class_13(424));
  EXPECT_TRUE(operation_in_class_14(424));
  EXPECT_FALSE(operation_in_class_14(725));
}

TEST(OperationClasses, TheClassesHoldAsManyIdsAsTheirRanges) {
  const int expected[25] = {76, 21, 12, 50, 29, 50, 50, 50, 15, 25, 9,  16, 51,
                            30, 30, 8,  10, 41, 60, 23, 21, 21, 3,  16, 7};
  int counted[25] = {};
  for (DWORD id = 1; id < OPERATION_IDS; ++id) {
    DWORD found = operation_class(id);
    ASSERT_LT(found, 25u);
    ++counted[found];
  }
  for (int k = 0; k < 25; ++k) EXPECT_EQ(counted[k], expected[k]) << "class " << k;
}

// Every id of 1 to 724 has the class that this listing of the classes by id gives: a swapped
// or shifted range fails here even when the counts stay the same.
TEST(OperationClasses, EveryIdHasTheClassOfTheListingByClass) {
  const char* listing[25] = {
      "2-5,7-10,12-15,17-20,23-26,48-49,53-61,63-66,71-76,78-81,144,210-212,475-476,496-499,"
      "503-516,579-581,653-655,662",
      "28-34,90,101-102,455,472,474,501-502,517,582,658-659,661,724",
      "35-46",
      "111-139,379-385,389-393,423,454,456-460,473,584",
      "77,84-89,140-142,145-150,160-162,176-177,213,387-388,461,482-484,494",
      "178-189,214-251",
      "68-69,202-209,252-291",
      "190-201,292-329",
      "1,6,11,16,21-22,27,47,50-52,62,70,143,578",
      "82-83,91-98,158-159,167-168,171-172,478-481,485-488,495",
      "99-100,163-166,169-170,386",
      "67,103-110,151-157",
      "330-378,492-493",
      "173,394-422",
      "424-453",
      "462-464,477,500,663-665",
      "465-471,489-491",
      "518-557,583",
      "558-577,666-705",
      "585-605,652,657",
      "606-626",
      "627-647",
      "648-649,656",
      "706-719,722-723",
      "174-175,650-651,660,720-721",
  };
  int listed_class[OPERATION_IDS];
  std::fill(std::begin(listed_class), std::end(listed_class), -1);
  int ranges = 0;
  for (int k = 0; k < 25; ++k) {
    for (const char* at = listing[k]; *at != 0;) {
      char* end = nullptr;
      long first = strtol(at, &end, 10);
      long last = *end == '-' ? strtol(end + 1, &end, 10) : first;
      ++ranges;
      for (long id = first; id <= last; ++id) {
        ASSERT_EQ(listed_class[id], -1) << "id " << id << " listed twice";
        listed_class[id] = k;
      }
      at = *end == ',' ? end + 1 : end;
    }
  }
  EXPECT_EQ(ranges, 112);
  for (DWORD id = 1; id < OPERATION_IDS; ++id) {
    ASSERT_NE(listed_class[id], -1) << "id " << id << " is in no listed range";
    EXPECT_EQ(operation_class(id), static_cast<DWORD>(listed_class[id])) << "id " << id;
  }
}

// ---- Lookup ----

TEST_F(OperationsEngineTest, AnAreaFilterWinsOverTheMapChainWhichWinsOverTheSettings) {
  BuiltSituation built = install(contacts_list());
  Area* item = built.area(3);
  auto* filter = new DetectFilter(ITEM, u"item", nullptr);
  make_action(&filter->actions_head, &filter->actions_tail, 40, {{SAY, 0, 1, u"filter"}});
  // A filter of a parent is found too.
  built.area(1)->filter = filter->Open();
  auto* base = new Detect_Atlas();
  auto* detection_map = new Detect_Atlas();
  detection_map->base_map = base;
  Action* mapped = make_action(&base->actions_head, &base->actions_tail, 40, {{SAY, 0, 1, u"map"}});
  base->action_table[40] = mapped;
  Action* mapped_only = make_action(&base->actions_head, &base->actions_tail, 41, {});
  base->action_table[41] = mapped_only;
  Action* settings_only = user_action(42, {{SAY, 0, 1, u"settings"}});
  user_action(40, {{SAY}});

  Action* found = find_operation(40, item, detection_map, reader_settings, 0);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, filter->first_action());
  EXPECT_EQ(operations_engine.supplying_filter, filter);
  EXPECT_EQ(find_operation(40, nullptr, detection_map, reader_settings, 0), mapped);
  EXPECT_EQ(operations_engine.supplying_map, base);
  EXPECT_EQ(find_operation(41, item, detection_map, reader_settings, 0), mapped_only);
  EXPECT_EQ(find_operation(41, item, detection_map, reader_settings, 4), nullptr);
  EXPECT_EQ(find_operation(42, item, detection_map, reader_settings, 0), settings_only);

  // The focus area starts the chain for the current situation.
  EXPECT_EQ(find_operation_for_situation(40, current_situation, reader_settings),
            filter->first_action());
  // The chain ends at the screen and the root: a filter above them is never asked.
  built.area(1)->filter->record.type = ITEM;
  delete detection_map;
  delete base;
}

TEST_F(OperationsEngineTest, ADynamicCommandOfAFilterCountsOnlyWithSteps) {
  BuiltSituation built = install(contacts_list());
  auto* filter = new DetectFilter(ITEM, u"item", nullptr);
  make_action(&filter->actions_head, &filter->actions_tail, 560, {});
  built.area(3)->filter = filter->Open();
  Action* settings = user_action(560, {{SAY, 0, 1, u"settings"}});
  EXPECT_EQ(find_operation_for_situation(560, current_situation, reader_settings), settings);
  Action* with_steps =
      make_action(&filter->actions_head, &filter->actions_tail, 560, {{SAY, 0, 1, u"filter"}});
  EXPECT_EQ(find_operation_for_situation(560, current_situation, reader_settings), with_steps);
}

TEST_F(OperationsEngineTest, TheSettingsModesChooseBetweenTheUserAndTheDefaultAction) {
  Action* user_empty = user_action(50, {});
  Action* fallback = default_action(50, {{SAY}});
  Action* user_full = user_action(51, {{SAY}});
  Action* fallback_51 = default_action(51, {{SAY}});
  Action* fallback_52 = default_action(52, {});
  struct Case {
    DWORD id;
    DWORD mode;
    Action* expected;
  } cases[] = {{50, 0, user_empty}, {50, 1, fallback},    {50, 2, fallback},
               {50, 3, fallback},   {51, 3, user_full},   {51, 1, fallback_51},
               {52, 0, fallback_52}, {53, 0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " mode " + std::to_string(c.mode));
    EXPECT_EQ(find_operation(c.id, nullptr, nullptr, reader_settings, c.mode), c.expected);
  }
}

TEST_F(OperationsEngineTest, AModeChangeFoundOnlyAsADefaultWithoutStepsCountsAsNone) {
  default_action(OPERATION_MODE_CHANGE, {});
  Action* found = find_operation_for_situation(OPERATION_MODE_CHANGE, nullptr, reader_settings);
  ASSERT_NE(found, nullptr);
  EXPECT_FALSE(action_has_steps(found));
  EXPECT_EQ(run_operation_quietly(OPERATION_MODE_CHANGE, nullptr), 0);
  EXPECT_TRUE(executed.empty());
}

TEST_F(OperationsEngineTest, IdsBeyondTheTablesFindNothingAndRunNothing) {
  EXPECT_EQ(find_operation(725, nullptr, nullptr, reader_settings, 0), nullptr);
  EXPECT_EQ(find_operation(0xFFFFFFFF, nullptr, nullptr, reader_settings, 0), nullptr);
  EXPECT_EQ(run(725, 17), 17u);
  EXPECT_EQ(run(0x80000000, 5), 5u);
  // A chained or nested id from a file that is out of range does nothing either.
  user_action(60, {{STEP_CHAIN, 725}, {RUN_NESTED, 9999}, {SAY, 0, 1, u"after"}});
  run(60);
  EXPECT_EQ(executed, (std::vector<std::string>{"run 9999", "after"}));
}

TEST_F(OperationsEngineTest, OperationsOfClass14And423AreNotRunById) {
  user_action(430, {{SAY, 0, 1, u"class 14"}});
  user_action(423, {{SAY, 0, 1, u"423"}});
  EXPECT_EQ(run(430, 3), 3u);
  EXPECT_EQ(run(423, 3), 3u);
  EXPECT_TRUE(executed.empty());
}

// ---- Conditions ----

TEST_F(OperationsEngineTest, ConditionsReadTheSettingsTheReaderAndTheFocusArea) {
  install(contacts_list());
  ASSERT_NE(current_situation, nullptr);
  ASSERT_NE(current_situation->current_info.focus_area, nullptr);
  ASSERT_EQ(current_situation->current_info.focus_area->type, ITEM);
  reader_settings->global.announce_mag_change = 1;
  reader_settings->global.click_read = 0;
  reader_settings->global.auto_speech = 1;
  current_output_settings(reader_settings)->physical_wrap = 1;
  current_situation->mode_flags = MODE_DOCUMENT_READ;
  wcscpy(qvl_systeminfo.oem_info, u"Phone Maker 300");
  operations_engine.recorded_focus_mode = 4;
  struct Case {
    const char* name;
    OPERATION_KEYTEST condition;
    int known;
    LONG value;
  } cases[] = {
      {"previous status", when(TEST_RETURN, 0, 0), 1, 2},
      {"announce magnifier change", when(TEST_PARAMETERS, 1, 0), 1, 2},
      {"always 1", when(TEST_PARAMETERS, 7, 0), 1, 1},
      {"physical wrap", when(TEST_PARAMETERS, 9, 0), 1, 2},
      {"always 2", when(TEST_PARAMETERS, 14, 0), 1, 2},
      {"click read", when(TEST_PARAMETERS, 13, 0), 1, 1},
      {"auto speech", when(TEST_PARAMETERS, 18, 0), 1, 2},
      {"parameter 0", when(TEST_PARAMETERS, 0, 0), 0, 0},
      {"parameter 19", when(TEST_PARAMETERS, 19, 0), 0, 0},
      {"parameter 50", when(TEST_PARAMETERS, 50, 0), 0, 0},
      {"type index", when(TEST_VARIABLES, 1, 0), 1, static_cast<LONG>(stored_index_of_type(ITEM))},
      {"checked", when(TEST_VARIABLES, 2, 0), 1, 1},
      {"greyed", when(TEST_VARIABLES, 3, 0), 1, 0},
      {"visited", when(TEST_VARIABLES, 26, 0), 1, 3},
      {"state byte 32", when(TEST_VARIABLES, 21, 0), 1, 0},
      {"no context area", when(TEST_VARIABLES, 22, 0), 1, 1},
      {"document read", when(TEST_VARIABLES, 25, 0), 1, 2},
      {"cursor keys mode", when(TEST_VARIABLES, 28, 0), 1, 1},
      {"always 7", when(TEST_VARIABLES, 32, 0), 1, 7},
      {"recorded focus mode", when(TEST_VARIABLES, 34, 0), 1, 5},
      {"OEM pattern matches", when(TEST_VARIABLES, 40, 0, 1, u"Phone*"), 1, 2},
      {"OEM pattern differs", when(TEST_VARIABLES, 40, 0, 1, u"Other*"), 1, 1},
      {"OEM without a pattern", when(TEST_VARIABLES, 40, 0), 1, 0},
      {"variable 0", when(TEST_VARIABLES, 0, 0), 0, 0},
      {"variable 43", when(TEST_VARIABLES, 43, 0), 0, 0},
      {"variable 50", when(TEST_VARIABLES, 50, 0), 0, 0},
      {"kind 4", when(4, 1, 0), 0, 0},
      {"kind 0", when(0, 1, 0), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LONG value = -77;
    int known = evaluate_condition(&c.condition, STEP_FAILED, &value);
    EXPECT_EQ(known, c.known);
    if (c.known) EXPECT_EQ(value, c.value);
  }
  memset(qvl_systeminfo.oem_info, 0, sizeof qvl_systeminfo.oem_info);
}

TEST_F(OperationsEngineTest, FocusAreaVariablesAreUnknownWithoutASituation) {
  for (DWORD id : {1u, 2u, 14u, 19u, 24u, 25u}) {
    SCOPED_TRACE(id);
    LONG value = -77;
    OPERATION_KEYTEST condition = when(TEST_VARIABLES, id, 0);
    EXPECT_EQ(evaluate_condition(&condition, 0, &value), 0);
  }
}

TEST_F(OperationsEngineTest, PhoneVariablesReadThePhoneStateOnceRefreshed) {
  int refreshed = 0;
  static int* count = nullptr;
  count = &refreshed;
  OPERATIONS_ENGINE_LINKS links = {};
  links.update_phone_status = [] { ++*count; };
  set_operations_engine_links(&links);
  struct Case {
    const char* name;
    std::vector<std::pair<PHONE_STATE_WORD, LONG>> words;
    DWORD variable;
    LONG expected;
  } cases[] = {
      {"SIM in", {}, 35, 1},
      {"no SIM", {{PS_SIM_NOT_INSERTED, 1}}, 35, 2},
      {"SIM failed", {{PS_SIM_FAILED, 1}}, 35, 3},
      {"no call", {}, 36, 1},
      {"missed call", {{PS_MISSED_CALL, 1}}, 36, 2},
      {"ringing", {{PS_CALL_PRESENT, 1}, {PS_RINGING, 1}}, 36, 3},
      {"connected", {{PS_CALL_PRESENT, 1}, {PS_CALL_CONNECTED, 1}}, 36, 4},
      {"on hold", {{PS_CALL_PRESENT, 1}, {PS_CALL_ON_HOLD, 1}}, 36, 5},
      {"dialling", {{PS_CALL_PRESENT, 1}, {PS_DIALLING, 1}}, 36, 6},
      {"radio off", {{PS_RADIO_OFF, 1}}, 38, 2},
  };
  PHONE_STATE saved = {};
  for (int i = 0; i < PHONE_STATE_NUMBERS; ++i) saved.word[i] = phone_state().word[i];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < PHONE_STATE_NUMBERS; ++i) phone_state().word[i] = 0;
    for (const auto& [word, value] : c.words) phone_state().word[word] = value;
    int before = refreshed;
    LONG value = -77;
    OPERATION_KEYTEST condition = when(TEST_VARIABLES, c.variable, 0);
    EXPECT_EQ(evaluate_condition(&condition, 0, &value), 1);
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(refreshed, before + 1);
  }
  for (int i = 0; i < PHONE_STATE_NUMBERS; ++i) phone_state().word[i] = saved.word[i];
}

// The phone of the simulated device, read through the phone state monitor that the engine
// refreshes once per top-level run.
TEST_F(OperationsEngineTest, SimAndCallVariablesFollowTheScriptedPhone) {
  namespace phone = host::phone;
  host::testing::TemporaryDeviceRoot root{"operations_engine_phone"};
  ASSERT_TRUE(root.install("ril.dll"));
  host::registry_reset();
  phone::reset();
  wire_operations_engine();  // the engine's phone refresh
  phone::set_sim_state(phone::SimState::missing);
  LONG value = 0;
  OPERATION_KEYTEST sim = when(TEST_VARIABLES, 35, 0);
  OPERATION_KEYTEST call = when(TEST_VARIABLES, 36, 0);
  EXPECT_EQ(evaluate_condition(&sim, 0, &value), 1);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(operations_engine.refresh_bits & REFRESHED_PHONE, REFRESHED_PHONE);
  phone_state_stop();
  phone::set_sim_state(phone::SimState::present);
  // A new top-level run reads the phone afresh.
  operations_engine.refresh_bits = 0;
  EXPECT_EQ(evaluate_condition(&sim, 0, &value), 1);
  EXPECT_EQ(value, 1);
  phone::CallId ringing = phone::incoming_call(u"+15550123", u"Anna");
  // Within one run the phone is not read again.
  EXPECT_EQ(evaluate_condition(&call, 0, &value), 1);
  EXPECT_EQ(value, 1);
  struct Step {
    void (*act)(phone::CallId);
    LONG expected;
  } steps[] = {{[](phone::CallId) {}, 3}, {phone::answer, 4}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.expected);
    step.act(ringing);
    operations_engine.refresh_bits = 0;
    EXPECT_EQ(evaluate_condition(&call, 0, &value), 1);
    EXPECT_EQ(value, step.expected);
  }
  phone::hang_up(ringing);
  phone_state_stop();
  phone::reset();
}

// ---- Blocks ----

TEST_F(OperationsEngineTest, IfElseEndifRunsOnePartAndCountsIfsInsideASkippedPart) {
  auto blocks = [](DWORD first_status) {
    return std::vector<StepSpec>{
        {SAY, 0, static_cast<LONG>(first_status), u"first"},
        {STEP_IF, 0, 0, nullptr, 0, previous_status_is(STEP_DONE)},
        {SAY, 0, 1, u"then"},
        {STEP_ELSE},
        {STEP_IF, 0, 0, nullptr, 0, previous_status_is(STEP_FAILED)},
        {SAY, 0, 1, u"inner then"},
        {STEP_ELSE},
        {SAY, 0, 1, u"inner else"},
        {STEP_ENDIF},
        {SAY, 0, 1, u"else"},
        {STEP_ENDIF},
        {SAY, 0, 1, u"after"}};
  };
  user_action(70, blocks(STEP_DONE));
  run(70);
  EXPECT_EQ(executed, (std::vector<std::string>{"first", "then", "after"}));
  executed.clear();
  user_action(71, blocks(STEP_FAILED));
  run(71);
  EXPECT_EQ(executed, (std::vector<std::string>{"first", "inner then", "else", "after"}));
  executed.clear();
  // A condition that differs (test other than 1) holds when the value is not equal.
  OPERATION_KEYTEST differs = previous_status_is(STEP_DONE);
  differs.test = 0;
  user_action(72, {{SAY, 0, 2, u"failed"}, {STEP_IF, 0, 0, nullptr, 0, differs},
                   {SAY, 0, 1, u"not done"}, {STEP_ENDIF}});
  run(72);
  EXPECT_EQ(executed, (std::vector<std::string>{"failed", "not done"}));
}

TEST_F(OperationsEngineTest, ThirtyTwoNestedIfsRunAndTheThirtyThirdStopsTheAction) {
  auto nested = [](int depth) {
    std::vector<StepSpec> steps;
    for (int i = 0; i < depth; ++i) steps.push_back({STEP_IF, 0, 0, nullptr, 0, previous_status_is(0)});
    steps.push_back({SAY, 0, 0, u"deepest"});
    for (int i = 0; i < depth; ++i) steps.push_back({STEP_ENDIF});
    steps.push_back({SAY, 0, 0, u"after"});
    return steps;
  };
  user_action(73, nested(32));
  run(73);
  EXPECT_EQ(executed, (std::vector<std::string>{"deepest", "after"}));
  executed.clear();
  user_action(74, nested(33));
  run(74);
  EXPECT_TRUE(executed.empty());
}

TEST_F(OperationsEngineTest, AnElseOrEndifWithoutAnIfAbortsButRecordedOptionsAreStillRestored) {
  current_output_settings(reader_settings)->columns = 0;
  for (DWORD stray : {STEP_ELSE, STEP_ENDIF}) {
    SCOPED_TRACE(stray);
    executed.clear();
    user_action(75, {{STEP_SET_OPTION, OPTION_COLUMNS, 1, nullptr, 1}, {stray}, {SAY, 0, 1, u"never"}});
    run(75);
    EXPECT_EQ(executed, (std::vector<std::string>{"option 1126=1", "option 1126=0"}));
    EXPECT_EQ(option_value(OPTION_COLUMNS), 0);
  }
}

// ---- The guard and chains ----

TEST_F(OperationsEngineTest, AnOperationReachedTwiceInOneRunRunsOnce) {
  user_action(600, {{SAY, 0, 1, u"600"}, {RUN_NESTED, 600}, {RUN_NESTED, 601}});
  user_action(601, {{RUN_NESTED, 600}, {SAY, 0, 1, u"601"}});
  run(600);
  EXPECT_EQ(executed, (std::vector<std::string>{"600", "run 600", "run 601", "run 600", "601"}));
  // The next top-level run starts with a clear guard.
  executed.clear();
  run(600);
  EXPECT_EQ(executed.front(), "600");
}

TEST_F(OperationsEngineTest, AChainedActionRunsInPlaceAndTheListGoesOnAfterIt) {
  user_action(80, {{SAY, 0, 1, u"one"}, {STEP_CHAIN, 81}, {SAY, 0, 1, u"three"}});
  user_action(81, {{SAY, 0, 1, u"two"}, {STEP_CHAIN, 82}});
  user_action(82, {{SAY, 0, 1, u"never"}});
  run(80);
  EXPECT_EQ(executed, (std::vector<std::string>{"one", "two", "three"}));
}

// ---- Recorded options ----

TEST_F(OperationsEngineTest, ARestorableOptionChangedForARunIsPutBackAfterIt) {
  OutputSettings* record = current_output_settings(reader_settings);
  record->columns = 0;
  user_action(90 + 1, {{STEP_SET_OPTION, OPTION_COLUMNS, 1, nullptr, 1},
                       {STEP_SET_OPTION, OPTION_COLUMNS, 0, nullptr, 1},
                       {STEP_SET_OPTION, OPTION_COLUMNS, 1, nullptr, 1},
                       {SAY, 0, 1, u"read in columns"}});
  run(91);
  // Put back newest first, so that the value from before the first step stays.
  EXPECT_EQ(executed, (std::vector<std::string>{"option 1126=1", "option 1126=0", "option 1126=1",
                                                "read in columns", "option 1126=0",
                                                "option 1126=1", "option 1126=0"}));
  EXPECT_EQ(option_value(OPTION_COLUMNS), 0);
  // Without flags bit 0 the change stays.
  user_action(92, {{STEP_SET_OPTION, OPTION_COLUMNS, 1}});
  run(92);
  EXPECT_EQ(option_value(OPTION_COLUMNS), 1);
}

TEST_F(OperationsEngineTest, Type54PutsTheRecordedValuesBackAtOnce) {
  current_output_settings(reader_settings)->columns = 0;
  user_action(93, {{STEP_SET_OPTION, OPTION_COLUMNS, 1, nullptr, 1}, {STEP_RESTORE_NOW},
                   {SAY, 0, 1, u"later"}});
  run(93);
  EXPECT_EQ(executed, (std::vector<std::string>{"option 1126=1", "option 1126=0", "later"}));
}

TEST_F(OperationsEngineTest, AnOptionThatCannotBeRestoredIsNotRecorded) {
  // Option 7 is not marked restorable in the option table, so neither it nor the two
  // magnification options it stands for are recorded (nor do those two give a value to record,
  // or take one back: the magnifier keeps them).
  user_action(94, {{STEP_SET_OPTION, OPTION_MAGNIFY_XY, 3, nullptr, 1}});
  run(94);
  EXPECT_EQ(executed, (std::vector<std::string>{"option 7=3"}));
}

TEST_F(OperationsEngineTest, SpeechSwitchedOnForOneOperationIsSwitchedOffAfterItsOutput) {
  set_option(OPTION_SPEECH_ON, 0, 0, 0);
  ASSERT_EQ(option_value(OPTION_SPEECH_ON), 0);
  user_action(95, {{STEP_SET_OPTION, OPTION_SPEECH_ON, 1, nullptr, 1},
                   {SAY, 0, 1, u"speech on"},
                   {STEP_SET_OPTION, OPTION_SPEECH_ON, 1, nullptr, 1}});
  speak(95);
  EXPECT_EQ(spoken(), u"speech on");
  EXPECT_EQ(option_value(OPTION_SPEECH_ON), 0);
  EXPECT_EQ(operations_engine.speech_switch_pending, 0);
  set_option(OPTION_SPEECH_ON, 1, 0, 0);
}

// ---- The spoken run ----

TEST_F(OperationsEngineTest, RepeatSuppressionSpeaksNothingForTheSameOutput) {
  user_action(100, {{SAY, 0, 1, u"same words"}, {SET_RESULT, 0, 1}});
  speak(100, 1);
  EXPECT_EQ(spoken(), u"same words");
  ASSERT_NE(operations_engine.last_output, nullptr);
  heard.clear();
  speak(100, 1);
  EXPECT_EQ(spoken(), u"");
  speak(100, 0);
  EXPECT_EQ(spoken(), u"same words");
  // An output whose run left the result 0 is spoken but not kept.
  user_action(101, {{SAY, 0, 1, u"other words"}});
  heard.clear();
  speak(101, 1);
  EXPECT_EQ(spoken(), u"other words");
  heard.clear();
  speak(100, 1);
  EXPECT_EQ(spoken(), u"");
  free_last_output();
  EXPECT_EQ(operations_engine.last_output, nullptr);
}

TEST_F(OperationsEngineTest, InDocumentReadModeTheOutputIsQueuedAndTheHistoryEntryClosed) {
  install(contacts_list());
  user_action(102, {{SAY, 0, 1, u"a paragraph"}});
  speak(102);
  EXPECT_EQ(spoken(), u"a paragraph");
  EXPECT_EQ(mutes, 1);  // mode 1 stops what is spoken first
  EXPECT_EQ(spoken_history.count, 1) << "each spoken operation is one entry of the history";
  heard.clear();
  mutes = 0;
  current_situation->mode_flags |= MODE_DOCUMENT_READ;
  speak(102);
  EXPECT_EQ(spoken(), u"a paragraph");
  EXPECT_EQ(mutes, 0);
  EXPECT_EQ(spoken_history.count, 2);
}

TEST_F(OperationsEngineTest, AReadingsQueuedRegionsAreReleasedOnlyOnceTheRunsOutputIsRendered) {
  // Continuous reading holds the word regions a run queued until its output was rendered;
  // what was heard by then tells that the release comes after the rendering.
  static std::vector<std::u16string> heard_at_release;
  heard_at_release.clear();
  OPERATIONS_ENGINE_LINKS links = operations_engine_links();
  links.release_held_regions = [](ReaderSituation* situation) {
    EXPECT_EQ(situation, current_situation);
    heard_at_release.push_back(spoken());
  };
  set_operations_engine_links(&links);
  install(contacts_list());
  current_situation->mode_flags |= MODE_DOCUMENT_READ;
  user_action(103, {{SAY, 0, 1, u"a line"}});
  speak(103);
  EXPECT_EQ(heard_at_release, std::vector<std::u16string>{u"a line"});
}

TEST_F(OperationsEngineTest, ARunPutsBackTheUtteranceLevelsAndFiltersItsRestoreWordNames) {
  UString utterance;
  utterance.current_levels.level_row = 4;
  utterance.current_levels.announce_bits = 0x30;
  static UString* target = nullptr;
  target = &utterance;
  OPERATIONS_ENGINE_LINKS links = {};
  links.execute_action = [](UString* u, List2*, DWORD*, Operation*, DWORD*) -> DWORD {
    u->current_levels.level_row = 9;
    u->current_levels.announce_bits = 0x1;
    u->add_char_filter(new List2(nullptr, nullptr));
    return STEP_DONE;
  };
  set_operations_engine_links(&links);
  user_action(103, {{SAY}}, RESTORE_LEVEL_ROW | RESTORE_CHAR_FILTERS);
  DWORD press_count = 0;
  run_operation(&utterance, 103, &press_count, 0, 0, 0, nullptr);
  EXPECT_EQ(utterance.current_levels.level_row, 4u);
  EXPECT_EQ(utterance.current_levels.announce_bits, 0x1u);
  EXPECT_EQ(utterance.filter_head, nullptr);
  EXPECT_EQ(utterance.speech_level, 3u);
  EXPECT_EQ(operations_engine.current_operation, 0u);
  EXPECT_EQ(operations_engine.current_restore, RESTORE_DEFAULT);
  EXPECT_EQ(operations_engine.focus_change_speech, 1);
}

TEST_F(OperationsEngineTest, AHeldSituationBecomesCurrentAgainAfterTheRun) {
  install(contacts_list());
  ReaderSituation* held = current_situation;
  static TestSituationSpec* other = nullptr;
  TestSituationSpec second = contacts_list();
  other = &second;
  OPERATIONS_ENGINE_LINKS links = {};
  links.execute_action = [](UString*, List2*, DWORD*, Operation*, DWORD*) -> DWORD {
    install_situation(build_test_situation(*other).situation);
    return STEP_DONE;
  };
  set_operations_engine_links(&links);
  user_action(104, {{SAY}}, RESTORE_HOLD_SITUATION);
  long references = held->reference_count;
  run(104);
  EXPECT_EQ(current_situation, held);
  EXPECT_EQ(held->reference_count, references);
}

TEST_F(OperationsEngineTest, TheLabelScanStoreOverridesTheColumnsParameterForALabelScanningFocus) {
  current_output_settings(reader_settings)->vf_flags = 0x10;
  TestSituationSpec spec = contacts_list();
  struct Case {
    DWORD compare_type;
    DWORD word;
    LONG expected;
  } cases[] = {{0, 3718, 2}, {105, 3718, 1}, {105, 3717, 2}, {105, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.compare_type) + " " + std::to_string(c.word));
    spec.foci[0].compare_type = c.compare_type;
    install(spec);
    ASSERT_NE(current_situation->chosen_focus, nullptr);
    label_store.word = c.word;
    LONG value = 0;
    OPERATION_KEYTEST condition = when(TEST_PARAMETERS, 11, 0);
    EXPECT_EQ(evaluate_condition(&condition, 0, &value), 1);
    EXPECT_EQ(value, c.expected);
  }
  label_store.word = 0;
}

// ---- The run's frame ----

std::vector<std::string> calls;

TEST_F(OperationsEngineTest, FocusStagesRunOnceForARunThatAsksAndNeverForOperation90) {
  install(contacts_list());
  calls.clear();
  FOCUS_STAGE_LINKS stage_links = {};
  stage_links.locate_focus_area = [](FocusInfo*, Situation*) { calls.push_back("locate"); };
  set_focus_stage_links(&stage_links);
  user_action(110, {{RUN_NESTED, 111}}, RESTORE_DEFAULT);
  user_action(111, {{SAY, 0, 1, u"nested"}}, RESTORE_DEFAULT);
  user_action(OPERATION_FOCUS_CHANGE, {{SAY}}, RESTORE_DEFAULT);
  user_action(112, {{SAY}}, RESTORE_DEFAULT & ~RESTORE_FOCUS_STAGES);
  speak(110);
  EXPECT_EQ(calls.size(), 1u);
  speak(110);
  EXPECT_EQ(calls.size(), 2u);
  speak(OPERATION_FOCUS_CHANGE);
  speak(112);
  EXPECT_EQ(calls.size(), 2u);
  set_focus_stage_links(nullptr);
}

TEST_F(OperationsEngineTest, AKeyRunBeginsTheTextSelectionOnceAndOtherKeysEndIt) {
  calls.clear();
  OPTION_LINKS option_entries = option_links();
  option_entries.begin_text_selection = [](DWORD id) { calls.push_back("begin " + std::to_string(id)); };
  option_entries.end_text_selection = [] { calls.push_back("end"); };
  set_option_links(&option_entries);
  user_action(120, {{RUN_NESTED, 121}}, RESTORE_DEFAULT | RESTORE_TEXT_SELECTION);
  user_action(121, {{SAY}}, RESTORE_DEFAULT | RESTORE_TEXT_SELECTION);
  user_action(122, {{SAY}});
  DWORD press_count = 0;
  run_operation_and_speak(120, &press_count, 1, 0, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"begin 120"}));
  EXPECT_EQ(operations_engine.key_run, 0);
  calls.clear();
  run_operation_and_speak(122, &press_count, 1, 0, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"end"}));
  calls.clear();
  text_selection_flag = 1;
  run_operation_and_speak(122, &press_count, 0, 0, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"end"}));
  text_selection_flag = 0;
  set_option_links(nullptr);
}

DWORD magnifier_pending = 0;
TEST_F(OperationsEngineTest, TheMagnifierRequestOfARunIsAppliedAndTheEarlierOneMadePendingAgain) {
  calls.clear();
  OPERATIONS_ENGINE_LINKS links = {};
  links.execute_action = [](UString*, List2*, DWORD*, Operation* step, DWORD*) -> DWORD {
    magnifier_pending = step->op.param;
    return STEP_DONE;
  };
  links.take_magnifier_request = [] {
    DWORD request = magnifier_pending;
    magnifier_pending = 0;
    return request;
  };
  links.magnifier_update = [](DWORD request) { calls.push_back("update " + std::to_string(request)); };
  links.set_magnifier_request = [](DWORD request) { magnifier_pending = request; };
  set_operations_engine_links(&links);
  user_action(130, {{SAY, 0x102}});
  user_action(131, {{SAY, 0x101}}, RESTORE_DEFAULT | RESTORE_HOLD_SITUATION);
  magnifier_pending = 0x205;
  run(130);
  EXPECT_EQ(calls, (std::vector<std::string>{"update 258"}));
  EXPECT_EQ(magnifier_pending, 0x205u);
  calls.clear();
  run(131);
  EXPECT_TRUE(calls.empty());  // kind 1 while the situation was held
  EXPECT_EQ(magnifier_pending, 0x205u);
  magnifier_pending = 0;
}

TEST_F(OperationsEngineTest, AQuietRunForAnAreaFindsItsFilterActionAndSpeaksNothing) {
  BuiltSituation built = install(contacts_list());
  auto* filter = new DetectFilter(ITEM, u"item", nullptr);
  make_action(&filter->actions_head, &filter->actions_tail, 140, {{SAY, 0, 1, u"quiet"}});
  built.area(2)->filter = filter->Open();
  EXPECT_EQ(run_operation_quietly(140, built.area(2)), 1);
  EXPECT_EQ(executed, (std::vector<std::string>{"quiet"}));
  EXPECT_EQ(spoken(), u"");
  EXPECT_EQ(operations_engine.pending_context_area, nullptr);
  // The pending area served one lookup only: the focus area has no such action.
  EXPECT_EQ(run_operation_quietly(140, nullptr), 0);
}

TEST_F(OperationsEngineTest, TheContextAreaGivesItsMarkAndWhereItLies) {
  BuiltSituation built = install(contacts_list());
  operations_engine.context_area = built.area(2);
  operations_engine.context_mark = 6;
  LONG value = 0;
  OPERATION_KEYTEST mark = when(TEST_VARIABLES, 22, 0);
  EXPECT_EQ(evaluate_condition(&mark, 0, &value), 1);
  EXPECT_EQ(value, 7);
  OPERATION_KEYTEST placement = when(TEST_VARIABLES, 27, 0);
  EXPECT_EQ(evaluate_condition(&placement, 0, &value), 1);
  Area* window = current_situation->current_info.top_window_area;
  EXPECT_EQ(value, window != nullptr ? 2 : 0);
  operations_engine.context_area = nullptr;
  EXPECT_EQ(evaluate_condition(&placement, 0, &value), 1);
  EXPECT_EQ(value, 0);
}

TEST_F(OperationsEngineTest, APendingModeCommandRestartsTheCommandTimerWithTheRunsOutput) {
  calls.clear();
  OPERATIONS_ENGINE_LINKS links = {};
  links.execute_action = recording_executor;
  links.restart_command_timer = [](DWORD command, UString* utterance) {
    calls.push_back("timer " + std::to_string(command) + (utterance != nullptr ? " with output" : ""));
  };
  set_operations_engine_links(&links);
  wire_operations_engine();
  reader_command_links.remember_mode_command(33);
  user_action(150, {{SAY, 0, 1, u"mode"}});
  reader_command_links.run_operation_and_speak(150, 0, 1, 0, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"timer 33 with output"}));
  EXPECT_EQ(spoken(), u"mode");
  EXPECT_EQ(option_links().operation_class(173), 13u);
  set_reader_command_links(nullptr);
  set_option_links(nullptr);
}

}  // namespace

namespace {

// The texts a key description gives for an operation: found as the focus finds it, the action's
// name, then the filter (rule) and the map that supplied it.
TEST_F(OperationsEngineTest, AKeyDescriptionNamesTheOperationAndWhereItWasFound) {
  BuiltSituation built = install(contacts_list());
  wire_operations_engine();
  auto* filter = new DetectFilter(ITEM, u"contact row", nullptr);
  Action* on_item = make_action(&filter->actions_head, &filter->actions_tail, 40, {{SAY}});
  SetString(&on_item->name, u"Read the contact");
  built.area(3)->filter = filter->Open();
  auto* map = new Detect_Atlas();
  SetString(&map->name, u"Contacts");
  map->action_table[41] = make_action(&map->actions_head, &map->actions_tail, 41, {{SAY}});
  auto* contacts = new Applic(nullptr, "\\windows\\contacts.exe", "");
  contacts->detect_atlas = map;
  set_area_application(current_situation->current_info.top_window_area, contacts);
  user_action(42, {{SAY}});
  map->action_table[43] = make_action(&map->actions_head, &map->actions_tail, 43, {});  // no steps
  auto text = [](const WCHAR* t) { return std::u16string(t != nullptr ? t : u"-"); };
  const struct {
    DWORD command;
    int has_actions;
    const char16_t *description, *rule, *map;
  } cases[] = {
      {40, 1, u"Read the contact", u"contact row", u"-"},
      {41, 1, u"-", u"-", u"Contacts"},
      {42, 1, u"-", u"-", u"-"},
      {43, 0, u"-", u"-", u"Contacts"},
      {44, 0, u"-", u"-", u"-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(reader_command_links.operation_has_actions(c.command), c.has_actions);
    EXPECT_EQ(text(reader_command_links.operation_description(c.command)), c.description);
    EXPECT_EQ(text(reader_command_links.operation_rule_text(c.command)), c.rule);
    EXPECT_EQ(text(reader_command_links.operation_map_text(c.command)), c.map);
  }
  set_reader_command_links(nullptr);
  release_reader_situations();
  destroy_all_test_situations();  // the last reference deletes the application
  delete map;
}

}  // namespace
