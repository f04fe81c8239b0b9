// The module's entry points as an in-process COM server: the class factory of the helper
// object (com_object.h), the unload test, and the registration from the module's registry
// script and type library resources.
#include <host/module_resources.h>
#include <objbase.h>
#include <oleauto.h>
#include <olectl.h>

#include "browser_helper.h"
#include "page_process.h"
#include "page_scout_module.h"
#include "registrar.h"

namespace {

HMODULE ownModule = nullptr;

host::resources::Table page_scout_resources() {
  host::resources::Table table;
  table.named_text(u"REGISTRY", PAGE_SCOUT_REGISTRY_ID, PAGE_SCOUT_REGISTRY_SCRIPT);
  table.named_text(u"TYPELIB", 1, PAGE_SCOUT_TYPE_LIBRARY);
  return table;
}

std::u16string module_path() {
  char16_t path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(ownModule, path, MAX_PATH);
  return std::u16string(path, length < MAX_PATH ? length : 0);
}

}  // namespace

HOST_MODULE_RESOURCES(page_scout_resources)

std::string page_scout_registry_script() {
  HRSRC found = FindResourceW(ownModule, MAKEINTRESOURCEW(PAGE_SCOUT_REGISTRY_ID), u"REGISTRY");
  if (found == nullptr) return {};
  const void* bytes = LockResource(LoadResource(ownModule, found));
  if (bytes == nullptr) return {};
  return std::string(static_cast<const char*>(bytes), SizeofResource(ownModule, found));
}

extern "C" {

BOOL WINAPI DllMain(HANDLE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    ownModule = static_cast<HMODULE>(module);
    page_process_loaded();
  }
  return TRUE;
}

HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object) {
  return com_class_object<BrowserHelper>(clsid, CLSID_IEHlprObj, riid, object, &pageScoutLocks.get());
}

HRESULT WINAPI DllCanUnloadNow() {
  return pageScoutObjects->load() == 0 && pageScoutLocks.get() == 0 ? S_OK : S_FALSE;
}

HRESULT WINAPI DllRegisterServer() {
  std::u16string module = module_path();
  if (module.empty() || FAILED(register_script(page_scout_registry_script(), module))) return SELFREG_E_CLASS;
  ITypeLib* library = nullptr;
  if (FAILED(LoadTypeLib(module.c_str(), &library))) return SELFREG_E_TYPELIB;
  HRESULT result = RegisterTypeLib(library, module.c_str(), nullptr);
  library->Release();
  return SUCCEEDED(result) ? S_OK : SELFREG_E_TYPELIB;
}

HRESULT WINAPI DllUnregisterServer() {
  HRESULT result = unregister_script(page_scout_registry_script(), module_path());
  UnRegisterTypeLib(LIBID_RAZOVOVOLib, 1, 0, 0, SYS_WIN32);
  return FAILED(result) ? SELFREG_E_CLASS : S_OK;
}

}  // extern "C"
