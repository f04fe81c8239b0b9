// The folders of application maps: which files a scan takes, the start-up load with one
// default map, user copies against newer defaults, replacing maps as a question answers,
// saving the changed maps and deleting a map's files.
#include <algorithm>

#include "atl_fixture.h"
#include "atlas_rule.h"

namespace {

// A map with one record and an application rule for `program`, written to `folder`.
void write_map(const WCHAR* folder, const WCHAR* file_name, const WCHAR* name, DWORD flags,
               const WCHAR* record_name, const char* program, FILETIME changed,
               FILETIME of_default) {
  Output_Atlas* map = new_output_map(name);
  wcscpy(map->file_name, file_name);
  map->flags = ATLAS_OUTPUT | flags;
  map->guid = {0x1000 + static_cast<DWORD>(wcslen(file_name)), 1, 2, {3}};
  map->first_record()->set_name(record_name);
  auto* rule = new AtlasRule(map);
  NewString(&rule->record.path, program);
  map->time_changed = changed;
  map->time_of_default = of_default;
  EXPECT_EQ(1, write_atlas_file(map, folder));
  delete map;
}

void write_map(const WCHAR* folder, const WCHAR* file_name, DWORD flags) {
  write_map(folder, file_name, file_name, flags, u"Record", "app.exe", day_of_2026(2, 1),
            day_of_2026(2, 1));
}

Output_Atlas* loaded(const WCHAR* file_name) {
  for (Output_Atlas* map = first_output_atlas(); map != nullptr; map = map->next_output_atlas())
    if (_wcsicmp(map->file_name, file_name) == 0) return map;
  return nullptr;
}

std::vector<std::u16string> loaded_file_names() {
  std::vector<std::u16string> names;
  for (Output_Atlas* map = first_output_atlas(); map != nullptr; map = map->next_output_atlas())
    names.push_back(map->file_name);
  return names;
}

std::vector<std::u16string> default_maps() {
  std::vector<std::u16string> names;
  for (Output_Atlas* map = first_output_atlas(); map != nullptr; map = map->next_output_atlas())
    if (map->flags & ATLAS_DEFAULT) names.push_back(map->file_name);
  return names;
}

struct Reported {
  std::u16string dropped, kept;
  int code;
  bool operator==(const Reported&) const = default;
};
std::vector<Reported> reports;
void record_report(const WCHAR* dropped, const WCHAR* kept, int code) {
  reports.push_back({dropped, kept, code});
}

class MapFolders : public MapFilesTest {
 protected:
  void SetUp() override {
    MapFilesTest::SetUp();
    reports.clear();
  }
  void clear_folders() const {
    for (const char* folder : {"Settings", "Defaults"})
      for (const auto& entry : std::filesystem::directory_iterator(root_.path() / folder))
        if (entry.path().extension() == ".atl") std::filesystem::remove_all(entry.path());
  }
};

TEST_F(MapFolders, OneDefaultMapIsKeptDefaultApplicationBeforeTheFirstLoaded) {
  struct Case {
    const char* what;
    std::vector<std::u16string> settings, defaults;  // default maps in each folder
    std::u16string kept;
  };
  const Case cases[] = {
      {"preferred one loaded second", {u"A.atl", u"Default Application.atl"}, {}, u"Default Application.atl"},
      {"preferred one loaded first", {u"Default Application.atl"}, {u"A.atl"}, u"Default Application.atl"},
      {"preferred one from the defaults", {u"Z.atl"}, {u"default application.atl"}, u"default application.atl"},
      {"two others: the first loaded", {u"C.atl"}, {u"B.atl"}, u"C.atl"},
  };
  WCHAR maintenance[] = u"";
  special_access = maintenance;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_folders();
    reports.clear();
    for (const std::u16string& name : c.settings) write_map(settingspath, name.c_str(), ATLAS_DEFAULT);
    for (const std::u16string& name : c.defaults) write_map(defaultspath, name.c_str(), ATLAS_DEFAULT);
    write_map(settingspath, u"Mail.atl", 0);
    EXPECT_EQ(1, load_output_atlas_list(record_report));
    EXPECT_EQ(std::vector<std::u16string>{c.kept}, default_maps());
    EXPECT_NE(nullptr, loaded(u"Mail.atl")) << "maps of applications stay";
    ASSERT_EQ(1u, reports.size()) << "the dropped map is reported in the maintenance mode";
    EXPECT_EQ(c.kept, reports[0].kept);
    EXPECT_EQ(0, reports[0].code);
    delete_output_atlases();
  }
  special_access = nullptr;
  clear_folders();
  write_map(settingspath, u"B.atl", ATLAS_DEFAULT);
  write_map(settingspath, u"C.atl", ATLAS_DEFAULT);
  reports.clear();
  load_output_atlas_list(record_report);
  EXPECT_TRUE(reports.empty()) << "outside the maintenance mode nothing is reported";
  EXPECT_EQ(std::vector<std::u16string>{u"B.atl"}, default_maps());
}

TEST_F(MapFolders, AUserCopyChangedSinceItsDefaultsStaysAnUnchangedOneTakesANewerDefaultsFile) {
  const FILETIME january = day_of_2026(1, 1), february = day_of_2026(2, 1), march = day_of_2026(3, 1);
  struct Case {
    const char* what;
    FILETIME user_changed, user_of_default, defaults_changed;
    std::u16string record;
  };
  const Case cases[] = {
      {"changed by the user, newer defaults", february, january, march, u"User"},
      {"unchanged, newer defaults", january, january, march, u"Delivered"},
      {"unchanged, defaults no newer", january, january, january, u"User"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_folders();
    write_map(settingspath, u"Mail.atl", u"Mail", 0, u"User", "mail.exe", c.user_changed, c.user_of_default);
    write_map(defaultspath, u"Mail.atl", u"Mail", 0, u"Delivered", "other.exe", c.defaults_changed,
              c.defaults_changed);
    load_output_atlas_list(nullptr);
    Output_Atlas* map = loaded(u"Mail.atl");
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(c.record, text_of(map->first_record()->name));
    ASSERT_NE(nullptr, map->first_atlas_rule());
    EXPECT_STREQ("mail.exe", map->first_atlas_rule()->record.path) << "the user's application rules stay";
    EXPECT_EQ(1u, map->in_defaults);
    delete_output_atlases();
    Output_Atlas* saved = read_settings_file(u"Mail.atl");
    ASSERT_NE(nullptr, saved);
    EXPECT_EQ(c.record, text_of(saved->first_record()->name)) << "what is loaded is what is saved";
    delete saved;
  }
}

TEST_F(MapFolders, WithNoDefaultMapOneIsCreatedAndSavedAndAMapWithoutRecordsGetsOne) {
  write_file("Settings/Bare.atl", MapFileBytes().map_start(u"Bare").end().bytes());
  reader_settings->global.mag_flags = 0xFFFF;
  EXPECT_EQ(1, load_output_atlas_list(nullptr));
  ASSERT_EQ(std::vector<std::u16string>{u"Default Application.atl"}, default_maps());
  Output_Atlas* created = loaded(u"Default Application.atl");
  EXPECT_EQ(u"Default Application", text_of(created->name));
  EXPECT_TRUE(exists("Settings/Default Application.atl"));
  EXPECT_EQ(0u, created->flags & ATLAS_CHANGED) << "saved";
  Output_Atlas* bare = loaded(u"Bare.atl");
  ASSERT_NE(nullptr, bare);
  ASSERT_NE(nullptr, bare->first_record());
  EXPECT_NE(0u, bare->first_record()->flags & OUTPUT_MAP_DEFAULT);
  EXPECT_EQ(bare->first_record(), bare->current);
  EXPECT_EQ(0xFFFFu & ~0x20E9u, reader_settings->global.mag_flags);
  EXPECT_EQ(1u, atlas_first_save_done);
}

TEST_F(MapFolders, AScanTakesOnlyMapFilesOfItsKind) {
  const std::string valid = MapFileBytes().map_start(u"Valid").end().bytes();
  write_file("Settings/a.atl", valid);
  write_file("Settings/B.ATL", valid);
  write_file("Settings/c.txt", valid);
  write_file("Settings/.atl", valid);
  write_file("Settings/d.atlx", valid);
  std::filesystem::create_directories(root_.path() / "Settings" / "dir.atl");
  scan_map_folder(u"*", settingspath, nullptr, 0, MAP_KIND_DETECTION, nullptr, 0, nullptr, nullptr);
  EXPECT_TRUE(loaded_file_names().empty()) << "detection maps go to the library's loader";
  scan_output_atlases(u"*", settingspath, nullptr, 0, MAP_KIND_OUTPUT | MAP_KIND_DETECTION, nullptr, 0,
                      nullptr, nullptr);
  EXPECT_TRUE(loaded_file_names().empty());
  scan_map_folder(u"*", settingspath, nullptr, 0, MAP_KIND_OUTPUT, nullptr, 0, nullptr, nullptr);
  EXPECT_EQ((std::vector<std::u16string>{u"a.atl", u"B.ATL"}), loaded_file_names());
}

int answer_given = 0;
int questions_asked = 0;
int merges = 0;
int answer(void*, const WCHAR*) {
  ++questions_asked;
  return answer_given;
}
void count_merge() { ++merges; }

TEST_F(MapFolders, ReplacingAsTheQuestionAnswers) {
  struct Case {
    const char* what;
    int mode, answer;
    std::u16string record;
    const char* rule;
  };
  const Case cases[] = {
      {"skipped", 1, 0, u"Old", "mail.exe"},
      {"the file's rules", 2, 1, u"New", "other.exe"},
      {"the map's rules", 1, 2, u"New", "mail.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_folders();
    write_map(settingspath, u"Mail.atl", u"Mail", ATLAS_DEFAULT, u"Old", "mail.exe", day_of_2026(2, 1),
              day_of_2026(2, 1));
    write_map(defaultspath, u"Mail.atl", u"Mail", 0, u"New", "other.exe", day_of_2026(1, 1),
              day_of_2026(1, 1));
    scan_output_atlases(u"*.atl", settingspath, nullptr, 0, MAP_KIND_OUTPUT, nullptr, 0, nullptr, nullptr);
    answer_given = c.answer;
    questions_asked = merges = 0;
    scan_output_atlases(u"*.atl", defaultspath, &output_atlas_head, 1, MAP_KIND_OUTPUT, count_merge,
                        c.mode, nullptr, answer);
    EXPECT_EQ(1, questions_asked);
    Output_Atlas* map = loaded(u"Mail.atl");
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(c.record, text_of(map->first_record()->name));
    EXPECT_STREQ(c.rule, map->first_atlas_rule()->record.path);
    EXPECT_NE(0u, map->flags & ATLAS_DEFAULT) << "the loaded map's default flag stays";
    EXPECT_EQ(c.answer != 0 ? 1 : 0, merges);
    delete_output_atlases();
  }
  clear_folders();
  write_map(defaultspath, u"New.atl", 0);
  scan_output_atlases(u"*.atl", defaultspath, &output_atlas_head, 1, MAP_KIND_OUTPUT, nullptr, 1,
                      nullptr, nullptr);
  ASSERT_NE(nullptr, loaded(u"New.atl"));
  EXPECT_NE(0u, loaded(u"New.atl")->flags & ATLAS_CHANGED) << "mode 1 marks a new map changed";
}

TEST_F(MapFolders, SavingWritesTheChangedMapsUnlessSavingIsClosed) {
  Output_Atlas* changed = new_output_map(u"Changed");
  wcscpy(changed->file_name, u"Changed.atl");
  changed->add();
  Output_Atlas* unchanged = new_output_map(u"Unchanged");
  wcscpy(unchanged->file_name, u"Unchanged.atl");
  unchanged->flags &= ~ATLAS_CHANGED;
  unchanged->add();
  saving_closed = 1;
  EXPECT_EQ(0, save_changed_output_atlases());
  EXPECT_FALSE(exists("Settings/Changed.atl"));
  saving_closed = 0;
  EXPECT_EQ(1, save_changed_output_atlases());
  EXPECT_TRUE(exists("Settings/Changed.atl"));
  EXPECT_FALSE(exists("Settings/Unchanged.atl"));
  EXPECT_EQ(0u, changed->flags & ATLAS_CHANGED);
  EXPECT_EQ(1u, atlas_first_save_done);
  EXPECT_EQ(0, save_changed_output_atlases()) << "nothing changed since";
}

TEST_F(MapFolders, DeletingAMapsFilesRemovesThemFromBothFoldersOnly) {
  write_map(settingspath, u"Mail.atl", 0);
  write_map(defaultspath, u"Mail.atl", 0);
  write_map(settingspath, u"Notes.atl", 0);
  Output_Atlas map;
  wcscpy(map.file_name, u"Mail.atl");
  delete_map_files(&map);
  EXPECT_FALSE(exists("Settings/Mail.atl"));
  EXPECT_FALSE(exists("Defaults/Mail.atl"));
  EXPECT_TRUE(exists("Settings/Notes.atl"));
}

}  // namespace
