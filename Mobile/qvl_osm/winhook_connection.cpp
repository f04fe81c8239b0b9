// The model's link to the message monitor: the detection window and the shared block's mapping
// handed to qvlwinhk.dll, which the reader has loaded (or which is loaded here).
#include "osm_handler.h"

#include "model_buffers.h"

namespace {

using SetOsmFunction = void (*)(HWND detect_window, DWORD mapping);

SetOsmFunction monitor_set_osm() {
  HMODULE monitor = GetModuleHandleW(u"qvlwinhk.dll");
  if (monitor == nullptr) monitor = LoadLibraryW(u"qvlwinhk.dll");
  if (monitor == nullptr) return nullptr;
  return reinterpret_cast<SetOsmFunction>(reinterpret_cast<void*>(GetProcAddress(monitor, u"Set_Osm")));
}

}  // namespace

int connect_osm_to_winhook(HWND window) {
  SetOsmFunction set_osm = monitor_set_osm();
  if (set_osm == nullptr) return 0;
  set_osm(window, static_cast<DWORD>(reinterpret_cast<uintptr_t>(osm_share_mapping())));
  return 1;
}
