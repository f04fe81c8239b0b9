// Imports: read from a module file, and found where the platform looks for them (the
// importing module's folder, then \Windows), never in the build folder; a library imported by
// one program and loaded by name in another is one module.
#include <windows.h>

#include "kernel/internal/module_imports.h"
#include "testing/device_root_fixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using host::testing::built_binaries;

std::string built(const std::string& file) { return (built_binaries() / file).string(); }

bool names(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

TEST(ModuleImports, AModuleFileNamesTheLibrariesItLinks) {
  std::vector<std::string> imported;
  ASSERT_TRUE(host::read_imported_names(built("linking_probe.exe"), imported));
  EXPECT_TRUE(names(imported, "linked_library.dll"));
  EXPECT_TRUE(names(imported, "libcoredll.so"));
  ASSERT_TRUE(host::read_imported_names(built("linked_library.dll"), imported));
  EXPECT_FALSE(names(imported, "linked_library.dll"));
}

std::string with_word(std::string bytes, size_t offset, uint32_t value, size_t size) {
  for (size_t i = 0; i < size; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

// A damaged file is read without a fault: it names nothing, or (where what it still holds is
// whole) exactly what the undamaged file names.
TEST(ModuleImports, AFileThatIsNoModuleOrIsDamagedIsReadSafely) {
  std::ifstream probe(built("linking_probe.exe"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(probe)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 4096u);
  std::vector<std::string> whole;
  ASSERT_TRUE(host::read_imported_names(built("linking_probe.exe"), whole));
  constexpr size_t program_headers_at = 28, program_header_count_at = 44;
  struct Case {
    const char* name;
    std::string contents;
    bool may_read;
  } cases[] = {
      {"empty", "", false},
      {"text", "not a module at all", false},
      {"header only", bytes.substr(0, 52), false},
      {"program headers past the end", with_word(bytes, program_headers_at, 0xFFFFFF00u, 4), false},
      {"more program headers than the file holds", with_word(bytes, program_header_count_at, 0xFFFF, 2), true},
      {"cut after the program headers", bytes.substr(0, 600), false},
      {"cut in half", bytes.substr(0, bytes.size() / 2), true},
  };
  fs::path folder = fs::temp_directory_path() / ("module_imports_" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(folder);
  std::string path = (folder / "module.dll").string();
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.contents;
    std::vector<std::string> imported{"left from before"};
    bool read = host::read_imported_names(path, imported);
    if (read) {
      EXPECT_TRUE(c.may_read) << c.name;
      EXPECT_EQ(whole, imported) << c.name;
    } else {
      EXPECT_TRUE(imported.empty()) << c.name;
    }
  }
  std::vector<std::string> imported{"left from before"};
  EXPECT_FALSE(host::read_imported_names((folder / "missing.dll").string(), imported));
  EXPECT_TRUE(imported.empty());
  fs::remove_all(folder);
}

class LinkedImports : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::make_unique<host::testing::TemporaryDeviceRoot>("linked_imports");
    ASSERT_TRUE(root_->install("linked_library.dll"));
    ASSERT_TRUE(root_->install("linking_probe.exe", "Program Files/Probe"));
  }
  void TearDown() override { root_.reset(); }

  // Runs the probe to its end: the module handle it got for its import, or 0.
  static DWORD run_probe() {
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(u"\\Program Files\\Probe\\linking_probe.exe", nullptr, nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, nullptr, &info))
      return 0;
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(info.hProcess, 20000));
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return code;
  }

  std::unique_ptr<host::testing::TemporaryDeviceRoot> root_;
};

TEST_F(LinkedImports, AnImportFromWindowsIsTheModuleAnotherProcessLoadsByName) {
  // The probe's own folder holds no copy of the library, and its search path names no other
  // folder than its own: it starts only if the loader finds the import in \Windows.
  DWORD probe_saw = run_probe();
  ASSERT_NE(0u, probe_saw);
  HMODULE module = LoadLibraryW(u"linked_library.dll");
  ASSERT_NE(nullptr, module);
  char16_t path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  EXPECT_EQ(std::u16string(u"\\Windows\\linked_library.dll"), path);
  // The probe's process has ended, so the library left memory with it: this load starts fresh.
  auto call = reinterpret_cast<LONG (*)()>(GetProcAddress(module, u"linked_call"));
  ASSERT_NE(nullptr, call);
  EXPECT_EQ(1, call());
  // Its code runs from the device's file, not from the build folder.
  Dl_info info{};
  ASSERT_NE(0, dladdr(reinterpret_cast<void*>(call), &info));
  std::string file = fs::weakly_canonical(info.dli_fname).string();
  std::string root = fs::weakly_canonical(root_->path()).string();
  EXPECT_EQ(0u, file.find(root)) << file;
  // While this process holds it, the probe's import is this very module: one image, whose
  // global counts the probe's call too.
  EXPECT_EQ(static_cast<DWORD>(reinterpret_cast<uintptr_t>(module)), run_probe());
  EXPECT_EQ(3, call());
  FreeLibrary(module);
}

}  // namespace
