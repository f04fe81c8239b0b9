#include "../keypad.h"
#include "../run_files.h"
#include "../scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

TEST(Scenarios, StepsAreReadInOrderSkippingCommentsAndBlankLines) {
  phone::Scenario scenario = phone::parse_scenario("# boot\n\nwait 250\n  wait 0 \nend\n");
  ASSERT_EQ("", scenario.error);
  ASSERT_EQ(3u, scenario.steps.size());
  EXPECT_EQ(phone::StepKind::wait, scenario.steps[0].kind);
  EXPECT_EQ(250u, scenario.steps[0].milliseconds);
  EXPECT_EQ(3, scenario.steps[0].line);
  EXPECT_EQ(0u, scenario.steps[1].milliseconds);
  EXPECT_EQ(phone::StepKind::end, scenario.steps[2].kind);
}

TEST(Scenarios, BadLinesAreReportedWithTheirNumberAndNothingIsPlayed) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"wait\n", "line 1: cannot read \"wait\""},
      {"wait -5\n", "line 1: cannot read \"wait -5\""},
      {"page\n", "line 1: cannot read \"page\""},
      {"page 0\n", "line 1: cannot read \"page 0\""},
      {"said\n", "line 1: cannot read \"said\""},
      {"said 0\n", "line 1: cannot read \"said 0\""},
      {"said 10 more\n", "line 1: cannot read \"said 10 more\""},
      {"end\nwait 1 2\n", "line 2: cannot read \"wait 1 2\""},
      {"jump\n", "line 1: cannot read \"jump\""},
      {"key\n", "line 1: cannot read \"key\""},
      {"key sideways\n", "line 1: cannot read \"key sideways\""},
      {"key down up\n", "line 1: cannot read \"key down up\""},
      {"key A\n", "line 1: cannot read \"key A\""},
      {"key ab\n", "line 1: cannot read \"key ab\""},
      {"hold\n", "line 1: cannot read \"hold\""},
      {"release sideways\n", "line 1: cannot read \"release sideways\""},
      {"start\n", "line 1: cannot read \"start\""},
      {"start contacts.exe\n", "line 1: cannot read \"start contacts.exe\""},
      {"screenshot\n", "line 1: cannot read \"screenshot\""},
      {"scheme\n", "line 1: cannot read \"scheme\""},
      {"scheme home.xml\n", "line 1: cannot read \"scheme home.xml\""},
      {"screenshot ../escape\n", "line 1: cannot read \"screenshot ../escape\""},
      {"screenshot a b\n", "line 1: cannot read \"screenshot a b\""},
      {"call\n", "line 1: cannot read \"call\""},
      {"call anna\n", "line 1: cannot read \"call anna\""},
      {"call +\n", "line 1: cannot read \"call +\""},
      {"answer now\n", "line 1: cannot read \"answer now\""},
      {"signal 101\n", "line 1: cannot read \"signal 101\""},
      {"signal\n", "line 1: cannot read \"signal\""},
      {"type\n", "line 1: cannot read \"type\""},
      {"type # only a comment\n", "line 1: cannot read \"type\""},
      {"type caf\xc3\xa9\n", "line 1: cannot read \"type caf\xc3\xa9\""},
      {"install now\n", "line 1: cannot read \"install now\""},
      {"uninstall Sayro\n", "line 1: cannot read \"uninstall Sayro\""},
      {"boot\n", "line 1: cannot read \"boot\""},
      {"boot 0\n", "line 1: cannot read \"boot 0\""},
      {"boot soon\n", "line 1: cannot read \"boot soon\""},
      {"boot 3600001\n", "line 1: cannot read \"boot 3600001\""},
      {"boot 500 600\n", "line 1: cannot read \"boot 500 600\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    phone::Scenario scenario = phone::parse_scenario(c.text);
    EXPECT_EQ(c.error, scenario.error);
    EXPECT_TRUE(scenario.steps.empty());
  }
}

TEST(Scenarios, PhoneEventsCarryTheCallersNumberAndNameOrTheSignal) {
  phone::Scenario scenario =
      phone::parse_scenario("call +4455512 Anna Berger\nanswer\nhangup\ncall 5551234\nsignal 80\n");
  ASSERT_EQ("", scenario.error);
  ASSERT_EQ(5u, scenario.steps.size());
  EXPECT_EQ(phone::StepKind::call, scenario.steps[0].kind);
  EXPECT_EQ("+4455512", scenario.steps[0].argument);
  EXPECT_EQ("Anna Berger", scenario.steps[0].name);
  EXPECT_EQ(phone::StepKind::answer, scenario.steps[1].kind);
  EXPECT_EQ(phone::StepKind::hangup, scenario.steps[2].kind);
  EXPECT_EQ("", scenario.steps[3].name);
  EXPECT_EQ(phone::StepKind::signal, scenario.steps[4].kind);
  EXPECT_EQ(80u, scenario.steps[4].percent);
}

TEST(Scenarios, TheInstallerStepsAndTheWaitForTheNextBootAreReadInOrder) {
  phone::Scenario scenario =
      phone::parse_scenario("install # the package\nboot 60000\nkey home\nuninstall\nboot 1\n");
  ASSERT_EQ("", scenario.error);
  ASSERT_EQ(5u, scenario.steps.size());
  EXPECT_EQ(phone::StepKind::install, scenario.steps[0].kind);
  EXPECT_EQ(phone::StepKind::boot, scenario.steps[1].kind);
  EXPECT_EQ(60000u, scenario.steps[1].milliseconds);
  EXPECT_EQ(2, scenario.steps[1].line);
  EXPECT_EQ(phone::StepKind::uninstall, scenario.steps[3].kind);
  EXPECT_EQ("", scenario.steps[3].argument);
  EXPECT_EQ(1u, scenario.steps[4].milliseconds);
}

TEST(Scenarios, NewVerbsCarryTheirProgramKeyOrScreenshotName) {
  struct Case {
    const char* line;
    phone::StepKind kind;
    const char* argument;
    uint8_t virtual_key;
  } cases[] = {
      {"start \\Program Files\\Contacts\\contacts.exe", phone::StepKind::start,
       "\\Program Files\\Contacts\\contacts.exe", 0},
      {"key down", phone::StepKind::key, "down", 0x28},
      {"key up", phone::StepKind::key, "up", 0x26},
      {"key enter", phone::StepKind::key, "enter", 0x0D},
      {"key back", phone::StepKind::key, "back", 0x1B},
      {"key home", phone::StepKind::key, "home", 0x5B},
      {"key softleft", phone::StepKind::key, "softleft", 0x70},
      {"key softright", phone::StepKind::key, "softright", 0x71},
      {"key talk", phone::StepKind::key, "talk", 0x72},
      {"key end", phone::StepKind::key, "end", 0x73},
      {"key 7", phone::StepKind::key, "7", '7'},
      {"key star", phone::StepKind::key, "star", 0x77},
      {"key hash", phone::StepKind::key, "hash", 0x78},
      {"key a", phone::StepKind::key, "a", 'A'},
      {"key z", phone::StepKind::key, "z", 'Z'},
      {"key space", phone::StepKind::key, "space", 0x20},
      {"key pagedown", phone::StepKind::key, "pagedown", 0x22},
      {"key tab", phone::StepKind::key, "tab", 0x09},
      {"hold alt", phone::StepKind::hold, "alt", 0x12},
      {"hold shift", phone::StepKind::hold, "shift", 0x10},
      {"release alt", phone::StepKind::release, "alt", 0x12},
      {"screenshot 2-down_again", phone::StepKind::screenshot, "2-down_again", 0},
      {"scheme \\Windows\\My Home.xml", phone::StepKind::scheme, "\\Windows\\My Home.xml", 0},
      {"type Hello there, Ben!", phone::StepKind::type, "Hello there, Ben!", 0},
      {"type Room#5 # the room", phone::StepKind::type, "Room#5", 0},
      {"type  and more", phone::StepKind::type, " and more", 0},
      {"key down # move", phone::StepKind::key, "down", 0x28},
      {"wait 10\t# settle", phone::StepKind::wait, "", 0},
      {"page 5000", phone::StepKind::page, "", 0},
      {"said 5000 # in full", phone::StepKind::said, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    phone::Scenario scenario = phone::parse_scenario(std::string("\n") + c.line + "\n");
    ASSERT_EQ("", scenario.error);
    ASSERT_EQ(1u, scenario.steps.size());
    EXPECT_EQ(c.kind, scenario.steps[0].kind);
    EXPECT_EQ(c.argument, scenario.steps[0].argument);
    EXPECT_EQ(c.virtual_key, scenario.steps[0].virtual_key);
    EXPECT_EQ(2, scenario.steps[0].line);
  }
}

TEST(Keypad, EveryKeyNameComesBackFromItsVirtualKeyAndOtherKeysHaveNone) {
  for (const char* name : {"up", "down", "left", "right", "enter", "back", "home", "softleft", "softright", "talk", "end",
                           "star", "hash", "0", "9", "a", "z", "pagedown", "pageup", "space", "alt", "tab", "shift"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(name, phone::key_name_of(phone::virtual_key_of(name)));
  }
  EXPECT_EQ("", phone::key_name_of(0));
  EXPECT_EQ("", phone::key_name_of(0x5C)) << "the right Windows key is not on the phone";
  EXPECT_EQ("", phone::key_name_of(0x7B)) << "F12";
}

TEST(RunFiles, AScenarioFileThatIsMissingOrAFolderIsAnErrorNamingIt) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / ("run_files_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "steps.txt") << "key down # move\n";
  std::string text = "untouched";
  EXPECT_EQ((folder / "none.txt").string() + ": no such scenario file",
            phone::read_scenario_file((folder / "none.txt").string(), text));
  EXPECT_EQ(folder.string() + ": is a folder, not a scenario file", phone::read_scenario_file(folder.string(), text));
  EXPECT_EQ("untouched", text);
  EXPECT_EQ("", phone::read_scenario_file((folder / "steps.txt").string(), text));
  EXPECT_EQ("key down # move\n", text);
  fs::remove_all(folder);
}

TEST(RunFiles, AnEmptyModelIsPrintedAsSuchAndRowsAreMarkedAsTheModel) {
  EXPECT_EQ(std::vector<std::string>{"model | (the off-screen model holds no text)"}, phone::model_log_lines({}));
  EXPECT_EQ((std::vector<std::string>{"model |   Sound", "model | > Vibrate"}),
            phone::model_log_lines({"  Sound", "> Vibrate"}));
}

}  // namespace
