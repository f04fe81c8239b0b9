// The magnifier thread: samples the pointer every 80 ms, takes pointer reports, the
// magnifier's hot keys from the message monitor, and the pause and resume of tracking.
#include "command_table.h"
#include "magnifier.h"
#include "reader_contract.h"
#include "reader_links.h"
#include "settings_records.h"

namespace {

constexpr LPARAM NO_REPORT = -1;

MAGNIFIER_STATE& state() { return magnifier_state; }

// What one batch of messages asked for.
struct Batch {
  bool quit = false;
  bool tick = false;
  bool report = false;
  LPARAM report_position = 0;
};

void start_timer() {
  MagnifierLock lock;
  if (state().pointer_timer == 0)
    state().pointer_timer = SetTimer(nullptr, 0, MAGNIFIER_POINTER_PERIOD_MS, nullptr);
}

// Stops the timer when it runs; the pointer then counts as not moving.
void stop_timer() {
  MagnifierLock lock;
  if (state().pointer_timer == 0) return;
  KillTimer(nullptr, state().pointer_timer);
  state().pointer_timer = 0;
  update_pointer_highlight(false);
  state().pointer_moving = false;
}

void take_report(const MSG& message, Batch& batch) {
  MagnifierLock lock;
  MAGNIFIER_STATE& s = state();
  LONG report = static_cast<LONG>(message.wParam);
  bool hold_over = s.hold_state == HOLD_NONE || GetTickCount() - s.hold_start >= s.hold_ms;
  if (report < 0) {
    s.hold_state = HOLD_NONE;
    s.follow_pointer = false;
  } else if (hold_over) {
    s.hold_state = HOLD_NONE;
    s.follow_pointer = true;
  }
  batch.report = true;
  batch.report_position = message.lParam;
}

void take_reader_event(const MSG& message) {
  if (message.wParam == RSIT_SPECIAL_COMMAND) {
    run_highlight_key(static_cast<DWORD>(message.lParam), true);
    return;
  }
  bool pressed = message.wParam == RSIT_KEY_ACTION;
  if (!pressed && message.wParam != RSIT_KEY_RELEASE_ACTION) return;
  const auto* row = reinterpret_cast<const HOTKEY_COMMAND*>(message.lParam);
  if (row == nullptr) return;
  reader_command_links.count_command_use(row->command_id);
  if (row->kind == COMMAND_KIND_MAGNIFIER) run_highlight_key(row->command, pressed);
}

void take_message(const MSG& message, Batch& batch) {
  switch (message.message) {
    case WM_QUIT: batch.quit = true; break;
    case WM_TIMER: batch.tick = true; break;
    case MAGNIFIER_POINTER_REPORT: take_report(message, batch); break;
    case WM_READER_EVENT: take_reader_event(message); break;
    case MAGNIFIER_PAUSE_TRACKING: stop_timer(); break;
    case MAGNIFIER_RESUME_TRACKING: start_timer(); break;
    default: break;
  }
}

void pointer_moved_to(POINT at) {
  MAGNIFIER_STATE& s = state();
  s.pointer = at;
  s.pointer_moving = true;
  update_pointer_highlight(true);
  s.still_tick = false;
}

// After the batch: a report's new position, or the tick's sample of the pointer.
void follow_pointer(const Batch& batch) {
  if (!batch.report && !batch.tick) return;
  MagnifierLock lock;
  MAGNIFIER_STATE& s = state();
  if (batch.report) {
    POINT at{static_cast<short>(LOWORD(batch.report_position)), static_cast<short>(HIWORD(batch.report_position))};
    if (at.x != s.pointer.x || at.y != s.pointer.y) pointer_moved_to(at);
    return;
  }
  POINT at{};
  GetCursorPos(&at);
  if (at.x != s.pointer.x || at.y != s.pointer.y) {
    pointer_moved_to(at);
  } else if (s.still_tick) {
    s.pointer_moving = false;
    update_pointer_highlight(false);
  } else {
    s.still_tick = true;
  }
}

// The highlight key's new shown state; false when the key changes nothing.
bool apply_highlight_key(bool pressed) {
  MAGNIFIER_STATE& s = state();
  bool toggles = (global_mag_flags() & MAG_FLAG_KEY_TOGGLES) != 0;
  if (pressed) s.key_shown = toggles ? !s.key_shown : true;
  else if (!toggles) s.key_shown = false;
  return pressed || !toggles;
}

void show_by_key(int index) {
  HighlightObject& object = state().highlights[index];
  if (object.style.show == SHOW_BY_KEY) show_highlight(object, state().key_shown);
}

}  // namespace

void run_highlight_key(DWORD command, bool pressed) {
  if (command == MAGNIFIER_HIGHLIGHT_KEY) {
    MagnifierLock lock;
    const OutputSettings* profile = magnifier_profile();
    if (profile != nullptr && profile->hl_on != 0) {
      bool line_and_focus = apply_highlight_key(pressed);
      show_by_key(HIGHLIGHT_BEAM);
      if (line_and_focus) {
        show_by_key(HIGHLIGHT_LINE);
        show_by_key(HIGHLIGHT_FOCUS);
      }
    }
  }
  magnifier_update(0);
}

DWORD WINAPI magnifier_thread(LPVOID) {
  start_timer();
  for (bool running = true; running;) {
    MSG message;
    Batch batch;
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) batch.quit = true;
    else take_message(message, batch);
    while (!batch.quit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) take_message(message, batch);
    if (batch.report) batch.tick = false;
    follow_pointer(batch);
    running = !batch.quit;
  }
  stop_timer();
  return 0;
}
