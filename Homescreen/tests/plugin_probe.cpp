// A small program for the plug-in's tests, a process of its own beside the test's: loads the
// library the command line names and reports through its exit code what it finds there before
// and after making a plug-in: height * 100 + 10 when DllCanUnloadNow said S_OK before the
// plug-in was made + 1 when it said S_FALSE while the plug-in lived. 1000 and up: a failure.
#include <windows.h>
#include <homescreen.h>

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR command_line, int) {
  HMODULE library = LoadLibraryW(command_line);
  if (library == nullptr) return 1000;
  auto can_unload = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(library, u"DllCanUnloadNow")));
  auto class_object = reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, void**)>(
      reinterpret_cast<void*>(GetProcAddress(library, u"DllGetClassObject")));
  if (can_unload == nullptr || class_object == nullptr) return 1001;
  int code = can_unload() == S_OK ? 10 : 0;
  // The library serves one class; the probe asks for the one the command line's library has.
  static const CLSID classes[] = {
      {0x79EFB752, 0xCB70, 0x446D, {0xB3, 0x17, 0x49, 0x97, 0x23, 0x48, 0x2B, 0x3D}},
      {0xD79E963B, 0x2730, 0x499C, {0xA2, 0xCA, 0xE4, 0x8F, 0x38, 0x3E, 0x64, 0x17}}};
  IClassFactory* factory = nullptr;
  for (const CLSID& clsid : classes)
    if (factory == nullptr) class_object(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (factory == nullptr) return 1002;
  IHomePlugin* plugin = nullptr;
  factory->CreateInstance(nullptr, IID_IHomePlugin, reinterpret_cast<void**>(&plugin));
  factory->Release();
  if (plugin == nullptr) return 1003;
  int height = 0;
  plugin->GetHeight(&height);
  if (can_unload() == S_FALSE) code += 1;
  plugin->Release();
  FreeLibrary(library);
  return height * 100 + code;
}
