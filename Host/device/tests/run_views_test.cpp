// The run command's views while the reader runs, read from the phone's own process through the
// libraries' exports: the area tree of each new situation, and the model that the situation
// library keeps (no second link to the interceptor).
#include "booted_phone.h"

#include "../model_view.h"
#include "../reader_program.h"
#include "../situation_view.h"

#include <algorithm>

namespace {

class RunViews : public phone_test::BootedPhone {
 protected:
  RunViews() : BootedPhone(true) {}
  void SetUp() override {
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    phone::BootResult speech = phone::start_speech_server([this](const std::string& line) { log_.push_back(line); });
    ASSERT_TRUE(speech.ok()) << speech.problem;
  }
  void TearDown() override {
    phone::stop_model_view();
    phone::stop_situation_view();
    phone::stop_reader();
    BootedPhone::TearDown();
  }
  static bool has_line(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
  }
  static std::string all(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }
};

TEST_F(RunViews, EachNewSituationIsShownOnceBesideTheLibrarysModel) {
  ASSERT_EQ(phone::start_reader([this](const std::string& line) { log_.push_back(line); }), "");
  ASSERT_EQ(phone::start_situation_view(), "");
  ASSERT_EQ(phone::start_library_model_view(), "");
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Contacts\\contacts.exe\n");
  Sleep(1000);
  std::vector<phone::SituationTree> trees = phone::new_situation_trees();
  ASSERT_FALSE(trees.empty());
  EXPECT_NE(std::string::npos, trees.back().text.find("\n    APPLICATION \"Contacts\"")) << trees.back().text;
  for (size_t i = 1; i < trees.size(); ++i) EXPECT_LT(trees[i - 1].tick, trees[i].tick);
  EXPECT_TRUE(phone::new_situation_trees().empty()) << "each situation is shown once";
  std::vector<std::string> lines = phone::model_lines();
  EXPECT_TRUE(has_line(lines, "> Anna Berger")) << all(lines);

  play(player, "key down\n");
  Sleep(1000);
  trees = phone::new_situation_trees();
  ASSERT_EQ(1u, trees.size()) << "the moved highlight is one new situation";
  std::vector<std::string> shown = phone::situation_log_lines(trees[0]);
  EXPECT_EQ("situation | new situation made at " + std::to_string(trees[0].tick) + " ms", shown[0]);
  EXPECT_TRUE(has_line(shown, "situation |     APPLICATION \"Contacts\" s1=1 s5=1")) << all(shown);
  lines = phone::model_lines();
  EXPECT_TRUE(has_line(lines, "> Ben Carter")) << all(lines);
}

}  // namespace
