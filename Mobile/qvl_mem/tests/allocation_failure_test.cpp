// The deliverables' global allocation when the heap runs out, seen through a library built the
// same way over a heap that the test empties: the throwing forms throw std::bad_alloc, the
// non-throwing ones give null, and the profile code turns the exception into a failed call that
// leaves the file as it was.
#include <windows.h>

#include "testing/device_root_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

class AllocationFailure : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::make_unique<host::testing::TemporaryDeviceRoot>("qvl_mem_allocation");
    ASSERT_TRUE(root_->install("allocation_probe.dll"));
    module_ = LoadLibraryW(u"allocation_probe.dll");
    ASSERT_NE(nullptr, module_) << GetLastError();
    allow_ = find<void (*)(LONG)>(u"probe_allow_allocations");
    throwing_new_fails_ = find<int (*)(unsigned)>(u"probe_throwing_new_fails");
    nothrow_new_gives_block_ = find<int (*)(unsigned)>(u"probe_nothrow_new_gives_block");
    write_ = find<BOOL (*)(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR)>(u"probe_write_ini");
    read_ = find<DWORD (*)(LPCWSTR, LPCWSTR, LPCWSTR, LPWSTR, DWORD, LPCWSTR)>(u"probe_read_ini");
  }
  void TearDown() override {
    if (allow_ != nullptr) allow_(-1);
    if (module_ != nullptr) FreeLibrary(module_);
    root_.reset();
  }

  template <class Function>
  Function find(const char16_t* name) {
    auto function = reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
    EXPECT_NE(nullptr, function) << std::string(name, name + std::char_traits<char16_t>::length(name));
    return function;
  }

  std::string file_text(const std::string& name) const {
    std::ifstream in(root_->path() / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool file_exists(const std::string& name) const {
    return std::filesystem::exists(root_->path() / name);
  }

  std::unique_ptr<host::testing::TemporaryDeviceRoot> root_;
  HMODULE module_ = nullptr;
  void (*allow_)(LONG) = nullptr;
  int (*throwing_new_fails_)(unsigned) = nullptr;
  int (*nothrow_new_gives_block_)(unsigned) = nullptr;
  BOOL (*write_)(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR) = nullptr;
  DWORD (*read_)(LPCWSTR, LPCWSTR, LPCWSTR, LPWSTR, DWORD, LPCWSTR) = nullptr;
};

TEST_F(AllocationFailure, ThrowingFormsThrowAndNonThrowingFormsGiveNullWhenTheHeapIsOut) {
  ASSERT_NE(nullptr, allow_);
  EXPECT_EQ(0, throwing_new_fails_(16));
  EXPECT_EQ(1, nothrow_new_gives_block_(16));
  EXPECT_EQ(0, throwing_new_fails_(0));  // a request of nothing still gets a block
  EXPECT_EQ(1, nothrow_new_gives_block_(0));
  allow_(0);
  EXPECT_EQ(1, throwing_new_fails_(16));
  EXPECT_EQ(0, nothrow_new_gives_block_(16));
  EXPECT_EQ(1, throwing_new_fails_(0));
}

// The heap runs out after each number of allocations in turn: every write either completes or
// fails with ERROR_NOT_ENOUGH_MEMORY leaving the old file and no temporary behind.
TEST_F(AllocationFailure, AProfileWriteThatRunsOutOfMemoryLeavesTheOldFile) {
  ASSERT_NE(nullptr, write_);
  const std::string old_text = "[Speech]\nRate=5\nPitch=3\n";
  int failed = 0;
  for (LONG allowed = 0; allowed < 200; ++allowed) {
    SCOPED_TRACE(allowed);
    root_->write_file("settings.ini", old_text);
    allow_(allowed);
    SetLastError(0xDEADBEEF);
    const BOOL written = write_(u"Speech", u"Rate", u"9", u"\\settings.ini");
    const DWORD error = GetLastError();
    allow_(-1);
    EXPECT_FALSE(file_exists("settings.in~"));
    if (written) {
      EXPECT_EQ("[Speech]\nRate=9\nPitch=3\n", file_text("settings.ini"));
      break;
    }
    ++failed;
    EXPECT_EQ(DWORD(ERROR_NOT_ENOUGH_MEMORY), error);
    EXPECT_EQ(old_text, file_text("settings.ini"));
  }
  EXPECT_GT(failed, 0);
}

TEST_F(AllocationFailure, AProfileReadThatRunsOutOfMemoryGivesAnEmptyText) {
  ASSERT_NE(nullptr, read_);
  root_->write_file("settings.ini", "[Speech]\nRate=5\n");
  WCHAR value[32];
  allow_(0);
  SetLastError(0xDEADBEEF);
  EXPECT_EQ(0u, read_(u"Speech", u"Rate", u"default value", value, 32, u"\\settings.ini"));
  EXPECT_EQ(DWORD(ERROR_NOT_ENOUGH_MEMORY), GetLastError());
  EXPECT_EQ(0, value[0]);
  allow_(-1);
  EXPECT_EQ(1u, read_(u"Speech", u"Rate", u"default value", value, 32, u"\\settings.ini"));
  EXPECT_EQ(std::u16string(u"5"), value);
}

}  // namespace
