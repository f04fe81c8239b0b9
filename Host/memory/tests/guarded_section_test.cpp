// Guarded calls: faults inside become reported failures, and the program goes on.
#include "guarded_section.h"

#include <pthread.h>
#include <signal.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <barrier>
#include <cstring>
#include <functional>
#include <thread>

#include "memory_test_support.h"

namespace {

using memory_test::at;
using memory_test::kPage;

// Four pages, no access, released at the end: reading any of them faults.
class Guards : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&fault_, 0xCD, sizeof fault_);
    base_ = VirtualAlloc(nullptr, 4 * kPage, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(nullptr, base_);
  }
  void TearDown() override { VirtualFree(base_, 0, MEM_RELEASE); }

  LPVOID base_ = nullptr;
  GUARDED_FAULT fault_;
};

BYTE read_byte(const void* address) { return *static_cast<const volatile BYTE*>(address); }

void read_through_context(void* context) { read_byte(*static_cast<void**>(context)); }

TEST_F(Guards, GuardedReadOfAnInaccessibleAddressReportsTheCodeAndAddress) {
  void* address = at(base_, 0x10);
  EXPECT_FALSE(host_guarded_call(read_through_context, &address, &fault_));
  EXPECT_EQ(EXCEPTION_ACCESS_VIOLATION, fault_.code);
  EXPECT_EQ(address, fault_.data_address);
  EXPECT_EQ(DWORD(GUARDED_ACCESS_READ), fault_.access);
  EXPECT_NE(nullptr, fault_.instruction_address);

  // The program goes on, and the same address can be read once it is committed.
  ASSERT_NE(nullptr, VirtualAlloc(base_, kPage, MEM_COMMIT, PAGE_READONLY));
  EXPECT_TRUE(host_guarded_call(read_through_context, &address, &fault_));
}

TEST_F(Guards, CallThatDoesNotFaultReturnsTrueAndLeavesTheFaultAlone) {
  int calls = 0;
  EXPECT_TRUE(host::guarded([&] { ++calls; }, &fault_));
  EXPECT_EQ(1, calls);
  EXPECT_EQ(0xCDCDCDCDu, fault_.code);
}

TEST_F(Guards, WriteToAReadOnlyPageReportsAWrite) {
  ASSERT_NE(nullptr, VirtualAlloc(base_, kPage, MEM_COMMIT, PAGE_READONLY));
  BYTE* target = at(base_, 100);
  EXPECT_FALSE(host::guarded([&] { *reinterpret_cast<volatile BYTE*>(target) = 1; }, &fault_));
  EXPECT_EQ(EXCEPTION_ACCESS_VIOLATION, fault_.code);
  EXPECT_EQ(target, fault_.data_address);
  EXPECT_EQ(DWORD(GUARDED_ACCESS_WRITE), fault_.access);
}

TEST_F(Guards, CallIntoAnInaccessiblePageReportsAnExecuteAtThatAddress) {
  auto entry = reinterpret_cast<void (*)()>(at(base_, kPage));
  EXPECT_FALSE(host::guarded([&] { entry(); }, &fault_));
  EXPECT_EQ(EXCEPTION_ACCESS_VIOLATION, fault_.code);
  EXPECT_EQ(DWORD(GUARDED_ACCESS_EXECUTE), fault_.access);
  EXPECT_EQ(reinterpret_cast<void*>(entry), fault_.data_address);
  EXPECT_EQ(reinterpret_cast<void*>(entry), fault_.instruction_address);
}

TEST_F(Guards, InnerGuardTakesTheInnerFaultAndTheOuterGuardTakesALaterOne) {
  GUARDED_FAULT inner = {};
  bool inner_result = true;
  bool outer_went_on = false;
  EXPECT_FALSE(host::guarded(
      [&] {
        inner_result = host::guarded([&] { read_byte(at(base_, 1)); }, &inner);
        outer_went_on = true;
        read_byte(at(base_, 2 * kPage));
      },
      &fault_));
  EXPECT_FALSE(inner_result);
  EXPECT_EQ(at(base_, 1), inner.data_address);
  EXPECT_TRUE(outer_went_on);
  EXPECT_EQ(at(base_, 2 * kPage), fault_.data_address);
}

TEST_F(Guards, FaultAfterAnInnerGuardReturnedNormallyGoesToTheOuterGuard) {
  bool inner_result = false;
  EXPECT_FALSE(host::guarded(
      [&] {
        inner_result = host::guarded([] {});
        read_byte(at(base_, 3 * kPage));
      },
      &fault_));
  EXPECT_TRUE(inner_result);
  EXPECT_EQ(at(base_, 3 * kPage), fault_.data_address);
}

TEST_F(Guards, GuardsInTwoThreadsAtOnceEachReportTheirOwnFaults) {
  constexpr int kRounds = 200;
  std::barrier start(2);
  auto fault_repeatedly = [&](DWORD page, int* caught) {
    start.arrive_and_wait();
    for (int round = 0; round < kRounds; ++round) {
      BYTE* address = at(base_, page * kPage + DWORD(round));
      GUARDED_FAULT fault = {};
      if (!host::guarded([&] { read_byte(address); }, &fault) && fault.data_address == address) {
        ++*caught;
      }
    }
  };
  int caught_first = 0;
  int caught_second = 0;
  std::thread first(fault_repeatedly, 0, &caught_first);
  std::thread second(fault_repeatedly, 2, &caught_second);
  first.join();
  second.join();
  EXPECT_EQ(kRounds, caught_first);
  EXPECT_EQ(kRounds, caught_second);
}

// Divides without the sanitizer's own check, so the processor's fault is what happens.
__attribute__((noinline, no_sanitize("undefined"))) int divide(int dividend, int divisor) {
  return dividend / divisor;
}

TEST_F(Guards, IntegerDivisionByZeroIsCaught) {
  volatile int divisor = 0;
  volatile int result = 0;
  EXPECT_FALSE(host::guarded([&] { result = divide(10, divisor); }, &fault_));
  EXPECT_EQ(EXCEPTION_INT_DIVIDE_BY_ZERO, fault_.code);
  EXPECT_EQ(nullptr, fault_.data_address);
  EXPECT_NE(nullptr, fault_.instruction_address);
  EXPECT_EQ(0, result);
}

sigset_t current_signal_mask() {
  sigset_t mask;
  sigemptyset(&mask);
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return mask;
}

bool is_blocked(const sigset_t& mask, int signal) { return sigismember(&mask, signal) == 1; }

// A fault leaves the thread's signal mask as it was, so the next fault of each kind on the
// same thread is caught and reported as well.
TEST_F(Guards, FaultsInARowOnOneThreadAreEachReportedAndLeaveTheMaskAsItWas) {
  sigset_t before = current_signal_mask();
  volatile int divisor = 0;
  volatile int quotient = 0;  // kept, so that an optimised build still divides
  struct Step {
    const char* name;
    std::function<void()> body;
    DWORD code;
  } steps[] = {
      {"read", [&] { read_byte(at(base_, 5)); }, EXCEPTION_ACCESS_VIOLATION},
      {"read again", [&] { read_byte(at(base_, kPage + 6)); }, EXCEPTION_ACCESS_VIOLATION},
      {"division", [&] { quotient = divide(1, divisor); }, EXCEPTION_INT_DIVIDE_BY_ZERO},
      {"division again", [&] { quotient = divide(2, divisor); }, EXCEPTION_INT_DIVIDE_BY_ZERO},
      {"read after a division", [&] { read_byte(at(base_, 7)); }, EXCEPTION_ACCESS_VIOLATION},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    GUARDED_FAULT fault = {};
    EXPECT_FALSE(host::guarded([&] { step.body(); }, &fault));
    EXPECT_EQ(step.code, fault.code);
    sigset_t after = current_signal_mask();
    for (int signal : {SIGSEGV, SIGFPE, SIGBUS, SIGILL})
      EXPECT_EQ(is_blocked(before, signal), is_blocked(after, signal)) << "signal " << signal;
  }
}

volatile bool keep_recursing = true;

// Recurses until the stack runs out (the flag is never cleared).
__attribute__((noinline)) int recurse(int depth) {
  volatile char frame[512];
  frame[0] = char(depth);
  return (keep_recursing ? recurse(depth + 1) : 0) + frame[0];
}

void* overflow_under_guard(void* result) {
  auto* fault = static_cast<GUARDED_FAULT*>(result);
  if (host::guarded([] { recurse(0); }, fault)) return nullptr;
  // The thread goes on after its stack ran out.
  return host::guarded([] {}) ? result : nullptr;
}

TEST(GuardedStack, StackOverflowInsideAGuardIsReported) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  GUARDED_FAULT fault = {};
  pthread_t thread;
  ASSERT_EQ(0, pthread_create(&thread, &attributes, overflow_under_guard, &fault));
  void* went_on = nullptr;
  pthread_join(thread, &went_on);
  pthread_attr_destroy(&attributes);
  EXPECT_EQ(&fault, went_on);
  EXPECT_EQ(EXCEPTION_STACK_OVERFLOW, fault.code);
}

TEST(GuardedDeath, FaultOutsideAnyGuardStillEndsTheProgramWithTheSignal) {
  GTEST_FLAG_SET(death_test_style, "fast");  // no re-executing under an emulator
  EXPECT_EXIT(
      {
        host::guarded([] {});  // the handler is installed
        read_byte(reinterpret_cast<const void*>(16));
      },
      testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
