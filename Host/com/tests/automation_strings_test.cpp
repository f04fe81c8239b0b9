// Automation strings: the copy with its byte length before it, null in and out, and freeing
// that the live count follows.
#include <host/com_switches.h>
#include <oleauto.h>
#include <string.h>

#include <gtest/gtest.h>

namespace {

TEST(AutomationStrings, CopyCarriesItsByteLengthBeforeTheCharactersAndEndsWithZero) {
  long before = host::live_automation_strings();
  const OLECHAR text[] = u"Ring tone";
  BSTR copy = SysAllocString(text);
  ASSERT_NE(nullptr, copy);
  EXPECT_NE(text, copy);
  EXPECT_EQ(0, memcmp(text, copy, sizeof text));
  DWORD bytes = 0;
  memcpy(&bytes, reinterpret_cast<char*>(copy) - sizeof(DWORD), sizeof bytes);
  EXPECT_EQ(9u * sizeof(OLECHAR), bytes);
  EXPECT_EQ(before + 1, host::live_automation_strings());
  SysFreeString(copy);
  EXPECT_EQ(before, host::live_automation_strings());
}

TEST(AutomationStrings, EmptyTextGivesAnEmptyStringOfLengthZero) {
  BSTR empty = SysAllocString(u"");
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(0, empty[0]);
  DWORD bytes = 1;
  memcpy(&bytes, reinterpret_cast<char*>(empty) - sizeof(DWORD), sizeof bytes);
  EXPECT_EQ(0u, bytes);
  SysFreeString(empty);
}

TEST(AutomationStrings, NullTextGivesNullAndFreeingNullDoesNothing) {
  long before = host::live_automation_strings();
  EXPECT_EQ(nullptr, SysAllocString(nullptr));
  SysFreeString(nullptr);
  EXPECT_EQ(before, host::live_automation_strings());
}

}  // namespace
