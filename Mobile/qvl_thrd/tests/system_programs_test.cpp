// Which programs get no agent.
#include "system_programs.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemPrograms, TheFourSystemProgramsAreKnownByFileNameInAnyCase) {
  struct Case {
    const char16_t* path;
    bool system;
  };
  const Case cases[] = {
      {u"\\Windows\\gwes.exe", true},       {u"\\Windows\\WATCHDOG.EXE", true},
      {u"services.exe", true},              {u"\\Windows\\Device.exe", true},
      {u"\\Windows\\agent_target.exe", false}, {u"\\device.exe\\other.exe", false},
      {u"\\Windows\\xdevice.exe", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.path)));
    EXPECT_EQ(c.system, is_system_program(c.path));
  }
}

}  // namespace
