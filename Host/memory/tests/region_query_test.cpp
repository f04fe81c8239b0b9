// VirtualQuery, VirtualProtect and the pointer checks over memory VirtualAlloc did not make:
// modules, the C heap, the host's own mappings.
#include <dlfcn.h>
#include <sys/mman.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "guarded_section.h"
#include "memory_test_support.h"

namespace {

using memory_test::at;
using memory_test::kPage;
using memory_test::kSentinelError;
using memory_test::query;

TEST(VirtualQuery, CodeOfALibraryIsAnImageWhoseAllocationBaseIsTheLibrarysLoadAddress) {
  const void* code = reinterpret_cast<const void*>(&VirtualQuery);
  Dl_info library = {};
  ASSERT_NE(0, dladdr(code, &library));
  MEMORY_BASIC_INFORMATION info = query(code);
  EXPECT_EQ(DWORD(MEM_COMMIT), info.State);
  EXPECT_EQ(DWORD(MEM_IMAGE), info.Type);
  EXPECT_EQ(library.dli_fbase, info.AllocationBase);
  const uintptr_t base = reinterpret_cast<uintptr_t>(info.BaseAddress);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(code) & ~uintptr_t(kPage - 1), base);
  EXPECT_GT(base + info.RegionSize, reinterpret_cast<uintptr_t>(code));
}

TEST(VirtualQuery, HeapMemoryIsCommittedPrivateReadWrite) {
  void* block = std::calloc(1, 64);
  MEMORY_BASIC_INFORMATION info = query(block);
  EXPECT_EQ(DWORD(MEM_COMMIT), info.State);
  EXPECT_EQ(DWORD(PAGE_READWRITE), info.Protect);
  EXPECT_EQ(DWORD(MEM_PRIVATE), info.Type);
  std::free(block);
}

TEST(VirtualQuery, ReleasedRangeIsFreeUpToTheNextMapping) {
  LPVOID base = VirtualAlloc(nullptr, 4 * kPage, MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(nullptr, base);
  ASSERT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
  MEMORY_BASIC_INFORMATION info = query(at(base, 10));
  EXPECT_EQ(base, info.BaseAddress);
  EXPECT_EQ(DWORD(MEM_FREE), info.State);
  EXPECT_EQ(nullptr, info.AllocationBase);
  EXPECT_EQ(DWORD(PAGE_NOACCESS), info.Protect);
  EXPECT_GE(info.RegionSize, 4 * kPage);
  EXPECT_EQ(0u, info.RegionSize % kPage);
}

TEST(VirtualQuery, RefusesABufferTooSmallForTheDescription) {
  MEMORY_BASIC_INFORMATION info;
  SetLastError(kSentinelError);
  EXPECT_EQ(0u, VirtualQuery(&info, &info, sizeof info - 1));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST(VirtualProtect, ChangesTheProtectionOfTheHostsOwnPages) {
  void* page = mmap(nullptr, kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(MAP_FAILED, page);
  DWORD old = 0;
  ASSERT_TRUE(VirtualProtect(page, kPage, PAGE_READONLY, &old));
  EXPECT_EQ(DWORD(PAGE_READWRITE), old);
  EXPECT_EQ(DWORD(PAGE_READONLY), query(page).Protect);
  GUARDED_FAULT fault = {};
  EXPECT_FALSE(host::guarded([&] { *static_cast<volatile BYTE*>(page) = 1; }, &fault));
  EXPECT_EQ(DWORD(GUARDED_ACCESS_WRITE), fault.access);
  ASSERT_TRUE(VirtualProtect(page, kPage, PAGE_READWRITE, &old));
  EXPECT_EQ(DWORD(PAGE_READONLY), old);
  munmap(page, kPage);
}

// Pointer checks over a reservation: page 0 read-write, page 1 read-only, page 2 reserved.
class PointerChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = VirtualAlloc(nullptr, 4 * kPage, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(nullptr, base_);
    ASSERT_NE(nullptr, VirtualAlloc(base_, kPage, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(nullptr, VirtualAlloc(at(base_, kPage), kPage, MEM_COMMIT, PAGE_READONLY));
  }
  void TearDown() override { VirtualFree(base_, 0, MEM_RELEASE); }
  LPVOID base_ = nullptr;
};

TEST_F(PointerChecks, ReadAndWriteChecksFollowThePagesProtection) {
  int on_stack = 0;
  static const char kText[] = "constant";
  struct Row {
    const char* what;
    const void* address;
    UINT size;
    BOOL bad_read;
    BOOL bad_write;
  } rows[] = {
      {"null with a size", nullptr, 1, TRUE, TRUE},
      {"null with size zero", nullptr, 0, FALSE, FALSE},
      {"the stack", &on_stack, sizeof on_stack, FALSE, FALSE},
      {"constant data", kText, sizeof kText, FALSE, TRUE},
      {"a read-write page", base_, kPage, FALSE, FALSE},
      {"a read-only page", at(base_, kPage), 16, FALSE, TRUE},
      {"read-write into read-only", at(base_, kPage - 8), 16, FALSE, TRUE},
      {"read-only into reserved", at(base_, 2 * kPage - 8), 16, TRUE, TRUE},
      {"a reserved page", at(base_, 2 * kPage), 1, TRUE, TRUE},
      {"wrapping past the top", at(base_, 0), 0xFFFFFFFF, TRUE, TRUE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.bad_read, IsBadReadPtr(row.address, row.size));
    EXPECT_EQ(row.bad_write, IsBadWritePtr(const_cast<void*>(row.address), row.size));
  }
}

TEST_F(PointerChecks, ReleasedMemoryIsBad) {
  ASSERT_TRUE(VirtualFree(base_, 0, MEM_RELEASE));
  EXPECT_TRUE(IsBadReadPtr(base_, 1));
  base_ = VirtualAlloc(nullptr, kPage, MEM_RESERVE, PAGE_NOACCESS);
}

}  // namespace
