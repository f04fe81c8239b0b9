// The installed library as the reader loads it: its exports by name and by ordinal.
#include <windows.h>

#include "testing/device_root_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {


class QvlProSDll : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::make_unique<host::testing::TemporaryDeviceRoot>("qvl_pro_s_dll");
    std::filesystem::create_directories(root->path() / "Lang");
    ASSERT_TRUE(root->install("qvl_pro_s.dll"));
    module = LoadLibraryW(u"qvl_pro_s.dll");
    ASSERT_NE(module, nullptr) << "error " << GetLastError();
  }
  void TearDown() override {
    if (module != nullptr) FreeLibrary(module);
    root.reset();
  }
  template <class Function>
  Function export_named(const char16_t* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  }

  std::unique_ptr<host::testing::TemporaryDeviceRoot> root;
  HMODULE module = nullptr;
};

TEST_F(QvlProSDll, ExportsEachFunctionByNameAndByItsOrdinal) {
  const char16_t* names[] = {u"VersionCheck",          u"qvlpro_ConvertW",
                             u"qvlpro_DeletePrompts",  u"qvlpro_DeleteStringD",
                             u"qvlpro_DeleteStringW",  u"qvlpro_ExpandPromptW",
                             u"qvlpro_GetPromptD",     u"qvlpro_GetPromptFromLabelW",
                             u"qvlpro_GetPromptLabelW", u"qvlpro_GetPromptW",
                             u"qvlpro_IsUnicode",      u"qvlpro_LoadPrompts"};
  for (int ordinal = 1; ordinal <= 12; ++ordinal) {
    SCOPED_TRACE(ordinal);
    FARPROC by_name = GetProcAddress(module, names[ordinal - 1]);
    EXPECT_NE(by_name, nullptr);
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(ordinal)), by_name);
  }
  SetLastError(0xDEADBEEF);
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(13)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

TEST_F(QvlProSDll, KeepsItsInternalsToItself) {
  for (const char16_t* name : {u"parse_prompt_markup", u"strlen32", u"prompt_labels"}) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(name)));
    SetLastError(0xDEADBEEF);
    EXPECT_EQ(GetProcAddress(module, name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }
}

TEST_F(QvlProSDll, AnswersTheVersionCheckAndServesPromptsFromItsFirstLoad) {
  auto version_check = export_named<LONG (*)(short)>(u"VersionCheck");
  auto load = export_named<int (*)(int, const WCHAR*, int, int)>(u"qvlpro_LoadPrompts");
  auto get = export_named<const WCHAR* (*)(int)>(u"qvlpro_GetPromptW");
  auto get_codes = export_named<const DWORD* (*)(int)>(u"qvlpro_GetPromptD");
  auto label = export_named<const WCHAR* (*)(int)>(u"qvlpro_GetPromptLabelW");
  auto release = export_named<void (*)()>(u"qvlpro_DeletePrompts");
  ASSERT_TRUE(version_check && load && get && get_codes && label && release);

  EXPECT_EQ(version_check(0), 2007);
  EXPECT_EQ(version_check(1), 0);
  ASSERT_NE(get(5), nullptr);
  EXPECT_EQ(std::u16string(get(5)), u"");
  EXPECT_EQ(std::u16string(label(3608)), u"AREA_TYPE3c");

  root->write_file("Lang/PRO00044.INI", "percent = !PAUSE!%\r\n");
  EXPECT_EQ(load(44, u"\\Lang", 0, 0), 1);
  EXPECT_EQ(std::u16string(get(9)), u"!PAUSE!%");
  EXPECT_EQ(get_codes(9)[0], 0x10007u);
  release();
  EXPECT_EQ(std::u16string(get(9)), u"");
}

}  // namespace
