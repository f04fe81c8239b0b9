#include <gtest/gtest.h>

#include "compatibility.h"
#include "device_environment.h"
#include "key_scan.h"

namespace {

#define DRIVER_KEY "[HKEY_LOCAL_MACHINE\\Software\\Quorvel\\Keyboard Driver]\n"

TEST(KeyScan, TheLibraryNamedInTheRegistryAnswersWithKeyAndShiftState) {
  common_test::seed_registry(DRIVER_KEY "\"QuorvelDLL\"=\"test_keyboard.dll\"\n");
  KeyScanLibrary library;
  ASSERT_TRUE(library.is_available());
  struct ScanCase {
    WCHAR character;
    SHORT scan;
  };
  constexpr ScanCase cases[] = {{u'a', 0x41}, {u'Z', 0x15A}, {u'7', 0x37}, {u'!', -1}};
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.character));
    EXPECT_EQ(library.scan(c.character), c.scan);
  }
}

struct UnservedCase {
  const char* what;
  const char* registry;
};

TEST(KeyScan, WithoutAServingLibraryEveryCharacterScansToZero) {
  constexpr UnservedCase cases[] = {
      {"no key", ""},
      {"no value", DRIVER_KEY},
      {"a value that is no text", DRIVER_KEY "\"QuorvelDLL\"=dword:00000001\n"},
      {"a library that is not there", DRIVER_KEY "\"QuorvelDLL\"=\"missing.dll\"\n"},
      {"a library without the function", DRIVER_KEY "\"QuorvelDLL\"=\"test_plain.dll\"\n"},
  };
  for (const UnservedCase& c : cases) {
    SCOPED_TRACE(c.what);
    common_test::seed_registry(c.registry);
    KeyScanLibrary library;
    EXPECT_FALSE(library.is_available());
    EXPECT_EQ(library.scan(u'a'), 0);
    EXPECT_EQ(library.scan(u'A'), 0);
  }
}

TEST(KeyScan, ALibraryWithoutTheFunctionIsLetGoAndTheFailureRemembered) {
  common_test::seed_registry(DRIVER_KEY "\"QuorvelDLL\"=\"test_plain.dll\"\n");
  KeyScanLibrary library;
  EXPECT_EQ(GetModuleHandleW(u"test_plain.dll"), nullptr);
  common_test::seed_registry(DRIVER_KEY "\"QuorvelDLL\"=\"test_keyboard.dll\"\n");
  EXPECT_EQ(library.scan(u'a'), 0);
  EXPECT_FALSE(library.is_available());
}

// The only test that calls ce_VkKeyScan: its library is looked up on the first call of the
// process and never again.
TEST(KeyScan, TheProcessLooksTheLibraryUpOnceAndNeverRetriesTheRegistry) {
  common_test::seed_registry("");
  EXPECT_EQ(ce_VkKeyScan(u'a'), 0);
  common_test::seed_registry(DRIVER_KEY "\"QuorvelDLL\"=\"test_keyboard.dll\"\n");
  EXPECT_EQ(ce_VkKeyScan(u'a'), 0);
  EXPECT_EQ(ce_VkKeyScan(u'Z'), 0);
}

}  // namespace
