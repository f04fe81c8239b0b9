// The main road on the simulated phone, with the library started as the reader starts it (its
// own start-up checks the display interceptor and loads it into the graphics process): a key
// pressed in the contacts list reaches the detection thread, the redraw it causes is applied,
// and exactly one new situation is handed to a test reader window, its work-key record naming
// the key. The detection step of these tests is a stand-in that makes an empty situation; the
// milestone tests (detection_milestone_test.cpp) use the library's own. The interceptor check's
// verdicts follow. Every library
// is the installed one, loaded by name and used through its exports, as the reader uses them.
#include "detection_road_fixture.h"

namespace {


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

// The list box's rows as the window system shows them: each row from the top index whose
// rectangle meets the client area, its text, and "selected" for the current selection.
std::vector<std::string> rows_shown(HWND list) {
  std::vector<std::string> rows;
  RECT client;
  GetClientRect(list, &client);
  LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  LRESULT selection = SendMessageW(list, LB_GETCURSEL, 0, 0);
  for (LRESULT index = SendMessageW(list, LB_GETTOPINDEX, 0, 0); index < count; ++index) {
    RECT row, inside;
    SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&row));
    if (!IntersectRect(&inside, &row, &client)) break;
    WCHAR text[64] = {};
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    std::u16string name(text);
    rows.push_back(std::string(name.begin(), name.end()) + (index == selection ? " selected focused" : ""));
  }
  return rows;
}

// The list-item part records of a list box's record, in the same form.
std::vector<std::string> list_item_parts(WININFO* list_record) {
  std::vector<std::string> rows;
  for (WININFO* part = list_record->first_child_window(); part != nullptr; part = part->next_window()) {
    if (part->part_kind() != PART_LIST_ITEM) continue;
    std::u16string name(part->window_text != nullptr ? part->window_text : u"");
    std::string row(name.begin(), name.end());
    if (part->values.states[static_cast<int>(AREA_STATE::selected)] == 2) row += " selected";
    if (part->values.states[static_cast<int>(AREA_STATE::focus)] == 2) row += " focused";
    rows.push_back(row);
  }
  return rows;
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
  // One list-item part per visible row, with the names as the list holds them; the
  // highlighted row selected and focused.
  std::vector<std::string> shown = rows_shown(list);
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ("Anna Berger selected focused", shown[0]);
  EXPECT_EQ(shown, list_item_parts(list_record));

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
  std::vector<std::string> moved = rows_shown(list);
  ASSERT_GE(moved.size(), 3u);
  EXPECT_EQ("Ben Carter selected focused", moved[1]);
  EXPECT_EQ(moved, list_item_parts(second_list)) << "the highlight moved to the second row";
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
