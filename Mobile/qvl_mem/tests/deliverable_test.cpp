// The installed library as the reader loads it: its exports by name and its own heap.
#include <windows.h>

#include <host/device_root.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class QvlMemDll : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("qvl_mem_test_" + std::to_string(getpid()));
    fs::create_directories(root / "Windows");
    fs::copy_file(fs::path(PHONE_BIN_DIR) / "qvl_mem.dll", root / "Windows" / "qvl_mem.dll",
                  fs::copy_options::overwrite_existing);
    host::set_device_root(root.string());
    module = LoadLibraryW(u"qvl_mem.dll");
    ASSERT_NE(module, nullptr) << "error " << GetLastError();
  }
  void TearDown() override {
    if (module != nullptr) FreeLibrary(module);
    fs::remove_all(root);
  }
  template <class Function>
  Function export_named(const char16_t* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  }

  fs::path root;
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
