// The reader's map base: marking a map changed (with its twin, raising the save request for
// output maps), changed since default, copying, the header and file written, and the save
// policy with the maintenance copy.
#include <host/file_hooks.h>

#include <algorithm>
#include <filesystem>

#include "atlas_files.h"
#include "atlas_rule.h"
#include "kernel/internal/clock.h"
#include "output_map_fixture.h"
#include "tagged_files.h"
#include "testing/device_root_fixture.h"

namespace {

bool same_time(const FILETIME& a, const FILETIME& b) { return CompareFileTime(&a, &b) == 0; }

class MapBase : public OutputMapTest {
 protected:
  void SetUp() override {
    OutputMapTest::SetUp();
    start_virtual_clock_at(2026, 3, 4);
  }
  void TearDown() override {
    host::clock::use_virtual(false);
    OutputMapTest::TearDown();
  }
};

TEST_F(MapBase, MarkingAMapChangedStampsItsTwinAndAsksForASaveForOutputMapsOnly) {
  Output_Atlas map;
  Output_Atlas twin;
  map.flags = twin.flags = ATLAS_OUTPUT;
  map.linked_map = &twin;
  twin.linked_map = &map;
  map.set_changed();
  EXPECT_EQ(ATLAS_OUTPUT | ATLAS_CHANGED, map.flags);
  EXPECT_EQ(ATLAS_OUTPUT | ATLAS_CHANGED, twin.flags);
  EXPECT_TRUE(same_time(file_time(2026, 3, 4), map.time_changed));
  EXPECT_TRUE(same_time(map.time_changed, twin.time_changed));
  EXPECT_EQ(1, save_requested);

  save_requested = 0;
  Detect_Atlas detection_map;
  detection_map.set_changed();
  EXPECT_NE(0u, detection_map.flags & ATLAS_CHANGED);
  EXPECT_EQ(0, save_requested) << "detection maps are saved by their own pass";
  map.linked_map = nullptr;
  twin.linked_map = nullptr;
}

TEST_F(MapBase, ChangedSinceDefaultAsOneTable) {
  struct Case {
    const char* what;
    DWORD from_defaults;
    FILETIME changed, of_default;
    int expected;
  };
  const FILETIME early = file_time(2025, 1, 1), late = file_time(2026, 1, 1);
  const Case cases[] = {
      {"from the defaults, equal times", 1, early, early, 0},
      {"from the defaults, changed later", 1, late, early, 1},
      {"from the defaults, older", 1, early, late, 1},
      {"not from the defaults, equal times", 0, early, early, 0},
      {"not from the defaults, changed", 0, late, early, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Output_Atlas map;
    map.in_defaults = c.from_defaults;
    map.time_changed = c.changed;
    map.time_of_default = c.of_default;
    EXPECT_EQ(c.expected, map.changed_since_default());
  }
}

TEST_F(MapBase, CopyingEverythingTakesALongFileNameWholeAndTheEditLog) {
  Output_Atlas source;
  std::u16string long_name(196, u'n');
  long_name += u".atl";
  ASSERT_EQ(200u, long_name.size());
  wcscpy(source.file_name, long_name.c_str());
  source.in_defaults = 1;
  source.time_of_default = file_time(2024, 5, 6);
  SetString(&source.name, u"Mail");
  SetString(&source.app_notes, "for mail");
  auto* entry = new AtlasLog(&source.log_head, &source.log_tail);
  NewString(&entry->record.user, u"Ann");
  source.flags = ATLAS_OUTPUT | ATLAS_DEFAULT;
  (new AtlasRule(&source))->record.language_id = 7;

  Output_Atlas copy;
  copy.assign(&source);
  EXPECT_EQ(long_name, std::u16string(copy.file_name));
  EXPECT_EQ(1u, copy.in_defaults);
  EXPECT_TRUE(same_time(source.time_of_default, copy.time_of_default));
  EXPECT_EQ(u"Mail", text_of(copy.name));
  ASSERT_NE(nullptr, copy.first_log());
  EXPECT_EQ(u"Ann", text_of(copy.first_log()->record.user));
  EXPECT_EQ(ATLAS_OUTPUT | ATLAS_DEFAULT | ATLAS_CHANGED, copy.flags);
  EXPECT_EQ(1, atlas_equal(&copy, &source));

  Output_Atlas header_only;
  copy_atlas_header(&header_only, &source);
  EXPECT_EQ(0, header_only.file_name[0]) << "a header copy leaves the file name";
  ASSERT_NE(nullptr, header_only.first_atlas_rule());
  EXPECT_EQ(1, header_only.first_atlas_rule()->compare(source.first_atlas_rule()));
  EXPECT_EQ(nullptr, header_only.first_atlas_rule()->next_rule());
  EXPECT_EQ(nullptr, header_only.first_log());
  EXPECT_EQ(0, atlas_equal(&header_only, &source));
}

// The ids of every section opened and field read in a map file, in order (sections as
// "[n]", their ends as "]").
std::vector<std::string> items_of(const WCHAR* path) {
  std::vector<std::string> items;
  void* file = FastOpenFileRead(path);
  if (file == FAST_FILE_INVALID) return {"unreadable"};
  char magic[4] = {};
  ReadFromFile(file, magic, 4);
  items.push_back(std::string(magic, 4));
  for (int guard = 0; guard < 1000 && !fileerror(file); ++guard) {
    WORD id = ReadSection(file);
    if (fileerror(file)) break;
    if (id == 0) {
      items.push_back("]");
    } else if (id < first_field_id) {
      items.push_back("[" + std::to_string(id));
    } else if (id == 1723) {
      DWORD compatibility = 0;
      ReadData(file, &compatibility, sizeof compatibility, 0);
      items.push_back("1723=" + std::to_string(compatibility));
    } else {
      items.push_back(std::to_string(id));
      ReadSkipData(file);
    }
  }
  FastCloseFile(file);
  return items;
}

class MapSaving : public MapBase {
 protected:
  void SetUp() override {
    MapBase::SetUp();
    root_.write_file("Settings/keep.txt", "");
    root_.write_file("Maker/keep.txt", "");
    wcscpy(settingspath, u"\\Settings");
    wcscpy(quorvelpath, u"\\Maker");
    custom_settingspath = 1;
    atlas_first_save_done = 0;
    map_ = new_output_map(u"Mail");
    wcscpy(map_->file_name, u"Mail.atl");
  }
  void TearDown() override {
    delete map_;
    host::clear_file_hooks();
    settingspath[0] = quorvelpath[0] = 0;
    custom_settingspath = 0;
    quorvel_flag = nullptr;
    atlas_first_save_done = 0;
    MapBase::TearDown();
  }
  bool written(const char* folder) const { return std::filesystem::exists(root_.path() / folder / "Mail.atl"); }
  void remove_files() const {
    std::filesystem::remove(root_.path() / "Settings" / "Mail.atl");
    std::filesystem::remove(root_.path() / "Maker" / "Mail.atl");
  }

  host::testing::TemporaryDeviceRoot root_{"reader_map_saving"};
  Output_Atlas* map_ = nullptr;
};

TEST_F(MapSaving, ThePolicyAsOneMatrix) {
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
      {"no user folder", 0, u"=save_all", 0, changed, 0, false, false, changed},
      {"no flag text, changed", 1, nullptr, 0, changed | made, 1, true, false, 0},
      {"no flag text, unchanged", 1, nullptr, 0, made, 0, false, false, made},
      {"save_all, first pass, unchanged", 1, u"=save_all", 0, made, 0, false, true, made},
      {"save_all, first pass, changed", 1, u"=save_all", 0, changed, 1, true, true, made},
      {"save_all, later pass, written before", 1, u"=save_all", 1, made, 0, false, false, made},
      {"save_all, later pass, never written", 1, u"=save_all", 1, 0, 0, false, true, made},
      {"save_changed, changed", 1, u"=save_changed", 0, changed | made, 1, true, true, made},
      {"save_changed, unchanged", 1, u"=save_changed", 0, made, 0, false, false, made},
      {"a space before save_all", 1, u" =save_all", 0, changed | made, 1, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    custom_settingspath = c.custom;
    quorvel_flag = const_cast<WCHAR*>(c.mode);
    atlas_first_save_done = c.first_pass_done;
    map_->flags = ATLAS_OUTPUT | c.flags;
    EXPECT_EQ(c.result, save_atlas(map_));
    EXPECT_EQ(c.in_settings, written("Settings"));
    EXPECT_EQ(c.in_maker, written("Maker"));
    EXPECT_EQ(c.flags_after, map_->flags & (changed | made));
    remove_files();
  }
}

TEST_F(MapSaving, AFailedWriteKeepsTheMapChangedAndTheNextSaveWritesIt) {
  map_->flags = ATLAS_OUTPUT | ATLAS_CHANGED;
  host::fail_next_file_operation(ERROR_ACCESS_DENIED);
  EXPECT_EQ(0, save_atlas(map_));
  EXPECT_FALSE(written("Settings"));
  EXPECT_NE(0u, map_->flags & ATLAS_CHANGED);

  EXPECT_EQ(1, save_atlas(map_));
  EXPECT_TRUE(written("Settings"));
  EXPECT_EQ(0u, map_->flags & ATLAS_CHANGED);
}

TEST_F(MapSaving, ASavedMapHoldsItsHeaderInOrderAndNoEditLog) {
  new AtlasLog(&map_->log_head, &map_->log_tail);  // as read from a file
  new AtlasRule(map_);
  map_->flags = ATLAS_OUTPUT | ATLAS_CHANGED;
  ASSERT_EQ(1, save_atlas(map_));
  // The compatibility level, once, stands between the magic and the map's section.
  const std::vector<std::string> expected = {"ATL!", "1723=1", "[42", "1988", "1628", "1629",
                                             "1100", "1689", "1690", "1102", "1379", "[20"};
  std::vector<std::string> items = items_of(u"\\Settings\\Mail.atl");
  ASSERT_GE(items.size(), expected.size());
  EXPECT_EQ(expected, std::vector<std::string>(items.begin(), items.begin() + expected.size()));
  EXPECT_EQ(items.end(), std::find(items.begin(), items.end(), "[19")) << "no edit log";
  EXPECT_EQ("]", items.back());
}

TEST_F(MapSaving, DeletingTheFileRemovesOnlyThatMapsFile) {
  root_.write_file("Settings/Mail.atl", "ATL!");
  root_.write_file("Settings/Other.atl", "ATL!");
  EXPECT_EQ(1, delete_atlas_file(map_, settingspath));
  EXPECT_FALSE(written("Settings"));
  EXPECT_TRUE(std::filesystem::exists(root_.path() / "Settings" / "Other.atl"));
  EXPECT_EQ(0, delete_atlas_file(map_, settingspath));
}

}  // namespace
