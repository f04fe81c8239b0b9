// Driver binding: which libraries become drivers of which kind, the description and settings
// files, the switches, the search and the forwarding of calls to drivers that are not loaded.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "host/debug_sink.h"
#include "server_fixture.h"

namespace server_test {
namespace {

using DriverBinding = ServerTest;

struct BindingCase {
  const char* library;
  bool listed;
  DWORD type;
  bool default_voice_bound;
};

TEST_F(DriverBinding, ExportedEntryPointsDecideTheKindAndWhetherTheDriverIsListed) {
  const BindingCase cases[] = {
      {"test_synth.dll", true, DRIVER_TYPE_SYNTH, true},
      {"test_plain_synth.dll", true, DRIVER_TYPE_SYNTH, false},
      {"test_single_braille.dll", true, DRIVER_TYPE_BRAILLE, false},
      {"test_strip_braille.dll", true, DRIVER_TYPE_BRAILLE, false},
      {"test_partial_braille.dll", false, 0, false},
      {"test_empty.dll", false, 0, false},
  };
  for (const BindingCase& c : cases) {
    SCOPED_TRACE(c.library);
    host::debug_sink::clear();
    driver* made = make_driver("Drv", c.library);
    EXPECT_EQ(c.listed, made != nullptr);
    EXPECT_EQ(c.listed ? 1 : 0, listed_drivers());
    if (made == nullptr) {
      EXPECT_NE(std::u16string::npos,
                host::debug_sink::contents().find(u"  Failed - no entry points\n"));
      continue;
    }
    EXPECT_TRUE(made->loaded());
    EXPECT_EQ(c.type, made->type());
    EXPECT_EQ(c.default_voice_bound, made->entry_points().SyndGetDefaultVoice != nullptr);
    delete made;
  }
}

TEST_F(DriverBinding, TheBrailleEntryPointsOfAnIncompleteSetFoundBeforeTheGapStayBound) {
  driver* made = make_driver("Drv", "test_strip_braille.dll");
  ASSERT_NE(nullptr, made);
  EXPECT_EQ(nullptr, made->entry_points().BrldQueryBraille);
  EXPECT_NE(nullptr, made->entry_points().BrldQueryBrailleEx);
  EXPECT_NE(nullptr, made->entry_points().BrldGetButtonCombinationStrip);
}

TEST_F(DriverBinding, AMissingLibraryIsNotListed) {
  host::debug_sink::clear();
  std::u16string path = std::u16string(SERVER_FOLDER) + u"Gone\\missing.dll";
  EXPECT_EQ(nullptr, driver::Create(u"Gone", path.c_str(), &server.drivers, 0, false, true, 1));
  EXPECT_EQ(0, listed_drivers());
  EXPECT_NE(std::u16string::npos, host::debug_sink::contents().find(u"  LoadLibrary Failed ("));
}

TEST_F(DriverBinding, LoadingInitialisesWithTheRegistryKeyAndHandsOverTheEventCallback) {
  driver* made = make_driver("Synth", "test_synth.dll");
  ASSERT_NE(nullptr, made);
  TestDriverState* state = state_of("Synth", "test_synth.dll");
  EXPECT_EQ(std::u16string(u"SOFTWARE\\Quorvel\\ZYM\\test_synth"), made->registry_key());
  EXPECT_EQ(std::u16string(made->registry_key()), state->initialise_key);
  EXPECT_EQ((std::vector<std::string>{"SyndInitialise", "DrvrSetNotify"}), call_names(state));
  ASSERT_EQ(&zym_driver_event_callback, state->notify);
  EXPECT_EQ(made, state->notify_context);

  // Events 1 to 4 reach the server window; others are dropped.
  for (DWORD code : {0u, 1u, 4u, 5u}) state->notify(state->notify_context, code);
  std::vector<WPARAM> posted;
  MSG message;
  while (PeekMessageW(&message, server_window, WM_ZYM_DRIVER_EVENT, WM_ZYM_DRIVER_EVENT, PM_REMOVE)) {
    posted.push_back(message.wParam);
    EXPECT_EQ(reinterpret_cast<LPARAM>(made), message.lParam);
  }
  EXPECT_EQ((std::vector<WPARAM>{1, 4}), posted);
}

TEST_F(DriverBinding, ADriverThatIsNotLoadedAnswersWithoutCallingTheLibrary) {
  driver* made = make_driver("Synth", "test_synth.dll");
  ASSERT_NE(nullptr, made);
  TestDriverState* state = state_of("Synth", "test_synth.dll");
  made->Unload();
  state->call_count = 0;
  DWORD value = 0;
  LONG values[4] = {};
  SYNTH_DESCRIPTION description = {};
  EXPECT_EQ(0u, made->SyndControl(2));
  EXPECT_EQ(0u, made->BrldControl(11));
  EXPECT_EQ(13u, made->SyndOpenSynth(1));
  EXPECT_EQ(13u, made->SyndQuerySynth(1, &description, 44));
  EXPECT_EQ(13u, made->SyndAppend(1, u"a", 2, 0, nullptr, 0));
  EXPECT_EQ(13u, made->SyndIndex(1, &value, &value));
  EXPECT_EQ(13u, made->SyndGetVoice(1, 0, values));
  EXPECT_EQ(13u, made->BrldOpenBraille(1, nullptr, nullptr));
  EXPECT_EQ(13u, made->BrldClearDisplayStrip(1, ZYM_ALL_STRIPS));
  made->SyndInitialise(u"key", 0);
  made->SyndCloseDown();
  made->DrvrSetNotify(zym_driver_event_callback, made);
  EXPECT_EQ(0, state->call_count);
}

TEST_F(DriverBinding, ALoadedDriverPassesArgumentsAndResultsUnchanged) {
  driver* made = make_driver("Synth", "test_synth.dll");
  ASSERT_NE(nullptr, made);
  TestDriverState* state = state_of("Synth", "test_synth.dll");
  DWORD mark = 0;
  DWORD speaking = 0;
  EXPECT_EQ(17u, made->SyndIndex(3, &mark, &speaking));
  EXPECT_EQ(7u, mark);
  EXPECT_EQ(1u, speaking);
  EXPECT_EQ(3u, state->calls[state->call_count - 1].unit);
  EXPECT_EQ(1u, made->SyndControl(2));
}

struct DescriptionCase {
  const char* what;
  std::string keys;
  bool listed;
  bool loaded;
  DWORD close_time;
};

TEST_F(DriverBinding, DescriptionKeys) {
  const DescriptionCase cases[] = {
      {"complete", "name=Speech\r\ndriver=test_synth.dll\r\n", true, true, 0},
      {"no name", "driver=test_synth.dll\r\n", false, false, 0},
      {"name left as default", "name=!\r\ndriver=test_synth.dll\r\n", false, false, 0},
      {"no driver", "name=Speech\r\n", false, false, 0},
      {"close time in seconds", "name=Speech\r\ndriver=test_synth.dll\r\nclosetime=3\r\n", true,
       true, 3000},
      {"external ignored", "name=Speech\r\ndriver=test_synth.dll\r\nexternal=1\r\n", true, true, 0},
      {"disabled", "name=Speech\r\ndriver=test_synth.dll\r\nenabled=0\r\ntype=2\r\n", true, false,
       0},
      {"climbs out", "name=Speech\r\ndriver=..\\Synth\\test_synth.dll\r\n", false, false, 0},
      {"rooted", "name=Speech\r\ndriver=\\Windows\\test_synth.dll\r\n", false, false, 0},
  };
  install_library("Synth", "test_synth.dll");
  for (const DescriptionCase& c : cases) {
    SCOPED_TRACE(c.what);
    write_description("Synth/speech.sdi", c.keys);
    SearchDriverFiles();
    driver* found = find_driver(u"Speech");
    EXPECT_EQ(c.listed, found != nullptr);
    EXPECT_EQ(c.listed ? 1 : 0, listed_drivers());
    if (found == nullptr) continue;
    EXPECT_EQ(c.loaded, found->loaded());
    EXPECT_EQ(c.close_time, found->close_time());
    EXPECT_FALSE(found->external());
    EXPECT_EQ(c.loaded ? DRIVER_TYPE_SYNTH : DRIVER_TYPE_BRAILLE, found->type());
    delete found;
  }
}

TEST_F(DriverBinding, TheSettingsFileWinsOverTheDescriptionsUntilTheDriverIsLoaded) {
  install_driver("On", "test_synth.dll");
  install_driver("Off", "test_plain_synth.dll", "enabled=0\r\n");
  install_driver("Kept", "test_single_braille.dll", "enabled=0\r\n");
  write_settings(
      "[Type]\r\ntest_synth=2\r\ntest_plain_synth=2\r\ntest_single_braille=1\r\n"
      "[Enabled]\r\ntest_synth=0\r\ntest_plain_synth=1\r\n");
  SearchDriverFiles();
  EXPECT_EQ(std::u16string(SERVER_FOLDER) + u"ZYMDriver.ini", server.driver_settings_path);
  ASSERT_EQ(3, listed_drivers());
  driver* on = find_driver(u"On");
  driver* off = find_driver(u"Off");
  driver* kept = find_driver(u"Kept");
  EXPECT_FALSE(on->loaded());
  EXPECT_EQ(DRIVER_TYPE_BRAILLE, on->type());
  EXPECT_TRUE(off->loaded());
  EXPECT_EQ(DRIVER_TYPE_SYNTH, off->type());  // the bound entry points replace the file's type
  EXPECT_FALSE(kept->loaded());
  EXPECT_EQ(DRIVER_TYPE_SYNTH, kept->type());
}

TEST_F(DriverBinding, SwitchesDecideWhatConstructionLoads) {
  install_driver("On", "test_synth.dll");
  install_driver("Off", "test_single_braille.dll", "enabled=0\r\n");

  server.switches.load_disabled = true;
  SearchDriverFiles();
  ASSERT_EQ(2, listed_drivers());
  EXPECT_TRUE(find_driver(u"On")->loaded());
  EXPECT_TRUE(find_driver(u"Off")->loaded());
  for_each_node<driver>(server.drivers, [](driver* known) { delete known; });

  server.switches.load_disabled = false;
  server.switches.no_drivers = true;
  SearchDriverFiles();
  ASSERT_EQ(2, listed_drivers());
  EXPECT_FALSE(find_driver(u"On")->loaded());
  EXPECT_FALSE(find_driver(u"Off")->loaded());
}

TEST_F(DriverBinding, AllInProcessClearsTheExternalFlag) {
  install_library("Synth", "test_synth.dll");
  std::u16string path = library_path("Synth", "test_synth.dll");
  driver* outside = driver::Create(u"A", path.c_str(), &server.drivers, 0, true, true, 0);
  ASSERT_NE(nullptr, outside);
  EXPECT_TRUE(outside->external());
  delete outside;
  server.switches.all_in_process = true;
  driver* inside = driver::Create(u"B", path.c_str(), &server.drivers, 0, true, true, 0);
  ASSERT_NE(nullptr, inside);
  EXPECT_FALSE(inside->external());
}

TEST_F(DriverBinding, TheSearchLooksOneFolderDownAndListsNewestFirst) {
  install_driver("First", "test_synth.dll");
  install_driver("Second", "test_single_braille.dll");
  install_library("Deep/Deeper", "test_plain_synth.dll");
  write_description("Deep/Deeper/deep.sdi", "name=Deep\r\ndriver=test_plain_synth.dll\r\n");
  install_library("Top", "test_strip_braille.dll");
  write_description("top.sdi", "name=Top\r\ndriver=Top\\test_strip_braille.dll\r\n");
  SearchDriverFiles();
  ASSERT_EQ(2, listed_drivers());
  EXPECT_EQ(nullptr, find_driver(u"Deep"));
  EXPECT_EQ(nullptr, find_driver(u"Top"));
  // Whichever was found last heads the list.
  driver* head = static_cast<driver*>(server.drivers);
  driver* tail = static_cast<driver*>(head->next());
  ASSERT_NE(nullptr, tail);
  EXPECT_EQ(nullptr, tail->next());
  EXPECT_NE(std::u16string(head->display_name()), tail->display_name());
}

TEST_F(DriverBinding, TwoDescriptionsOfOneLibraryListTwoDriversAndLoadOne) {
  install_driver("Synth", "test_synth.dll");
  write_description("Synth/again.sdi", "name=Again\r\ndriver=test_synth.dll\r\n");
  SearchDriverFiles();
  ASSERT_EQ(2, listed_drivers());
  driver* head = static_cast<driver*>(server.drivers);
  driver* second = static_cast<driver*>(head->next());
  EXPECT_NE(head->loaded(), second->loaded());
  TestDriverState* state = state_of("Synth", "test_synth.dll");
  EXPECT_EQ(1, count_calls(state, "SyndInitialise"));
  driver* idle = head->loaded() ? second : head;
  EXPECT_FALSE(idle->Load());
  ReloadDriver(idle);
  EXPECT_FALSE(idle->loaded());
  EXPECT_EQ(1, count_calls(state, "SyndInitialise"));
}

int reinstalls = 0;
int refreshes = 0;

TEST_F(DriverBinding, ReloadLoadsADriverAndHasTheUnitsMadeAgainWhenItReportsAny) {
  install_driver("Synth", "test_synth.dll", "enabled=0\r\n");
  SearchDriverFiles();
  driver* idle = find_driver(u"Synth");
  ASSERT_NE(nullptr, idle);
  ASSERT_FALSE(idle->loaded());
  reinstalls = refreshes = 0;
  server.reinstall_units = [] { ++reinstalls; };
  server.refresh_configuration = [] { ++refreshes; };
  TestDriverState* state = state_of("Synth", "test_synth.dll");

  state->synth_units = 0;
  ReloadDriver(idle);
  EXPECT_TRUE(idle->loaded());
  EXPECT_EQ(0, reinstalls);
  EXPECT_EQ(1, refreshes);

  ReloadDriver(idle);  // loaded already: nothing happens
  EXPECT_EQ(1, count_calls(state, "SyndInitialise"));

  idle->Unload();
  state->synth_units = 2;
  ReloadDriver(idle);
  EXPECT_EQ(1, reinstalls);
  EXPECT_EQ(1, refreshes);
}

// The search keeps, for a server left without speech, the description files that gave no
// driver: keys missing, a library that does not load, or a file that cannot be read.
TEST_F(DriverBinding, TheSearchNotesTheDescriptionFilesThatGaveNoDriver) {
  install_driver("Good", "test_synth.dll");
  install_library("Cut", "test_plain_synth.dll");
  write_description("Cut/cut.sdi", "name=Cut\r\ndriver=test_plai");
  write_description("Noise/noise.sdi", std::string("\x8f\x01\xfe=name\x1b", 8));
  write_description("Locked/locked.sdi", "name=Locked\r\ndriver=test_synth.dll\r\n");
  ASSERT_EQ(0, chmod((root_path() / "Program Files/Quorvel/Zym/Locked/locked.sdi").c_str(), 0));
  SearchDriverFiles();
  EXPECT_EQ(4u, server.descriptions_found);
  EXPECT_EQ(1, listed_drivers());
  std::u16string unusable = server.unusable_descriptions;
  std::vector<std::u16string> lines;
  for (size_t start = 0, end; start <= unusable.size(); start = end + 1) {
    end = unusable.find(u'\n', start);
    if (end == std::u16string::npos) end = unusable.size();
    lines.push_back(unusable.substr(start, end - start));
  }
  std::sort(lines.begin(), lines.end());
  const std::u16string folder = SERVER_FOLDER;
  EXPECT_EQ(lines, (std::vector<std::u16string>{folder + u"Cut\\cut.sdi", folder + u"Locked\\locked.sdi",
                                                 folder + u"Noise\\noise.sdi"}));

  // The next search starts its notes again.
  for_each_node<driver>(server.drivers, [](driver* known) { delete known; });
  std::filesystem::remove_all(root_path() / "Program Files/Quorvel/Zym/Cut");
  std::filesystem::remove_all(root_path() / "Program Files/Quorvel/Zym/Noise");
  std::filesystem::remove_all(root_path() / "Program Files/Quorvel/Zym/Locked");
  SearchDriverFiles();
  EXPECT_EQ(1u, server.descriptions_found);
  EXPECT_EQ(std::u16string(), server.unusable_descriptions);
}

// A driver folder (one that holds a library) without any description file has lost it: the
// search notes the description named after the folder as missing. A folder without a library,
// or one whose description is there, is not noted.
TEST_F(DriverBinding, TheSearchNotesADriverFolderThatLostItsDescription) {
  install_driver("Good", "test_synth.dll");
  install_library("Lost", "test_plain_synth.dll");
  write_description("Notes/readme.txt", "no driver here\r\n");  // a file, not a description
  install_library("Cut", "test_plain_synth.dll");
  write_description("Cut/cut.sdi", "name=Cut\r\ndriver=test_plai");
  SearchDriverFiles();
  EXPECT_EQ(2u, server.descriptions_found);
  EXPECT_EQ(1, listed_drivers());
  const std::u16string folder = SERVER_FOLDER;
  EXPECT_EQ(std::u16string(server.missing_descriptions), folder + u"Lost\\Lost.sdi");
  EXPECT_EQ(std::u16string(server.unusable_descriptions), folder + u"Cut\\cut.sdi");
  EXPECT_FALSE(std::filesystem::exists(root_path() / "Program Files/Quorvel/Zym/Lost/Lost.sdi"))
      << "the search writes no description";

  // The next search starts its notes again.
  for_each_node<driver>(server.drivers, [](driver* known) { delete known; });
  write_description("Lost/Lost.sdi", "name=Lost\r\ndriver=test_plain_synth.dll\r\n");
  SearchDriverFiles();
  EXPECT_EQ(std::u16string(), server.missing_descriptions);
  EXPECT_EQ(2, listed_drivers());
}

}  // namespace
}  // namespace server_test

