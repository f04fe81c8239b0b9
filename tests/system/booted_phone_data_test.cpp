// The booted phone holds the installation data where the reader looks for it. A program of its
// own: the phone runs its processes in this one, so the allocations stay the platform's own.
#include <gtest/gtest.h>

#include <string>

#include "booted_phone.h"
#include "qvl_pro_s.h"
#include "test_record.h"

namespace {

using phone_test::narrow;

using BootedPhoneWithData = phone_test::BootedPhone;

TEST_F(BootedPhoneWithData, HoldsTheLanguageAndDefaultsFilesWhereTheReaderLooks) {
  for (const char16_t* file :
       {u"\\Windows\\Language\\PRO00044.INI", u"\\Windows\\Language\\Chr00044.udt",
        u"\\Windows\\Language\\Chr00044.INI", u"\\Windows\\Defaults\\SYS00044.VS001",
        u"\\Windows\\Defaults\\SYS00044.VS004", u"\\Windows\\Defaults\\SYS00044.VB001",
        u"\\Windows\\Defaults\\SYS00044.VB004", u"\\Windows\\Defaults\\Default Application.dtp"})
    EXPECT_NE(GetFileAttributesW(file), 0xFFFFFFFFu) << narrow(file);
  EXPECT_GT(qvlpro_LoadPrompts(44, u"\\Windows\\Language", 0, 0), 1000);
  EXPECT_EQ(narrow(qvlpro_GetPromptW(4226)), "Sunday");  // day_of_week
  qvlpro_DeletePrompts();
}

}  // namespace
