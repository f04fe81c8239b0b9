// The settings lifecycle: the start-up load with its results and language adaptation, the
// first start's "voices.ini", applying, the save policy and the final save, the stop with its
// notification icon, the dialog services, the file problem report, state prompts.
#include <gtest/gtest.h>

#include <host/message_box_script.h>
#include <host/notify_icons.h>
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "area.h"
#include "applications.h"
#include "atlas_files.h"
#include "atlas_lists.h"
#include "area_types.h"
#include "detection_lock.h"
#include "heap_strings.h"
#include "kernel/internal/clock.h"
#include "levels.h"
#include "map_base.h"
#include "output_atlas.h"
#include "qvl_pro_s.h"
#include "reader_windows.h"
#include "reader_pools.h"
#include "settings_change_links.h"
#include "settings_files.h"
#include "settings_lifecycle.h"
#include "settings_menu.h"
#include "settings_schema.h"
#include "situation.h"
#include "speech_server_link.h"
#include "testing/device_root_fixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

std::string narrow(const WCHAR* text) {
  std::string result;
  for (; text != nullptr && *text != 0; ++text) result += static_cast<char>(*text);
  return result;
}

// "LABEL = text" for a prompt number.
std::string prompt_line(int number, const std::string& text) {
  return narrow(qvlpro_GetPromptLabelW(number)) + " = " + text + "\r\n";
}

// A settings file: magic, a main section, a field of 4 bytes, then cut or closed.
std::string ucp_file(WORD section, bool closed) {
  std::string bytes = "UCP!";
  bytes += static_cast<char>(section);
  bytes += '\0';
  bytes += std::string("\x05\x05\x04\x01\x00\x00\x00", 7);  // field 1285, 4 bytes
  if (closed) bytes += std::string("\x00\x00", 2);
  else bytes.resize(bytes.size() - 2);
  return bytes;
}

struct CycleCall {
  std::string short_name;
  std::string pattern;
  DWORD language;
};
std::vector<CycleCall> cycle_calls;
int cycle_result = 1;
int opens = 0;

class SettingsLifecycle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pool_startup();
    init_area_type_filters();
  }

  void SetUp() override {
    host::clock::use_virtual(true);
    for (const char* folder : {"Settings", "Defaults", "Lang", "Empty"})
      CreateDirectoryW(std::u16string(u"\\").append(folder, folder + strlen(folder)).c_str(),
                       nullptr);
    settings_folders = {u"\\Settings", u"\\Defaults", 1, 1, 0};
    settings_start = {44, u"\\Lang"};
    controls_changed = 0;
    save_requested = 0;
    saving_closed = 0;
    is_rtl = 0;
    write_prompts(44);
    write_prompts(1);
    cycle_calls.clear();
    cycle_result = 1;
    opens = 0;
    synth_choice_calls = {[](int) { return ++opens; },
                          [](bool, const WCHAR* pattern, const char* short_name) {
                            cycle_calls.push_back({short_name ? short_name : "",
                                                   narrow(pattern),
                                                   reader_settings->global.system_language});
                            return cycle_result;
                          }};
    host::take_message_box_calls();
    // The settings' life's entries and the map code's, as the program's wiring sets them.
    SETTINGS_CHANGE_LINKS change_links = settings_change_links();
    fill_settings_lifecycle_links(&change_links);
    set_settings_change_links(&change_links);
    MAP_SELECTION_LINKS selection_links = map_selection_links();
    fill_settings_lifecycle_links(&selection_links);
    set_map_selection_links(&selection_links);
    CURRENT_MAP_LINKS map_links = current_map_links();
    fill_output_map_links(&map_links);
    set_current_map_links(&map_links);
  }
  void TearDown() override {
    if (reader_settings != nullptr) settings_shutdown();
    reset_synth_choice_calls();
    reset_settings_menu_calls();
    set_settings_change_links(nullptr);
    set_map_selection_links(nullptr);
    set_current_map_links(nullptr);
    qvlpro_DeletePrompts();
    host::reset_notify_icons();
    settings_folders = {nullptr, nullptr, 0, 0, 0};
    host::clock::use_virtual(false);
  }

  void write_prompts(DWORD language) {
    char name[32];
    snprintf(name, sizeof name, "Lang/PRO%05u.INI", static_cast<unsigned>(language));
    // The labels come from the library's table, loaded or not.
    root_.write_file(name, prompt_line(PROMPT_FILE_LOAD_PROBLEM, "File problem") +
                               prompt_line(PROMPT_FILE_ERROR, "%s %d") +
                               prompt_line(PROMPT_FILE_ERROR + 1, "Cannot load %s from %s") +
                               prompt_line(PROMPT_MAIN_WINDOW_TITLE, "Reader") +
                               prompt_line(PROMPT_VERSION, "Version") +
                               prompt_line(PROMPT_COPYRIGHT, "Copyright") +
                               prompt_line(PROMPT_ABOUT_EXTRA, "Extra") +
                               prompt_line(state_info[0].prompts[0] + 3, "two"));
  }
  void write_file(const std::string& name, const std::string& bytes) {
    root_.write_file(name, bytes);
  }
  bool exists(const std::string& name) const {
    return std::filesystem::exists(root_.path() / name);
  }
  // controls.ucp as a settings object with these languages and one synthesiser entry writes.
  void write_controls(DWORD system_language, DWORD adapted_language) {
    ReaderSettings settings;
    settings.global.system_language = system_language;
    settings.global.adapted_language = adapted_language;
    auto* user = new SynthUserSettings(&settings.synth_users_head, &settings.synth_users_tail);
    user->record.prompt_language = 7;
    user->record.screen_language = 7;
    controls_changed = 1;
    write_controls_ucp(&settings);
    controls_changed = 0;
  }
  DWORD first_user_prompt_language() const {
    auto* user = static_cast<SynthUserSettings*>(reader_settings->synth_users_head);
    return user != nullptr ? user->record.prompt_language : 0;
  }

  host::testing::TemporaryDeviceRoot root_{"settings_lifecycle"};
};

TEST_F(SettingsLifecycle, FirstStartReadsVoicesIniForTheStartupLanguage) {
  settings_start.language = 1;
  write_file("Defaults/voices.ini",
             "[00001]\r\n01=AB,2C,V*\r\n02=CD,2C\r\n03=EF,1,X*\r\n[00044]\r\n01=ZZ,2C,Z*\r\n");
  cycle_result = 0;  // nothing found for the first key
  ASSERT_EQ(load_settings(), 0);
  EXPECT_EQ(reader_settings->CurrentSynth, nullptr);
  load_voices_ini(nullptr);
  EXPECT_EQ(opens, 1);
  ASSERT_EQ(cycle_calls.size(), 2u);
  // AB for language 0x2C with the voices named V*; then CD alone, which is the last key.
  EXPECT_EQ(cycle_calls[0].short_name, "AB");
  EXPECT_EQ(cycle_calls[0].pattern, "V*");
  EXPECT_EQ(cycle_calls[0].language, 44u);
  EXPECT_EQ(cycle_calls[1].short_name, "CD");
  EXPECT_EQ(cycle_calls[1].pattern, "");
  EXPECT_EQ(cycle_calls[1].language, 1u);
  EXPECT_EQ(reader_settings->global.system_language, 1u);
}

TEST_F(SettingsLifecycle, VoicesIniStopsAtTheKeyThatGaveTheLanguage) {
  write_file("Defaults/voices.ini", "[00044]\r\n01=AB,2C,V*\r\n02=CD,2C,W*\r\n");
  ASSERT_EQ(load_settings(), 0);
  load_voices_ini(nullptr);
  ASSERT_EQ(cycle_calls.size(), 1u);
  EXPECT_EQ(cycle_calls[0].short_name, "AB");
  EXPECT_EQ(reader_settings->current_synth_user->record.prompt_language, 44u);
}

TEST_F(SettingsLifecycle, LongVoicesIniValuesGrowTheBufferUpToTheLimit) {
  const struct {
    size_t pattern_length;
    size_t taken;
  } cases[] = {{600, 600}, {40000, VOICES_INI_VALUE_LIMIT - 1 - 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern_length);
    write_file("Defaults/voices.ini",
               "[00044]\r\n01=AB,2C," + std::string(c.pattern_length, 'V') + "\r\n");
    ASSERT_EQ(load_settings(), 0);
    cycle_calls.clear();
    load_voices_ini(nullptr);
    ASSERT_EQ(cycle_calls.size(), 1u);
    EXPECT_EQ(cycle_calls[0].pattern.size(), c.taken);
    settings_shutdown();
  }
}

TEST_F(SettingsLifecycle, NamedSynthesiserSkipsVoicesIni) {
  write_file("Defaults/voices.ini", "[00044]\r\n01=AB,2C,V*\r\n");
  ASSERT_EQ(load_settings(), 0);
  SetString(&reader_settings->CurrentSynth, u"Named");
  load_voices_ini(nullptr);
  EXPECT_EQ(opens, 1);
  EXPECT_TRUE(cycle_calls.empty());
}

// The system and menu files broken inside their main section end the load; the user's own
// file, damaged in any way, leaves the defaults in its place (and says so), to be written anew.
TEST_F(SettingsLifecycle, FilesBrokenInTheirMainSectionEndTheLoadButTheUsersOwnIsReset) {
  const struct {
    const char* name;
    const char* file;
    std::string bytes;
    int result;
    bool user_settings_reset;
  } cases[] = {
      {"controls broken", "Settings/controls.ucp", ucp_file(SECTION_UCP, false), 0, true},
      {"system broken", "Defaults/system.ucp", ucp_file(SECTION_SYSTEM_UCP, false), 2, false},
      {"menu broken", "Defaults/menu.ucp", ucp_file(SECTION_MENU_UCP, false), 3, false},
      {"controls foreign", "Settings/controls.ucp", "ABCD", 0, true},
      {"controls empty", "Settings/controls.ucp", "", 0, true},
      {"controls complete", "Settings/controls.ucp", ucp_file(SECTION_UCP, true), 0, false},
      {"system empty", "Defaults/system.ucp", "UCP!", 0, false},
      {"menu complete", "Defaults/menu.ucp", ucp_file(SECTION_MENU_UCP, true), 0, false},
      {"none", "Settings/other.ucp", "", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(c.file, c.bytes);
    EXPECT_EQ(load_settings(), c.result);
    ASSERT_NE(reader_settings, nullptr);
    EXPECT_EQ(dialog_settings != nullptr, c.result == 0);
    EXPECT_EQ(user_settings_reset(), c.user_settings_reset);
    settings_shutdown();
    EXPECT_EQ(reader_settings, nullptr);
    std::filesystem::remove(root_.path() / c.file);
  }
}

TEST_F(SettingsLifecycle, LanguageIsAdaptedToTheStartupLanguage) {
  const struct {
    const char* name;
    DWORD stored_system;
    DWORD stored_adapted;
    DWORD start;
    DWORD system;
    DWORD adapted;
    DWORD user_prompt_language;
  } cases[] = {
      {"no language yet", 0, 0, 44, 44, 44, 44},
      {"start-up language changed", 44, 44, 1, 1, 1, 1},
      {"same language", 1, 1, 1, 1, 1, 7},
      {"language neither fits nor has Unicode prompts", 44, 44, 81, 44, 81, 81},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_controls(c.stored_system, c.stored_adapted);
    settings_start.language = c.start;
    ASSERT_EQ(load_settings(), 0);
    EXPECT_EQ(reader_settings->global.system_language, c.system);
    EXPECT_EQ(reader_settings->global.adapted_language, c.adapted);
    EXPECT_EQ(first_user_prompt_language(), c.user_prompt_language);
    settings_shutdown();
  }
  EXPECT_EQ(settings_start.language, 44u);
}

TEST_F(SettingsLifecycle, LoadMakesTheDefaultMapsAndTheDialogCopyCurrent) {
  ASSERT_EQ(load_settings(), 0);
  Output_Atlas* map = reader_settings->current_map;
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->flags & ATLAS_DEFAULT);
  ASSERT_NE(map->current, nullptr);
  EXPECT_TRUE(map->current->flags & OUTPUT_MAP_DEFAULT);
  EXPECT_NE(reader_settings->current_detect_map, nullptr);
  ASSERT_NE(dialog_settings, nullptr);
  ASSERT_NE(dialog_settings->current_synth_user, nullptr);
  EXPECT_EQ(dialog_settings->synth_users_head, dialog_settings->current_synth_user);
  EXPECT_EQ(reader_settings->current_synth_user, reader_settings->default_synth_user);
  EXPECT_EQ(controls_changed, 1);

  // The dialogs' copy of the map is the twin of the current one, and so is its record.
  EXPECT_EQ(dialog_map_is_current(), 0);
  auto* copy = new Output_Atlas(map);
  copy->linked_map = map;
  copy->current->twin = map->current;
  dialog_settings->current_map = copy;
  EXPECT_EQ(dialog_map_is_current(), 1);
  EXPECT_EQ(dialog_record_is_current(), 1);
  copy->current->twin = nullptr;
  EXPECT_EQ(dialog_record_is_current(), 0);
  free_dialog_maps();
  EXPECT_EQ(dialog_settings->current_map, nullptr);
  EXPECT_EQ(dialog_map_is_current(), 0);
}

// The reader's detection maps are its ".dtp" files, at the start as at a reload; a map file of
// the other extension in the same folder is not one of them.
TEST_F(SettingsLifecycle, LoadTakesTheReadersDetectionMapFiles) {
  wcscpy(defaultspath, u"\\Defaults");
  for (const char16_t* file : {u"Mail.dtp", u"Other.dtl"}) {
    Detect_Atlas map;
    wcscpy(map.file_name, file);
    NewString_CopyNULL(&map.name, file);
    ASSERT_EQ(write_atlas_file(&map, defaultspath), 1);
  }
  ASSERT_EQ(load_settings(), 0);
  std::vector<std::u16string> loaded;
  for (List2* e = detect_atlas_head; e != nullptr; e = e->next) {
    auto* map = static_cast<Detect_Atlas*>(e);
    if (map->name != nullptr) loaded.push_back(map->name);
  }
  EXPECT_NE(std::find(loaded.begin(), loaded.end(), u"Mail.dtp"), loaded.end());
  EXPECT_EQ(std::find(loaded.begin(), loaded.end(), u"Other.dtl"), loaded.end());
  defaultspath[0] = 0;
}

TEST_F(SettingsLifecycle, PromptsOfTheAdaptedLanguageServeWhenTheFallbackHasNone) {
  write_controls(81, 81);
  std::filesystem::remove(root_.path() / "Lang/PRO00044.INI");
  write_prompts(81);
  settings_start.language = 81;
  ASSERT_EQ(load_settings(), 0);
  EXPECT_EQ(reader_settings->global.system_language, 81u);
  EXPECT_NE(dialog_settings, nullptr);
}

TEST_F(SettingsLifecycle, RightToLeftLanguages) {
  reader_settings = new ReaderSettings;
  const struct {
    DWORD language;
    int rtl;
  } cases[] = {{972, 1}, {10020, 1}, {20, 1}, {44, 0}, {1, 0}};
  for (const auto& c : cases) {
    reader_settings->global.system_language = c.language;
    EXPECT_EQ(check_rtl_language(), c.rtl) << c.language;
    EXPECT_EQ(is_rtl, c.rtl);
  }
}

TEST_F(SettingsLifecycle, StartWithoutPromptsEndsCleanly) {
  settings_start.language_folder = u"\\Empty";
  EXPECT_EQ(load_settings(), 0);
  ASSERT_NE(reader_settings, nullptr);
  EXPECT_EQ(dialog_settings, nullptr);
  EXPECT_EQ(reader_settings->current_map, nullptr);
  save_settings_at_exit();
  EXPECT_TRUE(exists("Settings/controls.ucp"));
  EXPECT_EQ(dialog_map_is_current(), 0);
  EXPECT_EQ(dialog_record_is_current(), 0);
  settings_shutdown();
  EXPECT_EQ(reader_settings, nullptr);
}

TEST_F(SettingsLifecycle, SavePolicyFollowsItsFlags) {
  reader_settings = new ReaderSettings;
  controls_changed = 1;
  save_settings();  // no save requested
  EXPECT_FALSE(exists("Settings/controls.ucp"));
  save_requested = 1;
  saving_closed = 1;
  save_settings();
  EXPECT_FALSE(exists("Settings/controls.ucp"));
  EXPECT_EQ(save_requested, 0);
  saving_closed = 0;
  save_settings_now();
  EXPECT_TRUE(exists("Settings/controls.ucp"));
  EXPECT_EQ(controls_changed, 0);
  EXPECT_EQ(save_requested, 0);
}

// When the speech server closes the synthesiser, the changed settings are written at once.
TEST_F(SettingsLifecycle, TheSpeechServersCloseWritesTheChangedSettings) {
  reader_settings = new ReaderSettings;
  controls_changed = 1;
  fill_settings_saving_links(&synth_open_links);
  apply_server_notification(4);
  EXPECT_TRUE(exists("Settings/controls.ucp"));
  reset_synth_open_links();
}

TEST_F(SettingsLifecycle, FinalSaveRunsOnce) {
  reader_settings = new ReaderSettings;
  reader_ready = 1;
  save_settings_at_exit();
  EXPECT_EQ(reader_ready, 0u);
  EXPECT_EQ(saving_closed, 1);
  EXPECT_TRUE(exists("Settings/controls.ucp"));
  EXPECT_FALSE(exists("Defaults/system.ucp"));  // only in the maintenance mode
  std::filesystem::remove(root_.path() / "Settings/controls.ucp");
  save_settings_at_exit();
  mark_settings_changed();
  raise_settings_save_flags();
  save_settings();
  EXPECT_FALSE(exists("Settings/controls.ucp"));
}

TEST_F(SettingsLifecycle, FinalSaveInTheMaintenanceModeAlsoWritesTheSystemFile) {
  reader_settings = new ReaderSettings;
  settings_folders.maintenance = 1;
  save_settings_at_exit();
  EXPECT_TRUE(exists("Defaults/system.ucp"));
  EXPECT_TRUE(exists("Settings/controls.ucp"));
}

TEST_F(SettingsLifecycle, ChangeMarksRaiseTheFlagsOnceLoaded) {
  ASSERT_EQ(load_settings(), 0);
  controls_changed = 0;
  save_requested = 0;
  mark_settings_changed();
  EXPECT_EQ(controls_changed, 1);
  EXPECT_EQ(save_requested, 1);
}

// The entries the wiring sets once act only while settings are loaded: before the load and
// after the stop they answer as the tables' defaults do (no marks, no magnifier, no map).
TEST_F(SettingsLifecycle, TheSettingsLifesEntriesActOnlyWhileSettingsAreLoaded) {
  static std::vector<std::string> magnifier_calls;
  magnifier_calls.clear();
  settings_menu_calls.magnifier_update = [](DWORD bits) {
    magnifier_calls.push_back("update " + std::to_string(bits));
    return 5;
  };
  settings_menu_calls.request_magnifier_update = [](DWORD bits) {
    magnifier_calls.push_back("request " + std::to_string(bits));
    return 6;
  };
  auto expect_answers_of_the_defaults = [] {
    controls_changed = 0;
    save_requested = 0;
    mark_settings_changed();
    mark_current_map_changed();
    apply_settings_and_refresh_menu(1);
    EXPECT_EQ(controls_changed, 0);
    EXPECT_EQ(save_requested, 0);
    const MAP_SELECTION_LINKS& selection = map_selection_links();
    selection.apply_settings();
    EXPECT_EQ(selection.request_magnifier_update(7), 0);
    EXPECT_EQ(selection.magnifier_update(7), 0);
    EXPECT_TRUE(magnifier_calls.empty());
    EXPECT_EQ(selection.current_window_class(), nullptr);
    EXPECT_EQ(current_map_identifier(reader_settings), nullptr);
    EXPECT_EQ(current_output_settings(reader_settings), nullptr);
    EXPECT_EQ(dialog_twin_output_settings(), nullptr);
  };
  {
    SCOPED_TRACE("before the load");
    expect_answers_of_the_defaults();
  }
  ASSERT_EQ(load_settings(), 0);
  controls_changed = 0;
  save_requested = 0;
  mark_settings_changed();
  EXPECT_EQ(controls_changed, 1);
  EXPECT_EQ(save_requested, 1);
  Output_Atlas* map = reader_settings->current_map;
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(current_map_identifier(reader_settings), &map->guid);
  EXPECT_EQ(current_output_settings(reader_settings), &map->current->set);
  EXPECT_EQ(map_selection_links().request_magnifier_update(7), 6);
  EXPECT_EQ(map_selection_links().magnifier_update(3), 5);
  EXPECT_EQ(magnifier_calls, (std::vector<std::string>{"request 7", "update 3"}));
  magnifier_calls.clear();
  settings_shutdown();
  {
    SCOPED_TRACE("after the stop");
    expect_answers_of_the_defaults();
  }
}

TEST_F(SettingsLifecycle, ApplyCopiesTheTextSettingsAndSetsTheStyles) {
  reader_settings = new ReaderSettings;
  Output_Atlas* map = create_default_output_atlas();
  ASSERT_NE(map, nullptr);
  reader_settings->current_map = map;
  OutputSettings& set = map->current->set;
  set.text_attrs_low_word = 0x0FFF;
  set.text_attrs_high_word = 0x0008;
  set.text_numbers = 1;
  set.text_blanklines = 1;
  set.text_punc = 4;
  set.label_attrs_low_word = 0;
  set.label_attrs_high_word = 0x0010;
  set.voice_on = 0;
  reader_level_table = new LevelTable;
  reader_style_table = new StyleTable;
  apply_settings();
  EXPECT_EQ(set.docread_attrs_low_word, 0x0FFF);
  EXPECT_EQ(set.docread_numbers, 1);
  EXPECT_EQ(set.docread_punc, 4);
  EXPECT_EQ(set.vf_attrs_high_word, 0x0008);
  EXPECT_EQ(set.vf_blanklines, 0);
  EXPECT_EQ(set.label_punc, 4);
  EXPECT_EQ(set.label_numbers, 1);
  // Only the bits of 0x80FDE come from the text attributes.
  EXPECT_EQ(set.label_attrs_low_word, 0x0FDE);
  EXPECT_EQ(set.label_attrs_high_word, 0x0018);
  EXPECT_EQ(set.menu_attrs_low_word, 0x0FDE);
  EXPECT_EQ(set.menu_punc, 4);
  EXPECT_FALSE(speech_link.speech_on);
  EXPECT_EQ(reader_style_table->get(STYLE_TEXT)->announce_bits, 0x80FFFu);
  EXPECT_EQ(reader_level_table->style_rows[STYLE_TEXT].number_mode, 1);
  const DWORD* level = built_in_row(level_row_for_setting(4));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(reader_level_table->style_rows[STYLE_MENU].kinds[2], level[2]);
  speech_link.speech_on = true;
  delete reader_level_table;
  delete reader_style_table;
  reader_level_table = nullptr;
  reader_style_table = nullptr;
  reader_settings->current_map = nullptr;
  delete map;
}

TEST_F(SettingsLifecycle, TrayIconRemovalTriesFourTimes) {
  const struct {
    int failures;
    int removed;
  } cases[] = {{0, 1}, {3, 1}, {4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failures);
    host::reset_notify_icons();
    HWND window = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
    NOTIFYICONDATA record = {};
    record.cbSize = sizeof record;
    record.hWnd = window;
    record.uID = SETTINGS_TRAY_ICON_ID;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &record));
    host::fail_next_notify_icon_deletions(c.failures);
    EXPECT_EQ(remove_tray_icon(&record), c.removed);
    EXPECT_EQ(host::notify_icons().size(), c.removed ? 0u : 1u);
    DestroyWindow(window);
  }
}

TEST_F(SettingsLifecycle, ShutdownGoesOnWhenTheIconStays) {
  ASSERT_EQ(load_settings(), 0);
  HWND window = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                nullptr, nullptr);
  load_voices_ini(window);
  NOTIFYICONDATA record = {};
  record.cbSize = sizeof record;
  record.hWnd = window;
  record.uID = SETTINGS_TRAY_ICON_ID;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &record));
  host::fail_next_notify_icon_deletions(4);
  settings_shutdown();
  EXPECT_EQ(reader_settings, nullptr);
  EXPECT_EQ(dialog_settings, nullptr);
  EXPECT_EQ(host::notify_icons().size(), 1u);
  DestroyWindow(window);
}

TEST_F(SettingsLifecycle, FileProblemShowsTheFileThenTheFolder) {
  ASSERT_EQ(load_settings(), 0);
  host::take_message_box_calls();
  static int waits_ended = 0;
  set_action_wait_ender([] { ++waits_ended; });
  report_file_load_problem(u"a.atl", u"\\Settings", 1);
  set_action_wait_ender(nullptr);
  EXPECT_EQ(waits_ended, 1);
  is_rtl = 1;
  // FILE_ERROR itself has "%s %d": not a format for two texts, so the plain form is used.
  report_file_load_problem(u"b.atl", u"\\Defaults", 0);
  is_rtl = 0;
  report_file_load_problem(u"c.atl", u"\\Defaults", 9);
  auto calls = host::take_message_box_calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].text, u"Cannot load a.atl from \\Settings");
  EXPECT_EQ(calls[0].caption, u"File problem");
  EXPECT_EQ(calls[0].type, 0x10030u);
  EXPECT_EQ(calls[0].owner, nullptr);
  EXPECT_EQ(calls[1].text, u"b.atl \\Defaults");
  EXPECT_EQ(calls[1].type, 0x110030u);
  EXPECT_EQ(calls[2].text, u"c.atl \\Defaults");
}

TEST_F(SettingsLifecycle, HeldApplicationKeepsOneReference) {
  ASSERT_EQ(load_settings(), 0);
  Applic* first = first_application();
  ASSERT_NE(first, nullptr);
  Applic* second = first->next != nullptr ? static_cast<Applic*>(first->next) : nullptr;
  LONG before = first->references;
  hold_settings_applic(first);
  EXPECT_EQ(held_settings_applic(), first);
  EXPECT_EQ(first->references, before + 1);
  if (second != nullptr) {
    LONG second_before = second->references;
    hold_settings_applic(second);
    EXPECT_EQ(held_settings_applic(), second);
    EXPECT_EQ(second->references, second_before + 1);
    EXPECT_EQ(first->references, before);
  }
  settings_shutdown();
  EXPECT_EQ(held_settings_applic(), nullptr);
}

TEST_F(SettingsLifecycle, StatePrompts) {
  ASSERT_EQ(load_settings(), 0);
  DWORD base = state_info[0].prompts[0];
  EXPECT_EQ(state_prompt(0, 0), static_cast<DWORD>(PROMPT_SILENCE));
  EXPECT_EQ(state_prompt(0, 255), base + 1);  // even though that prompt is empty
  EXPECT_EQ(state_prompt(0, 2), base + 3);
  EXPECT_EQ(state_prompt(0, 3), static_cast<DWORD>(PROMPT_SILENCE));
}

TEST_F(SettingsLifecycle, AboutTextLines) {
  ASSERT_EQ(load_settings(), 0);
  WCHAR text[200];
  int count = about_text(text, 200);
  std::u16string expected =
      u"Sayro\r\nVersion 1.0\r\n\r\nPowered by Quorvel.\r\n\r\nCopyright\r\nExtra";
  EXPECT_EQ(std::u16string(text), expected);
  EXPECT_EQ(count, static_cast<int>(expected.size()));
  EXPECT_EQ(about_text(text, 6), 5);
  EXPECT_EQ(std::u16string(text), u"Sayro");
}

// Windows for the dialog tests: each records the commands it receives.
std::vector<std::pair<HWND, int>> commands;

LRESULT CALLBACK recording_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) commands.push_back({window, LOWORD(wparam)});
  return DefWindowProcW(window, message, wparam, lparam);
}

class ReaderDialogClosing : public SettingsLifecycle {
 protected:
  void SetUp() override {
    SettingsLifecycle::SetUp();
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = recording_procedure;
    window_class.lpszClassName = u"RecordingDialog";
    RegisterClassW(&window_class);
    commands.clear();
    main_window = make(nullptr, u"Main", 0, true);
    reader_windows.main_window = main_window;
  }
  void TearDown() override {
    reader_windows = {nullptr, nullptr, nullptr, nullptr};
    active_dialog = nullptr;
    for (auto it = made.rbegin(); it != made.rend(); ++it) DestroyWindow(*it);
    UnregisterClassW(u"RecordingDialog", nullptr);
    SettingsLifecycle::TearDown();
  }
  HWND make(HWND owner, const WCHAR* title, DWORD ex_style, bool visible,
            std::vector<int> controls = {}) {
    HWND window = CreateWindowExW(ex_style, u"RecordingDialog", title,
                                  WS_POPUP | (visible ? WS_VISIBLE : 0), 0, 0, 50, 50, owner,
                                  nullptr, nullptr, nullptr);
    for (int id : controls)
      CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, window,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    made.push_back(window);
    return window;
  }
  HWND main_window = nullptr;
  std::vector<HWND> made;
};

TEST_F(ReaderDialogClosing, OwnedDialogWalkSkipsHiddenAndToolWindowsAndAnswersNo) {
  make(main_window, u"Hidden", 0, false, {2});
  make(main_window, u"Tool", WS_EX_TOOLWINDOW, true, {2});
  HWND dialog = make(main_window, u"Question", 0, true, {7, 1});
  EXPECT_EQ(find_owned_dialog(nullptr), dialog);
  close_owned_dialog(nullptr);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].first, dialog);
  EXPECT_EQ(commands[0].second, IDNO);
  // Still open after the command: no longer the dialog to close.
  commands.clear();
  close_owned_dialog(nullptr);
  EXPECT_TRUE(commands.empty());
}

TEST_F(ReaderDialogClosing, ReaderDialogsAreCancelledUpTheOwnerChain) {
  HWND outer = make(main_window, u"Outer", 0, true, {2});
  HWND inner = make(outer, u"Inner", 0, true, {1});
  HWND ok_dialog = make(nullptr, u"Info", 0, true, {1});
  reader_windows.ok_dialog = ok_dialog;
  active_dialog = inner;
  close_reader_dialogs();
  std::vector<std::pair<HWND, int>> expected = {{inner, IDCANCEL}, {outer, IDCANCEL},
                                                {ok_dialog, IDOK}};
  EXPECT_EQ(commands, expected);
}

TEST_F(ReaderDialogClosing, EndingTheActiveDialogMovesToItsOwnerAndTheTitleFollows) {
  ASSERT_EQ(load_settings(), 0);
  HWND outer = make(main_window, u"Outer", 0, true);
  HWND inner = make(outer, u"Inner", 0, true);
  active_dialog = inner;
  end_reader_dialog(inner, 1);
  EXPECT_EQ(active_dialog, outer);
  WCHAR title[64] = {};
  GetWindowTextW(main_window, title, 64);
  EXPECT_EQ(std::u16string(title), u"Outer");
  end_reader_dialog(outer, 2);
  EXPECT_EQ(active_dialog, nullptr);
  GetWindowTextW(main_window, title, 64);
  EXPECT_EQ(std::u16string(title), u"Reader");
}

}  // namespace

namespace {

// A record selection for a new window refreshes the main window's title: it shows the open
// dialog's title, or the reader's own once no dialog is open; without a main window nothing
// happens.
TEST_F(ReaderDialogClosing, ARefreshGivesTheMainWindowTheActiveDialogsTitleOrTheReaders) {
  ASSERT_EQ(load_settings(), 0);
  auto main_title = [this] {
    WCHAR title[64] = {};
    GetWindowTextW(main_window, title, 64);
    return std::u16string(title);
  };
  active_dialog = make(main_window, u"Voice settings", 0, true);
  refresh_main_window_title();
  EXPECT_EQ(main_title(), u"Voice settings");
  active_dialog = nullptr;
  refresh_main_window_title();
  EXPECT_EQ(main_title(), u"Reader");
  SetWindowTextW(main_window, u"kept");
  reader_windows.main_window = nullptr;
  refresh_main_window_title();
  EXPECT_EQ(main_title(), u"kept");
}

}  // namespace
