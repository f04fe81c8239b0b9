// The main road on the simulated phone, with the library started as the reader starts it (its
// own start-up checks the display interceptor and loads it into the graphics process): a key
// pressed in the contacts list reaches the detection thread, the redraw it causes is applied,
// and exactly one new situation is handed to a test reader window, its work-key record naming
// the key. The detection step of these tests is a stand-in that makes an empty situation; the
// milestone tests use the library's own. The interceptor check's verdicts follow. Every library
// is the installed one, loaded by name and used through its exports, as the reader uses them.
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
    return dll_startup && dll_closedown && osm_startup && osm_shutdown && links && set_links && detect_close && delete_situation &&
           construct_situation && init_workkeyinfo && gather_keys && detect_lock && detect_unlock &&
           osm_init_buffers && osm_init && osm_nt_initilise && connect_osm_to_winhook && osm_close &&
           osm_close_buffers && init_winhook && close_winhook && hotkeylists && dynamic_hotkeylists &&
           adjust && dynamic_adjust && agent.module && process_init && process_cleanup && refresh_applications &&
           local_send_message && find_hook_thread && build_window_tree;
  }
  // The reader's start before detection: the library with no callbacks, and the applications.
  int start_library() {
    dll_startup(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return process_init();
  }
  // The reader's stop: detection, the situations (and with them the model's pools), the
  // applications and the library.
  void stop_library() {
    osm_shutdown();
    set_links(nullptr);
    detect_close();
    process_cleanup();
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

std::string plain(const MSTRING* text) {
  std::string result;
  for (int i = 0; text != nullptr && i < text->length; ++i)
    result += text->text[i].code < 0x80 ? static_cast<char>(text->text[i].code) : '?';
  return result;
}

// One line per area, indented by depth: its type, its text in quotes, and its set states.
void add_area_lines(const Area* area, int depth, std::string& out) {
  out += std::string(2 * depth, ' ') + (area->type_info->name != nullptr ? area->type_info->name : "?");
  if (std::string text = plain(area->text); !text.empty()) out += " \"" + text + "\"";
  for (int state = 0; state < AREA_STATES; ++state)
    if (area->states[state] != 0) out += " s" + std::to_string(state) + "=" + std::to_string(area->states[state]);
  out += "\n";
  for (const Area* child = area->first_child_area(); child != nullptr; child = child->next_area())
    add_area_lines(child, depth + 1, out);
}

std::string tree_of(Situation* situation) {
  std::string out;
  library->detect_lock();
  if (situation->root != nullptr) add_area_lines(situation->root, 0, out);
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
    // FIXME: the reader loads its detection maps here (load_detect_atlas_list over the settings
    // folder) once the map files' start-up load exists; until then no map is loaded.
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
  HWND reader = nullptr;
  std::vector<std::vector<DWORD>> taken;
  std::vector<StepCall> calls;
};

TEST_F(DetectionRoad, PressingDownInTheContactsListHandsOverOneSituationNamingTheKey) {
  phone::Player player = make_player();
  start_contacts(player);
  taken.clear();
  calls.clear();
  DWORD pressed = GetTickCount();
  play(player, "key down\n");
  run_reader_for(2000);
  ASSERT_EQ(1u, taken.size());
  // The redraw confirmed the key: the detection ran with force, well before the debounce time.
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(1, calls[0].force);
  EXPECT_LT(calls[0].tick - pressed, 400u);
  ASSERT_EQ(1u, taken[0].size());
  // The down key: extended scan code 0x50, kept as 0x80 + 0x50.
  EXPECT_EQ(0xD0u, keypress_code(taken[0][0]));
}

// The records of a tree that stand for `window`.
WININFO* record_of(WININFO* from, HWND window) {
  for (WININFO* record = from; record != nullptr; record = record->next_window()) {
    if (record->window == window && (record->window_flags & WIN_REAL) != 0) return record;
    if (WININFO* inside = record_of(record->first_child_window(), window)) return inside;
  }
  return nullptr;
}

HWND child_of_class(HWND parent, const WCHAR* wanted) {
  WCHAR class_name[32] = {};
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (GetClassNameW(child, class_name, 32) > 0 && _wcsicmp(class_name, wanted) == 0) return child;
  return nullptr;
}

// The window tree of the phone with the contacts list in front; again with nothing drawn
// (every window taken over) and after a key that moves the highlight (the list read afresh).
TEST_F(DetectionRoad, TheContactsListsWindowTreeAndItsUnchangedWindowsKept) {
  phone::Player player = make_player();
  HWND contacts = start_contacts(player);
  ASSERT_NE(nullptr, contacts);
  HWND list = child_of_class(contacts, u"listbox");
  ASSERT_NE(nullptr, list);
  exports.refresh_applications();
  seen_damage = CreateRectRgn(0, 0, 0, 0);
  auto build = [&](Situation* previous, DWORD flags = SITUATION_DETECTION) {
    auto* block = static_cast<Situation*>(malloc(sizeof(Situation)));
    exports.construct_situation(block, flags);
    block->hook = *exports.sit.data<WINHOOK_SIT*>("winhook_sit");
    block->damaged = CreateRectRgn(0, 0, 0, 0);
    exports.detect_lock();
    CombineRgn(block->damaged, seen_damage, nullptr, RGN_COPY);
    SetRectRgn(seen_damage, 0, 0, 0, 0);
    EXPECT_EQ(0, exports.build_window_tree(block, 2, previous));
    exports.detect_unlock();
    return block;
  };
  Situation* first = build(nullptr);
  auto* root = static_cast<WININFO*>(first->window_root);
  ASSERT_NE(nullptr, root);
  EXPECT_EQ(std::u16string(u"Desktop"), std::u16string(root->class_name));
  WININFO* top = record_of(root, contacts);
  ASSERT_NE(nullptr, top);
  EXPECT_EQ(root, top->parent_window());
  EXPECT_EQ(static_cast<DWORD>(RELATION_TOP), top->relation);
  EXPECT_EQ(std::u16string(u"ContactsList"), std::u16string(top->class_name));
  WININFO* list_record = record_of(top, list);
  ASSERT_NE(nullptr, list_record);
  EXPECT_EQ(static_cast<DWORD>(RELATION_CHILD), list_record->relation);
  EXPECT_NE(0u, list_record->window_flags & WIN_FOCUS);

  // Nothing drawn since: the windows are taken over, children with them.
  Situation* unchanged = build(first);
  auto* unchanged_root = static_cast<WININFO*>(unchanged->window_root);
  ASSERT_NE(nullptr, unchanged_root);
  ASSERT_NE(nullptr, record_of(unchanged_root, list));
  EXPECT_NE(0u, record_of(unchanged_root, contacts)->window_flags & WIN_KEPT);
  EXPECT_NE(0u, record_of(unchanged_root, list)->window_flags & WIN_KEPT);
  EXPECT_NE(0u, record_of(unchanged_root, list)->window_flags & WIN_FOCUS);

  // The key moves the highlight: the list was drawn into and is read afresh.
  play(player, "key down\n");
  run_reader_for(1000);
  Situation* second = build(unchanged);
  auto* second_root = static_cast<WININFO*>(second->window_root);
  ASSERT_NE(nullptr, second_root);
  WININFO* second_list = record_of(second_root, list);
  ASSERT_NE(nullptr, second_list);
  EXPECT_EQ(0u, second_list->window_flags & WIN_KEPT);
  // The first tree stays whole beside the second.
  EXPECT_EQ(top, record_of(root, contacts));
  EXPECT_EQ(list_record, record_of(top, list));
  DeleteObject(seen_damage);
  seen_damage = nullptr;
}

// A snapshot's records have their dialog units at once: the list box's from its font, which the
// model knows from the contacts' drawing.
TEST_F(DetectionRoad, TheContactsListTakesItsFontsDialogUnits) {
  phone::Player player = make_player();
  HWND list = child_of_class(start_contacts(player), u"listbox");
  ASSERT_NE(nullptr, list);
  exports.refresh_applications();
  auto* snapshot = static_cast<Situation*>(malloc(sizeof(Situation)));
  exports.construct_situation(snapshot, SITUATION_SNAPSHOT);
  exports.detect_lock();
  EXPECT_EQ(0, exports.build_window_tree(snapshot, 2, nullptr));
  exports.detect_unlock();
  WININFO* record = record_of(static_cast<WININFO*>(snapshot->window_root), list);
  ASSERT_NE(nullptr, record);
  HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics = {};
  SIZE space = {};
  GetTextMetricsW(dc, &metrics);
  GetTextExtentPoint32W(dc, u" ", 1, &space);
  SelectObject(dc, before);
  DeleteDC(dc);
  EXPECT_EQ(metrics.tmAveCharWidth, record->dialog_units[0]);
  EXPECT_EQ(space.cy, record->dialog_units[1]);
  EXPECT_GE(record->dialog_units[1], 8);
}

// The contacts process has its agent (the inject list names it); the detection thread lists the
// agent when it comes up, and a question about the contacts list box is answered in that process.
TEST_F(DetectionRoad, AContactsListItemIsReadThroughTheAgentOfItsProcess) {
  phone::Player player = make_player();
  HWND contacts = start_contacts(player);
  ASSERT_NE(nullptr, contacts);
  HWND list = child_of_class(contacts, u"listbox");
  ASSERT_NE(nullptr, list);
  DWORD contacts_process = 0;
  GetWindowThreadProcessId(list, &contacts_process);
  ASSERT_NE(GetCurrentProcessId(), contacts_process);
  // The contacts' agent announced itself to the detection thread as it came up; the shell's
  // agent, up before the detection thread, was found by its window class at the start-up's
  // WM_HOOK_UP.
  ASSERT_NE(nullptr, exports.find_hook_thread(contacts_process));
  DWORD shell_process = 0;
  GetWindowThreadProcessId(FindWindowW(u"DesktopExplorerWindow", nullptr), &shell_process);
  ASSERT_NE(0u, shell_process);
  HookThread* shell_agent = exports.find_hook_thread(shell_process);
  ASSERT_NE(nullptr, shell_agent);
  EXPECT_NE(0u, shell_agent->record.window) << "the shell's agent answered the requester";
  exports.refresh_applications();

  WCHAR text[64];
  for (WCHAR& c : text) c = u'#';
  DWORD result = 0;
  local_smessage request = {};
  request.result = &result;
  request.process_window = list;
  request.target_window = list;
  request.message = LB_GETTEXT;
  request.wparam_data = reinterpret_cast<void*>(1);
  request.lparam_data = text;
  request.lparam_size = sizeof text;
  exports.local_send_message(&request, 0);
  exports.process_cleanup();
  ASSERT_EQ(1u, request.done);
  ASSERT_EQ(10u, result);
  EXPECT_EQ(std::u16string(u"Ben Carter"), std::u16string(text, result));
  EXPECT_EQ(u'\0', text[result]);
}

}  // namespace

// The detection milestone: the library's own detection step on the booted phone, each new
// situation's area tree as the reader takes it.
// FIXME: no detection map is loaded until the maps' start-up load exists, so no filter admits
// an area and every detection ends without a situation; enable these tests with it.
class DetectionMilestone : public DetectionRoad {
 protected:
  void SetUp() override {
    real_detection = true;
    taken_trees = &trees;
    DetectionRoad::SetUp();
  }
  void TearDown() override {
    DetectionRoad::TearDown();
    taken_trees = nullptr;
  }
  std::string all_trees() const {
    std::string text;
    for (size_t i = 0; i < trees.size(); ++i) text += "--- situation " + std::to_string(i) + "\n" + trees[i];
    return text;
  }
  std::vector<std::string> trees;
};

TEST_F(DetectionMilestone, DISABLED_TheContactsListGivesOneSituationPerChangeWithItsItems) {
  phone::Player player = make_player();
  ASSERT_NE(nullptr, start_contacts(player));
  run_reader_for(1000);
  ASSERT_FALSE(trees.empty()) << "opening the list gave a situation";
  std::string opened = trees.back();
  for (const char* wanted : {"APPLICATION", "LIST", "Ben Carter"})
    EXPECT_NE(std::string::npos, opened.find(wanted)) << wanted << "\n" << all_trees();
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE("press " + std::to_string(press));
    size_t before = trees.size();
    play(player, "key down\n");
    run_reader_for(2000);
    EXPECT_EQ(before + 1, trees.size()) << all_trees();
  }
}

// The line of the tree that holds `text` in quotes; empty when none.
std::string line_with(const std::string& tree, const std::string& text) {
  size_t at = tree.find("\"" + text + "\"");
  if (at == std::string::npos) return {};
  size_t start = tree.rfind('\n', at);
  size_t end = tree.find('\n', at);
  return tree.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

TEST_F(DetectionMilestone, DISABLED_TheSettingsPageGivesItsControlsWithTheirStates) {
  phone::Player player = make_player();
  play(player, "start \\Windows\\settings.exe\n");
  run_reader_for(2000);
  ASSERT_FALSE(trees.empty());
  const std::string& tree = trees.back();
  const std::string checked = " s" + std::to_string(static_cast<int>(AREA_STATE::checked)) + "=";
  struct Row {
    const char* text;
    const char* type;
    bool checked;
  } rows[] = {{"Vibrate", "CHECKBOX", true}, {"Key clicks", "CHECKBOX", false}, {"Quiet", "RADIO", false},
              {"Normal", "RADIO", true},     {"Loud", "RADIO", false},          {"Classic", "POPUP_COMBO", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string line = line_with(tree, row.text);
    EXPECT_NE(std::string::npos, line.find(row.type)) << tree;
    EXPECT_EQ(row.checked, line.find(checked) != std::string::npos) << line;
  }
}

// The interceptor check at the start, on the booted phone after the installer ran: each row
// prepares the phone, then the reader's start runs and its verdicts are read.
DWORD registry_word(const WCHAR* key_name, const WCHAR* value_name) {
  HKEY key = nullptr;
  DWORD value = 0, size = sizeof value;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_name, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  RegQueryValueExW(key, value_name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return value;
}

void set_registry_word(const WCHAR* value_name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, GDI_TABLE_KEY, 0, KEY_ALL_ACCESS, &key));
  RegSetValueExW(key, value_name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// The first recorded code word of the engine's callbacks changed: the probe record no longer
// matches the graphics process.
void spoil_probe_record() {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, GDI_CALLBACKS_KEY, 0, KEY_ALL_ACCESS, &key));
  DWORD code[gdi_callback_count] = {};
  DWORD size = sizeof code, type = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, GDI_CALLBACKS_CODE_VALUE, nullptr, &type, reinterpret_cast<BYTE*>(code), &size));
  code[0] ^= 0x5A5A5A5A;
  RegSetValueExW(key, GDI_CALLBACKS_CODE_VALUE, 0, type, reinterpret_cast<const BYTE*>(code), size);
  RegCloseKey(key);
}

enum class Preparation { none, interceptor_file_gone, old_interceptor, probe_record_spoiled, table_address_spoiled };

class InterceptorCheck : public phone_test::BootedPhone {
 protected:
  void SetUp() override {
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    library = &exports;
    taken_keys = &taken;
    ASSERT_TRUE(phone::run_interceptor_installer());
    recorded_table = registry_word(GDI_TABLE_KEY, GDI_TABLE_ADDRESS_VALUE);
    ASSERT_NE(0u, recorded_table);
    ASSERT_TRUE(exports.load());
    started = true;
    ASSERT_EQ(0, exports.start_library());
  }
  void TearDown() override {
    if (started) exports.stop_library();
    exports.unload();
    library = nullptr;
    taken_keys = nullptr;
    BootedPhone::TearDown();
  }
  void prepare(Preparation preparation) {
    switch (preparation) {
      case Preparation::none:
        break;
      case Preparation::interceptor_file_gone:
        ASSERT_TRUE(DeleteFileW(u"\\Windows\\QvlwmvidV2.dll"));
        break;
      case Preparation::old_interceptor:
        std::filesystem::copy_file(host::testing::built_binaries() / "old_interceptor.dll",
                                   root_.path() / "Windows" / "QvlwmvidV2.dll",
                                   std::filesystem::copy_options::overwrite_existing);
        break;
      case Preparation::probe_record_spoiled:
        spoil_probe_record();
        set_registry_word(GDI_TABLE_ADDRESS_VALUE, 0);
        break;
      case Preparation::table_address_spoiled:
        set_registry_word(GDI_TABLE_ADDRESS_VALUE, recorded_table + 4);
        break;
    }
  }
  DWORD word(const char* name) const { return exports.sit.data<DWORD>(name); }

  struct Row {
    const char* name;
    Preparation preparation;
    int result;
    DWORD fail;
    DWORD ok;
    DWORD build;  // the version in the interceptor's answer
  };
  // Prepares, starts, checks the verdicts and stops again.
  void check(const Row& row) {
    SCOPED_TRACE(row.name);
    exports.sit.data<DWORD>("interceptor_ok") = 0;
    prepare(row.preparation);
    if (HasFatalFailure()) return;
    EXPECT_EQ(row.result, exports.osm_startup(nullptr, nullptr, nullptr, 0, 0, 0));
    EXPECT_EQ(row.fail, word("interceptor_fail"));
    EXPECT_EQ(row.ok, word("interceptor_ok"));
    EXPECT_EQ(row.build, word("interceptor_build"));
    // A table searched again is recorded where the installer had found it.
    EXPECT_EQ(recorded_table, registry_word(GDI_TABLE_KEY, GDI_TABLE_ADDRESS_VALUE));
    // Without the interceptor feeding the model, timer 9 runs (at 200 ms).
    if (row.result == 0) {
      EXPECT_EQ(row.ok == 0 ? 1u : 0u, exports.sit.data<CYCLE_STATE>("cycle").redetect_timer_on);
    }
    exports.osm_shutdown();
    exports.detect_close();
  }

  Exports exports = {};
  bool started = false;
  DWORD recorded_table = 0;
  std::vector<std::vector<DWORD>> taken;
};

TEST_F(InterceptorCheck, VerdictsByWhatTheStartFinds) {
  const Row rows[] = {
      {"all in order: loaded and linked", Preparation::none, 0, 0, 1, OSM_INTERCEPTOR_VERSION},
      {"a spoiled table address: searched, recorded, loaded", Preparation::table_address_spoiled, 0, 0, 1,
       OSM_INTERCEPTOR_VERSION},
      {"a probe record that no longer matches: recorded again, not loaded", Preparation::probe_record_spoiled, 211, 1,
       0, 0},
  };
  for (const Row& row : rows) check(row);
}

// The phone keeps a module's file once it was loaded, so the missing file has a phone of its own.
TEST_F(InterceptorCheck, WithoutTheInterceptorFileTheStartGoesOnWithVerdict2) {
  check({"no interceptor file: no version answer", Preparation::interceptor_file_gone, 0, 2, 0, 0});
}

// An interceptor answering 2006 is too old: verdict 2, and the model runs without records.
TEST_F(InterceptorCheck, AnInterceptorOlderThan2007GivesVerdict2AndTheStartGoesOn) {
  check({"an interceptor answering 2006", Preparation::old_interceptor, 0, 2, 0, 2006});
}
