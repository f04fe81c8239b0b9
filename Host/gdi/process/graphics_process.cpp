// Starting and stopping the graphics process, which owns the display driver.
#include <host/display_settings.h>
#include <host/graphics_process.h>

#include <future>

#include "gdi/ddi/device.h"
#include "gdi/ddi/table_heap.h"
#include "gdi/dc/window_dc_provider.h"
#include "gdi/process/graphics_call.h"
#include "gdi/process/graphics_process_state.h"

namespace host::gdi {
namespace {

// The graphics process while it runs; changed and read under gdi_lock, so that a graphics call,
// which holds that lock already, reads it without a lock or a reference of its own.
ProcessRef& current_process() {
  static auto* process = new ProcessRef;
  return *process;
}

// Serialises starts and stops.
std::mutex& lifecycle_lock() {
  static auto* lock = new std::mutex;
  return *lock;
}

HANDLE& stop_event() {
  static HANDLE event = nullptr;
  return event;
}

std::u16string read_driver_name(LPCWSTR value_name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\GDI\\Drivers", 0, 0, &key) != ERROR_SUCCESS)
    return u"";
  WCHAR name[MAX_PATH + 1] = {};
  DWORD size = sizeof(name) - sizeof(WCHAR);
  DWORD type = 0;
  LONG result = RegQueryValueExW(key, value_name, nullptr, &type, reinterpret_cast<BYTE*>(name),
                                 &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ) return u"";
  return std::u16string(name);
}

constexpr DWORD DISPLAY_FREQUENCY = 60;  // Hz, what the display reports as its refresh rate

DEVMODEW requested_mode(const std::u16string& driver) {
  DisplaySettings settings = display_settings();
  DEVMODEW mode{};
  for (size_t i = 0; i < driver.size() && i + 1 < CCHDEVICENAME; ++i) mode.dmDeviceName[i] = driver[i];
  mode.dmSize = sizeof(DEVMODEW);
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  mode.dmDisplayFrequency = DISPLAY_FREQUENCY;
  mode.dmLogPixels = static_cast<WORD>(settings.dots_per_inch);
  mode.dmBitsPerPel = static_cast<DWORD>(settings.bits_per_pixel);
  mode.dmPelsWidth = static_cast<DWORD>(settings.width);
  mode.dmPelsHeight = static_cast<DWORD>(settings.height);
  return mode;
}

// The graphics process's first thread: enable the display, then wait to be stopped.
DWORD graphics_main(std::shared_ptr<std::promise<DWORD>> started, HANDLE stop) {
  table_heap_prepare();  // before the driver loads, so the tables lie below it
  std::u16string driver = host::display_driver_name();
  DeviceRef device;
  if (!driver.empty()) device = Device::open(driver, requested_mode(driver));
  if (!device || !device->surface()) {
    DWORD error = driver.empty() ? ERROR_FILE_NOT_FOUND : GetLastError();
    started->set_value(error == ERROR_SUCCESS ? ERROR_DLL_INIT_FAILED : error);
    return 1;
  }
  set_display_device(device);
  started->set_value(ERROR_SUCCESS);
  WaitForSingleObject(stop, INFINITE);
  set_display_device(nullptr);
  device->close();
  return 0;
}

}  // namespace

ProcessRef graphics_process() {
  GdiGuard guard(gdi_lock());
  return current_process();
}

const ProcessRef& graphics_process_locked() { return current_process(); }

void set_graphics_process(ProcessRef process) {
  GdiGuard guard(gdi_lock());
  current_process().swap(process);  // the one replaced goes after the lock is given back
}

}  // namespace host::gdi

namespace host {

using namespace host::gdi;

std::u16string display_driver_name() {
  std::u16string name = read_driver_name(u"Display");
  return name.empty() ? read_driver_name(u"MainDisplay") : name;
}

bool start_graphics_process() {
  std::lock_guard guard(lifecycle_lock());
  if (graphics_process()) return true;
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  auto started = std::make_shared<std::promise<DWORD>>();
  std::future<DWORD> result = started->get_future();
  ProcessRef process = start_builtin_process(
      u"\\Windows\\gwes.exe", [started, stop] { return graphics_main(started, stop); });
  set_graphics_process(process);
  DWORD error = result.get();
  if (error != ERROR_SUCCESS) {
    KernelObject* objects[] = {process.get()};
    wait_for_objects(objects, false, INFINITE);
    set_graphics_process(nullptr);
    CloseHandle(stop);
    SetLastError(error);
    return false;
  }
  stop_event() = stop;
  offer_window_dcs(true);
  return true;
}

void stop_graphics_process() {
  std::lock_guard guard(lifecycle_lock());
  ProcessRef process = graphics_process();
  if (!process) return;
  offer_window_dcs(false);
  SetEvent(stop_event());
  KernelObject* objects[] = {process.get()};
  wait_for_objects(objects, false, INFINITE);
  set_graphics_process(nullptr);
  CloseHandle(stop_event());
  stop_event() = nullptr;
}

DWORD graphics_process_id() {
  ProcessRef process = graphics_process();
  return process ? process->id : 0;
}

const DRVENABLEDATA* display_driver_table() {
  DeviceRef device = display_device();
  return device ? device->table : nullptr;
}

const ENGCALLBACKS* engine_callback_table() { return engine_callbacks(); }

}  // namespace host
