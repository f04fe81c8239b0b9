// Map files written and read back: a map with every part filled comes back equal and writes
// the same bytes again; the bytes of a small map; what a read makes of a bare map section;
// damaged and refused files; the text dump.
#include <memory>

#include "atlas_files.h"
#include "atlas_lists.h"
#include "action.h"
#include "atlas_rule.h"
#include "det_rule.h"
#include "detect_atlas.h"
#include "heap_strings.h"
#include "map_files.h"
#include "map_files_fixture.h"
#include "patterns.h"

namespace {

using MapHandle = std::unique_ptr<Detect_Atlas>;

MapHandle load(const WCHAR* name, DWORD kinds = MAP_KIND_DETECTION, const WCHAR* folder = u"\\Settings") {
  return MapHandle(load_detect_atlas_file(folder, name, kinds, 0, nullptr));
}

int filter_count(const Detect_Atlas* map) {
  int count = 0;
  for (DetectFilter* filter = map->first_filter(); filter != nullptr; filter = filter->next_filter()) ++count;
  return count;
}

class MapFiles : public MapFileTest {};

TEST_F(MapFiles, AFullMapComesBackEqualAndWritesTheSameBytesAgain) {
  MapHandle written(make_full_map());
  ASSERT_TRUE(write_map(written.get(), u"\\Settings"));
  MapHandle read = load(u"Calculator.dtp");
  ASSERT_NE(read, nullptr);
  expect_same_maps(written.get(), read.get());
  EXPECT_EQ(window_rule_text(static_cast<DetRule*>(read->get_rule_head(RULE_TYPE_WINDOW, 0)->first)),
            "Reckoner*|Calc?|1|2|2|2|1");
  EXPECT_EQ(read->file_version, 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(read->first_atlas_rule()->rule_path), "\\windows\\calc.exe");
  for (int type = ROOT; type < NUM_TYPES; ++type)
    EXPECT_NE(read->FirstType(static_cast<AREA_TYPE>(type)), nullptr) << "a filter of type " << type;
  // The read map, with the default filters the read added, writes itself unchanged.
  wcscpy(read->file_name, u"Again.dtp");
  ASSERT_TRUE(write_map(read.get(), u"\\Settings"));
  MapHandle again = load(u"Again.dtp");
  ASSERT_NE(again, nullptr);
  wcscpy(again->file_name, u"Third.dtp");
  // ROOT and SCREEN filters are never written: each read makes them again, with the numbers
  // they had before.
  EXPECT_EQ(again->next_filter_index, read->next_filter_index);
  for (AREA_TYPE type : {ROOT, SCREEN})
    EXPECT_EQ(again->FirstType(type)->index, read->FirstType(type)->index) << "type " << type;
  ASSERT_TRUE(write_map(again.get(), u"\\Settings"));
  EXPECT_EQ(read_bytes("Settings/Again.dtp"), read_bytes("Settings/Third.dtp"));
}

// The first read adds the default filters of every type; from then on a read and a save
// change nothing, also the indexes of the ROOT and SCREEN filters, which are never written.
TEST_F(MapFiles, AMapSavedAndReadAThousandTimesIsStoredAsAtFirst) {
  MapHandle made(make_full_map());
  ASSERT_TRUE(write_map(made.get(), u"\\Settings"));
  {
    MapHandle completed = load(u"Calculator.dtp");
    ASSERT_NE(completed, nullptr);
    ASSERT_TRUE(write_map(completed.get(), u"\\Settings"));
  }
  const Bytes first = read_bytes("Settings/Calculator.dtp");
  DWORD next_index = 0, root_index = 0, screen_index = 0;
  for (int round = 0; round < 1000; ++round) {
    MapHandle map = load(u"Calculator.dtp");
    ASSERT_NE(map, nullptr) << "round " << round;
    if (round == 0) {
      next_index = map->next_filter_index;
      root_index = map->FirstType(ROOT)->index;
      screen_index = map->FirstType(SCREEN)->index;
    }
    ASSERT_EQ(map->next_filter_index, next_index) << "round " << round;
    ASSERT_EQ(map->FirstType(ROOT)->index, root_index) << "round " << round;
    ASSERT_EQ(map->FirstType(SCREEN)->index, screen_index) << "round " << round;
    ASSERT_TRUE(write_map(map.get(), u"\\Settings")) << "round " << round;
  }
  EXPECT_EQ(read_bytes("Settings/Calculator.dtp"), first);
  MapHandle last = load(u"Calculator.dtp");
  ASSERT_NE(last, nullptr);
  expect_same_maps(made.get(), last.get());
}

// A filter made after a read takes the next index; the map is then stored with it, and
// the next read gives ROOT and SCREEN the indexes above it.
TEST_F(MapFiles, AFilterAddedAfterAReadKeepsItsIndexAndTheCountFollowsIt) {
  MapHandle made(make_full_map());
  ASSERT_TRUE(write_map(made.get(), u"\\Settings"));
  MapHandle read = load(u"Calculator.dtp");
  ASSERT_NE(read, nullptr);
  const DWORD stored_next = read->FirstType(ROOT)->index;
  auto* added = new DetectFilter(BUTTON, u"Added", read.get());
  added->index = read->next_filter_index++;
  ASSERT_TRUE(write_map(read.get(), u"\\Settings"));
  MapHandle again = load(u"Calculator.dtp");
  ASSERT_NE(again, nullptr);
  DetectFilter* found = nullptr;
  for (DetectFilter* filter = again->first_filter(); filter != nullptr; filter = filter->next_filter())
    if (compare_string(filter->name, u"Added")) found = filter;
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->index, stored_next + 2);
  EXPECT_EQ(again->FirstType(ROOT)->index, stored_next + 3);
  EXPECT_EQ(again->FirstType(SCREEN)->index, stored_next + 4);
  EXPECT_EQ(again->next_filter_index, stored_next + 5);
}

TEST_F(MapFiles, ASmallMapIsStoredAsTheseBytes) {
  MapHandle map(new Detect_Atlas());
  SetString(&map->name, u"M");
  wcscpy(map->file_name, u"M.dtp");
  map->flags = ATLAS_DETECTION;
  ASSERT_TRUE(write_map(map.get(), u"\\Settings"));
  Bytes bytes = read_bytes("Settings/M.dtp");
  const std::string head =
      "41 54 4C 21 BB 06 04 02 00 00 00 2B 00 "                     // magic, compatibility, 43
      "C4 07 04 01 00 00 00 "                                       // file_version
      "5C 06 08 00 00 00 00 00 00 00 00 5D 06 08 00 00 00 00 00 00 00 00 "  // the two times
      "4C 04 C0 02 00 4D 00 99 06 C3 9A 06 C3 "                     // name, notes
      "4E 04 04 04 00 00 00 63 05 C0 04 00 56 00 31 00 "            // flags, version
      "1E 06 C2 0F 0B C2 35 07 04 00 00 00 00 "                     // base, script, next index
      "78 04 01 01";                                                // the settings record's first field
  ASSERT_GT(bytes.size(), 100u);
  EXPECT_EQ(hex_of(Bytes(bytes.begin(), bytes.begin() + (head.size() + 1) / 3)), head);
  const size_t settings_bytes = 3191;
  EXPECT_EQ(bytes.size(), (head.size() + 1) / 3 - 4 + settings_bytes + 2);
  EXPECT_EQ(hex_of(Bytes(bytes.end() - 9, bytes.end())), "A2 0A 04 00 00 00 00 00 00");
}

TEST_F(MapFiles, ABareMapSectionIsCompleted) {
  struct Case {
    const char* file;
    const WCHAR* name;
    bool builtin;
  } cases[] = {{"Settings/Calculator.dtl", u"Calculator.dtl", true}, {"Settings/Other.dtp", u"Other.dtp", false}};
  for (const Case& c : cases) {
    write_bytes(c.file, MapBytes::detection_map().end().bytes());
    MapHandle map = load(c.name);
    ASSERT_NE(map, nullptr) << c.file;
    GUID builtin = {};
    ASSERT_TRUE(builtin_map_guid(nullptr, u"Calculator.dtl", &builtin));
    EXPECT_EQ(c.builtin, memcmp(&builtin, &map->settings.guid, sizeof builtin) == 0) << c.file;
    EXPECT_NE(map->settings.guid.Data1, 0u) << c.file;
    EXPECT_EQ(filter_count(map.get()), NUM_TYPES - 1) << c.file;
    EXPECT_EQ(window_rule_count(map.get()), 3) << "the built-in window rules";
    EXPECT_EQ(map->flags, DWORD{ATLAS_DETECTION | ATLAS_CHANGED});
    EXPECT_EQ(map->file_version, 1u);
    EXPECT_TRUE(compare_string(map->file_name, c.name));
  }
}

TEST_F(MapFiles, DamagedAndRefusedFilesGiveNoMap) {
  MapHandle full(make_full_map());
  ASSERT_TRUE(write_map(full.get(), u"\\Settings"));
  Bytes good = read_bytes("Settings/Calculator.dtp");
  // Every cut of the file ends the read before the map section closes.
  for (size_t length = 0; length < good.size(); length += 61) {
    write_bytes("Settings/Cut.dtp", Bytes(good.begin(), good.begin() + length));
    EXPECT_EQ(load(u"Cut.dtp"), nullptr) << "cut at " << length;
  }
  Bytes no_end_mark(good.begin(), good.end() - 2);
  Bytes wrong_magic = good;
  wrong_magic[3] = '?';
  Bytes too_new = MapBytes().dword(1723, 3).section(43).end().bytes();
  Bytes string_past_end = MapBytes::detection_map().bytes();
  string_past_end.insert(string_past_end.end(), {0x4C, 0x04, 0xC0, 0xFF, 0x7F, 0x41});
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"no end mark", no_end_mark},
      {"a wrong magic", wrong_magic},
      {"an empty file", {}},
      {"a newer format", too_new},
      {"a string longer than the file", string_past_end},
      {"a graphic map where detection maps are asked for", MapBytes().section(39).end().bytes()},
  };
  for (const Case& c : cases) {
    write_bytes("Settings/Bad.dtp", c.bytes);
    EXPECT_EQ(load(u"Bad.dtp"), nullptr) << c.what;
  }
  for (const WCHAR* name : {u"..\\Settings\\Calculator.dtp", u"Sub/Calculator.dtp", u"..dtp", u"", u"Missing.dtp"})
    EXPECT_EQ(load(name), nullptr);
  std::u16string long_name(ATLAS_FILE_NAME_LENGTH, u'a');
  EXPECT_EQ(load(long_name.c_str()), nullptr);
  EXPECT_EQ(load(u"Calculator.dtp", 0), nullptr) << "no kind asked for";
  EXPECT_NE(load(u"Calculator.dtp"), nullptr) << "the good file is read";
}

TEST_F(MapFiles, FieldsOfTheWrongShapeAndDeepSectionsAreSkipped) {
  // A name stored as a number, a flags word of two bytes, sections nested twelve deep, and an
  // unknown field: each is skipped and the rest of the map is read.
  MapBytes bytes = MapBytes::detection_map();
  bytes.dword(1100, 5).raw(1102, {0x20, 0x00}).wide(1379, "V9");
  for (int depth = 0; depth < 12; ++depth) bytes.section(15);
  bytes.wide(1278, "deep");
  for (int depth = 0; depth < 12; ++depth) bytes.end();
  bytes.dword(2999, 1).end();
  write_bytes("Settings/Shapes.dtp", bytes.bytes());
  MapHandle map = load(u"Shapes.dtp");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->name, nullptr);
  EXPECT_TRUE(compare_string(map->version_text, u"V9"));
  EXPECT_EQ(map->flags & ATLAS_GRAPHIC, 0u);
  for (DetectFilter* filter = map->first_filter(); filter != nullptr; filter = filter->next_filter())
    EXPECT_FALSE(compare_string(filter->name, u"deep"));
}

TEST_F(MapFiles, TheDumpShowsSectionsFieldsAndWhatWasSkipped) {
  write_bytes("Settings/Small.dtp", MapBytes()
                                        .dword(1723, 2)
                                        .section(43)
                                        .wide(1100, "Calc")
                                        .dword(2999, 10)
                                        .section(12)
                                        .dword(1100, 1)
                                        .end()
                                        .section(15)
                                        .dword(1275, 1)
                                        .dword(1570, 41)
                                        .end()
                                        .end()
                                        .bytes());
  ASSERT_EQ(dump_detect_atlasfile(u"Small.dtp", u"\\Settings", MAP_KIND_DETECTION), 1);
  EXPECT_EQ(dump, nullptr);
  EXPECT_EQ(dump_text("Settings/Small.txt"),
            "File: Small.dtp\r\n"
            "1723 compatibility =  00000002\r\n"
            "0043 DETECTATLAS\r\n"
            "\t1100 atlas name = \"Calc\"\t\r\n"
            "\t2999 = **ERROR** Data Skipped!\r\n"
            "\t0012 HOTKEYS_OLD\r\n"
            "\t**ERROR** Section Skipped!\r\n"
            "\t0015 DETECTFILTER\r\n"
            "\t\t1275 filter index =  00000001\t\t\r\n"
            "\t\t1570 default filter =  00000029 (DOCUMENT)\t\t\r\n");
  EXPECT_FALSE(exists("Settings/Small.txt.tmp"));
}

TEST_F(MapFiles, TheProfileEditorsDumpListsActionsAndFocusRules) {
  qvl_sit_dll_prof_startup(
      u"Ann", u"Quorvel", [](const void*) -> const WCHAR* { return u"an operation"; },
      [](const void*) -> const WCHAR* { return u"a focus rule"; },
      [](const void*) -> const WCHAR* { return u"an action"; });
  write_bytes("Settings/Edited.dtp", MapBytes::detection_map()
                                         .section(15)
                                         .dword(1275, 1)
                                         .section(23)
                                         .end()
                                         .end()
                                         .section(26)
                                         .wide(1511, "Go")
                                         .dword(1510, 0x01000005)
                                         .section(25)
                                         .end()
                                         .end()
                                         .section(26)
                                         .dword(1510, 7)
                                         .end()
                                         .end()
                                         .bytes());
  ASSERT_EQ(dump_detect_atlasfile(u"Edited.dtp", u"\\Settings", MAP_KIND_DETECTION), 1);
  std::string text = dump_text("Settings/Edited.txt");
  MapHandle map = load(u"Edited.dtp");
  end_profile_editor_mode();
  EXPECT_NE(text.find("\t\t(a focus rule)\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\tACTION=an action (Go)\r\n\t  an operation\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\tACTION=an action ()\r\n\t  EMPTY ACTION!!\r\n"), std::string::npos) << text;
  ASSERT_NE(map, nullptr);
  // Outside the dump the marked id is read as it stands, and an id of 725 or more is removed.
  EXPECT_EQ(map->first_action()->record.id, 7u);
  EXPECT_EQ(map->first_action()->next_action(), nullptr);
  EXPECT_NE(map->flags & ATLAS_CHANGED, 0u);
}

}  // namespace
