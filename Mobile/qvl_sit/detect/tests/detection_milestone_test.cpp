// The detection milestone: the library's own detection step on the booted phone, each new
// situation's area tree as the reader takes it (a test binary of its own: each booted phone
// takes room that one 32-bit process has only so much of).
#include "detection_road_fixture.h"

#include <osmshare.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class DetectionMilestone : public DetectionRoad {
 protected:
  void SetUp() override {
    real_detection = true;
    taken_trees = &trees;
    DetectionRoad::SetUp();
  }
  void TearDown() override {
    DetectionRoad::TearDown();
    taken_trees = nullptr;
  }
  std::string all_trees() const {
    std::string text;
    for (size_t i = 0; i < trees.size(); ++i) text += "--- situation " + std::to_string(i) + "\n" + trees[i];
    return text;
  }
  std::vector<std::string> trees;
};

// The line of the tree that holds `text` in quotes; empty when none.
std::string line_with(const std::string& tree, const std::string& text) {
  size_t at = tree.find("\"" + text + "\"");
  if (at == std::string::npos) return {};
  size_t start = tree.rfind('\n', at);
  size_t end = tree.find('\n', at);
  return tree.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

// The depth of a tree line (two spaces a level).
size_t depth_of(const std::string& line) { return line.find_first_not_of(' ') / 2; }

const char* const contact_names[] = {"Anna Berger", "Ben Carter",  "Clara Dunn",  "David Ellis", "Eva Fischer",
                                     "Felix Grant", "Greta Hansen", "Hugo Ibsen", "Ida Jensen",  "Jonas Keller"};

// The maps the reader loads on a fresh phone (an empty settings folder and the delivered maps):
// the contacts' top window is its application's area; its list box holds its rows as items,
// each with the name drawn in it as a text, and the soft-key bar, drawn by the application
// inside its top window, gives its texts there.
TEST_F(DetectionMilestone, TheContactsListGivesOneSituationPerChangeWithItsListAndSoftKeys) {
  phone::Player player = make_player();
  ASSERT_NE(nullptr, start_contacts(player));
  run_reader_for(1000);
  ASSERT_FALSE(trees.empty()) << "opening the list gave a situation";
  const std::string tree = trees.back();
  EXPECT_EQ(0u, tree.find("ROOT\n  SCREEN \"Desktop\"\n    APPLICATION \"Contacts\" s1=1 s5=1\n")) << tree;
  size_t list_at = tree.find("LISTBOX");
  ASSERT_NE(std::string::npos, list_at) << tree;
  size_t list_depth = depth_of(tree.substr(tree.rfind('\n', list_at) + 1));
  for (const char* name : contact_names) {
    SCOPED_TRACE(name);
    std::string line = line_with(tree, name);
    EXPECT_EQ(0u, line.find(std::string(2 * (list_depth + 2), ' ') + "TEXT")) << tree;
    size_t at = tree.find(line);
    EXPECT_GT(at, list_at) << "inside the list";
    size_t item_line = tree.rfind('\n', at - 1);
    size_t item_start = tree.rfind('\n', item_line - 1) + 1;
    EXPECT_EQ(0u, tree.substr(item_start, item_line - item_start).find(std::string(2 * (list_depth + 1), ' ') + "ITEM"))
        << "the name in its row's item\n" << tree;
  }
  for (const char* key : {"Call", "Menu"})
    EXPECT_EQ("      TEXT \"" + std::string(key) + "\"", line_with(tree, key)) << "a soft key in the top window\n" << tree;
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE("press " + std::to_string(press));
    size_t before = trees.size();
    play(player, "key down\n");
    run_reader_for(2000);
    EXPECT_EQ(before + 1, trees.size()) << all_trees();
  }
}

// The line of the tree that holds a text area with exactly `text`, and the line of the area
// around it (the nearest line above one level less deep, passing over the containers that wrap
// the content of a field read from its control); empty when there is none.
std::pair<std::string, std::string> text_and_parent_lines(const std::string& tree, const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = tree.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(tree.substr(start, end - start));
  const std::string wanted = "TEXT \"" + text + "\"";
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t first = lines[i].find_first_not_of(' ');
    if (first == std::string::npos || lines[i].compare(first, std::string::npos, wanted) != 0) continue;
    size_t depth = depth_of(lines[i]);
    for (size_t j = i; j-- > 0;) {
      size_t start = lines[j].find_first_not_of(' ');
      if (start == std::string::npos || depth_of(lines[j]) + 1 != depth) continue;
      if (lines[j].compare(start, std::string::npos, "CONTAINER") != 0) return {lines[i], lines[j]};
      --depth;
    }
    return {lines[i], {}};
  }
  return {};
}

// The message editor: each edit field holds the texts drawn inside it, the multi-line draft's
// lines too: their text areas were made while another area was recorded, before the draft's
// own field, and reach it only because a made area waits for the areas after it. (Without
// them the reader found no text at the draft's caret and said its line was blank.)
TEST_F(DetectionMilestone, TheMessageEditorsFieldsHoldTheTextsDrawnInThem) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Messages\\messages.exe\n");
  run_reader_for(2000);
  ASSERT_FALSE(trees.empty());
  const std::string tree = trees.back();
  struct Row {
    const char* text;
    const char* field;
  } rows[] = {{"Anna Berger", "EDIT \"Anna Berger\""},
              {"See you at eight", "EDIT \"See you at eight."},
              {"Bring the map", "EDIT \"See you at eight."}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    auto [line, parent] = text_and_parent_lines(tree, row.text);
    ASSERT_FALSE(line.empty()) << tree;
    ASSERT_FALSE(parent.empty()) << tree;
    EXPECT_EQ(parent.find_first_not_of(' '), parent.find(row.field)) << tree;
  }
}

// Another program (the phone's run command) reads the situations on the library's list in turn,
// each after the tick of the one before; the newest is the one the reader took last.
TEST_F(DetectionMilestone, OtherProgramsReadTheSituationsInTurnUpToTheNewest) {
  phone::Player player = make_player();
  ASSERT_NE(nullptr, start_contacts(player));
  run_reader_for(1000);
  ASSERT_FALSE(trees.empty());
  auto next = exports.sit.function<SIT_VIEW_NEXT>("sit_view_next");
  ASSERT_NE(nullptr, next);
  DWORD after = 0;
  DWORD tick = 0;
  std::vector<char> text(4096);
  std::string newest;
  DWORD before_newest = 0;
  for (int shown = 0; shown < 100; ++shown) {
    int length = next(after, &tick, text.data(), static_cast<int>(text.size()));
    if (length < 0) break;
    EXPECT_GT(static_cast<LONG>(tick - after), 0);
    before_newest = after;
    newest.assign(text.data(), static_cast<size_t>(length));
    after = tick;
  }
  EXPECT_EQ(trees.back(), newest);
  EXPECT_EQ(-1, next(after, &tick, text.data(), static_cast<int>(text.size()))) << "nothing after the newest";
  char room[8];
  EXPECT_EQ(static_cast<int>(newest.size()), next(before_newest, &tick, room, sizeof room));
  EXPECT_EQ(newest.substr(0, 7), std::string(room)) << "a tree longer than the room is cut";
}

// The settings page in front: its top window is the application's area, with the page's title.
TEST_F(DetectionMilestone, TheSettingsPageGivesItsApplicationWithItsTitle) {
  phone::Player player = make_player();
  play(player, "start \\Windows\\settings.exe\n");
  run_reader_for(2000);
  ASSERT_FALSE(trees.empty());
  EXPECT_NE(std::string::npos, trees.back().find("\n    APPLICATION \"Sound\"")) << all_trees();
}

// The settings page's controls need window rules for its check boxes, radio buttons and combo
// box, which the delivered map does not hold: the milestone's own map (made by milestone_map
// with the library's map writer) stands in the settings folder, where it takes the delivered
// map's place.
class SettingsMilestone : public DetectionMilestone {
 protected:
  void SetUp() override {
    settings_map = (host::testing::built_binaries() / "milestone_maps" / "Default Application.dtp").string();
    taken_labels = &labels;
    DetectionMilestone::SetUp();
  }
  void TearDown() override {
    DetectionMilestone::TearDown();
    taken_labels = nullptr;
  }

  // The program's agent comes up a little after its first window (when its first look for the
  // window comes too early, it looks again 100 ms later), and a situation read before then has
  // no states of the program's controls. Waits, on the virtual clock, until the agent of the
  // window's process is listed; false when it is not within `ms`.
  bool wait_for_agent_of(HWND window, DWORD ms) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    for (DWORD waited = 0; process != 0 && waited < ms; waited += 50) {
      exports.process_lock();
      bool listed = exports.find_hook_thread(process) != nullptr;
      exports.process_unlock();
      if (listed) return true;
      run_reader_for(50);
    }
    return false;
  }

  // Asks for a detection of the screen as it stands, as the reader does after a change of its own.
  void ask_detection() {
    osmshare* share = exports.osm.data<osmshare*>("osm_struct");
    ASSERT_NE(nullptr, share);
    osmshare_raise_keys_in_flight(share);
    ASSERT_TRUE(PostMessageW(exports.sit.data<HWND>("ReceiveWnd"), WM_OSM_READER_CHANGE, 0, share->message_number));
  }

  std::vector<std::string> labels;
};

TEST_F(SettingsMilestone, TheSettingsPageGivesItsControlsWithTheirStates) {
  phone::Player player = make_player();
  play(player, "start \\Windows\\settings.exe\n");
  run_reader_for(2000);
  ASSERT_TRUE(wait_for_agent_of(FindWindowW(u"SoundSettings", nullptr), 2000));
  size_t before_agent = trees.size();
  ask_detection();
  run_reader_for(2000);
  ASSERT_LT(before_agent, trees.size()) << "a situation read with the agent listed";
  const std::string& tree = trees.back();
  // The checked state's codes: 1 not checked, 3 checked; the combo box has none and shows its
  // choice as its text.
  const std::string checked = " s" + std::to_string(static_cast<int>(AREA_STATE::checked)) + "=";
  struct Row {
    const char* text;
    const char* type;
    int checked;
  } rows[] = {{"Vibrate", "CHECKBOX", 3}, {"Key clicks", "CHECKBOX", 1}, {"Quiet", "RADIO", 1},
              {"Normal", "RADIO", 3},     {"Loud", "RADIO", 1},          {"Classic", "EDIT", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string line = line_with(tree, row.text);
    ASSERT_FALSE(line.empty()) << tree;
    EXPECT_EQ(line.find_first_not_of(' '), line.find(std::string(row.type) + " \"" + row.text + "\"")) << tree;
    if (row.checked == 0) EXPECT_EQ(std::string::npos, line.find(checked)) << line;
    else EXPECT_NE(std::string::npos, line.find(checked + std::to_string(row.checked) + " ")) << line;
  }
  // The label stage on the phone: the drop-down list is labelled by the line beside it, the
  // radio buttons' group by its caption; the check boxes' own texts are their labels.
  ASSERT_EQ(trees.size(), labels.size());
  const std::string& pairs = labels.back();
  EXPECT_NE(std::string::npos, pairs.find("Ring tone -> EDIT Classic\n")) << pairs;
  EXPECT_NE(std::string::npos, pairs.find("Ring volume -> CONTAINER")) << pairs;
  EXPECT_EQ(std::string::npos, pairs.find("-> CHECKBOX")) << pairs;
  // Ticking the second check box gives a new situation in which it is checked.
  size_t before = trees.size();
  play(player, "key down\nkey enter\n");
  run_reader_for(2000);
  ASSERT_LT(before, trees.size());
  EXPECT_NE(std::string::npos, line_with(trees.back(), "Key clicks").find(checked + "3 ")) << trees.back();
}

}  // namespace
