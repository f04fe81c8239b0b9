// A program may replace the global allocation with a heap whose lock is held while it commits
// pages and which sleeps while another thread holds it (the shared heap of the deliverables).
// The host's page table and the kernel's waits (under the kernel lock) therefore never allocate
// through it: counted here by a replaced global allocation that notes the calls of the testing
// thread.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <new>

#include "kernel/internal/object.h"

namespace {
thread_local bool counting = false;
thread_local bool only_under_the_kernel_lock = false;
thread_local int counted = 0;

void count_call() {
  if (counting && (!only_under_the_kernel_lock || host::KernelMutex::held_by_caller())) ++counted;
}
}  // namespace

void* operator new(size_t size) {
  count_call();
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
void operator delete(void* block) noexcept {
  if (block != nullptr) count_call();
  std::free(block);
}
void operator delete(void* block, size_t) noexcept { operator delete(block); }

namespace {

// The calls of the program's global allocation that `action` makes on this thread.
template <class Action>
int program_heap_calls(Action action) {
  counted = 0;
  counting = true;
  action();
  counting = false;
  return counted;
}

TEST(ProgramHeap, ReservingCommittingAndReleasingPagesNeverReachIt) {
  void* base = nullptr;
  EXPECT_EQ(0, program_heap_calls([&] { base = VirtualAlloc(nullptr, 0x40000, MEM_RESERVE, PAGE_NOACCESS); }));
  ASSERT_NE(nullptr, base);
  EXPECT_EQ(0, program_heap_calls([&] { EXPECT_NE(nullptr, VirtualAlloc(base, 0x2000, MEM_COMMIT, PAGE_READWRITE)); }));
  EXPECT_EQ(0, program_heap_calls([&] { EXPECT_TRUE(VirtualFree(base, 0x2000, MEM_DECOMMIT)); }));
  EXPECT_EQ(0, program_heap_calls([&] { EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE)); }));
}

// The heap's own wait (a sleep while another thread holds its lock) and a wait on an object:
// nothing under the kernel lock once the thread has waited before.
TEST(ProgramHeap, SleepsAndWaitsNeverReachItUnderTheKernelLock) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  Sleep(1);  // the thread's first wait makes its record
  only_under_the_kernel_lock = true;
  EXPECT_EQ(0, program_heap_calls([] { Sleep(1); }));
  EXPECT_EQ(0, program_heap_calls([&] { EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(event, 1)); }));
  only_under_the_kernel_lock = false;
  CloseHandle(event);
}

}  // namespace
