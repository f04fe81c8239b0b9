// Values: the size probe and ERROR_MORE_DATA, the default value, every type's bytes kept as
// given, names without regard to case, enumeration in creation order.
#include "registry_fixture.h"

#include <cstring>

using namespace registry_test;

namespace {

class RegistryValues : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    key_ = create_key(HKEY_CURRENT_USER, u"Software\\Quorvel\\Sayro");
  }
  void TearDown() override {
    RegCloseKey(key_);
    RegistryTest::TearDown();
  }
  HKEY key_ = nullptr;
};

TEST_F(RegistryValues, ProbeWithoutABufferGivesTheTypeAndTheSizeWithTheTerminator) {
  set_string(key_, u"SilenceFile", u"\\Windows\\silence.wav");
  DWORD type = 0, size = sentinel_size;
  ASSERT_EQ(RegQueryValueExW(key_, u"SilenceFile", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_EQ(size, 21u * 2);
}

TEST_F(RegistryValues, ABufferTooSmallGivesMoreDataAndTheSizeNeeded) {
  set_string(key_, u"FolderName", u"Flash");
  BYTE buffer[32];
  std::memset(buffer, 0xCC, sizeof buffer);
  DWORD type = 0, size = 11;  // one byte short
  EXPECT_EQ(RegQueryValueExW(key_, u"FolderName", nullptr, &type, buffer, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 12u);
  EXPECT_EQ(type, DWORD(REG_SZ));

  size = 12;
  ASSERT_EQ(RegQueryValueExW(key_, u"FolderName", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 12u);
  EXPECT_EQ(std::vector<BYTE>(buffer, buffer + 12), string_bytes(u"Flash"));
  EXPECT_EQ(buffer[12], 0xCC);
}

TEST_F(RegistryValues, ANullOrEmptyNameIsTheDefaultValue) {
  DWORD size = sentinel_size;
  EXPECT_EQ(RegQueryValueExW(key_, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

  set_string(key_, nullptr, u"default");
  set_dword(key_, u"Other", 1);
  DWORD type = 0;
  ASSERT_EQ(RegQueryValueExW(key_, u"", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_EQ(size, 16u);

  set_dword(key_, u"", 7);
  DWORD number = 0;
  size = sizeof number;
  ASSERT_EQ(RegQueryValueExW(key_, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  EXPECT_EQ(number, 7u);
  EXPECT_EQ(value_names(key_), (std::vector<std::u16string>{u"", u"Other"}));

  ASSERT_EQ(RegDeleteValueW(key_, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(value_names(key_), std::vector<std::u16string>{u"Other"});
}

TEST_F(RegistryValues, EveryTypeGivesBackTheBytesItWasGiven) {
  struct Case {
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  const Case cases[] = {
      {u"Text", REG_SZ, string_bytes(u"Quorvel \"Sayro\"")},
      {u"Search", REG_EXPAND_SZ, string_bytes(u"%windir%\\fonts")},
      {u"Lines", REG_MULTI_SZ, string_bytes(std::u16string(u"one\0two\0", 8))},
      {u"Rate", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
      {u"Blob", REG_BINARY, {0x00, 0xFF, 0x00, 0x10, 0x7F}},
      {u"Nothing", REG_NONE, {}},
      {u"Unusual", REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78}},
  };
  for (const Case& c : cases) set_bytes(key_, c.name, c.type, c.data);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << narrow(c.name));
    BYTE buffer[64];
    DWORD type = 0, size = sizeof buffer;
    ASSERT_EQ(RegQueryValueExW(key_, c.name, nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(std::vector<BYTE>(buffer, buffer + size), c.data);
  }
}

TEST_F(RegistryValues, NamesMatchWhateverTheirCaseAndKeepTheirPlaceAndFirstSpelling) {
  set_dword(key_, u"Manual", 0);
  set_dword(key_, u"Status", 1);
  set_string(key_, u"MANUAL", u"replaced");
  const std::vector<ValueRead> expected = {
      {u"Manual", REG_SZ, string_bytes(u"replaced")},
      {u"Status", REG_DWORD, {1, 0, 0, 0}},
  };
  EXPECT_EQ(values_of(key_), expected);

  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key_, u"status", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key_, u"sTaTuS"), ERROR_SUCCESS);
  EXPECT_EQ(value_names(key_), std::vector<std::u16string>{u"Manual"});
}

TEST_F(RegistryValues, ValuesEnumerateInCreationOrder) {
  for (const char16_t* name : {u"TL", u"DA", u"EV", u"CS"}) set_dword(key_, name, 0);
  EXPECT_EQ(value_names(key_), (std::vector<std::u16string>{u"TL", u"DA", u"EV", u"CS"}));

  ASSERT_EQ(RegDeleteValueW(key_, u"DA"), ERROR_SUCCESS);
  set_dword(key_, u"DA", 1);
  EXPECT_EQ(value_names(key_), (std::vector<std::u16string>{u"TL", u"EV", u"CS", u"DA"}));
}

TEST_F(RegistryValues, EnumerationGivesMoreDataForANameOrDataThatDoesNotFit) {
  set_string(key_, u"Display", u"ddi.dll");

  WCHAR name[16];
  DWORD count = 7, size = 64;
  BYTE data[64];
  EXPECT_EQ(RegEnumValueW(key_, 0, name, &count, nullptr, nullptr, data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(count, 7u);

  // The name fits and the data does not: name, type and the size needed come back.
  count = 16;
  size = 4;
  DWORD type = 0;
  std::fill(std::begin(name), std::end(name), u'#');
  EXPECT_EQ(RegEnumValueW(key_, 0, name, &count, nullptr, &type, data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(std::u16string(name), u"Display");
  EXPECT_EQ(count, 7u);
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_EQ(size, 16u);

  // Without a data buffer the size alone is reported.
  size = 0;
  count = 16;
  ASSERT_EQ(RegEnumValueW(key_, 0, name, &count, nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 16u);

  count = 16;
  EXPECT_EQ(RegEnumValueW(key_, 1, name, &count, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryValues, AMissingValueIsNotFound) {
  set_dword(key_, u"Present", 1);
  DWORD size = sentinel_size;
  BYTE data[4];
  EXPECT_EQ(RegQueryValueExW(key_, u"Absent", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(size, sentinel_size);
  size = sizeof data;
  EXPECT_EQ(RegQueryValueExW(key_, u"Absent", nullptr, nullptr, data, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValueW(key_, u"Absent"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(value_names(key_), std::vector<std::u16string>{u"Present"});
}

TEST_F(RegistryValues, DataWithoutASizeIsAnInvalidParameter) {
  set_dword(key_, u"Rate", 1);
  BYTE data[4];
  WCHAR name[8];
  DWORD count = 8;
  EXPECT_EQ(RegQueryValueExW(key_, u"Rate", nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegEnumValueW(key_, 0, name, &count, nullptr, nullptr, data, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueExW(key_, u"Rate", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
  DWORD number = 0, size = sizeof number;
  ASSERT_EQ(RegQueryValueExW(key_, u"Rate", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(number, 1u);
}

}  // namespace
