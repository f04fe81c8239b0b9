// Type libraries in the host's text form: read from a module's "TYPELIB" resource, described
// through ITypeLib and ITypeInfo, registered and removed; what does not read is refused.
#include "test_server_ids.h"

#include <host/automation_strings.h>
#include <host/registry_store.h>
#include <objbase.h>
#include <oleauto.h>

#include "testing/device_root_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr char16_t server_path[] = u"\\Windows\\com_test_server.dll";

std::u16string taken(BSTR text) {
  std::u16string copy = text != nullptr ? std::u16string(text, SysStringLen(text)) : u"<null>";
  SysFreeString(text);
  return copy;
}

bool class_key_exists(const std::u16string& key_name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key_name.c_str(), 0, 0, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

class TypeLibraries : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = std::make_unique<host::testing::TemporaryDeviceRoot>("type_library_test");
    ASSERT_TRUE(root_->install("com_test_server.dll"));
  }
  static void TearDownTestSuite() { root_.reset(); }
  void SetUp() override { host::registry_reset(); }

  static inline std::unique_ptr<host::testing::TemporaryDeviceRoot> root_;
};

TEST_F(TypeLibraries, TheResourceDescribesTheLibraryAndItsDualInterface) {
  long strings = host::live_automation_strings();
  ITypeLib* library = nullptr;
  ASSERT_EQ(S_OK, LoadTypeLib(server_path, &library));
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(S_OK, library->GetLibAttr(&attributes));
  EXPECT_TRUE(IsEqualGUID(LIBID_TestServer, attributes->guid));
  EXPECT_EQ(1, attributes->wMajorVerNum);
  EXPECT_EQ(0, attributes->wMinorVerNum);
  EXPECT_EQ(SYS_WIN32, attributes->syskind);
  library->ReleaseTLibAttr(attributes);
  BSTR name = nullptr;
  BSTR description = nullptr;
  ASSERT_EQ(S_OK, library->GetDocumentation(-1, &name, &description, nullptr, nullptr));
  EXPECT_EQ(u"TESTSERVERLib", taken(name));
  EXPECT_EQ(u"Test Server 1.0 Type Library", taken(description));

  ASSERT_EQ(1u, library->GetTypeInfoCount());
  ITypeInfo* info = nullptr;
  ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(IID_ITestValue, &info));
  TYPEATTR* type = nullptr;
  ASSERT_EQ(S_OK, info->GetTypeAttr(&type));
  EXPECT_TRUE(IsEqualGUID(IID_ITestValue, type->guid));
  EXPECT_EQ(TKIND_DISPATCH, type->typekind);
  EXPECT_NE(0, type->wTypeFlags & TYPEFLAG_FDUAL);
  info->ReleaseTypeAttr(type);
  ASSERT_EQ(S_OK, info->GetDocumentation(-1, &name, nullptr, nullptr, nullptr));
  EXPECT_EQ(u"ITestValue", taken(name));
  ITypeLib* container = nullptr;
  UINT index = 99;
  ASSERT_EQ(S_OK, info->GetContainingTypeLib(&container, &index));
  EXPECT_EQ(library, container);
  EXPECT_EQ(0u, index);
  container->Release();
  info->Release();

  info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, library->GetTypeInfoOfGuid(CLSID_TestValue, &info));
  EXPECT_EQ(nullptr, info);
  EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, library->GetTypeInfo(1, &info));
  EXPECT_EQ(0u, library->Release());
  EXPECT_EQ(strings, host::live_automation_strings());
}

TEST_F(TypeLibraries, RegisteringWritesTheLibrarysKeysAndUnregisteringRemovesThem) {
  ITypeLib* library = nullptr;
  ASSERT_EQ(S_OK, LoadTypeLib(server_path, &library));
  ASSERT_EQ(S_OK, RegisterTypeLib(library, server_path, u"\\Windows\\Help"));
  library->Release();
  std::string text = host::registry_text();
  const char* expected =
      "[HKEY_CLASSES_ROOT\\TypeLib\\{5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E44}\\1.0]\n"
      "@=\"Test Server 1.0 Type Library\"\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\TypeLib\\{5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E44}\\1.0\\0]\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\TypeLib\\{5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E44}\\1.0\\0\\win32]\n"
      "@=\"\\\\Windows\\\\com_test_server.dll\"\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\TypeLib\\{5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E44}\\1.0\\FLAGS]\n"
      "@=\"0\"\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\TypeLib\\{5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E44}\\1.0\\HELPDIR]\n"
      "@=\"\\\\Windows\\\\Help\"\n";
  EXPECT_NE(std::string::npos, text.find(expected)) << text;
  EXPECT_EQ(std::string::npos, text.find("Interface")) << "no interface keys, as on the device";

  EXPECT_EQ(S_OK, UnRegisterTypeLib(LIBID_TestServer, 1, 0, 0, SYS_WIN32));
  EXPECT_FALSE(class_key_exists(u"TypeLib\\{5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E44}"));
  EXPECT_EQ(TYPE_E_REGISTRYACCESS, UnRegisterTypeLib(LIBID_TestServer, 1, 0, 0, SYS_WIN32));
  EXPECT_EQ(E_INVALIDARG, RegisterTypeLib(nullptr, server_path, nullptr));
}

TEST_F(TypeLibraries, ALibraryThatCannotBeFoundOrReadIsRefused) {
  struct Case {
    const char* what;
    const char16_t* path;
    HRESULT expected;
  } cases[] = {
      {"no such module", u"\\Windows\\no_such_server.dll", TYPE_E_CANTLOADLIBRARY},
      {"no resource of that number", u"\\Windows\\com_test_server.dll\\2", TYPE_E_CANTLOADLIBRARY},
      {"an interface before the library", u"\\Windows\\com_test_server.dll\\3", TYPE_E_INVDATAREAD},
      {"a cut identifier", u"\\Windows\\com_test_server.dll\\4", TYPE_E_INVDATAREAD},
      {"an open quote", u"\\Windows\\com_test_server.dll\\5", TYPE_E_INVDATAREAD},
      {"a version that is no number", u"\\Windows\\com_test_server.dll\\6", TYPE_E_INVDATAREAD},
      {"a word the form does not know", u"\\Windows\\com_test_server.dll\\7", TYPE_E_INVDATAREAD},
      {"a control character", u"\\Windows\\com_test_server.dll\\8", TYPE_E_INVDATAREAD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ITypeLib* library = reinterpret_cast<ITypeLib*>(1);
    EXPECT_EQ(c.expected, LoadTypeLib(c.path, &library));
    EXPECT_EQ(nullptr, library);
  }
  ITypeLib* library = nullptr;
  ASSERT_EQ(S_OK, LoadTypeLib(u"\\Windows\\com_test_server.dll\\1", &library)) << "the number 1 named";
  library->Release();
}

}  // namespace
