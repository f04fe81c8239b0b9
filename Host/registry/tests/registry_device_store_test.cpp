// Boot and shutdown: the registry file in the device root.
#include "registry_fixture.h"

#include "host/device_root.h"

using namespace registry_test;

namespace {

class RegistryDeviceStore : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    host::set_device_root(folder_);
  }
};

TEST_F(RegistryDeviceStore, BootLoadsTheFileOfTheDeviceRootAndFlushWritesItBack) {
  write_text(file_,
             "[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\FlshDrv]\n"
             "\"FolderName\"=\"Flash Disk\"\n");
  host::RegistryStoreResult loaded = host::registry_load();
  ASSERT_TRUE(loaded.ok()) << loaded.message;

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Drivers\\BuiltIn\\FlshDrv", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(values_of(key),
            (std::vector<ValueRead>{{u"FolderName", REG_SZ, string_bytes(u"Flash Disk")}}));
  set_dword(key, u"Added", 2);
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_NE(read_text(file_).find("\"Added\"=dword:00000002"), std::string::npos);
}

TEST_F(RegistryDeviceStore, ShutdownWithoutABootSavesIntoTheDeviceRoot) {
  set_dword(HKEY_LOCAL_MACHINE, u"Boots", 1);
  ASSERT_TRUE(host::registry_save().ok());
  EXPECT_NE(read_text(file_).find("\"Boots\"=dword:00000001"), std::string::npos);

  host::registry_reset();
  ASSERT_TRUE(host::registry_load().ok());
  DWORD number = 0, size = sizeof number;
  ASSERT_EQ(RegQueryValueExW(HKEY_LOCAL_MACHINE, u"Boots", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(&number), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(number, 1u);
}

TEST_F(RegistryDeviceStore, ADamagedFileAtBootGivesAnEmptyRegistry) {
  write_text(file_, "[HKEY_LOCAL_MACHINE\\Software]\n\"Cut\"=hex:0");
  host::RegistryStoreResult loaded = host::registry_load();
  EXPECT_EQ(loaded.error, DWORD(ERROR_REGISTRY_CORRUPT));
  EXPECT_NE(loaded.message.find("line 2"), std::string::npos) << loaded.message;
  EXPECT_TRUE(subkey_names(HKEY_LOCAL_MACHINE).empty());
}

// A key path of some tens of thousands of levels (200 KB on one line) once ran the loader
// out of stack; now it is damage like any other.
TEST_F(RegistryDeviceStore, AFileWithAVeryDeepKeyAtBootGivesTheDamagedErrorAndAnEmptyRegistry) {
  std::string text = "[HKEY_LOCAL_MACHINE\\Software]\n\"Kept\"=dword:00000001\n[HKEY_LOCAL_MACHINE";
  while (text.size() < 200 * 1024) text += "\\a";
  write_text(file_, text + "]\n");
  host::RegistryStoreResult loaded = host::registry_load();
  EXPECT_EQ(loaded.error, DWORD(ERROR_REGISTRY_CORRUPT));
  EXPECT_NE(loaded.message.find("line 3: a key nested deeper than 16 levels"), std::string::npos)
      << loaded.message.substr(0, 200);
  EXPECT_TRUE(subkey_names(HKEY_LOCAL_MACHINE).empty());
  EXPECT_TRUE(values_of(HKEY_LOCAL_MACHINE).empty());

  // The phone goes on with the empty registry: keys can be made and saved again.
  set_dword(HKEY_LOCAL_MACHINE, u"AfterBoot", 3);
  ASSERT_TRUE(host::registry_save().ok());
  EXPECT_NE(read_text(file_).find("\"AfterBoot\"=dword:00000003"), std::string::npos);
}

}  // namespace
