// The registry file: a save and load round trip of every type and awkward names, the text
// it is written as, damaged files, the last good copy they are restored from, saves that cannot
// lose the old file, and seeding.
#include "registry_fixture.h"

#include "host/debug_sink.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

using namespace registry_test;

namespace {

using RegistryStore = StoreTest;

std::u16string widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Everything below a key, read back through the registry calls, paths from the root.
struct KeyRead {
  std::u16string path;
  std::vector<ValueRead> values;
  bool operator==(const KeyRead&) const = default;
};

void read_tree(HKEY key, const std::u16string& path, std::vector<KeyRead>& out) {
  out.push_back({path, values_of(key)});
  for (const auto& name : subkey_names(key)) {
    HKEY subkey = nullptr;
    ASSERT_EQ(RegOpenKeyExW(key, name.c_str(), 0, KEY_READ, &subkey), ERROR_SUCCESS);
    read_tree(subkey, path + u"\\" + name, out);
    RegCloseKey(subkey);
  }
}

std::vector<KeyRead> whole_registry() {
  std::vector<KeyRead> tree;
  read_tree(HKEY_CLASSES_ROOT, u"HKCR", tree);
  read_tree(HKEY_CURRENT_USER, u"HKCU", tree);
  read_tree(HKEY_LOCAL_MACHINE, u"HKLM", tree);
  read_tree(HKEY_USERS, u"HKU", tree);
  return tree;
}

bool registry_is_empty() {
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) {
    if (!subkey_names(root).empty() || !values_of(root).empty()) return false;
  }
  return true;
}

std::vector<BYTE> units_bytes(std::u16string_view units) {
  std::vector<BYTE> bytes;
  for (char16_t unit : units) {
    bytes.push_back(BYTE(unit & 0xFF));
    bytes.push_back(BYTE(unit >> 8));
  }
  return bytes;
}

// A registry with every type, strings and names that need escapes, and values whose bytes
// do not make a well-formed string of their type.
void fill_awkward_registry() {
  HKEY table = create_key(HKEY_LOCAL_MACHINE, u"Software\\Quorvel\\GDI\\Table");
  set_dword(table, u"TL", 0x74);
  set_dword(table, u"DA", 0xC0A2B000);
  RegCloseKey(table);

  HKEY sayro = create_key(HKEY_CURRENT_USER, u"Software\\Quorvel\\Sayro");
  set_string(sayro, nullptr, u"the default");
  set_string(sayro, u"SilenceFile", u"C:\\\"quoted\"\\path\nnext line\ttab\r end");
  set_string(sayro, u"Unicode", u"été 日本語 \U0001F600 Ωμέγα");
  set_string(sayro, u"Controls", std::u16string(u"bell\x07 del\x7F esc\x1B"));
  set_string(sayro, u"Empty", u"");
  set_bytes(sayro, u"LoneSurrogate", REG_SZ, string_bytes(std::u16string(u"a\xD800z\xDC01")));
  set_bytes(sayro, u"Expand", REG_EXPAND_SZ, string_bytes(u"%windir%\\\"x\""));
  set_bytes(sayro, u"Multi", REG_MULTI_SZ,
            string_bytes(std::u16string(u"one\0two \"2\"\0drei\\3\0", 19)));
  set_bytes(sayro, u"EmptyMulti", REG_MULTI_SZ, {0, 0});
  set_bytes(sayro, u"Binary", REG_BINARY, {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF});
  set_bytes(sayro, u"EmptyBinary", REG_BINARY, {});
  set_bytes(sayro, u"None", REG_NONE, {});
  set_bytes(sayro, u"NoneWithData", REG_NONE, {1, 2, 3});
  set_bytes(sayro, u"Unterminated", REG_SZ, units_bytes(u"abc"));
  set_bytes(sayro, u"OddSize", REG_SZ, {'a', 0, 'b'});
  set_bytes(sayro, u"InnerZero", REG_SZ, units_bytes(std::u16string(u"a\0b\0", 4)));
  set_bytes(sayro, u"MultiWithEmpty", REG_MULTI_SZ, units_bytes(std::u16string(u"a\0\0b\0\0", 6)));
  set_bytes(sayro, u"ShortDword", REG_DWORD, {1, 2});
  set_bytes(sayro, u"BigEndian", REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78});
  set_bytes(sayro, u"Custom", 0x12345, {0xAB});
  set_dword(sayro, u"\"quoted\" name", 1);
  set_dword(sayro, u"back\\slash = name", 2);
  set_dword(sayro, u"new\nline", 3);
  set_dword(sayro, u"Ünïcödé ✓", 4);
  set_dword(sayro, u"@", 5);
  RegCloseKey(sayro);

  for (const char16_t* name : {u"\"starts with a quote", u"has ] and [ brackets", u"日本語 \U0001F600",
                               u"tab\there", u"new\nline", u"lone \xDC00 surrogate", u" spaced "}) {
    HKEY key = create_key(HKEY_CURRENT_USER, (std::u16string(u"Awkward\\") + name).c_str());
    set_dword(key, u"n", 1);
    RegCloseKey(key);
  }
  RegCloseKey(create_key(HKEY_CLASSES_ROOT, u"Empty\\Nested\\Keys"));
  HKEY users = create_key(HKEY_USERS, u".Default");
  set_string(users, u"Name", u"x");
  RegCloseKey(users);
  set_dword(HKEY_LOCAL_MACHINE, u"OnTheRoot", 9);
}

TEST_F(RegistryStore, SaveAndLoadKeepEveryKeyValueAndTypeExactly) {
  fill_awkward_registry();
  const std::vector<KeyRead> before = whole_registry();
  ASSERT_TRUE(host::registry_save_file(file_).ok());

  host::registry_reset();
  ASSERT_TRUE(registry_is_empty());
  host::RegistryStoreResult loaded = host::registry_load_file(file_);
  ASSERT_TRUE(loaded.ok()) << loaded.message;
  EXPECT_EQ(whole_registry(), before);

  // Saving what was loaded writes the same text again.
  const std::string first_text = read_text(file_);
  ASSERT_TRUE(host::registry_save_file(file_).ok());
  EXPECT_EQ(read_text(file_), first_text);
}

TEST_F(RegistryStore, TheFileIsReadableText) {
  HKEY table = create_key(HKEY_LOCAL_MACHINE, u"Software\\Quorvel\\GDI\\Table");
  set_dword(table, u"TL", 0x74);
  set_string(table, nullptr, u"a \"b\" c:\\d é");
  RegCloseKey(table);
  HKEY sayro = create_key(HKEY_CURRENT_USER, u"Software\\Quorvel\\Sayro");
  set_bytes(sayro, u"Lines", REG_MULTI_SZ, string_bytes(std::u16string(u"one\0two\0", 8)));
  set_bytes(sayro, u"Path", REG_EXPAND_SZ, string_bytes(u"%windir%"));
  set_bytes(sayro, u"Blob", REG_BINARY, {0x01, 0xAB});
  set_bytes(sayro, u"Odd", REG_DWORD_BIG_ENDIAN, {0x00, 0x10});
  RegCloseKey(sayro);

  ASSERT_TRUE(host::registry_save_file(file_).ok());
  EXPECT_EQ(read_text(file_),
            "; The phone's registry: one key a section, its values below it.\n"
            "\n[HKEY_CURRENT_USER\\Software]\n"
            "\n[HKEY_CURRENT_USER\\Software\\Quorvel]\n"
            "\n[HKEY_CURRENT_USER\\Software\\Quorvel\\Sayro]\n"
            "\"Lines\"=multi_sz:\"one\",\"two\"\n"
            "\"Path\"=expand_sz:\"%windir%\"\n"
            "\"Blob\"=hex:01,ab\n"
            "\"Odd\"=hex(5):00,10\n"
            "\n[HKEY_LOCAL_MACHINE\\Software]\n"
            "\n[HKEY_LOCAL_MACHINE\\Software\\Quorvel]\n"
            "\n[HKEY_LOCAL_MACHINE\\Software\\Quorvel\\GDI]\n"
            "\n[HKEY_LOCAL_MACHINE\\Software\\Quorvel\\GDI\\Table]\n"
            "\"TL\"=dword:00000074\n"
            "@=\"a \\\"b\\\" c:\\\\d \xC3\xA9\"\n");
}

TEST_F(RegistryStore, ADamagedFileGivesAnErrorAndAnEmptyRegistryAndIsKeptAside) {
  struct Case {
    const char* what;
    std::string text;
    std::string line_and_reason;
  };
  const std::string good = "[HKEY_LOCAL_MACHINE\\Software\\Quorvel]\n\"Good\"=dword:00000001\n";
  const Case cases[] = {
      {"truncated string", good + "\"Name\"=\"cut sho", "line 3: a string without its closing quote"},
      {"truncated section", good + "[HKEY_LOCAL_MACHINE\\Soft", "line 3: a [key] section without its ']'"},
      {"truncated name", good + "\"Na", "line 3: a string without its closing quote"},
      {"missing data", good + "\"Name\"=", "line 3: unrecognised value data"},
      {"bad hex", good + "\"Blob\"=hex:01,zz,03", "line 3: bad hex byte 'zz'"},
      {"short hex byte", good + "\"Blob\"=hex:01,2", "line 3: bad hex byte '2'"},
      {"bad dword", good + "\"N\"=dword:0000000x1", "line 3: bad hex number '0000000x1'"},
      {"unknown type", good + "\"N\"=qword:0000000000000001", "line 3: unknown value type 'qword'"},
      {"unknown escape", good + "\"N\"=\"a\\qb\"", "line 3: unknown escape \\q"},
      {"text after value", good + "\"N\"=\"a\" \"b\"", "line 3: unexpected text after the value"},
      {"unknown root", "[HKEY_ELSEWHERE\\X]\n", "line 1: unknown root key 'HKEY_ELSEWHERE'"},
      {"value outside a key", "; comment\n\"N\"=dword:1\n", "line 2: a value before any [key] section"},
      {"not utf-8", good + "\"N\"=\"\xC3\x28\"", "line 3: text that is not UTF-8"},
      {"stray line", good + "N=1", "line 3: a line that is neither a [key] section nor a value"},
      {"key too deep", good + "[HKEY_CURRENT_USER\\1\\2\\3\\4\\5\\6\\7\\8\\9\\10\\11\\12\\13\\14"
                              "\\15\\16\\17]",
       "line 3: a key nested deeper than 16 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::registry_reset();
    set_dword(HKEY_LOCAL_MACHINE, u"BeforeLoad", 1);
    write_text(file_, c.text);
    std::filesystem::remove(file_ + ".damaged");
    host::debug_sink::clear();

    host::RegistryStoreResult result = host::registry_load_file(file_);
    EXPECT_EQ(result.error, DWORD(ERROR_REGISTRY_CORRUPT));
    EXPECT_NE(result.message.find(c.line_and_reason), std::string::npos) << result.message;
    EXPECT_EQ(host::debug_sink::take(), widen(result.message + "\n"));
    EXPECT_TRUE(registry_is_empty());
    EXPECT_FALSE(exists(file_));
    EXPECT_EQ(read_text(file_ + ".damaged"), c.text);
  }
}

// The registry as the phone saved it, with a last good copy beside it; then the file damaged
// in each way a device meets. The registry comes back whole from the copy, the file is written
// again, and what stood in its place is kept aside.
TEST_F(RegistryStore, ADamagedOrMissingFileIsRestoredFromItsLastGoodCopy) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> damage;
    const char* said;  // in the message
    bool kept_aside;
  };
  const Case cases[] = {
      {"cut", [](const std::string& file) { write_text(file, read_text(file).substr(0, read_text(file).size() / 2)); },
       "is damaged at line", true},
      {"random bytes",
       [](const std::string& file) {
         std::string bytes = read_text(file);
         unsigned seed = 157;
         for (char& byte : bytes) byte = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
         write_text(file, bytes);
       },
       "is damaged at line", true},
      {"emptied", [](const std::string& file) { write_text(file, ""); }, "is empty", true},
      {"removed", [](const std::string& file) { std::filesystem::remove(file); }, "is missing", false},
      {"a folder in its place",
       [](const std::string& file) {
         std::filesystem::remove(file);
         std::filesystem::create_directory(file);
       },
       "cannot be read", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::registry_reset();
    std::filesystem::remove_all(file_ + ".damaged");
    HKEY key = create_key(HKEY_LOCAL_MACHINE, u"Software\\Quorvel\\Sayro");
    set_string(key, u"Path", u"\\Program Files\\Pellor\\Sayro");
    RegCloseKey(key);
    ASSERT_TRUE(host::registry_save_file(file_).ok());
    const std::string saved = read_text(file_);
    ASSERT_EQ(read_text(file_ + ".last"), saved) << "the last good copy is the registry as saved";
    c.damage(file_);
    const bool was_folder = std::filesystem::is_directory(file_);
    const std::string damaged = was_folder ? "" : read_text(file_);

    host::registry_reset();
    host::RegistryStoreResult result = host::registry_load_file(file_);
    EXPECT_TRUE(result.ok()) << result.message;
    EXPECT_TRUE(result.restored);
    EXPECT_NE(result.message.find(c.said), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("restored from its last good copy"), std::string::npos) << result.message;
    EXPECT_EQ(host::registry_text(), saved) << "every key and value is back";
    EXPECT_EQ(read_text(file_), saved) << "the file is written again";
    EXPECT_EQ(std::filesystem::exists(file_ + ".damaged"), c.kept_aside);
    if (c.kept_aside) {
      EXPECT_EQ(std::filesystem::is_directory(file_ + ".damaged"), was_folder);
      if (!was_folder) EXPECT_EQ(read_text(file_ + ".damaged"), damaged) << "kept as it was";
    }
  }
}

TEST_F(RegistryStore, EachDamagedFileIsKeptUnderANameOfItsOwn) {
  set_dword(HKEY_LOCAL_MACHINE, u"Saved", 1);
  ASSERT_TRUE(host::registry_save_file(file_).ok());
  for (const std::string& damage : {std::string("first"), std::string("second"), std::string("third")}) {
    write_text(file_, damage);
    EXPECT_TRUE(host::registry_load_file(file_).restored);
  }
  EXPECT_EQ(read_text(file_ + ".damaged"), "first");
  EXPECT_EQ(read_text(file_ + ".damaged.2"), "second");
  EXPECT_EQ(read_text(file_ + ".damaged.3"), "third");
}

// A power cut while the registry is written leaves a part of the new text in the temporary
// file and the old file whole: the phone starts from the old one.
TEST_F(RegistryStore, ACutWhileSavingLeavesTheOldFileToStartFrom) {
  set_dword(HKEY_LOCAL_MACHINE, u"Saved", 1);
  ASSERT_TRUE(host::registry_save_file(file_).ok());
  const std::string saved = read_text(file_);
  set_dword(HKEY_LOCAL_MACHINE, u"Later", 2);
  const std::string newer = host::registry_text();
  write_text(file_ + ".tmp", newer.substr(0, newer.size() / 2));

  host::registry_reset();
  host::RegistryStoreResult result = host::registry_load_file(file_);
  EXPECT_TRUE(result.ok()) << result.message;
  EXPECT_FALSE(result.restored);
  EXPECT_EQ(host::registry_text(), saved);
  ASSERT_TRUE(host::registry_save_file(file_).ok()) << "the next save writes over the cut temporary file";
  EXPECT_EQ(read_text(file_), saved);
  EXPECT_EQ(read_text(file_ + ".last"), saved);
}

TEST_F(RegistryStore, WithoutALastGoodCopyAMissingFileGivesAnEmptyRegistry) {
  set_dword(HKEY_LOCAL_MACHINE, u"Saved", 1);
  ASSERT_TRUE(host::registry_save_file(file_).ok());
  std::filesystem::remove(file_);
  std::filesystem::remove(file_ + ".last");
  host::RegistryStoreResult result = host::registry_load_file(file_);
  EXPECT_TRUE(result.ok());
  EXPECT_FALSE(result.restored);
  EXPECT_TRUE(registry_is_empty());
}

TEST_F(RegistryStore, AMissingFileGivesAnEmptyRegistryThatFlushWritesThere) {
  set_dword(HKEY_LOCAL_MACHINE, u"BeforeLoad", 1);
  ASSERT_TRUE(host::registry_load_file(file_).ok());
  EXPECT_TRUE(registry_is_empty());
  EXPECT_FALSE(exists(file_));

  HKEY key = create_key(HKEY_LOCAL_MACHINE, u"Drivers\\BuiltIn\\FlshDrv");
  set_string(key, u"FolderName", u"Flash Disk");
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_FALSE(exists(file_ + ".tmp"));

  host::registry_reset();
  ASSERT_TRUE(host::registry_load_file(file_).ok());
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Drivers\\BuiltIn\\FlshDrv", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(values_of(key), (std::vector<ValueRead>{{u"FolderName", REG_SZ, string_bytes(u"Flash Disk")}}));
  RegCloseKey(key);
}

TEST_F(RegistryStore, FlushWithoutAFileWritesNothingAndSucceeds) {
  HKEY key = create_key(HKEY_LOCAL_MACHINE, u"Software");
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(RegistryStore, ASaveThatCannotBeWrittenLeavesTheOldFileWhole) {
  set_dword(HKEY_LOCAL_MACHINE, u"Saved", 1);
  ASSERT_TRUE(host::registry_save_file(file_).ok());
  const std::string saved = read_text(file_);

  set_dword(HKEY_LOCAL_MACHINE, u"NotSaved", 2);
  ASSERT_EQ(mkdir((file_ + ".tmp").c_str(), 0700), 0);  // the temporary file cannot be made
  host::RegistryStoreResult result = host::registry_save_file(file_);
  EXPECT_EQ(result.error, DWORD(ERROR_CANTWRITE));
  EXPECT_NE(result.message.find(file_ + ".tmp"), std::string::npos) << result.message;
  EXPECT_EQ(read_text(file_), saved);

  host::RegistryStoreResult missing_folder = host::registry_save_file(folder_ + "/no/such/registry.txt");
  EXPECT_EQ(missing_folder.error, DWORD(ERROR_CANTWRITE));
}

TEST_F(RegistryStore, SeedingAddsTheFixtureToWhatIsThere) {
  set_dword(HKEY_LOCAL_MACHINE, u"Kept", 1);
  const char* fixture =
      "; a small fixture\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Quorvel\\Keyboard Driver]\n"
      "\"QuorvelDLL\"=\"\\\\Windows\\\\kbd.dll\"\n"
      "\n"
      "  [HKEY_LOCAL_MACHINE\\System\\State\\Phone]  \r\n"
      "\"Status\"=dword:20\r\n"
      "[HKEY_CURRENT_USER\\ControlPanel\\SoundCategories\\Attenuation]\n"
      "\"0\"=dword:00000003\n";
  host::RegistryStoreResult result = host::registry_seed(fixture);
  ASSERT_TRUE(result.ok()) << result.message;

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\Software\\Quorvel\\Keyboard Driver", 0, KEY_READ,
                          &key),
            ERROR_SUCCESS);
  EXPECT_EQ(values_of(key),
            (std::vector<ValueRead>{{u"QuorvelDLL", REG_SZ, string_bytes(u"\\Windows\\kbd.dll")}}));
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(values_of(key), (std::vector<ValueRead>{{u"Status", REG_DWORD, {0x20, 0, 0, 0}}}));
  RegCloseKey(key);
  EXPECT_EQ(value_names(HKEY_LOCAL_MACHINE), std::vector<std::u16string>{u"Kept"});
  EXPECT_EQ(subkey_names(HKEY_CURRENT_USER), std::vector<std::u16string>{u"ControlPanel"});

  // Damaged text changes nothing.
  const std::vector<KeyRead> before = whole_registry();
  result = host::registry_seed("[HKEY_LOCAL_MACHINE\\New]\n\"A\"=dword:1\n\"B\"=hex:zz\n");
  EXPECT_EQ(result.error, DWORD(ERROR_REGISTRY_CORRUPT));
  EXPECT_NE(result.message.find("line 3"), std::string::npos) << result.message;
  EXPECT_EQ(whole_registry(), before);
}

// The file and its last good copy both damaged: nothing to restore from; both are kept aside
// as they were, so that the saves that follow overwrite neither.
TEST_F(RegistryStore, ADamagedLastGoodCopyIsKeptAsideToo) {
  set_dword(HKEY_LOCAL_MACHINE, u"Saved", 1);
  ASSERT_TRUE(host::registry_save_file(file_).ok());
  const struct {
    const char* what;
    bool file_there;
  } cases[] = {{"the file damaged", true}, {"the file missing", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file_ + ".damaged");
    std::filesystem::remove(file_ + ".last.damaged");
    if (c.file_there) write_text(file_, "not the registry's text");
    else std::filesystem::remove(file_);
    write_text(file_ + ".last", "[HKEY_LOCAL_MACHINE\\Cut");
    host::registry_reset();
    host::RegistryStoreResult result = host::registry_load_file(file_);
    EXPECT_EQ(result.error, DWORD(ERROR_REGISTRY_CORRUPT));
    EXPECT_FALSE(result.restored);
    EXPECT_NE(result.message.find("its last good copy is damaged too"), std::string::npos) << result.message;
    EXPECT_TRUE(registry_is_empty());
    EXPECT_EQ(read_text(file_ + ".last.damaged"), "[HKEY_LOCAL_MACHINE\\Cut");
    EXPECT_FALSE(exists(file_ + ".last"));
    EXPECT_EQ(exists(file_ + ".damaged"), c.file_there);
    host::debug_sink::take();
  }
}

// What was written since a text of the registry was taken: new and changed values under their
// keys, new keys even when empty; what stayed the same and what was deleted are not in it.
TEST_F(RegistryStore, TheChangesSinceAnEarlierTextHoldWhatWasWrittenSince) {
  HKEY init = create_key(HKEY_LOCAL_MACHINE, u"Init");
  set_string(init, u"Launch30", u"gwes.exe");
  set_string(init, u"Launch50", u"home.exe");
  set_dword(HKEY_CURRENT_USER, u"Threading", 0);
  HKEY gone = create_key(HKEY_LOCAL_MACHINE, u"Gone");
  set_dword(gone, u"Old", 1);
  const std::string earlier = host::registry_text();

  set_string(init, u"Launch99", u"\\Windows\\StartupSayro.EXE");
  set_string(init, u"Launch50", u"home.exe");  // written again, the same
  set_dword(HKEY_CURRENT_USER, u"Threading", 1);
  RegCloseKey(create_key(HKEY_CLASSES_ROOT, u"CLSID\\{1}\\InprocServer32"));
  RegDeleteValueW(gone, u"Old");
  RegCloseKey(gone);
  RegCloseKey(init);

  std::string changes;
  ASSERT_TRUE(host::registry_changes_since(earlier, changes).ok());
  host::registry_reset();
  ASSERT_TRUE(host::registry_seed(changes).ok()) << changes;
  std::vector<KeyRead> expected = {
      {u"HKCR", {}},
      {u"HKCR\\CLSID", {}},
      {u"HKCR\\CLSID\\{1}", {}},
      {u"HKCR\\CLSID\\{1}\\InprocServer32", {}},
      {u"HKCU", {{u"Threading", REG_DWORD, {1, 0, 0, 0}}}},
      {u"HKLM", {}},
      {u"HKLM\\Init", {{u"Launch99", REG_SZ, string_bytes(u"\\Windows\\StartupSayro.EXE")}}},
      {u"HKU", {}},
  };
  EXPECT_EQ(whole_registry(), expected) << changes;

  EXPECT_EQ(host::registry_changes_since("[HKEY_LOCAL_MACHINE\\Cut", changes).error, DWORD(ERROR_REGISTRY_CORRUPT));
  host::debug_sink::take();
}

TEST_F(RegistryStore, ResetMakesOpenHandlesReportKeyDeleted) {
  HKEY key = create_key(HKEY_LOCAL_MACHINE, u"Software\\Quorvel");
  host::registry_reset();
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, u"X", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

}  // namespace
