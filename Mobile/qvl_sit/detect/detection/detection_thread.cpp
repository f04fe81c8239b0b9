#include "detection_thread.h"
#include "links_tables.h"

#include <agent_messages.h>

#include "agent_client.h"
#include "applications.h"
#include "control_messages.h"
#include <guarded_section.h>

#include <atomic>
#include <new>
#include <stdio.h>
#include <string>
#include <string_view>

#include "class_pools.h"
#include "container.h"
#include "damaged_region.h"
#include "detection_stages.h"
#include "detection_lock.h"
#include "window_tree.h"
#include "model_link.h"
#include "model_pools.h"
#include "model_root.h"
#include "osm_handler.h"
#include "qvl_mem.h"
#include "reader_contract.h"
#include "shape_detector.h"
#include "unchanged_paints.h"
#include "situation.h"
#include "work_keys.h"
#include "structure_stream.h"

CYCLE_STATE cycle = {};

extern "C" {
HWND ReceiveWnd = nullptr;
Situation* transfer_sit = nullptr;
HWND GetReaderWnd(void) { return ReaderWnd; }
}

namespace {

DETECTION_THREAD_LINKS links = {};
DWORD thread_id = 0;
bool no_fetch_buffer = false;   // the last pump found no model to pump (client mode)
HANDLE thread_handle = nullptr;  // this thread's own handle, for its priority
bool stop_requested = false;     // a sent WM_ENDSESSION: the loop ends after the message
bool screen_marked = false;      // mark_screen_changed ran since the last detection
// A key's detection handed over a new situation, and no other detection did since: the tick
// it ran at.
bool key_answered = false;
DWORD key_answered_tick = 0;

bool stopping() { return links.library_stopping != nullptr && links.library_stopping() != 0; }

std::atomic_ref<Situation*> transfer_slot() { return std::atomic_ref<Situation*>(transfer_sit); }

bool has_keys(const WORKKEYINFO& change) { return change.count != 0 || change.character_count != 0; }

void stop_debounce_timer() {
  if (cycle.debounce_timer_on != 0 && ReceiveWnd != nullptr) KillTimer(ReceiveWnd, DEBOUNCE_TIMER);
  cycle.debounce_timer_on = 0;
}

void start_redetect_timer(DWORD ms) {
  if (ReceiveWnd != nullptr) SetTimer(ReceiveWnd, REDETECT_TIMER, ms, nullptr);
  cycle.redetect_timer_on = 1;
}

void ask_redetection(DWORD ms) {
  cycle.redetect = 1;
  winhook_set_change(1);
  if (OSM_NT_running) start_redetect_timer(ms);
}

bool display_changed() { return display != nullptr && (display->change_bits & 2) != 0; }

bool screen_changed() { return display != nullptr ? display_changed() : OSM_NT_running == FALSE; }

// The marks of bit value 4 that show whether drawing arrived after a key.
constexpr DWORD AFTER_KEY_MARK = 4;

void clear_after_key_marks() {
  if (display == nullptr) return;
  display->objects.change_bits &= ~AFTER_KEY_MARK;
  display->overlay.change_bits &= ~AFTER_KEY_MARK;
  display->characters.change_bits &= ~AFTER_KEY_MARK;
}

bool after_key_marked() {
  return display != nullptr && ((display->objects.change_bits | display->overlay.change_bits |
                                 display->characters.change_bits) & AFTER_KEY_MARK) != 0;
}

void set_priority(int priority) {
  if (thread_handle != nullptr) SetThreadPriority(thread_handle, priority);
}

osmshare* share() { return osm_struct; }
DWORD records_pending() { return share() != nullptr ? share()->records_pending : 0; }
DWORD keys_in_flight() { return share() != nullptr ? osmshare_keys_in_flight(share()) : 0; }
void lower_keys_in_flight() {
  if (share() != nullptr) osmshare_lower_keys_in_flight(share());
}
void set_keys_in_flight(uint16_t value) {
  if (share() != nullptr) std::atomic_ref<uint16_t>(share()->keys_in_flight).store(value);
}
void set_poll_armed(uint16_t value) {
  if (share() != nullptr) share()->poll_armed = value;
}

// The change record of one key: a key with a code in its high half counts as coded when it has
// none of the bits 0x11 set, or has bit 0x20 set.
WORKKEYINFO change_record(DWORD time, KEYPRESS key) {
  DWORD code = key >> 16;
  bool coded = ((key & 0x11) == 0 || (key & 0x20) != 0) && code != 0;
  return WORKKEYINFO{time, 1, key, coded ? 1u : 0u, coded ? code : 0u};
}

void add_to_pending(const WORKKEYINFO& record) {
  cycle.pending_change.tick = record.tick;
  cycle.pending_change.keypress = record.keypress;
  ++cycle.pending_change.count;
  if (record.character_count != 0) {
    cycle.pending_change.character = record.character;
    ++cycle.pending_change.character_count;
  }
}

void confirm_pending() {
  cycle.confirmed_change = cycle.pending_change;
  cycle.pending_change = WORKKEYINFO{};
}

// A console under the newest detected situation's top window: the caret is about to show.
void await_console_caret() {
  Situation* newest = last_situation();
  if (newest == nullptr || (newest->flags & SITUATION_DETECTION) == 0) return;
  if (newest->top_window_area == nullptr || newest->console_area == nullptr) return;
  wait_for_visible_beam = 1;
  DWORD blink = GetCaretBlinkTime();
  cycle.beam_deadline = GetTickCount() + (blink > 300 ? blink : 300);
}

// The row of the reader's HOTKEY_COMMAND that the detection thread reads.
constexpr size_t COMMAND_KIND_WORD = 1;
constexpr size_t COMMAND_ID_WORD = 21;
constexpr DWORD ESCAPE_MODE_KIND = 11;

// Reads the row's kind and command id; false when the row cannot be read.
bool read_command_row(LPARAM row, DWORD* kind, DWORD* command_id) {
  const DWORD* words = reinterpret_cast<const DWORD*>(row);
  if (words == nullptr) return false;
  return host::guarded([&] {
    *kind = words[COMMAND_KIND_WORD];
    *command_id = words[COMMAND_ID_WORD];
  });
}

void handle_command_key(const MSG& message) {
  lower_keys_in_flight();
  if (message.wParam != 3) return;
  DWORD kind = 0, command_id = 0;
  if (!read_command_row(message.lParam, &kind, &command_id)) return;
  if (links.key_statistics != nullptr) links.key_statistics(command_id);
  if (kind == ESCAPE_MODE_KIND) key_in_escape_mode_pressed = 1;
}

void inject_key(const MSG& message) {
  INPUT inputs[2] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(message.wParam & 0xFF);
    input.ki.wScan = INJECTED_KEY_MARKER;
    input.ki.dwFlags = static_cast<DWORD>(message.lParam);
  }
  inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

void accept_pause(DWORD tick) {
  if (tick - GetTickCount() >= PAUSE_MS) {
    cycle.pause_tick = 0;
    return;
  }
  cycle.pause_tick = tick;
  Situation* waiting = transfer_slot().exchange(nullptr);
  if (waiting != nullptr) delete_situation(waiting);
}

void handle_timer(const MSG& message) {
  if (message.wParam == DEBOUNCE_TIMER) {
    stop_debounce_timer();
    cycle.pending_change.tick -= DEBOUNCE_MS;
  } else if (message.wParam == REDETECT_TIMER) {
    if (cycle.reader_change_pending != 0) mark_screen_changed(0);
  } else if (message.wParam == CARET_TIMER && cycle.caret_timer_on != 0) {
    KillTimer(ReceiveWnd, CARET_TIMER);
    cycle.caret_timer_on = 0;
    mark_screen_changed(0);
  }
}

constexpr std::u16string_view agent_prefix = AGENT_CLASS_PREFIX;

// The window's class name (at most 256 characters).
std::u16string_view class_name(HWND window, WCHAR (&name)[257]) {
  int length = GetClassNameW(window, name, 256);
  return std::u16string_view(name, length > 0 ? static_cast<size_t>(length) : 0);
}

bool class_begins_with_agent_prefix(HWND window) {
  WCHAR name[257] = {};
  return class_name(window, name).starts_with(agent_prefix);
}

// A genuine agent window: the agent class, suffixed with the window's own thread in hexadecimal,
// in the process named.
bool is_agent_window(HWND window, DWORD process_id) {
  WCHAR name[257] = {};
  if (window == nullptr) return false;
  std::u16string_view seen = class_name(window, name);
  DWORD owner_process = 0;
  DWORD owner_thread = GetWindowThreadProcessId(window, &owner_process);
  char suffix[9];
  snprintf(suffix, sizeof suffix, "%08X", static_cast<unsigned>(owner_thread));
  std::u16string expected(agent_prefix);
  for (char digit : std::string_view(suffix)) expected += static_cast<char16_t>(digit);
  return seen == expected && owner_process == process_id;
}

void register_agent(HWND window, DWORD process_id) {
  if (links.agent_up != nullptr && is_agent_window(window, process_id)) links.agent_up(window, process_id);
}

void walk_agent_windows() {
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr;
       window = GetWindow(window, GW_HWNDNEXT)) {
    if (!class_begins_with_agent_prefix(window)) continue;
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    register_agent(window, process_id);
  }
}

void hook_up(const MSG& message, bool walk) {
  mark_screen_changed(1);
  if (message.wParam == 0 && walk) walk_agent_windows();
  else register_agent(reinterpret_cast<HWND>(message.wParam), static_cast<DWORD>(message.lParam));
}

// A program's agent announces itself just after the program's first window, often while the
// drawing of that window is on its way to a detection: the agents waiting in the queue are
// registered first, so the detection reads their controls' states rather than none.
void register_waiting_agents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_HOOK_UP, WM_HOOK_UP, PM_REMOVE)) hook_up(message, true);
}

// A program just opened shows its window before its agent has come up (the agent looks for its
// program's window every 100 ms): read then, the states of its controls (a list's row count, a
// check box's state) would be missing from the program's first situation, the one whose
// announcement says them. The detection waits for the agent of the foreground window's process,
// a bounded time and once per process, so that a program whose agent never comes costs one wait.
constexpr DWORD AGENT_WAIT_MS = 2000;
constexpr DWORD AGENT_WAIT_STEP_MS = 10;
constexpr int AWAITED_PROCESSES = 8;
DWORD awaited_processes[AWAITED_PROCESSES] = {};
int next_awaited = 0;

bool awaited_before(DWORD process_id) {
  for (DWORD awaited : awaited_processes)
    if (awaited == process_id) return true;
  return false;
}

void forget_awaited_agents() {
  for (DWORD& awaited : awaited_processes) awaited = 0;
  next_awaited = 0;
}

void await_foreground_agent() {
  if (links.agent_awaited == nullptr) return;
  DWORD process_id = 0;
  HWND foreground = GetForegroundWindow();
  if (foreground == nullptr || GetWindowThreadProcessId(foreground, &process_id) == 0 || process_id == 0 ||
      awaited_before(process_id) || links.agent_awaited(process_id) == 0)
    return;
  awaited_processes[next_awaited] = process_id;
  next_awaited = (next_awaited + 1) % AWAITED_PROCESSES;
  for (DWORD waited = 0; waited < AGENT_WAIT_MS && !stopping(); waited += AGENT_WAIT_STEP_MS) {
    Sleep(AGENT_WAIT_STEP_MS);
    register_waiting_agents();
    if (links.agent_awaited(process_id) == 0) return;
  }
}

void hook_down(const MSG& message) {
  mark_screen_changed(2);
  if (links.agent_down != nullptr) links.agent_down(message.wParam);
}

// The pump's state between its steps.
struct Pump {
  MSG** in_hand;
  int yield = 1;
};

// Applies the records that arrived (up to the message in hand); confirms the keys once the
// screen reacted to them.
void apply_records(Pump& pump) {
  if (records_pending() == 0) return;
  handle_osm_messages(cycle.apply_flags, &cycle.watch_location, *pump.in_hand);
  if (has_keys(cycle.pending_change) && after_key_marked()) confirm_pending();
}

// Fetches the next records; true when the pump is done.
bool fetch(Pump& pump) {
  get_osm_messages(pump.yield, thread_handle);
  set_poll_armed(1);
  while (wait_for_visible_beam != 0) {
    if (static_cast<LONG>(GetTickCount() - cycle.beam_deadline) > 0) wait_for_visible_beam = 0;
    else Sleep(10);
  }
  if ((records_pending() == 0 && keys_in_flight() == 0) || reader_quit_flag != 0) return true;
  set_poll_armed(0);
  return false;
}

void stay_in_hand(Pump& pump) {
  if (records_pending() != 0 || keys_in_flight() != 0) apply_records(pump);
  else fetch(pump);
}

void consume(Pump& pump) { *pump.in_hand = nullptr; }

void handle_key_change(Pump& pump, const MSG& message) {
  clear_after_key_marks();
  WORKKEYINFO record = change_record(message.time, static_cast<KEYPRESS>(message.wParam));
  await_console_caret();
  if (Sit_workkeys.offer(&record) != 0) clear_pending();
  add_to_pending(record);
  stop_debounce_timer();
  lower_keys_in_flight();
  consume(pump);
}

// Handles the message in hand; it either is consumed or stays in hand.
void handle_in_hand(Pump& pump) {
  MSG& message = **pump.in_hand;
  bool reached = osm_message_reached(static_cast<uint16_t>(message.lParam & 0xFFFF)) != 0;
  if (message.message == WM_TIMER) {
    handle_timer(message);
    return consume(pump);
  }
  if (reader_quit_flag != 0) return consume(pump);
  switch (message.message) {
    case WM_OSM_CHANGE:
      if (reached) return handle_key_change(pump, message);
      if (keys_in_flight() == 0) Sleep(0);
      return stay_in_hand(pump);
    case WM_OSM_RESET:
      cycle.pending_change = WORKKEYINFO{};
      lower_keys_in_flight();
      return consume(pump);
    case WM_OSM_DISPLAY:
      if (!reached) return apply_records(pump);
      mark_screen_changed(0);
      lower_keys_in_flight();
      return consume(pump);
    case WM_OSM_READER_CHANGE:
      if (!reached) return apply_records(pump);
      cycle.apply_flags |= static_cast<DWORD>(message.wParam);
      pump.yield = 0;
      mark_screen_changed(0);
      cycle.reader_change_pending = 1;
      lower_keys_in_flight();
      return consume(pump);
    case WM_OSM_STREAM:
      if (message.wParam == STREAM_REQUEST) {
        cycle.stream_mode = STREAM_REQUEST;
        MessageBeep(0);
      }
      return consume(pump);
    case WM_OSM_KEY:
      handle_command_key(message);
      return consume(pump);
    case WM_OSM_REDETECT:
      cycle.redetect = 1;
      winhook_set_change(1);
      if (OSM_NT_running) start_redetect_timer(REDETECT_MS);
      return consume(pump);
    case WM_OSM_PAUSE:
      accept_pause(static_cast<DWORD>(message.wParam));
      return consume(pump);
    case WM_OSM_KEY_INJECT: {
      MSG injected = message;
      consume(pump);
      inject_key(injected);
      return apply_records(pump);
    }
    default:
      return consume(pump);
  }
}

// Takes the next notice of the thread's queue into hand; true when the pump must return.
bool take_queued_notice(Pump& pump, MSG* taken) {
  if (keys_in_flight() > 32768) {
    set_keys_in_flight(0);
    return false;
  }
  if (!PeekMessageW(taken, nullptr, 0, 0, PM_REMOVE)) {
    set_priority(YIELD_PRIORITY);
    Sleep(0);
    set_priority(PUMP_PRIORITY);
    MSG waiting;
    if (!PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE)) set_keys_in_flight(0);
    return false;
  }
  if (taken->message == WM_QUIT) {
    if (taken->hwnd != nullptr) PostMessageW(taken->hwnd, WM_QUIT, taken->wParam, taken->lParam);
    else PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, taken->wParam, taken->lParam);
    set_poll_armed(1);
    return true;
  }
  if (taken->hwnd == nullptr && taken->message == WM_HOOK_DOWN) {
    hook_down(*taken);
    return false;
  }
  if (taken->hwnd == nullptr && taken->message == WM_HOOK_UP) {
    hook_up(*taken, false);
    return false;
  }
  *pump.in_hand = taken;
  return false;
}

// 1 when the message is one of those that run the cycle after a Sleep(0).
bool is_key_notice(UINT number) {
  return number == WM_OSM_CHANGE || number == WM_OSM_KEY || number == WM_OSM_RESET;
}

// 1 when the message runs an update cycle.
bool runs_cycle(UINT number) {
  switch (number) {
    case WM_OSM_RECORDS: case WM_OSM_DISPLAY: case 1180: case WM_TIMER: case WM_OSM_STREAM:
    case 1184: case WM_OSM_PAUSE: case WM_OSM_READER_CHANGE: case 1189: case 1211:
    case WM_OSM_KEY_INJECT:
      return true;
    default:
      return false;
  }
}

// 1 when a sent message runs an update cycle.
bool sent_runs_cycle(UINT number) {
  return number == WM_TIMER || number == WM_OSM_RECORDS || number == WM_OSM_DISPLAY || number == 1180 ||
         (number >= WM_OSM_PAUSE && number <= 1189);
}

LRESULT CALLBACK detection_window_proc(HWND window, UINT number, WPARAM wparam, LPARAM lparam) {
  switch (number) {
    case WM_QUERYENDSESSION:
      return 1;
    case WM_QUIT:
      PostQuitMessage(0);
      return 0;
    case WM_SYSCOLORCHANGE:
      if (links.system_colours_changed != nullptr) links.system_colours_changed();
      break;
    case WM_OSM_START_REDETECT_TIMER:
      start_redetect_timer(static_cast<DWORD>(wparam));
      return 0;
    case WM_ENDSESSION:
      // Ends the loop after this message, so that the thread leaves its locks on the way out.
      stop_requested = true;
      PostQuitMessage(0);
      return 0;
    default:
      if (sent_runs_cycle(number) || number == WM_OSM_CHANGE || number == WM_OSM_RESET) {
        if (number == WM_OSM_CHANGE || number == WM_OSM_RESET) Sleep(0);
        situation_update(window, number, wparam, lparam, GetTickCount(), POINT{});
        return 0;
      }
      break;
  }
  return DefWindowProcW(window, number, wparam, lparam);
}


void heap_upkeep() {
  osm_memory_heap_management();
  class_pool_management();
  newdel_memory_heap_management();
}

void check_caret() {
  detect_time = GetTickCount();
  if (display == nullptr) return;
  cycle.caret_period = static_cast<DWORD>(display->init_crsr_detect(nullptr));
  cycle.last_detect_tick = GetTickCount();
  if (display->carets != nullptr && cycle.caret_timer_on != 0) {
    KillTimer(ReceiveWnd, CARET_TIMER);
    cycle.caret_timer_on = 0;
  }
}

void detect(Situation** made, unsigned long* verdict) {
  register_waiting_agents();
  await_foreground_agent();
  cycle.changed = winhook_changed();
  winhook_get_sit(0);
  const WINHOOK_SIT* hook = static_cast<const WINHOOK_SIT*>(winhook_sit);
  DWORD hook_changed = hook != nullptr ? hook->changed : 0;
  if (display != nullptr && (display_changed() || hook_changed != 0)) cycle.changed = 1;
  bool refreshed = false;
  if (cycle.changed != 0 && (hook_changed & 3) != 0 && links.refresh_applications != nullptr) {
    links.refresh_applications();
    refreshed = true;
  }
  detect_lock();
  destroy_released_situations();
  detect_unlock();
  heap_upkeep();
  check_caret();
  detect_lock();
  if (reader_quit_flag == 0) {
    int force = has_keys(cycle.confirmed_change) || refreshed || cycle.reader_change_pending != 0;
    auto step = links.detection_step != nullptr ? links.detection_step : detect_situation;
    *verdict = step(force ? 1 : 0, made);
    if (*verdict == VERDICT_NEW) {
      key_answered = has_keys(cycle.confirmed_change);
      key_answered_tick = GetTickCount();
    }
  }
  detect_unlock();
  if (display != nullptr) display->change_bits = 0;
  screen_marked = false;
}

void after_detection(Situation* made, unsigned long verdict) {
  if (verdict == VERDICT_NONE) {
    ask_redetection(REDETECT_MS);
  } else if (verdict == VERDICT_NEW) {
    Sit_workkeys.get(&made->work_key, 0);
    if (hand_over_situation(made) == HAND_OVER_DONE) {
      if (cycle.reader_change_pending != 0) --cycle.reader_change_pending;
      cycle.confirmed_change = WORKKEYINFO{};
      cycle.detect_now = 0;
    } else {
      delete_situation(made);
    }
  } else if (verdict == VERDICT_SAME) {
    cycle.detect_now = 0;
  }
  if (OSM_NT_running) ClearDamagedRegions();
  else DeleteDamagedRegions();
  if (cycle.reader_change_pending != 0 && cycle.redetect_timer_on == 0) start_redetect_timer(REDETECT_MS);
}

void run_detection() {
  Situation* made = nullptr;
  unsigned long verdict = VERDICT_SAME;
  bool ran = reader_quit_flag == 0;
  detect(&made, &verdict);
  if (ran) after_detection(made, verdict);
}

// The foreground window and its focus are still those the newest situation was detected with,
// and its program's agent, if it has one, is listed with no other agent announcing itself:
// a detection would read no other windows or control states than the last one did.
bool nothing_else_to_detect() {
  detect_lock();
  const Situation* newest = last_situation();
  HWND foreground = newest != nullptr ? newest->hook.foreground : nullptr;
  HWND focus = newest != nullptr ? newest->hook.focus : nullptr;
  detect_unlock();
  GET_FOREGROUND_INFO info{};
  if (foreground == nullptr || GetForegroundWindow() != foreground || !GetForegroundInfo(&info) ||
      info.hwndFocus != focus)
    return false;
  MSG announced;
  if (PeekMessageW(&announced, nullptr, WM_HOOK_UP, WM_HOOK_UP, PM_NOREMOVE)) return false;
  DWORD process_id = 0;
  GetWindowThreadProcessId(foreground, &process_id);
  return links.agent_awaited == nullptr || links.agent_awaited(process_id) == 0;
}

// Paints that only drew what the model held leave no change to detect when they come in the
// wake of a key whose detection already handed over the screen's answer, within the settle
// time after it (a program repainting what the key's answer shows). Elsewhere such a repaint
// is what brings the detection to see what changed outside the model (a program's control
// states its agent reads, a window's whole text), and it is detected as before; so it is while
// a key waits, when the screen was marked changed by other means, or when the foreground, its
// focus or its agent changed.
void forget_unchanged_paints() {
  if (osm_paint_chain_unchanged() == 0) {
    osm_end_paint_chain(0);
    return;
  }
  bool in_key_wake = key_answered && GetTickCount() - key_answered_tick <= DEBOUNCE_MS;
  bool forget = in_key_wake && !screen_marked && !has_keys(cycle.confirmed_change) &&
                nothing_else_to_detect();
  osm_end_paint_chain(forget ? 1 : 0);
}

void debounce() {
  if (cycle.pause_tick != 0) {
    Sleep(100);
    if (GetTickCount() - cycle.pause_tick >= PAUSE_MS) cycle.pause_tick = 0;
    return;
  }
  if (screen_changed()) {
    stop_debounce_timer();
    cycle.detect_now = 1;
    return;
  }
  if (!has_keys(cycle.pending_change)) return;
  LONG elapsed = static_cast<LONG>(GetTickCount() - cycle.pending_change.tick);
  if (elapsed > static_cast<LONG>(DEBOUNCE_MS)) {
    confirm_pending();
    stop_debounce_timer();
    cycle.detect_now = 1;
  } else if (cycle.debounce_timer_on == 0) {
    LONG remaining = static_cast<LONG>(DEBOUNCE_MS) - elapsed;
    if (remaining < static_cast<LONG>(DEBOUNCE_MIN_MS) || remaining > static_cast<LONG>(DEBOUNCE_MS))
      remaining = DEBOUNCE_MIN_MS;
    SetTimer(ReceiveWnd, DEBOUNCE_TIMER, static_cast<UINT>(remaining), nullptr);
    cycle.debounce_timer_on = 1;
  }
}

void serve_stream_request() {
  if (cycle.stream_mode == 0) return;
  if (train_situation() != 0) {
    cycle.stream_mode = 0;
  } else if (cycle.redetect == 0) {
    ask_redetection(SNAPSHOT_RETRY_MS);
  }
}

bool reader_absent() { return reader_quit_flag != 0 || ReaderWnd == nullptr || reader_ready == 0; }

// Steps 6 to 17 of a cycle once the pump ran; false when the cycle must leave without the
// message check (the model is parked or the reader's mode keeps detection off).
bool analyse_screen() {
  if (reader_quit_flag != 0) return true;
  if (Amalgamate_containers() == 0) return true;
  forget_unchanged_paints();
  if (nt_osm_sleep) return false;
  if (current_hotkeys_mode == 7) {
    stop_debounce_timer();
    return false;
  }
  if (stopping()) return true;
  debounce();
  if (cycle.redetect != 0) {
    cycle.detect_now = 1;
    cycle.redetect = 0;
    if (OSM_NT_running) {
      KillTimer(ReceiveWnd, REDETECT_TIMER);
      cycle.redetect_timer_on = 0;
    }
  }
  if (reader_absent()) return true;
  if (display == nullptr && OSM_NT_running) return true;
  if (cycle.detect_now != 0) run_detection();
  serve_stream_request();
  return true;
}

}  // namespace

void set_detection_thread_links(const DETECTION_THREAD_LINKS* given) {
  links = given != nullptr ? *given : DETECTION_THREAD_LINKS{};
}

DETECTION_THREAD_LINKS detection_thread_links() { return links; }

int detection_stop_requested() { return stop_requested ? 1 : 0; }

DWORD detection_thread_id() { return thread_id; }

void mark_screen_changed(DWORD hook_bits) {
  screen_marked = true;
  if (display != nullptr) display->change_bits |= 2;
  winhook_set_change(hook_bits);
}

int pump_osm_messages(MSG** in_hand) {
  Pump pump{in_hand};
  set_priority(PUMP_PRIORITY);
  no_fetch_buffer = get_osm_messages(0, thread_handle) == 0;
  if (no_fetch_buffer) return 0;
  set_poll_armed(0);
  MSG taken;
  for (;;) {
    bool holding = *in_hand != nullptr;
    if (records_pending() == 0 && keys_in_flight() == 0 && !holding) {
      if (fetch(pump)) return 0;
    } else if (keys_in_flight() != 0 && !holding) {
      if (take_queued_notice(pump, &taken)) return 0;
    } else if (holding) {
      handle_in_hand(pump);
    } else {
      apply_records(pump);
    }
  }
}

void situation_update(HWND window, UINT number, WPARAM wparam, LPARAM lparam, DWORD time, POINT point) {
  if (cycle.busy != 0) return;
  MSG message = {window, number, wparam, lparam, time, point};
  MSG* in_hand = &message;
  DWORD pump_only = 0;
  if (number == WM_OSM_RECORDS) {
    pump_only = static_cast<DWORD>(wparam);
    in_hand = nullptr;
  }
  cycle.busy = 1;
  if (nt_osm_thread_lock != nullptr) WaitForSingleObject(nt_osm_thread_lock, INFINITE);
  for (;;) {
    pump_osm_messages(&in_hand);
    // Without a model to pump, the message cannot wait for its records.
    if (no_fetch_buffer) in_hand = nullptr;
    if (pump_only != 0 || stopping()) in_hand = nullptr;
    else if (!analyse_screen()) break;
    if (in_hand == nullptr) break;
    Sleep(0);
  }
  set_poll_armed(1);
  if (nt_osm_thread_lock != nullptr) ReleaseSemaphore(nt_osm_thread_lock, 1, nullptr);
  cycle.busy = 0;
}

int hand_over_situation(Situation* situation) {
  if (ReceiveWnd == nullptr) return HAND_OVER_NO_WINDOW;
  if (stopping()) return HAND_OVER_STOPPING;
  if (ReaderWnd == nullptr) return HAND_OVER_NO_READER;
  if (reader_ready == 0) return HAND_OVER_NOT_READY;
  if (situation == nullptr) return HAND_OVER_NO_SITUATION;
  Situation* untaken = transfer_slot().exchange(situation);
  if (untaken != nullptr) delete_situation(untaken);
  if (!PostMessageW(ReaderWnd, WM_READER_EVENT, RSIT_NEW_SITUATION, 0)) {
    // Take it back unless the reader has taken it, so that the slot never holds a freed one.
    Situation* expected = situation;
    transfer_slot().compare_exchange_strong(expected, nullptr);
    Sleep(1);
    return HAND_OVER_POST_FAILED;
  }
  return HAND_OVER_DONE;
}

int train_situation() {
  detect_lock();
  int made = 0;
  if (ReaderWnd != nullptr && reader_ready != 0 && reader_quit_flag == 0 && train_sit == nullptr) {
    Situation* snapshot = new Situation(SITUATION_SNAPSHOT);
    if (snapshot != nullptr) {
      train_sit = snapshot;
      HDC screen = GetDC(nullptr);
      snapshot->pixels_per_inch_x = GetDeviceCaps(screen, LOGPIXELSX);
      snapshot->pixels_per_inch_y = GetDeviceCaps(screen, LOGPIXELSY);
      ReleaseDC(nullptr, screen);
      if (winhook_sit != nullptr) snapshot->hook = *static_cast<const WINHOOK_SIT*>(winhook_sit);
      if (display != nullptr) {
        snapshot->display_copy = new_Container(display, nullptr);
        snapshot->display_container = snapshot->display_copy;
      }
      const DETECTION_STAGES& stages = detection_stages();
      if (stages.window_step != nullptr) stages.window_step(snapshot, nullptr);
      if (OSM_NT_running && links.shape_detect_snapshot != nullptr) links.shape_detect_snapshot(snapshot);
      if (snapshot->window_step_failed == 0 && links.stream_output != nullptr)
        links.stream_output(snapshot, cycle.stream_mode);
      cycle.stream_mode = 0;
      train_sit = nullptr;
      delete_situation(snapshot);
      MessageBeep(0);
      made = 1;
    }
  }
  detect_unlock();
  return made;
}

HWND create_detection_window() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = detection_window_proc;
  window_class.hInstance = instance;
  window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  window_class.lpszClassName = DETECTION_WINDOW_CLASS;
  if (RegisterClassW(&window_class) == 0) {
    ReceiveWnd = nullptr;
    return nullptr;
  }
  HWND window = CreateWindowExW(0, DETECTION_WINDOW_CLASS, u"", WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX,
                                0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) {
    DeleteDamagedRegions();
    UnregisterClassW(DETECTION_WINDOW_CLASS, instance);
    return nullptr;
  }
  ReceiveWnd = window;
  forget_awaited_agents();
  return window;
}

void destroy_detection_window() {
  stop_debounce_timer();
  Set_Osm(nullptr, 0);
  HWND window = ReceiveWnd;
  ReceiveWnd = nullptr;
  thread_id = 0;
  if (window != nullptr) DestroyWindow(window);
  DeleteDamagedRegions();
  UnregisterClassW(DETECTION_WINDOW_CLASS, GetModuleHandleW(nullptr));
}

bool route_detection_message(const MSG& message) {
  UINT number = message.message;
  if (number == WM_QUIT) return false;
  if (runs_cycle(number)) {
    situation_update(message.hwnd, number, message.wParam, message.lParam, message.time, message.pt);
  } else if (is_key_notice(number)) {
    Sleep(0);
    situation_update(message.hwnd, number, message.wParam, message.lParam, message.time, message.pt);
  } else if (number == WM_HOOK_UP) {
    hook_up(message, true);
  } else if (number == WM_HOOK_DOWN) {
    hook_down(message);
  }
  return true;
}

DWORD WINAPI detection_thread(void*) {
  thread_id = GetCurrentThreadId();
  set_detect_lock_thread(thread_id);
  set_process_lock_thread(thread_id);
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread_handle, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  stop_requested = false;
  if (create_detection_window() != nullptr) {
    MSG message;
    while (!stop_requested && GetMessageW(&message, nullptr, 0, 0) > 0) route_detection_message(message);
    destroy_detection_window();
  }
  set_detect_lock_thread(0);
  set_process_lock_thread(0);
  thread_id = 0;
  if (thread_handle != nullptr) CloseHandle(thread_handle);
  thread_handle = nullptr;
  return 0;
}

namespace {

void free_work_key(Situation* situation) {
  situation->work_key->Free();
  situation->work_key = nullptr;
}

void close_work_keys() { Sit_workkeys.close(); }

void clear_apply_flags() {
  cycle.apply_flags = 0;
  delete_loc_region(&cycle.watch_location);
  cycle.watch_location = location{};
}

}  // namespace

void fill_detection_thread_stages(DETECTION_STAGES* stages) {
  stages->detect_lock = detect_lock;
  stages->detect_unlock = detect_unlock;
  stages->free_work_key = free_work_key;
  stages->close_work_keys = close_work_keys;
  stages->clear_apply_flags = clear_apply_flags;
}

void forget_detection_thread_state() {
  Situation* waiting = std::atomic_ref<Situation*>(transfer_sit).exchange(nullptr);
  if (waiting != nullptr) delete_situation(waiting);
  cycle = CYCLE_STATE{};
  stop_requested = false;
}

LINKS_TABLE detection_thread_links_table() {
  // Every entry starts null: skipped (a test answers "no").
  static constexpr DETECTION_THREAD_LINKS none = {};
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(DETECTION_THREAD_LINKS, agent_up),
      LINK_ENTRY_OF(DETECTION_THREAD_LINKS, agent_down),
      LINK_ENTRY_OF(DETECTION_THREAD_LINKS, agent_awaited),
      LINK_ENTRY_OF(DETECTION_THREAD_LINKS, refresh_applications),
      LINK_ENTRY_OF(DETECTION_THREAD_LINKS, key_statistics),
      LINK_ENTRY_OF(DETECTION_THREAD_LINKS, stream_output),
      LINK_ENTRY_OF(DETECTION_THREAD_LINKS, library_stopping),
      LINK_ENTRY_OF(DETECTION_THREAD_LINKS, system_colours_changed),
      LINK_ENTRY_OF(DETECTION_THREAD_LINKS, shape_detect_snapshot),
      LINK_ENTRY_OF(DETECTION_THREAD_LINKS, detection_step)};
  return links_table("DETECTION_THREAD_LINKS", links, none, entries);
}
