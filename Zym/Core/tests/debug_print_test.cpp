// The debug print: whole lines, cut at 1500 characters, silent while the mutex is held.
#include "debug_print.h"

#include <host/debug_sink.h>

#include "kernel/internal/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DebugPrint, WritesTheFormattedLineToTheDebugOutput) {
  host::debug_sink::clear();
  zym_debug_print(u"ZYM32: switch from client %x to %x\n", 0x10u, 0x2fu);
  EXPECT_EQ(u"ZYM32: switch from client 10 to 2f\n", host::debug_sink::take());
}

TEST(DebugPrint, CutsLongTextAt1500Characters) {
  std::u16string text(1600, u'x');
  host::debug_sink::clear();
  zym_debug_print(u"%s", text.c_str());
  EXPECT_EQ(std::u16string(1500, u'x'), host::debug_sink::take());
}

DWORD WINAPI hold_mutex(LPVOID parameter) {
  // The mutex exists already (the print made it), so it is taken by a wait.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, ZYM_DEBUG_MUTEX_NAME);
  WaitForSingleObject(mutex, INFINITE);
  SetEvent(static_cast<HANDLE>(parameter));
  Sleep(1500);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  return 0;
}

TEST(DebugPrint, PrintsNothingWhileAnotherPartyHoldsTheMutexLongerThanASecond) {
  host::clock::use_virtual(true);
  HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE holder = CreateThread(nullptr, 0, hold_mutex, held, 0, nullptr);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(held, 20000));
  host::debug_sink::clear();
  DWORD start = GetTickCount();
  zym_debug_print(u"lost line\n");
  EXPECT_EQ(1000u, GetTickCount() - start);
  EXPECT_EQ(u"", host::debug_sink::take());
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(holder, 20000));
  zym_debug_print(u"kept line\n");
  EXPECT_EQ(u"kept line\n", host::debug_sink::take());
  CloseHandle(holder);
  CloseHandle(held);
  host::clock::use_virtual(false);
}

}  // namespace
