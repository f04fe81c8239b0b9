// Application tracking when the focus names no application and the current one has ended: the
// application of the largest top-level area, else of the windows below the reader's dialog, of
// the shell's window, or of the window order from the top. Each window of another application
// lives on a thread of its own, which the application's process entry names.
#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <memory>
#include <string>
#include <vector>

#include "announcement_fixture.h"
#include "applications.h"
#include "focus_announcement.h"
#include "announcement_links.h"
#include "focus_stage_links.h"
#include "kernel/internal/clock.h"
#include "reader_windows.h"
#include "reader_situation.h"
#include "reader_tables_fixture.h"
#include "test_situations.h"

namespace {

constexpr DWORD SAFETY_LIMIT_MS = 5000;
constexpr WCHAR WINDOW_CLASS[] = u"TrackingTestWindow";
constexpr WCHAR SHELL_CLASS[] = u"Progman";
constexpr DWORD APPLIC_SKIPPED = 0x1;

// A visible top-level window made, and at the end destroyed, by a thread of its own.
class WindowOnItsThread {
 public:
  explicit WindowOnItsThread(const WCHAR* class_name) : class_name_(class_name) {
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    quit_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, run, this, 0, &thread_id);
    EXPECT_EQ(WaitForSingleObject(ready_, SAFETY_LIMIT_MS), WAIT_OBJECT_0);
  }
  ~WindowOnItsThread() {
    SetEvent(quit_);
    EXPECT_EQ(WaitForSingleObject(thread_, SAFETY_LIMIT_MS), WAIT_OBJECT_0);
    CloseHandle(thread_);
    CloseHandle(ready_);
    CloseHandle(quit_);
  }
  WindowOnItsThread(const WindowOnItsThread&) = delete;
  WindowOnItsThread& operator=(const WindowOnItsThread&) = delete;

  HWND window = nullptr;
  DWORD thread_id = 0;

 private:
  static DWORD WINAPI run(void* self) {
    auto* me = static_cast<WindowOnItsThread*>(self);
    me->window = CreateWindowExW(0, me->class_name_, u"", WS_VISIBLE, 0, 0, 240, 320, nullptr,
                                 nullptr, nullptr, nullptr);
    SetEvent(me->ready_);
    WaitForSingleObject(me->quit_, SAFETY_LIMIT_MS);
    DestroyWindow(me->window);
    return 0;
  }

  const WCHAR* class_name_;
  HANDLE ready_ = nullptr;
  HANDLE quit_ = nullptr;
  HANDLE thread_ = nullptr;
};

class ApplicationTracking : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    wire_focus_announcement();
    for (const WCHAR* name : {WINDOW_CLASS, SHELL_CLASS}) {
      WNDCLASSW window_class = {};
      window_class.lpfnWndProc = DefWindowProcW;
      window_class.lpszClassName = name;
      RegisterClassW(&window_class);
    }
  }
  void TearDown() override {
    release_reader_situations();
    destroy_all_test_situations();
    set_focus_stage_links(nullptr);
    set_focus_announcement_links(nullptr);
    reader_windows.main_window = nullptr;
    if (dialog != nullptr) DestroyWindow(dialog);
    windows.clear();
    process_cleanup();
    for (const WCHAR* name : {WINDOW_CLASS, SHELL_CLASS}) UnregisterClassW(name, nullptr);
    host::clock::use_virtual(false);
  }

  // An application whose process shows no window here.
  static Applic* application(const char* path) {
    static DWORD process_id = 90000;
    return register_process(path, nullptr, ++process_id, 0, 0);
  }

  // The current application is one whose process has ended.
  static void current_application_ended() {
    Applic* ended = register_process("\\windows\\ended.exe", nullptr, 99999, 0, 0);
    ASSERT_NE(ended, nullptr);
    while (ApplicProcess* entry = ended->first_process()) delete entry;
    set_applic(ended);
    ASSERT_EQ(applic_now(), ended);
  }

  // A window of its own thread, on top of the others, of a new application.
  Applic* window_of_application(const char* path, const WCHAR* class_name = WINDOW_CLASS) {
    windows.push_back(std::make_unique<WindowOnItsThread>(class_name));
    return register_process(path, nullptr, GetCurrentProcessId(), windows.back()->thread_id, 0);
  }

  void open_reader_dialog() {
    dialog = CreateWindowExW(0, WINDOW_CLASS, u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    reader_windows.main_window = dialog;
  }

  // Top-level areas below the root with their rectangles; their applications are set after.
  ReaderSituation* arrive(const std::vector<RECT>& tops) {
    TestSituationSpec spec;
    for (const RECT& r : tops) spec.areas.push_back({APPLICATION, NO_AREA, r});
    spec.window_area = 0;
    spec.location = {0, 0, 240, 320};
    spec.creation_tick = tick += 10000;
    built = build_test_situation(spec);
    take_new_situation(built.situation);
    return current_situation;
  }

  // The application made current over one top-level area without an application, the current
  // one having ended.
  Applic* tracked_over_one_area() {
    ReaderSituation* rs = arrive({{0, 0, 240, 320}});
    current_application_ended();
    track_current_application(rs, nullptr);
    return applic_now();
  }

  void give_application(int row, Applic* owner) {
    Area* area = built.area(row);
    close_applic(&area->application);
    area->application = open_applic(owner);
  }

  host::testing::TemporaryDeviceRoot root{"application_tracking"};
  AnnouncementSettings settings{root};
  InstalledReaderTables installed;
  std::vector<std::unique_ptr<WindowOnItsThread>> windows;
  HWND dialog = nullptr;
  BuiltSituation built;
  DWORD tick = 1000;
};

TEST_F(ApplicationTracking, TheLargestTopLevelAreaOrOneInsideTheBestGivesTheApplication) {
  struct Case {
    const char* name;
    RECT first;
    RECT second;
    bool second_skipped;
    int winner;  // row
  } cases[] = {
      {"the larger of two apart", {0, 0, 240, 100}, {0, 100, 240, 320}, false, 1},
      {"the smaller of two apart loses", {0, 0, 240, 220}, {0, 220, 240, 320}, false, 0},
      {"one inside the best", {0, 0, 240, 320}, {20, 20, 100, 100}, false, 1},
      {"a skipped application", {0, 0, 240, 100}, {0, 100, 240, 320}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Applic* first = application("\\windows\\contacts.exe");
    Applic* second = application("\\windows\\calendar.exe");
    if (c.second_skipped) second->flags |= APPLIC_SKIPPED;
    ReaderSituation* rs = arrive({c.first, c.second});
    give_application(0, first);
    give_application(1, second);
    current_application_ended();
    track_current_application(rs, nullptr);
    EXPECT_EQ(applic_now(), c.winner == 0 ? first : second);
    second->flags &= ~APPLIC_SKIPPED;
    release_reader_situations();
    destroy_all_test_situations();
  }
}

TEST_F(ApplicationTracking, AWindowBelowTheReadersDialogComesBeforeTheShellAndTheWindowOrder) {
  Applic* below = window_of_application("\\windows\\contacts.exe");
  open_reader_dialog();
  window_of_application("\\windows\\shell.exe", SHELL_CLASS);
  window_of_application("\\windows\\calendar.exe");
  EXPECT_EQ(tracked_over_one_area(), below);
  EXPECT_FALSE(IsIconic(dialog));
}

TEST_F(ApplicationTracking, WithNothingBelowTheDialogTheShellWindowComesBeforeTheWindowOrder) {
  open_reader_dialog();
  Applic* shell = window_of_application("\\windows\\shell.exe", SHELL_CLASS);
  window_of_application("\\windows\\calendar.exe");
  EXPECT_EQ(tracked_over_one_area(), shell);
}

TEST_F(ApplicationTracking, WithoutTheShellTheWindowOrderFromTheTopDecides) {
  open_reader_dialog();
  window_of_application("\\windows\\contacts.exe");
  Applic* top = window_of_application("\\windows\\calendar.exe");
  EXPECT_EQ(tracked_over_one_area(), top);
  EXPECT_FALSE(IsIconic(dialog));
}

TEST_F(ApplicationTracking, ACurrentApplicationThatStillRunsIsKept) {
  Applic* running = window_of_application("\\windows\\contacts.exe");
  open_reader_dialog();
  Applic* largest = application("\\windows\\calendar.exe");
  ReaderSituation* rs = arrive({{0, 0, 240, 320}});
  give_application(0, largest);
  set_applic(running);
  track_current_application(rs, nullptr);
  EXPECT_EQ(applic_now(), running);
}

}  // namespace
