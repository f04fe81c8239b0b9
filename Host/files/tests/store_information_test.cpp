// The object store's size and free room come from the file system holding the device root.
#include <sys/statvfs.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "device_root_fixture.h"

namespace {

using StoreInformation = DeviceRootTest;

TEST_F(StoreInformation, ReportsTheDeviceRootsFileSystem) {
  STORE_INFORMATION store = {0xCDCDCDCD, 0xCDCDCDCD};
  ASSERT_TRUE(GetStoreInformation(&store));
  struct statvfs volume = {};
  ASSERT_EQ(0, statvfs(linux_path("").c_str(), &volume));
  const unsigned long long size =
      static_cast<unsigned long long>(volume.f_frsize) * volume.f_blocks;
  EXPECT_EQ(size > 0xFFFFFFFFull ? 0xFFFFFFFFull : size, store.dwStoreSize);
  EXPECT_GT(store.dwStoreSize, 0u);
  EXPECT_LE(store.dwFreeSize, store.dwStoreSize);
}

TEST_F(StoreInformation, RefusesANullRecord) {
  SetLastError(0xDEADBEEF);
  EXPECT_FALSE(GetStoreInformation(nullptr));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
}

}  // namespace
