// The detection thread's update cycle on the test's own thread (as the detection side of the
// lock), under the virtual clock: message routing, the key debounce, the pump-only and parked
// cycles, pauses, the hand-over to a test reader window, command keys, agents, stream requests
// and the detection lock with the reader's thread priorities.
#include <gtest/gtest.h>

#include <host/input_log.h>
#include <host/sound_log.h>

#include <agent_messages.h>

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "container.h"
#include "control_messages.h"
#include "detection_lock.h"
#include "detection_thread.h"
#include "kernel/internal/clock.h"
#include "model_buffers.h"
#include "model_link.h"
#include "model_root.h"
#include "osm_list.h"
#include "reader_contract.h"
#include "situation.h"
#include "work_keys.h"

namespace {

// What the stand-in detection step saw each time it ran.
struct Detection {
  int force;
  DWORD tick;
  WORKKEYINFO confirmed;
  DWORD checked;  // the control's check state as read, BST_INDETERMINATE + 1 when unanswered
};

struct Seen {
  std::vector<Detection> detections;
  unsigned long verdict = VERDICT_NEW;
  int new_situation_events = 0;
  std::vector<DWORD> command_ids;
  std::vector<HWND> agents_up;
  std::vector<DWORD> streamed_modes;
  HWND control = nullptr;  // a control whose state each detection reads, when set
};
Seen* seen = nullptr;

constexpr DWORD STATE_UNANSWERED = BST_INDETERMINATE + 1;

DWORD read_check_state(HWND control) {
  DWORD checked = 0;
  if (control == nullptr) return 0;
  return control_value(control, BM_GETCHECK, 0, 0, &checked) ? checked : STATE_UNANSWERED;
}

// Stands in for the detection step: an empty situation made by detection.
unsigned long stand_in_detection(int force, Situation** result) {
  seen->detections.push_back({force, GetTickCount(), cycle.confirmed_change, read_check_state(seen->control)});
  *result = nullptr;
  if (seen->verdict == VERDICT_NEW) *result = new Situation(SITUATION_DETECTION);
  return seen->verdict;
}

void count_command(DWORD command_id) { seen->command_ids.push_back(command_id); }
void agent_up(HWND window, DWORD) { seen->agents_up.push_back(window); }

// The control readers' way to another process's control: its agent answers once it is up.
void send_through_agent_once_up(CONTROL_REQUEST* request, int flags) {
  if (!seen->agents_up.empty()) send_control_message_directly(request, flags);
}

// A window of the agent class, genuine when the class name ends with the window's own thread.
std::u16string agent_class_name(DWORD thread_id) {
  char suffix[9];
  snprintf(suffix, sizeof suffix, "%08X", static_cast<unsigned>(thread_id));
  std::u16string name = AGENT_CLASS_PREFIX;
  for (char digit : std::string_view(suffix)) name += static_cast<char16_t>(digit);
  return name;
}

HWND make_agent_window(const std::u16string& class_name) {
  WNDCLASSW agent_class = {};
  agent_class.lpfnWndProc = DefWindowProcW;
  agent_class.lpszClassName = class_name.c_str();
  RegisterClassW(&agent_class);
  return CreateWindowExW(0, class_name.c_str(), u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}
void stream(Situation*, DWORD mode) { seen->streamed_modes.push_back(mode); }

LRESULT CALLBACK reader_proc(HWND window, UINT number, WPARAM wparam, LPARAM lparam) {
  if (number == WM_READER_EVENT && wparam == RSIT_NEW_SITUATION) ++seen->new_situation_events;
  return DefWindowProcW(window, number, wparam, lparam);
}

class DetectionCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    seen = &state;
    host::clock::use_virtual(true);
    ASSERT_EQ(0, osm_init_buffers(nullptr, nullptr, nullptr, 0));
    osm_init(0, 0, 0);
    display = new Container(&containers, 1, 3, 240, 320, 16);
    ASSERT_EQ(0, open_detect_lock(GetCurrentThreadId()));
    ASSERT_EQ(0, Sit_workkeys.open());
    DETECTION_THREAD_LINKS links = {};
    links.detection_step = stand_in_detection;
    links.key_statistics = count_command;
    links.agent_up = agent_up;
    links.stream_output = stream;
    set_detection_thread_links(&links);
    ASSERT_NE(nullptr, create_detection_window());
    WNDCLASSW reader_class = {};
    reader_class.lpfnWndProc = reader_proc;
    reader_class.lpszClassName = u"detection_test_reader";
    RegisterClassW(&reader_class);
    ReaderWnd = CreateWindowExW(0, u"detection_test_reader", u"", 0, 0, 0, 0, 0, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(nullptr, ReaderWnd);
    reader_ready = 1;
    host::take_sound_log();
  }

  void TearDown() override {
    destroy_detection_window();
    set_control_message_sender(nullptr);
    DestroyWindow(ReaderWnd);
    UnregisterClassW(u"detection_test_reader", nullptr);
    ReaderWnd = nullptr;
    reader_ready = 0;
    reader_quit_flag = 0;
    current_hotkeys_mode = 0;
    key_in_escape_mode_pressed = 0;
    Situation* waiting = transfer_sit;
    transfer_sit = nullptr;
    if (waiting != nullptr) delete_situation(waiting);
    detect_close();
    cycle = CYCLE_STATE{};
    Sit_workkeys.close();
    close_detect_lock();
    set_detection_thread_links(nullptr);
    delete display;
    osm_close_buffers();
    host::clock::use_virtual(false);
    seen = nullptr;
  }

  // Posts a notice as its senders do: key notices raise the count in flight first.
  void post(UINT number, WPARAM wparam = 0, LPARAM lparam = 0) {
    if (number == WM_OSM_CHANGE || number == WM_OSM_KEY || number == WM_OSM_RESET ||
        number == WM_OSM_DISPLAY || number == WM_OSM_READER_CHANGE)
      osmshare_raise_keys_in_flight(osm_struct);
    ASSERT_TRUE(PostMessageW(ReceiveWnd, number, wparam, lparam));
  }

  // Runs the thread's loop for `ms` of virtual time: detection messages are routed, the
  // reader's are dispatched to it.
  void run_for(DWORD ms) {
    DWORD end = GetTickCount() + ms;
    while (static_cast<LONG>(GetTickCount() - end) < 0) {
      MSG message;
      if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        Sleep(5);
        continue;
      }
      if (message.hwnd == ReaderWnd) DispatchMessageW(&message);
      else route_detection_message(message);
    }
  }

  void screen_changes() { display->change_bits |= 2; }

  OsmList* containers = nullptr;
  Seen state;
};

TEST_F(DetectionCycle, TwoKeysWithoutDrawingGiveOneDetectionAfterTheDebounce) {
  DWORD start = GetTickCount();
  post(WM_OSM_CHANGE, 0x2800);
  run_for(100);
  post(WM_OSM_CHANGE, 0x2900);
  DWORD second = GetTickCount();
  run_for(1000);
  ASSERT_EQ(1u, state.detections.size());
  const Detection& detection = state.detections[0];
  EXPECT_EQ(1, detection.force);
  EXPECT_GE(detection.tick - second, 400u);
  EXPECT_LE(detection.tick - second, 460u);
  EXPECT_EQ(2u, detection.confirmed.count);
  EXPECT_EQ(0x2900u, detection.confirmed.keypress);
  EXPECT_EQ(1, state.new_situation_events);
  // The reader takes the situation; its work-key item names both keys.
  Situation* taken = std::atomic_ref<Situation*>(transfer_sit).exchange(nullptr);
  ASSERT_NE(nullptr, taken);
  ASSERT_NE(nullptr, taken->work_key);
  RSIT_WORKKEYINFO keys = {};
  taken->work_key->get(&keys, nullptr);
  ASSERT_EQ(2u, keys.count);
  EXPECT_EQ(0x2800u, keys.keys[0].key);
  EXPECT_EQ(0x2900u, keys.keys[1].key);
  init_workkeyinfo(&keys);
  EXPECT_EQ(0u, cycle.confirmed_change.count) << "a successful hand-over clears the keys";
  EXPECT_GE(second - start, 100u);
  delete_situation(taken);
}

TEST_F(DetectionCycle, TheDebounceTimerRunsBetween20And400Ms) {
  struct Case {
    LONG key_age;  // how long before the cycle the key was pressed (negative: after)
    DWORD delay;   // when the detection follows
  };
  // A key stamped in the future runs the timer at its shortest until its own time is 400 ms
  // behind.
  for (Case c : {Case{100, 300}, Case{370, 20}, Case{-100, 100}}) {
    state.detections.clear();
    DWORD now = GetTickCount();
    osmshare_raise_keys_in_flight(osm_struct);
    situation_update(ReceiveWnd, WM_OSM_CHANGE, 0x2800, 0, now - c.key_age, POINT{});
    EXPECT_EQ(1u, cycle.debounce_timer_on) << c.key_age;
    run_for(c.delay + 60);
    ASSERT_EQ(1u, state.detections.size()) << c.key_age;
    DWORD after = state.detections[0].tick - now;
    EXPECT_GE(after, c.delay) << c.key_age;
    EXPECT_LE(after, c.delay + 40) << c.key_age;
    run_for(500);
    EXPECT_EQ(1u, state.detections.size()) << c.key_age;
  }
}

TEST_F(DetectionCycle, ACycleOnlyDetectsWhenDetectionIsAllowed) {
  struct Case {
    const char* name;
    WPARAM records_wparam;
    DWORD hotkeys_mode;
    BOOL parked;
    size_t detections;
  };
  for (Case c : {Case{"records", 0, 0, FALSE, 1}, Case{"pump only", 1, 0, FALSE, 0},
                 Case{"mode 7", 0, 7, FALSE, 0}, Case{"parked", 0, 0, TRUE, 0}}) {
    state.detections.clear();
    current_hotkeys_mode = c.hotkeys_mode;
    nt_osm_sleep = c.parked;
    screen_changes();
    post(WM_OSM_RECORDS, c.records_wparam);
    run_for(20);
    EXPECT_EQ(c.detections, state.detections.size()) << c.name;
    display->change_bits = 0;
    cycle.detect_now = 0;
  }
  nt_osm_sleep = FALSE;
}

TEST_F(DetectionCycle, MessagesAreRoutedOrDropped) {
  struct Case {
    UINT number;
    size_t detections;
  };
  // Numbers that run a cycle detect the changed screen; the others are dropped.
  for (Case c : {Case{WM_OSM_RECORDS, 1}, Case{WM_OSM_DISPLAY, 1}, Case{1180, 1}, Case{1184, 1},
                 Case{1189, 1}, Case{1211, 1}, Case{WM_OSM_REDETECT, 0}, Case{1181, 0},
                 Case{1185, 0}, Case{1190, 0}, Case{1206, 0}, Case{WM_USER + 1, 0}}) {
    state.detections.clear();
    screen_changes();
    PostMessageW(ReceiveWnd, c.number, 0, 0);
    run_for(20);
    EXPECT_EQ(c.detections, state.detections.size()) << c.number;
    display->change_bits = 0;
    cycle.detect_now = 0;
  }
  // A sent notice is served by the window procedure.
  screen_changes();
  state.detections.clear();
  SendMessageW(ReceiveWnd, WM_OSM_RECORDS, 0, 0);
  EXPECT_EQ(1u, state.detections.size());
  EXPECT_EQ(1, SendMessageW(ReceiveWnd, WM_QUERYENDSESSION, 0, 0));
}

TEST_F(DetectionCycle, APauseRequestHoldsDetectionForFiveSeconds) {
  struct Case {
    LONG offset;
    bool pauses;
  };
  for (Case c : {Case{6000, false}, Case{-1, false}, Case{-3000, false}, Case{0, true}}) {
    Situation* waiting = new Situation(SITUATION_DETECTION);
    transfer_sit = waiting;
    situation_update(ReceiveWnd, WM_OSM_PAUSE, GetTickCount() + c.offset, 0, GetTickCount(), POINT{});
    EXPECT_EQ(c.pauses, cycle.pause_tick != 0) << c.offset;
    EXPECT_EQ(c.pauses, transfer_sit == nullptr) << c.offset;
    EXPECT_EQ(c.pauses ? 1u : 0u, waiting->deleted) << c.offset;
    if (!c.pauses) {
      transfer_sit = nullptr;
      delete_situation(waiting);
    }
  }
  // While paused a changed screen is not detected; after 5 s it is.
  screen_changes();
  state.detections.clear();
  post(WM_OSM_RECORDS);
  run_for(100);
  EXPECT_EQ(0u, state.detections.size());
  run_for(5000);
  // The cycle that ends the pause decides nothing; the next one detects.
  post(WM_OSM_RECORDS);
  run_for(300);
  EXPECT_EQ(0u, cycle.pause_tick);
  EXPECT_EQ(0u, state.detections.size());
  post(WM_OSM_RECORDS);
  run_for(20);
  EXPECT_EQ(1u, state.detections.size());
}

TEST_F(DetectionCycle, HandOverCodes) {
  struct Case {
    const char* name;
    bool window;
    bool reader;
    DWORD ready;
    bool situation;
    int code;
  };
  HWND reader = ReaderWnd;
  HWND window = ReceiveWnd;
  for (Case c : {Case{"no window", false, true, 1, true, HAND_OVER_NO_WINDOW},
                 Case{"no reader", true, false, 1, true, HAND_OVER_NO_READER},
                 Case{"not ready", true, true, 0, true, HAND_OVER_NOT_READY},
                 Case{"no situation", true, true, 1, false, HAND_OVER_NO_SITUATION},
                 Case{"done", true, true, 1, true, HAND_OVER_DONE}}) {
    ReceiveWnd = c.window ? window : nullptr;
    ReaderWnd = c.reader ? reader : nullptr;
    reader_ready = c.ready;
    Situation* situation = c.situation ? new Situation(SITUATION_DETECTION) : nullptr;
    EXPECT_EQ(c.code, hand_over_situation(situation)) << c.name;
    EXPECT_EQ(c.code == HAND_OVER_DONE ? situation : nullptr, transfer_sit) << c.name;
    if (c.code != HAND_OVER_DONE && situation != nullptr) delete_situation(situation);
  }
  ReceiveWnd = window;
  ReaderWnd = reader;
  reader_ready = 1;
  // While the library stops nothing is handed over.
  DETECTION_THREAD_LINKS stopping = {};
  stopping.library_stopping = [] { return 1; };
  set_detection_thread_links(&stopping);
  Situation* waiting = transfer_sit;
  Situation* situation = new Situation(SITUATION_DETECTION);
  EXPECT_EQ(HAND_OVER_STOPPING, hand_over_situation(situation));
  EXPECT_EQ(waiting, transfer_sit);
  delete_situation(situation);
}

TEST_F(DetectionCycle, AnUntakenSituationIsDeletedAndAFailedPostLeavesTheSlotEmpty) {
  Situation* first = new Situation(SITUATION_DETECTION);
  ASSERT_EQ(HAND_OVER_DONE, hand_over_situation(first));
  Situation* second = new Situation(SITUATION_DETECTION);
  ASSERT_EQ(HAND_OVER_DONE, hand_over_situation(second));
  EXPECT_EQ(1u, first->deleted);
  EXPECT_EQ(second, transfer_sit);

  HWND gone = CreateWindowExW(0, u"detection_test_reader", u"", 0, 0, 0, 0, 0, nullptr, nullptr,
                              nullptr, nullptr);
  DestroyWindow(gone);
  HWND reader = ReaderWnd;
  ReaderWnd = gone;
  Situation* third = new Situation(SITUATION_DETECTION);
  EXPECT_EQ(HAND_OVER_POST_FAILED, hand_over_situation(third));
  EXPECT_EQ(nullptr, transfer_sit);
  EXPECT_EQ(1u, second->deleted);
  delete_situation(third);
  ReaderWnd = reader;
}

TEST_F(DetectionCycle, ADetectionThatFailsIsRepeatedAndItsSituationKeptOutOfTheSlot) {
  HWND reader = ReaderWnd;
  HWND gone = CreateWindowExW(0, u"detection_test_reader", u"", 0, 0, 0, 0, 0, nullptr, nullptr,
                              nullptr, nullptr);
  DestroyWindow(gone);
  ReaderWnd = gone;
  screen_changes();
  post(WM_OSM_RECORDS);
  run_for(20);
  ASSERT_EQ(1u, state.detections.size());
  EXPECT_EQ(nullptr, transfer_sit);
  EXPECT_EQ(1u, cycle.detect_now) << "the next cycle detects again";
  ReaderWnd = reader;
  post(WM_OSM_RECORDS);
  run_for(20);
  EXPECT_EQ(2u, state.detections.size());
  EXPECT_NE(nullptr, transfer_sit);
  EXPECT_EQ(1, state.new_situation_events);
}

TEST_F(DetectionCycle, AReaderChangeForcesOneDetection) {
  post(WM_OSM_READER_CHANGE, 0x10, 0);
  run_for(20);
  ASSERT_EQ(1u, state.detections.size());
  EXPECT_EQ(1, state.detections[0].force);
  EXPECT_EQ(0x10u, cycle.apply_flags & 0x10);
  EXPECT_EQ(0u, cycle.reader_change_pending) << "the hand-over settles the change";
  EXPECT_EQ(1, state.new_situation_events);
  run_for(1000);
  EXPECT_EQ(1u, state.detections.size());
}

// An application drawn while the reader starts: the cycle keeps the change but hands nothing
// over before the reader is ready, and no later cycle comes by itself. The reader's notice on
// becoming ready brings the situation at once (on the virtual clock), not at the next key.
TEST_F(DetectionCycle, AChangeSeenBeforeTheReaderIsReadyIsDetectedOnItsReadyNotice) {
  reader_ready = 0;
  screen_changes();
  post(WM_OSM_RECORDS);
  run_for(20);
  EXPECT_TRUE(state.detections.empty());
  reader_ready = 1;
  run_for(3000);
  EXPECT_TRUE(state.detections.empty()) << "nothing asks for the kept change";
  EXPECT_EQ(0, state.new_situation_events);
  post(WM_OSM_READER_CHANGE, 0, osm_struct->message_number);
  run_for(20);
  ASSERT_EQ(1u, state.detections.size());
  EXPECT_EQ(1, state.detections[0].force) << "a new situation although the screen was seen";
  EXPECT_EQ(1, state.new_situation_events) << "handed over within 20 ms";
}

TEST_F(DetectionCycle, ADetectionWithoutAUsableSituationIsRepeated) {
  state.verdict = VERDICT_NONE;
  screen_changes();
  post(WM_OSM_RECORDS);
  run_for(20);
  ASSERT_EQ(1u, state.detections.size());
  EXPECT_EQ(1u, cycle.redetect);
  state.verdict = VERDICT_SAME;
  post(WM_OSM_RECORDS);  // nothing changed on the screen, yet it detects again
  run_for(20);
  EXPECT_EQ(2u, state.detections.size());
  EXPECT_EQ(0u, cycle.redetect);
  EXPECT_EQ(0u, cycle.detect_now) << "the same screen ends the detections";
  EXPECT_EQ(0, state.new_situation_events);
}

TEST_F(DetectionCycle, ACountInFlightAboveHalfTheRangeIsReset) {
  std::atomic_ref<uint16_t>(osm_struct->keys_in_flight).store(40000);
  post(WM_OSM_RECORDS);
  run_for(20);
  EXPECT_EQ(0, osmshare_keys_in_flight(osm_struct));
}

TEST_F(DetectionCycle, CommandKeysAreCountedAndABadRowIsIgnored) {
  DWORD escape_row[29] = {};
  escape_row[1] = 11;
  escape_row[21] = 512;
  DWORD plain_row[29] = {};
  plain_row[1] = 5;
  plain_row[21] = 77;
  post(WM_OSM_KEY, 3, reinterpret_cast<LPARAM>(plain_row));
  run_for(20);
  EXPECT_EQ(0u, key_in_escape_mode_pressed);
  post(WM_OSM_KEY, 6, reinterpret_cast<LPARAM>(escape_row));  // a release counts nothing
  post(WM_OSM_KEY, 3, 0x10);                                   // unreadable
  post(WM_OSM_KEY, 3, reinterpret_cast<LPARAM>(escape_row));
  run_for(20);
  EXPECT_EQ((std::vector<DWORD>{77, 512}), state.command_ids);
  EXPECT_EQ(1u, key_in_escape_mode_pressed);
  EXPECT_EQ(0, osmshare_keys_in_flight(osm_struct));
}

TEST_F(DetectionCycle, AnInjectedKeyCarriesTheSystemMarker) {
  host::take_input_log();
  post(WM_OSM_KEY_INJECT, VK_DOWN, 0);
  run_for(20);
  std::vector<host::InputLogEntry> log = host::take_input_log();
  ASSERT_EQ(2u, log.size());
  EXPECT_EQ(VK_DOWN, log[0].virtual_key);
  EXPECT_EQ(INJECTED_KEY_MARKER, log[0].scan_code & 0xFF);
  EXPECT_FALSE(log[0].key_up);
  EXPECT_TRUE(log[1].key_up);
}

TEST_F(DetectionCycle, OnlyAGenuineAgentWindowIsRegistered) {
  std::u16string genuine = agent_class_name(GetCurrentThreadId());
  std::u16string forged = std::u16string(AGENT_CLASS_PREFIX) + u"00000001";
  std::vector<HWND> windows;
  for (const std::u16string& name : {genuine, forged}) windows.push_back(make_agent_window(name));
  DWORD process = GetCurrentProcessId();
  PostThreadMessageW(GetCurrentThreadId(), WM_HOOK_UP, reinterpret_cast<WPARAM>(windows[1]), process);
  PostThreadMessageW(GetCurrentThreadId(), WM_HOOK_UP, reinterpret_cast<WPARAM>(windows[0]), process + 1);
  PostThreadMessageW(GetCurrentThreadId(), WM_HOOK_UP, reinterpret_cast<WPARAM>(windows[0]), process);
  run_for(20);
  EXPECT_EQ((std::vector<HWND>{windows[0]}), state.agents_up);
  // Without a window the top-level windows are walked.
  state.agents_up.clear();
  PostThreadMessageW(GetCurrentThreadId(), WM_HOOK_UP, 0, 0);
  run_for(20);
  EXPECT_EQ((std::vector<HWND>{windows[0]}), state.agents_up);
  for (HWND window : windows) DestroyWindow(window);
  UnregisterClassW(genuine.c_str(), nullptr);
  UnregisterClassW(forged.c_str(), nullptr);
}

// A program's agent announces itself just after the program's first window, while the window's
// drawing is on its way: the agent is registered before the detection of that drawing, which
// reads the state of the program's control through it.
TEST_F(DetectionCycle, AnAgentThatAnnouncedItselfIsRegisteredBeforeTheDetection) {
  set_control_message_sender(send_through_agent_once_up);
  HWND check_box = CreateWindowExW(0, u"button", u"Vibrate", BS_AUTOCHECKBOX, 0, 0, 80, 20, nullptr,
                                   nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, check_box);
  SendMessageW(check_box, BM_SETCHECK, BST_CHECKED, 0);
  state.control = check_box;
  std::u16string agent_class = agent_class_name(GetCurrentThreadId());
  HWND agent = make_agent_window(agent_class);
  ASSERT_NE(nullptr, agent);
  screen_changes();
  post(WM_OSM_RECORDS);
  PostThreadMessageW(GetCurrentThreadId(), WM_HOOK_UP, reinterpret_cast<WPARAM>(agent), GetCurrentProcessId());
  run_for(20);
  ASSERT_EQ(1u, state.detections.size());
  EXPECT_EQ(static_cast<DWORD>(BST_CHECKED), state.detections[0].checked);
  EXPECT_EQ((std::vector<HWND>{agent}), state.agents_up) << "registered once";
  DestroyWindow(agent);
  DestroyWindow(check_box);
  UnregisterClassW(agent_class.c_str(), nullptr);
}

TEST_F(DetectionCycle, AStreamRequestWaitsUntilTheReaderIsReady) {
  reader_ready = 0;
  post(WM_OSM_STREAM, STREAM_REQUEST);
  run_for(20);
  EXPECT_EQ(STREAM_REQUEST, cycle.stream_mode);
  EXPECT_TRUE(state.streamed_modes.empty());
  reader_ready = 1;
  post(WM_OSM_RECORDS);
  run_for(20);
  EXPECT_EQ((std::vector<DWORD>{STREAM_REQUEST}), state.streamed_modes);
  EXPECT_EQ(0u, cycle.stream_mode);
  EXPECT_EQ(nullptr, train_sit);
  std::vector<host::SoundLogEntry> sounds = host::take_sound_log();
  ASSERT_EQ(2u, sounds.size()) << "one beep for the request, one for the snapshot";
  EXPECT_EQ(host::SoundSource::message_beep, sounds[0].source);
  EXPECT_EQ(host::SoundSource::message_beep, sounds[1].source);
}

TEST_F(DetectionCycle, ANoticeWaitsWhileTheReaderQuits) {
  reader_quit_flag = 1;
  post(WM_OSM_CHANGE, 0x2800);
  screen_changes();
  run_for(500);
  EXPECT_EQ(0u, cycle.pending_change.count);
  EXPECT_TRUE(state.detections.empty());
}

}  // namespace
