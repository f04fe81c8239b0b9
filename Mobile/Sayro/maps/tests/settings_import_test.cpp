// Settings import: which files go where from which folder, the merge of an imported map with
// the loaded one, scripts with their companions, the names and folders turned away, and the
// tests of a map's difference from its shipped default. Files are laid out on a device root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "atl_fixture.h"
#include "hotkey_file_links.h"
#include "settings_import.h"

namespace {

constexpr const WCHAR* IMPORTS = u"\\Temp\\quorvel_imports";

std::string ucp_file(WORD section, bool with_synth_system) {
  std::string bytes = "UCP!";
  auto word = [&bytes](WORD value) { bytes.append(reinterpret_cast<const char*>(&value), 2); };
  word(section);
  if (with_synth_system) {
    word(60);
    word(0);
  }
  word(0);
  return bytes;
}

class SettingsImport : public MapFilesTest {
 protected:
  void SetUp() override {
    MapFilesTest::SetUp();
    root_.write_file("Temp/quorvel_imports/keep.txt", "");
  }
  DWORD import_from(const WCHAR* folder, const WCHAR* name) {
    return import_settings_folder(folder, name);
  }
  std::string read(const std::string& relative_path) const {
    std::ifstream file(root_.path() / relative_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  int loaded_maps() const {
    int count = 0;
    for (Output_Atlas* map = first_output_atlas(); map != nullptr; map = map->next_output_atlas())
      ++count;
    return count;
  }
};

TEST_F(SettingsImport, TheImportFolderIsTheTemporaryFolderWithTheImportsName) {
  WCHAR folder[MAX_PATH];
  ASSERT_TRUE(import_folder(folder, MAX_PATH));
  EXPECT_EQ(std::u16string(IMPORTS), std::u16string(folder));
  EXPECT_FALSE(import_folder(folder, 10));
}

struct FileCase {
  const char* name;
  const char* placed_at;  // relative to the device root
  const WCHAR* folder;
  const WCHAR* file_name;
  DWORD result;
  const char* expected_copy;  // null: no copy expected
  const char* absent_copy;    // null: nothing to check
};

TEST_F(SettingsImport, FilesGoWhereTheirKindAndFolderSay) {
  const std::string system_file = ucp_file(44, true);
  const FileCase cases[] = {
      {"menu file from the settings folder", "Settings/menu.ucp", u"\\Settings", u"menu.ucp", 0,
       nullptr, "Defaults/menu.ucp"},
      {"menu file from the imports", "Temp/quorvel_imports/menu.ucp", IMPORTS, u"menu.ucp",
       IMPORTED_MENU_UCP, "Defaults/menu.ucp", nullptr},
      {"system file from the settings folder", "Settings/system.ucp", u"\\Settings",
       u"system.ucp", IMPORTED_SYSTEM_UCP, nullptr, "Defaults/system.ucp"},
      {"system file from the imports", "Temp/quorvel_imports/SYSTEM.UCP", IMPORTS, u"SYSTEM.UCP",
       IMPORTED_SYSTEM_UCP, "Defaults/SYSTEM.UCP", nullptr},
      {"update address from the settings folder", "Settings/qvliupd.url", u"\\Settings",
       u"qvliupd.url", 0, nullptr, "Defaults/qvliupd.url"},
      {"update address from the imports", "Temp/quorvel_imports/qvliupd.url", IMPORTS,
       u"qvliupd.url", IMPORTED_UPDATE_URL, "Defaults/qvliupd.url", nullptr},
      {"scheme file", "Temp/quorvel_imports/SYS00044.VS001", IMPORTS, u"SYS00044.VS001",
       IMPORTED_SCHEME, "Settings/SYS00044.VS001", "Defaults/SYS00044.VS001"},
      {"hot-key file from the settings folder", "Settings/keys00044.hk1", u"\\Settings",
       u"keys00044.hk1", 0, "Defaults/keys00044.hk1", nullptr},
      {"other file from the imports", "Temp/quorvel_imports/notes.txt", IMPORTS, u"notes.txt", 0,
       "Defaults/notes.txt", nullptr},
      {"other file from the settings folder", "Settings/other.txt", u"\\Settings", u"other.txt", 0,
       nullptr, "Defaults/other.txt"},
      {"short name", "Temp/quorvel_imports/a.tx", IMPORTS, u"a.tx", 0, nullptr, "Defaults/a.tx"},
      {"name with ..", "Temp/quorvel_imports/x..txt", IMPORTS, u"x..txt", 0, nullptr,
       "Defaults/x..txt"},
      {"name with a separator", "Temp/quorvel_imports/notes.txt", u"\\Temp",
       u"quorvel_imports\\notes.txt", 0, nullptr, "Defaults/notes.txt"},
      {"folder not allowed", "Elsewhere/notes2.txt", u"\\Elsewhere", u"notes2.txt", 0, nullptr,
       "Defaults/notes2.txt"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool is_ucp = std::string(c.placed_at).find(".ucp") != std::string::npos ||
                        std::string(c.placed_at).find(".UCP") != std::string::npos;
    const bool is_menu = std::string(c.placed_at).find("menu") != std::string::npos;
    write_file(c.placed_at, is_ucp ? (is_menu ? ucp_file(59, false) : system_file) : "content");
    std::filesystem::remove(root_.path() / "Defaults" / "notes.txt");
    EXPECT_EQ(c.result, import_from(c.folder, c.file_name));
    if (c.expected_copy != nullptr) EXPECT_EQ(read(c.placed_at), read(c.expected_copy));
    if (c.absent_copy != nullptr) EXPECT_FALSE(exists(c.absent_copy));
    EXPECT_TRUE(exists(c.placed_at));  // the source stays
  }
}

std::vector<std::string> hotkey_calls;

TEST_F(SettingsImport, AHotkeyFileInUseIsReloaded) {
  HOTKEY_FILE_LINKS links = {};
  links.load_current_hotkeys = [](int force) {
    hotkey_calls.push_back("load " + std::to_string(force));
  };
  links.refresh_hotkey_tables = [] { hotkey_calls.push_back("refresh"); };
  links.is_hotkey_file_in_use = [](const WCHAR* name) {
    return std::u16string(name) == u"syv00044.hkA1" ? 1 : 0;
  };
  set_hotkey_file_links(&links);
  write_file("Temp/quorvel_imports/syv00044.hkA1", "keys");
  write_file("Temp/quorvel_imports/syv00044.hkB1", "keys");
  EXPECT_EQ(import_from(IMPORTS, u"syv00044.hkB1"), 0u);
  EXPECT_TRUE(hotkey_calls.empty());
  EXPECT_EQ(import_from(IMPORTS, u"syv00044.hkA1"), IMPORTED_HOTKEYS_IN_USE);
  EXPECT_EQ(hotkey_calls, (std::vector<std::string>{"load 0", "refresh"}));
  EXPECT_EQ(read("Defaults/syv00044.hkA1"), "keys");
  set_hotkey_file_links(nullptr);
  hotkey_calls.clear();
}

TEST_F(SettingsImport, TheSystemFileIsReadIntoTheSettings) {
  write_file("Settings/system.ucp", ucp_file(44, true));
  ASSERT_EQ(nullptr, reader_settings->synth_systems_head);
  EXPECT_EQ(IMPORTED_SYSTEM_UCP, import_from(u"\\Settings", u"system.ucp"));
  EXPECT_NE(nullptr, reader_settings->synth_systems_head);
}

TEST_F(SettingsImport, SchemesNeedASettingsFolder) {
  custom_settingspath = 0;
  write_file("Temp/quorvel_imports/SYS00044.VB002", "VRB!");
  EXPECT_EQ(0u, import_from(IMPORTS, u"SYS00044.VB002"));
  EXPECT_FALSE(exists("Settings/SYS00044.VB002"));
}

TEST_F(SettingsImport, ScriptsTravelWithTheirCompanions) {
  for (const char* name : {"Mail.lua", "Mail_prompts.ini", "Mail_prompts.lua", "Mail_a.lux",
                           "Mail_a_prompts.lua", "Mail_a_prompts.ini", "Other_b.lux"})
    write_file(std::string("Temp/quorvel_imports/") + name, name);
  EXPECT_EQ(IMPORTED_MAP_SCRIPT, import_from(IMPORTS, u"Mail.lua"));
  for (const char* name : {"Mail.lua", "Mail_prompts.ini", "Mail_prompts.lua", "Mail_a.lux",
                           "Mail_a_prompts.lua", "Mail_a_prompts.ini"})
    EXPECT_EQ(name, read(std::string("Defaults/") + name)) << name;
  EXPECT_FALSE(exists("Defaults/Other_b.lux"));
}

TEST_F(SettingsImport, CopyingAFolderOntoItselfCopiesNothing) {
  write_file("Settings/x.txt", "x");
  EXPECT_FALSE(copy_settings_file(u"\\Settings", u"\\SETTINGS", u"x.txt"));
  EXPECT_TRUE(copy_settings_file(u"\\Defaults", u"\\Settings", u"x.txt"));
  EXPECT_EQ("x", read("Defaults/x.txt"));
}

// ---- Maps ----

TEST_F(SettingsImport, ANewMapJoinsTheListAndIsSavedToTheSettingsFolder) {
  write_file("Temp/quorvel_imports/Mail.atl", MapFileBytes().map_start(u"Mail").end().bytes());
  EXPECT_EQ(IMPORTED_APPLICATION_MAP, import_from(IMPORTS, u"Mail.atl"));
  ASSERT_EQ(1, loaded_maps());
  EXPECT_EQ(std::u16string(u"Mail.atl"), std::u16string(first_output_atlas()->file_name));
  EXPECT_TRUE(exists("Settings/Mail.atl"));
  EXPECT_FALSE(exists("Defaults/Mail.atl"));
}

TEST_F(SettingsImport, ADefaultMapWithoutACounterpartIsDiscarded) {
  write_file("Temp/quorvel_imports/Mail.atl",
             MapFileBytes().map_start(u"Mail", ATLAS_OUTPUT | ATLAS_DEFAULT).end().bytes());
  EXPECT_EQ(IMPORTED_APPLICATION_MAP, import_from(IMPORTS, u"Mail.atl"));
  EXPECT_EQ(0, loaded_maps());
  EXPECT_FALSE(exists("Settings/Mail.atl"));
}

TEST_F(SettingsImport, ADefaultMapImportedFromTheSettingsFolderStaysThere) {
  const std::string bytes =
      MapFileBytes().map_start(u"Mail", ATLAS_OUTPUT | ATLAS_DEFAULT).end().bytes();
  write_file("Settings/Mail.atl", bytes);
  EXPECT_EQ(IMPORTED_APPLICATION_MAP, import_from(u"\\Settings", u"Mail.atl"));
  EXPECT_EQ(0, loaded_maps());
  EXPECT_EQ(bytes, read("Settings/Mail.atl"));
}

TEST_F(SettingsImport, AMakersMapNotOlderThanTheLoadedDefaultBecomesTheDefault) {
  Output_Atlas* loaded = new_output_map(u"Mail");
  wcscpy(loaded->file_name, u"Mail.atl");
  loaded->time_of_default = day_of_2026(1, 15);  // the file read is of 2026-03-04
  loaded->flags = ATLAS_OUTPUT;
  loaded->add();
  const std::string bytes =
      MapFileBytes().map_start(u"Mail v2", ATLAS_OUTPUT | ATLAS_WRITTEN_TO_MAKER).end().bytes();
  write_file("Temp/quorvel_imports/Mail.atl", bytes);
  EXPECT_EQ(IMPORTED_APPLICATION_MAP, import_from(IMPORTS, u"Mail.atl"));
  EXPECT_EQ(bytes, read("Defaults/Mail.atl"));
  ASSERT_EQ(1, loaded_maps());
  EXPECT_EQ(std::u16string(u"Mail"), text_of(first_output_atlas()->name));
  EXPECT_EQ(1u, first_output_atlas()->in_defaults);
  EXPECT_FALSE(exists("Settings/Mail.atl"));
}

TEST_F(SettingsImport, AnOlderMakersMapIsMergedIntoTheLoadedOne) {
  Output_Atlas* loaded = new_output_map(u"Mail");
  wcscpy(loaded->file_name, u"Mail.atl");
  loaded->time_of_default = day_of_2026(4, 1);  // after the file was read (2026-03-04)
  loaded->flags = ATLAS_OUTPUT | ATLAS_DEFAULT;
  loaded->add();
  write_file("Temp/quorvel_imports/Mail.atl",
             MapFileBytes().map_start(u"Mail v2", ATLAS_OUTPUT | ATLAS_WRITTEN_TO_MAKER).end().bytes());
  EXPECT_EQ(IMPORTED_APPLICATION_MAP, import_from(IMPORTS, u"Mail.atl"));
  ASSERT_EQ(1, loaded_maps());
  EXPECT_EQ(std::u16string(u"Mail v2"), text_of(first_output_atlas()->name));
  // The loaded map stays the default map; the save policy then wrote it as the user's.
  EXPECT_EQ(ATLAS_OUTPUT | ATLAS_DEFAULT,
            first_output_atlas()->flags & (ATLAS_OUTPUT | ATLAS_DEFAULT));
  EXPECT_FALSE(exists("Defaults/Mail.atl"));
  EXPECT_TRUE(exists("Settings/Mail.atl"));
}

TEST_F(SettingsImport, AMapFromTheDefaultsFolderReplacesTheUsersCopy) {
  Output_Atlas* loaded = new_output_map(u"Mail");
  wcscpy(loaded->file_name, u"Mail.atl");
  loaded->flags = ATLAS_OUTPUT | ATLAS_CHANGED;
  loaded->add();
  write_file("Settings/Mail.atl", "the user's copy");
  write_file("Defaults/Mail.atl", MapFileBytes().map_start(u"Mail v3").end().bytes());
  EXPECT_EQ(IMPORTED_APPLICATION_MAP, import_from(u"\\Defaults", u"Mail.atl"));
  ASSERT_EQ(1, loaded_maps());
  EXPECT_EQ(std::u16string(u"Mail v3"), text_of(first_output_atlas()->name));
  EXPECT_EQ(1u, first_output_atlas()->in_defaults);
  EXPECT_EQ(0u, first_output_atlas()->flags & ATLAS_CHANGED);
  EXPECT_FALSE(exists("Settings/Mail.atl"));
}

TEST_F(SettingsImport, AnUnreadableMapSetsNoBitAndKeepsTheLoadedMap) {
  Output_Atlas* loaded = new_output_map(u"Mail");
  wcscpy(loaded->file_name, u"Mail.atl");
  loaded->add();
  write_file("Temp/quorvel_imports/Mail.atl", "not a map");
  EXPECT_EQ(0u, import_from(IMPORTS, u"Mail.atl"));
  EXPECT_EQ(0u, import_from(IMPORTS, u"Absent.atl"));
  // Detection and graphic maps go to the library's reader, which turns these away as well.
  wcscpy(detectext, u"dtl");
  wcscpy(graphicext, u"gdb");
  write_file("Temp/quorvel_imports/Word.dtl", "not a map");
  write_file("Temp/quorvel_imports/Word.GDB", "not a map");
  EXPECT_EQ(0u, import_from(IMPORTS, u"Word.dtl"));
  EXPECT_EQ(0u, import_from(IMPORTS, u"Word.GDB"));
  EXPECT_FALSE(exists("Defaults/Word.dtl"));
  detectext[0] = graphicext[0] = 0;
  ASSERT_EQ(1, loaded_maps());
  EXPECT_EQ(std::u16string(u"Mail"), text_of(first_output_atlas()->name));
}

TEST_F(SettingsImport, UserChangesAsOneTruthTable) {
  struct Row {
    DWORD in_defaults;
    DWORD flags;
    bool changed_since_default;
    bool user_copy;
    int expected;
  };
  const Row rows[] = {
      {1, 0, false, false, 0},
      {1, ATLAS_CHANGED, false, false, 1},
      {1, 0, true, false, 1},
      {1, 0, false, true, 1},
      {0, ATLAS_DEFAULT | ATLAS_OUTPUT, false, false, 1},
      {0, ATLAS_DEFAULT, false, false, 0},
      {0, ATLAS_OUTPUT | ATLAS_CHANGED, true, true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.in_defaults << " " << row.flags << " "
                                    << row.changed_since_default << " " << row.user_copy);
    Output_Atlas* map = new_output_map(u"Mail");
    wcscpy(map->file_name, u"Mail.atl");
    map->in_defaults = row.in_defaults;
    map->flags = row.flags;
    map->time_changed = day_of_2026(2, 1);
    map->time_of_default = row.changed_since_default ? day_of_2026(1, 1) : day_of_2026(2, 1);
    if (row.user_copy) write_file("Settings/Mail.atl", "copy");
    else std::filesystem::remove(root_.path() / "Settings" / "Mail.atl");
    EXPECT_EQ(row.expected, map_has_user_changes(map));
    delete map;
  }
}

}  // namespace
