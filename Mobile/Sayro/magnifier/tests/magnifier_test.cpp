// The magnifier on the host: its start against the display driver's handshake answers, the
// display device switch, update requests, posts to its thread, pointer tracking on the
// virtual clock and the highlight key.
#include <gtest/gtest.h>
#include <host/display_settings.h>
#include <host/graphics_process.h>
#include <host/registry_store.h>
#include <host/screenshot.h>
#include <testing/device_root_fixture.h>

#include <string>

#include "link_records.h"
#include "kernel/internal/clock.h"
#include "action_executor.h"
#include "command_table.h"
#include "continuous_reading.h"
#include "detect_filter.h"
#include "focus_stage_links.h"
#include "magnifier.h"
#include "magnifier_links.h"
#include "navigation.h"
#include "operations_engine.h"
#include "qvlwinhk.h"
#include "reader_contract.h"
#include "reader_links.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "settings_menu.h"
#include "settings_schema.h"
#include "test_situations.h"

namespace {

constexpr const WCHAR* DCI_KEY = u"SYSTEM\\CurrentControlSet\\Control\\GraphicsDrivers\\DCI";

OutputSettings profile{};
OutputSettings* test_profile(ReaderSettings*) { return &profile; }
GUID* no_identifier(ReaderSettings*) { return nullptr; }
OutputSettings* no_twin() { return nullptr; }
constexpr CURRENT_MAP_LINKS profile_links = {no_identifier, test_profile, no_twin};

int interceptor_running = 1;
int intercepted() { return interceptor_running; }
bool thread_refused = false;
// A thread that stands for a magnifier thread that does not end: it waits for the test.
HANDLE stuck_release = nullptr;
DWORD WINAPI stuck_thread(LPVOID) {
  WaitForSingleObject(stuck_release, INFINITE);
  return 0;
}
HANDLE make_thread(LPTHREAD_START_ROUTINE routine, DWORD* id) {
  if (thread_refused) return nullptr;
  return CreateThread(nullptr, 0, stuck_release != nullptr ? stuck_thread : routine, nullptr, 0, id);
}
constexpr MAGNIFIER_NEIGHBOURS test_neighbours = {intercepted, make_thread};

void driver_answers(int result, DWORD echo, DWORD version) {
  host::set_escape_answer(MAGNIFIER_ESCAPE, host::EscapeAnswer{result, {echo, version}});
}

DEVMODEW current_mode() {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  EXPECT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  return mode;
}

void name_the_display(const std::u16string& name) {
  DEVMODEW mode = current_mode();
  std::fill(std::begin(mode.dmDeviceName), std::end(mode.dmDeviceName), 0);
  std::copy(name.begin(), name.end(), mode.dmDeviceName);
  ASSERT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr), DISP_CHANGE_SUCCESSFUL);
}

std::u16string display_name() { return std::u16string(current_mode().dmDeviceName); }

void write_dci(const WCHAR* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, DCI_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
}

// The value, or -1 when it is not there.
long read_dci(const WCHAR* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, DCI_KEY, 0, 0, &key) != ERROR_SUCCESS) return -1;
  DWORD value = 0;
  DWORD size = sizeof(value);
  LONG read = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return read == ERROR_SUCCESS ? static_cast<long>(value) : -1;
}

class Magnifier : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.install("host_display.dll"));
    host::registry_reset();
    ASSERT_TRUE(host::registry_seed("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n\"Display\"=\"host_display.dll\"\n").ok());
    ASSERT_TRUE(host::start_graphics_process()) << "error " << GetLastError();
    reader_settings = new ReaderSettings;
    set_current_map_links(&profile_links);
    profile = OutputSettings{};
    interceptor_running = 1;
    thread_refused = false;
    set_magnifier_neighbours(&test_neighbours);
    driver_answers(1, MAGNIFIER_ESCAPE, MAGNIFIER_DRIVER_VERSION);
  }
  void TearDown() override {
    magnifier_stop();
    set_magnifier_neighbours(nullptr);
    set_current_map_links(nullptr);
    delete reader_settings;
    reader_settings = nullptr;
    host::clear_escape_answers();
    host::clear_display_change_result();
    host::stop_graphics_process();
    host::registry_reset();
  }

  static bool nothing_running() {
    return magnifier_state.thread == nullptr && !magnifier_state.active && magnifier_state.semaphore == nullptr &&
           magnifier_state.display == nullptr && Get_Magnify() == 0;
  }

  host::testing::TemporaryDeviceRoot root{"magnifier"};
};

TEST_F(Magnifier, StartOutcomesAgainstTheInterceptorTheDriverAndTheThread) {
  struct Case {
    const char* name;
    int intercepted;
    bool graphics;
    int escape_result;
    DWORD echo;
    DWORD version;
    bool thread_refused;
    int result;
  };
  const Case cases[] = {
      {"no interceptor", 0, true, 1, MAGNIFIER_ESCAPE, 6, false, 307},
      {"no display context", 1, false, 1, MAGNIFIER_ESCAPE, 6, false, 301},
      {"the escape fails", 1, true, 0, MAGNIFIER_ESCAPE, 6, false, 302},
      {"a wrong echo", 1, true, 1, 0x1234, 6, false, 303},
      {"version 5", 1, true, 1, MAGNIFIER_ESCAPE, 5, false, 304},
      {"no thread", 1, true, 1, MAGNIFIER_ESCAPE, 6, true, 305},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    interceptor_running = c.intercepted;
    thread_refused = c.thread_refused;
    driver_answers(c.escape_result, c.echo, c.version);
    if (!c.graphics) host::stop_graphics_process();
    EXPECT_EQ(magnifier_start(), c.result);
    EXPECT_TRUE(nothing_running());
    if (!c.graphics) {
      ASSERT_TRUE(host::start_graphics_process());
    }
  }
  interceptor_running = 1;
  thread_refused = false;
  driver_answers(1, MAGNIFIER_ESCAPE, 6);
  ASSERT_EQ(magnifier_start(), 0);
  EXPECT_TRUE(magnifier_state.active);
  EXPECT_EQ(GetThreadPriority(magnifier_state.thread), THREAD_PRIORITY_HIGHEST);
  EXPECT_EQ(Get_Magnify(), magnifier_state.thread_id);
  EXPECT_NE(magnifier_state.views, nullptr) << "the start lays the view out";
  HANDLE thread = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), magnifier_state.thread, GetCurrentProcess(), &thread, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  EXPECT_EQ(magnifier_stop(), 0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_NE(code, static_cast<DWORD>(STILL_ACTIVE)) << "the stop ended the thread";
  CloseHandle(thread);
  EXPECT_TRUE(nothing_running());
}

TEST_F(Magnifier, TwoDisplaySwitchesPutTheDeviceNameAndFrequencyBackWhole) {
  for (const std::u16string& name : {std::u16string(u"host_display.dll"), std::u16string(30, u'n')}) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    name_the_display(name);
    DWORD frequency = current_mode().dmDisplayFrequency;
    ASSERT_EQ(switch_display_device(0), DISP_CHANGE_SUCCESSFUL);
    std::u16string marked = display_name();
    EXPECT_EQ(marked, u"quorvel:" + name.substr(0, 23));
    EXPECT_EQ(current_mode().dmDisplayFrequency, frequency - 1);
    ASSERT_EQ(switch_display_device(1), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(display_name(), name);
    EXPECT_EQ(current_mode().dmDisplayFrequency, frequency);
  }
}

TEST_F(Magnifier, TheDciTimeOutIsSavedOnceAndRestoredFromItsBackup) {
  write_dci(u"Timeout", 5);
  switch_display_device(0);
  EXPECT_EQ(read_dci(u"Timeout"), 0);
  EXPECT_EQ(read_dci(u"Timeout_backup"), 5);
  write_dci(u"Timeout", 7);
  switch_display_device(0);
  EXPECT_EQ(read_dci(u"Timeout"), 7) << "with a backup present a save changes nothing";
  EXPECT_EQ(read_dci(u"Timeout_backup"), 5);
  switch_display_device(1);
  EXPECT_EQ(read_dci(u"Timeout"), 5);
  EXPECT_EQ(read_dci(u"Timeout_backup"), -1) << "the restore removes the backup";
}

TEST_F(Magnifier, TheStopSwitchesTheDisplayBackOnlyWhenTheStartSwitchedIt) {
  reader_settings->global.mag_flags = MAG_FLAG_DEVICE_SWITCH;
  write_dci(u"Timeout", 5);
  name_the_display(u"host_display.dll");
  driver_answers(1, MAGNIFIER_ESCAPE, 5);
  EXPECT_EQ(magnifier_start(), MAGNIFIER_DRIVER_TOO_OLD);
  EXPECT_EQ(display_name(), u"host_display.dll") << "a failed start leaves the display alone";
  EXPECT_EQ(read_dci(u"Timeout"), 5);
  driver_answers(1, MAGNIFIER_ESCAPE, 6);
  ASSERT_EQ(magnifier_start(), 0);
  EXPECT_EQ(display_name(), u"quorvel:host_display.dll");
  magnifier_stop();
  EXPECT_EQ(display_name(), u"host_display.dll");
  EXPECT_EQ(read_dci(u"Timeout"), 5);
  host::set_display_change_result(DISP_CHANGE_FAILED);
  ASSERT_EQ(magnifier_start(), 0);
  host::clear_display_change_result();
  magnifier_stop();
  EXPECT_EQ(display_name(), u"host_display.dll") << "a switch that failed is not undone";
}

TEST_F(Magnifier, UpdateRequestsWaitForAForcedFlushAndAreTakenAndRestoredAroundAnOperation) {
  ASSERT_EQ(magnifier_start(), 0);
  profile.hl_on = 1;
  profile.mouse_hl_on = 1;
  request_magnifier_update(2);
  flush_magnifier_update(0);
  EXPECT_EQ(magnifier_state.highlights[HIGHLIGHT_POINTER].style.on, 0) << "not performed unforced";
  flush_magnifier_update(1);
  EXPECT_EQ(magnifier_state.highlights[HIGHLIGHT_POINTER].style.on, 1) << "performed when forced";
  EXPECT_EQ(magnifier_state.request_level, MAGNIFIER_REQUEST_NONE);

  request_magnifier_update(1);
  request_magnifier_update(4);
  DWORD level = 0;
  DWORD bits = 0;
  take_magnifier_update_request(&level, &bits);
  EXPECT_EQ(level, MAGNIFIER_REQUESTED);
  EXPECT_EQ(bits, 5u) << "requests gather their bits";
  profile.mouse_hl_on = 0;
  flush_magnifier_update(1);
  EXPECT_EQ(magnifier_state.highlights[HIGHLIGHT_POINTER].style.on, 1) << "nothing pending while taken";
  restore_magnifier_update_request(level, bits);
  flush_magnifier_update(1);
  EXPECT_EQ(magnifier_state.highlights[HIGHLIGHT_POINTER].style.on, 0) << "the restored request is performed";
}

TEST_F(Magnifier, PostsToTheThreadOnlyWhileActive) {
  struct Case {
    bool active;
    BOOL result;
    bool posted;
  };
  const Case cases[] = {{false, FALSE, false}, {true, TRUE, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active);
    magnifier_state.thread_id = GetCurrentThreadId();
    magnifier_state.active = c.active;
    EXPECT_EQ(magnifier_pause_tracking() != FALSE, c.result != FALSE);
    magnifier_resume_tracking();
    MSG message{};
    bool pause = PeekMessageW(&message, nullptr, MAGNIFIER_PAUSE_TRACKING, MAGNIFIER_PAUSE_TRACKING, PM_REMOVE);
    bool resume = PeekMessageW(&message, nullptr, MAGNIFIER_RESUME_TRACKING, MAGNIFIER_RESUME_TRACKING, PM_REMOVE);
    EXPECT_EQ(pause, c.posted);
    EXPECT_EQ(resume, c.posted);
    EXPECT_TRUE(magnifier_state.reset);
    EXPECT_EQ(magnifier_state.hold_state, static_cast<DWORD>(HOLD_ACTIVE));
    EXPECT_EQ(magnifier_state.hold_ms, MAGNIFIER_RESUME_HOLD_MS);
  }
  magnifier_state.thread_id = 0;
  magnifier_state.active = false;
}

TEST_F(Magnifier, TheOperationsEnginesRequestWordCarriesTheLevelInItsLowByteAndTheBitsAbove) {
  set_filled_links(reader_device_links, set_reader_device_links, {fill_magnifier_links});
  set_filled_links(focus_stage_links(), set_focus_stage_links, {fill_magnifier_links});
  set_filled_links(operations_engine_links(), set_operations_engine_links, {fill_magnifier_links});
  fill_magnifier_links(&settings_menu_calls);
  reader_device_links.magnifier_start(0);
  ASSERT_TRUE(magnifier_state.active);
  const OPERATIONS_ENGINE_LINKS& engine = operations_engine_links();
  EXPECT_EQ(engine.take_magnifier_request(), 0u) << "nothing pending";
  settings_menu_calls.request_magnifier_update(5);
  DWORD word = engine.take_magnifier_request();
  EXPECT_EQ(word, 0x501u);
  EXPECT_EQ(magnifier_state.request_level, MAGNIFIER_REQUEST_NONE) << "taken";
  engine.set_magnifier_request(word);
  EXPECT_EQ(magnifier_state.request_level, MAGNIFIER_REQUESTED);
  EXPECT_EQ(magnifier_state.request_bits, 5u);
  profile.hl_on = 1;
  profile.mouse_hl_on = 1;
  focus_stage_links().flush_magnifier_update(1);
  EXPECT_EQ(magnifier_state.request_level, MAGNIFIER_REQUEST_NONE);
  EXPECT_EQ(magnifier_state.highlights[HIGHLIGHT_POINTER].style.on, 1) << "the flush updated";
  reader_device_links.magnifier_stop();
  EXPECT_TRUE(nothing_running());
  set_reader_device_links(nullptr);
  set_focus_stage_links(nullptr);
  set_operations_engine_links(nullptr);
  set_action_executor_links(nullptr);
  set_navigation_links(nullptr);
  set_continuous_reading_links(nullptr);
  reset_settings_menu_calls();
}

TEST_F(Magnifier, AChangeOfBit26SwitchesTheDisplayAtTheNextUpdate) {
  name_the_display(u"host_display.dll");
  ASSERT_EQ(magnifier_start(), 0);
  reader_settings->global.mag_flags = MAG_FLAG_DEVICE_SWITCH;
  magnifier_update(0);
  EXPECT_EQ(display_name(), u"quorvel:host_display.dll");
  reader_settings->global.mag_flags = 0;
  magnifier_update(0);
  EXPECT_EQ(display_name(), u"host_display.dll");
  reader_settings->global.mag_flags = MAG_FLAG_DEVICE_SWITCH;
  magnifier_update(0);
  magnifier_stop();
  EXPECT_EQ(display_name(), u"host_display.dll") << "the stop switches back what an update switched";
}

// The view is placed around the highlights: with the focus highlight off in the profile, the
// view switched on turns it on and places it on the current focus at once; switched off, it is
// off again and its region gone.
TEST_F(Magnifier, TheViewSwitchedOnTurnsTheFocusHighlightOnAtTheCurrentFocusAndOffWithIt) {
  TestSituationSpec spec{{{WINDOW, NO_AREA, {0, 0, 240, 320}}, {LISTBOX, 0, {0, 100, 240, 200}}}};
  BuiltSituation built = build_test_situation(spec);
  profile.hl_on = 1;
  profile.focus_hl_on = 0;
  profile.focus_hl_shape = 1;  // a ring
  profile.focus_hl_width = 2;
  name_the_display(u"host_display.dll");
  ASSERT_EQ(magnifier_start(), 0);
  ReaderSituation rs(built.situation, 1);
  rs.current_info.focus_kind = FOCUS_KIND_CONTROL;
  rs.current_info.object_rect = RECT{100, 140, 140, 160};
  ReaderSituation* saved = current_situation;
  current_situation = &rs;
  const HighlightObject& focus = magnifier_state.highlights[HIGHLIGHT_FOCUS];
  EXPECT_EQ(focus.style.on, 0) << "off as the profile has it";

  reader_settings->global.mag_flags = MAG_FLAG_DEVICE_SWITCH;
  magnifier_update(0);
  EXPECT_EQ(display_name(), u"quorvel:host_display.dll");
  EXPECT_EQ(focus.style.on, 1) << "on with the view";
  ASSERT_NE(focus.region, nullptr) << "placed on the focus at once";
  RECT box{};
  GetRgnBox(focus.region, &box);
  EXPECT_EQ(box.left, 100 - 2);
  EXPECT_EQ(box.top, 140 - 2);
  EXPECT_EQ(box.right, 140 + 2);
  EXPECT_EQ(box.bottom, 160 + 2);
  EXPECT_EQ(profile.focus_hl_on, 0) << "the profile's own switch is left as it was";

  reader_settings->global.mag_flags = 0;
  magnifier_update(0);
  EXPECT_EQ(display_name(), u"host_display.dll");
  EXPECT_EQ(focus.style.on, 0) << "off with the view";
  EXPECT_EQ(focus.region, nullptr);
  current_situation = saved;
  magnifier_stop();
  destroy_all_test_situations();
}

TEST_F(Magnifier, AnAreaWhoseFilterHasFlag64IsCutOutOfTheFocusHighlight) {
  TestSituationSpec spec{{{WINDOW, NO_AREA, {0, 0, 240, 320}},
                          {LISTBOX, 0, {0, 100, 240, 200}},
                          {TEXT, 0, {0, 260, 240, 280}}}};
  BuiltSituation built = build_test_situation(spec);
  auto* filter = new DetectFilter(LISTBOX, u"kept plain", nullptr);
  filter->record.flags = 64;
  built.area(1)->filter = filter->Open();
  profile.hl_on = 1;
  profile.focus_hl_on = 1;
  ASSERT_EQ(magnifier_start(), 0);
  {
    ReaderSituation rs(built.situation, 1);
    rs.current_info.focus_kind = FOCUS_KIND_CONTROL;
    rs.current_info.object_rect = RECT{0, 50, 240, 250};
    MagnifierLock lock;
    compute_focus_highlights(&rs);
    HRGN expected = CreateRectRgn(0, 50, 240, 250);
    HRGN excluded = CreateRectRgn(0, 100, 240, 200);
    CombineRgn(expected, expected, excluded, RGN_DIFF);
    const HighlightObject& focus = magnifier_state.highlights[HIGHLIGHT_FOCUS];
    ASSERT_NE(focus.region, nullptr);
    EXPECT_TRUE(EqualRgn(focus.region, expected));
    EXPECT_TRUE(focus.visible);
    DeleteObject(expected);
    DeleteObject(excluded);
  }
  destroy_all_test_situations();
}

// With the host's own magnifying driver answering (no answer set by the test): the focus
// highlight's ring goes to the driver through the escape, and the display shows the screen twice
// as large around the ring, the ring in its colour; after the stop the plain screen again.
TEST_F(Magnifier, TheFocusRingReachesTheDriverAndTheMagnifiedScreenShowsItAroundTheObject) {
  host::clear_escape_answers();
  TestSituationSpec spec{{{WINDOW, NO_AREA, {0, 0, 240, 320}}, {LISTBOX, 0, {0, 100, 240, 200}}}};
  BuiltSituation built = build_test_situation(spec);
  profile.hl_on = 1;
  profile.focus_hl_on = 1;
  profile.focus_hl_style = LOOK_TINT;
  profile.focus_hl_shape = 1;  // a ring
  profile.focus_hl_width = 2;
  profile.focus_hl_fcol = 0x0000FF;  // red, as 0x00BBGGRR
  reader_settings->global.mag_flags = MAG_FLAG_DEVICE_SWITCH;
  name_the_display(u"host_display.dll");
  ASSERT_EQ(magnifier_start(), 0);
  ASSERT_NE(magnifier_state.highlights[HIGHLIGHT_FOCUS].display[0], nullptr) << "the driver made the object";
  {
    ReaderSituation rs(built.situation, 1);
    rs.current_info.focus_kind = FOCUS_KIND_CONTROL;
    rs.current_info.object_rect = RECT{100, 140, 140, 160};
    MagnifierLock lock;
    compute_focus_highlights(&rs);
  }
  host::Screen shown;
  host::Screen drawn;
  ASSERT_TRUE(host::capture_screen(shown));
  ASSERT_TRUE(host::capture_drawn_screen(drawn));
  // The view shows 120 x 160 of the screen centred on the ring's centre (120, 150): from (60, 70).
  auto shown_of = [&](int x, int y) { return shown.at((x - 60) * 2, (y - 70) * 2); };
  EXPECT_EQ(shown_of(120, 139), 0xFF0000u) << "the ring's top row";
  EXPECT_EQ(shown_of(141, 150), 0xFF0000u) << "the ring's right column";
  EXPECT_EQ(shown_of(120, 150), drawn.at(120, 150)) << "inside the ring the screen as drawn";
  EXPECT_EQ(shown_of(60, 70), drawn.at(60, 70)) << "the view's corner";
  EXPECT_NE(drawn.at(120, 139), 0xFF0000u) << "the ring is the display's, not drawn into the screen";
  magnifier_stop();
  ASSERT_TRUE(host::capture_screen(shown));
  EXPECT_TRUE(shown.pixels == drawn.pixels) << "the plain screen after the stop";
  destroy_all_test_situations();
}

// Pointer tracking and the highlight key on the virtual clock.
class MagnifierThread : public Magnifier {
 protected:
  void SetUp() override {
    Magnifier::SetUp();
    host::clock::use_virtual(true);
    profile.hl_on = 1;
    profile.mouse_hl_on = 1;
    profile.mouse_hl_width = 2;
    SetCursorPos(50, 60);
  }
  void TearDown() override {
    magnifier_stop();
    host::clock::use_virtual(false);
    Magnifier::TearDown();
  }
  static bool pointer_shown() {
    MagnifierLock lock;
    const HighlightObject& pointer = magnifier_state.highlights[HIGHLIGHT_POINTER];
    return pointer.visible && pointer.region != nullptr;
  }
  static bool timer_running() {
    MagnifierLock lock;
    return magnifier_state.pointer_timer != 0;
  }
};

TEST_F(MagnifierThread, AStillPointerCountsAsNotMovingOnTheSecondStillTick) {
  profile.mouse_hl_show = 2;  // shown while still
  ASSERT_EQ(magnifier_start(), 0);
  Sleep(MAGNIFIER_POINTER_PERIOD_MS + 10);
  EXPECT_FALSE(pointer_shown()) << "the first tick takes the position: moving";
  Sleep(MAGNIFIER_POINTER_PERIOD_MS);
  EXPECT_FALSE(pointer_shown()) << "the first still tick";
  Sleep(MAGNIFIER_POINTER_PERIOD_MS);
  EXPECT_TRUE(pointer_shown()) << "the second still tick";
  SetCursorPos(70, 80);
  Sleep(MAGNIFIER_POINTER_PERIOD_MS);
  EXPECT_FALSE(pointer_shown()) << "moving again";
  MagnifierLock lock;
  EXPECT_EQ(magnifier_state.pointer.x, 70);
}

TEST_F(MagnifierThread, PauseStopsThePointerTimerAndResumeRestartsItWithAHold) {
  profile.mouse_hl_show = 1;  // shown while moving, with the timer
  ASSERT_EQ(magnifier_start(), 0);
  Sleep(MAGNIFIER_POINTER_PERIOD_MS + 10);
  EXPECT_TRUE(timer_running());
  EXPECT_TRUE(pointer_shown());
  magnifier_pause_tracking();
  Sleep(10);
  EXPECT_FALSE(timer_running());
  EXPECT_FALSE(pointer_shown()) << "paused, the pointer counts as not moving";
  DWORD resumed_at = GetTickCount();
  magnifier_resume_tracking();
  Sleep(10);
  EXPECT_TRUE(timer_running());
  MagnifierLock lock;
  EXPECT_EQ(magnifier_state.hold_state, static_cast<DWORD>(HOLD_ACTIVE));
  EXPECT_EQ(magnifier_state.hold_ms, MAGNIFIER_RESUME_HOLD_MS);
  EXPECT_EQ(magnifier_state.hold_start, resumed_at);
}

TEST_F(MagnifierThread, WithHighlightsOffThePointerNeverShowsAndTheKeyChangesNothing) {
  profile.hl_on = 0;
  profile.mouse_hl_show = 0;  // always, were highlights on
  ASSERT_EQ(magnifier_start(), 0);
  HOTKEY_COMMAND row{};
  row.kind = COMMAND_KIND_MAGNIFIER;
  row.command = MAGNIFIER_HIGHLIGHT_KEY;
  for (int tick = 0; tick < 4; ++tick) {
    SetCursorPos(50 + tick % 2, 60);
    Sleep(MAGNIFIER_POINTER_PERIOD_MS);
    EXPECT_FALSE(pointer_shown()) << tick;
  }
  PostThreadMessageW(magnifier_state.thread_id, WM_READER_EVENT, RSIT_KEY_ACTION, reinterpret_cast<LPARAM>(&row));
  Sleep(10);
  MagnifierLock lock;
  EXPECT_FALSE(magnifier_state.key_shown);
}

TEST_F(MagnifierThread, AThreadThatDoesNotEndIsLeftWithWhatItUsesAfterABoundedWait) {
  stuck_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_EQ(magnifier_start(), 0);
  DWORD started = GetTickCount();
  EXPECT_EQ(magnifier_stop(), 0);
  EXPECT_GE(GetTickCount() - started, MAGNIFIER_STOP_WAIT_MS);
  EXPECT_FALSE(magnifier_state.active);
  EXPECT_NE(magnifier_state.thread, nullptr);
  EXPECT_NE(magnifier_state.semaphore, nullptr) << "kept for the thread still running";
  SetEvent(stuck_release);
  magnifier_stop();
  EXPECT_TRUE(nothing_running()) << "a later stop frees it once the thread has ended";
  CloseHandle(stuck_release);
  stuck_release = nullptr;
}

TEST_F(MagnifierThread, PointerReportsMoveThePointerAndEndHoldsThatHavePassed) {
  ASSERT_EQ(magnifier_start(), 0);
  auto report = [](LONG word, short x, short y) {
    PostThreadMessageW(magnifier_state.thread_id, MAGNIFIER_POINTER_REPORT, static_cast<WPARAM>(word),
                       MAKELPARAM(x, y));
    Sleep(10);
  };
  struct Step {
    const char* what;
    DWORD hold_ms;  // a hold started just before the report; 0: none
    LONG word;
    POINT at;
    bool following;
    DWORD hold_state;
  };
  const Step steps[] = {
      {"a report with no hold follows the pointer", 0, 0, {30, 40}, true, HOLD_NONE},
      {"a hold not yet passed stays", 1000, 0, {31, 40}, true, HOLD_ACTIVE},
      {"a negative report ends the hold and the following", 1000, -1, {32, 41}, false, HOLD_NONE},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.hold_ms != 0) magnifier_hold(step.hold_ms);
    report(step.word, static_cast<short>(step.at.x), static_cast<short>(step.at.y));
    MagnifierLock lock;
    EXPECT_EQ(magnifier_state.pointer.x, step.at.x);
    EXPECT_EQ(magnifier_state.pointer.y, step.at.y);
    EXPECT_TRUE(magnifier_state.pointer_moving);
    EXPECT_EQ(magnifier_state.follow_pointer, step.following);
    EXPECT_EQ(magnifier_state.hold_state, step.hold_state);
  }
  magnifier_hold(100);
  Sleep(150);
  report(0, 33, 42);
  MagnifierLock lock;
  EXPECT_TRUE(magnifier_state.follow_pointer) << "a hold that has passed ends";
  EXPECT_EQ(magnifier_state.hold_state, static_cast<DWORD>(HOLD_NONE));
}

TEST_F(MagnifierThread, TheHighlightKeyShowsAndHidesAsBit9Says) {
  profile.focus_hl_on = 1;
  profile.focus_hl_show = SHOW_BY_KEY;
  struct Step {
    WPARAM code;  // RSIT_KEY_ACTION pressed, RSIT_KEY_RELEASE_ACTION released
    bool shown;
  };
  struct Case {
    const char* name;
    DWORD mag_flags;
    Step steps[4];
  };
  const Case cases[] = {
      {"bit 9 clear: shown while held",
       0,
       {{RSIT_KEY_ACTION, true}, {RSIT_KEY_RELEASE_ACTION, false}, {RSIT_KEY_ACTION, true}, {RSIT_KEY_RELEASE_ACTION, false}}},
      {"bit 9 set: each press toggles",
       MAG_FLAG_KEY_TOGGLES,
       {{RSIT_KEY_ACTION, true}, {RSIT_KEY_RELEASE_ACTION, true}, {RSIT_KEY_ACTION, false}, {RSIT_KEY_RELEASE_ACTION, false}}},
  };
  HOTKEY_COMMAND row{};
  row.kind = COMMAND_KIND_MAGNIFIER;
  row.command = MAGNIFIER_HIGHLIGHT_KEY;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reader_settings->global.mag_flags = c.mag_flags;
    ASSERT_EQ(magnifier_start(), 0);
    {
      MagnifierLock lock;
      HighlightObject& focus = magnifier_state.highlights[HIGHLIGHT_FOCUS];
      set_highlight_region(focus, CreateRectRgn(10, 10, 50, 30), nullptr);
    }
    for (const Step& step : c.steps) {
      PostThreadMessageW(magnifier_state.thread_id, WM_READER_EVENT, step.code, reinterpret_cast<LPARAM>(&row));
      Sleep(10);
      MagnifierLock lock;
      EXPECT_EQ(magnifier_state.key_shown, step.shown);
      EXPECT_EQ(magnifier_state.highlights[HIGHLIGHT_FOCUS].visible, step.shown);
    }
    magnifier_stop();
  }
}

}  // namespace
