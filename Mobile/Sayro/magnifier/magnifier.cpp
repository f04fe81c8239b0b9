// The magnifier's start, stop, updates and update requests, and its following of the reading
// focus. Every read and write of the state is made under the semaphore (MagnifierLock).
#include "magnifier.h"

#include <optional>

#include "compatibility.h"
#include "library_startup.h"
#include "links_tables.h"
#include "qvlwinhk.h"
#include "reader_contract.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "settings_schema.h"

MAGNIFIER_STATE magnifier_state = {};

namespace {

constexpr DWORD HANDSHAKE_WORD_0 = 4;
constexpr DWORD HANDSHAKE_WORD_2 = 2007;

int intercepted() { return video_intercepted(); }

HANDLE create_thread(LPTHREAD_START_ROUTINE routine, DWORD* thread_id) {
  return CreateThread(nullptr, 0, routine, nullptr, 0, thread_id);
}

constexpr MAGNIFIER_NEIGHBOURS real_neighbours = {intercepted, create_thread};
const MAGNIFIER_NEIGHBOURS* neighbours = &real_neighbours;

MAGNIFIER_STATE& state() { return magnifier_state; }

void close_handle(HANDLE& handle) {
  if (handle != nullptr) CloseHandle(handle);
  handle = nullptr;
}

void delete_views() {
  while (state().views != nullptr) delete state().views;
  delete state().second_view;
  state().second_view = nullptr;
}

// The handshake with the magnifying display driver: 0, or the start error.
int shake_hands(HDC display) {
  MAGNIFIER_HANDSHAKE request{{HANDSHAKE_WORD_0, 0, HANDSHAKE_WORD_2}};
  MAGNIFIER_HANDSHAKE_ANSWER answer{};
  int result = ExtEscape(display, static_cast<int>(MAGNIFIER_ESCAPE), sizeof(request),
                         reinterpret_cast<LPCSTR>(&request), sizeof(answer), reinterpret_cast<LPSTR>(&answer));
  if (result <= 0) return MAGNIFIER_ESCAPE_FAILED;
  if (answer.echo != MAGNIFIER_ESCAPE) return MAGNIFIER_NO_ECHO;
  if (answer.version < MAGNIFIER_DRIVER_VERSION) return MAGNIFIER_DRIVER_TOO_OLD;
  return 0;
}

int failed_start(int error) {
  magnifier_stop();
  return error;
}

// A start begins with nothing of an earlier run: no pointer, hold, key or request.
void forget_tracking() {
  MAGNIFIER_STATE& s = state();
  s.pointer = POINT{};
  s.pointer_moving = s.still_tick = s.follow_pointer = s.reset = s.key_shown = false;
  s.hold_state = HOLD_NONE;
  s.hold_start = s.hold_ms = 0;
  s.last_hotkeys_mode = s.last_reading_mode = 0;
  s.request_level = MAGNIFIER_REQUEST_NONE;
  s.request_bits = 0;
}

void read_screen_size() {
  state().screen = SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  state().usable = state().screen;
}

// Waits for the thread to end while dispatching the caller's messages, for a bounded time.
bool thread_ended_in_time(HANDLE thread) {
  DWORD start = GetTickCount();
  for (;;) {
    DWORD code = 0;
    if (!GetExitCodeThread(thread, &code) || code != STILL_ACTIVE) return true;
    DWORD waited = GetTickCount() - start;
    if (waited >= MAGNIFIER_STOP_WAIT_MS) return false;
    MsgWaitForMultipleObjects(1, &thread, FALSE, MAGNIFIER_STOP_WAIT_MS - waited, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

// Ends the thread; false when it did not end in time (it is then left running).
bool end_thread() {
  if (state().thread == nullptr) return true;
  PostThreadMessageW(state().thread_id, WM_QUIT, 0, 0);
  if (!thread_ended_in_time(state().thread)) return false;
  close_handle(state().thread);
  state().thread_id = 0;
  Set_Magnify(0);
  return true;
}

void release_highlights() {
  for (HighlightObject& object : state().highlights) {
    release_display_objects(object);
    if (object.region != nullptr) DeleteObject(object.region);
    object = HighlightObject{};
  }
  if (state().exclusion != nullptr) DeleteObject(state().exclusion);
  state().exclusion = nullptr;
}

bool magnified_view_on() { return (state().flags & MAG_FLAG_DEVICE_SWITCH) != 0; }

// Step 4 of an update: every object takes its style; true when a highlight may newly show.
bool take_styles() {
  const OutputSettings* profile = magnifier_profile();
  bool any = false;
  for (int index = 0; index < HIGHLIGHT_COUNT; ++index) {
    HIGHLIGHT_STYLE style = profile != nullptr && index < PROFILE_HIGHLIGHT_STYLES
                                ? profile_highlight_style(*profile, index)
                                : state().reserve_style;
    // The magnified view is placed around the highlights: while it is on, the focus highlight is
    // on too, so that the view follows the focus whatever the profile's own switch says.
    if (index == HIGHLIGHT_FOCUS && magnified_view_on()) style.on = 1;
    bool may_show = highlight_may_show(index);
    take_highlight_style(state().highlights[index], style, may_show);
    any = any || (style.on != 0 && may_show);
  }
  bool newly = any && !state().highlights_may_show;
  state().highlights_may_show = any;
  return newly;
}

void apply_view_parameters(MagnifierView& view, bool show) {
  const OutputSettings* profile = magnifier_profile();
  if (profile != nullptr) {
    view.border_size = profile->border_size;
    view.border_colour = profile->border_colour;
  }
  if (show) view.shown = true;
}

// Step 5: the one view object over the usable area; true when it was made now.
bool lay_out_view() {
  bool made = false;
  if (state().views == nullptr) {
    new MagnifierView(&state().views);
    made = true;
  }
  MagnifierView& view = *static_cast<MagnifierView*>(state().views);
  view.source_origin = POINT{0, 0};
  view.scale[0] = view.scale[1] = 1;
  view.target = RECT{0, 0, state().usable.cx, state().usable.cy};
  view.usable = state().usable;
  view.mode = VIEW_MODE | VIEW_MODE_FLAG;
  bool smaller = state().usable.cx < state().screen.cx || state().usable.cy < state().screen.cy;
  view.size_kind = smaller ? VIEW_SMALLER_THAN_SCREEN : 0;
  delete state().second_view;
  state().second_view = nullptr;
  return made;
}

void apply_all_views() {
  for (OsmList* node = state().views; node != nullptr; node = node->next)
    apply_view_parameters(*static_cast<MagnifierView*>(node), false);
}

// Step 3: a change of bit 26 switches the display; true when the switch ended the update.
bool device_switch_ends_update(std::optional<MagnifierLock>& lock) {
  DWORD before = state().flags;
  state().flags = global_mag_flags() & MAGNIFIER_FLAG_MASK;
  if (((before ^ state().flags) & MAG_FLAG_DEVICE_SWITCH) == 0) return false;
  bool switch_on = (state().flags & MAG_FLAG_DEVICE_SWITCH) != 0;
  lock.reset();
  LONG result = switch_display_device(switch_on ? 0 : 1);
  lock.emplace();
  if (result != 0) return false;
  state().display_switched = switch_on;
  return true;
}

}  // namespace

MagnifierLock::MagnifierLock() : held_(magnifier_state.semaphore) {
  if (held_ != nullptr) WaitForSingleObject(held_, INFINITE);
}

MagnifierLock::~MagnifierLock() {
  if (held_ != nullptr) ReleaseSemaphore(held_, 1, nullptr);
}

void set_magnifier_neighbours(const MAGNIFIER_NEIGHBOURS* replaced) {
  neighbours = replaced != nullptr ? replaced : &real_neighbours;
}

const OutputSettings* magnifier_profile() {
  return reader_settings != nullptr ? current_output_settings(reader_settings) : nullptr;
}

DWORD global_mag_flags() { return reader_settings != nullptr ? reader_settings->global.mag_flags : 0; }

int magnifier_start() {
  if (!neighbours->video_intercepted()) return failed_start(MAGNIFIER_NO_INTERCEPTOR);
  MAGNIFIER_STATE& s = state();
  s.flags = 0;
  s.reader_thread_id = GetCurrentThreadId();
  s.semaphore = CreateSemaphoreW(nullptr, 1, 1, nullptr);
  s.processed_event = CreateEventW(nullptr, FALSE, TRUE, u"CCTV_message_processed");
  delete_views();
  forget_tracking();
  if (s.display != nullptr) DeleteDC(s.display);
  s.display = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  if (s.display == nullptr) return failed_start(MAGNIFIER_NO_DISPLAY_CONTEXT);
  if (int refused = shake_hands(s.display)) return failed_start(refused);
  set_highlight_display(s.display);
  read_screen_size();
  s.flags = global_mag_flags() & MAGNIFIER_FLAG_MASK;
  for (HighlightObject& object : s.highlights) release_display_objects(object);
  s.thread = neighbours->create_thread(magnifier_thread, &s.thread_id);
  if (s.thread == nullptr) return failed_start(MAGNIFIER_NO_THREAD);
  SetThreadPriority(s.thread, THREAD_PRIORITY_HIGHEST);
  Set_Magnify(s.thread_id);
  magnifier_set_active();
  if (global_mag_flags() & MAG_FLAG_DEVICE_SWITCH) {
    bool switched = switch_display_device(0) == DISP_CHANGE_SUCCESSFUL;
    MagnifierLock lock;
    s.display_switched = switched;
  }
  {
    MagnifierLock lock;
    for (HighlightObject& object : s.highlights) make_display_objects(object);
  }
  magnifier_update(MAGNIFIER_LAYOUT_BITS);
  return 0;
}

int magnifier_stop() {
  MAGNIFIER_STATE& s = state();
  {
    MagnifierLock lock;
    s.active = false;
  }
  if (!end_thread()) {
    // The thread did not end: what it uses (the semaphore, the event, the highlight objects)
    // stays, so that nothing is used after it is released.
    return 0;
  }
  release_highlights();
  set_highlight_display(nullptr);
  delete_views();
  if (s.display_switched) switch_display_device(1);
  s.display_switched = false;
  if (s.display != nullptr) DeleteDC(s.display);
  s.display = nullptr;
  close_handle(s.semaphore);
  close_handle(s.processed_event);
  s.highlights_may_show = false;
  return 0;
}

void magnifier_set_active() {
  MagnifierLock lock;
  state().active = true;
}

void magnifier_update(DWORD bits) {
  std::optional<MagnifierLock> lock(std::in_place);
  MAGNIFIER_STATE& s = state();
  s.request_level = MAGNIFIER_REQUEST_NONE;
  s.request_bits = 0;
  if (!s.active) return;
  if (GetCurrentThreadId() == s.reader_thread_id) note_situation_modes(current_situation);
  read_screen_size();
  bool focus_on_before = s.highlights[HIGHLIGHT_FOCUS].style.on != 0;
  if (device_switch_ends_update(lock)) {
    // The display is switched; the focus highlight goes on or off with the view, and on the
    // reader's thread it is placed on the current focus at once, so the view moves there now.
    if (take_styles()) apply_all_views();
    bool focus_on = s.highlights[HIGHLIGHT_FOCUS].style.on != 0;
    if (focus_on != focus_on_before && GetCurrentThreadId() == s.reader_thread_id && current_situation != nullptr)
      compute_focus_highlights(current_situation);
    return;
  }
  if (take_styles()) {
    apply_all_views();
    bits |= 0x3;
  }
  bool new_layout = (bits & MAGNIFIER_LAYOUT_BITS) != 0 && lay_out_view();
  const OutputSettings* profile = magnifier_profile();
  bool highlights_on = profile != nullptr && profile->hl_on != 0;
  if ((highlights_on != s.last_highlights_on || new_layout) && s.views != nullptr)
    apply_view_parameters(*static_cast<MagnifierView*>(s.views), true);
  else
    apply_all_views();
  s.last_highlights_on = highlights_on;
  if (s.highlights[HIGHLIGHT_POINTER].style.on) update_pointer_highlight(true);
}

void request_magnifier_update(DWORD bits) {
  MagnifierLock lock;
  if (state().request_level == MAGNIFIER_REQUEST_NONE) state().request_level = MAGNIFIER_REQUESTED;
  state().request_bits |= bits;
}

void take_magnifier_update_request(DWORD* level, DWORD* bits) {
  MagnifierLock lock;
  *level = state().request_level;
  *bits = state().request_bits;
  state().request_level = MAGNIFIER_REQUEST_NONE;
  state().request_bits = 0;
}

void restore_magnifier_update_request(DWORD level, DWORD bits) {
  MagnifierLock lock;
  state().request_level = level;
  state().request_bits = bits;
}

void flush_magnifier_update(int force) {
  DWORD level = 0;
  DWORD bits = 0;
  {
    MagnifierLock lock;
    level = state().request_level;
    bits = state().request_bits;
  }
  if (level == MAGNIFIER_REQUEST_NONE) return;
  if (level == MAGNIFIER_REQUESTED && !force) return;
  magnifier_update(bits);
}

void magnifier_forget_caret() {
  MagnifierLock lock;
  state().follow_pointer = false;
}

void magnifier_hold(DWORD ms) {
  MagnifierLock lock;
  state().hold_ms = ms;
  state().hold_state = HOLD_ACTIVE;
  state().hold_start = GetTickCount();
}

namespace {

// Posts to the thread while the magnifier is active; 0 otherwise.
BOOL post_to_thread(UINT message) {
  DWORD thread_id = 0;
  {
    MagnifierLock lock;
    if (state().active) thread_id = state().thread_id;
  }
  return thread_id != 0 ? PostThreadMessageW(thread_id, message, 0, 0) : FALSE;
}

}  // namespace

BOOL magnifier_pause_tracking() {
  BOOL posted = post_to_thread(MAGNIFIER_PAUSE_TRACKING);
  MagnifierLock lock;
  state().reset = true;
  return posted;
}

void magnifier_resume_tracking() {
  post_to_thread(MAGNIFIER_RESUME_TRACKING);
  {
    MagnifierLock lock;
    state().hold_state = HOLD_NONE;
  }
  magnifier_hold(MAGNIFIER_RESUME_HOLD_MS);
  MagnifierLock lock;
  state().reset = true;
}

LINKS_TABLE magnifier_neighbours_table() {
  // The real calls from the start; tests replace them.
  static constexpr MAGNIFIER_NEIGHBOURS real_from_the_start = {};
  static constexpr LINK_ENTRY entries[] = {LINK_ENTRY_OF(MAGNIFIER_NEIGHBOURS, video_intercepted),
                                           LINK_ENTRY_OF(MAGNIFIER_NEIGHBOURS, create_thread)};
  return links_table("MAGNIFIER_NEIGHBOURS", *neighbours, real_from_the_start, entries);
}
