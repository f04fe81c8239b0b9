// One detection step of the situation library on the booted phone, as the reader runs it: the
// phone boots on a fresh device root, the library starts (the interceptor loaded by its own
// start-up), an application is opened, and each round detects its screen afresh under the
// detection lock. The step runs on the library's detection thread, as in the reader (a message
// sent to its window, subclassed for the bench): that thread also applies the drawing records
// to the model, so a step on another thread would read the model while it changes. Reports
// steps per second for the contacts list and the sound settings page; the target is well under
// the 400 ms settle time.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "boot.h"
#include "instruction_marks.h"
#include "model_view.h"
#include "player.h"
#include "scenario.h"
#include "testing/build_paths.h"
#include "testing/device_root_fixture.h"

class Situation;

namespace {

// The library's exports the bench uses, looked up by name.
struct SituationLibrary {
  HMODULE module = nullptr;
  void (*startup)(void*, void*, void*, void*, void*, void*) = nullptr;
  int (*process_init)() = nullptr;
  int (*osm_startup)(WCHAR*, WCHAR*, int (*)(), long, long, int) = nullptr;
  unsigned long (*detect)(int, Situation**) = nullptr;
  void (*lock)() = nullptr;
  void (*unlock)() = nullptr;
  void (*remove)(Situation*) = nullptr;
  void (*osm_shutdown)() = nullptr;
  void (*detect_close)() = nullptr;
  void (*process_cleanup)() = nullptr;
  void (*closedown)() = nullptr;
  int (*load_maps)(void (*)(const WCHAR*, const WCHAR*, int), int) = nullptr;
  int (*delete_maps)() = nullptr;
  HWND* detection_window = nullptr;
  HMODULE others[3] = {};

  template <class T>
  bool find(T& function, const char* name) {
    function = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
  }
  bool load() {
    others[0] = LoadLibraryW(u"\\Windows\\qvl_thrd.dll");
    others[1] = LoadLibraryW(u"\\Windows\\qvl_osm.dll");
    others[2] = LoadLibraryW(u"\\Windows\\qvlwinhk.dll");
    module = LoadLibraryW(u"\\Windows\\qvl_sit.dll");
    return module != nullptr && find(startup, "qvl_sit_dll_startup") && find(process_init, "_Z12process_initv") &&
           find(osm_startup, "osm_startup") && find(detect, "_Z16detect_situationiPP9Situation") &&
           find(lock, "_Z11detect_lockv") && find(unlock, "_Z13detect_unlockv") &&
           find(remove, "_Z16delete_situationP9Situation") && find(osm_shutdown, "osm_shutdown") &&
           find(detect_close, "_Z12detect_closev") && find(process_cleanup, "_Z15process_cleanupv") &&
           find(closedown, "qvl_sit_dll_closedown") && find(load_maps, "_Z22load_detect_atlas_listPFvPKDsS0_iEi") &&
           find(delete_maps, "_Z17delete_atlas_listv") && find(detection_window, "ReceiveWnd");
  }
  // The reader's maps over its settings folder, empty on a fresh phone, and the delivered maps
  // that the phone's installation put in its defaults folder.
  int load_reader_maps() {
    CreateDirectoryW(u"\\Settings", nullptr);
    wcscpy(static_cast<WCHAR*>(reinterpret_cast<void*>(GetProcAddress(module, "settingspath"))), u"\\Settings");
    wcscpy(static_cast<WCHAR*>(reinterpret_cast<void*>(GetProcAddress(module, "defaultspath"))), u"\\Windows\\Defaults");
    return load_maps(nullptr, 1);
  }
  // The reader's stop; the libraries go with it, for the next phone's device root.
  void stop() {
    if (osm_shutdown != nullptr) {
      osm_shutdown();
      detect_close();
      process_cleanup();
      delete_maps();
      closedown();
    }
    for (HMODULE other : others)
      if (other != nullptr) FreeLibrary(other);
    if (module != nullptr) FreeLibrary(module);
  }
};

std::string source_file(const std::string& relative) {
  std::ifstream file(std::string(PHONE_SOURCE_DIR) + "/" + relative);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The phone with the library started and `program` in front; false when a step failed.
bool phone_with(host::testing::TemporaryDeviceRoot& root, SituationLibrary& library, const char* program) {
  root.write_file("registry.txt", source_file("data/registry.txt"));
  root.write_file("file_versions.txt", source_file("data/file_versions.txt"));
  auto ignore = [](const std::string&) {};
  if (!phone::install_programs(host::testing::built_binaries().string()).empty() || !phone::boot(ignore).ok() ||
      !phone::run_interceptor_installer() || !library.load())
    return false;
  library.startup(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (library.process_init() != 0 || library.load_reader_maps() != 1 || library.osm_startup(nullptr, nullptr, nullptr, 0, 0, 0) != 0) return false;
  phone::Player player((root.path() / "shots").string(), ignore);
  phone::Scenario scenario = phone::parse_scenario(std::string("start ") + program + "\n");
  if (!scenario.error.empty() || !player.play(scenario)) return false;
  Sleep(2000);  // the program draws and the detection thread settles
  return true;
}

// The bench's message to the detection window: one detection step, on the detection thread.
constexpr UINT WM_BENCH_DETECTION_STEP = WM_APP + 71;
SituationLibrary* stepping_library = nullptr;
WNDPROC detection_window_procedure = nullptr;

void detection_step(SituationLibrary& library) {
  mark_stretch_begins();
  Situation* made = nullptr;
  library.lock();
  library.detect(1, &made);
  library.unlock();
  if (made != nullptr) library.remove(made);
  mark_stretch_ends();
}

LRESULT CALLBACK stepping_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_BENCH_DETECTION_STEP) return CallWindowProcW(detection_window_procedure, window, message, wparam, lparam);
  detection_step(*stepping_library);
  return 1;
}

// Subclasses the detection window so that a sent message runs a step on its thread.
bool step_on_detection_thread(SituationLibrary& library) {
  HWND window = *library.detection_window;
  if (window == nullptr) return false;
  stepping_library = &library;
  detection_window_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG>(stepping_procedure)));
  return detection_window_procedure != nullptr;
}

void restore_detection_window(SituationLibrary& library) {
  if (detection_window_procedure != nullptr && *library.detection_window != nullptr)
    SetWindowLongW(*library.detection_window, GWL_WNDPROC, reinterpret_cast<LONG>(detection_window_procedure));
  detection_window_procedure = nullptr;
}

void detection_steps(benchmark::State& state, const char* program) {
  host::testing::TemporaryDeviceRoot root("detection_step_bench");
  SituationLibrary library;
  if (!phone_with(root, library, program) || !step_on_detection_thread(library)) {
    state.SkipWithError("the phone or the library did not start");
    library.stop();
    phone::shut_down();
    return;
  }
  for (auto _ : state) {
    if (SendMessageW(*library.detection_window, WM_BENCH_DETECTION_STEP, 0, 0) != 1) {
      state.SkipWithError("the detection thread did not run the step");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  restore_detection_window(library);
  library.stop();
  phone::shut_down();
}

void BM_DetectionStepContactsList(benchmark::State& state) {
  detection_steps(state, "\\Program Files\\Contacts\\contacts.exe");
}
void BM_DetectionStepSoundSettings(benchmark::State& state) { detection_steps(state, "\\Windows\\settings.exe"); }

}  // namespace

BENCHMARK(BM_DetectionStepContactsList)->Iterations(50)->UseRealTime();
BENCHMARK(BM_DetectionStepSoundSettings)->Iterations(50)->UseRealTime();
BENCHMARK_MAIN();
