// The link to the display interceptor, against a scripted interceptor in the display driver's
// escape slot: start-up codes, the poll thread with its sleep gate, fetches and their counting,
// and close-down, all on the virtual clock.
#include <windows.h>
#include <winddi.h>

#include <host/graphics_process.h>

#include <host/thread_hooks.h>
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string.h>

#include "kernel/internal/clock.h"
#include "model_buffers.h"
#include "model_link.h"
#include "osm_handler.h"

namespace {

// Answers the private escapes as the test says and counts the commands it received.
struct ScriptedInterceptor {
  std::mutex lock;
  std::map<uint32_t, int> received;
  uint32_t version = OSM_INTERCEPTOR_VERSION;
  bool version_fails = false;
  bool records_waiting = false;
  bool fetch_fails = false;
  uint32_t fetch_header[3] = {0, 0, 0};  // more, bytes, count

  int count(uint32_t command) {
    std::lock_guard guard(lock);
    return received[command];
  }
  int total() {
    std::lock_guard guard(lock);
    int sum = 0;
    for (const auto& [command, times] : received) sum += times;
    return sum;
  }
};

ScriptedInterceptor* script = nullptr;
ULONG (*driver_escape)(DHPDEV, SURFOBJ*, ULONG, ULONG, PVOID, ULONG, PVOID) = nullptr;

ULONG answer(const osm_command& command, ULONG out_size, PVOID out) {
  std::lock_guard guard(script->lock);
  script->received[command.command]++;
  switch (command.command) {
    case OSM_CMD_VERSION:
      if (script->version_fails || out_size < sizeof(osm_version)) return 0;
      *static_cast<osm_version*>(out) = osm_version{OSM_CMD_VERSION, script->version};
      return script->version;
    case OSM_CMD_POLL:
      if (out_size < sizeof(uint32_t)) return 0;
      *static_cast<uint32_t*>(out) = script->records_waiting ? 1 : 0;
      return OSM_CMD_POLL;
    case OSM_CMD_FETCH:
      if (script->fetch_fails || out_size < OSM_RETURN_HEADER_BYTES) return 0;
      memcpy(out, script->fetch_header, OSM_RETURN_HEADER_BYTES);
      return OSM_CMD_FETCH;
    default:
      return 1;
  }
}

ULONG scripted_escape(DHPDEV device, SURFOBJ* surface, ULONG code, ULONG in_size, PVOID in,
                      ULONG out_size, PVOID out) {
  if (code != OSM_ESCAPE || in_size < sizeof(osm_command))
    return driver_escape != nullptr
               ? driver_escape(device, surface, code, in_size, in, out_size, out)
               : 0;
  return answer(*static_cast<const osm_command*>(in), out_size, out);
}

const WCHAR detect_class[] = u"ModelLinkTestDetectWindow";

HWND make_detect_window() {
  static bool registered = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.lpszClassName = detect_class;
    return RegisterClassW(&window_class) != 0;
  }();
  (void)registered;
  return CreateWindowW(detect_class, u"detect", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                       nullptr);
}

class ModelLink : public ::testing::Test {
 protected:
  void SetUp() override {
    table = const_cast<DRVENABLEDATA*>(host::display_driver_table());
    ASSERT_NE(nullptr, table);
    script = &interceptor;
    driver_escape = table->DrvEscape;
    table->DrvEscape = scripted_escape;
    ASSERT_EQ(OSM_BUFFERS_READY, osm_init_buffers(nullptr, nullptr, nullptr, 0));
    ASSERT_NE(nullptr, osm_struct);
    osm_init(0, 0, 0);
    window = make_detect_window();
    ASSERT_NE(nullptr, window);
    host::clock::use_virtual(true);
  }
  void TearDown() override {
    OSM_NT_Close();
    host::clock::use_virtual(false);
    DestroyWindow(window);
    osm_close_buffers();
    table->DrvEscape = driver_escape;
    script = nullptr;
  }

  int open_link() { return OSM_NT_Initilise(osm_fetch_buffer, 0, window, &version); }
  // The WM_OSM_RECORDS waiting for the detection window, taken from its queue.
  int records_notices() {
    int notices = 0;
    MSG msg;
    while (PeekMessageW(&msg, window, WM_OSM_RECORDS, WM_OSM_RECORDS, PM_REMOVE)) ++notices;
    return notices;
  }
  // Display off and on, as the reader drives them.
  void display_off() {
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(nt_osm_sleep_lock, 0));
    nt_osm_sleep = TRUE;
  }
  void display_on() {
    nt_osm_sleep = FALSE;
    ReleaseSemaphore(nt_osm_sleep_lock, 1, nullptr);
  }

  ScriptedInterceptor interceptor;
  DRVENABLEDATA* table = nullptr;
  HWND window = nullptr;
  osm_version version{};
};

TEST_F(ModelLink, OpensWithTheVersionCheckAndStartsThePollThread) {
  EXPECT_EQ(OSM_LINK_OPEN, open_link());
  EXPECT_TRUE(OSM_NT_running);
  EXPECT_EQ(OSM_INTERCEPTOR_VERSION, version.version);
  EXPECT_EQ(1, interceptor.count(OSM_CMD_VERSION));
  EXPECT_EQ(1, interceptor.count(OSM_CMD_INIT));
  EXPECT_NE(nullptr, nt_osm_thread_lock);
  EXPECT_NE(nullptr, nt_osm_sleep_lock);
}

TEST_F(ModelLink, WithoutAVersionRecordTheVersionIsNotAsked) {
  EXPECT_EQ(OSM_LINK_OPEN, OSM_NT_Initilise(osm_fetch_buffer, 0, window, nullptr));
  EXPECT_EQ(0, interceptor.count(OSM_CMD_VERSION));
  EXPECT_EQ(1, interceptor.count(OSM_CMD_INIT));
}

TEST_F(ModelLink, AskedToStayOffItSendsNothingAndDoesNotRun) {
  EXPECT_EQ(OSM_LINK_KEPT_OFF, OSM_NT_Initilise(osm_fetch_buffer, 1, window, &version));
  EXPECT_FALSE(OSM_NT_running);
  EXPECT_FALSE(osm_fetch_records());
  EXPECT_EQ(0, interceptor.total());
}

TEST_F(ModelLink, AFailedVersionEscapeReleasesTheContext) {
  interceptor.version_fails = true;
  EXPECT_EQ(OSM_LINK_NO_VERSION, open_link());
  EXPECT_FALSE(OSM_NT_running);
  EXPECT_EQ(0, send_osm_command(OSM_CMD_PROBE, 1, 1, 0, nullptr));
  EXPECT_EQ(1, interceptor.total());
}

TEST_F(ModelLink, AnInterceptorOlderThanTheModelIsRefusedWithTheContextKept) {
  interceptor.version = OSM_INTERCEPTOR_VERSION - 1;
  EXPECT_EQ(OSM_LINK_OLD_INTERCEPTOR, open_link());
  EXPECT_FALSE(OSM_NT_running);
  EXPECT_EQ(0, interceptor.count(OSM_CMD_INIT));
  EXPECT_EQ(1, send_osm_command(OSM_CMD_PROBE, 1, 1, 0, nullptr));
}

TEST_F(ModelLink, APollThreadThatCannotBeStartedGives210AndTheLinkDoesNotRun) {
  host::fail_next_thread_creations(1);
  EXPECT_EQ(OSM_LINK_NO_POLL_THREAD, open_link());
  host::fail_next_thread_creations(0);
  EXPECT_FALSE(OSM_NT_running);
  EXPECT_EQ(1, interceptor.count(OSM_CMD_VERSION));
}

TEST_F(ModelLink, WithoutADisplayThereIsNoLink) {
  host::stop_graphics_process();
  EXPECT_EQ(OSM_LINK_NO_DISPLAY, open_link());
  EXPECT_FALSE(OSM_NT_running);
  ASSERT_TRUE(host::start_graphics_process());
  table = const_cast<DRVENABLEDATA*>(host::display_driver_table());
  ASSERT_NE(nullptr, table);
  driver_escape = table->DrvEscape;
  table->DrvEscape = scripted_escape;
  EXPECT_EQ(OSM_LINK_OPEN, open_link());
}

TEST_F(ModelLink, WithPollingDisarmedThePollThreadSendsNoEscapes) {
  osm_struct->poll_armed = 0;
  interceptor.records_waiting = true;
  ASSERT_EQ(OSM_LINK_OPEN, open_link());
  Sleep(1000);
  EXPECT_EQ(0, interceptor.count(OSM_CMD_POLL));
  EXPECT_EQ(0, records_notices());
}

TEST_F(ModelLink, WaitingRecordsDisarmThePollAndNotifyTheWindowOnce) {
  ASSERT_EQ(OSM_LINK_OPEN, open_link());
  Sleep(200);
  EXPECT_GT(interceptor.count(OSM_CMD_POLL), 1);
  EXPECT_EQ(0, records_notices());
  interceptor.records_waiting = true;
  Sleep(200);
  EXPECT_EQ(1, records_notices());
  EXPECT_EQ(0, osm_struct->poll_armed);
  osm_struct->poll_armed = 1;  // the detection thread has taken them
  Sleep(200);
  EXPECT_EQ(1, records_notices());
}

TEST_F(ModelLink, WhileTheDisplayIsOffThePollThreadParksAndWakesWithOneNotice) {
  ASSERT_EQ(OSM_LINK_OPEN, open_link());
  Sleep(100);
  display_off();
  Sleep(100);  // the current round ends
  int polls = interceptor.count(OSM_CMD_POLL);
  Sleep(10000);
  EXPECT_EQ(polls, interceptor.count(OSM_CMD_POLL));
  EXPECT_EQ(0, records_notices());
  display_on();
  Sleep(100);
  EXPECT_EQ(1, records_notices());
  EXPECT_GT(interceptor.count(OSM_CMD_POLL), polls);
}

TEST_F(ModelLink, AFetchCountsItsRecordsAndTheMessageNumberWraps) {
  osm_struct->poll_armed = 0;
  ASSERT_EQ(OSM_LINK_OPEN, open_link());
  osm_struct->message_number = 65436;
  interceptor.fetch_header[1] = 3000;
  interceptor.fetch_header[2] = 300;
  EXPECT_TRUE(osm_fetch_records());
  EXPECT_EQ(300, osm_struct->records_pending);
  EXPECT_EQ(200, osm_struct->message_number);
  EXPECT_EQ(300u, osm_fetch_buffer->count);
}

TEST_F(ModelLink, AFetchNeverCountsMoreThanTheBufferCanHold) {
  osm_struct->poll_armed = 0;
  ASSERT_EQ(OSM_LINK_OPEN, open_link());
  interceptor.fetch_header[1] = 0x30000;
  interceptor.fetch_header[2] = 100000;
  EXPECT_TRUE(osm_fetch_records());
  EXPECT_EQ(static_cast<uint32_t>(OSM_RECORD_BYTES), osm_fetch_buffer->bytes);
  EXPECT_EQ(OSM_RECORD_BYTES / 4u, osm_fetch_buffer->count);
  EXPECT_EQ(OSM_RECORD_BYTES / 4, osm_struct->records_pending);
}

TEST_F(ModelLink, AFailedOrEmptyFetchCountsNothing) {
  osm_struct->poll_armed = 0;
  ASSERT_EQ(OSM_LINK_OPEN, open_link());
  osm_struct->records_pending = 7;
  interceptor.fetch_header[1] = 40;
  interceptor.fetch_header[2] = 2;
  interceptor.fetch_fails = true;
  EXPECT_FALSE(osm_fetch_records());
  interceptor.fetch_fails = false;
  interceptor.fetch_header[1] = 0;
  EXPECT_TRUE(osm_fetch_records());
  EXPECT_EQ(7, osm_struct->records_pending);
  EXPECT_EQ(0, osm_struct->message_number);
}

TEST_F(ModelLink, CloseStopsThePollThreadAndTellsTheInterceptor) {
  ASSERT_EQ(OSM_LINK_OPEN, open_link());
  Sleep(50);
  DWORD before = GetTickCount();
  EXPECT_EQ(0, OSM_NT_Close());
  EXPECT_EQ(100u, GetTickCount() - before);  // ended by the first look
  EXPECT_FALSE(OSM_NT_running);
  EXPECT_EQ(nullptr, nt_osm_thread_lock);
  EXPECT_EQ(nullptr, nt_osm_sleep_lock);
  EXPECT_EQ(1, interceptor.count(OSM_CMD_CLOSE));
  int sent = interceptor.total();
  EXPECT_FALSE(osm_fetch_records());
  EXPECT_EQ(sent, interceptor.total());
}

TEST_F(ModelLink, CloseGivesUpOnAPollThreadThatDoesNotEndWithinFourSeconds) {
  ASSERT_EQ(OSM_LINK_OPEN, open_link());
  Sleep(50);
  display_off();
  Sleep(50);
  HANDLE sleep_lock = nt_osm_sleep_lock;
  DWORD before = GetTickCount();
  EXPECT_EQ(0, OSM_NT_Close());
  EXPECT_EQ(40u * 100u, GetTickCount() - before);
  EXPECT_EQ(1, interceptor.count(OSM_CMD_CLOSE));
  // Let the parked thread go; it closes its locks as it ends.
  nt_osm_sleep = FALSE;
  ReleaseSemaphore(sleep_lock, 1, nullptr);
  for (int i = 0; i < 100 && nt_osm_thread_lock != nullptr; ++i) Sleep(10);
  EXPECT_EQ(nullptr, nt_osm_thread_lock);
}

TEST_F(ModelLink, InitResetsTheSharedBlockThatEveryViewOfTheMappingSees) {
  osm_struct->records_pending = 5;
  osm_struct->keys_in_flight = 6;
  osm_struct->poll_armed = 0;
  osmshare_set_read_offset(osm_struct, 0x1234);
  osm_struct->message_number = 9;
  osm_init(77, 0, 0);
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      OSMSHARE_BYTES, OSMSHARE_MAPPING_NAME);
  ASSERT_NE(nullptr, mapping);
  auto* other = static_cast<osmshare*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(nullptr, other);
  EXPECT_EQ(0, other->records_pending);
  EXPECT_EQ(0, other->keys_in_flight);
  EXPECT_EQ(1, other->poll_armed);
  EXPECT_EQ(0u, osmshare_read_offset(other));
  EXPECT_EQ(0, other->message_number);
  EXPECT_EQ(77, other->init_value);
  UnmapViewOfFile(other);
  CloseHandle(mapping);
}

TEST_F(ModelLink, WithoutTheRecordsEventTheRetryOfAnEmptyFetchSleepsElevenMs) {
  osm_struct->poll_armed = 0;  // the poll thread keeps out
  ASSERT_EQ(OSM_LINK_OPEN, open_link());
  DWORD before = GetTickCount();
  EXPECT_EQ(1, get_osm_messages(1, GetCurrentThread()));
  EXPECT_EQ(11u, GetTickCount() - before);
  EXPECT_EQ(2, interceptor.count(OSM_CMD_FETCH));
}

// The interceptor's records event, made before the link opens as the interceptor makes it when
// it loads, and set when the script's records begin to wait.
class ModelLinkWithRecordsEvent : public ModelLink {
 protected:
  void SetUp() override {
    arrival = CreateEventW(nullptr, TRUE, FALSE, OSM_RECORDS_EVENT_NAME);
    ASSERT_NE(nullptr, arrival);
    ModelLink::SetUp();
  }
  void TearDown() override {
    ModelLink::TearDown();
    CloseHandle(arrival);
  }

 public:
  // One record begins to wait.
  void records_arrive() {
    {
      std::lock_guard guard(interceptor.lock);
      interceptor.records_waiting = true;
      interceptor.fetch_header[1] = 4;
      interceptor.fetch_header[2] = 1;
    }
    SetEvent(arrival);
  }

  HANDLE arrival = nullptr;
};

DWORD WINAPI draw_after_two_milliseconds(LPVOID fixture) {
  Sleep(2);
  static_cast<ModelLinkWithRecordsEvent*>(fixture)->records_arrive();
  return 0;
}

TEST_F(ModelLinkWithRecordsEvent, AnIdleLinkPollsTwiceASecondInsteadOfEveryTenMs) {
  ASSERT_EQ(OSM_LINK_OPEN, open_link());
  Sleep(2000);
  int polls = interceptor.count(OSM_CMD_POLL);
  EXPECT_GE(polls, 4);
  EXPECT_LE(polls, 5);
  EXPECT_EQ(0, records_notices());
}

TEST_F(ModelLinkWithRecordsEvent, RecordsThatBeginToWaitWakeThePollThreadAtOnce) {
  ASSERT_EQ(OSM_LINK_OPEN, open_link());
  Sleep(100);
  int polls = interceptor.count(OSM_CMD_POLL);
  records_arrive();
  Sleep(1);
  EXPECT_EQ(1, records_notices());
  EXPECT_EQ(polls + 1, interceptor.count(OSM_CMD_POLL));
  EXPECT_EQ(0, osm_struct->poll_armed);
}

TEST_F(ModelLinkWithRecordsEvent, CloseWakesThePollThreadWaitingForRecords) {
  ASSERT_EQ(OSM_LINK_OPEN, open_link());
  Sleep(50);
  DWORD before = GetTickCount();
  EXPECT_EQ(0, OSM_NT_Close());
  EXPECT_EQ(100u, GetTickCount() - before);  // ended by the first look
  EXPECT_EQ(nullptr, nt_osm_thread_lock);
}

TEST_F(ModelLinkWithRecordsEvent, TheRetryOfAnEmptyFetchEndsWhenRecordsArriveOrAfterThreeMs) {
  osm_struct->poll_armed = 0;  // the poll thread keeps out
  ASSERT_EQ(OSM_LINK_OPEN, open_link());
  DWORD before = GetTickCount();
  EXPECT_EQ(1, get_osm_messages(1, GetCurrentThread()));
  EXPECT_EQ(3u, GetTickCount() - before) << "nothing arrived";
  EXPECT_EQ(2, interceptor.count(OSM_CMD_FETCH));
  EXPECT_EQ(0, osm_struct->records_pending);

  SetEvent(arrival);  // an arrival before the fetch is in the fetch: it does not end the wait
  HANDLE drawer = CreateThread(nullptr, 0, draw_after_two_milliseconds, this, 0, nullptr);
  ASSERT_NE(nullptr, drawer);
  before = GetTickCount();
  EXPECT_EQ(1, get_osm_messages(1, GetCurrentThread()));
  EXPECT_EQ(2u, GetTickCount() - before) << "drawing arrived two milliseconds into the wait";
  EXPECT_EQ(4, interceptor.count(OSM_CMD_FETCH));
  EXPECT_EQ(1, osm_struct->records_pending);
  WaitForSingleObject(drawer, INFINITE);
  CloseHandle(drawer);
}

TEST_F(ModelLink, InClientModeThereIsNoSharedBlockAndNoPollThread) {
  osm_close_buffers();
  EXPECT_EQ(OSM_BUFFERS_READY, osm_init_buffers(nullptr, nullptr, nullptr, 1));
  EXPECT_EQ(nullptr, osm_struct);
  EXPECT_EQ(nullptr, osm_fetch_buffer);
  osm_init(3, 0, 0);  // nothing to reset
  EXPECT_EQ(OSM_LINK_OPEN, OSM_NT_Initilise(nullptr, 0, window, &version));
  Sleep(200);
  EXPECT_EQ(0, interceptor.count(OSM_CMD_POLL));
  EXPECT_NE(nullptr, nt_osm_thread_lock);
  EXPECT_EQ(0, OSM_NT_Close());
  EXPECT_EQ(nullptr, nt_osm_thread_lock);
}

}  // namespace
