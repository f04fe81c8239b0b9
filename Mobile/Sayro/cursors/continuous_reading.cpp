// Continuous reading: starting it on the reading cursor, following it from operation 90 and
// timer 10, and ending it by a key, by another command or without one (the window changed,
// speech went idle, the end of the text was heard). The cursor classes do the reading itself
// (begin, reposition, leave).
#include <cstring>

#include "area.h"
#include "links_tables.h"
#include "continuous_reading.h"
#include "focus_info.h"
#include "focus_stage_links.h"
#include "action_executor.h"
#include "operations_engine.h"
#include "options.h"
#include "reader_dispatch.h"
#include "reader_windows.h"
#include "reader_levels.h"
#include "reader_links.h"
#include "reader_situation.h"
#include "reader_settings.h"
#include "reading_cursor.h"
#include "render.h"
#include "settings_schema.h"
#include "speech_server_link.h"
#include "text_runs.h"
#include "utterance.h"

CONTINUOUS_READING continuous_reading = {};

namespace {

constexpr DWORD IGNORED_CODE_A = 844;
constexpr DWORD IGNORED_CODE_B = 845;
constexpr DWORD READER_MODE_READING = 0x4;
constexpr DWORD READER_MODE_CLEARED_WITH_READING = 0xF4000;
constexpr DWORD HOTKEY_MODE_READING = 2;
constexpr DWORD SAVED_MODE_BIT_4 = 0x10;
constexpr DWORD FOCUS_KIND_TEXT = 1;
constexpr DWORD FOLLOW_LEAVE_READING_CURSOR = 16;  // the follow code that lets the cursor go
constexpr DWORD FOLLOW_TAKE_READING_CURSOR = 1;    // the follow code that takes the cursor

CONTINUOUS_READING_LINKS installed = {};

CONTINUOUS_READING& reading() { return continuous_reading; }

OutputSettings* output() {
  return reader_settings != nullptr ? current_output_settings(reader_settings) : nullptr;
}

void set_speech(bool on) {
  speech_link.speech_on = on;
  if (OutputSettings* o = output()) o->voice_on = on ? 1 : 0;
  speech_link.idle = !on;
}

void resume_magnifier_tracking() {
  if (installed.magnifier_resume_tracking != nullptr) installed.magnifier_resume_tracking();
}

// Speech that the reading switched on goes off again.
void switch_speech_back() {
  if (reading().speech_switched_on == 0) return;
  set_speech(false);
  reading().speech_switched_on = 0;
}

void kill_reading_timer() {
  if (reading().timer_id == 0) return;
  if (installed.kill_timer != nullptr) installed.kill_timer(reading().timer_id);
  reading().timer_id = 0;
}

void clear_reader_mode_bit() {
  if (reader_command_links.set_reader_mode_bits != nullptr)
    reader_command_links.set_reader_mode_bits(0, READER_MODE_READING);
}

// The end of the text was queued and the synthesiser has said everything, the end prompt
// last: the reading ends as when speech goes idle, so that the next key acts.
bool end_heard() { return reading().finished != 0 && !is_speaking(); }

void redo_stages(ReaderSituation* rs) {
  if (rs != nullptr) rs->update_focus();
}

void install_again(ReaderSituation*) {
  install_situation(nullptr);
  redo_stages(current_situation);
}

bool is_window_level(const Area* area) { return (area_data[area->type].level_bits & 0x1F) != 0; }

// The scope of a reading of a standard focus: up from the focus area to the first area that
// scrolls or holds the reading; sets the scroll method and the check-ends flag.
Area* find_reading_scope(Area* from) {
  CONTINUOUS_READING& s = reading();
  for (Area* a = from; a != nullptr; a = a->parent_area()) {
    s.check_ends = 1;
    switch (a->type) {
      case LISTVIEW: case LISTBOX: case TREE: case CONSOLE:
        s.scroll_method = 1;
        s.check_ends = 0;
        return a;
      case WORKSPACE:
        s.scroll_method = 1;
        return a;
      case CONTROL: case EDIT: {
        BYTE scroll = a->states[static_cast<int>(AREA_STATE::scroll)];
        s.scroll_method = scroll == 2 ? 2 : scroll == 1 ? 3 : 1;
        return a;
      }
      default:
        break;
    }
    Area* parent = a->parent_area();
    if (a->type == ITEM && parent != nullptr && parent->type != MENU &&
        parent->type != MENU_EMBEDDED) {
      s.scroll_method = 1;
      s.check_ends = 0;
      return parent;
    }
    if ((a->flags & AREA_FLAG_SCROLL_POSITION) != 0) {
      s.scroll_method = 1;
      return a;
    }
    if (is_window_level(a)) {
      s.scroll_method = 0;
      return a;
    }
  }
  return nullptr;
}

// The cursor the reading runs on, made for the scope (a standard focus) or for the control
// reader's own area; null when none could be made.
VirtualFocus* make_reading_cursor(ReaderSituation* rs) {
  CONTINUOUS_READING& s = reading();
  Focus* focus = rs->current_info.focus;
  VirtualFocus* current = rs->current_cursor;
  if (focus != nullptr && focus->CompareType() >= READER_FOCUS_TYPES) {
    s.control_reading = 1;
    VirtualFocus* reader = focus->get_virtualfocus();
    if (reader == nullptr) return nullptr;
    return reader->copy_for_situation(reader->area, &rs->reading_cursors, rs, rs, 0);
  }
  s.control_reading = 0;
  s.started_at_caret = s.saved_focus_kind == FOCUS_KIND_TEXT && s.saved_reading_mode != 1;
  Area* scope = find_reading_scope(rs->current_info.focus_area);
  if (scope == nullptr || current == nullptr) return nullptr;
  if (scope->type == PANE) s.check_ends = 0;
  if (s.scroll_method != 0 && (scope->flags & AREA_FLAG_SCROLLED) == 0) {
    scope->flags |= AREA_FLAG_SCROLL_POSITION;
    scope->extra_pos(0, 0);
  }
  return current->copy_for_situation(scope, &rs->reading_cursors, rs, rs, 0);
}

void start_reading(ReaderSituation* rs) {
  CONTINUOUS_READING& s = reading();
  if (s.active != 0) return;
  s.speech_switched_on = 0;
  if (synth_capability_flags() == 0) return;
  if (rs->current_info.window_area != nullptr && rs->current_info.window_area->type == ALTTAB) return;
  if (!speech_link.speech_on) {
    set_speech(true);
    s.speech_switched_on = 1;
  } else if (speech_link.idle) {
    return;
  }
  s.saved_reading_mode = rs->reading_mode;
  s.saved_mode_flags = rs->mode_flags;
  s.saved_focus_kind = rs->current_info.focus_kind;
  if (rs->reading_mode != 1) {
    install_again(rs);
    rs = current_situation;
    if (rs == nullptr) return;
    if (installed.refind_reading_cursor != nullptr) installed.refind_reading_cursor(1);
  }
  if (reader_command_links.set_reader_mode_bits != nullptr)
    reader_command_links.set_reader_mode_bits(READER_MODE_READING, READER_MODE_CLEARED_WITH_READING);
  if (reader_command_links.hotkey_mode == nullptr ||
      reader_command_links.hotkey_mode() != HOTKEY_MODE_READING) {
    clear_reader_mode_bit();
    switch_speech_back();
    return;
  }
  if (rs->current_info.window_area != nullptr) s.window = rs->current_info.window_area->window;
  rs->mode_flags |= MODE_DOCUMENT_READ;
  redo_stages(rs);
  VirtualFocus* cursor = make_reading_cursor(rs);
  if (cursor == nullptr) {
    rs->mode_flags &= ~MODE_DOCUMENT_READ;
    clear_reader_mode_bit();
    switch_speech_back();
    return;
  }
  rs->continuous_cursor = cursor;
  rs->current_cursor = cursor;
  cursor->begin();
  s.active = 1;
  s.leaving = 0;
  s.finished = 0;
  if (installed.magnifier_pause_tracking != nullptr) installed.magnifier_pause_tracking();
  s.start_index = start_of_word(rs->current_info.text_runs, s.start_index);
  rs->carried_word = 0;
  rs->attribute_word = 0;
  s.text_mode = 3;
  stop_speech();
  if (installed.run_operation_and_speak != nullptr) installed.run_operation_and_speak(OPERATION_SPEAK_FOCUS);
  continuous_reading_timer();
}

// A control reading left: the cursor that carried the reading becomes current again. A reader
// whose place is its own and not the control's (a web page's) is then the reading cursor taken
// where the reading was heard, so that the keys go on from there; another reader's control
// follows the reached place, and the physical focus is followed.
int leave_control_reading(ReaderSituation* rs, int move) {
  VirtualFocus* reader = rs->continuous_cursor;
  bool own_place = reader != nullptr && !reader->leave_changes_screen();
  rs->continuous_cursor = nullptr;
  if (rs->current_cursor != nullptr && rs->current_cursor != reader) {
    choose_cursor(rs, 1);
    if (rs->current_cursor != nullptr && rs->current_cursor != reader) delete rs->current_cursor;
  }
  rs->current_cursor = reader;
  redo_stages(rs);
  install_again(rs);
  rs = current_situation;
  if (rs == nullptr) return 1;
  if (rs->current_cursor != nullptr) rs->current_cursor->at_character = 1;
  rs->edit_movement = 10;
  if (move == 0) {
    finish_continuous_reading();
    return 1;
  }
  if (installed.follow_physical_focus != nullptr)
    installed.follow_physical_focus(own_place ? FOLLOW_TAKE_READING_CURSOR : 0, 1);
  return 0;  // the wait follows
}

// A document view left: the reached place becomes the current reading cursor's.
int leave_document_reading(ReaderSituation* rs, int move) {
  CONTINUOUS_READING& s = reading();
  rs->current_cursor = nullptr;
  redo_stages(rs);
  if (move != 0 && s.started_at_caret == 0) {
    if (installed.follow_physical_focus != nullptr) installed.follow_physical_focus(0, 1);
  } else {
    install_again(rs);
    if (current_situation != nullptr) current_situation->edit_movement = 10;
  }
  rs = current_situation;
  if (rs == nullptr || rs->continuous_cursor == nullptr) {
    finish_continuous_reading();
    return 1;
  }
  VirtualFocus* reader = rs->continuous_cursor;
  if (reader->area != nullptr) reader->area->flags &= ~AREA_FLAG_READING;
  reader->creation &= ~VC_READING;
  reader->mode &= ~VF_KEEP_POSITION;
  VirtualFocus* current = rs->current_cursor;
  if (current != nullptr && current != reader) {
    Area* place = current->area;
    delete current;
    rs->current_cursor = reader->copy_for_situation(place, &rs->reading_cursors, rs, rs, 0);
  }
  rs->continuous_cursor = nullptr;
  if (rs->current_cursor != reader) delete reader;
  if (s.saved_reading_mode == 1 && s.saved_mode_flags != 1) rs->mode_flags = s.saved_mode_flags;
  redo_stages(rs);
  if (!(move != 0 && s.started_at_caret != 0)) {
    finish_continuous_reading();
    return 1;
  }
  if (installed.activate_at_focus != nullptr) installed.activate_at_focus(10);
  if (installed.follow_physical_focus != nullptr) installed.follow_physical_focus(0, 1);
  ReaderSituation* now = current_situation;
  if (now != nullptr && now->continuous_cursor != nullptr) {
    VirtualFocus* left = now->continuous_cursor;
    now->continuous_cursor = nullptr;
    if (now->current_cursor == left) now->current_cursor = nullptr;
    delete left;
  }
  return 0;  // the wait follows
}

}  // namespace

// ---- Steps shared by the cursor classes ----

long start_of_word(const TextRuns* runs, long index) {
  if (index < 0) return 0;
  if (runs == nullptr) return index;
  if (index > runs->char_count) index = runs->char_count;
  while (index > 0 && !is_blank_code(runs->code_at(index - 1))) --index;
  return index;
}

int reading_end_prompt() {
  if ((reading().saved_mode_flags & SAVED_MODE_BIT_4) != 0) return PROMPT_CONT_END_DOC3;
  return PROMPT_CONT_END_DOC1;
}

void release_queue_at_end(ReaderSituation* rs, UString* u) {
  if (u->block_count != 0) {
    // No block of the utterance waits for a later start: it is spoken whole when rendered.
    u->set_block_flag(1);
    release_text_regions(rs);
  } else if (release_text_regions(rs) != 0) {
    start_speaking(current_stretch_serial());
  }
  end_chunk(rs);
  reading().finished = 1;
}

void take_situation_attributes(ReaderSituation* rs, UString* u) {
  memcpy(&u->announced_attributes, rs->attribute_state, sizeof rs->attribute_state);
  u->announced_valid = rs->attribute_word;
}

void close_reading_step(ReaderSituation* rs, UString* u, DWORD level_before) {
  u->flush();
  if (u->speech_level <= level_before) return;
  memcpy(rs->attribute_state, &u->announced_attributes, sizeof rs->attribute_state);
  rs->attribute_word = u->announced_valid;
  SpokenWordRegion* newest = newest_word_region(rs);
  if (newest != nullptr && (newest->flags & WORD_REGION_ORDINARY_END) != 0) return;
  u->add_chars(u" ", &text_levels, 0, 0, 0);
  u->flush();
}

bool queue_is_full(ReaderSituation* rs, int mark_reached) {
  long regions = 0;
  long chunks = 0;
  count_queued_chunks(rs, &regions, &chunks);
  if (chunks < QUEUE_CHUNKS_BEFORE_LIMITS) return false;
  long chunk_limit = mark_reached != 0 ? QUEUE_CHUNKS_AFTER_MARK : QUEUE_CHUNKS_AHEAD;
  return regions > QUEUE_REGIONS_AHEAD || chunks > chunk_limit;
}

// ---- Entry points ----

namespace {

// A reading left by a key on a reader whose place is its own (a web page's), now the reading
// cursor where the reading was heard: that place is said as at the end of a reading, its
// element read anew though the cursor had been on it; the mode the keys now act in is not
// named, nor named again by the next key. False when nothing was said.
bool say_place_where_reading_stopped() {
  ReaderSituation* now = current_situation;
  VirtualFocus* cursor = now != nullptr ? now->current_cursor : nullptr;
  if (cursor == nullptr || cursor->leave_changes_screen() || now->reading_mode != READ_READING_CURSOR) return false;
  if (cursor->say_place_after_reading() == 0) return false;
  operations_engine.recorded_focus_mode = focus_mode_code(now->reading_mode, now->mode_flags);
  return true;
}

}  // namespace

void enter_or_leave_virtual_focus(DWORD code) {
  ReaderSituation* rs = current_situation;
  if (rs == nullptr) return;
  if (code == READING_START_CODE) {
    start_reading(rs);
    return;
  }
  if (code == IGNORED_CODE_A || code == IGNORED_CODE_B) return;
  if (reading().active == 0 || reading().leaving != 0) return;
  if (stop_continuous_reading() != 0) return;
  if (leave_continuous_reading(code) == 0) return;
  if (!say_place_where_reading_stopped() && installed.run_operation_and_speak != nullptr)
    installed.run_operation_and_speak(OPERATION_SPEAK_FOCUS);
  if (current_situation != nullptr) current_situation->continuous_cursor = nullptr;
}

int leave_continuous_reading(DWORD code) {
  CONTINUOUS_READING& s = reading();
  s.leaving = 1;
  ReaderSituation* rs = current_situation;
  if (rs == nullptr || (rs->mode_flags & MODE_DOCUMENT_READ) == 0) return 0;
  int apply = code == LEAVE_WITHOUT_APPLYING ? 0 : 1;
  int move = s.saved_reading_mode != 1 ? 1 : 0;
  if (code == LEAVE_INVERT_MOVE) move = !move;
  bool screen_changes = rs->continuous_cursor == nullptr || rs->continuous_cursor->leave_changes_screen();
  if (VirtualFocus* reader = rs->continuous_cursor) {
    if (reader->leave(apply, move, code) == 0) return 0;
    if (reader->area != nullptr) reader->area->flags &= ~AREA_FLAG_READING;
    reader->creation &= ~VC_READING;
    reader->mode &= ~VF_KEEP_POSITION;
  }
  rs->mode_flags &= ~MODE_DOCUMENT_READ;
  clear_reader_mode_bit();
  kill_reading_timer();
  rs->carried_word = 0;
  rs->rectangle = {};
  delete_word_regions(rs);
  int ended = s.control_reading != 0 ? leave_control_reading(rs, move)
                                     : leave_document_reading(rs, move);
  if (ended != 0) return 1;
  // The wait sees the screen show what the leave changed; where nothing changes, no new
  // situation comes and the wait would hold the answer to the key until its time-out.
  if (installed.leave_wait != nullptr && screen_changes) installed.leave_wait();
  if (s.active != 0 && current_situation != nullptr) {
    current_situation->key_record.count = 0;
    if (current_situation->previous != nullptr) current_situation->previous->key_record.count = 0;
  }
  finish_continuous_reading();
  return 1;
}

int stop_continuous_reading() {
  CONTINUOUS_READING& s = reading();
  ReaderSituation* rs = current_situation;
  if (rs == nullptr) return 1;
  if (rs->continuous_cursor != nullptr && s.window_changed == 0) {
    if (!speech_link.idle && !end_heard()) return 0;
    return leave_continuous_reading(LEAVE_WITHOUT_APPLYING);
  }
  stop_speech();
  kill_reading_timer();
  clear_reader_mode_bit();
  delete_word_regions(rs);
  if (VirtualFocus* reader = rs->continuous_cursor) {
    if (reader->area != nullptr) reader->area->flags &= ~AREA_FLAG_READING;
    reader->disconnect();
    if (rs->current_cursor == reader) rs->current_cursor = nullptr;
    rs->continuous_cursor = nullptr;
    delete rs->release_object;
    rs->release_object = reader;
  }
  rs->rectangle = {};
  s.page_scroll_direction = 0;
  rs->carried_word = 0;
  s.awaited_scrolls = 0;
  s.scrolled_by_operation = 0;
  s.active = 0;
  resume_magnifier_tracking();
  switch_speech_back();
  s.leaving = 0;
  rs->mode_flags &= ~MODE_DOCUMENT_READ;
  install_again(rs);
  return 1;
}

void finish_continuous_reading() {
  CONTINUOUS_READING& s = reading();
  if (s.active == 0) return;
  if (current_situation != nullptr) current_situation->edit_movement = 10;
  resume_magnifier_tracking();
  s.active = 0;
  switch_speech_back();
  s.leaving = 0;
  focus_stage_links().flush_magnifier_update(1);
}

void continuous_reading_timer() {
  CONTINUOUS_READING& s = reading();
  if (installed.set_timer == nullptr) return;
  if (s.timer_id == 0) {
    s.timer_id = installed.set_timer(READER_TIMER_CONTINUOUS_READING, CONTINUOUS_READING_PERIOD_MS);
    return;
  }
  if (s.restart_request == 0) return;
  s.timer_id = installed.set_timer(s.timer_id, CONTINUOUS_READING_PERIOD_MS);
  s.restart_request = 0;
}

int continuous_reading_timer_step() {
  ReaderSituation* rs = current_situation;
  if (rs == nullptr || rs->continuous_cursor == nullptr) return 0;
  continuous_reading_timer();
  reading().timer_flag = 1;
  return 1;
}

int continuous_reading_active() {
  return current_situation != nullptr && current_situation->continuous_cursor != nullptr &&
         reading().active != 0;
}

void set_continuous_reading_links(const CONTINUOUS_READING_LINKS* links) {
  installed = links != nullptr ? *links : CONTINUOUS_READING_LINKS{};
}

const CONTINUOUS_READING_LINKS& continuous_reading_links() { return installed; }

// ---- Installation ----

namespace {

UINT_PTR reader_set_timer(UINT_PTR id, UINT period) {
  return SetTimer(reader_windows.reader_window, id, period, nullptr);
}
void reader_kill_timer(UINT_PTR id) { KillTimer(reader_windows.reader_window, id); }
void speak_operation(DWORD operation) { run_operation_and_speak(operation, nullptr, 0, 0, 0); }
void wait_for_leave() {
  ACTION_WAIT wait = {100, 1000, 0, nullptr};
  run_action_wait(&wait);
}

// Once the end of the text is heard the reading ends; a cursor that says its own place then (a
// web page's element, whether or not the focus changed) tells the user where the keys now act,
// else the focus change is announced as ever. A reading cursor the user took is let go there,
// so that the focus said is where the keys act, as at the end of a reading without one.
int reading_ends_here(ReaderSituation*) {
  bool end_was_heard = end_heard();
  bool on_reading_cursor = continuous_reading.saved_reading_mode == READ_READING_CURSOR;
  if (stop_continuous_reading() == 0) return 0;
  ReaderSituation* now = current_situation;
  if (!end_was_heard || now == nullptr || now->current_cursor == nullptr) return 1;
  if (now->current_cursor->say_place_after_reading() != 0) return READING_ENDED_FOCUS_SAID;
  if (on_reading_cursor && installed.follow_physical_focus != nullptr) {
    installed.follow_physical_focus(FOLLOW_LEAVE_READING_CURSOR, 1);
    // The focus said next is in the mode the keys now act in: the next key does not name it.
    if (ReaderSituation* after = current_situation)
      operations_engine.recorded_focus_mode = focus_mode_code(after->reading_mode, after->mode_flags);
  }
  return 1;
}

// Operation 90 in document-read mode: the reading cursor follows the speech and queues more.
void follow_reading(ReaderSituation* rs, UString* utterance) {
  if (rs->continuous_cursor != nullptr) rs->continuous_cursor->reposition(utterance);
  continuous_reading.timer_flag = 0;
}

void leave_for_command(int code) { leave_continuous_reading(static_cast<DWORD>(code)); }

// Focus stage 0 asks, when the application changed, whether the reading's window is still
// the window area's; when it is not, the reading stops without a key.
int in_reading_window(Area* window_area) {
  if (continuous_reading.active == 0) return 1;
  return window_area != nullptr && window_area->window == continuous_reading.window ? 1 : 0;
}
void note_window_changed() { continuous_reading.window_changed = 1; }

}  // namespace

void fill_continuous_reading_links(CONTINUOUS_READING_LINKS* links) {
  links->set_timer = reader_set_timer;
  links->kill_timer = reader_kill_timer;
  links->run_operation_and_speak = speak_operation;
  links->leave_wait = wait_for_leave;
}
void fill_continuous_reading_links(READER_COMMAND_LINKS* commands) {
  commands->enter_or_leave_virtual_focus = enter_or_leave_virtual_focus;
  commands->continuous_reading_active = continuous_reading_active;
  commands->leave_continuous_reading = leave_for_command;
  commands->continuous_reading_timer_step = continuous_reading_timer_step;
  commands->finish_continuous_reading = finish_continuous_reading;
}
void fill_continuous_reading_links(ACTION_EXECUTOR_LINKS* actions) {
  actions->continuous_reading_ends_here = reading_ends_here;
  actions->keep_reading_cursor_place = follow_reading;
}
void fill_continuous_reading_links(FOCUS_STAGE_LINKS* stages) {
  stages->document_read_application = in_reading_window;
  stages->restart_document_read = note_window_changed;
}
void fill_continuous_reading_links(OPERATIONS_ENGINE_LINKS* engine) {
  engine->release_held_regions = release_held_regions;
}

LINKS_TABLE continuous_reading_links_table() {
  // Every entry starts null: nothing is done.
  static constexpr CONTINUOUS_READING_LINKS none = {};
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(CONTINUOUS_READING_LINKS, click_scroll_arrow),
      LINK_ENTRY_OF(CONTINUOUS_READING_LINKS, refind_reading_cursor),
      LINK_ENTRY_OF(CONTINUOUS_READING_LINKS, follow_physical_focus),
      LINK_ENTRY_OF(CONTINUOUS_READING_LINKS, activate_at_focus),
      LINK_ENTRY_OF(CONTINUOUS_READING_LINKS, set_timer),
      LINK_ENTRY_OF(CONTINUOUS_READING_LINKS, kill_timer),
      LINK_ENTRY_OF(CONTINUOUS_READING_LINKS, run_operation_and_speak),
      LINK_ENTRY_OF(CONTINUOUS_READING_LINKS, leave_wait),
      LINK_ENTRY_OF(CONTINUOUS_READING_LINKS, magnifier_pause_tracking),
      LINK_ENTRY_OF(CONTINUOUS_READING_LINKS, magnifier_resume_tracking)};
  return links_table("CONTINUOUS_READING_LINKS", installed, none, entries);
}
