#include "phone_display.h"

#include <windows.h>

#include <host/graphics_process.h>
#include <host/registry_store.h>
#include <pkfuncs.h>

#include "model_buffers.h"
#include "model_link.h"
#include "osm_handler.h"

namespace {

void set_dword(LPCWSTR name, DWORD value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Quorvel\\GDI\\Table", 0, nullptr, 0, 0,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

}  // namespace

bool start_phone_display(host::testing::TemporaryDeviceRoot& root) {
  for (const char* file :
       {"host_display.dll", "QvlwmvidV2.dll", "callback_probe.dll", "small_screen_app.exe"})
    if (!root.install(file)) return false;
  host::registry_reset();
  return host::registry_seed("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n"
                             "\"Display\"=\"host_display.dll\"\n").ok() &&
         host::start_graphics_process();
}

bool load_interceptor_and_open_link() {
  auto* table = host::display_driver_table();
  set_dword(u"EV", 2);
  set_dword(u"TL", sizeof(DRVENABLEDATA));
  set_dword(u"DA", reinterpret_cast<DWORD>(table));
  CreateDCW(u"callback_probe.dll", nullptr, nullptr, nullptr);
  HANDLE graphics = OpenProcess(PROCESS_ALL_ACCESS, FALSE, host::graphics_process_id());
  static const char16_t path[] = u"\\Windows\\QvlwmvidV2.dll";
  CALLBACKINFO load{graphics, reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&LoadLibraryW)),
                    const_cast<char16_t*>(path)};
  bool loaded = PerformCallBack4(&load, nullptr, nullptr, nullptr) != 0;
  CloseHandle(graphics);
  if (!loaded || osm_init_buffers(nullptr, nullptr, nullptr, 0) != 0) return false;
  osm_init(0, 0, 0);
  osm_version version{};
  return osm_nt_initilise(0, nullptr, &version) == OSM_LINK_OPEN;
}
