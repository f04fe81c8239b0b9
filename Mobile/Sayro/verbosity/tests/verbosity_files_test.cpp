// Verbosity scheme files: a scheme written and read back, the two folders and the fallbacks
// of loading, old files, the template state, the writes that fail, and damaged files.
#include <gtest/gtest.h>

#include <string.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "area.h"
#include "heap_strings.h"
#include "host/file_hooks.h"
#include "patterns.h"
#include "qvl_pro_s.h"
#include "reader_pools.h"
#include "reader_settings.h"
#include "settings_files.h"
#include "settings_schema.h"
#include "testing/device_root_fixture.h"
#include "verbosity_files.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A scheme file put together item by item.
struct SchemeBytes {
  SchemeBytes& magic(const char* text = "VRB!") {
    bytes.insert(bytes.end(), text, text + strlen(text));
    return *this;
  }
  SchemeBytes& section(WORD id) { return word(id); }
  SchemeBytes& end() { return word(0); }
  SchemeBytes& field(WORD id, DWORD value, BYTE size) {
    word(id);
    bytes.push_back(size);
    for (BYTE index = 0; index < size; ++index) bytes.push_back((value >> (8 * index)) & 0xFF);
    return *this;
  }
  SchemeBytes& text(WORD id, const std::u16string& value) {
    word(id);
    bytes.push_back(stored_wide_string);
    word(static_cast<WORD>(value.size() * 2));
    for (char16_t c : value) word(c);
    return *this;
  }
  // A state section: its code, len and order, and one item section per given opt.
  SchemeBytes& state(WORD code, DWORD len, BYTE order, const std::vector<BYTE>& opts) {
    section(SECTION_STATE_VERB).field(1829, len, 4).field(1824, code, 2).field(1825, order, 1);
    for (BYTE opt : opts) section(SECTION_VAL_VERB).field(1830, opt, 1).end();
    return end();
  }
  SchemeBytes& word(WORD value) {
    bytes.push_back(value & 0xFF);
    bytes.push_back(value >> 8);
    return *this;
  }
  Bytes bytes;
};

std::string narrow(const WCHAR* text) {
  if (text == nullptr) return "(null)";
  std::string result;
  for (; *text != 0; ++text) result += static_cast<char>(*text);
  return result;
}

// The states of an entry as "code/order/len" words.
std::string states_of(const AreaVerbosity& entry) {
  std::string text;
  for (const StateVerb* state = entry.first_state(); state; state = state->next_state())
    text += (text.empty() ? "" : " ") + std::to_string(state->state) + "/" +
            std::to_string(state->order) + "/" + std::to_string(state->len);
  return text;
}

// A state of the defaults of speech entry `entry` with at least `items` items.
const StateVerb* default_state_with_items(int entry, DWORD items) {
  for (const StateVerb* state = verbosity_defaults[0][entry].states.first_state(); state;
       state = state->next_state())
    if (state->len >= items) return state;
  return nullptr;
}

class VerbosityFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pool_startup();
    init_area_type_filters();
    setup_settings_tables();
    build_default_verbosity();
  }
  static void TearDownTestSuite() { free_default_state_lists(); }

  void SetUp() override {
    CreateDirectoryW(u"\\Settings", nullptr);
    CreateDirectoryW(u"\\Defaults", nullptr);
    settings_folders = {u"\\Settings", u"\\Defaults", 1, 1, 0};
    saving_closed = 0;
    reader_settings = new ReaderSettings;
    reader_settings->global.system_language = 44;
  }
  void TearDown() override {
    host::clear_file_hooks();
    delete reader_settings;
    reader_settings = nullptr;
    settings_folders = {nullptr, nullptr, 0, 0, 0};
  }

  std::filesystem::path linux_path(const std::string& name) const { return root_.path() / name; }
  void write_bytes(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(linux_path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  Bytes read_bytes(const std::string& name) const {
    std::ifstream in(linux_path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(linux_path(name)); }

  // The flags word stored right after the magic and the section id.
  DWORD stored_flags(const std::string& name) const {
    Bytes bytes = read_bytes(name);
    if (bytes.size() < 13) return 0;
    DWORD value = 0;
    memcpy(&value, &bytes[9], 4);
    return value;
  }

  VerbosityScheme* speech(DWORD index) { return &reader_settings->speech_schemes[index]; }

  host::testing::TemporaryDeviceRoot root_{"verbosity_files"};
};

TEST_F(VerbosityFiles, FileNamesCarryKindLanguageOutputAndNumber) {
  const struct {
    DWORD index;
    WORD section;
    DWORD language;
    const char* name;
  } cases[] = {{0, SECTION_VERBOSITY, 44, "\\D\\SYS00044.VS001"},
               {3, SECTION_BRAILLE_VERBOSITY, 10020, "\\D\\SYS10020.VB004"},
               {4, SECTION_VERBOSITY, 1, "\\D\\USR00001.VS001"},
               {103, SECTION_BRAILLE_VERBOSITY, 972, "\\D\\USR00972.VB100"}};
  for (const auto& c : cases) {
    WCHAR* path = verbosity_file_path(u"\\D", c.index, c.section, c.language);
    EXPECT_EQ(narrow(path), c.name);
    DeleteString(&path);
  }
}

TEST_F(VerbosityFiles, UserSchemeWrittenAndReadBackIsTheSame) {
  VerbosityScheme* scheme = speech(4);
  merge_scheme_defaults(scheme);
  SetString(&scheme->name, u"Mine");
  AreaVerbosity& entry = scheme->entries[2];
  entry.enable = 0;
  entry.on_exit = 1;
  SetString(&entry.user, u"box !PAUSE!");
  StateVerb* state = entry.first_state();
  ASSERT_NE(state, nullptr);
  state->order = 3;
  if (state->len > 0) {
    state->items[0].opt = 2;
    SetString(&state->items[0].user, u"ticked");
  }
  scheme->flags |= SCHEME_CHANGED;

  WriteVerbosityFile(4, SECTION_VERBOSITY);
  ASSERT_TRUE(exists("Settings/USR00044.VS001"));
  EXPECT_FALSE(exists("Settings/USR00044.VB001"));
  EXPECT_EQ(scheme->flags & SCHEME_FILE_FLAGS, SCHEME_FROM_USER_FOLDER);
  EXPECT_EQ(stored_flags("Settings/USR00044.VS001") & SCHEME_FILE_FLAGS, SCHEME_FROM_USER_FOLDER);

  ReaderSettings* written = reader_settings;
  reader_settings = new ReaderSettings;
  reader_settings->global.system_language = 44;
  EXPECT_EQ(load_scheme(4, 0, 44), 1);
  VerbosityScheme* loaded = speech(4);
  EXPECT_EQ(narrow(loaded->name), "Mine");
  EXPECT_EQ(narrow(loaded->entries[2].user), "box !PAUSE!");
  EXPECT_EQ(loaded->entries[2].enable, 0);
  EXPECT_EQ(loaded->flags & SCHEME_FILE_FLAGS, SCHEME_FROM_USER_FOLDER);
  EXPECT_TRUE(same_scheme(loaded, &written->speech_schemes[4]));
  delete written;
}

TEST_F(VerbosityFiles, BrailleSchemeGoesToItsOwnFileAndSection) {
  VerbosityScheme* scheme = &reader_settings->braille_schemes[1];
  merge_scheme_defaults(scheme);
  scheme->entries[0].enable = 7;
  scheme->flags |= SCHEME_CHANGED;
  WriteVerbosityFile(1, SECTION_BRAILLE_VERBOSITY);
  ASSERT_TRUE(exists("Settings/SYS00044.VB002"));
  // A speech read of the Braille file takes nothing from it.
  VerbosityScheme* other = speech(1);
  EXPECT_EQ(ReadVerbosityFile(u"\\Settings\\SYS00044.VB002", other, SECTION_VERBOSITY), 1);
  EXPECT_NE(other->entries[0].enable, 7);
  EXPECT_EQ(other->entries[0].first_state(), nullptr);
  EXPECT_EQ(load_scheme(1, 1, 44), 1);
  EXPECT_EQ(reader_settings->braille_schemes[1].entries[0].enable, 7);
}

TEST_F(VerbosityFiles, OnlyChangedNamedSchemesAreWrittenAndOnlyWithASettingsFolder) {
  speech(0)->flags = SCHEME_SYSTEM;  // unchanged
  WriteVerbosityFile(0, SECTION_VERBOSITY);
  speech(5)->flags = SCHEME_CHANGED;  // an empty user slot
  WriteVerbosityFile(5, SECTION_VERBOSITY);
  settings_folders.settings_given = 0;
  speech(1)->flags = SCHEME_CHANGED;
  WriteVerbosityFile(1, SECTION_VERBOSITY);
  EXPECT_FALSE(exists("Settings/SYS00044.VS001"));
  EXPECT_FALSE(exists("Settings/USR00044.VS002"));
  EXPECT_FALSE(exists("Settings/SYS00044.VS002"));
  EXPECT_EQ(speech(1)->flags, SCHEME_CHANGED);
  // Once saving is closed nothing is written either.
  settings_folders.settings_given = 1;
  saving_closed = 1;
  save_verbosity_schemes();
  EXPECT_FALSE(exists("Settings/SYS00044.VS002"));
  saving_closed = 0;
  save_verbosity_schemes();
  EXPECT_TRUE(exists("Settings/SYS00044.VS002"));
}

TEST_F(VerbosityFiles, FailedWriteKeepsTheChangedBitForTheNextSave) {
  const struct {
    const char* name;
    void (*arm)();
  } failures[] = {
      {"cannot create", [] { host::fail_next_file_operation(ERROR_ACCESS_DENIED); }},
      {"short write", [] { host::shorten_next_file_write(10); }},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    speech(2)->flags = SCHEME_SYSTEM | SCHEME_CHANGED;
    failure.arm();
    WriteVerbosityFile(2, SECTION_VERBOSITY);
    host::clear_file_hooks();
    EXPECT_EQ(speech(2)->flags, SCHEME_SYSTEM | SCHEME_CHANGED);
    EXPECT_FALSE(exists("Settings/SYS00044.VS003"));
    WriteVerbosityFile(2, SECTION_VERBOSITY);
    EXPECT_EQ(speech(2)->flags, SCHEME_SYSTEM | SCHEME_FROM_USER_FOLDER);
    EXPECT_TRUE(exists("Settings/SYS00044.VS003"));
    std::filesystem::remove(linux_path("Settings/SYS00044.VS003"));
  }
}

TEST_F(VerbosityFiles, UserSlotWithoutFileStaysEmpty) {
  SetString(&speech(7)->name, u"Old");
  EXPECT_EQ(load_scheme(7, 0, 44), 0);
  EXPECT_EQ(speech(7)->name, nullptr);
  EXPECT_EQ(speech(7)->flags, 0u);
  for (const AreaVerbosity& entry : speech(7)->entries) EXPECT_EQ(entry.first_state(), nullptr);
}

// Loading every scheme looks the settings folder over once: the files it holds are read
// whatever the letter case of their names, the user slots without a file stay empty, and a
// settings folder that is missing leaves the system schemes to the defaults folder.
TEST_F(VerbosityFiles, LoadingEverySchemeReadsEachFileTheSettingsFolderHolds) {
  auto named = [](const std::u16string& name) {
    SchemeBytes file;
    file.magic().section(SECTION_VERBOSITY).field(1859, 0, 4).text(1860, name);
    file.section(SECTION_AREA_VERBOSITY).field(1838, 7, 1).end().end();
    return file.bytes;
  };
  auto braille = [] {
    SchemeBytes file;
    file.magic().section(SECTION_BRAILLE_VERBOSITY).field(1859, 0, 4).text(1860, u"Dots");
    file.end();
    return file.bytes;
  };
  SchemeBytes system;
  system.magic().section(SECTION_VERBOSITY).section(SECTION_AREA_VERBOSITY).field(1838, 9, 1);
  system.end().end();
  write_bytes("Defaults/SYS00044.VS002", system.bytes);
  write_bytes("Settings/usr00044.vs003", named(u"Lower"));
  write_bytes("Settings/USR00044.VS100", named(u"Last"));
  write_bytes("Settings/USR00044.VB001", braille());
  write_bytes("Settings/USR00001.VS004", named(u"Other language"));
  write_bytes("Settings/notes.VS001", named(u"Not a scheme"));

  load_verbosity_schemes();
  EXPECT_EQ(narrow(speech(6)->name), "Lower");
  EXPECT_EQ(speech(6)->entries[0].enable, 7);
  EXPECT_EQ(speech(6)->flags & SCHEME_FILE_FLAGS, SCHEME_FROM_USER_FOLDER);
  EXPECT_EQ(narrow(speech(103)->name), "Last");
  EXPECT_EQ(narrow(reader_settings->braille_schemes[4].name), "Dots");
  EXPECT_EQ(speech(1)->entries[0].enable, 9);
  EXPECT_EQ(speech(1)->flags & SCHEME_CHANGED, 0u);
  int named_slots = 0;
  for (DWORD index = SYSTEM_SCHEMES; index < SCHEMES_PER_OUTPUT; ++index) {
    named_slots += speech(index)->name != nullptr;
    named_slots += reader_settings->braille_schemes[index].name != nullptr;
  }
  EXPECT_EQ(named_slots, 3);

  for (const char* name : {"usr00044.vs003", "USR00044.VS100", "USR00044.VB001", "USR00001.VS004",
                           "notes.VS001"})
    std::filesystem::remove(linux_path(std::string("Settings/") + name));
  for (const WCHAR* folder : {u"\\Settings", u"\\Nowhere"}) {
    SCOPED_TRACE(narrow(folder));
    settings_folders.settings = folder;
    load_verbosity_schemes();
    EXPECT_EQ(speech(6)->name, nullptr);
    EXPECT_EQ(reader_settings->braille_schemes[4].name, nullptr);
    EXPECT_EQ(speech(1)->entries[0].enable, 9);
    EXPECT_NE(speech(0)->flags & SCHEME_CHANGED, 0u);
  }
}

TEST_F(VerbosityFiles, SettingsFolderFileIsReadOnTopOfTheDefaultsFolders) {
  const StateVerb* model = default_state_with_items(0, 1);
  ASSERT_NE(model, nullptr);
  WORD code = model->state;
  SchemeBytes defaults;
  defaults.magic().section(SECTION_VERBOSITY).field(1859, 1, 4);
  defaults.section(SECTION_AREA_VERBOSITY).field(1838, 1, 1).field(1827, 1, 1);
  defaults.state(code, 1, 1, {2}).end().end();
  write_bytes("Defaults/SYS00044.VS001", defaults.bytes);
  SchemeBytes settings;
  settings.magic().section(SECTION_VERBOSITY).field(1859, 1, 4);
  settings.section(SECTION_AREA_VERBOSITY).field(1838, 0, 1);
  settings.state(code, 1, 2, {0}).end().end();
  write_bytes("Settings/SYS00044.VS001", settings.bytes);

  EXPECT_EQ(load_scheme(0, 0, 44), 1);
  const AreaVerbosity& entry = speech(0)->entries[0];
  EXPECT_EQ(entry.enable, 0);  // the settings folder's
  EXPECT_EQ(entry.order, 1);   // the defaults folder's, not overridden
  const StateVerb* state = find_state_verb(&entry, code);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->order, 2);
  EXPECT_EQ(state->items[0].opt, 0);
  int count = 0;
  for (const StateVerb* s = entry.first_state(); s; s = s->next_state()) count += s->state == code;
  EXPECT_EQ(count, 1);
  EXPECT_EQ(speech(0)->flags & SCHEME_FILE_FLAGS,
            SCHEME_FROM_DEFAULTS_FOLDER | SCHEME_FROM_USER_FOLDER);

  // Written again: bit 30 stays, bit 29 is set, in the scheme and in the file.
  std::filesystem::remove(linux_path("Settings/SYS00044.VS001"));
  EXPECT_EQ(load_scheme(0, 0, 44), 1);
  EXPECT_EQ(speech(0)->flags & SCHEME_FILE_FLAGS, SCHEME_FROM_DEFAULTS_FOLDER);
  speech(0)->flags |= SCHEME_CHANGED;
  WriteVerbosityFile(0, SECTION_VERBOSITY);
  EXPECT_EQ(speech(0)->flags & SCHEME_FILE_FLAGS,
            SCHEME_FROM_DEFAULTS_FOLDER | SCHEME_FROM_USER_FOLDER);
  EXPECT_EQ(stored_flags("Settings/SYS00044.VS001") & SCHEME_FILE_FLAGS,
            SCHEME_FROM_DEFAULTS_FOLDER | SCHEME_FROM_USER_FOLDER);
}

TEST_F(VerbosityFiles, SystemSchemeFallsBackToLanguage44AndThenToTheDefaults) {
  SchemeBytes file;
  file.magic().section(SECTION_VERBOSITY).section(SECTION_AREA_VERBOSITY).field(1838, 9, 1);
  file.end().end();
  write_bytes("Defaults/SYS00044.VS002", file.bytes);
  EXPECT_EQ(load_scheme(1, 0, 1), 1);
  EXPECT_EQ(speech(1)->entries[0].enable, 9);
  EXPECT_EQ(speech(1)->flags & SCHEME_CHANGED, 0u);

  // No file in either language: the built-in defaults, marked changed.
  EXPECT_EQ(load_scheme(2, 0, 1), 0);
  EXPECT_NE(speech(2)->flags & SCHEME_CHANGED, 0u);
  EXPECT_EQ(states_of(speech(2)->entries[0]), states_of(verbosity_defaults[0][0].states));
  save_verbosity_schemes();
  EXPECT_TRUE(exists("Settings/SYS00044.VS003"));
}

TEST_F(VerbosityFiles, SameStateTwiceKeepsTheSecondBuiltOnTheFirst) {
  const StateVerb* model = default_state_with_items(0, 2);
  ASSERT_NE(model, nullptr);
  SchemeBytes file;
  file.magic().section(SECTION_VERBOSITY).section(SECTION_AREA_VERBOSITY);
  file.section(SECTION_STATE_VERB).field(1829, 2, 4).field(1824, model->state, 2);
  file.field(2021, 1, 1);
  file.section(SECTION_VAL_VERB).field(1830, 2, 1).text(1875, u"first").end();
  file.section(SECTION_VAL_VERB).field(1830, 2, 1).text(1875, u"second").end();
  file.end();
  // The second names only its code and order and changes its first item's choice.
  file.section(SECTION_STATE_VERB).field(1824, model->state, 2).field(1825, 3, 1);
  file.section(SECTION_VAL_VERB).field(1830, 0, 1).end();
  file.end().end().end();
  write_bytes("Settings/test.VS", file.bytes);
  VerbosityScheme* scheme = speech(0);
  ASSERT_EQ(ReadVerbosityFile(u"\\Settings\\test.VS", scheme, SECTION_VERBOSITY), 1);
  const AreaVerbosity& entry = scheme->entries[0];
  ASSERT_EQ(states_of(entry), std::to_string(model->state) + "/3/" + std::to_string(model->len));
  const StateVerb* state = entry.first_state();
  EXPECT_EQ(state->flags, 1);
  EXPECT_EQ(state->items[0].opt, 0);
  EXPECT_EQ(narrow(state->items[0].user), "first");
  // The template gave only the items that the second state's sections selected.
  EXPECT_EQ(state->items[1].opt, 1);
  EXPECT_EQ(state->items[1].user, nullptr);
}

TEST_F(VerbosityFiles, OldUserTextIdsGiveTheSameSchemeAsMarkup) {
  const StateVerb* model = default_state_with_items(0, 1);
  ASSERT_NE(model, nullptr);
  const std::u16string private_form = u"a\xE000z";
  WCHAR* markup = qvlpro_ExpandPromptW(private_form.c_str());
  ASSERT_NE(markup, nullptr);
  std::u16string expanded = markup;
  qvlpro_DeleteStringW(markup);
  ASSERT_NE(expanded, private_form);

  auto build = [&](WORD entry_id, WORD item_id, const std::u16string& text) {
    SchemeBytes file;
    file.magic().section(SECTION_VERBOSITY).section(SECTION_AREA_VERBOSITY).text(entry_id, text);
    file.section(SECTION_STATE_VERB).field(1829, 1, 4).field(1824, model->state, 2);
    file.section(SECTION_VAL_VERB).field(1830, 2, 1).text(item_id, text).end();
    file.end().end().end();
    return file.bytes;
  };
  write_bytes("Settings/old.VS", build(FIELD_OLD_ENTRY_USER, FIELD_OLD_ITEM_USER, private_form));
  write_bytes("Settings/new.VS", build(1874, 1875, expanded));
  ReadVerbosityFile(u"\\Settings\\old.VS", speech(0), SECTION_VERBOSITY);
  ReadVerbosityFile(u"\\Settings\\new.VS", speech(1), SECTION_VERBOSITY);
  EXPECT_EQ(narrow(speech(0)->entries[0].user), narrow(expanded.c_str()));
  EXPECT_EQ(narrow(speech(0)->entries[0].first_state()->items[0].user), narrow(expanded.c_str()));
  EXPECT_TRUE(same_scheme(speech(0), speech(1)));
}

// Damaged and odd files: each read ends cleanly with the result and the scheme given.
TEST_F(VerbosityFiles, DamagedFilesGiveTheirResultAndAConsistentScheme) {
  const StateVerb* model = default_state_with_items(0, 1);
  ASSERT_NE(model, nullptr);
  std::string known = std::to_string(model->state) + "/0/" + std::to_string(model->len);
  auto head = [] { return SchemeBytes().magic().section(SECTION_VERBOSITY); };
  SchemeBytes cut = head().section(SECTION_AREA_VERBOSITY);
  cut.section(SECTION_STATE_VERB).field(1829, 1, 4).field(1824, model->state, 2);
  cut.section(SECTION_VAL_VERB).field(1830, 2, 1);
  SchemeBytes huge = head().section(SECTION_AREA_VERBOSITY);
  huge.section(SECTION_STATE_VERB).field(1829, 0xFFFFFFFF, 4).field(1824, model->state, 2);
  huge.section(SECTION_VAL_VERB).field(1830, 2, 1).end().end().end().end();
  SchemeBytes unknown = head().section(SECTION_AREA_VERBOSITY).state(4000, 0, 1, {}).end().end();
  SchemeBytes misplaced = head().section(SECTION_AREA_VERBOSITY);
  misplaced.section(SECTION_VAL_VERB).field(1830, 2, 1).end();
  misplaced.section(SECTION_VERBOSITY).field(1838, 5, 1).end();
  misplaced.section(SECTION_AREA_VERBOSITY).end().field(1838, 6, 1).end().end();
  SchemeBytes deep = head().section(SECTION_AREA_VERBOSITY);
  for (int level = 0; level < 12; ++level) deep.section(SECTION_STATE_VERB);
  for (int level = 0; level < 12; ++level) deep.end();
  deep.field(1838, 4, 1).end().end();
  SchemeBytes bad_index = head().section(SECTION_AREA_VERBOSITY).field(1826, 5000, 4);
  bad_index.state(model->state, 0, 0, {}).end().end();
  SchemeBytes many = head();
  for (int entry = 0; entry < VERBOSITY_ENTRIES + 1; ++entry)
    many.section(SECTION_AREA_VERBOSITY).field(1838, entry == VERBOSITY_ENTRIES ? 9 : 3, 1).end();
  many.end();
  SchemeBytes wrong_size = head().section(SECTION_AREA_VERBOSITY).field(1838, 0x0505, 2);
  wrong_size.end().end();

  const struct {
    const char* name;
    Bytes bytes;
    int result;
    BYTE enable0;        // entry 0's enable after the read
    const char* states;  // entry 0's states; null: the known state's line
  } cases[] = {
      {"empty", {}, 0, 0xEE, ""},
      {"wrong magic", SchemeBytes().magic("UCP!").section(SECTION_VERBOSITY).bytes, 0, 0xEE, ""},
      {"magic only", SchemeBytes().magic().bytes, 1, 0xEE, ""},
      {"cut inside an item", cut.bytes, 1, 0xEE, nullptr},
      {"len beyond any state", huge.bytes, 1, 0xEE, nullptr},
      {"state the defaults do not know", unknown.bytes, 1, 0xEE, ""},
      {"misplaced sections", misplaced.bytes, 1, 6, ""},
      {"a state inside a state", deep.bytes, 1, 4, ""},
      {"stored index out of range", bad_index.bytes, 1, 0xEE, nullptr},
      {"more than 65 entries", many.bytes, 1, 3, ""},
      {"value of the wrong size", wrong_size.bytes, 1, 0xEE, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VerbosityScheme* scheme = speech(0);
    free_scheme(scheme);
    init_scheme_entries(scheme->entries, 0);
    scheme->entries[0].enable = 0xEE;
    write_bytes("Settings/damaged.VS", c.bytes);
    EXPECT_EQ(ReadVerbosityFile(u"\\Settings\\damaged.VS", scheme, SECTION_VERBOSITY), c.result);
    EXPECT_EQ(scheme->entries[0].enable, c.enable0);
    EXPECT_EQ(states_of(scheme->entries[0]), c.states ? c.states : known);
    EXPECT_EQ(scheme->entries[0].index, 0u);
    EXPECT_EQ(scheme->entries[VERBOSITY_ENTRIES - 1].enable,
              strcmp(c.name, "more than 65 entries") == 0 ? 3 : 
              verbosity_defaults[0][VERBOSITY_ENTRIES - 1].enable);
  }
}

}  // namespace
