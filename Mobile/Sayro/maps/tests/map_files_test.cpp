// Application map files: a full map written and read back, the bytes of a small map, the
// edit log kept as read, file names, refused and damaged files, and the corrections of what
// was read.
#include <fstream>
#include <functional>
#include <iterator>

#include "atlas_rule.h"
#include "atl_fixture.h"
#include "tagged_files.h"

namespace {

using sayro::output_settings_defaults;

void clear_font(WCHAR* font, const WCHAR* text) {
  memset(font, 0, 32 * sizeof(WCHAR));
  wcscpy(font, text);
}

// Every stored field at a value of its own, apart from the defaults; the values the reading
// corrects are chosen where it leaves them, except the two schemes and voice_on.
void fill_every_stored_field(OutputSettings& set) {
  auto* bytes = reinterpret_cast<BYTE*>(&set);
  for (int row = 0; row < sayro::OUTPUT_SETTINGS_ROWS; ++row) {
    const ATLAS_LINE& line = sayro::output_settings_lines[row];
    if (line.id == 0) continue;
    for (int index = 0; index < line.type; ++index)
      bytes[line.offset + index] = static_cast<BYTE>(0x11 + row + index);
  }
  set.mag_type = 3;
  set.colour_scheme = 21;
  set.xfactor = 7;
  set.yfactor = 9;
  set.mag_flags &= ~((1u << 5) | (1u << 13));
  set.label_attrs_low_word &= ~0x20;
  set.menu_attrs_low_word &= ~0x20;
  set.docread_attrs_low_word &= ~0x20;
  clear_font(set.lineview_font, u"Phone Mono");
  clear_font(set.docreader_font, u"Phone Sans");
  set.verbosity_scheme = 5;
  set.braille_verbosity_scheme = 6;
  set.voice_on = 0;
}

void fill_rule(AtlasRule* rule, const char* path, const WCHAR* company) {
  NewString(&rule->record.path, path);
  rule->record.flags = RULE_IDENTITY | RULE_COMMAND_LINE;
  rule->record.language_id = 9;
  rule->record.Exact = {1, 2};
  rule->record.Min = {3, 4};
  rule->record.Max = {5, 6};
  WCHAR** texts[] = {&rule->record.CompanyName,     &rule->record.CompanyNamePattern,
                     &rule->record.FileDescription, &rule->record.FileDescriptionPattern,
                     &rule->record.ProductName,     &rule->record.ProductNamePattern,
                     &rule->record.CommandLine,     &rule->record.CommandLinePattern};
  for (WCHAR** text : texts) NewString(text, company);
  rule->record.console = 1;
  NewString(&rule->rule_path, "\\program files\\mail\\mail.exe");
}

Output_Map* filled_record(Output_Atlas* map, const WCHAR* name, DWORD seed) {
  Output_Map* record = add_record(map, name, u"Edit*", u"Inbox?");
  record->flags = 4;
  record->first_rule()->record.attributes = seed;
  record->first_rule()->record.attributes_mask = seed + 1;
  auto* second_rule = new MapRule(&record->rules_head, &record->rules_tail);
  NewString(&second_rule->record.classname, u"List\\*");
  for (DWORD index = 0; index < 2; ++index) {
    auto* area = new HookArea(&record->hooks_head, &record->hooks_tail);
    area->record = {{1, 2, 3, 4, 5, static_cast<WORD>(6 + index)}, 3, 4, 5, 6, 7, 8 + seed, nullptr};
    NewString(&area->record.hook_name, index == 0 ? u"Top" : u"Bottom");
  }
  fill_every_stored_field(record->set);
  record->set.xfactor += seed;
  return record;
}

Output_Atlas* fully_filled_map() {
  Output_Atlas* map = new_output_map(u"Mail");
  wcscpy(map->file_name, u"Mail.atl");
  SetString(&map->version_text, u"V7");
  NewString(&map->app_notes, "app notes");
  NewString(&map->tech_notes, "tech notes");
  map->flags = ATLAS_OUTPUT | ATLAS_DEFAULT | ATLAS_WRITTEN_TO_MAKER;
  map->time_changed = day_of_2026(2, 1);
  map->time_of_default = day_of_2026(1, 1);
  map->guid = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
  fill_rule(new AtlasRule(map), "mail.exe", u"Quorvel");
  fill_rule(new AtlasRule(map), "notes.exe", u"Other");
  fill_every_stored_field(map->first_record()->set);
  filled_record(map, u"Inbox", 10);
  filled_record(map, u"Compose", 20);
  return map;
}

// What the reading corrects in a record of the fully filled map.
void expect_read_corrections(Output_Atlas* map) {
  for (Output_Map* record = map->first_record(); record != nullptr; record = record->next_record()) {
    record->set.verbosity_scheme = record->set.braille_verbosity_scheme = 0xFFFF;
    record->set.voice_on = 1;
  }
}

bool same_time(const FILETIME& a, const FILETIME& b) { return CompareFileTime(&a, &b) == 0; }

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class MapFiles : public MapFilesTest {};

TEST_F(MapFiles, AFullyFilledMapWrittenAndReadBackIsEqualApartFromWhatTheReadingCorrects) {
  Output_Atlas* map = fully_filled_map();
  Output_Atlas* read = write_and_read(map);
  ASSERT_NE(nullptr, read);
  expect_read_corrections(map);
  EXPECT_TRUE(map->equals(read)) << "identifier, header, application rules, records";
  EXPECT_EQ(map->flags, read->flags);
  EXPECT_EQ(1u, read->file_version);
  EXPECT_TRUE(same_time(map->time_changed, read->time_changed));
  EXPECT_TRUE(same_time(map->time_of_default, read->time_of_default));
  EXPECT_EQ(read->first_record(), read->current);
  const Output_Map* own = map->first_record();
  const Output_Map* theirs = read->first_record();
  for (; own != nullptr && theirs != nullptr; own = own->next_record(), theirs = theirs->next_record()) {
    SCOPED_TRACE(testing::Message() << "record " << (own->name ? "named" : "unnamed"));
    EXPECT_EQ(own->flags, theirs->flags);
    EXPECT_EQ(0, memcmp(&own->set, &theirs->set, sizeof own->set));
    const MapRule* rule = own->first_rule();
    const MapRule* read_rule = theirs->first_rule();
    for (; rule != nullptr && read_rule != nullptr; rule = rule->next_rule(), read_rule = read_rule->next_rule()) {
      EXPECT_EQ(rule->record.attributes, read_rule->record.attributes);
      EXPECT_EQ(rule->record.attributes_mask, read_rule->record.attributes_mask);
    }
  }
  EXPECT_EQ(u"Bottom", text_of(read->first_record()->next_record()->first_hook_area()->next_hook_area()->record.hook_name));
  EXPECT_STREQ("\\program files\\mail\\mail.exe", read->first_atlas_rule()->rule_path);
  delete read;
  delete map;
}

TEST_F(MapFiles, AMinimalMapIsWrittenAsTheseBytes) {
  Output_Atlas map;
  SetString(&map.name, u"M");
  map.flags = ATLAS_OUTPUT;
  map.guid = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
  void* file = FastOpenFileWrite(u"\\Settings\\m.atl", 1);
  ASSERT_NE(FAST_FILE_INVALID, file);
  WriteToFile(file, "ATL!", 4);
  EXPECT_EQ(1, map.Save(file));
  ASSERT_EQ(1, FastCloseFileWrite(file));
  const std::string expected(
      "ATL!"
      "\xbb\x06\x04\x01\x00\x00\x00"          // 1723 compatibility 1
      "\x2a\x00"                              // section 42
      "\xc4\x07\x04\x01\x00\x00\x00"          // 1988 file_version 1
      "\x5c\x06\x08\0\0\0\0\0\0\0\0"          // 1628 time changed
      "\x5d\x06\x08\0\0\0\0\0\0\0\0"          // 1629 changed for default
      "\x4c\x04\xc0\x02\x00M\x00"             // 1100 name
      "\x99\x06\xc3"                          // 1689 app notes: none
      "\x9a\x06\xc3"                          // 1690 tech notes: none
      "\x4e\x04\x04\x08\x00\x00\x00"          // 1102 flags
      "\x63\x05\xc0\x04\x00V\x00" "1\x00"        // 1379 version
      "\xbe\x06\x10\x44\x33\x22\x11\x66\x55\x88\x77\x01\x02\x03\x04\x05\x06\x07\x08"  // 1726
      "\x00\x00",                             // end of section 42
      4 + 7 + 2 + 7 + 11 + 11 + 7 + 3 + 3 + 7 + 9 + 19 + 2);
  EXPECT_EQ(expected, file_bytes(root_.path() / "Settings" / "m.atl"));
}

TEST_F(MapFiles, EditLogEntriesAreKeptAsReadAndNotWrittenBack) {
  List2* log_head = nullptr;
  List2* log_tail = nullptr;
  AtlasLog entry(&log_head, &log_tail);
  NewString(&entry.record.name, u"Mail");
  NewString(&entry.record.user, u"Editor");
  entry.record.build = 2007;
  void* file = FastOpenFileWrite(u"\\Settings\\Logged.atl", 1);
  ASSERT_NE(FAST_FILE_INVALID, file);
  WriteToFile(file, "ATL!", 4);
  WriteSection(file, 42);
  WriteString(file, 1100, u"Logged");
  entry.Save(file);
  WriteSectionEnd(file);
  ASSERT_EQ(1, FastCloseFileWrite(file));

  Output_Atlas* read = read_settings_file(u"Logged.atl");
  ASSERT_NE(nullptr, read);
  ASSERT_NE(nullptr, read->first_log());
  EXPECT_EQ(u"Editor", text_of(read->first_log()->record.user));
  EXPECT_EQ(2007u, read->first_log()->record.build);
  Output_Atlas* again = write_and_read(read);
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(nullptr, again->first_log());
  delete again;
  delete read;
}

TEST_F(MapFiles, FileNamesAsOneTable) {
  const std::u16string long_name(300, u'x');
  const std::u16string long_file = std::u16string(255, u'x') + u".atl";
  struct Case {
    const char* what;
    const WCHAR* name;
    DWORD flags;
    std::vector<std::string> files;         // in the settings folder
    std::vector<std::u16string> loaded;     // file names of loaded maps
    std::u16string expected;
  };
  const Case cases[] = {
      {"separator removed", u"Mail/Home", 0, {}, {}, u"MailHome.atl"},
      {"taken once", u"Mail/Home", 0, {"MailHome.atl"}, {}, u"MailHome02.atl"},
      {"taken twice", u"Mail/Home", 0, {"MailHome.atl", "MailHome02.atl"}, {}, u"MailHome03.atl"},
      {"taken in another case", u"Mail", 0, {"MAIL.ATL"}, {}, u"Mail02.atl"},
      {"held by a loaded map", u"Notes", 0, {}, {u"notes.atl"}, u"Notes02.atl"},
      {"empty default map", u"", ATLAS_DEFAULT, {}, {}, u"default.atl"},
      {"empty map", u"", 0, {}, {}, u"noname.atl"},
      {"no name", nullptr, 0, {}, {}, u"noname.atl"},
      {"forbidden characters", u"A<b>:c\"d|e?f*g\\h\x01i\x00e9", 0, {}, {}, u"Abcdefghi.atl"},
      {"graphic map not numbered", u"Mail", ATLAS_GRAPHIC, {"Mail.atl"}, {}, u"Mail.atl"},
      {"long name numbered", long_name.c_str(), 0, {}, {long_file},
       std::u16string(253, u'x') + u"02.atl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& file : c.files) write_file("Settings/" + file, "");
    for (const std::u16string& file : c.loaded) {
      Output_Atlas* loaded = new_output_map(u"loaded");
      wcscpy(loaded->file_name, file.c_str());
      loaded->add();
    }
    Output_Atlas map;
    map.flags |= c.flags;
    SetString(&map.name, c.name);
    map.SetFilename();
    EXPECT_EQ(c.expected, std::u16string(map.file_name));
    EXPECT_LE(wcslen(map.file_name), 259u);
    for (const std::string& file : c.files) std::filesystem::remove(root_.path() / "Settings" / file);
    delete_output_atlases();
  }
}

TEST_F(MapFiles, TheIdentifierIsDrawnAgainWhileItsFirstWordIsZero) {
  const GUID queued[] = {{0, 1, 2, {3}}, {0, 4, 5, {6}}, {0x2468, 7, 8, {9}}};
  host::queue_next_guids(queued, 3);
  Output_Atlas map;
  SetString(&map.name, u"Mail");
  map.SetFilename();
  EXPECT_EQ(0x2468u, map.guid.Data1);
  EXPECT_EQ(7, map.guid.Data2);
}

TEST_F(MapFiles, RefusedFilesAsOneTable) {
  Output_Atlas later;
  later.time_of_default = day_of_2026(2, 1);  // the files' time changed
  const MapFileBytes valid = MapFileBytes().map_start(u"Mail").end();
  struct Case {
    const char* what;
    std::string bytes;
    DWORD kinds;
    Output_Atlas* existing;
  };
  const Case cases[] = {
      {"wrong magic", "ATX!" + valid.bytes().substr(4), MAP_KIND_OUTPUT, nullptr},
      {"fewer than four bytes", "ATL", MAP_KIND_OUTPUT, nullptr},
      {"empty", "", MAP_KIND_OUTPUT, nullptr},
      {"compatibility 2", MapFileBytes().magic().dword(1723, 2).section(42).text(1100, u"M").end().bytes(),
       MAP_KIND_OUTPUT, nullptr},
      {"not to be loaded (flag 16)", MapFileBytes().map_start(u"Mail", ATLAS_OUTPUT | 16).end().bytes(),
       MAP_KIND_OUTPUT, nullptr},
      {"not newer than the existing map", valid.bytes(), MAP_KIND_OUTPUT, &later},
      {"no application maps asked for", valid.bytes(), MAP_KIND_DETECTION, nullptr},
      {"no map section", MapFileBytes().magic().dword(1723, 1).section(43).end().bytes(),
       MAP_KIND_OUTPUT, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("Settings/case.atl", c.bytes);
    Output_Atlas* read = read_map_file(settingspath, u"case.atl", c.kinds, 0, c.existing);
    EXPECT_EQ(nullptr, read);
    delete read;
  }
  Output_Atlas earlier;
  earlier.time_of_default = day_of_2026(1, 31);
  write_file("Settings/case.atl", valid.bytes());
  Output_Atlas* newer = read_settings_file(u"case.atl", &earlier);
  EXPECT_NE(nullptr, newer) << "a file newer than the existing map is taken";
  delete newer;
}

TEST_F(MapFiles, NamesThatAreNotBareFileNamesAreRefused) {
  write_file("Settings/Mail.atl", MapFileBytes().map_start(u"Mail").end().bytes());
  write_file("Mail.atl", MapFileBytes().map_start(u"Outside").end().bytes());
  const std::u16string too_long = std::u16string(257, u'a') + u".atl";
  for (const WCHAR* name : {u"..\\Mail.atl", u"Sub\\Mail.atl", u"Sub/Mail.atl", u"..", u"",
                            too_long.c_str()}) {
    SCOPED_TRACE(std::string(name, name + wcslen(name)).substr(0, 20));
    Output_Atlas* read = read_settings_file(name);
    EXPECT_EQ(nullptr, read);
    delete read;
  }
  Output_Atlas* plain = read_settings_file(u"Mail.atl");
  ASSERT_NE(nullptr, plain);
  EXPECT_EQ(u"Mail", text_of(plain->name));
  delete plain;
}

TEST_F(MapFiles, AFileThatBreaksOffInsideItsMapGivesTheMapReadSoFar) {
  const std::string whole = MapFileBytes()
                                .map_start(u"Mail")
                                .section(3).text(1101, u"Inbox").dword(1753, 5).end()
                                .section(3).text(1101, u"Compose").dword(1753, 6)
                                .bytes();
  for (size_t cut : {whole.size(), whole.size() - 1, whole.size() - 3}) {
    SCOPED_TRACE(cut);
    write_file("Settings/cut.atl", whole.substr(0, cut));
    Output_Atlas* read = read_settings_file(u"cut.atl");
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(u"Mail", text_of(read->name));
    ASSERT_NE(nullptr, read->first_record());
    EXPECT_EQ(u"Inbox", text_of(read->first_record()->name));
    EXPECT_EQ(5u, read->first_record()->set.colour_scheme);
    ASSERT_NE(nullptr, read->first_record()->next_record());
    EXPECT_EQ(u"Compose", text_of(read->first_record()->next_record()->name));
    delete read;
  }
  write_file("Settings/cut.atl", whole.substr(0, 9));
  EXPECT_EQ(nullptr, read_settings_file(u"cut.atl")) << "ended before the map section";
}

// A record read from a file of `file_version` with these fields.
struct RecordCase {
  const char* what;
  DWORD file_version;
  std::function<void(MapFileBytes&)> fields;
  std::function<void(const OutputSettings&)> check;
};

TEST_F(MapFiles, TheCorrectionsOfARecordAsOneTable) {
  const RecordCase cases[] = {
      {"colour scheme 30 reads 22", 1, [](MapFileBytes& f) { f.dword(1753, 30); },
       [](const OutputSettings& s) { EXPECT_EQ(22u, s.colour_scheme); }},
      {"colour scheme 22 stays", 1, [](MapFileBytes& f) { f.dword(1753, 22); },
       [](const OutputSettings& s) { EXPECT_EQ(22u, s.colour_scheme); }},
      {"mag_type 1 reads 0", 1, [](MapFileBytes& f) { f.byte_field(1890, 1); },
       [](const OutputSettings& s) { EXPECT_EQ(0, s.mag_type); }},
      {"mag_type 2 stays", 1, [](MapFileBytes& f) { f.byte_field(1890, 2); },
       [](const OutputSettings& s) { EXPECT_EQ(2, s.mag_type); }},
      {"xfactor 1 becomes 2, yfactor stays", 1,
       [](MapFileBytes& f) { f.dword(1228, 0).dword(1888, 1).dword(1889, 5); },
       [](const OutputSettings& s) {
         EXPECT_EQ(2u, s.xfactor);
         EXPECT_EQ(5u, s.yfactor);
       }},
      {"xfactor with only the top bit becomes 2", 1,
       [](MapFileBytes& f) { f.dword(1228, 0).dword(1888, 0x80000001); },
       [](const OutputSettings& s) { EXPECT_EQ(2u, s.xfactor); }},
      {"tied factors: yfactor follows the corrected xfactor", 1,
       [](MapFileBytes& f) { f.dword(1228, 0x20).dword(1888, 0).dword(1889, 9); },
       [](const OutputSettings& s) {
         EXPECT_EQ(2u, s.xfactor);
         EXPECT_EQ(2u, s.yfactor);
       }},
      {"tied factors: yfactor follows xfactor 6", 1,
       [](MapFileBytes& f) { f.dword(1228, 0x20).dword(1888, 6).dword(1889, 9); },
       [](const OutputSettings& s) { EXPECT_EQ(6u, s.yfactor); }},
      {"version 0: attribute bit 0 becomes bits 8 to 11", 0,
       [](MapFileBytes& f) { f.word_field(1121, 0x8001).word_field(1882, 0x0003); },
       [](const OutputSettings& s) {
         EXPECT_EQ(0x8F00, s.text_attrs_low_word);
         EXPECT_EQ(0x0F02, s.vf_attrs_low_word);
       }},
      {"version 1: attribute bit 0 stays", 1, [](MapFileBytes& f) { f.word_field(1121, 0x8001); },
       [](const OutputSettings& s) { EXPECT_EQ(0x8001, s.text_attrs_low_word); }},
      {"bit 5 cleared in label, menu and document-reader words only", 1,
       [](MapFileBytes& f) {
         f.word_field(1121, 0x20).word_field(1130, 0x21).word_field(1269, 0x20).word_field(1878, 0x60);
       },
       [](const OutputSettings& s) {
         EXPECT_EQ(0x20, s.text_attrs_low_word);
         EXPECT_EQ(0x01, s.label_attrs_low_word);
         EXPECT_EQ(0x00, s.menu_attrs_low_word);
         EXPECT_EQ(0x40, s.docread_attrs_low_word);
       }},
      {"schemes read as none of its own", 1,
       [](MapFileBytes& f) { f.word_field(1833, 5).word_field(1840, 0x8001); },
       [](const OutputSettings& s) {
         EXPECT_EQ(0xFFFF, s.verbosity_scheme);
         EXPECT_EQ(0xFFFF, s.braille_verbosity_scheme);
       }},
      {"voice_on 0 reads 1", 1, [](MapFileBytes& f) { f.byte_field(1906, 0); },
       [](const OutputSettings& s) { EXPECT_EQ(1, s.voice_on); }},
      {"old Braille layout mode 3 reads 1", 1, [](MapFileBytes& f) { f.byte_field(1197, 3); },
       [](const OutputSettings& s) { EXPECT_EQ(1, s.b_layout_mode); }},
      {"a value of the wrong width is skipped", 1,
       [](MapFileBytes& f) { f.word_field(1753, 7).dword(1890, 3); },
       [](const OutputSettings& s) {
         EXPECT_EQ(output_settings_defaults.colour_scheme, s.colour_scheme);
         EXPECT_EQ(output_settings_defaults.mag_type, s.mag_type);
       }},
      {"a line-view font without its end is ended inside its field", 1,
       [](MapFileBytes& f) {
         std::u16string font(32, u'F');
         f.raw(1904, font.data(), 64);
       },
       [](const OutputSettings& s) { EXPECT_EQ(std::u16string(31, u'F'), std::u16string(s.lineview_font)); }},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    MapFileBytes file;
    file.magic().dword(1723, 1).section(42).dword(1988, c.file_version).text(1100, u"Mail");
    file.section(3);
    c.fields(file);
    file.end().end();
    write_file("Settings/record.atl", file.bytes());
    Output_Atlas* read = read_settings_file(u"record.atl");
    ASSERT_NE(nullptr, read);
    ASSERT_NE(nullptr, read->first_record());
    c.check(read->first_record()->set);
    delete read;
  }
}

TEST_F(MapFiles, AnOldMapLevelFactorReachesEveryRecordWhateverItsPlaceAndTheDefaultsStay) {
  const OutputSettings defaults_before = output_settings_defaults;
  enum Place { BEFORE_RECORDS, BETWEEN_RECORDS, AFTER_RECORDS };
  for (Place place : {BEFORE_RECORDS, BETWEEN_RECORDS, AFTER_RECORDS}) {
    SCOPED_TRACE(place);
    MapFileBytes file;
    file.map_start(u"Old");
    if (place == BEFORE_RECORDS) file.byte_field(1215, 3);
    file.section(3).text(1101, u"First").end();
    if (place == BETWEEN_RECORDS) file.byte_field(1215, 3);
    file.section(3).text(1101, u"Second").end();
    if (place == AFTER_RECORDS) file.byte_field(1215, 3);
    file.end();
    write_file("Settings/old.atl", file.bytes());
    Output_Atlas* read = read_settings_file(u"old.atl");
    ASSERT_NE(nullptr, read);
    int records = 0;
    for (Output_Map* record = read->first_record(); record != nullptr; record = record->next_record(), ++records)
      EXPECT_EQ(3u, record->set.xfactor) << text_of(record->name).size();
    EXPECT_EQ(2, records);
    EXPECT_NE(0u, read->flags & ATLAS_CHANGED) << "an old map is saved in the new form";
    EXPECT_EQ(0, memcmp(&defaults_before, &output_settings_defaults, sizeof defaults_before));
    EXPECT_EQ(0, old_map_fields_seen);
    delete read;
  }
}

TEST_F(MapFiles, AnOldReadingCursorFlagGivesEveryRecordItsBit2) {
  const std::string file = MapFileBytes()
                               .map_start(u"Old")
                               .section(3).dword(1886, 0).end()
                               .section(3).dword(1886, 0x1B).end()
                               .dword(1905, 0x4)
                               .end()
                               .bytes();
  write_file("Settings/old.atl", file);
  Output_Atlas* read = read_settings_file(u"old.atl");
  ASSERT_NE(nullptr, read);
  ASSERT_NE(nullptr, read->first_record()->next_record());
  EXPECT_EQ(0x4u, read->first_record()->set.vf_flags);
  EXPECT_EQ(0x1Fu, read->first_record()->next_record()->set.vf_flags);
  delete read;
}

TEST_F(MapFiles, OldMagnifierFlagsGiveEveryRecordTheirBitsAndTheOldMapLevelValues) {
  const std::string file = MapFileBytes()
                               .map_start(u"Old")
                               .section(3).dword(1228, 0x100).dword(1888, 9).end()
                               .section(3).dword(1228, 0x1FF).end()
                               .dword(1119, 0x4009)
                               .byte_field(1215, 4)
                               .byte_field(1217, 3)
                               .end()
                               .bytes();
  write_file("Settings/old.atl", file);
  Output_Atlas* read = read_settings_file(u"old.atl");
  ASSERT_NE(nullptr, read);
  const Output_Map* first = read->first_record();
  ASSERT_NE(nullptr, first);
  const Output_Map* second = first->next_record();
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(0x4109u, first->set.mag_flags);
  EXPECT_EQ(0x411Fu, second->set.mag_flags);
  for (const Output_Map* record : {first, second}) {
    EXPECT_EQ(4u, record->set.xfactor) << "the map-level value replaces the record's own";
    EXPECT_EQ(3, record->set.mag_type);
  }
  delete read;
}

TEST_F(MapFiles, HookAreasWithoutANameAreNamedByTheirPosition) {
  const std::string file = MapFileBytes()
                               .map_start(u"Hooks")
                               .section(3)
                               .section(8).dword(1156, 3).end()
                               .section(8).text(2696, u"Top").end()
                               .section(8).end()
                               .end()
                               .end()
                               .bytes();
  write_file("Settings/hooks.atl", file);
  Output_Atlas* read = read_settings_file(u"hooks.atl");
  ASSERT_NE(nullptr, read);
  std::vector<std::u16string> names;
  for (const HookArea* area = read->first_record()->first_hook_area(); area != nullptr; area = area->next_hook_area())
    names.push_back(text_of(area->record.hook_name));
  EXPECT_EQ((std::vector<std::u16string>{u"1", u"Top", u"3"}), names);
  EXPECT_EQ(3u, read->first_record()->first_hook_area()->record.xfactor);
  delete read;
}

TEST_F(MapFiles, AnOldApplicationRuleIsBroughtUpToDate) {
  AtlasRule old_rule(nullptr);
  old_rule.record.flags = 15;
  old_rule.record.Min = {7, 8};
  NewString(&old_rule.record.CompanyName, u"Quorvel");
  NewString(&old_rule.rule_path, "\\windows\\calc.exe");
  void* file = FastOpenFileWrite(u"\\Settings\\rule.atl", 1);
  ASSERT_NE(FAST_FILE_INVALID, file);
  WriteToFile(file, "ATL!", 4);
  WriteSection(file, 42);
  WriteString(file, 1100, u"Calc");
  WriteSection(file, 5);
  WriteSetData(file, sayro::atlasrule_lines, ATLAS_RULE_LINE_COUNT, &old_rule.record);
  WriteString(file, 1143, old_rule.rule_path);
  WriteSectionEnd(file);
  WriteSectionEnd(file);
  ASSERT_EQ(1, FastCloseFileWrite(file));

  Output_Atlas* read = read_settings_file(u"rule.atl");
  ASSERT_NE(nullptr, read);
  const AtlasRule* rule = read->first_atlas_rule();
  ASSERT_NE(nullptr, rule);
  EXPECT_EQ(31u, rule->record.flags);
  EXPECT_EQ(7u, rule->record.Exact.VerLS);
  EXPECT_EQ(8u, rule->record.Exact.VerMS);
  EXPECT_EQ(u"Quorvel", text_of(rule->record.CompanyNamePattern));
  EXPECT_EQ(u"", text_of(rule->record.ProductName));
  EXPECT_EQ(u"", text_of(rule->record.CommandLinePattern));
  EXPECT_STREQ("calc.exe", rule->record.path);
  EXPECT_NE(0u, read->flags & ATLAS_CHANGED);
  delete read;
}

TEST_F(MapFiles, AMapWithoutIdentifierGetsTheBuiltInOneOrANewOne) {
  const GUID queued[] = {{0, 1, 1, {1}}, {0x1357, 2, 2, {2}}};
  host::queue_next_guids(queued, 2);
  write_file("Settings/Default Application.atl", MapFileBytes().map_start(u"Default Application").end().bytes());
  write_file("Settings/other.atl", MapFileBytes().map_start(u"Other").end().bytes());
  Output_Atlas* builtin = read_settings_file(u"Default Application.atl");
  Output_Atlas* other = read_settings_file(u"other.atl");
  ASSERT_NE(nullptr, builtin);
  ASSERT_NE(nullptr, other);
  GUID expected = {};
  ASSERT_EQ(1, get_settings_guid(u"Default Application", u"Default Application.atl", &expected));
  EXPECT_EQ(0, memcmp(&expected, &builtin->guid, sizeof expected));
  EXPECT_EQ(0x1357u, other->guid.Data1);
  EXPECT_NE(0u, builtin->flags & ATLAS_CHANGED);
  EXPECT_NE(0u, other->flags & ATLAS_CHANGED);
  delete builtin;
  delete other;
}

TEST_F(MapFiles, TheDumpShowsSectionsFieldsAndWhatWasSkipped) {
  const std::string file = MapFileBytes()
                               .map_start(u"Dumped")
                               .section(77).dword(1200, 1).end()
                               .dword(2999, 5)
                               .end()
                               .bytes();
  write_file("Settings/dumped.atl", file);
  dump = FastOpenFileWrite(u"\\Settings\\dumped.txt", 1);
  ASSERT_NE(FAST_FILE_INVALID, dump);
  Output_Atlas* read = read_settings_file(u"dumped.atl");
  FastCloseFileWrite(dump);
  dump = nullptr;
  ASSERT_NE(nullptr, read);
  delete read;
  const std::string bytes = file_bytes(root_.path() / "Settings" / "dumped.txt");
  const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
  EXPECT_NE(std::u16string::npos, text.find(u"0042 OUTPUTATLAS\r\n"));
  EXPECT_NE(std::u16string::npos, text.find(u"\t0077 Unknown\r\n\t\t**ERROR** Section Skipped!\r\n"));
  EXPECT_NE(std::u16string::npos, text.find(u"\t2999 = **ERROR** Data Skipped!\r\n"));
}

}  // namespace
