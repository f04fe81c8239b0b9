// The default actions: their source reads as written, and the installed "system.ucp" read by
// the reader's own settings reader gives exactly the actions of the source.
#include <gtest/gtest.h>

#include <testing/build_paths.h>
#include <testing/device_root_fixture.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "action.h"
#include "area.h"
#include "boot.h"
#include "install_data.h"
#include "reader_pools.h"
#include "reader_settings.h"
#include "settings_files.h"
#include "settings_schema.h"

namespace {

std::string actions_source() {
  return std::string(PHONE_SOURCE_DIR) + "/tools/install_data/default_actions.txt";
}

class DefaultActions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pool_startup();
    init_area_type_filters();
    setup_settings_tables();
  }
  void SetUp() override { ASSERT_EQ(phone::install_installation_data(PHONE_BIN_DIR), ""); }
  void TearDown() override {
    delete reader_settings;
    reader_settings = nullptr;
    while (expected_head_ != nullptr) delete expected_head_;  // each item unlinks itself
    expected_tail_ = nullptr;
    settings_folders = {nullptr, nullptr, 0, 0, 0};
  }

  host::testing::TemporaryDeviceRoot root_{"default_actions"};
  List2* expected_head_ = nullptr;
  List2* expected_tail_ = nullptr;
};

TEST_F(DefaultActions, TheInstalledSystemFileGivesTheActionsOfTheSource) {
  std::vector<std::string> problems;
  std::vector<DefaultActionStep> steps = read_default_actions(actions_source(), problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  build_default_actions(steps, &expected_head_, &expected_tail_);

  reader_settings = new ReaderSettings;
  settings_folders = {nullptr, u"\\Windows\\Defaults", 0, 1, 0};
  ASSERT_EQ(read_ucp_file(u"system.ucp", u"\\Windows\\Defaults", SECTION_SYSTEM_UCP), UCP_READ);
  ASSERT_NE(reader_settings->default_actions_head, nullptr);
  EXPECT_EQ(compare_action_lists(static_cast<Action*>(expected_head_),
                                 static_cast<Action*>(reader_settings->default_actions_head)),
            1);
  // The reader key: the key-timeout mode (71 with 1), then its help (76).
  Action* reader_key = reader_settings->default_action_table[652];
  ASSERT_NE(reader_key, nullptr);
  Operation* first = reader_key->first_operation();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->op.id, 71u);
  EXPECT_EQ(first->op.param, 1u);
  ASSERT_NE(first->next_operation(), nullptr);
  EXPECT_EQ(first->next_operation()->op.id, 76u);
  Action* new_situation = reader_settings->default_action_table[90];
  ASSERT_NE(new_situation, nullptr);
  EXPECT_EQ(new_situation->first_operation()->op.id, 21u);
  // The system status (the battery's level by its option, type 7 with 23, then status items,
  // type 72) and the incoming call (the caller's number and name), in the source's order.
  const std::vector<std::pair<int, std::vector<std::pair<DWORD, DWORD>>>> status_actions = {
      {578, {{7, 23}, {72, 9}, {72, 7}, {72, 8}, {72, 5}}}, {657, {{72, 20}, {72, 21}}}};
  for (const auto& [id, wanted] : status_actions) {
    std::vector<std::pair<DWORD, DWORD>> steps;
    Action* status = reader_settings->default_action_table[id];
    ASSERT_NE(status, nullptr) << id;
    for (Operation* step = status->first_operation(); step != nullptr; step = step->next_operation())
      steps.push_back({step->op.id, step->op.param});
    EXPECT_EQ(steps, wanted) << id;
  }
  // The extended keys (operations 606 to 626 of hot-key mode 17): each leaves the key mode
  // (type 71 with 0, or with 6 for the verbosity dial) and then runs the status nested (14),
  // steps and says the verbosity scheme (9 and 7 with 1837) or posts the sticky keys' special
  // commands (70) in order.
  const std::vector<std::pair<int, std::vector<std::pair<DWORD, DWORD>>>> extended_keys = {
      {610, {{71, 0}, {14, 578}}},
      {614, {{71, 6}}},
      {615, {{71, 0}, {9, 1837}, {7, 1837}}},
      {611, {{71, 0}, {70, 837}}},
      {612, {{71, 0}, {70, 838}}},
      {606, {{71, 0}, {70, 837}, {70, 839}}},
      {623, {{71, 0}, {70, 838}, {70, 840}}},
      {622, {{71, 0}, {70, 837}, {70, 838}, {70, 840}}},
      {609, {{71, 0}, {70, 838}, {70, 836}}},
      {625, {{71, 0}, {70, 796}}},
      // The reader key twice: the mode left, then the phone's Home key through special command
      // 848 (said as the home screen where it is in front already); the place said where going
      // home or closing changes nothing (the title, then the focus), and the element said again
      // where nothing can be activated (the focus change).
      {585, {{71, 0}, {70, 848}}},
      {663, {{1, 15}, {1, 1}}},
      {664, {{21, 0}}}};
  for (const auto& [id, wanted] : extended_keys) {
    std::vector<std::pair<DWORD, DWORD>> steps;
    Action* key = reader_settings->default_action_table[id];
    ASSERT_NE(key, nullptr) << id;
    for (Operation* step = key->first_operation(); step != nullptr; step = step->next_operation())
      steps.push_back({step->op.id, step->op.param});
    EXPECT_EQ(steps, wanted) << id;
  }
  // The keys that move, activate or find on a page take the reading cursor first (type 22), so
  // that they work from the first key on a page: Enter of the key-timeout mode and the find take
  // it on the focus (follow code 1), the moves and the page keys' Enter where none is taken yet
  // (follow code 18: a cursor taken keeps its place); then they leave the key mode and move (type
  // 20 by link, 27 by heading) and speak, or activate (type 26, which says what it reached), or
  // ask for the text to find (special command 511).
  const std::vector<std::pair<int, std::vector<std::pair<DWORD, DWORD>>>> page_moves = {
      {603, {{22, 1}, {71, 0}, {21, 0}}},
      {602, {{22, 18}, {71, 0}, {20, 0}, {21, 0}}},
      {601, {{22, 18}, {71, 0}, {20, 1}, {21, 0}}},
      {621, {{22, 18}, {71, 0}, {27, 2}, {21, 0}}},
      {620, {{22, 18}, {71, 0}, {27, 1}, {21, 0}}},
      {624, {{22, 18}, {71, 0}, {26, 0}}},
      {605, {{22, 1}, {71, 0}, {70, 511}}}};
  for (const auto& [id, wanted] : page_moves) {
    std::vector<std::pair<DWORD, DWORD>> steps;
    Action* key = reader_settings->default_action_table[id];
    ASSERT_NE(key, nullptr) << id;
    for (Operation* step = key->first_operation(); step != nullptr; step = step->next_operation())
      steps.push_back({step->op.id, step->op.param});
    EXPECT_EQ(steps, wanted) << id;
    // Only the reader key's Enter says the cursor again where it is taken already; the moves
    // and the find take it quietly.
    EXPECT_EQ(key->first_operation()->op.value, id == 603 ? 1u : 0u) << id;
  }
  // The page keys' heading moves: a search by area type for headings in the window, forwards
  // and backwards, read back from the file's stored type bits.
  for (auto [id, direction] : {std::pair{621, 2u}, std::pair{620, 1u}}) {
    Action* heading = reader_settings->default_action_table[id];
    ASSERT_NE(heading, nullptr) << id;
    Operation* search = heading->first_operation();
    while (search != nullptr && search->op.id != 27) search = search->next_operation();
    ASSERT_NE(search, nullptr) << id;
    EXPECT_EQ(search->op.id, 27u) << id;
    EXPECT_EQ(search->area.direction, direction) << id;
    EXPECT_EQ(search->area.scope, 2u) << id;
    for (int type = 0; type < NUM_TYPES; ++type)
      EXPECT_EQ(search->area.area_types[type], type == HEADING ? 1 : 0) << id << " " << area_data[type].name;
  }
  // A key command passes its key: Down's extended scan code, Ctrl+Tab with the left Ctrl bit.
  for (auto [id, scan, modifiers] : {std::tuple{334, 0xD0u, 0u}, std::tuple{344, 0x0Fu, 1u}}) {
    Action* key = reader_settings->default_action_table[id];
    ASSERT_NE(key, nullptr) << id;
    EXPECT_EQ(key->first_operation()->op.id, 28u);
    EXPECT_EQ(key->first_operation()->op.param, scan);
    EXPECT_EQ(key->first_operation()->op.value, modifiers);
  }
}

TEST_F(DefaultActions, MalformedStepsAreNamedByLine) {
  root_.write_file("actions.txt",
                   "# comment\n"
                   "90 | New situation | 16777215 | 21 | 0 | 0 | | 0 |\n"
                   "90 | too few | 1 | 2\n"
                   "725 | id out of range | 0 | 1 | 0 | 0 | | 0 |\n"
                   "91 | a condition | 0 | 1 | 0 | 0 | | 0 | mode 16\n"
                   "92 | letters | 0 | x | 0 | 0 | | 0 |\n"
                   "93 | Spoken | 0 | 1 | 0 | 0 | hello there | 0 |\n"
                   "94 | Search | 0 | 27 | 2 | 2 | HEADING EDIT | 0 |\n"
                   "95 | no type | 0 | 27 | 2 | 2 | | 0 |\n"
                   "96 | unknown type | 0 | 27 | 2 | 2 | HEADING SHELF | 0 |\n"
                   "97 | no direction | 0 | 27 | 0 | 2 | HEADING | 0 |\n");
  std::vector<std::string> problems;
  std::vector<DefaultActionStep> steps =
      read_default_actions((root_.path() / "actions.txt").string(), problems);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1].text, "hello there");
  EXPECT_EQ(steps[2].text, "HEADING EDIT");
  ASSERT_EQ(problems.size(), 7u);
  for (int line : {3, 4, 5, 6, 9, 10, 11})
    EXPECT_NE(problems[line < 9 ? line - 3 : line - 5].find("line " + std::to_string(line)), std::string::npos)
        << line;
  // A search names its types in the operation's type bytes, not as a text.
  List2* head = nullptr;
  List2* tail = nullptr;
  build_default_actions({steps[2]}, &head, &tail);
  Operation* search = static_cast<Action*>(head)->first_operation();
  EXPECT_EQ(search->op.text, nullptr);
  EXPECT_EQ(search->area.area_types[HEADING], 1);
  EXPECT_EQ(search->area.area_types[EDIT], 1);
  EXPECT_EQ(search->area.area_types[TEXT], 0);
  EXPECT_EQ(search->area.direction, 2u);
  TYPE_FILTER both = {{search->area.bitfield[0], search->area.bitfield[1]}}, heading = {}, edit = {};
  set_type_filter(&heading, stored_index_of_type(HEADING));
  set_type_filter(&edit, stored_index_of_type(EDIT));
  EXPECT_NE(subset_type_filter(&heading, &both), 0) << "the stored bits hold both types";
  EXPECT_NE(subset_type_filter(&edit, &both), 0);
  while (head != nullptr) delete head;
}

}  // namespace
