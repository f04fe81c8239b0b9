// Keys: creation and opening, names without regard to case, creation order, deletion with
// subkeys, and handles that are bad or outlive their key.
#include "registry_fixture.h"

#include <thread>

using namespace registry_test;

namespace {

using RegistryKeys = RegistryTest;

const HKEY bogus_key = reinterpret_cast<HKEY>(0x00001234);

TEST_F(RegistryKeys, CreateReportsANewKeyThenAnExistingOneAndMakesTheKeysOnTheWay) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Quorvel\\Sayro", 0, nullptr, 0, 0,
                            nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
  RegCloseKey(key);

  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Quorvel", 0, nullptr, 0, 0, nullptr,
                            &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
  EXPECT_EQ(subkey_names(key), std::vector<std::u16string>{u"Sayro"});
  RegCloseKey(key);

  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Quorvel\\Sayro", 0, nullptr, 0, 0,
                            nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
  RegCloseKey(key);
}

TEST_F(RegistryKeys, OpenOfAMissingKeyFailsWithFileNotFound) {
  RegCloseKey(create_key(HKEY_LOCAL_MACHINE, u"Software\\Quorvel"));
  const char16_t* missing[] = {u"Software\\Other", u"Software\\Quorvel\\Sayro",
                               u"Drivers\\BuiltIn\\FlshDrv"};
  for (const char16_t* path : missing) {
    SCOPED_TRACE(testing::Message() << "path " << narrow(path));
    HKEY key = reinterpret_cast<HKEY>(0x55);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
  }
}

TEST_F(RegistryKeys, NamesMatchWhateverTheirCaseAndKeepTheSpellingOfCreation) {
  struct Case {
    const char16_t* created;
    const char16_t* opened;
  };
  const Case cases[] = {
      {u"Keyboard Driver", u"KEYBOARD DRIVER"},
      {u"GDI", u"gdi"},
      {u"Ärger Ölig", u"äRGER öLIG"},
      {u"Привет", u"пРИВЕТ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << narrow(c.created));
    host::registry_reset();
    RegCloseKey(create_key(HKEY_LOCAL_MACHINE, c.created));

    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, c.opened, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, c.opened, 0, nullptr, 0, 0, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
    EXPECT_EQ(subkey_names(HKEY_LOCAL_MACHINE), std::vector<std::u16string>{c.created});
  }
}

TEST_F(RegistryKeys, DifferentLettersAreDifferentKeys) {
  RegCloseKey(create_key(HKEY_LOCAL_MACHINE, u"Zym"));
  RegCloseKey(create_key(HKEY_LOCAL_MACHINE, u"Zyn"));
  RegCloseKey(create_key(HKEY_LOCAL_MACHINE, u"Zÿm"));
  EXPECT_EQ(subkey_names(HKEY_LOCAL_MACHINE), (std::vector<std::u16string>{u"Zym", u"Zyn", u"Zÿm"}));
}

TEST_F(RegistryKeys, SubkeysEnumerateInCreationOrder) {
  HKEY parent = create_key(HKEY_CURRENT_USER, u"Software\\Quorvel");
  for (const char16_t* name : {u"Zeta", u"alpha", u"Mid", u"beta"}) RegCloseKey(create_key(parent, name));
  EXPECT_EQ(subkey_names(parent), (std::vector<std::u16string>{u"Zeta", u"alpha", u"Mid", u"beta"}));

  // A key deleted and made again goes to the end.
  ASSERT_EQ(RegDeleteKeyW(parent, u"alpha"), ERROR_SUCCESS);
  RegCloseKey(create_key(parent, u"ALPHA"));
  EXPECT_EQ(subkey_names(parent), (std::vector<std::u16string>{u"Zeta", u"Mid", u"beta", u"ALPHA"}));
  RegCloseKey(parent);
}

TEST_F(RegistryKeys, EnumerationGivesMoreDataWhenTheNameDoesNotFit) {
  HKEY parent = create_key(HKEY_LOCAL_MACHINE, u"Software");
  RegCloseKey(create_key(parent, u"Quorvel"));

  WCHAR name[16];
  std::fill(std::begin(name), std::end(name), u'#');
  DWORD count = 7;  // the name without room for its terminator
  EXPECT_EQ(RegEnumKeyExW(parent, 0, name, &count, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  EXPECT_EQ(count, 7u);

  count = 8;
  ASSERT_EQ(RegEnumKeyExW(parent, 0, name, &count, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(count, 7u);
  EXPECT_EQ(std::u16string(name), u"Quorvel");

  count = 16;
  EXPECT_EQ(RegEnumKeyExW(parent, 1, name, &count, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  RegCloseKey(parent);
}

TEST_F(RegistryKeys, DeleteRemovesTheKeyWithItsSubkeysAndValues) {
  HKEY deep = create_key(HKEY_LOCAL_MACHINE, u"Software\\Quorvel\\GDI\\Table");
  set_dword(deep, u"TL", 116);
  RegCloseKey(deep);
  HKEY other = create_key(HKEY_LOCAL_MACHINE, u"Software\\Quorvel\\Zym");
  RegCloseKey(other);
  RegCloseKey(create_key(HKEY_LOCAL_MACHINE, u"Software\\Kept"));

  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"software\\QUORVEL"), ERROR_SUCCESS);

  for (const char16_t* path : {u"Software\\Quorvel", u"Software\\Quorvel\\GDI\\Table",
                               u"Software\\Quorvel\\Zym"}) {
    SCOPED_TRACE(testing::Message() << "path " << narrow(path));
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  }
  HKEY software = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_READ, &software), ERROR_SUCCESS);
  EXPECT_EQ(subkey_names(software), std::vector<std::u16string>{u"Kept"});
  RegCloseKey(software);
}

TEST_F(RegistryKeys, DeleteOfAMissingKeyFails) {
  RegCloseKey(create_key(HKEY_LOCAL_MACHINE, u"Software\\Quorvel"));
  struct Case {
    const char16_t* path;
    LONG error;
  };
  const Case cases[] = {
      {u"Software\\Missing", ERROR_FILE_NOT_FOUND},
      {u"Missing\\Quorvel", ERROR_FILE_NOT_FOUND},
      {u"", ERROR_INVALID_PARAMETER},
      {nullptr, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "path " << (c.path ? narrow(c.path) : "null"));
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, c.path), c.error);
  }
  EXPECT_EQ(subkey_names(HKEY_LOCAL_MACHINE), std::vector<std::u16string>{u"Software"});
}

// "L1\L2\...\Ln": a path of `levels` names.
std::u16string nested_path(int levels) {
  std::u16string path;
  for (int i = 1; i <= levels; ++i) {
    if (i > 1) path += u'\\';
    path += u"L" + std::u16string(1, char16_t(u'a' + (i - 1) % 26));
  }
  return path;
}

TEST_F(RegistryKeys, CreateRefusesAKeyNestedDeeperThanSixteenLevelsAndMakesNoneOfIt) {
  HKEY deepest = create_key(HKEY_LOCAL_MACHINE, nested_path(16).c_str());
  ASSERT_NE(deepest, nullptr);
  RegCloseKey(deepest);

  HKEY key = reinterpret_cast<HKEY>(0x5555);
  DWORD disposition = 0x5555;
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (nested_path(16) + u"\\Deeper").c_str(), 0,
                            nullptr, 0, 0, nullptr, &key, &disposition),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(disposition, 0x5555u);

  // The limit counts from the root, whichever open key the path starts at.
  HKEY middle = create_key(HKEY_LOCAL_MACHINE, nested_path(10).c_str());
  key = reinterpret_cast<HKEY>(0x5555);
  EXPECT_EQ(RegCreateKeyExW(middle, u"A\\B\\C\\D\\E\\F\\G", 0, nullptr, 0, 0, nullptr, &key,
                            nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(key, nullptr);
  EXPECT_TRUE(subkey_names(middle) == std::vector<std::u16string>{u"Lk"});
  RegCloseKey(create_key(middle, u"A\\B\\C\\D\\E\\F"));
  RegCloseKey(middle);

  // A path of tens of thousands of names is refused at once.
  std::u16string huge;
  for (int i = 0; i < 30000; ++i) huge += u"a\\";
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, huge.c_str(), 0, nullptr, 0, 0, nullptr, &key,
                            nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(subkey_names(HKEY_CURRENT_USER).empty());
}

TEST_F(RegistryKeys, AHandleOnADeletedKeyReportsKeyDeletedUntilClosed) {
  HKEY table = create_key(HKEY_LOCAL_MACHINE, u"Software\\Quorvel\\GDI\\Table");
  set_dword(table, u"DA", 0x1C0A2B00);
  HKEY quorvel = create_key(HKEY_LOCAL_MACHINE, u"Software\\Quorvel");
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Quorvel"), ERROR_SUCCESS);

  for (HKEY key : {table, quorvel}) {
    DWORD number = 1, size = sizeof number;
    EXPECT_EQ(RegQueryValueExW(key, u"DA", nullptr, nullptr, reinterpret_cast<BYTE*>(&number),
                               &size),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueExW(key, u"DA", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), size),
              ERROR_KEY_DELETED);
    HKEY child = nullptr;
    EXPECT_EQ(RegCreateKeyExW(key, u"Child", 0, nullptr, 0, 0, nullptr, &child, nullptr),
              ERROR_KEY_DELETED);
    WCHAR name[8];
    DWORD count = 8;
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &count, nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
  }

  // The same path made again is a new, empty key; the old handle stays deleted.
  HKEY again = create_key(HKEY_LOCAL_MACHINE, u"Software\\Quorvel\\GDI\\Table");
  EXPECT_TRUE(values_of(again).empty());
  EXPECT_EQ(RegDeleteValueW(table, u"DA"), ERROR_KEY_DELETED);
  RegCloseKey(again);

  EXPECT_EQ(RegCloseKey(table), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(quorvel), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(table), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryKeys, BadOrClosedHandlesAreRefusedWithInvalidHandle) {
  HKEY closed = create_key(HKEY_LOCAL_MACHINE, u"Software");
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);

  for (HKEY key : {bogus_key, closed, static_cast<HKEY>(nullptr)}) {
    SCOPED_TRACE(testing::Message() << "handle " << key);
    HKEY out = nullptr;
    DWORD size = 0, count = 8;
    WCHAR name[8];
    EXPECT_EQ(RegOpenKeyExW(key, u"Software", 0, KEY_READ, &out), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCreateKeyExW(key, u"X", 0, nullptr, 0, 0, nullptr, &out, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(key, u"V", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueExW(key, u"V", 0, REG_NONE, nullptr, 0), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteValueW(key, u"V"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteKeyW(key, u"X"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegEnumKeyExW(key, 0, name, &count, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegEnumValueW(key, 0, name, &count, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &size, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegFlushKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  }
}

TEST_F(RegistryKeys, APathMayStartWithABackslash) {
  HKEY created = create_key(HKEY_LOCAL_MACHINE, u"\\System\\State\\Phone");
  set_dword(created, u"Status", 3);
  RegCloseKey(created);

  HKEY opened = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", 0, KEY_READ, &opened),
            ERROR_SUCCESS);
  EXPECT_EQ(value_names(opened), std::vector<std::u16string>{u"Status"});
  RegCloseKey(opened);
  EXPECT_EQ(subkey_names(HKEY_LOCAL_MACHINE), std::vector<std::u16string>{u"System"});
}

TEST_F(RegistryKeys, OpeningAnEmptyPathGivesANewHandleOnTheSameKey) {
  HKEY software = create_key(HKEY_LOCAL_MACHINE, u"Software");
  HKEY same = nullptr;
  ASSERT_EQ(RegOpenKeyExW(software, nullptr, 0, KEY_READ, &same), ERROR_SUCCESS);
  EXPECT_NE(same, software);
  RegCloseKey(software);
  set_string(same, u"Name", u"still open");
  HKEY check = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_READ, &check), ERROR_SUCCESS);
  EXPECT_EQ(value_names(check), std::vector<std::u16string>{u"Name"});
  RegCloseKey(check);
  RegCloseKey(same);
}

TEST_F(RegistryKeys, TheRootsAreSeparateTreesThatClosingDoesNotEnd) {
  RegCloseKey(create_key(HKEY_CURRENT_USER, u"Software\\Quorvel\\Sayro"));
  RegCloseKey(create_key(HKEY_CLASSES_ROOT, u"CLSID"));
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);

  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExW(HKEY_USERS, u"CLSID", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(subkey_names(HKEY_CURRENT_USER), std::vector<std::u16string>{u"Software"});
  EXPECT_EQ(subkey_names(HKEY_CLASSES_ROOT), std::vector<std::u16string>{u"CLSID"});
}

TEST_F(RegistryKeys, QueryInfoCountsSubkeysAndValuesWithTheirLargestSizes) {
  HKEY key = create_key(HKEY_LOCAL_MACHINE, u"Software\\Quorvel\\GDI\\Drivers");
  RegCloseKey(create_key(key, u"A"));
  RegCloseKey(create_key(key, u"Longest"));
  set_dword(key, u"CS", 1);
  set_string(key, u"Display", u"ddi.dll");  // 16 bytes with the terminator
  set_dword(key, u"PE", 2);

  DWORD subkeys = 99, longest_subkey = 99, values = 99, longest_name = 99, largest_data = 99;
  DWORD class_length = 99, longest_class = 99, security = 99;
  WCHAR class_name[4] = {u'#', u'#', u'#', u'#'};
  FILETIME written = {1, 1};
  ASSERT_EQ(RegQueryInfoKeyW(key, class_name, &class_length, nullptr, &subkeys, &longest_subkey,
                             &longest_class, &values, &longest_name, &largest_data, &security,
                             &written),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 2u);
  EXPECT_EQ(longest_subkey, 7u);
  EXPECT_EQ(values, 3u);
  EXPECT_EQ(longest_name, 7u);
  EXPECT_EQ(largest_data, 16u);
  EXPECT_EQ(class_length, 0u);
  EXPECT_EQ(class_name[0], u'\0');
  RegCloseKey(key);
}

TEST_F(RegistryKeys, ThreadsWritingAtOnceLoseNothing) {
  constexpr int thread_count = 4;
  constexpr int values_per_thread = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < values_per_thread; ++i) {
        HKEY key = create_key(HKEY_LOCAL_MACHINE, u"Software\\Shared");
        std::u16string name = u"T" + std::u16string(1, char16_t(u'0' + t)) + u"_" +
                              std::u16string(1, char16_t(0x4E00 + i));
        set_dword(key, name.c_str(), DWORD(i));
        RegCloseKey(key);
      }
    });
  }
  for (auto& thread : threads) thread.join();

  HKEY key = create_key(HKEY_LOCAL_MACHINE, u"Software\\Shared");
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(values, DWORD(thread_count * values_per_thread));
  EXPECT_EQ(subkey_names(HKEY_LOCAL_MACHINE), std::vector<std::u16string>{u"Software"});
  RegCloseKey(key);
}

}  // namespace
