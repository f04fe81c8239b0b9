// The settings files: what the writers store and the reader gives back, the reader's results
// on damaged files, the cases of old and odd files, and the writes that fail.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "area_types.h"
#include "field_row_index.h"
#include "heap_strings.h"
#include "host/file_hooks.h"
#include "reader_pools.h"
#include "settings_files.h"
#include "testing/build_paths.h"
#include "testing/device_root_fixture.h"
#include "verbosity.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A settings file put together item by item.
class FileBytes {
 public:
  FileBytes& magic(const char* text = "UCP!") {
    bytes.insert(bytes.end(), text, text + strlen(text));
    return *this;
  }
  FileBytes& section(WORD id) { return word(id); }
  FileBytes& end() { return word(0); }
  FileBytes& field(WORD id, DWORD value, BYTE size = 4) {
    word(id);
    bytes.push_back(size);
    for (BYTE index = 0; index < size; ++index) bytes.push_back((value >> (8 * index)) & 0xFF);
    return *this;
  }
  FileBytes& raw(WORD id, const Bytes& value) {
    word(id);
    bytes.push_back(static_cast<unsigned char>(value.size()));
    bytes.insert(bytes.end(), value.begin(), value.end());
    return *this;
  }
  FileBytes& block(WORD id, const std::vector<DWORD>& values) {
    word(id);
    bytes.push_back(stored_data_block);
    word(static_cast<WORD>(values.size() * 4));
    for (DWORD value : values)
      for (int index = 0; index < 4; ++index) bytes.push_back((value >> (8 * index)) & 0xFF);
    return *this;
  }
  FileBytes& text(WORD id, const std::u16string& value) {
    word(id);
    bytes.push_back(stored_wide_string);
    word(static_cast<WORD>(value.size() * 2));
    for (char16_t c : value) word(c);
    return *this;
  }
  FileBytes& cut(size_t count) {
    bytes.resize(bytes.size() - count);
    return *this;
  }
  Bytes bytes;

 private:
  FileBytes& word(WORD value) {
    bytes.push_back(value & 0xFF);
    bytes.push_back(value >> 8);
    return *this;
  }
};

std::string identifier_of(const BYTE* identifier) {
  const char* text = reinterpret_cast<const char*>(identifier);
  return std::string(text, strnlen(text, 16));
}

void set_identifier(BYTE* identifier, const char* name) {
  memset(identifier, 0, 16);
  memcpy(identifier, name, strlen(name));
}

std::string narrow(const WCHAR* text) {
  if (text == nullptr) return "(null)";
  std::string result;
  for (; *text != 0; ++text) result += static_cast<char>(*text);
  return result;
}

std::string values(const DWORD* block, DWORD count) {
  std::string text;
  for (DWORD index = 0; block != nullptr && index < count; ++index)
    text += (index ? "," : "") + std::to_string(block[index]);
  return text;
}

// The user's part of a settings object as text, one line per entry.
std::string describe_user_entries(const ReaderSettings* settings) {
  std::string text;
  for (const List2* item = settings->synth_users_head; item; item = item->next) {
    auto* entry = static_cast<const SynthUserSettings*>(item);
    const SYNTH_UCP_RECORD& record = entry->record;
    text += "synth " + identifier_of(record.identifier) + " " + std::to_string(record.caps_beep) +
            " " + std::to_string(record.repeats_beep) + " " +
            std::to_string(record.prompt_language) + " " +
            std::to_string(record.screen_language) + " langs[" +
            values(entry->voicelangs, entry->num_voicelangs) + "]\n";
    for (const List2* v = entry->voices_head; v; v = v->next) {
      auto* voice = static_cast<const SynthVoice*>(v);
      text += "  voice " + narrow(voice->name) + " [" + values(voice->vblock, voice->len) + "] " +
              std::to_string(voice->index) + " " + std::to_string(voice->lang) + " " +
              std::to_string(voice->flags) + "\n";
    }
    for (const List2* a = entry->adjusts_head; a; a = a->next) {
      auto* adjust = static_cast<const LangAdjust*>(a);
      text += "  adjust " + std::to_string(adjust->key) + " [" +
              values(adjust->lang_adjust, adjust->num_lang_adjust * 2) + "]\n";
    }
  }
  for (const List2* item = settings->braille_users_head; item; item = item->next) {
    auto* entry = static_cast<const BrailleUserSettings*>(item);
    text += "braille " + identifier_of(entry->record.identifier) + " " +
            std::to_string(entry->record.scroll) + "\n";
  }
  for (const List2* item = settings->filter_bindings_head; item; item = item->next) {
    const DETECTFILTER_BINDING& record = static_cast<const DetectFilterCPItem*>(item)->record;
    text += "binding " + std::to_string(record.map_file_guid.Data1) + " " +
            std::to_string(record.filter_index) + " " + std::to_string(record.action_id) + " " +
            std::to_string(record.action) + "\n";
  }
  return text;
}

std::string describe_actions(const List2* head) {
  std::string text;
  for (const List2* item = head; item; item = item->next) {
    auto* action = static_cast<const Action*>(item);
    text += "action " + std::to_string(action->record.id) + " " +
            std::to_string(action->record.restore) + " " + narrow(action->name) + "\n";
    for (Operation* op = action->first_operation(); op; op = op->next_operation())
      text += "  op " + std::to_string(op->op.id) + " " + std::to_string(op->op.param) + " " +
              std::to_string(op->op.value) + " " + narrow(op->op.text) + "\n";
  }
  return text;
}

std::string describe_system_entries(const ReaderSettings* settings) {
  std::string text;
  for (const List2* item = settings->braille_systems_head; item; item = item->next) {
    const BRAILLE_SCP_RECORD& record = static_cast<const BrailleSystemSettings*>(item)->record;
    text += "braille " + identifier_of(record.identifier) + " " + std::to_string(record.buttons) +
            " [" + values(record.button, 9) + "] mask " + std::to_string(record.mask) + "\n";
  }
  for (const List2* item = settings->synth_systems_head; item; item = item->next) {
    const SYNTH_SCP_RECORD& record = static_cast<const SynthSystemSettings*>(item)->record;
    text += "synth " + identifier_of(record.identifier) + " [" + values(record.volume9, 9) +
            "] [" + values(record.speed9, 9) + "]\n";
  }
  for (const ColourScheme& scheme : settings->colour_schemes)
    text += std::to_string(scheme.contrast) + "/" + std::to_string(scheme.tint2a) + " ";
  return text;
}

int count_entries(const List2* head) {
  int count = 0;
  for (; head != nullptr; head = head->next) ++count;
  return count;
}

SynthVoice* add_voice(SynthUserSettings* entry, const WCHAR* name, std::vector<DWORD> values,
                      DWORD index, DWORD lang) {
  auto* voice = new SynthVoice(&entry->voices_head, &entry->voices_tail);
  SetString(&voice->name, name);
  voice->len = static_cast<DWORD>(values.size());
  voice->vblock = new DWORD[values.size()];
  memcpy(voice->vblock, values.data(), values.size() * 4);
  voice->index = index;
  voice->lang = lang;
  voice->flags = index + 2;
  return voice;
}

Action* add_action(List2** head, List2** tail, DWORD id, const WCHAR* name,
                   std::vector<DWORD> operation_kinds) {
  auto* action = new Action(head, tail);
  action->record.id = id;
  action->record.restore = 3;
  SetString(&action->name, name);
  for (DWORD kind : operation_kinds) {
    auto* op = new Operation(&action->operations_head, &action->operations_tail);
    op->op.id = kind;
    op->op.param = kind + 100;
    op->op.value = kind * 2;
  }
  return action;
}

class SettingsFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pool_startup();
    setup_settings_tables();
    build_default_verbosity();
    init_area_type_filters();
  }
  static void TearDownTestSuite() { free_default_state_lists(); }

  void SetUp() override {
    CreateDirectoryW(u"\\Settings", nullptr);
    CreateDirectoryW(u"\\Defaults", nullptr);
    settings_folders = {u"\\Settings", u"\\Defaults", 1, 1, 0};
    controls_changed = 0;
    saving_closed = 0;
    old_map_fields_seen = 0;
    saved_output_defaults = sayro::output_settings_defaults;
    reader_settings = new ReaderSettings;
  }
  void TearDown() override {
    host::clear_file_hooks();
    delete reader_settings;
    reader_settings = nullptr;
    sayro::output_settings_defaults = saved_output_defaults;
    settings_folders = {nullptr, nullptr, 0, 0, 0};
  }

  // A fresh settings object in force, as after a restart.
  void restart() {
    delete reader_settings;
    reader_settings = new ReaderSettings;
  }

  std::filesystem::path linux_path(const std::string& name) const { return root_.path() / name; }
  void write_bytes(const std::string& name, const Bytes& bytes) const {
    root_.write_file(name, std::string(bytes.begin(), bytes.end()));
  }
  Bytes read_bytes(const std::string& name) const {
    std::ifstream in(linux_path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The dump text written beside a file, as UTF-16 narrowed to ASCII.
  std::string dump_text(const std::string& name) const {
    Bytes bytes = read_bytes(name);
    std::string text;
    for (size_t index = 0; index + 1 < bytes.size(); index += 2)
      text += static_cast<char>(bytes[index]);
    return text;
  }

  int read_controls(const FileBytes& file) {
    write_bytes("Settings/controls.ucp", file.bytes);
    return read_ucp_file(u"controls.ucp", u"\\Settings", SECTION_UCP);
  }
  int read_system(const FileBytes& file) {
    write_bytes("Defaults/system.ucp", file.bytes);
    return read_ucp_file(u"system.ucp", u"\\Defaults", SECTION_SYSTEM_UCP);
  }

  void write_controls() {
    controls_changed = 1;
    write_controls_ucp(reader_settings);
  }

  host::testing::TemporaryDeviceRoot root_{"settings_files"};
  OutputSettings saved_output_defaults;
};

// The user's settings of a phone with a synthesiser in two languages and a Braille display.
void fill_user_settings(ReaderSettings* settings) {
  settings->global.caps_type = 1;
  settings->global.verbosity_scheme = 2;
  settings->global.system_language = 49;
  SetString(&settings->CurrentSynth, u"Fluvane");
  SetString(&settings->CurrentBraille, u"Brl 40");
  auto* synth = new SynthUserSettings(&settings->synth_users_head, &settings->synth_users_tail);
  set_identifier(synth->record.identifier, "FLUVANE");
  synth->record.caps_beep = 1;
  synth->record.prompt_language = 49;
  synth->num_voicelangs = 2;
  synth->voicelangs = new DWORD[2]{0x40000001, 0x40000007};
  add_voice(synth, u"Anna", {50, 60, 70}, 0, 44);
  add_voice(synth, u"Otto", {5, 6, 7, 8}, 1, 49);
  auto* adjust = new LangAdjust(&synth->adjusts_head, &synth->adjusts_tail);
  adjust->key = 0x1234;
  adjust->num_lang_adjust = 2;
  adjust->lang_adjust = new DWORD[4]{0x40000001, 44, 0x40000007, 49};
  new SynthUserSettings(&settings->synth_users_head, &settings->synth_users_tail);  // NOSPEECH
  auto* braille = new BrailleUserSettings(&settings->braille_users_head,
                                          &settings->braille_users_tail);
  set_identifier(braille->record.identifier, "BRL40");
  braille->record.scroll = 7;
  new BrailleUserSettings(&settings->braille_users_head, &settings->braille_users_tail);
  for (DWORD filter : {3u, 4u}) {
    auto* binding = new DetectFilterCPItem(&settings->filter_bindings_head,
                                           &settings->filter_bindings_tail);
    binding->record.map_file_guid.Data1 = 0xABC0 + filter;
    binding->record.filter_index = filter;
    binding->record.action_id = 100 + filter;
    binding->record.action = 0;
  }
  add_action(&settings->user_actions_head, &settings->user_actions_tail, 100, u"Mine", {5, 6});
  add_action(&settings->user_actions_head, &settings->user_actions_tail, 200, u"Other", {7});
}

TEST_F(SettingsFiles, ControlsFileGivesBackTheUsersEntries) {
  fill_user_settings(reader_settings);
  std::string entries = describe_user_entries(reader_settings);
  std::string actions = describe_actions(reader_settings->user_actions_head);
  write_controls();
  EXPECT_EQ(controls_changed, 0);

  restart();
  ASSERT_EQ(read_ucp_file(u"controls.ucp", u"\\Settings", SECTION_UCP), UCP_READ);
  // The NOBRAILLE entry is not stored; the NOSPEECH synthesiser entry is.
  std::string without_no_braille = entries;
  without_no_braille.erase(without_no_braille.find("braille NOBRAILLE"));
  without_no_braille += entries.substr(entries.find("binding"));
  std::string read_back = describe_user_entries(reader_settings);
  EXPECT_EQ(read_back, without_no_braille);
  EXPECT_NE(read_back.find("synth NOSPEECH 0 1 44 44"), std::string::npos);
  EXPECT_EQ(describe_actions(reader_settings->user_actions_head), actions);
  EXPECT_EQ(reader_settings->user_action_table[200],
            static_cast<Action*>(reader_settings->user_actions_tail));
  EXPECT_EQ(narrow(reader_settings->CurrentSynth), "Fluvane");
  EXPECT_EQ(narrow(reader_settings->CurrentBraille), "Brl 40");
  EXPECT_EQ(reader_settings->global.caps_type, 1);
  EXPECT_EQ(reader_settings->global.verbosity_scheme, 2);
  EXPECT_EQ(reader_settings->file_version, 1u);
}

TEST_F(SettingsFiles, SystemFileGivesBackTheDefaultsAndColourSchemes) {
  ReaderSettings* settings = reader_settings;
  add_action(&settings->default_actions_head, &settings->default_actions_tail, 5, u"Say", {1});
  add_action(&settings->default_actions_head, &settings->default_actions_tail, 600, u"Read", {});
  auto* braille = new BrailleSystemSettings(&settings->braille_systems_head,
                                            &settings->braille_systems_tail);
  set_identifier(braille->record.identifier, "BRL40");
  braille->record.buttons = 2;
  braille->record.button[1] = 0x10;
  braille->record.button[2] = 0x20;
  new BrailleSystemSettings(&settings->braille_systems_head, &settings->braille_systems_tail);
  auto* synth = new SynthSystemSettings(&settings->synth_systems_head,
                                        &settings->synth_systems_tail);
  set_identifier(synth->record.identifier, "FLUVANE");
  for (DWORD step = 0; step < 9; ++step) synth->record.volume9[step] = 10 * step;
  new SynthSystemSettings(&settings->synth_systems_head, &settings->synth_systems_tail);
  for (int index = 0; index < COLOUR_SCHEMES; ++index) {
    settings->colour_schemes[index].contrast = static_cast<BYTE>(40 + index);
    settings->colour_schemes[index].tint2a = 1000 + index;
  }
  settings->label_scan[3][2][1].control_point = 9;
  std::string actions = describe_actions(settings->default_actions_head);
  write_system_ucp(u"system.ucp", settings);

  restart();
  ASSERT_EQ(read_ucp_file(u"system.ucp", u"\\Defaults", SECTION_SYSTEM_UCP), UCP_READ);
  EXPECT_EQ(describe_actions(reader_settings->default_actions_head), actions);
  EXPECT_NE(reader_settings->default_action_table[600], nullptr);
  // The "no device" entries are not stored; the key mask is derived again.
  std::string expected = "braille BRL40 2 [0,16,32,0,0,0,0,0,0] mask 48\n"
                         "synth FLUVANE [0,10,20,30,40,50,60,70,80] [1,2,3,4,5,6,7,8,9]\n";
  for (int index = 0; index < COLOUR_SCHEMES; ++index)
    expected += std::to_string(40 + index) + "/" + std::to_string(1000 + index) + " ";
  EXPECT_EQ(describe_system_entries(reader_settings), expected);
  EXPECT_EQ(reader_settings->label_scan[3][2][1].control_point, 9);
}

// The bytes of a record, or of a part of one, as numbers.
template <class Record>
std::string bytes_of(const Record& record, size_t count = sizeof(Record)) {
  std::string text;
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
  for (size_t i = 0; i < count; ++i) text += std::to_string(bytes[i]) + ",";
  return text;
}

// Every stored field of a step's records, one line a record, in the order op, mult, attr,
// marker, area, keytest, wait.
std::vector<std::string> describe_step(const Operation& step) {
  const OPERATION_BASE& op = step.op;
  const OPERATION_MARKER& marker = step.marker;
  const OPERATION_KEYTEST& keytest = step.keytest;
  auto number = [](DWORD value) { return std::to_string(value) + " "; };
  return {
      "op " + number(op.id) + number(op.param) + number(op.value) + number(op.flags) +
          number(op.max) + narrow(op.text),
      "mult " + bytes_of(step.mult),
      "attr " + bytes_of(step.attr, offsetof(OPERATION_ATTRIBUTES, padding)),
      "marker " + narrow(marker.marker_tag) + " " + narrow(marker.name) + " " +
          number(marker.area_type) + number(marker.state) + number(marker.value) +
          number(marker.scope) + number(marker.direction) + number(marker.type),
      "area " + bytes_of(step.area, offsetof(OPERATION_AREA, area_types)),
      "keytest " + number(keytest.test) + number(keytest.id) + number(keytest.condition) +
          number(keytest.value) + narrow(keytest.text),
      "wait " + bytes_of(step.wait, offsetof(OPERATION_WAIT, padding)),
  };
}

// The records a step of the given kind keeps in a settings file; the others stay as a new
// step has them.
struct StoredRecords {
  DWORD kind;
  bool multiple, marker, area, attributes, keytest, wait;
};
const StoredRecords stored_records[] = {
    {OPERATION_CODED_VALUE, false, false, false, false, false, false},
    {OPERATION_MULTIPLE_KIND, true, false, false, false, false, false},
    {OPERATION_ATTRIBUTES_KIND, false, false, false, true, false, false},
    {OPERATION_ATTRIBUTES_KIND2, false, false, false, true, false, false},
    {OPERATION_MARKER_KIND, false, true, false, false, false, false},
    {OPERATION_MARKER_BY_INDEX, false, true, false, false, false, false},
    {OPERATION_AREA_KIND, false, false, true, false, false, false},
    {OPERATION_KEYTEST_KIND, false, false, false, false, true, false},
    {OPERATION_WAIT_KIND, false, true, false, false, false, true},
};

// Every record of the step away from a new step's values.
void fill_every_record(Operation* step, DWORD kind) {
  step->op = {kind, kind + 100, kind * 3, nullptr, 1, 40 + kind};
  SetString(&step->op.text, u"step text");
  step->mult.multcount = 3;
  for (DWORD i = 0; i < 3; ++i) step->mult.multops[i] = 500 + i;
  step->attr.flags = 0x12;
  step->attr.colour = 0x112233;
  step->attr.bcolour = 0x445566;
  BYTE* attribute_bytes = &step->attr.highlighted;
  for (int i = 0; i < 14; ++i) attribute_bytes[i] = static_cast<BYTE>(1 + i % 2);
  SetString(&step->marker.marker_tag, u"tag");
  SetString(&step->marker.name, u"mark");
  step->marker.type = EDIT;
  step->marker.area_type = kind == OPERATION_MARKER_KIND ? 0 : stored_index_of_type(EDIT);
  step->marker.state = 3;
  step->marker.value = 4;
  step->marker.scope = 1;
  step->marker.direction = 2;
  step->area.direction = 1;
  step->area.scope = 2;
  step->area.create_new_vf = 1;
  step->area.area_types[EDIT] = step->area.area_types[BUTTON] = 1;
  step->area.size_type = 1;
  step->area.size = 5;
  step->area.line_chars = 40;
  step->keytest = {1, 7, 2, 9, nullptr};
  SetString(&step->keytest.text, u"pattern");
  step->wait = {100, 2000, 1, {0, 0, 0}};
}

// A new step's records, with those that `kinds` keeps taken from `written`.
std::vector<std::string> expected_after_reading(const Operation& written, const StoredRecords& kinds) {
  std::vector<std::string> fresh = describe_step(Operation(nullptr, nullptr));
  std::vector<std::string> filled = describe_step(written);
  const bool kept[] = {true, kinds.multiple, kinds.attributes, kinds.marker,
                       kinds.area, kinds.keytest, kinds.wait};
  for (size_t record = 0; record < fresh.size(); ++record)
    if (kept[record]) fresh[record] = filled[record];
  return fresh;
}

// The reader reads the steps of its settings files through its own copies of the library's
// field tables, while the library's step writer wrote them through the originals: a step of
// every kind, every record it keeps away from the defaults, comes back field for field.
TEST_F(SettingsFiles, AStepOfEveryKindComesBackFromTheSystemFileFieldForField) {
  ReaderSettings* settings = reader_settings;
  Action* action = add_action(&settings->default_actions_head, &settings->default_actions_tail,
                              77, u"Every kind", {});
  action->record.restore = 0x1000021;
  for (const StoredRecords& kinds : stored_records)
    fill_every_record(new Operation(&action->operations_head, &action->operations_tail), kinds.kind);
  write_system_ucp(u"system.ucp", settings);
  std::vector<std::vector<std::string>> expected;
  const StoredRecords* kinds = stored_records;
  for (Operation* step = action->first_operation(); step != nullptr; step = step->next_operation())
    expected.push_back(expected_after_reading(*step, *kinds++));

  restart();
  ASSERT_EQ(read_ucp_file(u"system.ucp", u"\\Defaults", SECTION_SYSTEM_UCP), UCP_READ);
  Action* read = reader_settings->default_action_table[77];
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->record.restore, 0x1000021u);
  EXPECT_EQ(narrow(read->name), "Every kind");
  std::vector<std::vector<std::string>> read_steps;
  for (Operation* step = read->first_operation(); step != nullptr; step = step->next_operation())
    read_steps.push_back(describe_step(*step));
  EXPECT_EQ(read_steps, expected);
}

TEST_F(SettingsFiles, ResultCodesTellHowFarTheFileWasRead) {
  const struct {
    const char* name;
    Bytes bytes;
    int code;
  } cases[] = {
      {"not a settings file", FileBytes().magic("ATL!").section(45).end().bytes, UCP_BAD_MAGIC},
      {"shorter than the magic", FileBytes().magic("UC").bytes, UCP_BAD_MAGIC},
      {"magic alone", FileBytes().magic().bytes, UCP_NO_MAIN_SECTION},
      {"fields outside a section", FileBytes().magic().field(1264, 7).bytes, UCP_NO_MAIN_SECTION},
      {"broken inside the main section",
       FileBytes().magic().section(45).field(1264, 7).field(1166, 1, 1).cut(1).bytes, UCP_BROKEN},
      {"ends inside an entry", FileBytes().magic().section(45).section(10).bytes, UCP_BROKEN},
      {"ends after the user actions",
       FileBytes().magic().section(45).section(38).section(26).field(1510, 9).end().end().bytes,
       UCP_READ},
      {"complete", FileBytes().magic().section(45).end().bytes, UCP_READ},
  };
  for (const auto& file : cases) {
    SCOPED_TRACE(file.name);
    restart();
    write_bytes("Settings/controls.ucp", file.bytes);
    EXPECT_EQ(read_ucp_file(u"controls.ucp", u"\\Settings", SECTION_UCP), file.code);
    // The reader only reads: the stored file stays as it was.
    EXPECT_EQ(read_bytes("Settings/controls.ucp"), file.bytes);
  }
  restart();
  EXPECT_EQ(read_ucp_file(u"missing.ucp", u"\\Settings", SECTION_UCP), UCP_CANNOT_OPEN);
  // A file of no bytes holds no main section, like one that ends after the magic; a folder of
  // that name is no file at all.
  write_bytes("Settings/empty.ucp", {});
  EXPECT_EQ(read_ucp_file(u"empty.ucp", u"\\Settings", SECTION_UCP), UCP_NO_MAIN_SECTION);
  EXPECT_EQ(read_bytes("Settings/empty.ucp"), Bytes{});
  ASSERT_TRUE(CreateDirectoryW(u"\\Settings\\folder.ucp", nullptr));
  EXPECT_EQ(read_ucp_file(u"folder.ucp", u"\\Settings", SECTION_UCP), UCP_CANNOT_OPEN);
}

TEST_F(SettingsFiles, BrokenFileKeepsWhatWasReadButNotTheHalfReadSynthesiser) {
  FileBytes file;
  file.magic().section(45).field(1166, 1, 1);
  file.section(10).raw(1192, Bytes{'O', 'N', 'E', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).end();
  file.section(11).raw(1193, Bytes(16, 'B')).end();
  file.section(10).raw(1192, Bytes{'T', 'W', 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  file.section(13).text(1198, u"Half").cut(3);
  EXPECT_EQ(read_controls(file), UCP_BROKEN);
  EXPECT_EQ(reader_settings->global.caps_type, 1);
  EXPECT_EQ(describe_user_entries(reader_settings),
            "synth ONE 0 1 44 44 langs[]\nbraille BBBBBBBBBBBBBBBB 5242960\n");
  EXPECT_EQ(reader_settings->file_version, 0u);
}

TEST_F(SettingsFiles, MissingForeignOrEmptyFileLeavesTheConstructorsSettings) {
  fill_user_settings(reader_settings);
  std::string entries = describe_user_entries(reader_settings);
  write_bytes("Settings/controls.ucp", FileBytes().magic("VRB!").section(45).end().bytes);
  EXPECT_EQ(read_ucp_file(u"controls.ucp", u"\\Settings", SECTION_UCP), UCP_BAD_MAGIC);
  EXPECT_EQ(read_ucp_file(u"none.ucp", u"\\Settings", SECTION_UCP), UCP_CANNOT_OPEN);
  write_bytes("Settings/controls.ucp", {});
  EXPECT_EQ(read_ucp_file(u"controls.ucp", u"\\Settings", SECTION_UCP), UCP_NO_MAIN_SECTION);
  EXPECT_EQ(describe_user_entries(reader_settings), entries);
}

TEST_F(SettingsFiles, StoredSchemesOtherThanTheFourSystemOnesLoadAsThree) {
  const struct {
    WORD stored;
    WORD loaded;
  } cases[] = {{0x8000 + 5, 3}, {0x8000, 3}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {7, 3}, {0xFFFF, 3}};
  for (const auto& scheme : cases) {
    SCOPED_TRACE(scheme.stored);
    restart();
    ASSERT_EQ(read_controls(FileBytes().magic().section(45).field(1837, scheme.stored, 2)
                                .field(1841, scheme.stored, 2).end()),
              UCP_READ);
    EXPECT_EQ(reader_settings->global.verbosity_scheme, scheme.loaded);
    EXPECT_EQ(reader_settings->global.braille_verbosity_scheme, scheme.loaded);
  }
}

bool contains(const Bytes& bytes, const Bytes& part) {
  return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

TEST_F(SettingsFiles, SchemesAreStoredCodedAndStayDecodedInMemory) {
  reader_settings->global.verbosity_scheme = 150;
  reader_settings->global.braille_verbosity_scheme = 50;
  write_controls();
  Bytes stored = read_bytes("Settings/controls.ucp");
  EXPECT_TRUE(contains(stored, {0x2D, 0x07, 2, 3, 0}));        // 1837: 3
  EXPECT_TRUE(contains(stored, {0x31, 0x07, 2, 0x2E, 0x80}));  // 1841: user scheme 46
  EXPECT_EQ(reader_settings->global.verbosity_scheme, 3);
  EXPECT_EQ(reader_settings->global.braille_verbosity_scheme, 50);
}

TEST_F(SettingsFiles, SystemFileDropsItsGlobalFields) {
  ASSERT_EQ(read_system(FileBytes().magic().section(44).field(1166, 1, 1).end()), UCP_READ);
  EXPECT_EQ(reader_settings->global.caps_type, sayro::global_settings_defaults.caps_type);
}

TEST_F(SettingsFiles, FirstOfTwoEqualFilterBindingsWins) {
  FileBytes file;
  file.magic().section(45);
  for (DWORD action : {0u, 1u}) {
    file.section(52).raw(1846, Bytes(16, 7)).field(1847, 2).field(1848, 30);
    file.field(1849, action, 1).end();
  }
  file.section(52).raw(1846, Bytes(16, 7)).field(1847, 3).field(1848, 30).end().end();
  ASSERT_EQ(read_controls(file), UCP_READ);
  EXPECT_EQ(describe_user_entries(reader_settings),
            "binding 117901063 2 30 0\nbinding 117901063 3 30 1\n");
}

TEST_F(SettingsFiles, OldMainSectionIsAControlsFileButUnknownInAMenuFile) {
  FileBytes file = FileBytes().magic().section(9).field(1166, 1, 1).end();
  EXPECT_EQ(read_controls(file), UCP_READ);
  EXPECT_EQ(reader_settings->global.caps_type, 1);

  restart();
  write_bytes("Defaults/menu.ucp", file.bytes);
  EXPECT_EQ(read_ucp_file(u"menu.ucp", u"\\Defaults", SECTION_MENU_UCP), UCP_NO_MAIN_SECTION);
  EXPECT_EQ(reader_settings->global.caps_type, sayro::global_settings_defaults.caps_type);
}

TEST_F(SettingsFiles, VoiceWithoutLanguageTakesTheSystemLanguage) {
  FileBytes file;
  file.magic().section(45).field(1264, 61).section(10);
  file.section(13).text(1198, u"A").end();
  file.section(13).text(1198, u"B").field(1820, 44).end();
  file.end().end();
  ASSERT_EQ(read_controls(file), UCP_READ);
  EXPECT_EQ(describe_user_entries(reader_settings),
            "synth NOSPEECH 0 1 44 44 langs[]\n  voice A [] 0 61 0\n  voice B [] 0 44 0\n");
}

TEST_F(SettingsFiles, TwentyFourthColourSchemeIsSkipped) {
  FileBytes file;
  file.magic().section(44);
  for (int index = 0; index < 24; ++index) file.section(46).field(1224, 40 + index, 1).end();
  file.field(1166, 1, 1).end();
  ASSERT_EQ(read_system(file), UCP_READ);
  EXPECT_EQ(reader_settings->colour_schemes[0].contrast, 40);
  EXPECT_EQ(reader_settings->colour_schemes[22].contrast, 62);
}

TEST_F(SettingsFiles, EmptySayFunctionOperationsLeaveNoStep) {
  const struct {
    DWORD kind;
    DWORD param;
    bool kept;
  } cases[] = {{1, 32, false}, {2, 32, false}, {1, 31, true}, {3, 32, true}};
  for (const auto& step : cases) {
    SCOPED_TRACE(step.kind * 100 + step.param);
    restart();
    FileBytes file;
    file.magic().section(45).section(38).section(26).field(1510, 10);
    file.section(25).field(1509, step.kind).field(1513, step.param).end();
    file.end().end().end();
    ASSERT_EQ(read_controls(file), UCP_READ);
    Action* action = reader_settings->user_action_table[10];
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->first_operation() != nullptr, step.kept);
  }
}

TEST_F(SettingsFiles, MisplacedSectionIsSkippedWithADumpLine) {
  settings_folders.maintenance = 1;
  FileBytes file;
  file.magic().section(45).section(13).text(1198, u"Lost").field(1166, 1, 1).end();
  file.field(1264, 5).end();
  ASSERT_EQ(read_controls(file), UCP_READ);
  EXPECT_EQ(reader_settings->global.caps_type, sayro::global_settings_defaults.caps_type);
  EXPECT_EQ(reader_settings->global.system_language, 5u);
  std::string dump = dump_text("Settings/controls.txt");
  const char* opening =
      "File: controls.ucp\r\n0045 UCP\r\n\t0013 VOICE\r\n\t\t**ERROR** Section Skipped!\r\n";
  EXPECT_EQ(dump.rfind(opening, 0), 0u) << dump;
  EXPECT_NE(dump.find("1264"), std::string::npos);
}

// Switches the settings tables' field indexes off while it lives: the fields are found by walking
// the tables, as before the indexes.
struct WalkingTheTables {
  WalkingTheTables() { field_row_indexes_in_use = false; }
  ~WalkingTheTables() { field_row_indexes_in_use = true; }
};

Bytes installed_default_file(const std::string& name) {
  std::ifstream in(std::filesystem::path(PHONE_BIN_DIR) / "install_data/Defaults" / name,
                   std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The installed default settings read through the field indexes as by walking the tables: the
// dump names the row (its key) and the value of every field read, in file order.
TEST_F(SettingsFiles, TheInstalledDefaultsReadTheSameThroughTheFieldIndexesAsByWalking) {
  settings_folders.maintenance = 1;
  struct Installed {
    const char* name;
    const WCHAR* file;
    WORD section;
    const char* dump;
  };
  const Installed files[] = {
      {"system.ucp", u"system.ucp", SECTION_SYSTEM_UCP, "Defaults/system.txt"},
      {"menu.ucp", u"menu.ucp", SECTION_MENU_UCP, "Defaults/menu.txt"},
  };
  for (const Installed& file : files) {
    SCOPED_TRACE(file.name);
    Bytes bytes = installed_default_file(file.name);
    ASSERT_FALSE(bytes.empty());
    write_bytes(std::string("Defaults/") + file.name, bytes);
    restart();
    ASSERT_EQ(read_ucp_file(file.file, u"\\Defaults", file.section), UCP_READ);
    std::string indexed = dump_text(file.dump);
    GlobalSettings indexed_global = reader_settings->global;
    restart();
    {
      WalkingTheTables walking;
      ASSERT_EQ(read_ucp_file(file.file, u"\\Defaults", file.section), UCP_READ);
    }
    EXPECT_EQ(indexed, dump_text(file.dump));
    EXPECT_EQ(memcmp(&indexed_global, &reader_settings->global, sizeof indexed_global), 0);
  }
  // The system file holds hundreds of fields, each dumped on a line of its own.
  std::string system_dump = dump_text("Defaults/system.txt");
  EXPECT_GT(std::count(system_dump.begin(), system_dump.end(), '\n'), 500);
}

TEST_F(SettingsFiles, WithoutTheMaintenanceModeNoDumpIsWritten) {
  ASSERT_EQ(read_controls(FileBytes().magic().section(45).end()), UCP_READ);
  EXPECT_FALSE(std::filesystem::exists(linux_path("Settings/controls.txt")));
}

TEST_F(SettingsFiles, CountsNeverExceedTheBlocksRead) {
  const struct {
    const char* name;
    bool count_first;
    DWORD count;
    std::vector<DWORD> block;  // empty: no block field
    DWORD expected;
  } cases[] = {
      {"count says more", true, 8, {1, 2, 3, 4, 5, 6}, 3},
      {"count after the block", false, 8, {1, 2, 3, 4, 5, 6}, 3},
      {"count says less", true, 1, {1, 2, 3, 4, 5, 6}, 3},
      {"no block", true, 8, {}, 0},
  };
  for (const auto& counted : cases) {
    SCOPED_TRACE(counted.name);
    restart();
    FileBytes file;
    file.magic().section(45).section(10);
    auto add = [&](WORD count_id, WORD block_id) {
      if (counted.count_first) file.field(count_id, counted.count);
      if (!counted.block.empty()) file.block(block_id, counted.block);
      if (!counted.count_first) file.field(count_id, counted.count);
    };
    add(1822, 1823);
    file.section(13);
    add(1201, 1199);
    file.end().section(14);
    add(1203, 1204);
    file.end().end().end();
    ASSERT_EQ(read_controls(file), UCP_READ);
    auto* entry = static_cast<SynthUserSettings*>(reader_settings->synth_users_head);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->num_voicelangs, counted.expected * 2);
    EXPECT_EQ(static_cast<SynthVoice*>(entry->voices_head)->len, counted.expected * 2);
    EXPECT_EQ(static_cast<LangAdjust*>(entry->adjusts_head)->num_lang_adjust, counted.expected);
  }
}

TEST_F(SettingsFiles, FailedWriteKeepsTheFlagAndTheOldFile) {
  const struct {
    const char* name;
    void (*arm)();
  } failures[] = {
      {"cannot create", [] { host::fail_next_file_operation(ERROR_ACCESS_DENIED); }},
      {"short write", [] { host::shorten_next_file_write(10); }},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    reader_settings->global.caps_type = 0;
    write_controls();
    Bytes old = read_bytes("Settings/controls.ucp");
    reader_settings->global.caps_type = 1;
    failure.arm();
    write_controls();
    host::clear_file_hooks();
    EXPECT_EQ(controls_changed, 1);
    EXPECT_EQ(read_bytes("Settings/controls.ucp"), old);
    // The next save writes.
    write_controls_ucp(reader_settings);
    EXPECT_EQ(controls_changed, 0);
    restart();
    ASSERT_EQ(read_ucp_file(u"controls.ucp", u"\\Settings", SECTION_UCP), UCP_READ);
    EXPECT_EQ(reader_settings->global.caps_type, 1);
  }
}

TEST_F(SettingsFiles, ControlsAreWrittenOnlyWhenAllowed) {
  const struct {
    const char* name;
    int settings_given;
    int changed;
    int closed;
    bool written;
  } cases[] = {{"changed", 1, 1, 0, true},
               {"no settings folder", 0, 1, 0, false},
               {"unchanged", 1, 0, 0, false},
               {"saving closed", 1, 1, 1, false}};
  for (const auto& save : cases) {
    SCOPED_TRACE(save.name);
    std::filesystem::remove(linux_path("Settings/controls.ucp"));
    settings_folders.settings_given = save.settings_given;
    controls_changed = save.changed;
    saving_closed = save.closed;
    write_controls_ucp(reader_settings);
    EXPECT_EQ(std::filesystem::exists(linux_path("Settings/controls.ucp")), save.written);
    EXPECT_EQ(controls_changed, 0);
  }
}

TEST_F(SettingsFiles, SystemFileIsSavedOnlyWithADefaultsFolderAndOpenSaving) {
  const struct {
    int defaults_given;
    int closed;
    bool written;
  } cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}};
  for (const auto& save : cases) {
    SCOPED_TRACE(save.defaults_given * 10 + save.closed);
    std::filesystem::remove(linux_path("Defaults/system.ucp"));
    settings_folders.defaults_given = save.defaults_given;
    saving_closed = save.closed;
    save_system_ucp(reader_settings);
    EXPECT_EQ(std::filesystem::exists(linux_path("Defaults/system.ucp")), save.written);
  }
}

TEST_F(SettingsFiles, ReadOnlyFilesAreReadAndReplaced) {
  reader_settings->colour_schemes[4].contrast = 77;
  write_system_ucp(u"system.ucp", reader_settings);
  ASSERT_TRUE(SetFileAttributesW(u"\\Defaults\\system.ucp", FILE_ATTRIBUTE_READONLY));
  restart();
  ASSERT_EQ(read_ucp_file(u"system.ucp", u"\\Defaults", SECTION_SYSTEM_UCP), UCP_READ);
  EXPECT_EQ(reader_settings->colour_schemes[4].contrast, 77);

  reader_settings->colour_schemes[4].contrast = 78;
  write_system_ucp(u"system.ucp", reader_settings);
  restart();
  ASSERT_EQ(read_ucp_file(u"system.ucp", u"\\Defaults", SECTION_SYSTEM_UCP), UCP_READ);
  EXPECT_EQ(reader_settings->colour_schemes[4].contrast, 78);
}

TEST_F(SettingsFiles, LegacyFieldsLandInTheBuiltInDefaults) {
  reader_settings->default_synth_user = new SynthUserSettings(nullptr, nullptr);
  FileBytes file;
  file.magic().section(45);
  file.field(1165, 0x11223344).field(1167, 5, 1).field(1168, 0x0607, 2).field(1169, 0x0809, 2);
  file.field(1170, 10, 1).field(1171, 11, 1).field(1172, 12, 1).field(1173, 13, 1);
  file.field(1174, 14, 1).field(1175, 15, 1).field(1176, 16, 1);
  file.raw(1178, Bytes{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}).raw(1179, Bytes(12, 1));
  file.raw(1180, Bytes(12, 2)).field(1205, 0x55).field(1163, 33).field(1164, 34).end();
  ASSERT_EQ(read_controls(file), UCP_READ);
  const OutputSettings& defaults = sayro::output_settings_defaults;
  EXPECT_EQ(defaults.key_echo, 0x11223344u);
  EXPECT_EQ(defaults.vf_punc, 5);
  EXPECT_EQ(defaults.vf_numbers, 0x0607);
  EXPECT_EQ(defaults.vf_attrs_low_word, 0x0809);
  EXPECT_EQ(defaults.vf_graphics, 10);
  EXPECT_EQ(defaults.xfactor & 0xFF, 11u);
  EXPECT_EQ(defaults.xfactor >> 8, saved_output_defaults.xfactor >> 8);
  EXPECT_EQ(defaults.yfactor & 0xFF, 12u);
  EXPECT_EQ(defaults.mag_type, 13);
  EXPECT_EQ(defaults.lens_type, 14);
  EXPECT_EQ(defaults.split_type, 15);
  EXPECT_EQ(defaults.border_size, 16);
  EXPECT_EQ(defaults.split_rect[5], 6);
  EXPECT_EQ(defaults.window_rect[0], 0x0101);
  EXPECT_EQ(defaults.lens_rect[0], 0x0202);
  EXPECT_EQ(defaults.vf_flags, 0x55u);
  EXPECT_EQ(reader_settings->default_synth_user->record.prompt_language, 33u);
  EXPECT_EQ(reader_settings->default_synth_user->record.screen_language, 34u);
  EXPECT_EQ(old_map_fields_seen, 1);
}

TEST_F(SettingsFiles, LanguageLegacyFieldsDoNotMarkOldMapFields) {
  reader_settings->default_synth_user = new SynthUserSettings(nullptr, nullptr);
  ASSERT_EQ(read_controls(FileBytes().magic().section(45).field(1163, 9).end()), UCP_READ);
  EXPECT_EQ(reader_settings->default_synth_user->record.prompt_language, 9u);
  EXPECT_EQ(old_map_fields_seen, 0);
}

TEST_F(SettingsFiles, OldAttributeFieldsFillTheTextFilter) {
  const struct {
    WORD id;
    DWORD word;
    BYTE weight, underline, strikethrough, italics;
  } cases[] = {
      {1620, 16, 2, 1, 1, 1},     {1620, 8, 3, 1, 1, 1},       {1620, 2 | 32, 1, 2, 1, 1},
      {1620, 32, 1, 3, 1, 1},     {1620, 4 | 1, 1, 1, 2, 2},   {1621, 0, 255, 255, 255, 255},
      {1621, 8, 0, 255, 255, 255}, {1621, 32 | 4 | 1, 255, 0, 0, 0},
  };
  for (const auto& attribute : cases) {
    SCOPED_TRACE(attribute.id * 1000 + attribute.word);
    restart();
    FileBytes file;
    file.magic().section(45).section(38).section(26).field(1510, 10).section(25).field(1509, 15);
    file.field(attribute.id, attribute.word).end().end().end().end();
    ASSERT_EQ(read_controls(file), UCP_READ);
    ASSERT_NE(reader_settings->user_action_table[10], nullptr);
    Operation* op = reader_settings->user_action_table[10]->first_operation();
    ASSERT_NE(op, nullptr);
    Operation fresh(nullptr, nullptr);
    auto expect = [&](BYTE value, BYTE actual, BYTE untouched) {
      EXPECT_EQ(actual, value == 0 ? untouched : value);
    };
    expect(attribute.weight, op->attr.weight, fresh.attr.weight);
    expect(attribute.underline, op->attr.underline, fresh.attr.underline);
    expect(attribute.strikethrough, op->attr.strikethrough, fresh.attr.strikethrough);
    expect(attribute.italics, op->attr.italics, fresh.attr.italics);
  }
}

TEST_F(SettingsFiles, ZeroDelimiterBytesTakeTheBuiltInOnes) {
  ASSERT_EQ(read_controls(FileBytes().magic().section(45).field(1678, 0, 1).field(1679, 5, 1)
                              .field(1814, 0, 1).end()),
            UCP_READ);
  const GlobalSettings& global = reader_settings->global;
  EXPECT_EQ(global.delim_show, sayro::global_settings_defaults.delim_show);
  EXPECT_NE(global.delim_show, 0);
  EXPECT_EQ(global.delim_show_2, 5);
  EXPECT_EQ(global.delim_show_8, 0);  // 1814 is not one of the seven
}

TEST_F(SettingsFiles, MenuFileBuildsTheMenuTree) {
  FileBytes file;
  file.magic().section(59).section(58).field(2747, 1).field(2748, 7);
  file.section(58).field(2748, 8).section(58).field(2748, 9).end().end();
  file.section(58).field(2748, 10).end();
  file.end().end();
  write_bytes("Defaults/menu.ucp", file.bytes);
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_EQ(read_ucp_file(u"menu.ucp", u"\\Defaults", SECTION_MENU_UCP), UCP_READ);
    SimpleGuiItem* root = reader_settings->settings_menu_root;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->record.simplegui_flags, 1u);
    EXPECT_EQ(root->record.simplegui_function, 7u);
    auto* first = static_cast<SimpleGuiItem*>(root->first_child);
    auto* second = static_cast<SimpleGuiItem*>(root->last_child);
    ASSERT_NE(first, second);
    EXPECT_EQ(first->record.simplegui_function, 8u);
    EXPECT_EQ(static_cast<SimpleGuiItem*>(first->first_child)->record.simplegui_function, 9u);
    EXPECT_EQ(second->record.simplegui_function, 10u);
    EXPECT_EQ(second->text, nullptr);
  }
}

// Sections past the tenth level open but never close: an action opened that deep stays open
// until the action table drops it.
TEST_F(SettingsFiles, ActionDroppedByTheTableIsNoLongerOpen) {
  FileBytes file;
  file.magic().section(45).section(38);
  for (int level = 3; level <= 10; ++level) file.section(10);
  file.section(26).field(1510, 900).section(25).field(1509, 5).end().end();
  for (int level = 3; level <= 10; ++level) file.end();
  file.end();                                          // the actions: id 900 is dropped
  file.section(25).field(1509, 6).end().end();         // no action is open any more
  ASSERT_EQ(read_controls(file), UCP_READ);
  EXPECT_EQ(count_entries(reader_settings->user_actions_head), 0);
  EXPECT_EQ(count_entries(reader_settings->synth_users_head), 8);
}

TEST_F(SettingsFiles, ReadingTheControlsFileReplacesTheUserEntriesWholesale) {
  fill_user_settings(reader_settings);
  reader_settings->default_synth_user = new SynthUserSettings(nullptr, nullptr);
  reader_settings->current_synth_user =
      static_cast<SynthUserSettings*>(reader_settings->synth_users_head);
  ASSERT_EQ(read_controls(FileBytes().magic().section(45).end()), UCP_READ);
  EXPECT_EQ(describe_user_entries(reader_settings), "");
  EXPECT_EQ(count_entries(reader_settings->user_actions_head), 0);
  EXPECT_EQ(reader_settings->user_action_table[100], nullptr);
  EXPECT_EQ(reader_settings->current_synth_user, reader_settings->default_synth_user);
}

}  // namespace
