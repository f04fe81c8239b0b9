// The library's start-up by the reader: the callbacks' defaults, the record schemas, the
// recorded entry table's validity, the window scan with its marks, and the detection side's
// start and stop where no graphics process runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "applications.h"
#include "atlas_lists.h"
#include "situation.h"
#include "detection_stages.h"
#include "detection_thread.h"
#include "host/thread_hooks.h"
#include "interceptor_loading.h"
#include "kernel/internal/clock.h"
#include "library_startup.h"
#include "map_files.h"
#include "detect_atlas.h"
#include "tagged_file_dump.h"
#include "tagged_files.h"
#include "testing/device_root_fixture.h"

namespace {

class VirtualClock : public ::testing::Test {
 protected:
  void SetUp() override { host::clock::use_virtual(true); }
  // What the start-up installed goes, so that other tests find the pipeline bare.
  void TearDown() override {
    qvl_sit_dll_closedown();
    set_detection_stages(nullptr);
    set_detection_thread_links(nullptr);
    host::clock::use_virtual(false);
  }
};

using LibraryStartup = VirtualClock;

TEST_F(LibraryStartup, NullCallbacksGiveZeroNullAndNothing) {
  qvl_sit_dll_startup(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(1, library_started());
  EXPECT_EQ(0, graphics_learning());
  int other_maps = 5;
  EXPECT_EQ(nullptr, reader_output_atlas(nullptr, &other_maps));
  EXPECT_EQ(5, other_maps) << "the default leaves the int as it is";
  report_command_key(42);  // does nothing, and does not crash
  EXPECT_EQ(nullptr, reader_prompt_text(7));
  EXPECT_EQ(nullptr, dump_prompt_text);
  EXPECT_EQ(nullptr, detection_stages().prompt_text) << "callers use their own texts";
  other_maps = 5;
  EXPECT_EQ(nullptr, choose_output_atlas(nullptr, &other_maps)) << "the maps' choice asks the default";
  EXPECT_EQ(5, other_maps);
}

std::vector<unsigned long> reported_keys;
std::u16string offered;
WCHAR prompt_room[32];

WCHAR* numbered_prompt(unsigned long prompt) {
  std::u16string text = u"prompt " + std::u16string(1, static_cast<char16_t>(u'0' + prompt % 10));
  wcscpy(prompt_room, text.c_str());
  return prompt_room;
}
void keep_key(unsigned long command) { reported_keys.push_back(command); }
int learning_on() { return 1; }
void name_control(WCHAR**, int id) { offered = std::u16string(u"control ") + static_cast<char16_t>(u'0' + id); }

TEST_F(LibraryStartup, GivenCallbacksAnswerForTheLibrary) {
  reported_keys.clear();
  qvl_sit_dll_startup(nullptr, learning_on, nullptr, keep_key, numbered_prompt, name_control);
  EXPECT_EQ(1, graphics_learning());
  report_command_key(0x51);
  EXPECT_EQ(std::vector<unsigned long>{0x51}, reported_keys);
  ASSERT_NE(nullptr, dump_prompt_text);
  EXPECT_EQ(std::u16string(u"prompt 3"), std::u16string(dump_prompt_text(3)));
  ASSERT_NE(nullptr, detection_stages().prompt_text);
  WCHAR text[6];
  EXPECT_EQ(1, detection_stages().prompt_text(4, text, 6));
  EXPECT_EQ(std::u16string(u"promp"), std::u16string(text)) << "cut to the caller's room";
  WCHAR* window_text = nullptr;
  offer_control_text(&window_text, 3);
  EXPECT_EQ(std::u16string(u"control 3"), offered);
  qvl_sit_dll_fullspeech_startup(nullptr);
  EXPECT_EQ(1, fullspeech_started());
  qvl_sit_dll_closedown();
  EXPECT_EQ(0, library_started());
  EXPECT_EQ(nullptr, dump_prompt_text);
  EXPECT_EQ(0, graphics_learning());
}

TEST_F(LibraryStartup, InstallsTheBuiltStagesOfThePipeline) {
  qvl_sit_dll_startup(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  const DETECTION_STAGES& stages = detection_stages();
  EXPECT_NE(nullptr, stages.window_step);
  EXPECT_NE(nullptr, stages.window_detect);
  EXPECT_NE(nullptr, stages.focus_search);
  EXPECT_NE(nullptr, stages.same_focus);
  EXPECT_NE(nullptr, stages.build_line_orders);
  EXPECT_NE(nullptr, stages.build_screen_order);
  EXPECT_NE(nullptr, stages.determine_scroll);
  EXPECT_NE(nullptr, stages.detect_lock);
  EXPECT_NE(nullptr, stages.process_lock);
  EXPECT_NE(nullptr, stages.free_work_key);
  EXPECT_NE(nullptr, stages.shape_open);
  EXPECT_NE(nullptr, stages.shape_detect);
  EXPECT_NE(nullptr, stages.structure_pass);
  EXPECT_NE(nullptr, stages.label_stage);
  EXPECT_NE(nullptr, stages.choose_windows);
  EXPECT_NE(nullptr, stages.colour_compare);
  EXPECT_NE(nullptr, stages.destroy_status_candidates);
  EXPECT_NE(nullptr, stages.reader_map);
  EXPECT_NE(nullptr, stages.longest_map_chain);
}

TEST(MapTables, LayingOutEveryTableKeepsTheOffsetsTheRecordsHold) {
  std::vector<std::vector<WORD>> before;
  for (int table = 0; table < map_table_count(); ++table) {
    const MAP_TABLE& t = map_tables()[table];
    std::vector<WORD> offsets;
    for (int row = 0; row < t.rows; ++row) offsets.push_back(t.lines[row].offset);
    before.push_back(offsets);
  }
  setup_map_tables();
  for (int table = 0; table < map_table_count(); ++table) {
    SCOPED_TRACE("table " + std::to_string(table));
    const MAP_TABLE& t = map_tables()[table];
    for (int row = 0; row < t.rows; ++row) EXPECT_EQ(before[table][row], t.lines[row].offset) << "row " << row;
  }
}

// The map settings record is laid out with the rest: offsets lost before the start-up are
// found again, row for row where the record holds its fields.
TEST(MapTables, TheMapSettingsRecordIsLaidOutWithTheRest) {
  for (ATLAS_LINE& line : dac_lines) line.offset = 0;
  setup_map_tables();
  EXPECT_EQ(offsetof(DAC, flags), dac_lines[3].offset);
  EXPECT_EQ(offsetof(DAC, label_scan), dac_lines[10].offset);
  EXPECT_EQ(offsetof(DAC, java_event_off_filter), dac_lines[DAC_LINE_COUNT - 1].offset);
  EXPECT_EQ(static_cast<int>(sizeof(DAC)), SetupStructure(dac_lines, DAC_LINE_COUNT));
}

TEST(RecordedEntryTable, IsValidOnlyWithEmptyDocumentEntriesAndTheRestInsideTheDriver) {
  const DriverModule driver{1, 0x10000, 0x1000};
  struct Case {
    const char* name;
    int entry;
    DWORD value;
    bool valid;
  } cases[] = {
      {"as recorded", -1, 0, true},
      {"an entry before the driver", 0, 0xFFFF, false},
      {"an entry at the driver's end", 5, 0x11000, false},
      {"an ordinary entry empty", 12, 0, false},
      {"a document entry set", 24, 0x10010, false},
      {"the last entry at the driver's last byte", 28, 0x10FFF, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DWORD words[gdi_table_entries];
    for (DWORD i = 0; i < gdi_table_entries; ++i) words[i] = (i >= 23 && i <= 25) ? 0 : 0x10000 + 4 * i;
    if (c.entry >= 0) words[c.entry] = c.value;
    EXPECT_EQ(c.valid, is_valid_entry_table(words, driver));
  }
}

// Windows of this thread that count the WM_NULL they get.
std::vector<HWND> woken;
LRESULT CALLBACK counting_proc(HWND window, UINT number, WPARAM wparam, LPARAM lparam) {
  if (number == WM_NULL) woken.push_back(window);
  return DefWindowProcW(window, number, wparam, lparam);
}

class WindowScan : public VirtualClock {
 protected:
  void SetUp() override {
    VirtualClock::SetUp();
    woken.clear();
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = counting_proc;
    window_class.lpszClassName = u"scan_test";
    RegisterClassW(&window_class);
    parent = CreateWindowExW(0, u"scan_test", u"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    child = CreateWindowExW(0, u"scan_test", u"", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, child);
  }
  void TearDown() override {
    end_session = 0;
    DestroyWindow(parent);
    UnregisterClassW(u"scan_test", nullptr);
    process_cleanup();
    VirtualClock::TearDown();
  }
  int wakes_of(HWND window) const { return static_cast<int>(std::count(woken.begin(), woken.end(), window)); }

  HWND parent = nullptr;
  HWND child = nullptr;
};

TEST_F(WindowScan, DoesNothingOnceTheSessionEnded) {
  end_session = 1;
  window_scan(APPLIC_SCAN_MARK_1);
  EXPECT_TRUE(woken.empty());
}

TEST_F(WindowScan, AMarkedApplicationIsNotWokenAgainAndItsChildrenAreNotVisited) {
  ASSERT_EQ(0, process_init());
  Applic* own = self_applic();
  ASSERT_NE(nullptr, own);
  // The library's own application is never woken, but it is marked.
  window_scan(APPLIC_SCAN_MARK_1);
  EXPECT_TRUE(woken.empty());
  EXPECT_NE(0u, own->flags & APPLIC_SCAN_MARK_1);

  // As an ordinary application: its first window is woken, which marks it, so its child (same
  // process) is not; a second scan with the same mark wakes nothing.
  own->flags &= ~(APPLIC_OWN | APPLIC_SCAN_MARK_1);
  window_scan(APPLIC_SCAN_MARK_1);
  EXPECT_EQ(1, wakes_of(parent));
  EXPECT_EQ(0, wakes_of(child));
  woken.clear();
  window_scan(APPLIC_SCAN_MARK_1);
  EXPECT_TRUE(woken.empty());
  window_scan(APPLIC_SCAN_MARK_2);
  EXPECT_EQ(1, wakes_of(parent)) << "another mark wakes it again";
  own->flags |= APPLIC_OWN;
}

class OsmStartup : public VirtualClock {
 protected:
  void SetUp() override {
    VirtualClock::SetUp();
    qvl_sit_dll_startup(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    osm_shutdown();
    detect_close();
    host::fail_next_thread_creations(0);
    VirtualClock::TearDown();
  }
  std::string check_log() const {
    std::ifstream file(root.path() / "qvl_sit.txt");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  host::testing::TemporaryDeviceRoot root{"osm_startup"};
};

TEST_F(OsmStartup, WithoutAGraphicsProcessTheProbeCheckFailsAnd211EndsTheStart) {
  interceptor_ok = 0;
  EXPECT_EQ(211, osm_startup(nullptr, nullptr, nullptr, 0, 0, 0));
  EXPECT_EQ(INTERCEPTOR_NOT_WORKING, interceptor_fail);
  EXPECT_EQ(0u, interceptor_ok);
  EXPECT_EQ(nullptr, loaded_interceptor());
  HWND window = ReceiveWnd;
  ASSERT_NE(nullptr, window) << "the detection thread made its window";
  EXPECT_NE(0u, detection_thread_id());
  osm_shutdown();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(nullptr, ReceiveWnd);
  EXPECT_EQ(0u, detection_thread_id());
}

TEST_F(OsmStartup, AThreadThatCannotBeMadeGives7) {
  host::fail_next_thread_creations(1);
  EXPECT_EQ(OSM_STARTUP_NO_THREAD, osm_startup(nullptr, nullptr, nullptr, 0, 0, 0));
  EXPECT_EQ(nullptr, ReceiveWnd);
}

TEST_F(OsmStartup, AThreadThatEndsBeforeItsWindowGivesANonZeroCode) {
  // The detection window's class taken already: the thread cannot make its window and ends.
  WNDCLASSW taken = {};
  taken.lpfnWndProc = DefWindowProcW;
  taken.hInstance = GetModuleHandleW(nullptr);
  taken.lpszClassName = DETECTION_WINDOW_CLASS;
  ASSERT_NE(0, RegisterClassW(&taken));
  DWORD start = GetTickCount();
  int result = osm_startup(nullptr, nullptr, nullptr, 0, 0, 0);
  UnregisterClassW(DETECTION_WINDOW_CLASS, GetModuleHandleW(nullptr));
  EXPECT_EQ(OSM_STARTUP_THREAD_ENDED, result);
  EXPECT_EQ(nullptr, ReceiveWnd);
  EXPECT_LT(GetTickCount() - start, 2000u) << "no waiting once the thread ended";
}

TEST_F(OsmStartup, ClientModeStartsNoThreadAndShutdownReleasesOnlyTheBuffers) {
  EXPECT_EQ(0, osm_startup(nullptr, nullptr, nullptr, 0, 0, 1));
  EXPECT_EQ(nullptr, ReceiveWnd);
  EXPECT_EQ(0u, detection_thread_id());
  osm_shutdown();
  EXPECT_EQ(nullptr, ReceiveWnd);
  // The detection lock's semaphore is closed: a new start opens it again and runs.
  EXPECT_EQ(0, osm_startup(nullptr, nullptr, nullptr, 0, 0, 1));
}

TEST_F(OsmStartup, CorrectingTheInterceptorTriesNineTimesASecondApartAndLogsTheFailure) {
  DWORD start = GetTickCount();
  EXPECT_EQ(0, correct_smartphone_interceptor());
  DWORD waited = GetTickCount() - start;
  EXPECT_GE(waited, 9000u);
  EXPECT_LT(waited, 10000u);
  EXPECT_NE(std::string::npos, check_log().find("Qvlwmvid.dll failed - Error.\n")) << check_log();
}

HANDLE release_detection = nullptr;
void block_detection_thread() { WaitForSingleObject(release_detection, 60000); }

// A detection thread that does not end within its rounds may hold locks: it is left running
// and the fact is logged; the stop goes on.
TEST_F(OsmStartup, AThreadStillRunningAfterItsRoundsIsLeftAndLogged) {
  ASSERT_EQ(211, osm_startup(nullptr, nullptr, nullptr, 0, 0, 0));
  release_detection = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DETECTION_THREAD_LINKS links = detection_thread_links();
  links.system_colours_changed = block_detection_thread;
  set_detection_thread_links(&links);
  SendNotifyMessageW(ReceiveWnd, WM_SYSCOLORCHANGE, 0, 0);
  DWORD start = GetTickCount();
  osm_shutdown();
  EXPECT_GE(GetTickCount() - start, 10000u) << "a hundred rounds of about 101 ms";
  EXPECT_NE(std::string::npos, check_log().find("still running at shutdown")) << check_log();
  EXPECT_NE(0u, detection_thread_id()) << "not terminated";
  SetEvent(release_detection);
  for (int i = 0; i < 1000 && detection_thread_id() != 0; ++i) Sleep(10);
  EXPECT_EQ(0u, detection_thread_id()) << "it ends on its own once let go";
  CloseHandle(release_detection);
}

}  // namespace
