// Smaller things a new user meets on the booted phone: in the message editor Down from the
// recipient's field says the draft's line and not the window's title again; the speed dial's
// first Up steps to the next speed; the punctuation dial's digit names its setting; restoring
// the defaults in the reader menu's tools puts the speed back and says what it restored.
#include "installed_keys.h"
#include "reader_on_the_phone.h"
#include "shipped_menu.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

class DialsAndFields : public ReaderOnThePhone {
 protected:
  void SetUp() override {
    ReaderOnThePhone::SetUp();
    if (HasFatalFailure()) return;
    reader_key_ = phone_test::reader_key_name(root_.path());
    ASSERT_NE(reader_key_, "");
  }

  // The reader key, then the dial's key: what the dial said as it opened.
  std::vector<std::string> open_dial(const std::string& key) {
    EXPECT_EQ(after("key " + reader_key_), std::vector<std::string>{"Smart keys mode."});
    return after("key " + key);
  }

  std::string reader_key_;
};

// In the message editor: Up and Down move between its fields, the recipient's ("To:"), the
// draft and the PIN, and each says the line or the field it reaches, without the editor's title
// again: the title was said as the editor opened, and the band it is drawn in labels no field.
TEST_F(DialsAndFields, DownFromTheRecipientsFieldSaysTheDraftsLineAlone) {
  std::vector<std::string> opened = after_opening("start \\Program Files\\Messages\\messages.exe");
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.front(), "New message") << "the title as the editor opens: " << shown(opened);
  struct Step {
    const char* key;
    std::vector<std::string> heard;
  } const steps[] = {
      {"up", {"See you at eight."}},          // the caret was on the draft's last line
      {"up", {"To:", "Anna Berger"}},         // the recipient's field
      {"down", {"See you at eight."}},        // the draft again, from the recipient's field
      {"down", {"Bring the map."}},
      {"down", {"PIN:", "blank", "password"}},
      {"up", {"Bring the map."}},             // the draft again, from the PIN
  };
  for (const Step& step : steps) {
    std::vector<std::string> said = after(std::string("key ") + step.key);
    EXPECT_EQ(said, step.heard) << step.key;
  }
}

// The speed dial (the reader key, then 5): its first Up steps to the dial's next speed above the
// speed in force, and each Up after it to the next; Down steps back.
TEST_F(DialsAndFields, TheSpeedDialsFirstUpStepsToTheNextSpeed) {
  after("start \\Program Files\\Contacts\\contacts.exe");
  EXPECT_EQ(open_dial("5"), std::vector<std::string>{});
  std::vector<std::string> in_force = after("key softright");
  ASSERT_EQ(in_force.size(), 2u) << shown(in_force);
  EXPECT_EQ(in_force[0], "speed");
  std::vector<std::string> first_up = after("key up");
  ASSERT_EQ(first_up.size(), 1u) << shown(first_up);
  EXPECT_NE(first_up[0], in_force[1]) << "the first Up steps: " << shown(in_force) << " then " << shown(first_up);
  EXPECT_GT(std::stoi(first_up[0]), std::stoi(in_force[1]));
  std::vector<std::string> second_up = after("key up");
  ASSERT_EQ(second_up.size(), 1u) << shown(second_up);
  EXPECT_GT(std::stoi(second_up[0]), std::stoi(first_up[0]));
  EXPECT_EQ(after("key down"), first_up) << "Down steps back";
  after("key back");  // the speed the dial opened with
}

// The punctuation dial (the reader key, then 6): a digit chooses its level and says the setting
// with it, as the verbosity dial says "verbosity" before its scheme.
TEST_F(DialsAndFields, ThePunctuationDialsDigitNamesItsSetting) {
  after("start \\Program Files\\Contacts\\contacts.exe");
  EXPECT_EQ(open_dial("6"), std::vector<std::string>{});
  EXPECT_EQ(after("key 4"), (std::vector<std::string>{"punctuation", "all punctuation"}));
  open_dial("6");
  EXPECT_EQ(after("key down"), std::vector<std::string>{"most punctuation"}) << "a step: the level alone";
  EXPECT_EQ(after("key enter"), (std::vector<std::string>{"punctuation", "most punctuation"}));
}

// "Restore speed, volume, reading" (the reader menu's tools, then 5): after a faster
// speed chosen on the speed dial, Yes in its question puts the speed back to the one the phone
// started with and says what it restored.
TEST_F(DialsAndFields, RestoreDefaultSettingsPutsTheSpeedBackAndSaysWhatItRestored) {
  after("start \\Program Files\\Contacts\\contacts.exe");
  open_dial("5");
  std::vector<std::string> installed = after("key softright");
  ASSERT_EQ(installed.size(), 2u) << shown(installed);
  after("key up");
  after("key up");
  std::vector<std::string> faster = after("key enter");
  ASSERT_EQ(faster.size(), 2u) << shown(faster);
  ASSERT_NE(faster, installed) << "the speed changed";

  EXPECT_EQ(after("key " + reader_key_), std::vector<std::string>{"Smart keys mode."});
  after("key softleft");
  after("key 8");  // tools
  std::vector<std::string> asked = after("key 5");
  std::string question;
  for (const std::string& line : asked) question += (question.empty() ? "" : " ") + line;
  EXPECT_NE(question.find("Restore the default speed, volume and reading settings?"), std::string::npos)
      << "the question: " << shown(asked);
  std::vector<std::string> restored = after("key enter");  // Yes, the default button
  std::string told;
  for (const std::string& line : restored) told += (told.empty() ? "" : " ") + line;
  EXPECT_NE(told.find("The speed, the volume and the reading settings are as installed."), std::string::npos)
      << "what was restored: " << shown(restored);
  after("key enter");     // OK
  after("key softleft");  // the menu closes

  open_dial("5");
  EXPECT_EQ(after("key softright"), installed) << "the speed in force is the installed one";
  after("key back");
}

}  // namespace
