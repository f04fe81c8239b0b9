// The reader's keys where the program in front shows no focus, as a new user meets them on the
// phone as the run command installs it: the home screen of a new phone (no program listed yet,
// nothing to close) and the document viewer's page. A key that changes nothing there says
// where the user is instead of leaving him in silence, and a key that takes the reading cursor
// says one element, not the whole window.
#include "user_guide_play.h"

namespace {

using namespace phone_test;

struct PlaceKeys : UserGuideOnThePhone {
  // The keys pressed from the place reached afresh, a user's pace apart; what the last key made
  // the reader say, and the hot-key mode after it.
  std::vector<std::string> play_keys(const std::vector<std::string>& program, const std::vector<std::string>& keys) {
    fresh(program);
    // A reading cursor taken on the home screen by a row before stays there; the reader menu,
    // opened and closed, ends it, so that each row starts as a new user does.
    if (hotkey_mode() == MODE_READING_CURSOR) {
      for (const char* key : {"home", "softleft", "back"}) press(key);
      play("wait 300\n");
    }
    EXPECT_EQ(hotkey_mode(), MODE_NORMAL) << "no reading cursor before the row's keys";
    std::vector<std::string> said;
    for (size_t at = 0; at < keys.size(); ++at) {
      said = press(keys[at]);
      if (at + 1 < keys.size()) play("wait 300\n");
    }
    return said;
  }

  struct Row {
    std::vector<std::string> keys;
    std::vector<std::string> heard;
  };

  void play_rows(const std::vector<std::string>& program, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      std::string keys;
      for (const std::string& key : row.keys) keys += key + " ";
      SCOPED_TRACE(keys);
      std::vector<std::string> heard = play_keys(program, row.keys);
      EXPECT_EQ(heard, row.heard) << shown(heard);
      // The key leaves the user in the normal mode or the reading cursor's, where he was.
      long mode = hotkey_mode();
      EXPECT_TRUE(mode == MODE_NORMAL || mode == MODE_READING_CURSOR) << "hot-key mode " << mode;
    }
  }
};

// On the home screen of a new phone the window shows its title, "Home", and "Running
// applications:" with "none"; no program row is selected. Going home and closing change
// nothing there: "Home" and what it shows are said. Say focus says what the screen shows, not
// "no focus"; the reading cursor taken there says "reading cursor" and the element it is on
// (Enter reads the window from its top); a link or heading move past the last element says
// "end of page", one before the first the element again; Activate takes the reading cursor and,
// changing nothing, says it and its element (or, taken already, the element) again. The later rows take the reading cursor first (the
// reader key's Left or the extended keys' Up, which say it on "Home"), then press the key.
TEST_F(PlaceKeys, OnTheHomeScreenEveryKeySaysWhereTheUserIs) {
  const std::vector<std::string> place = {"Home", "Running applications:", "none"};
  const std::vector<std::string> shown_text = {"Running applications:", "none"};
  play_rows({}, {
                    {{"alt+enter"}, place},
                    {{"home", "home"}, place},
                    {{"home", "up", "home"}, place},
                    {{"home", "up", "star"}, place},
                    {{"home", "1"}, shown_text},
                    {{"home", "up", "enter"}, {"reading cursor", "Home"}},
                    {{"home", "enter"}, {"reading cursor", "Home", "Running applications:", "none"}},
                    {{"home", "right"}, {"reading cursor", "end of page"}},
                    {{"home", "up", "down"}, {"reading cursor", "end of page"}},
                    {{"home", "hash", "back", "home", "up", "home"}, place},
                    {{"home", "down", "home", "up", "home"}, place},
                    {{"home", "left", "home", "enter", "home", "up", "home"}, place},
                    {{"home", "left", "alt+enter"}, place},
                    {{"home", "left", "home", "home"}, place},
                    {{"home", "left", "home", "up", "home"}, place},
                    {{"home", "left", "home", "up", "star"}, place},
                    {{"home", "left", "home", "right"}, {"end of page"}},
                    {{"home", "left", "home", "enter"}, {"reading cursor", "Home"}},
                    {{"home", "up", "up", "home", "up", "down"}, {"end of page"}},
                    {{"home", "up", "up", "home", "up", "up"}, {"Home"}},
                    {{"home", "up", "up", "home", "up", "enter"}, {"Home"}},
                });
}

// The viewer's page shows "Flood report" and numbered lines and has no focus. Say focus says
// the view's top line; the heading moves find no heading on the page: they take the reading
// cursor at the window's top and say "reading cursor" and the element there, "Flood report"
// (Up), or "end of page" (Down), not the whole document; Activate takes the reading cursor there
// too and, changing nothing, says it and its element, or its element again. Closed, it is the home screen's
// selected program, which the reader key twice says there.
TEST_F(PlaceKeys, InTheViewerTheKeysSayOneLine) {
  const std::vector<std::string> viewer = {"start \\Program Files\\Viewer\\viewer.exe"};
  const std::vector<std::string> top_line = {"Line ", "1", ". The river rose slowly in"};
  play_rows(viewer, {
                        {{"home", "1"}, top_line},
                        {{"home", "up", "enter"}, {"reading cursor", "Flood report"}},
                        {{"home", "up", "up"}, {"reading cursor", "Flood report"}},
                        {{"home", "up", "down"}, {"reading cursor", "end of page"}},
                        {{"home", "up", "down", "home", "up", "up"}, {"Flood report"}},
                        {{"home", "up", "down", "home", "up", "enter"}, {"Flood report"}},
                        // The viewer closed, the home screen lists it as its selected program:
                        // the reader key twice there says "Home" and that program.
                        {{"alt+enter", "home", "home"}, {"Home", "viewer"}},
                    });
}

}  // namespace
