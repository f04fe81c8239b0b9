// Load, unload and the library's exports.
#include "library_entry.h"

#include "drawing_hooks.h"
#include "interceptor_log.h"
#include "interceptor_settings.h"

#define INTERCEPTOR_FILE_NAME "QvlwmvidV2.dll"

namespace {

// Shared by every process that loads the library.
struct SharedData {
  LONG magnify = 0;  // nothing sets it; the library clears it at load
};
SharedData shared;
LONG entry_calls = 0;
DWORD patching_process = 0;

void release_screen(ScreenInfo& screen) {
  if (screen.dc != nullptr) ReleaseDC(nullptr, screen.dc);
  screen = ScreenInfo{};
}

void read_screen(ScreenInfo& screen) {
  screen.dc = GetDC(nullptr);
  if (screen.dc == nullptr) return;
  screen.width = GetDeviceCaps(screen.dc, HORZRES);
  screen.height = GetDeviceCaps(screen.dc, VERTRES);
  screen.horizontal_dpi = GetDeviceCaps(screen.dc, LOGPIXELSX);
  screen.vertical_dpi = GetDeviceCaps(screen.dc, LOGPIXELSY);
}

// What needs the graphics engine is done before the lock is taken: hooks run with the engine's
// lock held and then take the interceptor's, so the other order could deadlock.
void prepare(InterceptorState& state) {
  read_screen(state.screen);
  state.power_cue.remember_current();
  if (state.chain.arrival_event() == nullptr)
    state.chain.set_arrival_event(CreateEventW(nullptr, TRUE, FALSE, OSM_RECORDS_EVENT_NAME));
}

// Gives back what prepare took.
void unprepare(InterceptorState& state) {
  release_screen(state.screen);
  HANDLE arrival = state.chain.arrival_event();
  state.chain.set_arrival_event(nullptr);
  if (arrival != nullptr) CloseHandle(arrival);
}

void initialise(InterceptorState& state) {
  state.surfaces.clear();
  state.chain.reset();
  state.chain.set_recording(false);  // until the model asks for records
  state.initialised = true;
}

}  // namespace

bool interceptor_load(InterceptorState& state) {
  if (state.patch.is_patched()) return true;
  interceptor_log("%s loaded\n", INTERCEPTOR_FILE_NAME);
  InterlockedExchange(&shared.magnify, 0);
  InterceptorSettings settings;
  if (!read_interceptor_settings(settings)) return false;
  state.engine = settings.engine;
  connect_drawing_hooks();
  prepare(state);
  bool patched;
  {
    ScopedLock hold(state.lock);
    patched = state.patch.patch(settings.table_address, settings.table_length,
                                interceptor_hook_table(), hooks_needing_driver_entry(),
                                state.driver);
    // Hooks may run from here on; they wait for the lock until initialisation is done.
    if (patched) initialise(state);
  }
  if (!patched) {
    unprepare(state);
    return false;
  }
  patching_process = GetCurrentProcessId();
  return true;
}

void interceptor_unload(InterceptorState& state, DWORD settle_ms) {
  Sleep(settle_ms);
  interceptor_log("%s Unloading\tdbm %d\n", INTERCEPTOR_FILE_NAME, state.surfaces.count());
  if (!state.patch.is_patched() || patching_process != GetCurrentProcessId()) return;
  state.patch.restore();
  // A hook entered before the restore may still run: wait until none does.
  while (state.active_hooks.load() != 0) Sleep(1);
  {
    ScopedLock hold(state.lock);
    state.surfaces.clear();
    state.devices.clear();
    state.fonts.clear();
    state.chain.clear();
    state.initialised = false;
  }
  unprepare(state);
  patching_process = 0;
}

extern "C" BOOL DllMain(HANDLE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) interceptor_load(interceptor());
  if (reason == DLL_PROCESS_DETACH) interceptor_unload(interceptor(), 1000);
  return TRUE;
}

extern "C" DWORD GetBackBuffer() { return 0; }

extern "C" LONG Switch_Magnify() { return InterlockedCompareExchange(&shared.magnify, 0, 0); }

extern "C" BOOL EntryPoint_Init() {
  interceptor_log("%d Interceptor is running\n", static_cast<int>(entry_calls));
  InterlockedIncrement(&entry_calls);
  return TRUE;
}
