// The shared block's key-message count: raised and lowered atomically by many posters, never
// below 0.
#include <windows.h>

#include <osmshare.h>

#include <gtest/gtest.h>

namespace {

constexpr int RAISES_PER_THREAD = 2000;

DWORD WINAPI raise_many(LPVOID parameter) {
  auto* share = static_cast<osmshare*>(parameter);
  for (int i = 0; i < RAISES_PER_THREAD; ++i) {
    osmshare_raise_keys_in_flight(share);
    osmshare_raise_keys_in_flight(share);
    osmshare_lower_keys_in_flight(share);
  }
  return 0;
}

TEST(SharedBlock, KeyMessageCountKeepsEveryRaiseOfSeveralThreads) {
  osmshare share{};
  HANDLE threads[4];
  for (HANDLE& thread : threads) {
    thread = CreateThread(nullptr, 0, raise_many, &share, 0, nullptr);
    ASSERT_NE(nullptr, thread);
  }
  ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(4, threads, TRUE, 60000));
  for (HANDLE thread : threads) CloseHandle(thread);
  EXPECT_EQ(4 * RAISES_PER_THREAD, osmshare_keys_in_flight(&share));
}

TEST(SharedBlock, KeyMessageCountIsNotLoweredBelowZero) {
  osmshare share{};
  osmshare_lower_keys_in_flight(&share);
  EXPECT_EQ(0, osmshare_keys_in_flight(&share));
  osmshare_raise_keys_in_flight(&share);
  osmshare_lower_keys_in_flight(&share);
  osmshare_lower_keys_in_flight(&share);
  EXPECT_EQ(0, osmshare_keys_in_flight(&share));
}

TEST(SharedBlock, ReadOffsetIsKeptLittleEndianAtByteSix) {
  osmshare share{};
  osmshare_set_read_offset(&share, 0x0A0B0C0D);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&share);
  EXPECT_EQ(0x0D, bytes[6]);
  EXPECT_EQ(0x0A, bytes[9]);
  EXPECT_EQ(0x0A0B0C0Du, osmshare_read_offset(&share));
}

}  // namespace
