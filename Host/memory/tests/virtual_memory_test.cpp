// Reserving, committing, decommitting and releasing pages as the system's pools do it.
#include <windows.h>

#include <gtest/gtest.h>

#include "host/memory_hooks.h"
#include "memory_test_support.h"

namespace {

using memory_test::at;
using memory_test::kPage;
using memory_test::kSentinelError;
using memory_test::query;

constexpr DWORD kRange = 16 * kPage;

// A fresh 16-page reservation (no access) per test, released at the end.
class Reservation : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = VirtualAlloc(nullptr, kRange, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(nullptr, base_);
  }
  void TearDown() override {
    host::fail_next_commits(0);
    if (base_ != nullptr) {
      EXPECT_TRUE(VirtualFree(base_, 0, MEM_RELEASE));
    }
  }

  void expect_region(DWORD page, DWORD state, DWORD protect, DWORD pages) {
    SCOPED_TRACE(testing::Message() << "page " << page);
    MEMORY_BASIC_INFORMATION info = query(at(base_, page * kPage + 5));
    EXPECT_EQ(at(base_, page * kPage), info.BaseAddress);
    EXPECT_EQ(base_, info.AllocationBase);
    EXPECT_EQ(DWORD(PAGE_NOACCESS), info.AllocationProtect);
    EXPECT_EQ(state, info.State);
    EXPECT_EQ(protect, info.Protect);
    EXPECT_EQ(pages * kPage, info.RegionSize);
    EXPECT_EQ(DWORD(MEM_PRIVATE), info.Type);
  }

  LPVOID base_ = nullptr;
};

enum class Action { Commit, Decommit, Protect };

struct ExpectedRegion {
  DWORD page;
  DWORD state;
  DWORD protect;
  DWORD pages;  // length of the run of equal pages from `page`
};

struct Step {
  const char* what;
  Action action;
  DWORD offset;
  DWORD size;
  DWORD protect;
  ExpectedRegion after[3];
};

constexpr DWORD R = MEM_RESERVE;
constexpr DWORD C = MEM_COMMIT;

const Step kSteps[] = {
    {"commit pages 2-3", Action::Commit, 2 * kPage, 2 * kPage, PAGE_READWRITE,
     {{0, R, 0, 2}, {2, C, PAGE_READWRITE, 2}, {4, R, 0, 12}}},
    {"commit 3-5 read-only over the end of the first commit", Action::Commit, 3 * kPage,
     3 * kPage, PAGE_READONLY,
     {{2, C, PAGE_READWRITE, 1}, {3, C, PAGE_READONLY, 3}, {6, R, 0, 10}}},
    {"decommit a few bytes inside page 4", Action::Decommit, 4 * kPage + 100, 10, 0,
     {{3, C, PAGE_READONLY, 1}, {4, R, 0, 1}, {5, C, PAGE_READONLY, 1}}},
    {"protect pages 2-3 execute-read", Action::Protect, 2 * kPage, 2 * kPage,
     PAGE_EXECUTE_READ,
     {{2, C, PAGE_EXECUTE_READ, 2}, {4, R, 0, 1}, {5, C, PAGE_READONLY, 1}}},
    {"commit two bytes straddling pages 7 and 8", Action::Commit, 8 * kPage - 1, 2,
     PAGE_READWRITE,
     {{6, R, 0, 1}, {7, C, PAGE_READWRITE, 2}, {9, R, 0, 7}}},
    {"decommit the whole reservation with size 0 at its base", Action::Decommit, 0, 0, 0,
     {{0, R, 0, 16}, {7, R, 0, 9}, {15, R, 0, 1}}},
};

TEST_F(Reservation, StepsOfCommitDecommitAndProtectLeaveTheExpectedPageStates) {
  expect_region(0, R, 0, 16);
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.what);
    BOOL done = FALSE;
    DWORD old = 0;
    switch (step.action) {
      case Action::Commit:
        done = VirtualAlloc(at(base_, step.offset), step.size, MEM_COMMIT, step.protect) != nullptr;
        break;
      case Action::Decommit:
        done = VirtualFree(at(base_, step.offset), step.size, MEM_DECOMMIT);
        break;
      case Action::Protect:
        done = VirtualProtect(at(base_, step.offset), step.size, step.protect, &old);
        break;
    }
    ASSERT_TRUE(done);
    for (const ExpectedRegion& region : step.after) {
      expect_region(region.page, region.state, region.protect, region.pages);
    }
  }
}

TEST_F(Reservation, ReleasingTheReservationFreesItsWholeRange) {
  ASSERT_NE(nullptr, VirtualAlloc(at(base_, kPage), kPage, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_TRUE(VirtualFree(base_, 0, MEM_RELEASE));
  for (DWORD page : {0u, 1u, 15u}) {
    MEMORY_BASIC_INFORMATION info = query(at(base_, page * kPage));
    EXPECT_EQ(DWORD(MEM_FREE), info.State) << "page " << page;
    EXPECT_EQ(nullptr, info.AllocationBase) << "page " << page;
  }
  base_ = nullptr;
}

TEST_F(Reservation, CommitReturnsTheAddressRoundedDownToItsPage) {
  EXPECT_EQ(at(base_, 3 * kPage), VirtualAlloc(at(base_, 3 * kPage + 0x123), 8, MEM_COMMIT,
                                                PAGE_READWRITE));
}

TEST_F(Reservation, CommittedPagesReadZeroAndDecommittedPagesReadZeroAfterRecommit) {
  BYTE* pages = static_cast<BYTE*>(VirtualAlloc(base_, 3 * kPage, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_EQ(base_, pages);
  for (DWORD i = 0; i < 3 * kPage; ++i) {
    ASSERT_EQ(0, pages[i]) << "byte " << i;
  }
  std::memset(pages, 0xA5, 3 * kPage);

  ASSERT_TRUE(VirtualFree(pages + kPage, kPage, MEM_DECOMMIT));
  ASSERT_EQ(pages + kPage, VirtualAlloc(pages + kPage, kPage, MEM_COMMIT, PAGE_READWRITE));

  for (DWORD i = 0; i < kPage; ++i) {
    ASSERT_EQ(0, pages[kPage + i]) << "byte " << i;
  }
  EXPECT_EQ(0xA5, pages[kPage - 1]);  // the neighbours keep their contents
  EXPECT_EQ(0xA5, pages[2 * kPage]);
}

TEST_F(Reservation, RecommittingACommittedPageKeepsItsContents) {
  BYTE* page = static_cast<BYTE*>(VirtualAlloc(base_, kPage, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(nullptr, page);
  page[17] = 42;
  ASSERT_EQ(page, VirtualAlloc(base_, kPage, MEM_COMMIT, PAGE_READWRITE));
  EXPECT_EQ(42, page[17]);
}

TEST_F(Reservation, FailedCommitLeavesTheReservationAndALaterCommitWorks) {
  host::fail_next_commits(2);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    SetLastError(kSentinelError);
    EXPECT_EQ(nullptr, VirtualAlloc(at(base_, kPage), kPage, MEM_COMMIT, PAGE_READWRITE));
    EXPECT_EQ(DWORD(ERROR_NOT_ENOUGH_MEMORY), GetLastError());
    expect_region(0, R, 0, 16);
  }
  EXPECT_EQ(0, host::pending_commit_failures());

  BYTE* page =
      static_cast<BYTE*>(VirtualAlloc(at(base_, kPage), kPage, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_EQ(at(base_, kPage), page);
  page[0] = 1;
  expect_region(1, C, PAGE_READWRITE, 1);
}

TEST(VirtualAlloc, FailedReserveAndCommitLeavesNoReservationBehind) {
  LPVOID probe = VirtualAlloc(nullptr, kRange, MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(nullptr, probe);
  ASSERT_TRUE(VirtualFree(probe, 0, MEM_RELEASE));

  host::fail_next_commits(1);
  SetLastError(kSentinelError);
  EXPECT_EQ(nullptr, VirtualAlloc(probe, kRange, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  EXPECT_EQ(DWORD(ERROR_NOT_ENOUGH_MEMORY), GetLastError());
  EXPECT_EQ(DWORD(MEM_FREE), query(probe).State);
}

TEST(VirtualAlloc, ReservationWithoutAddressStartsOn64KiBAndRoundsItsSizeToPages) {
  LPVOID base = VirtualAlloc(nullptr, 5000, MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(nullptr, base);
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(base) % 0x10000);
  MEMORY_BASIC_INFORMATION info = query(base);
  EXPECT_EQ(DWORD(MEM_RESERVE), info.State);
  EXPECT_EQ(2 * kPage, info.RegionSize);
  EXPECT_EQ(DWORD(PAGE_READWRITE), info.AllocationProtect);
  EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
}

TEST(VirtualAlloc, ReservationAtAnAddressStartsAtThe64KiBBoundaryBelowIt) {
  LPVOID probe = VirtualAlloc(nullptr, 4 * kPage, MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(nullptr, probe);
  ASSERT_TRUE(VirtualFree(probe, 0, MEM_RELEASE));

  LPVOID base = VirtualAlloc(at(probe, 0x1234), 0x1000, MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_EQ(probe, base);
  // From the boundary to the page holding the last byte (0x2233).
  EXPECT_EQ(3 * kPage, query(base).RegionSize);
  EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
}

TEST(VirtualAlloc, CommitWithoutAddressReservesAndCommitsZeroedPages) {
  BYTE* block = static_cast<BYTE*>(VirtualAlloc(nullptr, 100, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(nullptr, block);
  MEMORY_BASIC_INFORMATION info = query(block);
  EXPECT_EQ(DWORD(MEM_COMMIT), info.State);
  EXPECT_EQ(kPage, info.RegionSize);
  EXPECT_EQ(block, info.AllocationBase);
  EXPECT_EQ(0, block[99]);
  block[99] = 7;
  EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
}

struct AllocError {
  const char* what;
  DWORD offset;  // from the test's reservation; kNoAddress for a null address
  DWORD size;
  DWORD type;
  DWORD protect;
  DWORD error;
};

constexpr DWORD kNoAddress = 0xFFFFFFFF;

const AllocError kAllocErrors[] = {
    {"size zero", kNoAddress, 0, MEM_RESERVE, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
    {"no allocation type", kNoAddress, kPage, 0, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
    {"a free type", kNoAddress, kPage, MEM_DECOMMIT, PAGE_READWRITE, ERROR_INVALID_PARAMETER},
    {"protection zero", kNoAddress, kPage, MEM_RESERVE, 0, ERROR_INVALID_PARAMETER},
    {"two protections at once", kNoAddress, kPage, MEM_RESERVE,
     PAGE_READONLY | PAGE_READWRITE, ERROR_INVALID_PARAMETER},
    {"guard pages", kNoAddress, kPage, MEM_COMMIT, PAGE_READWRITE | PAGE_GUARD,
     ERROR_INVALID_PARAMETER},
    {"commit past the reservation's end", 15 * kPage, 2 * kPage, MEM_COMMIT, PAGE_READWRITE,
     ERROR_INVALID_ADDRESS},
    {"commit beyond the reservation", kRange, kPage, MEM_COMMIT, PAGE_READWRITE,
     ERROR_INVALID_ADDRESS},
    {"reserve over the reservation", 0, kPage, MEM_RESERVE, PAGE_READWRITE, ERROR_INVALID_ADDRESS},
    {"range past the end of the address space", 0, 0xFFFFFFF0, MEM_RESERVE, PAGE_READWRITE,
     ERROR_INVALID_PARAMETER},
};

TEST_F(Reservation, VirtualAllocRefusesBadArgumentsWithThePlatformsCodes) {
  for (const AllocError& row : kAllocErrors) {
    SCOPED_TRACE(row.what);
    LPVOID address = row.offset == kNoAddress ? nullptr : at(base_, row.offset);
    SetLastError(kSentinelError);
    EXPECT_EQ(nullptr, VirtualAlloc(address, row.size, row.type, row.protect));
    EXPECT_EQ(row.error, GetLastError());
  }
  expect_region(0, R, 0, 16);
}

struct FreeError {
  const char* what;
  DWORD offset;  // kNoAddress: the null address; kAfterEnd: just past the reservation
  DWORD size;
  DWORD type;
  DWORD error;
};

constexpr DWORD kAfterEnd = 0xFFFFFFFE;

const FreeError kFreeErrors[] = {
    {"release with a size", 0, kRange, MEM_RELEASE, ERROR_INVALID_PARAMETER},
    {"release inside the reservation", kPage, 0, MEM_RELEASE, ERROR_INVALID_PARAMETER},
    {"release of free address space", kAfterEnd, 0, MEM_RELEASE, ERROR_INVALID_ADDRESS},
    {"release of the null address", kNoAddress, 0, MEM_RELEASE, ERROR_INVALID_PARAMETER},
    {"decommit and release at once", 0, 0, MEM_DECOMMIT | MEM_RELEASE, ERROR_INVALID_PARAMETER},
    {"no free type", 0, kPage, 0, ERROR_INVALID_PARAMETER},
    {"decommit past the reservation's end", 15 * kPage, 2 * kPage, MEM_DECOMMIT,
     ERROR_INVALID_PARAMETER},
    {"decommit size zero away from the base", kPage, 0, MEM_DECOMMIT, ERROR_INVALID_PARAMETER},
    {"decommit of free address space", kAfterEnd, kPage, MEM_DECOMMIT, ERROR_INVALID_ADDRESS},
};

TEST_F(Reservation, VirtualFreeRefusesWrongCombinationsWithThePlatformsCodes) {
  ASSERT_NE(nullptr, VirtualAlloc(base_, kRange, MEM_COMMIT, PAGE_READWRITE));
  for (const FreeError& row : kFreeErrors) {
    SCOPED_TRACE(row.what);
    LPVOID address = row.offset == kNoAddress  ? nullptr
                     : row.offset == kAfterEnd ? at(base_, kRange)
                                               : at(base_, row.offset);
    SetLastError(kSentinelError);
    EXPECT_FALSE(VirtualFree(address, row.size, row.type));
    EXPECT_EQ(row.error, GetLastError());
  }
  expect_region(0, C, PAGE_READWRITE, 16);
}

TEST(VirtualFree, ReleasingTwiceFailsTheSecondTime) {
  LPVOID base = VirtualAlloc(nullptr, kPage, MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(nullptr, base);
  ASSERT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
  SetLastError(kSentinelError);
  EXPECT_FALSE(VirtualFree(base, 0, MEM_RELEASE));
  EXPECT_EQ(DWORD(ERROR_INVALID_ADDRESS), GetLastError());
}

TEST_F(Reservation, VirtualProtectReportsTheFirstPagesOldProtection) {
  ASSERT_NE(nullptr, VirtualAlloc(base_, kPage, MEM_COMMIT, PAGE_READONLY));
  ASSERT_NE(nullptr, VirtualAlloc(at(base_, kPage), kPage, MEM_COMMIT, PAGE_READWRITE));
  DWORD old = 0;
  ASSERT_TRUE(VirtualProtect(at(base_, 10), kPage, PAGE_READWRITE, &old));
  EXPECT_EQ(DWORD(PAGE_READONLY), old);
  expect_region(0, C, PAGE_READWRITE, 2);
  ASSERT_TRUE(VirtualProtect(base_, 2 * kPage, PAGE_NOACCESS, &old));
  EXPECT_EQ(DWORD(PAGE_READWRITE), old);
}

TEST_F(Reservation, VirtualProtectRefusesPagesThatAreNotCommitted) {
  ASSERT_NE(nullptr, VirtualAlloc(base_, kPage, MEM_COMMIT, PAGE_READWRITE));
  struct Row {
    const char* what;
    DWORD offset;
    DWORD size;
    DWORD protect;
    bool with_old;
    DWORD error;
  } rows[] = {
      {"a reserved page", kPage, kPage, PAGE_READONLY, true, ERROR_INVALID_ADDRESS},
      {"committed then reserved", 0, 2 * kPage, PAGE_READONLY, true, ERROR_INVALID_ADDRESS},
      {"past the reservation", 15 * kPage, 2 * kPage, PAGE_READONLY, true, ERROR_INVALID_ADDRESS},
      {"no place for the old protection", 0, kPage, PAGE_READONLY, false, ERROR_INVALID_PARAMETER},
      {"an unknown protection", 0, kPage, 0x3, true, ERROR_INVALID_PARAMETER},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    DWORD old = kSentinelError;
    SetLastError(kSentinelError);
    EXPECT_FALSE(VirtualProtect(at(base_, row.offset), row.size, row.protect,
                                row.with_old ? &old : nullptr));
    EXPECT_EQ(row.error, GetLastError());
    EXPECT_EQ(kSentinelError, old);
  }
  expect_region(0, C, PAGE_READWRITE, 1);
}

}  // namespace
