// The engine's language modules (*.syn beside the driver) register themselves with the engine
// when loaded and called; they are registered before the engine starts and unregistered after
// it is freed.
#include "eci_engine.h"

void EciEngine::register_language_modules(BOOL do_register) {
  // Once per life of the engine binding: a retry of a failed start registers nothing again.
  if (do_register == modules_registered_) return;
  modules_registered_ = do_register;
  const WCHAR* folder = device()->module_folder();
  WCHAR pattern[MAX_PATH];
  _snwprintf(pattern, MAX_PATH - 1, u"%s\\*.syn", folder);
  pattern[MAX_PATH - 1] = 0;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  const WCHAR* entry_name = do_register ? u"DllRegisterServer" : u"DllUnregisterServer";
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    WCHAR path[MAX_PATH];
    _snwprintf(path, MAX_PATH - 1, u"%s\\%s", folder, found.cFileName);
    path[MAX_PATH - 1] = 0;
    HMODULE module = LoadLibraryW(path);
    if (module == nullptr) continue;
    using RegistrationEntry = HRESULT (*)();
    if (auto entry = reinterpret_cast<RegistrationEntry>(GetProcAddressW(module, entry_name))) entry();
    FreeLibrary(module);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}
