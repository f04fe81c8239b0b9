// In-process servers: a registered class made from its module, loaded once per process; the
// errors of activation; the unload that the module's DllCanUnloadNow decides; classes of the
// host; the keys a self-registering module writes and removes; resources found by a type name.
#include "test_server_ids.h"

#include <host/com_servers.h>
#include <host/registry_store.h>
#include <objbase.h>
#include <oleauto.h>

#include "testing/device_root_fixture.h"
#include "testing/program_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr char16_t server_path[] = u"\\Windows\\com_test_server.dll";
constexpr DWORD safety_limit_ms = 20000;
constexpr DWORD sentinel_error = 0xDEADBEEF;
void* const poison = reinterpret_cast<void*>(0x5A5A5A5A);

using Count = LONG (*)();

std::u16string guid_text(const GUID& guid) {
  OLECHAR text[40] = {};
  StringFromGUID2(guid, text, 40);
  return text;
}

// The string value of a key under HKEY_CLASSES_ROOT; "<none>" when the key or value is missing.
std::u16string class_value(const std::u16string& key_name, const char16_t* value_name = nullptr) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key_name.c_str(), 0, 0, &key) != ERROR_SUCCESS) return u"<none>";
  char16_t value[MAX_PATH] = {};
  DWORD size = sizeof(value) - sizeof(char16_t);
  LONG result = RegQueryValueExW(key, value_name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::u16string(value) : u"<none>";
}

bool class_key_exists(const std::u16string& key_name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key_name.c_str(), 0, 0, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

void write_class_value(const std::u16string& key_name, const std::u16string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, key_name.c_str(), 0, nullptr, 0, 0, nullptr, &key,
                                           nullptr));
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
}

std::u16string server_key(const CLSID& clsid) { return u"CLSID\\" + guid_text(clsid) + u"\\InprocServer32"; }

class InProcessServers : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = std::make_unique<host::testing::TemporaryDeviceRoot>("com_servers_test");
    for (const char* file : {"com_test_server.dll", "com_test_client.exe"}) ASSERT_TRUE(root_->install(file));
  }
  static void TearDownTestSuite() { root_.reset(); }

  void SetUp() override {
    host::registry_reset();
    ASSERT_EQ(S_OK, host::register_server_module(server_path));
  }
  void TearDown() override { CoFreeUnusedLibraries(); }

  static bool server_loaded() { return GetModuleHandleW(u"com_test_server.dll") != nullptr; }
  // One of the server's counters, through the module that COM loaded.
  static LONG server_count(const char16_t* name) {
    HMODULE module = GetModuleHandleW(u"com_test_server.dll");
    if (module == nullptr) return -1;
    auto count = reinterpret_cast<Count>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return count != nullptr ? count() : -1;
  }
  static ITestValue* make_object() {
    void* object = poison;
    EXPECT_EQ(S_OK, CoCreateInstance(CLSID_TestValue, nullptr, CLSCTX_INPROC_SERVER, IID_ITestValue, &object));
    return static_cast<ITestValue*>(object);
  }

  static inline std::unique_ptr<host::testing::TemporaryDeviceRoot> root_;
};

TEST_F(InProcessServers, ARegisteredClassIsMadeFromItsModuleWhichEachProcessLoadsOnce) {
  ASSERT_FALSE(server_loaded());
  ITestValue* first = make_object();
  ASSERT_NE(nullptr, first);
  LONG attaches = server_count(u"test_attach_count");
  ITestValue* second = make_object();
  ASSERT_NE(nullptr, second);
  EXPECT_NE(first, second);
  EXPECT_EQ(attaches, server_count(u"test_attach_count")) << "the second object comes from the loaded module";
  LONG value = 0;
  ASSERT_EQ(S_OK, first->GetValue(&value));
  EXPECT_EQ(static_cast<LONG>(GetCurrentProcessId()), value);
  EXPECT_EQ(2, server_count(u"test_live_objects"));

  // Another process attaches the module once for its two objects, which know their process.
  EXPECT_EQ(static_cast<DWORD>((attaches + 1) * 10 + 2),
            host::testing::run_program_to_end(u"\\Windows\\com_test_client.exe", nullptr, safety_limit_ms));
  first->Release();
  second->Release();
}

TEST_F(InProcessServers, DllCanUnloadNowDecidesWhetherCoFreeUnusedLibrariesLetsTheModuleGo) {
  ITestValue* object = make_object();
  ASSERT_NE(nullptr, object);
  HMODULE module = GetModuleHandleW(u"com_test_server.dll");
  ASSERT_NE(nullptr, module);
  auto detach_count = reinterpret_cast<Count>(reinterpret_cast<void*>(GetProcAddress(module, u"test_detach_count")));
  LONG detaches = detach_count();

  CoFreeUnusedLibraries();
  EXPECT_TRUE(server_loaded()) << "a live object keeps the module";
  object->Release();

  IClassFactory* factory = nullptr;
  ASSERT_EQ(S_OK, CoGetClassObject(CLSID_TestValue, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                   reinterpret_cast<void**>(&factory)));
  ASSERT_EQ(S_OK, factory->LockServer(TRUE));
  factory->Release();
  CoFreeUnusedLibraries();
  EXPECT_TRUE(server_loaded()) << "a server lock keeps the module";
  EXPECT_EQ(detaches, detach_count());

  ASSERT_EQ(S_OK, CoGetClassObject(CLSID_TestValue, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                   reinterpret_cast<void**>(&factory)));
  factory->LockServer(FALSE);
  factory->Release();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(server_loaded());
  EXPECT_EQ(detaches + 1, detach_count()) << "the module heard its detach";

  object = make_object();  // loaded again on demand
  ASSERT_NE(nullptr, object);
  EXPECT_TRUE(server_loaded());
  object->Release();
}

TEST_F(InProcessServers, ActivationErrorsAreThePlatformsResultCodes) {
  const CLSID unknown = {0x5C3F0E41, 0x7A2B, 0x4D3C, {0x9E, 0x1F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x99}};
  const CLSID missing_module = {0x5C3F0E41, 0x7A2B, 0x4D3C, {0x9E, 0x1F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x98}};
  const CLSID empty_server = {0x5C3F0E41, 0x7A2B, 0x4D3C, {0x9E, 0x1F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x97}};
  write_class_value(server_key(CLSID_NotServed), server_path);
  write_class_value(server_key(missing_module), u"\\Windows\\no_such_server.dll");
  write_class_value(server_key(empty_server), u"");
  IUnknown* outer = reinterpret_cast<IUnknown*>(poison);
  struct Case {
    const char* what;
    const CLSID* clsid;
    IUnknown* outer;
    DWORD context;
    const IID* iid;
    HRESULT expected;
  } cases[] = {
      {"a class the registry does not name", &unknown, nullptr, CLSCTX_INPROC_SERVER, &IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"a server without its module path", &empty_server, nullptr, CLSCTX_INPROC_SERVER, &IID_IUnknown,
       REGDB_E_CLASSNOTREG},
      {"a registered server without the class", &CLSID_NotServed, nullptr, CLSCTX_INPROC_SERVER, &IID_IUnknown,
       CLASS_E_CLASSNOTAVAILABLE},
      {"a module that is not there", &missing_module, nullptr, CLSCTX_INPROC_SERVER, &IID_IUnknown, CO_E_DLLNOTFOUND},
      {"a local server only", &CLSID_TestValue, nullptr, CLSCTX_LOCAL_SERVER, &IID_IUnknown, E_NOTIMPL},
      {"an interface the object lacks", &CLSID_TestValue, nullptr, CLSCTX_INPROC_SERVER, &IID_IDispatch,
       E_NOINTERFACE},
      {"an aggregate", &CLSID_TestValue, outer, CLSCTX_INPROC_SERVER, &IID_IUnknown, CLASS_E_NOAGGREGATION},
      {"every context", &CLSID_TestValue, nullptr, CLSCTX_ALL, &IID_IUnknown, S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    void* object = poison;
    EXPECT_EQ(c.expected, CoCreateInstance(*c.clsid, c.outer, c.context, *c.iid, &object));
    if (FAILED(c.expected)) {
      EXPECT_EQ(nullptr, object);
    } else if (object != nullptr) {
      static_cast<IUnknown*>(object)->Release();
    }
  }
  void* object = poison;
  COSERVERINFO* remote = reinterpret_cast<COSERVERINFO*>(poison);
  EXPECT_EQ(E_INVALIDARG, CoGetClassObject(CLSID_TestValue, CLSCTX_INPROC_SERVER, remote, IID_IClassFactory, &object));
  EXPECT_EQ(E_INVALIDARG, CoCreateInstance(CLSID_TestValue, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr));
}

// A class of the host: its factory makes plain counted objects.
LONG host_objects_made = 0;

class HostObject final : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    *object = riid == IID_IUnknown ? this : nullptr;
    if (*object == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  ULONG references_ = 1;
};

class HostFactory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    *object = (riid == IID_IUnknown || riid == IID_IClassFactory) ? this : nullptr;
    return *object != nullptr ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    ++host_objects_made;
    auto* made = new HostObject;
    HRESULT result = made->QueryInterface(riid, object);
    made->Release();
    return result;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

HRESULT WINAPI host_class_object(REFCLSID, REFIID riid, LPVOID* object) {
  static HostFactory factory;
  return factory.QueryInterface(riid, object);
}

TEST_F(InProcessServers, AHostClassIsMadeWithoutAModuleOnceItIsRegistered) {
  const CLSID host_class = {0x5C3F0E41, 0x7A2B, 0x4D3C, {0x9E, 0x1F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x50}};
  host::add_host_class(host_class, u"hostobjects.dll", host_class_object);
  void* object = poison;
  EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(host_class, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object));

  ASSERT_EQ(S_OK, host::register_host_classes());
  EXPECT_EQ(u"\\Windows\\hostobjects.dll", class_value(server_key(host_class)));
  EXPECT_EQ(u"Both", class_value(server_key(host_class), u"ThreadingModel"));
  LONG made = host_objects_made;
  ASSERT_EQ(S_OK, CoCreateInstance(host_class, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object));
  EXPECT_EQ(made + 1, host_objects_made);
  static_cast<IUnknown*>(object)->Release();

  // Registered for another server, the class is that server's.
  write_class_value(server_key(host_class), server_path);
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
            CoCreateInstance(host_class, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object));
  host::remove_host_class(host_class);
}

TEST_F(InProcessServers, RegistrationWritesTheClassAndTypeLibraryKeysAndUnregistrationRemovesThem) {
  std::u16string clsid_key = u"CLSID\\" + guid_text(CLSID_TestValue);
  std::u16string library_key = u"TypeLib\\" + guid_text(LIBID_TestServer);
  struct Expected {
    std::u16string key;
    const char16_t* value_name;
    std::u16string value;
  } written[] = {
      {clsid_key, nullptr, u"Test value object"},
      {clsid_key + u"\\InprocServer32", nullptr, server_path},
      {clsid_key + u"\\InprocServer32", u"ThreadingModel", u"Both"},
      {library_key + u"\\1.0", nullptr, u"Test Server 1.0 Type Library"},
      {library_key + u"\\1.0\\0\\win32", nullptr, server_path},
      {library_key + u"\\1.0\\FLAGS", nullptr, u"0"},
      {library_key + u"\\1.0\\HELPDIR", nullptr, u""},
  };
  for (const Expected& e : written) {
    SCOPED_TRACE(std::string(e.key.begin(), e.key.end()));
    EXPECT_EQ(e.value, class_value(e.key, e.value_name));
  }
  EXPECT_FALSE(class_key_exists(u"Interface\\" + guid_text(IID_ITestValue)))
      << "the device's type library registration writes no interface keys";

  ASSERT_EQ(S_OK, host::unregister_server_module(server_path));
  EXPECT_FALSE(class_key_exists(clsid_key));
  EXPECT_FALSE(class_key_exists(library_key)) << "the library's key goes with its last version";
  EXPECT_TRUE(class_key_exists(u"CLSID"));

  EXPECT_EQ(CO_E_DLLNOTFOUND, host::register_server_module(u"\\Windows\\no_such_server.dll"));
}

TEST_F(InProcessServers, FindResourceFindsATypeByNameInAnyCaseAndNotUnderAnotherName) {
  HMODULE module = LoadLibraryW(server_path);
  ASSERT_NE(nullptr, module);
  HRSRC script = FindResourceW(module, MAKEINTRESOURCEW(101), u"REGISTRY");
  ASSERT_NE(nullptr, script);
  std::string text(static_cast<const char*>(LockResource(LoadResource(module, script))), SizeofResource(module, script));
  EXPECT_EQ(0u, text.find("CLSID\\{5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E41}||Test value object\n")) << text;
  EXPECT_EQ(script, FindResourceW(module, MAKEINTRESOURCEW(101), u"registry"));
  EXPECT_NE(nullptr, FindResourceW(module, u"#1", u"TYPELIB")) << "\"#1\" is the number 1";

  struct Case {
    const char* what;
    LPCWSTR id;
    LPCWSTR type;
    DWORD error;
  } refused[] = {
      {"the id under another name", MAKEINTRESOURCEW(101), u"TYPELIB", ERROR_RESOURCE_NAME_NOT_FOUND},
      {"the id under a numbered type", MAKEINTRESOURCEW(101), RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"a longer name", MAKEINTRESOURCEW(101), u"REGISTRYX", ERROR_RESOURCE_NAME_NOT_FOUND},
      {"a shorter name", MAKEINTRESOURCEW(101), u"REGISTR", ERROR_RESOURCE_NAME_NOT_FOUND},
      {"another id", MAKEINTRESOURCEW(102), u"REGISTRY", ERROR_RESOURCE_NAME_NOT_FOUND},
      {"an id by name", u"SCRIPT", u"REGISTRY", ERROR_RESOURCE_NAME_NOT_FOUND},
      {"an empty type name", MAKEINTRESOURCEW(101), u"", ERROR_RESOURCE_NAME_NOT_FOUND},
      {"a number too large", u"#70000", u"TYPELIB", ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    SetLastError(sentinel_error);
    EXPECT_EQ(nullptr, FindResourceW(module, c.id, c.type));
    EXPECT_EQ(c.error, GetLastError());
  }
  FreeLibrary(module);
}

}  // namespace
