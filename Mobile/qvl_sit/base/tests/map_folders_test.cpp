// The scan of a map folder (which names are map files, in which order, with wildcards) and the
// loading of every map at start-up from a settings and a defaults folder.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "atlas_files.h"
#include "atlas_lists.h"
#include "atlas_rule.h"
#include "detect_atlas.h"
#include "heap_strings.h"
#include "map_files.h"
#include "map_files_fixture.h"
#include "patterns.h"
#include "shape_detrule.h"

namespace {

constexpr FILETIME early = {0, 0x01D00000};
constexpr FILETIME later_time = {0, 0x01D10000};
constexpr FILETIME latest = {0, 0x01D20000};

std::string narrow(const WCHAR* text) {
  std::string result;
  for (; text != nullptr && *text != 0; ++text) result += static_cast<char>(*text);
  return result;
}

struct MapSpec {
  const WCHAR* file_name;
  const WCHAR* version;
  DWORD flags;
  FILETIME changed;
  FILETIME of_default;
  const char* rule_path;  // the application rule's program; null: none
};

class MapFolders : public MapFileTest {
 protected:
  void write(const WCHAR* folder, const MapSpec& spec) {
    std::unique_ptr<Detect_Atlas> map(new Detect_Atlas());
    SetString(&map->name, spec.file_name);
    wcscpy(map->file_name, spec.file_name);
    SetString(&map->version_text, spec.version);
    map->flags = ATLAS_DETECTION | spec.flags;
    map->time_changed = spec.changed;
    map->time_of_default = spec.of_default;
    map->settings.guid.Data1 = 0x1000 + ++written_;
    if (spec.rule_path != nullptr) NewString(&(new AtlasRule(map.get()))->record.path, spec.rule_path);
    map->time_changed = spec.changed;
    ASSERT_TRUE(write_map(map.get(), folder));
  }

  static std::vector<std::string> names_of(List2* head) {
    std::vector<std::string> names;
    for (List2* element = head; element != nullptr; element = element->next)
      names.push_back(narrow(static_cast<Atlas*>(element)->file_name));
    return names;
  }

  static Detect_Atlas* listed(const WCHAR* file_name) {
    for (Detect_Atlas* map = first_detect_atlas(); map != nullptr; map = map->next_detect_atlas())
      if (compare_i_string(map->file_name, file_name)) return map;
    return nullptr;
  }

  static std::string rule_paths(const Atlas* map) {
    std::string paths;
    for (AtlasRule* rule = map->first_atlas_rule(); rule != nullptr; rule = rule->next_rule())
      paths += std::string(rule->record.path != nullptr ? rule->record.path : "") + ";";
    return paths;
  }

  int written_ = 0;
};

TEST_F(MapFolders, AScanTakesMapFilesOfItsKindInFolderOrder) {
  wcscpy(detectext, u"dtp");
  wcscpy(graphicext, u"gdp");
  for (const WCHAR* name : {u"b.dtp", u"a.DTP", u"c.gdp", u"d.dtpx", u"ab.dtp.bak"})
    write(u"\\Settings", {name, u"V1", 0, early, early, nullptr});
  root_.write_file("Settings/sub.dtp/inside.txt", "");
  root_.write_file("Settings/.dtp", "");
  struct Case {
    const WCHAR* pattern;
    DWORD kind;
    std::vector<std::string> loaded;
  } cases[] = {
      {u"*", MAP_KIND_DETECTION, {"a.DTP", "b.dtp"}},
      {u"*.DTP", MAP_KIND_DETECTION, {"a.DTP", "b.dtp"}},
      {u"?.dtp", MAP_KIND_DETECTION, {"a.DTP", "b.dtp"}},
      {u"a*", MAP_KIND_DETECTION, {"a.DTP"}},
      {u"*", MAP_KIND_GRAPHIC, {}},
  };
  for (const Case& c : cases) {
    delete_atlas_list();
    scan_and_load_detect(c.pattern, settingspath, nullptr, 0, c.kind, nullptr, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(names_of(detect_atlas_head), c.loaded) << narrow(c.pattern);
  }
  EXPECT_EQ(names_of(gfx_atlas_head), std::vector<std::string>{}) << "c.gdp holds a detection map";
}

TEST_F(MapFolders, ConfirmedScansReplaceListedMapsAsAnswered) {
  wcscpy(detectext, u"dtp");
  write(u"\\Defaults", {u"Calc.dtp", u"delivered", 0, early, early, "delivered.exe"});
  struct Case {
    int answer;
    const char* version;
    const char* rules;
  } cases[] = {{0, "user", "user.exe;"}, {1, "delivered", "delivered.exe;"}, {2, "delivered", "user.exe;"}};
  for (const Case& c : cases) {
    delete_atlas_list();
    // A replaced map is saved over the user's file: each case starts from the user's copy.
    write(u"\\Settings", {u"Calc.dtp", u"user", 0, early, early, "user.exe"});
    scan_and_load_detect(u"*.dtp", settingspath, nullptr, 0, MAP_KIND_DETECTION, nullptr, 0, nullptr, nullptr, nullptr);
    int answer = c.answer;
    int asked = 0;
    static int* answer_place;
    static int* asked_place;
    answer_place = &answer;
    asked_place = &asked;
    scan_and_load_detect(u"*.dtp", defaultspath, &detect_atlas_head, 1, MAP_KIND_DETECTION, nullptr, 1, &answer,
                         [](void*, const WCHAR*) { ++*asked_place; return *answer_place; }, nullptr);
    Detect_Atlas* map = listed(u"Calc.dtp");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(narrow(map->version_text), c.version) << c.answer;
    EXPECT_EQ(rule_paths(map), c.rules) << c.answer;
    EXPECT_EQ(names_of(detect_atlas_head).size(), 1u);
  }
}

TEST_F(MapFolders, StartUpTakesNewerDeliveredMapsOverUnchangedUserCopies) {
  write(u"\\Settings", {u"Calc.dtp", u"user", 0, early, early, "user.exe"});
  write(u"\\Defaults", {u"Calc.dtp", u"delivered", 0, later_time, later_time, "delivered.exe"});
  write(u"\\Settings", {u"Edit.dtp", u"user", 0, latest, early, "user.exe"});
  write(u"\\Defaults", {u"Edit.dtp", u"delivered", 0, later_time, later_time, nullptr});
  write(u"\\Defaults", {u"Old.dtp", u"delivered", 0, early, early, nullptr});
  write(u"\\Settings", {u"Old.dtp", u"user", 0, later_time, later_time, nullptr});
  write(u"\\Defaults", {u"Ignored.dtl", u"other kind", 0, early, early, nullptr});
  ASSERT_EQ(load_detect_atlas_list(nullptr, 1), 1);
  Detect_Atlas* calc = listed(u"Calc.dtp");
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(narrow(calc->version_text), "delivered");
  EXPECT_EQ(rule_paths(calc), "user.exe;") << "the user's application rules stay";
  EXPECT_EQ(calc->in_defaults, 1u);
  EXPECT_FALSE(calc->changed_since_default()) << "a later delivered map may replace it again";
  std::unique_ptr<Detect_Atlas> saved(load_detect_atlas_file(u"\\Settings", u"Calc.dtp", MAP_KIND_DETECTION, 0, nullptr));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(narrow(saved->version_text), "delivered") << "written to the settings folder";
  EXPECT_EQ(rule_paths(saved.get()), "user.exe;");
  EXPECT_EQ(narrow(listed(u"Edit.dtp")->version_text), "user") << "changed since its default";
  EXPECT_EQ(narrow(listed(u"Old.dtp")->version_text), "user") << "the delivered file is not newer";
  EXPECT_EQ(listed(u"Ignored.dtl"), nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(detectext), reinterpret_cast<const char*>(u"dtp"));
}

TEST_F(MapFolders, StartUpKeepsOneDefaultMapAndMakesTheMissingOnes) {
  write(u"\\Settings", {u"Other default.dtl", u"V1", ATLAS_DEFAULT, early, early, nullptr});
  write(u"\\Settings", {u"Default Application.dtl", u"V1", ATLAS_DEFAULT, early, early, nullptr});
  write(u"\\Defaults", {u"Third.dtl", u"V1", ATLAS_DEFAULT, early, early, nullptr});
  static std::vector<std::tuple<std::string, std::string, int>> reports;
  reports.clear();
  WCHAR maintenance[] = u"-m";
  special_access = maintenance;
  load_detect_atlas_list([](const WCHAR* first, const WCHAR* second, int code) {
    reports.emplace_back(narrow(first), narrow(second), code);
  }, 0);
  EXPECT_EQ(names_of(detect_atlas_head), (std::vector<std::string>{"Default Application.dtl"}));
  EXPECT_EQ(reports, (std::vector<std::tuple<std::string, std::string, int>>{
                         {"Other default.dtl", "Default Application.dtl", 2},
                         {"Third.dtl", "Default Application.dtl", 2}}));
  ASSERT_NE(first_gfx_atlas(), nullptr);
  EXPECT_EQ(narrow(first_gfx_atlas()->name), "Qvl00000");
  EXPECT_EQ(narrow(first_gfx_atlas()->file_name), "Qvl00000.gdb");
  EXPECT_EQ(first_gfx_atlas()->flags & (ATLAS_DEFAULT | ATLAS_GRAPHIC), DWORD{ATLAS_DEFAULT | ATLAS_GRAPHIC});
  EXPECT_TRUE(exists("Settings/Qvl00000.gdb")) << "saved by the save policy";
  Detect_Atlas* untrained = first_untrained_gfx_atlas();
  ASSERT_NE(untrained, nullptr);
  ASSERT_NE(untrained->graphic_rules_head, nullptr);
  EXPECT_EQ(untrained->graphic_rules_head->record.flags, 3u);
  EXPECT_EQ(untrained->graphic_rules_head->first_target()->record.confidence, 0u);
  EXPECT_EQ(untrained->graphic_rules_head->next_rule(), nullptr);
  EXPECT_FALSE(exists("Settings/.gdb")) << "the untrained map is never saved";

  // Without default maps, the default detection map is made; no maintenance mode, no reports.
  delete_atlas_list();
  root_.write_file("Settings/Default Application.dtl", "");
  special_access = nullptr;
  reports.clear();
  std::filesystem::remove(linux_path("Settings/Other default.dtl"));
  std::filesystem::remove(linux_path("Defaults/Third.dtl"));
  load_detect_atlas_list([](const WCHAR*, const WCHAR*, int code) { reports.emplace_back("", "", code); }, 0);
  ASSERT_NE(first_detect_atlas(), nullptr);
  EXPECT_EQ(narrow(first_detect_atlas()->name), "Default Application");
  GUID builtin = {};
  builtin_map_guid(u"Default Application", nullptr, &builtin);
  EXPECT_EQ(0, memcmp(&builtin, &first_detect_atlas()->settings.guid, sizeof builtin));
  EXPECT_EQ(window_rule_count(first_detect_atlas()), 3);
  EXPECT_TRUE(reports.empty());
}

TEST_F(MapFolders, ScriptsAreLookedUpInTheSettingsFolderThenTheDefaults) {
  write(u"\\Defaults", {u"Calc.v2.dtp", u"V1", 0, early, early, nullptr});
  write(u"\\Defaults", {u"Edit.dtp", u"V1", 0, early, early, nullptr});
  write(u"\\Defaults", {u"Plain.dtp", u"V1", 0, early, early, nullptr});
  root_.write_file("Defaults/Calc.lua", "");
  root_.write_file("Defaults/Edit.lua", "");
  root_.write_file("Settings/Edit.lua", "");
  load_detect_atlas_list(nullptr, 1);
  EXPECT_EQ(narrow(listed(u"Calc.v2.dtp")->script_path), "\\Defaults\\Calc.lua");
  EXPECT_EQ(narrow(listed(u"Edit.dtp")->script_path), "\\Settings\\Edit.lua");
  EXPECT_EQ(listed(u"Plain.dtp")->script_path, nullptr);
}

}  // namespace
