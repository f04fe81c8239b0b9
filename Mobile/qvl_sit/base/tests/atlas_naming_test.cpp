// Map identity and file names: the names a map gets from its name against the settings
// folder and the maps in memory, the GUIDs drawn for it, the built-in identities, and the
// delivered label-scan defaults of a new map.
#include <host/com_switches.h>

#include <string>

#include "atlas_files.h"
#include "atlas_test_support.h"
#include "testing/device_root_fixture.h"

namespace {

class MapNaming : public MapListTest {
 protected:
  void SetUp() override {
    root_.write_file("Settings/keep.txt", "");
    wcscpy(settingspath, u"\\Settings");
    wcscpy(detectext, u"dtp");
    wcscpy(graphicext, u"gdp");
  }
  void TearDown() override {
    settingspath[0] = 0;
    wcscpy(detectext, u"dtl");
    wcscpy(graphicext, u"gdb");
    host::clear_queued_guids();
    MapListTest::TearDown();
  }
  void settings_file(const std::string& name) const { root_.write_file("Settings/" + name, "x"); }

  host::testing::TemporaryDeviceRoot root_{"map_naming"};
};

std::u16string named(const WCHAR* name, DWORD flags) {
  std::unique_ptr<Detect_Atlas> map(make_map(name, flags));
  map->SetFilename();
  return map->file_name;
}

TEST_F(MapNaming, FileNamesComeFromTheNameCleanedAndNumberedWhileTaken) {
  struct Case {
    const char* what;
    const WCHAR* name;
    DWORD flags;
    const char* existing;  // settings files made before, comma separated
    const WCHAR* expected;
  };
  const Case cases[] = {
      {"slash removed", u"a/b", 0, "", u"ab.dtp"},
      {"taken once", u"a/b", 0, "ab.dtp", u"ab02.dtp"},
      {"taken twice", u"a/b", 0, "ab02.dtp", u"ab03.dtp"},
      {"empty default map", u"", ATLAS_DEFAULT, "", u"default.dtp"},
      {"empty other map", u"", 0, "", u"noname.dtp"},
      {"forbidden and foreign characters", u"<x>:\"|?*\\\x01y\x00e9z", 0, "", u"xyz.dtp"},
      {"graphic maps are never numbered", u"pic", ATLAS_GRAPHIC, "pic.gdp", u"pic.gdp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.existing[0] != 0) settings_file(c.existing);
    EXPECT_EQ(std::u16string(c.expected), named(c.name, c.flags));
  }
}

TEST_F(MapNaming, TwoNewMapsOfOneNameInMemoryGetDifferentFiles) {
  Detect_Atlas* first = make_map(u"Twin");
  first->SetFilename();
  first->add();
  EXPECT_EQ(std::u16string(u"Twin.dtp"), std::u16string(first->file_name));
  EXPECT_EQ(std::u16string(u"TWIN02.dtp"), named(u"TWIN", 0)) << "names compare without case";
}

TEST_F(MapNaming, AVeryLongNameStillEndsInItsNumberAndExtension) {
  std::u16string long_name(300, u'n');
  Detect_Atlas* first = make_map(long_name.c_str());
  first->SetFilename();
  first->add();
  EXPECT_EQ(259u, wcslen(first->file_name));
  EXPECT_EQ(std::u16string(u"nn.dtp"), std::u16string(first->file_name + 253));
  std::u16string second = named(long_name.c_str(), 0);
  EXPECT_EQ(259u, second.size());
  EXPECT_EQ(u"n02.dtp", second.substr(second.size() - 7));
}

TEST_F(MapNaming, NamingDrawsAGuidAgainWhileItsFirstPartIsZero) {
  const GUID queued[3] = {{0, 1, 1, {1}}, {0, 2, 2, {2}}, {0xABCD, 3, 3, {3}}};
  host::queue_next_guids(queued, 3);
  std::unique_ptr<Detect_Atlas> map(make_map(u"Calc"));
  map->SetFilename();
  EXPECT_EQ(0xABCDu, map->settings.guid.Data1);
  EXPECT_EQ(3, map->settings.guid.Data2);
}

TEST_F(MapNaming, GraphicAndUntrainedMapsGetNoGuid) {
  const GUID queued = {0x1234, 1, 1, {1}};
  for (DWORD flags : {DWORD(ATLAS_GRAPHIC), DWORD(ATLAS_UNTRAINED)}) {
    SCOPED_TRACE(flags);
    host::queue_next_guids(&queued, 1);
    std::unique_ptr<Detect_Atlas> map(make_map(u"Pictures", flags));
    map->SetFilename();
    EXPECT_EQ(0u, map->settings.guid.Data1);
    host::clear_queued_guids();
  }
}

TEST(BuiltinMaps, LookupTakesTheFileNameBeforeTheMapNameWithoutCase) {
  struct Case {
    const char* what;
    const WCHAR* map_name;
    const WCHAR* file_name;
    int found;
    DWORD data1;
  };
  const Case cases[] = {
      {"file name wins", u"Calculator", u"EXPLORER.DTL", 1, 0xD64C144E},
      {"map name in any case", u"calculator", u"mine.dtp", 1, 0xD64C1445},
      {"trailing blank kept", u"AVG 6.0 ", nullptr, 1, 0xD64C1444},
      {"without the blank", u"AVG 6.0", nullptr, 0, 0},
      {"the default map", u"Default Application", nullptr, 1, 0x274BDD0A},
      {"a repeated identity", u"Microsoft Word 2000", nullptr, 1, 0xD64C1458},
      {"its first holder", nullptr, u"Microsoft Word 97 / 2000.dtl", 1, 0xD64C1458},
      {"two rows of one file: the first", nullptr, u"office 2000.dtl", 1, 0xD64C145B},
      {"the last row", u"Pegasus Mail 4.x", nullptr, 1, 0x4F3A6044},
      {"unknown", u"Nothing", u"nothing.dtl", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUID guid = {};
    EXPECT_EQ(c.found, builtin_map_guid(c.map_name, c.file_name, &guid));
    EXPECT_EQ(c.data1, guid.Data1);
  }
  GUID guid = {};
  ASSERT_EQ(1, builtin_map_guid(u"Wordpad", nullptr, &guid));
  EXPECT_EQ(0xD64C1466u, guid.Data1);
  EXPECT_EQ(0x163B, guid.Data2);
  EXPECT_EQ(0x11D6, guid.Data3);
  EXPECT_EQ(0xB9, guid.Data4[7]);
}

TEST(BuiltinMaps, SettingsMapsHaveTheirOwnTwoRows) {
  GUID guid = {};
  EXPECT_EQ(1, get_settings_guid(nullptr, u"tavrix.ATL", &guid));
  EXPECT_EQ(0xD64C1440u, guid.Data1);
  EXPECT_EQ(1, get_settings_guid(u"default application", nullptr, &guid));
  EXPECT_EQ(0xD64C1441u, guid.Data1);
  EXPECT_EQ(0, get_settings_guid(u"Calculator", nullptr, &guid));
}

TEST(DacDefaults, LabelScanRulesAreTheDeliveredOnes) {
  const label_info* rules = DAC_defaults.label_scan;
  const label_info& button = rules[6 * LABEL_RULES_PER_KIND];
  EXPECT_EQ(0, button.control_point);
  EXPECT_EQ(5, button.label_point);
  EXPECT_EQ(0x21u, button.flags);
  EXPECT_EQ(10, button.gap_offset);
  EXPECT_EQ(10, button.minimum);
  const label_info& spin_last = rules[16 * LABEL_RULES_PER_KIND + 3];
  EXPECT_EQ(0x4u, spin_last.flags);
  EXPECT_EQ(475, spin_last.minimum);
  const label_info& list_view = rules[13 * LABEL_RULES_PER_KIND + 1];
  EXPECT_EQ(200, list_view.maximum);
  EXPECT_EQ(15, list_view.alignment_tolerance);
  DWORD mark;
  memcpy(&mark, rules[0].unread, sizeof mark);
  EXPECT_EQ(11u, mark) << "the checkbox's control point";
  memcpy(&mark, rules[9 * LABEL_RULES_PER_KIND + 1].unread, sizeof mark);
  EXPECT_EQ(1u, mark) << "an empty rule holds 1";
  EXPECT_EQ(15u, DAC_defaults.vgroup_scan[VGROUP_SCAN_BUTTON]);
}

}  // namespace
