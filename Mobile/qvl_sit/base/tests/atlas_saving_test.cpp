// The save policy as a matrix of modes, passes and map states; a failed write that keeps the
// map changed until a later save writes it; the pass over all lists; the paths of map files.
#include <fstream>
#include <iterator>
#include <string>

#include "atlas_files.h"
#include "atlas_test_support.h"
#include "testing/device_root_fixture.h"

namespace {

class MapSaving : public MapListTest {
 protected:
  void SetUp() override {
    root_.write_file("Settings/keep.txt", "");
    root_.write_file("Maker/keep.txt", "");
    wcscpy(settingspath, u"\\Settings");
    wcscpy(quorvelpath, u"\\Maker");
    custom_settingspath = 1;
    atlas_first_save_done = 0;
  }
  void TearDown() override {
    settingspath[0] = 0;
    quorvelpath[0] = 0;
    custom_settingspath = 0;
    quorvel_flag = nullptr;
    atlas_first_save_done = 0;
    MapListTest::TearDown();
  }
  bool written(const char* folder, const char* name) const {
    return std::filesystem::exists(root_.path() / folder / name);
  }
  std::string contents(const char* folder, const char* name) const {
    std::ifstream in(root_.path() / folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void remove(const char* folder, const char* name) const {
    std::filesystem::remove(root_.path() / folder / name);
  }

  host::testing::TemporaryDeviceRoot root_{"map_saving"};
};

Detect_Atlas* map_named(const WCHAR* file_name, DWORD flags) {
  Detect_Atlas* map = make_map(u"Calc");
  wcscpy(map->file_name, file_name);
  map->flags = ATLAS_DETECTION | flags;
  return map;
}

TEST_F(MapSaving, ThePolicyAsAMatrix) {
  constexpr DWORD changed = ATLAS_CHANGED;
  constexpr DWORD made = ATLAS_WRITTEN_TO_MAKER;
  struct Case {
    const char* what;
    DWORD custom;
    const WCHAR* mode;
    DWORD first_pass_done;
    DWORD flags;
    int result;
    bool in_settings, in_maker;
    DWORD flags_after;  // of 2 and 128
  };
  const Case cases[] = {
      {"no settings folder", 0, nullptr, 0, changed, 0, false, false, changed},
      {"changed", 1, nullptr, 0, changed | made, 1, true, false, 0},
      {"unchanged", 1, nullptr, 0, 0, 0, false, false, 0},
      {"save_changed: changed", 1, u"=save_changed", 0, changed, 1, true, true, made},
      {"save_changed: due", 1, u"=save_changed", 0, 0, 0, false, true, made},
      {"save_changed: not due", 1, u"=save_changed", 0, made, 0, false, false, made},
      {"save_all first pass", 1, u"=save_all", 0, made, 0, false, true, made},
      {"save_all later pass", 1, u"=save_all", 1, made, 0, false, false, made},
      {"save_all later pass, changed", 1, u"=save_all", 1, changed | made, 1, true, true, made},
      {"save_all continued", 1, u"=save_allmore", 0, made, 0, false, true, made},
      {"save_all not at the start", 1, u"x=save_all", 0, changed | made, 1, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    custom_settingspath = c.custom;
    quorvel_flag = const_cast<WCHAR*>(c.mode);
    atlas_first_save_done = c.first_pass_done;
    std::unique_ptr<Detect_Atlas> map(map_named(u"Calc.dtp", c.flags));
    EXPECT_EQ(c.result, save_atlas(map.get()));
    EXPECT_EQ(c.in_settings, written("Settings", "Calc.dtp"));
    EXPECT_EQ(c.in_maker, written("Maker", "Calc.dtp"));
    EXPECT_EQ(c.flags_after, map->flags & (changed | made));
    remove("Settings", "Calc.dtp");
    remove("Maker", "Calc.dtp");
  }
}

TEST_F(MapSaving, AMapDueForTheMakerGetsAChangeTime) {
  quorvel_flag = const_cast<WCHAR*>(u"=save_changed");
  std::unique_ptr<Detect_Atlas> map(map_named(u"Calc.dtp", 0));
  ASSERT_EQ(0u, map->time_changed.dwHighDateTime);
  save_atlas(map.get());
  EXPECT_NE(0u, map->time_changed.dwHighDateTime);
  EXPECT_EQ(std::string("ATL!"), contents("Maker", "Calc.dtp").substr(0, 4));
}

TEST_F(MapSaving, AFailedWriteKeepsTheMapChangedAndTheNextSaveWritesIt) {
  std::unique_ptr<Detect_Atlas> map(map_named(u"Calc.dtp", ATLAS_CHANGED | ATLAS_WRITTEN_TO_MAKER));
  wcscpy(settingspath, u"\\Missing");
  EXPECT_EQ(0, save_atlas(map.get()));
  EXPECT_EQ(DWORD(ATLAS_CHANGED | ATLAS_WRITTEN_TO_MAKER), map->flags & 0xFF & ~ATLAS_DETECTION);
  root_.write_file("Missing/keep.txt", "");
  EXPECT_EQ(1, save_atlas(map.get()));
  EXPECT_TRUE(written("Missing", "Calc.dtp"));
  EXPECT_EQ(0u, map->flags & (ATLAS_CHANGED | ATLAS_WRITTEN_TO_MAKER));
}

TEST_F(MapSaving, AFailedMakerWriteIsTriedAgainAndTheSettingsCopyStillMade) {
  quorvel_flag = const_cast<WCHAR*>(u"=save_changed");
  wcscpy(quorvelpath, u"\\NoMaker");
  std::unique_ptr<Detect_Atlas> map(map_named(u"Calc.dtp", ATLAS_CHANGED));
  EXPECT_EQ(1, save_atlas(map.get()));
  EXPECT_TRUE(written("Settings", "Calc.dtp"));
  EXPECT_EQ(0u, map->flags & (ATLAS_CHANGED | ATLAS_WRITTEN_TO_MAKER));
  root_.write_file("NoMaker/keep.txt", "");
  EXPECT_EQ(0, save_atlas(map.get()));
  EXPECT_TRUE(written("NoMaker", "Calc.dtp"));
  EXPECT_EQ(DWORD(ATLAS_WRITTEN_TO_MAKER), map->flags & (ATLAS_CHANGED | ATLAS_WRITTEN_TO_MAKER));
}

TEST_F(MapSaving, AnEqualOverwriteStillCountsAsAChangeToSave) {
  std::unique_ptr<Detect_Atlas> map(map_named(u"Calc.dtp", 0));
  std::unique_ptr<Atlas> same(map->copy());
  map->Overwrite(same.get());
  EXPECT_EQ(1, save_atlas(map.get()));
}

TEST_F(MapSaving, ThePassOverTheListsReportsWhatWentToTheSettingsFolder) {
  Detect_Atlas* detection = map_named(u"Calc.dtp", ATLAS_CHANGED);
  detection->add();
  Detect_Atlas* graphic = map_named(u"Pictures.gdp", ATLAS_GRAPHIC);
  graphic->add();
  Detect_Atlas* untrained = map_named(u"Untrained.gdp", ATLAS_UNTRAINED | ATLAS_CHANGED);
  untrained->add();
  EXPECT_EQ(2, save_changed_detect_atlases_now());
  EXPECT_EQ(1u, atlas_first_save_done);
  EXPECT_FALSE(written("Settings", "Untrained.gdp")) << "never saved";
  graphic->set_changed();
  EXPECT_EQ(3, save_changed_detect_atlases_now());
  EXPECT_TRUE(written("Settings", "Pictures.gdp"));
  EXPECT_EQ(0, save_changed_detect_atlases_now());
}

TEST(AtlasPaths, EachCallerGetsAPathOfItsOwn) {
  WCHAR* first = build_atlas_path(u"\\Settings", u"Calc.dtp");
  std::u16string long_folder(300, u'f');
  WCHAR* second = build_atlas_path(long_folder.c_str(), u"x");
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(std::u16string(u"\\Settings\\Calc.dtp"), std::u16string(first));
  EXPECT_EQ(302u, wcslen(second));
  free_atlas_path(&first);
  free_atlas_path(&second);
  EXPECT_EQ(nullptr, first);
  EXPECT_EQ(nullptr, build_atlas_path(nullptr, u"x"));
}

}  // namespace
