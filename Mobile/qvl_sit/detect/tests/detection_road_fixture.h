// The main road on the simulated phone as the reader drives it: the installed libraries loaded by
// name and used through their exports, the library started as the reader starts it (its own
// start-up checks the display interceptor and loads it into the graphics process), the maps
// loaded over the reader's folders, and a test reader window taking each situation. The road
// tests and the milestone tests share it.
#pragma once

#include "booted_phone.h"

#include "../model_view.h"

#include <atomic>
#include <new>
#include <stdlib.h>
#include <string.h>
#include <filesystem>
#include <vector>

#include "agent_client.h"
#include "library_startup.h"
#include "detection_thread.h"
#include "gdi_registry_names.h"
#include "osm_escape.h"
#include "qvlwinhk.h"
#include "reader_contract.h"
#include "sit_view.h"
#include "area.h"
#include "mstring.h"
#include "situation.h"
#include "wininfo.h"
#include "work_keys.h"

namespace {

// The exports that the test reaches, looked up by name.
struct Library {
  HMODULE module = nullptr;
  template <class T>
  T function(const char* name) const {
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
  template <class T>
  T& data(const char* name) const {
    return *reinterpret_cast<T*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }
};

struct Exports {
  Library sit, osm, hook, agent;
  int (*process_init)();
  void (*process_cleanup)();
  void (*refresh_applications)();
  void (*local_send_message)(local_smessage*, int);
  HookThread* (*find_hook_thread)(DWORD);
  void (*dll_startup)(SIT_CALLBACK_1, SIT_GRAPHICS_LEARNING, SIT_OUTPUT_ATLAS, SIT_KEY_STATISTICS,
                      SIT_PROMPT_TEXT, SIT_CONTROL_TEXT);
  void (*dll_closedown)();
  int (*osm_startup)(WCHAR*, WCHAR*, int (*)(), long, long, int);
  void (*osm_shutdown)();
  void (*set_links)(const DETECTION_THREAD_LINKS*);
  DETECTION_THREAD_LINKS (*links)();
  void (*detect_close)();
  void (*delete_situation)(Situation*);
  void (*construct_situation)(Situation*, DWORD);
  void (*init_workkeyinfo)(RSIT_WORKKEYINFO*);
  void (*gather_keys)(WorkKeyItem*, RSIT_WORKKEYINFO*, WorkKeyItem*);
  void (*detect_lock)();
  void (*detect_unlock)();
  void (*process_lock)();
  void (*process_unlock)();
  int (*osm_init_buffers)(const WCHAR*, const WCHAR*, const void*, int);
  void (*osm_init)(int, long, long);
  int (*osm_nt_initilise)(int, HWND, osm_version*);
  int (*connect_osm_to_winhook)(HWND);
  void (*osm_close)();
  void (*osm_close_buffers)();
  int (*init_winhook)(WINHOOK_SIT**, DWORD*, DWORD, DWORD);
  int (*close_winhook)(DWORD);
  HOTKEYLISTS* (*hotkeylists)();
  HOTKEYLISTS* (*dynamic_hotkeylists)();
  void (*adjust)(LPWSTR);
  void (*dynamic_adjust)(LPWSTR);
  int (*build_window_tree)(Situation*, int, Situation*);
  int (*load_detect_atlas_list)(void (*)(const WCHAR*, const WCHAR*, int), int);
  int (*delete_atlas_list)();

  bool load() {
    // The reader's process has the process agent loaded, as every process of the phone has.
    agent.module = LoadLibraryW(u"\\Windows\\qvl_thrd.dll");
    sit.module = LoadLibraryW(u"\\Windows\\qvl_sit.dll");
    osm.module = LoadLibraryW(u"\\Windows\\qvl_osm.dll");
    hook.module = LoadLibraryW(u"\\Windows\\qvlwinhk.dll");
    if (sit.module == nullptr || osm.module == nullptr || hook.module == nullptr) return false;
    dll_startup = sit.function<decltype(dll_startup)>("qvl_sit_dll_startup");
    dll_closedown = sit.function<decltype(dll_closedown)>("qvl_sit_dll_closedown");
    osm_startup = sit.function<decltype(osm_startup)>("osm_startup");
    osm_shutdown = sit.function<decltype(osm_shutdown)>("osm_shutdown");
    links = sit.function<decltype(links)>("_Z22detection_thread_linksv");
    set_links = sit.function<decltype(set_links)>("_Z26set_detection_thread_linksPK22DETECTION_THREAD_LINKS");
    detect_close = sit.function<decltype(detect_close)>("_Z12detect_closev");
    delete_situation = sit.function<decltype(delete_situation)>("_Z16delete_situationP9Situation");
    construct_situation = sit.function<decltype(construct_situation)>("_ZN9SituationC1Em");
    init_workkeyinfo = sit.function<decltype(init_workkeyinfo)>("_Z16init_workkeyinfoP16RSIT_WORKKEYINFO");
    gather_keys = sit.function<decltype(gather_keys)>("_ZN11WorkKeyItem3getEP16RSIT_WORKKEYINFOPS_");
    detect_lock = sit.function<decltype(detect_lock)>("_Z11detect_lockv");
    detect_unlock = sit.function<decltype(detect_unlock)>("_Z13detect_unlockv");
    process_lock = sit.function<decltype(process_lock)>("_Z12process_lockv");
    process_unlock = sit.function<decltype(process_unlock)>("_Z14process_unlockv");
    process_init = sit.function<decltype(process_init)>("_Z12process_initv");
    refresh_applications = sit.function<decltype(refresh_applications)>("_Z20refresh_applicationsv");
    process_cleanup = sit.function<decltype(process_cleanup)>("_Z15process_cleanupv");
    local_send_message = sit.function<decltype(local_send_message)>("_Z17local_SendMessageP14local_smessagei");
    find_hook_thread = sit.function<decltype(find_hook_thread)>("_Z16find_hook_threadm");
    osm_init_buffers = osm.function<decltype(osm_init_buffers)>("osm_init_buffers");
    osm_init = osm.function<decltype(osm_init)>("osm_init");
    osm_nt_initilise = osm.function<decltype(osm_nt_initilise)>("osm_nt_initilise");
    connect_osm_to_winhook = osm.function<decltype(connect_osm_to_winhook)>("connect_osm_to_winhook");
    osm_close = osm.function<decltype(osm_close)>("osm_close");
    osm_close_buffers = osm.function<decltype(osm_close_buffers)>("osm_close_buffers");
    init_winhook = hook.function<decltype(init_winhook)>("Init_winhook");
    close_winhook = hook.function<decltype(close_winhook)>("Close_winhook");
    hotkeylists = hook.function<decltype(hotkeylists)>("get_hotkeylists");
    dynamic_hotkeylists = hook.function<decltype(dynamic_hotkeylists)>("get_dynamic_hotkeylists");
    adjust = hook.function<decltype(adjust)>("adjust_hotkey_data");
    dynamic_adjust = hook.function<decltype(dynamic_adjust)>("dynamic_adjust_hotkey_data");
    build_window_tree = sit.function<decltype(build_window_tree)>("_Z17build_window_treeP9SituationiS0_");
    load_detect_atlas_list = sit.function<decltype(load_detect_atlas_list)>("_Z22load_detect_atlas_listPFvPKDsS0_iEi");
    delete_atlas_list = sit.function<decltype(delete_atlas_list)>("_Z17delete_atlas_listv");
    return dll_startup && dll_closedown && osm_startup && osm_shutdown && links && set_links && detect_close && delete_situation &&
           construct_situation && init_workkeyinfo && gather_keys && detect_lock && detect_unlock &&
           process_lock && process_unlock &&
           osm_init_buffers && osm_init && osm_nt_initilise && connect_osm_to_winhook && osm_close &&
           osm_close_buffers && init_winhook && close_winhook && hotkeylists && dynamic_hotkeylists &&
           adjust && dynamic_adjust && agent.module && process_init && process_cleanup && refresh_applications &&
           local_send_message && find_hook_thread && build_window_tree && load_detect_atlas_list &&
           delete_atlas_list;
  }
  // The reader's start before detection: the library with no callbacks, and the applications.
  int start_library() {
    dll_startup(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return process_init();
  }
  // The reader's maps: its settings folder, empty on a fresh phone, and the folder of the
  // delivered maps that the phone's installation filled.
  int load_maps() {
    CreateDirectoryW(u"\\Settings", nullptr);
    wcscpy(&sit.data<WCHAR>("settingspath"), u"\\Settings");
    wcscpy(&sit.data<WCHAR>("defaultspath"), u"\\Windows\\Defaults");
    return load_detect_atlas_list(nullptr, 1);
  }
  // The reader's stop: detection, the situations (and with them the model's pools), the
  // applications and the library.
  void stop_library() {
    osm_shutdown();
    set_links(nullptr);
    detect_close();
    process_cleanup();
    delete_atlas_list();
    dll_closedown();
  }
  // The agent library goes too: the test's process outlives the phone, and the next phone's
  // processes load the agent from their own device root, whose shared record the reader must
  // share with them.
  void unload() {
    for (Library* library : {&sit, &osm, &hook, &agent})
      if (library->module != nullptr) FreeLibrary(library->module);
  }
};
Exports* library = nullptr;

// The stand-in detection step: an empty situation made by detection (a block that the
// situation's pool takes back like its own).
// The force and tick of each detection.
struct StepCall {
  int force;
  DWORD tick;
};
std::vector<StepCall>* step_calls = nullptr;

// The model's damaged region at each detection, gathered while a test asks for it.
HRGN seen_damage = nullptr;

unsigned long empty_situation(int force, Situation** result) {
  step_calls->push_back({force, GetTickCount()});
  HRGN damaged = library->osm.data<HRGN>("damaged_region");
  if (seen_damage != nullptr && damaged != nullptr) CombineRgn(seen_damage, seen_damage, damaged, RGN_OR);
  auto* block = static_cast<Situation*>(malloc(sizeof(Situation)));
  if (block == nullptr) return VERDICT_NONE;
  library->construct_situation(block, SITUATION_DETECTION);
  *result = block;
  return VERDICT_NEW;
}

// What the test reader window took from transfer_sit: the keys of each situation.
std::vector<std::vector<DWORD>>* taken_keys = nullptr;

std::vector<DWORD> keys_of(Situation* situation) {
  std::vector<DWORD> keys;
  if (situation->work_key == nullptr) return keys;
  RSIT_WORKKEYINFO info = {};
  library->detect_lock();
  library->gather_keys(situation->work_key, &info, nullptr);
  library->detect_unlock();
  for (DWORD i = 0; i < info.count; ++i) keys.push_back(info.keys[i].key);
  library->init_workkeyinfo(&info);
  return keys;
}

// The area tree of each situation the reader took, as text (while a test asks for it).
std::vector<std::string>* taken_trees = nullptr;

// The situation's area tree as the library writes it for other programs (sit_view.h).
std::string tree_of(Situation* situation) {
  auto tree = library->sit.function<SIT_VIEW_TREE>("sit_view_tree");
  if (tree == nullptr) return "(no sit_view_tree)";
  std::string text(static_cast<size_t>(tree(situation, nullptr, 0)) + 1, '\0');
  text.resize(static_cast<size_t>(tree(situation, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The label pairs of each situation the reader took, while a test asks for them: one line per
// text that labels a control, "<label text> -> <control type> <control text>".
std::vector<std::string>* taken_labels = nullptr;

std::string plain_text(const Area* area) {
  std::string result;
  for (int i = 0; area->text != nullptr && i < area->text->length; ++i)
    result += area->text->text[i].code < 0x80 ? static_cast<char>(area->text->text[i].code) : '?';
  return result;
}

void add_label_lines(const Area* area, std::string& out) {
  if (const Area* control = area->labelled_control)
    out += plain_text(area) + " -> " + control->type_info->name + " " + plain_text(control) + "\n";
  for (const Area* child = area->first_child_area(); child != nullptr; child = child->next_area())
    add_label_lines(child, out);
}

std::string labels_of(Situation* situation) {
  std::string out;
  library->detect_lock();
  if (situation->root != nullptr) add_label_lines(situation->root, out);
  library->detect_unlock();
  return out;
}

LRESULT CALLBACK reader_proc(HWND window, UINT number, WPARAM wparam, LPARAM lparam) {
  if (number != WM_READER_EVENT || wparam != RSIT_NEW_SITUATION)
    return DefWindowProcW(window, number, wparam, lparam);
  Situation*& slot = library->sit.data<Situation*>("transfer_sit");
  Situation* situation = std::atomic_ref<Situation*>(slot).exchange(nullptr);
  if (situation != nullptr) {
    taken_keys->push_back(keys_of(situation));
    if (taken_trees != nullptr) taken_trees->push_back(tree_of(situation));
    if (taken_labels != nullptr) taken_labels->push_back(labels_of(situation));
    library->delete_situation(situation);
  }
  return 0;
}

// The reader publishes its hot-key tables before the hook matches keys; empty tables let every
// key through to the application.
void publish_empty_hotkey_tables() {
  HOTKEYLISTS* sets[] = {library->hotkeylists(), library->dynamic_hotkeylists()};
  for (HOTKEYLISTS* lists : sets) {
    lists->current_mode = HOTKEY_MODE_REBUILDING;
    lists->entries_per_mode = 16;
    memset(lists->modes, 0, sizeof lists->modes);
  }
  WCHAR name[HOTKEY_NAME_CHARS];
  library->adjust(name);
  library->dynamic_adjust(name);
  for (HOTKEYLISTS* lists : sets) lists->current_mode = 0;
}

class DetectionRoad : public phone_test::BootedPhone {
 protected:
  void SetUp() override {
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    taken_keys = &taken;
    step_calls = &calls;
    library = &exports;
    // The reader's part: the installer has recorded the driver's table, the library starts
    // with no callbacks, lists the applications and starts detection, which loads the
    // interceptor into the graphics process itself.
    ASSERT_TRUE(phone::run_interceptor_installer());
    ASSERT_TRUE(exports.load());
    started = true;
    ASSERT_EQ(0, exports.start_library());
    if (!settings_map.empty()) {
      std::filesystem::create_directories(root_.path() / "Settings");
      std::filesystem::path from = settings_map;
      ASSERT_TRUE(std::filesystem::copy_file(from, root_.path() / "Settings" / from.filename()));
    }
    ASSERT_EQ(1, exports.load_maps());
    ASSERT_EQ(0, exports.osm_startup(nullptr, nullptr, nullptr, 0, 0, 0));
    EXPECT_EQ(1u, exports.sit.data<DWORD>("interceptor_ok"));
    EXPECT_EQ(0u, exports.sit.data<DWORD>("interceptor_fail"));
    if (!real_detection) {
      DETECTION_THREAD_LINKS links = exports.links();
      links.detection_step = empty_situation;
      exports.set_links(&links);
    }
    HWND detection_window = exports.sit.data<HWND>("ReceiveWnd");
    ASSERT_NE(0, exports.connect_osm_to_winhook(detection_window));
    WINHOOK_SIT* hook_record = nullptr;
    DWORD seconds = 0;
    ASSERT_EQ(0, exports.init_winhook(&hook_record, &seconds, 0, 0));
    exports.sit.data<void*>("winhook_sit") = hook_record;
    publish_empty_hotkey_tables();
    WNDCLASSW reader_class = {};
    reader_class.lpfnWndProc = reader_proc;
    reader_class.lpszClassName = u"road_test_reader";
    RegisterClassW(&reader_class);
    reader = CreateWindowExW(0, u"road_test_reader", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, reader);
    exports.sit.data<HWND>("ReaderWnd") = reader;
    exports.sit.data<DWORD>("reader_ready") = 1;
  }

  void TearDown() override {
    if (started) {
      exports.sit.data<DWORD>("reader_ready") = 0;
      exports.sit.data<HWND>("ReaderWnd") = nullptr;
      exports.close_winhook(0);
      exports.sit.data<void*>("winhook_sit") = nullptr;
      exports.stop_library();
    }
    if (reader != nullptr) DestroyWindow(reader);
    exports.unload();
    phone::stop_interceptor();
    taken_keys = nullptr;
    step_calls = nullptr;
    library = nullptr;
    BootedPhone::TearDown();
  }

  // Lets the phone run for `ms` of virtual time while the reader window takes its events.
  // The contacts program started; its list window, or null.
  HWND start_contacts(phone::Player& player) {
    play(player, "start \\Program Files\\Contacts\\contacts.exe\n");
    run_reader_for(2000);
    return FindWindowW(u"ContactsList", nullptr);
  }

  void run_reader_for(DWORD ms) {
    DWORD end = GetTickCount() + ms;
    while (static_cast<LONG>(GetTickCount() - end) < 0) {
      MSG message;
      if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      else Sleep(10);
    }
  }

  Exports exports = {};
  bool started = false;
  bool real_detection = false;  // the library's own detection step rather than the stand-in
  std::string settings_map;     // a map file put in the settings folder first; none when empty
  HWND reader = nullptr;
  std::vector<std::vector<DWORD>> taken;
  std::vector<StepCall> calls;
};

}  // namespace
