// The installed library as the reader loads it: the version check and the foundation classes
// by their exported names, and nothing of its internals.
#include <host/automation_strings.h>
#include <oleauto.h>
#include <windows.h>

#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <string>

namespace {

class QvlSitDll : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.install("qvl_mem.dll"));
    ASSERT_TRUE(root.install("qvl_sit.dll"));
    module = LoadLibraryW(u"qvl_sit.dll");
    ASSERT_NE(module, nullptr) << "error " << GetLastError();
  }
  void TearDown() override {
    if (module != nullptr) FreeLibrary(module);
  }

  host::testing::TemporaryDeviceRoot root{"qvl_sit_dll"};
  HMODULE module = nullptr;
};

TEST_F(QvlSitDll, AnswersTheVersionCheck) {
  auto version_check = reinterpret_cast<LONG (*)(short)>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, u"VersionCheck")));
  ASSERT_NE(version_check, nullptr);
  EXPECT_EQ(version_check(0), 2007);
  EXPECT_EQ(version_check(1), 0);
}

TEST_F(QvlSitDll, ExportsTheListAndTreeClassesForDerivingInOtherDeliverables) {
  const char16_t* names[] = {
      u"_ZN5List2C1EPPS_S1_",   // List2::List2(List2**, List2**)
      u"_ZN5List3C1EP5LIST3",   // List3::List3(LIST3*)
      u"_ZN5List412move_elementEi",
      u"_Z9get_list4P5LIST4i",  // get_list4(LIST4*, int)
      u"_ZN4Tree15disconnect_itemEv",
      u"_ZN5Tree217add_group_to_tailEPS_",
      u"_ZTV5Tree2",            // vtable for Tree2
      u"_ZTI4Tree",             // typeinfo for Tree
  };
  for (const char16_t* name : names) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(name)));
    EXPECT_NE(GetProcAddress(module, name), nullptr);
  }
}

TEST_F(QvlSitDll, ExportsTheRecordsThatDetectionTheMapsAndTheReaderShare) {
  const char16_t* names[] = {
      u"area_data",
      u"state_info",
      u"operation_lines",
      u"DETECTFILTERCP_defaults",
      u"_Z22init_area_type_filtersv",
      u"_Z10flags_descmm",
      u"_ZTV4Area",
      u"_ZN9Operation4SaveEPv",
      u"_Z19SetupActionPointersPP6ActionS0_",
      u"_ZN12DetectFilter14restrict_typesEv",
      u"_ZN12Detect_Atlas18get_default_filterE9AREA_TYPE",
      u"_ZN9FocusRule9OverwriteEPKS_",
      u"_Z16detect_situationiPP9Situation",
      u"_Z14open_situationP9Situation",
      u"_Z9find_areaP4AreaS0_S0_",
      u"_Z11insert_areaP4AreaPS0_",
      u"_Z20set_detection_stagesPK16DETECTION_STAGES",
      u"_ZN7DETINFO4FindEPP12DETINFO_LISTS2_PK8tagPOINT",
      u"_ZTV7DETINFO",
      u"_ZTV9Situation",
  };
  for (const char16_t* name : names) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(name)));
    EXPECT_NE(GetProcAddress(module, name), nullptr);
  }
}

TEST_F(QvlSitDll, KeepsItsInternalsToItself) {
  const char16_t* names[] = {
      u"_Z17setup_class_poolsv",             // setup_class_pools()
      u"_Z14class_pool_new10CLASS_POOLj",    // class_pool_new(CLASS_POOL, size_t)
      u"_Z24report_refused_tree_movev",      // report_refused_tree_move()
  };
  for (const char16_t* name : names) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(name)));
    SetLastError(0xDEADBEEF);
    EXPECT_EQ(GetProcAddress(module, name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }
}

}  // namespace

namespace {

TEST_F(QvlSitDll, ExportsTheLabelTablesAndTheReadersLabelQuestions) {
  const char16_t* names[] = {
      u"label_lookup",
      u"label_scan_dom",
      u"label_store",
      u"_ZN4Area15label_dom_areasEPS_",  // Area::label_dom_areas(Area*)
      u"_ZN4Area9get_labelEPS_i",        // Area::get_label(Area*, int)
  };
  for (const char16_t* name : names) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(name)));
    EXPECT_NE(GetProcAddress(module, name), nullptr);
  }
}

TEST_F(QvlSitDll, FreesTheLabelStoresStringsWhenItIsUnloaded) {
  // The store: a table of 68 rules of 40 bytes, then the three strings.
  auto* store = reinterpret_cast<char*>(GetProcAddress(module, u"label_store"));
  ASSERT_NE(store, nullptr);
  BSTR* texts = reinterpret_cast<BSTR*>(store + 68 * 40);
  long before = host::live_automation_strings();
  texts[0] = SysAllocString(u"Name");
  texts[2] = SysAllocString(u"Phone");
  ASSERT_EQ(before + 2, host::live_automation_strings());
  FreeLibrary(module);
  module = nullptr;
  EXPECT_EQ(before, host::live_automation_strings());
}

}  // namespace
