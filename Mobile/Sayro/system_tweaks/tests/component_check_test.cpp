// The component check over small libraries that answer what each case needs: the codes, the
// messages (prompt or built-in text), the passes and platforms, and the loaded libraries.
#include <gtest/gtest.h>
#include <host/message_box_script.h>

#include <string>
#include <vector>

#include <testing/device_root_fixture.h>
#include "qvl_pro_s.h"
#include "component_check.h"

namespace {

constexpr DWORD PHONE = VER_PLATFORM_WIN32_CE;
constexpr DWORD OTHER_PLATFORM = VER_PLATFORM_WIN32_NT;

DWORD phone_platform() { return PHONE; }

COMPONENT_ROW row(const WCHAR* module, const WCHAR* file, DWORD pass = 1, DWORD platform = PHONE) {
  return {platform, module, file, 0, file, 2007, 2007, pass};
}

// The message boxes asked, as "caption | text".
std::vector<std::u16string> boxes_asked() {
  std::vector<std::u16string> boxes;
  for (const host::MessageBoxCall& call : host::take_message_box_calls()) {
    EXPECT_EQ(static_cast<UINT>(MB_ICONHAND), call.type & MB_ICONMASK);
    boxes.push_back(call.caption + u" | " + call.text);
  }
  return boxes;
}

std::u16string built_in(int message, const std::u16string& file) {
  const std::u16string heads[] = {u"Error Code 1 - version\n\nThe file " + file + u" is the wrong version.",
                                  u"Error Code 2 - version\n\nThere is a problem with the file " + file + u".",
                                  u"Error Code 3 - version\n\nUnable to locate " + file + u"."};
  const std::u16string tail = message == 3 ? u"\n\nPlease RESTART your computer and then\ninstall this file."
                                           : u"\n\nPlease RESTART your computer and then\nre-install this file.";
  return u"Startup Error | " + heads[message - 1] + tail;
}

class ComponentCheck : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* library : {"version_2007.dll", "version_2006.dll", "version_none.dll", "version_decorated.dll"})
      ASSERT_TRUE(root.install(library)) << library;
    load_prompts("ERROR_VERSION1 = %s has the wrong version.\r\n"
                 "ERROR_VERSION2 = %s has no version check.\r\n"
                 "ERROR_VERSION3 = %s cannot be found.\r\n"
                 "IDC_STARTUP_ERROR6 = Start-up error\r\n");
    reset_component_check();
    set_component_platform_source(phone_platform);
    host::take_message_box_calls();
  }
  void TearDown() override {
    set_component_platform_source(nullptr);
    qvlpro_DeletePrompts();
  }
  void load_prompts(const std::string& lines) {
    root.write_file("Lang/PRO00044.INI", lines);
    ASSERT_GT(qvlpro_LoadPrompts(44, u"\\Lang", 0, 0), 0);
  }

  host::testing::TemporaryDeviceRoot root{"component_check"};
};

TEST_F(ComponentCheck, OutcomesOfOnePassAsATable) {
  struct Case {
    const char* name;
    std::vector<COMPONENT_ROW> rows;
    int pass;
    int code;
    std::vector<std::u16string> boxes;
  };
  const Case cases[] = {
      {"all good", {row(u"VERSION_2007", u"version_2007.dll"), row(u"VERSION_DECORATED", u"version_decorated.dll")},
       1, 0, {}},
      {"old version, later rows still checked",
       {row(u"VERSION_2006", u"version_2006.dll"), row(u"VERSION_NONE", u"version_none.dll")},
       1, COMPONENT_NO_VERSION_FUNCTION,
       {u"Start-up error | version_2006.dll has the wrong version.",
        u"Start-up error | version_none.dll has no version check."}},
      {"old version alone", {row(u"VERSION_2006", u"version_2006.dll")}, 1, COMPONENT_WRONG_VERSION,
       {u"Start-up error | version_2006.dll has the wrong version."}},
      {"no export", {row(u"VERSION_NONE", u"version_none.dll")}, 1, COMPONENT_NO_VERSION_FUNCTION,
       {u"Start-up error | version_none.dll has no version check."}},
      {"missing file", {row(u"ABSENT", u"absent.dll")}, 1, COMPONENT_NOT_FOUND,
       {u"Start-up error | absent.dll cannot be found."}},
      {"second-pass row skipped in the first pass", {row(u"ABSENT", u"absent.dll", 0)}, 1, 0, {}},
      {"second-pass row checked in the second pass", {row(u"ABSENT", u"absent.dll", 0)}, 0, COMPONENT_NOT_FOUND,
       {u"Start-up error | absent.dll cannot be found."}},
      {"another platform's row skipped", {row(u"ABSENT", u"absent.dll", 1, OTHER_PLATFORM)}, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_component_check();
    EXPECT_EQ(c.code, check_component_rows(c.rows.data(), static_cast<int>(c.rows.size()), c.pass));
    EXPECT_EQ(c.boxes, boxes_asked());
  }
}

TEST_F(ComponentCheck, TheDecoratedNameIsFoundBeforeThePlainOne) {
  // The library's plain function answers 2006, its decorated one 2007.
  COMPONENT_ROW decorated = row(u"VERSION_DECORATED", u"version_decorated.dll");
  EXPECT_EQ(0, check_component_rows(&decorated, 1, 1));
  HMODULE library = LoadLibraryW(u"version_decorated.dll");
  ASSERT_NE(library, nullptr);
  auto plain = reinterpret_cast<LONG (*)(short)>(reinterpret_cast<void*>(GetProcAddressW(library, u"VersionCheck")));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(2006, plain(0));
  FreeLibrary(library);
}

TEST_F(ComponentCheck, ALoadedLibraryIsCheckedInPlaceAndOneLoadedForTheCheckIsFreedAgain) {
  COMPONENT_ROW good = row(u"VERSION_2007", u"version_2007.dll");
  ASSERT_EQ(GetModuleHandleW(u"VERSION_2007"), nullptr);
  EXPECT_EQ(0, check_component_rows(&good, 1, 1));
  EXPECT_EQ(GetModuleHandleW(u"VERSION_2007"), nullptr) << "loaded for the check, freed after it";

  HMODULE held = LoadLibraryW(u"version_2007.dll");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(0, check_component_rows(&good, 1, 1));
  EXPECT_EQ(GetModuleHandleW(u"VERSION_2007"), held) << "checked in place, still loaded";
  // Its own file is gone, yet the loaded module still answers.
  COMPONENT_ROW moved = row(u"VERSION_2007", u"absent.dll");
  EXPECT_EQ(0, check_component_rows(&moved, 1, 1));
  FreeLibrary(held);
  EXPECT_EQ(GetModuleHandleW(u"VERSION_2007"), nullptr);
}

TEST_F(ComponentCheck, MissingPromptsLibraryGivesBuiltInMessagesForItAndEveryLaterRow) {
  const COMPONENT_ROW rows[] = {row(u"QVL_PRO_S", u"absent_prompts.dll"), row(u"VERSION_2006", u"version_2006.dll"),
                                row(u"VERSION_NONE", u"version_none.dll")};
  EXPECT_EQ(COMPONENT_NO_VERSION_FUNCTION, check_component_rows(rows, 3, 1));
  const std::vector<std::u16string> expected = {built_in(3, u"absent_prompts.dll"), built_in(1, u"version_2006.dll"),
                                                built_in(2, u"version_none.dll")};
  EXPECT_EQ(expected, boxes_asked());
}

TEST_F(ComponentCheck, AVersionPromptThatIsNotAFormatOfOneTextGivesTheBuiltInMessage) {
  const COMPONENT_ROW old = row(u"VERSION_2006", u"version_2006.dll");
  for (const char* prompt : {"%s%d%s", "%n", "no name at all", "%s and %s"}) {
    SCOPED_TRACE(prompt);
    load_prompts(std::string("ERROR_VERSION1 = ") + prompt + "\r\nIDC_STARTUP_ERROR6 = Start-up error\r\n");
    EXPECT_EQ(COMPONENT_WRONG_VERSION, check_component_rows(&old, 1, 1));
    EXPECT_EQ(std::vector<std::u16string>{built_in(1, u"version_2006.dll")}, boxes_asked());
  }
}

TEST_F(ComponentCheck, TheTableChecksTheFiveLibrariesOfThePhoneInTwoPasses) {
  ASSERT_EQ(COMPONENT_ROWS, 5);
  const char16_t* modules[] = {u"QVL_PRO_S", u"QVLWINHK", u"QVL_OSM", u"QVL_SIT", u"QVL_MEM"};
  const DWORD passes[] = {1, 1, 0, 1, 1};
  for (int index = 0; index < COMPONENT_ROWS; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(std::u16string(modules[index]), std::u16string(component_table[index].module_name));
    EXPECT_EQ(std::u16string(modules[index]) + u".DLL", std::u16string(component_table[index].file_name));
    EXPECT_EQ(passes[index], component_table[index].pass);
    EXPECT_EQ(PHONE, component_table[index].platform_id);
  }
}

}  // namespace
