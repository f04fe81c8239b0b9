// The installed library as the reader loads it: its exports by name and its own heap.
#include <windows.h>

#include "testing/device_root_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {


class QvlMemDll : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::make_unique<host::testing::TemporaryDeviceRoot>("qvl_mem_test");
    ASSERT_TRUE(root->install("qvl_mem.dll"));
    module = LoadLibraryW(u"qvl_mem.dll");
    ASSERT_NE(module, nullptr) << "error " << GetLastError();
  }
  void TearDown() override {
    if (module != nullptr) FreeLibrary(module);
    root.reset();
  }
  template <class Function>
  Function export_named(const char16_t* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  }

  std::unique_ptr<host::testing::TemporaryDeviceRoot> root;
  HMODULE module = nullptr;
};

TEST_F(QvlMemDll, ExportsTheHeapAndTheVersionCheckByName) {
  auto version_check = export_named<LONG (*)(short)>(u"VersionCheck");
  auto startup = export_named<void (*)()>(u"newdel_memory_heap_startup");
  auto management = export_named<void (*)()>(u"newdel_memory_heap_management");
  auto cleanup = export_named<void (*)()>(u"newdel_memory_heap_cleanup");
  auto allocate = export_named<void* (*)(unsigned)>(u"qvl_new");
  auto release = export_named<void (*)(void*)>(u"qvl_delete");
  ASSERT_TRUE(version_check && startup && management && cleanup && allocate && release);

  EXPECT_EQ(version_check(0), 2007);
  EXPECT_EQ(version_check(1), 0);
  startup();
  void* small = allocate(12);
  void* large = allocate(300);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(static_cast<DWORD*>(small)[-1], 1u);
  EXPECT_EQ(static_cast<DWORD*>(large)[-1], 0u);
  release(large);
  release(small);
  management();
  cleanup();
}

TEST_F(QvlMemDll, KeepsItsInternalsToItself) {
  SetLastError(0xDEADBEEF);
  EXPECT_EQ(GetProcAddress(module, u"in_newdel_memory"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

}  // namespace
