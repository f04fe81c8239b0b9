// An in-process server for the COM tests: serves CLSID_TestValue, counts its live objects and
// server locks (DllCanUnloadNow), its attaches and its registrations. Its registration writes
// the keys its "REGISTRY" script names and registers its "TYPELIB" type library.
#include "test_server_ids.h"

#include <host/module_resources.h>
#include <objbase.h>
#include <oleauto.h>
#include <olectl.h>

#include <string>

namespace {

HMODULE own_module = nullptr;
LONG live_objects = 0;
LONG server_locks = 0;
LONG attaches = 0;
LONG detaches = 0;
LONG registrations = 0;

// The registration script: "key|value name|data" under HKEY_CLASSES_ROOT, an empty name for
// the key's default value, %MODULE% for the module's path.
constexpr char registration_script[] =
    "CLSID\\{5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E41}||Test value object\n"
    "CLSID\\{5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E41}\\InprocServer32||%MODULE%\n"
    "CLSID\\{5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E41}\\InprocServer32|ThreadingModel|Both\n";

constexpr char type_library[] =
    "; the test server's type library\n"
    "library TESTSERVERLib {5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E44} 1.0 \"Test Server 1.0 Type Library\"\n"
    "interface ITestValue {5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E43} dual\n";

host::resources::Table server_resources() {
  host::resources::Table table;
  table.named_text(u"REGISTRY", 101, registration_script);
  table.named_text(u"TYPELIB", 1, type_library);
  // Type libraries that do not read, for the tests of LoadTypeLib's errors.
  table.named_text(u"TYPELIB", 3, "interface ITestValue {5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E43}\n");
  table.named_text(u"TYPELIB", 4, "library L {5C3F0E41-7A2B-4D3C-9E1F} 1.0 \"cut identifier\"\n");
  table.named_text(u"TYPELIB", 5, "library L {5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E44} 1.0 \"open quote\n");
  table.named_text(u"TYPELIB", 6, "library L {5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E44} one \"bad version\"\n");
  table.named_text(u"TYPELIB", 7,
                   "library L {5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E44} 1.0 \"d\"\n"
                   "coclass C {5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E41}\n");
  table.named_text(u"TYPELIB", 8, std::string("library L {5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E44} 1.0 \"\0\"\n", 57));
  return table;
}

class TestValue final : public ITestValue {
 public:
  TestValue() { InterlockedIncrement(&live_objects); }
  ~TestValue() { InterlockedDecrement(&live_objects); }
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_ITestValue) return E_NOINTERFACE;
    *object = static_cast<ITestValue*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP GetValue(LONG* value) override {
    if (value == nullptr) return E_POINTER;
    *value = static_cast<LONG>(GetCurrentProcessId());
    return S_OK;
  }

 private:
  LONG references_ = 1;
};

class Factory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* made = new TestValue;
    HRESULT result = made->QueryInterface(riid, object);
    made->Release();
    return result;
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    if (lock) InterlockedIncrement(&server_locks);
    else InterlockedDecrement(&server_locks);
    return S_OK;
  }

 private:
  LONG references_ = 1;
};

std::u16string module_path() {
  char16_t path[MAX_PATH] = {};
  GetModuleFileNameW(own_module, path, MAX_PATH);
  return path;
}

std::u16string widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Writes one "key|name|data" line of the script.
bool write_line(const std::string& line, const std::u16string& module) {
  size_t first = line.find('|');
  size_t second = first == std::string::npos ? first : line.find('|', first + 1);
  if (second == std::string::npos) return false;
  std::u16string key_name = widen(line.substr(0, first));
  std::u16string value_name = widen(line.substr(first + 1, second - first - 1));
  std::u16string data = widen(line.substr(second + 1));
  if (data == u"%MODULE%") data = module;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key_name.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  LONG result = RegSetValueExW(key, value_name.empty() ? nullptr : value_name.c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(data.c_str()),
                               static_cast<DWORD>((data.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

bool run_script(const std::u16string& module) {
  HRSRC found = FindResourceW(own_module, MAKEINTRESOURCEW(101), u"REGISTRY");
  if (found == nullptr) return false;
  std::string script(static_cast<const char*>(LockResource(LoadResource(own_module, found))),
                     SizeofResource(own_module, found));
  size_t start = 0;
  while (start < script.size()) {
    size_t end = script.find('\n', start);
    if (end == std::string::npos) end = script.size();
    if (end > start && !write_line(script.substr(start, end - start), module)) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

HOST_MODULE_RESOURCES(server_resources)

extern "C" {

BOOL DllMain(HANDLE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    own_module = static_cast<HMODULE>(module);
    InterlockedIncrement(&attaches);
  }
  if (reason == DLL_PROCESS_DETACH) InterlockedIncrement(&detaches);
  return TRUE;
}

HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  if (clsid != CLSID_TestValue) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new Factory;
  HRESULT result = factory->QueryInterface(riid, object);
  factory->Release();
  return result;
}

HRESULT WINAPI DllCanUnloadNow() { return live_objects == 0 && server_locks == 0 ? S_OK : S_FALSE; }

HRESULT WINAPI DllRegisterServer() {
  InterlockedIncrement(&registrations);
  std::u16string module = module_path();
  if (!run_script(module)) return SELFREG_E_CLASS;
  ITypeLib* library = nullptr;
  if (FAILED(LoadTypeLib(module.c_str(), &library))) return SELFREG_E_TYPELIB;
  HRESULT result = RegisterTypeLib(library, module.c_str(), nullptr);
  library->Release();
  return SUCCEEDED(result) ? S_OK : SELFREG_E_TYPELIB;
}

HRESULT WINAPI DllUnregisterServer() {
  RegDeleteKeyW(HKEY_CLASSES_ROOT, u"CLSID\\{5C3F0E41-7A2B-4D3C-9E1F-0A1B2C3D4E41}");
  UnRegisterTypeLib(LIBID_TestServer, 1, 0, 0, SYS_WIN32);
  return S_OK;
}

LONG test_attach_count() { return attaches; }
LONG test_detach_count() { return detaches; }
LONG test_live_objects() { return live_objects; }
LONG test_registration_count() { return registrations; }

}  // extern "C"
