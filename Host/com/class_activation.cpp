// Activation of in-process servers: the class's module is found in the registry, loaded once per
// simulated process and asked for its class object; CoFreeUnusedLibraries lets go of the modules
// that say they can be unloaded. Classes of the host answer without a module.
#include <host/com_servers.h>
#include <host/process_local.h>

#include <map>
#include <mutex>
#include <vector>

namespace host {
namespace {

// An export by name, as the function type the caller expects.
template <class Function>
Function export_of(HMODULE module, const char16_t* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddressW(module, name)));
}

char16_t fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

std::u16string folded(const std::u16string& text) {
  std::u16string out = text;
  for (char16_t& c : out) c = fold(c);
  return out;
}

std::u16string file_name_of(const std::u16string& path) {
  size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string guid_text(const GUID& guid) {
  OLECHAR text[40] = {};
  StringFromGUID2(guid, text, 40);
  return text;
}

// The modules COM loaded into one process, by folded device path; each holds one reference.
struct ProcessServers {
  std::mutex lock;
  std::map<std::u16string, HMODULE> modules;
};

ProcessLocal<ProcessServers>& process_servers() {
  static auto* servers = new ProcessLocal<ProcessServers>;
  return *servers;
}

struct HostClass {
  std::u16string server_file;  // folded
  LPFNGETCLASSOBJECT get_class_object;
};

struct HostClasses {
  std::mutex lock;
  std::vector<std::pair<CLSID, HostClass>> classes;
};

HostClasses& host_classes() {
  static auto* classes = new HostClasses;
  return *classes;
}

bool find_host_class(const CLSID& clsid, HostClass& found) {
  HostClasses& table = host_classes();
  std::lock_guard hold(table.lock);
  for (auto& [id, entry] : table.classes)
    if (IsEqualGUID(id, clsid)) {
      found = entry;
      return true;
    }
  return false;
}

// The InprocServer32 default value of the class: its module's device path.
bool registered_server(const CLSID& clsid, std::u16string& path) {
  std::u16string key_name = u"CLSID\\" + guid_text(clsid) + u"\\InprocServer32";
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key_name.c_str(), 0, 0, &key) != ERROR_SUCCESS) return false;
  char16_t value[MAX_PATH + 1] = {};
  DWORD size = sizeof(value) - sizeof(char16_t);
  DWORD type = 0;
  LONG result = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  path = value;
  return !path.empty();
}

// The process's module for the path, loaded on first use; null when it cannot be loaded.
HMODULE server_module(const std::u16string& path) {
  ProcessServers& servers = process_servers().get();
  std::u16string key = folded(path);
  {
    std::lock_guard hold(servers.lock);
    auto found = servers.modules.find(key);
    if (found != servers.modules.end()) return found->second;
  }
  // Loaded without the lock: the module's attach may activate classes itself.
  HMODULE module = LoadLibraryW(path.c_str());
  if (module == nullptr) return nullptr;
  std::lock_guard hold(servers.lock);
  auto [entry, added] = servers.modules.emplace(key, module);
  if (!added) FreeLibrary(module);  // another thread loaded it meanwhile
  return entry->second;
}

HRESULT call_registration(const std::u16string& device_path, const char16_t* entry_name) {
  HMODULE module = LoadLibraryW(device_path.c_str());
  if (module == nullptr) return CO_E_DLLNOTFOUND;
  auto entry = export_of<HRESULT(WINAPI*)()>(module, entry_name);
  HRESULT result = entry != nullptr ? entry() : CO_E_ERRORINDLL;
  FreeLibrary(module);
  return result;
}

bool set_string(HKEY key, const char16_t* name, const std::u16string& value) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))) == ERROR_SUCCESS;
}

}  // namespace

HRESULT register_server_module(const std::u16string& device_path) {
  return call_registration(device_path, u"DllRegisterServer");
}

HRESULT unregister_server_module(const std::u16string& device_path) {
  return call_registration(device_path, u"DllUnregisterServer");
}

void add_host_class(const CLSID& clsid, const std::u16string& server_file, LPFNGETCLASSOBJECT get_class_object) {
  remove_host_class(clsid);
  HostClasses& table = host_classes();
  std::lock_guard hold(table.lock);
  table.classes.push_back({clsid, {folded(server_file), get_class_object}});
}

void remove_host_class(const CLSID& clsid) {
  HostClasses& table = host_classes();
  std::lock_guard hold(table.lock);
  std::erase_if(table.classes, [&](const auto& entry) { return IsEqualGUID(entry.first, clsid); });
}

HRESULT register_host_classes() {
  std::vector<std::pair<CLSID, HostClass>> classes;
  {
    HostClasses& table = host_classes();
    std::lock_guard hold(table.lock);
    classes = table.classes;
  }
  for (const auto& [clsid, entry] : classes) {
    std::u16string key_name = u"CLSID\\" + guid_text(clsid) + u"\\InprocServer32";
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key_name.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      return REGDB_E_WRITEREGDB;
    bool written = set_string(key, nullptr, u"\\Windows\\" + entry.server_file) &&
                   set_string(key, u"ThreadingModel", u"Both");
    RegCloseKey(key);
    if (!written) return REGDB_E_WRITEREGDB;
  }
  return S_OK;
}

}  // namespace host

using namespace host;

extern "C" {

HRESULT WINAPI CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, COSERVERINFO* pServerInfo, REFIID riid,
                                LPVOID* ppv) {
  if (ppv == nullptr) return E_INVALIDARG;
  *ppv = nullptr;
  if (pServerInfo != nullptr) return E_INVALIDARG;
  if ((dwClsContext & CLSCTX_INPROC_SERVER) == 0) return E_NOTIMPL;
  std::u16string path;
  if (!registered_server(rclsid, path)) return REGDB_E_CLASSNOTREG;
  HostClass host_class;
  if (find_host_class(rclsid, host_class) && folded(file_name_of(path)) == host_class.server_file)
    return host_class.get_class_object(rclsid, riid, ppv);
  HMODULE module = server_module(path);
  if (module == nullptr) return CO_E_DLLNOTFOUND;
  auto get_class_object = export_of<LPFNGETCLASSOBJECT>(module, u"DllGetClassObject");
  if (get_class_object == nullptr) return CO_E_ERRORINDLL;
  return get_class_object(rclsid, riid, ppv);
}

HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                                LPVOID* ppv) {
  if (ppv == nullptr) return E_INVALIDARG;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT result = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory,
                                    reinterpret_cast<void**>(&factory));
  if (FAILED(result)) return result;
  if (factory == nullptr) return E_NOINTERFACE;
  result = factory->CreateInstance(pUnkOuter, riid, ppv);
  factory->Release();
  return result;
}

void WINAPI CoFreeUnusedLibraries(void) {
  ProcessServers& servers = process_servers().get();
  std::vector<std::pair<std::u16string, HMODULE>> loaded;
  {
    std::lock_guard hold(servers.lock);
    loaded.assign(servers.modules.begin(), servers.modules.end());
  }
  for (const auto& [key, module] : loaded) {
    // A module without DllCanUnloadNow stays, as on the device.
    auto can_unload = export_of<LPFNCANUNLOADNOW>(module, u"DllCanUnloadNow");
    if (can_unload == nullptr || can_unload() != S_OK) continue;
    {
      std::lock_guard hold(servers.lock);
      auto found = servers.modules.find(key);
      if (found == servers.modules.end() || found->second != module) continue;
      servers.modules.erase(found);
    }
    FreeLibrary(module);
  }
}

}  // extern "C"
