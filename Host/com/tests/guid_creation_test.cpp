// CoCreateGuid: random GUIDs that differ and carry the version-4 marks, a null pointer
// refused, and the queued sequence a test sets (a GUID whose first part is 0 included).
#include <host/com_switches.h>
#include <objbase.h>
#include <string.h>

#include <gtest/gtest.h>

namespace {

bool same_guid(const GUID& a, const GUID& b) { return memcmp(&a, &b, sizeof a) == 0; }

TEST(GuidCreation, RandomGuidsDifferAndCarryTheVersionAndVariantBits) {
  host::clear_queued_guids();
  GUID first, second;
  memset(&first, 0xCC, sizeof first);
  ASSERT_EQ(S_OK, CoCreateGuid(&first));
  ASSERT_EQ(S_OK, CoCreateGuid(&second));
  EXPECT_FALSE(same_guid(first, second));
  EXPECT_EQ(0x4000, first.Data3 & 0xF000);
  EXPECT_EQ(0x80, first.Data4[0] & 0xC0);
}

TEST(GuidCreation, NullPointerIsAnInvalidArgument) {
  EXPECT_EQ(E_INVALIDARG, CoCreateGuid(nullptr));
}

TEST(GuidCreation, QueuedGuidsComeFirstInOrderThenRandomOnesAgain) {
  const GUID queued[2] = {{0, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}},
                          {0x12345678, 0x9ABC, 0xDEF0, {1, 1, 2, 3, 5, 8, 13, 21}}};
  host::queue_next_guids(queued, 2);
  GUID got[3];
  for (GUID& guid : got) ASSERT_EQ(S_OK, CoCreateGuid(&guid));
  EXPECT_TRUE(same_guid(queued[0], got[0])) << "a first part of 0 is given as queued";
  EXPECT_TRUE(same_guid(queued[1], got[1]));
  EXPECT_FALSE(same_guid(queued[1], got[2]));
  EXPECT_EQ(0x4000, got[2].Data3 & 0xF000);
}

TEST(GuidCreation, ClearingDropsWhatWasQueued) {
  const GUID queued = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};
  host::queue_next_guids(&queued, 1);
  host::clear_queued_guids();
  GUID got;
  ASSERT_EQ(S_OK, CoCreateGuid(&got));
  EXPECT_FALSE(same_guid(queued, got));
}

}  // namespace
