// The reader on the phone over screens that programs draw themselves: the agenda's raised
// buttons, group frame and arrows, and the window-symbol font's check box, radio button and
// close button, each made an area of its own by the shipped map's shape rules.
#include "reader_on_the_phone.h"

#include "situation_view.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// The area trees of the situations made since the last look, one after the other.
std::string new_trees() {
  std::string all;
  for (const phone::SituationTree& tree : phone::new_situation_trees()) all += tree.text + "\n";
  return all;
}

// The lines of `tree` from the first that starts (after its indent) with `first`: the area and
// the lines below it.
std::vector<std::string> lines_from(const std::string& tree, const std::string& first, size_t count) {
  std::vector<std::string> lines;
  std::istringstream text(tree);
  for (std::string line; std::getline(text, line);) {
    std::string bare = line.substr(std::min(line.find_first_not_of(' '), line.size()));
    if (lines.empty() && bare.rfind(first, 0) != 0) continue;
    lines.push_back(bare);
    if (lines.size() == count) break;
  }
  return lines;
}

class OwnerDrawnScreens : public ReaderOnThePhone {
 protected:
  void SetUp() override {
    ReaderOnThePhone::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(phone::start_situation_view(), "");
  }
  void TearDown() override {
    phone::stop_situation_view();
    ReaderOnThePhone::TearDown();
  }
  // Puts a program of the build into the device's test folder.
  void install_test_program(const std::string& file) {
    std::ifstream built(host::testing::built_binaries() / file, std::ios::binary);
    std::ostringstream bytes;
    bytes << built.rdbuf();
    ASSERT_FALSE(bytes.str().empty()) << file;
    std::filesystem::create_directories(root_.path() / "Program Files/Tests");
    root_.write_file("Program Files/Tests/" + file, bytes.str());
  }
};

// The agenda started with its action group draws, under its rows, an etched group frame
// captioned "Actions" holding two small raised buttons with a left and a right arrow (side by
// side they are a horizontal scroll bar), a down arrow and the raised buttons "Delete" and
// "New". The frame is a group area holding the others, each an area of its own with its text
// inside it; the reading cursor says the caption before the group's members, the arrow by its
// direction, the scroll bar by its orientation and the buttons by their texts.
// The plain agenda's hand-drawn "New" button is a black frame closed on every side, the frame
// of a group: it is read as a group holding the button's text. The rows' highlight is still
// the focus: opening the agenda says the highlighted row, and Down the row it moves to.
TEST_F(OwnerDrawnScreens, TheAgendasButtonsAndArrowsAndTheSymbolFontsControlsAreAreas) {
  std::vector<std::string> opened = after("start \\Program Files\\Agenda\\agenda.exe");
  EXPECT_EQ(opened, (std::vector<std::string>{"Agenda", "09:00 Team meeting"}));
  std::string plain = new_trees();
  EXPECT_EQ(lines_from(plain, "GROUP", 2), (std::vector<std::string>{"GROUP", "TEXT \"New\""}))
      << plain;
  std::vector<std::string> moved = after("key down");
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved.back(), "12:30 Lunch with Ben") << shown(moved);
  after("key back");
  new_trees();

  after("start \\Program Files\\Agenda\\agenda.exe actions");
  std::string tree = new_trees();
  EXPECT_EQ(lines_from(tree, "GROUP", 10),
            (std::vector<std::string>{"GROUP", "BUTTON s1=1", "TEXT \"New\"", "BUTTON s1=1",
                                      "TEXT \"Delete\"", "SYMBOL s1=1 s16=4", "TEXT \"Actions\"",
                                      "SCROLL s4=1", "BUTTON s1=1 s9=3", "BUTTON s1=1 s9=2"}))
      << tree;

  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  // Taking the reading cursor names the mode first, then the focus, the highlighted appointment's
  // row whole. Down reads on line by line: the rows, then the group's caption before its members,
  // the scroll bar by its orientation (its arrow buttons are part of it), the down arrow by its
  // direction and the buttons by their texts and kind.
  EXPECT_EQ(after("key enter"), (std::vector<std::string>{"reading cursor", "09:00 Team meeting"}));
  std::vector<std::string> walked;
  for (int move = 0; move < 16 && (walked.empty() || walked.back() != "New button"); ++move) {
    std::vector<std::string> said = after("key down");
    std::string line;
    for (const std::string& word : said) line += (line.empty() ? "" : " ") + word;
    walked.push_back(line);
  }
  auto caption = std::find(walked.begin(), walked.end(), "Actions");
  ASSERT_NE(caption, walked.end()) << shown(walked);
  EXPECT_EQ(std::vector<std::string>(caption, walked.end()),
            (std::vector<std::string>{"Actions", "horizontal", "arrow down", "Delete button", "New button"}))
      << shown(walked);
  EXPECT_FALSE(holds(walked, "arrow up")) << shown(walked);
  EXPECT_FALSE(holds(walked, "Agenda")) << "the title band lies above the focus: " << shown(walked);

  // The symbol font's program: a checked check box, a selected radio button and a close glyph,
  // each control's glyphs drawn one over the other. The check box and the radio button say their
  // state in the words of their kind, as the settings page's controls do ("radio button
  // selected"), the close glyph its symbol.
  install_test_program("symbol_glyphs_app.exe");
  new_trees();
  EXPECT_TRUE(holds(after("start \\Program Files\\Tests\\symbol_glyphs_app.exe window"), "Symbols"));
  std::string symbols = new_trees();
  EXPECT_EQ(lines_from(symbols, "APPLICATION \"Symbols\"", 4),
            (std::vector<std::string>{"APPLICATION \"Symbols\" s1=1 s5=1 s6=2", "CHECKBOX s0=3",
                                      "RADIO s0=3 s1=1", "SYMBOL s1=1 s16=10"}))
      << symbols;
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  // The window shows no focus: the reading cursor still reads its areas, after "no focus" at
  // most once. The cursor starts at its lines, where no labels are said: the window's title,
  // said when it opened, is not said again.
  std::vector<std::string> glyphs = after("key enter");
  ASSERT_GE(glyphs.size(), 3u) << shown(glyphs);
  EXPECT_EQ(std::vector<std::string>(glyphs.end() - 3, glyphs.end()),
            (std::vector<std::string>{"check box checked", "radio button selected", "close"}));
  EXPECT_EQ(glyphs.front(), "reading cursor") << shown(glyphs);
  EXPECT_FALSE(holds(glyphs, "Symbols")) << shown(glyphs);
  EXPECT_LE(std::count(glyphs.begin(), glyphs.end(), "no focus"), 1) << shown(glyphs);
  EXPECT_FALSE(holds(glyphs, "web page")) << shown(glyphs);
}

}  // namespace
