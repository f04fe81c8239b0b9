// Both builds of the library as the phone loads them: each serves its own class, registers
// itself under its own key with its own library name, keeps another library's registration of
// the class in "(Default)_bak" and puts it back when unregistered, and carries its two icons.
#include "plugin_fixture.h"

#include <host/com_servers.h>

namespace {

using homescreen_test::set_string;

struct Build {
  const char* file;
  CLSID clsid;
  const char16_t* key;
  const char16_t* library;
};

const Build builds[] = {
    {"QvlHmScreen.dll",
     {0x79EFB752, 0xCB70, 0x446D, {0xB3, 0x17, 0x49, 0x97, 0x23, 0x48, 0x2B, 0x3D}},
     u"CLSID\\{79EFB752-CB70-446d-B317-499723482B3D}\\InprocServer32",
     u"QvlHmScreen.dll"},
    {"QvlHmScreenKQX.dll",
     {0xD79E963B, 0x2730, 0x499C, {0xA2, 0xCA, 0xE4, 0x8F, 0x38, 0x3E, 0x64, 0x17}},
     u"CLSID\\{D79E963B-2730-499c-A2CA-E48F383E6417}\\InprocServer32",
     u"QvlHmScreenkqx.dll"},
};

// A string value, or "(none)".
std::u16string string_value(const char16_t* key_name, const char16_t* value) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key_name, 0, 0, &key) != ERROR_SUCCESS) return u"(no key)";
  char16_t text[MAX_PATH] = {};
  DWORD size = sizeof(text) - sizeof(char16_t), type = 0;
  LONG read = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return read == ERROR_SUCCESS && type == REG_SZ ? std::u16string(text) : u"(none)";
}

template <typename Function>
Function entry(HMODULE module, const char16_t* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

class Registration : public testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.install(GetParam().file));
    std::string file = GetParam().file;
    module_ = LoadLibraryW((u"\\Windows\\" + std::u16string(file.begin(), file.end())).c_str());
    ASSERT_NE(nullptr, module_);
    RegDeleteKeyW(HKEY_CLASSES_ROOT, GetParam().key);
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  HRESULT call(const char16_t* name) { return entry<HRESULT (*)()>(module_, name)(); }

  host::testing::TemporaryDeviceRoot root_{"homescreen_registration"};
  HMODULE module_ = nullptr;
};

TEST_P(Registration, RegisteringOverAnotherServerKeepsItAndUnregisteringPutsItBack) {
  const Build& build = GetParam();
  set_string(HKEY_CLASSES_ROOT, build.key, nullptr, u"\\Windows\\other_home.dll");
  ASSERT_EQ(S_OK, call(u"DllRegisterServer"));
  EXPECT_EQ(std::u16string(build.library), string_value(build.key, nullptr));
  EXPECT_EQ(u"\\Windows\\other_home.dll", string_value(build.key, u"(Default)_bak"));
  ASSERT_EQ(S_OK, call(u"DllUnregisterServer"));
  EXPECT_EQ(u"\\Windows\\other_home.dll", string_value(build.key, nullptr));
  EXPECT_EQ(u"(none)", string_value(build.key, u"(Default)_bak"));
}

TEST_P(Registration, RegisteringOverItselfMakesNoBackupAndUnregisteringLeavesTheKey) {
  const Build& build = GetParam();
  ASSERT_EQ(S_OK, call(u"DllUnregisterServer"));  // nothing registered yet
  ASSERT_EQ(S_OK, call(u"DllRegisterServer"));
  std::u16string other_case = build.library;
  for (char16_t& c : other_case) c = static_cast<char16_t>(towupper(c));
  set_string(HKEY_CLASSES_ROOT, build.key, nullptr, other_case);
  ASSERT_EQ(S_OK, call(u"DllRegisterServer"));
  EXPECT_EQ(u"(none)", string_value(build.key, u"(Default)_bak"));
  ASSERT_EQ(S_OK, call(u"DllUnregisterServer"));
  EXPECT_EQ(std::u16string(build.library), string_value(build.key, nullptr));
}

TEST_P(Registration, ServesOnlyItsOwnClass) {
  const Build& build = GetParam();
  auto get_class_object = entry<HRESULT (*)(REFCLSID, REFIID, void**)>(module_, u"DllGetClassObject");
  const Build& other = std::string(build.file) == builds[0].file ? builds[1] : builds[0];
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, get_class_object(other.clsid, IID_IClassFactory, &object));
  EXPECT_EQ(nullptr, object);
  EXPECT_EQ(E_NOINTERFACE, get_class_object(build.clsid, IID_IPersist, &object));
  IClassFactory* factory = nullptr;
  ASSERT_EQ(S_OK, get_class_object(build.clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
  auto can_unload = entry<HRESULT (*)()>(module_, u"DllCanUnloadNow");
  EXPECT_EQ(S_OK, can_unload());
  ASSERT_EQ(S_OK, factory->LockServer(TRUE));
  EXPECT_EQ(S_FALSE, can_unload());
  factory->LockServer(FALSE);
  IUnknown* outer = factory;
  void* plugin = nullptr;
  EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(outer, IID_IUnknown, &plugin));
  EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(nullptr, IID_IClassFactory, &plugin));
  IPersistStream* persist = nullptr;
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IPersistStream, reinterpret_cast<void**>(&persist)));
  EXPECT_EQ(S_FALSE, can_unload());
  CLSID clsid{};
  EXPECT_EQ(S_OK, persist->GetClassID(&clsid));
  EXPECT_TRUE(IsEqualGUID(build.clsid, clsid));
  persist->Release();
  EXPECT_EQ(S_OK, can_unload());
  factory->Release();
}

// Each process that loads the library has its objects and its row of its own, as it has the
// library's data on the device: a plug-in of this process, switched to small icons by its
// scheme, neither keeps the library loaded in another process nor gives that process's new
// plug-in its size, and the other process's load leaves this one's row as it was.
TEST_P(Registration, EachProcessHasItsOwnObjectsAndRow) {
  const Build& build = GetParam();
  ASSERT_TRUE(root_.install("home_plugin_probe.exe"));
  auto get_class_object = entry<HRESULT (*)(REFCLSID, REFIID, void**)>(module_, u"DllGetClassObject");
  IClassFactory* factory = nullptr;
  ASSERT_EQ(S_OK, get_class_object(build.clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
  IHomePlugin* plugin = nullptr;
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IHomePlugin, reinterpret_cast<void**>(&plugin)));
  factory->Release();
  root_.write_file("scheme.xml", "<homescreen><plugin name=\"startmru\" height=\"20\"/></homescreen>");
  set_string(HKEY_CURRENT_USER, u"ControlPanel\\Home", u"Scheme", u"\\scheme.xml");
  HOMEPLUGINEVENT reset{};
  reset.code = HPE_RESET;
  ASSERT_EQ(S_OK, plugin->OnEvent(&reset));
  int small = 0;
  ASSERT_EQ(S_OK, plugin->GetHeight(&small));
  ASSERT_NE(52, small) << "small icons here";
  auto can_unload = entry<HRESULT (*)()>(module_, u"DllCanUnloadNow");
  EXPECT_EQ(S_FALSE, can_unload());

  std::string file = build.file;
  std::u16string arguments = u"\\Windows\\" + std::u16string(file.begin(), file.end());
  PROCESS_INFORMATION probe{};
  ASSERT_TRUE(CreateProcessW(u"home_plugin_probe.exe", arguments.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, nullptr, &probe));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(probe.hProcess, 20000));
  DWORD code = 0;
  GetExitCodeProcess(probe.hProcess, &code);
  CloseHandle(probe.hProcess);
  CloseHandle(probe.hThread);
  EXPECT_EQ(52u * 100 + 10 + 1, code)
      << "the other process: free to unload before its plug-in, held by it, its row unmeasured and large";

  int height = 0;
  ASSERT_EQ(S_OK, plugin->GetHeight(&height));
  EXPECT_EQ(small, height) << "this process's row after the other's load";
  EXPECT_EQ(S_FALSE, can_unload());
  plugin->Release();
  EXPECT_EQ(S_OK, can_unload());
}

TEST_P(Registration, CarriesItsTwoIcons) {
  for (WORD id : {102, 108}) {
    SCOPED_TRACE(id);
    EXPECT_NE(nullptr, FindResourceW(module_, MAKEINTRESOURCEW(id), RT_GROUP_ICON));
    HICON icon = LoadIconW(module_, MAKEINTRESOURCEW(id));
    ASSERT_NE(nullptr, icon);
    DestroyIcon(icon);
  }
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, Registration, testing::ValuesIn(builds),
                         [](const testing::TestParamInfo<Build>& info) {
                           return info.index == 0 ? std::string("QvlHmScreen") : std::string("QvlHmScreenKQX");
                         });

}  // namespace
