// A top-level run spoken: a new utterance for the run, rendered by the rules of repeats and
// document reading, the last kept output, speech switched on for one operation and off again
// after its output; the quiet run for a given area; the engine's state and links.
#include <string.h>

#include <new>

#include "program_state.h"
#include "links_tables.h"
#include "link_records.h"
#include "option_links.h"
#include "options.h"
#include "operations_engine.h"
#include "phone_state.h"
#include "reader_links.h"
#include "reader_state.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "render.h"
#include "spoken_history.h"
#include "utterance.h"

OperationsEngine operations_engine;

namespace {

// The action executor fills in its step runner here (fill_action_executor_links); before that a
// step does nothing.
DWORD no_execution(UString*, List2*, DWORD*, Operation*, DWORD*) { return STEP_NOTHING_DONE; }
// The keyboard modes install the key description and the dynamic hot keys, navigation the text
// selection state, the pointer button and the monitor marks, the magnifier its request and
// update, the elements list its entries; until they are installed each answers 0 or does
// nothing.
int answer_0() { return 0; }
DWORD no_word() { return 0; }
void nothing() {}
void no_request(DWORD) {}
void no_timer(DWORD, UString*) {}
void no_hotkeys(Area*) {}
void no_regions(ReaderSituation*) {}

// The phone and power state are refreshed at most once per top-level run (the refresh bits):
// the status items and the conditions read them through these; the key modes install the
// command timer.
void refresh_phone_once() {
  if (operations_engine.refresh_bits & REFRESHED_PHONE) return;
  operations_engine.refresh_bits |= REFRESHED_PHONE;
  phone_state_start(program_state().instance);
}

void refresh_power_once() {
  if (operations_engine.refresh_bits & REFRESHED_POWER) return;
  operations_engine.refresh_bits |= REFRESHED_POWER;
  read_power_status();
}

constexpr OPERATIONS_ENGINE_LINKS default_links = {
    no_execution, answer_0,  answer_0,   answer_0,   no_timer,   nothing,
    nothing,      answer_0,  nothing,    nothing,    no_word,    no_request,
    no_request,   nothing,   no_hotkeys, no_regions};
OPERATIONS_ENGINE_LINKS installed_links = default_links;

bool has_document_read_mode() {
  return current_situation != nullptr && (current_situation->mode_flags & MODE_DOCUMENT_READ) != 0;
}

bool previous_has_pending_key() {
  return previous_situation != nullptr && previous_situation->has_pending_key();
}

// Step 5: renders the utterance; true when it became the last kept output.
bool render_run_output(UString* utterance, DWORD result, int suppress_repeat, int monitor_marks) {
  if (utterance->block_count == 0 && utterance->pending_run == nullptr) return false;
  if (has_document_read_mode()) {
    utterance->render(0);
    history_commit();
    return false;
  }
  if (suppress_repeat && !UString::differs(utterance, operations_engine.last_output)) return false;
  bool stutter_free = !previous_has_pending_key() && monitor_marks && anti_stutter;
  utterance->render(stutter_free ? 2 : 1);
  if (result == 0) return false;
  delete operations_engine.last_output;
  operations_engine.last_output = utterance;
  return true;
}

void put_back_speech_switch() {
  if (!operations_engine.speech_switch_pending) return;
  set_option(OPTION_SPEECH_ON, operations_engine.speech_switch_value, 0, 0);
  operations_engine.speech_switch_pending = 0;
  reset_render_stop_flag();
}

DWORD engine_operation_class(DWORD id) { return operation_class(id); }

void speak_from_reader_window(DWORD command, DWORD context, DWORD key_flag, int suppress_repeat,
                              int monitor_marks) {
  DWORD press_count = context;
  run_operation_and_speak(command, &press_count, key_flag, suppress_repeat, monitor_marks);
}

void remember_mode_command(DWORD command_id) { operations_engine.pending_command = command_id; }

}  // namespace

const OPERATIONS_ENGINE_LINKS& operations_engine_links() { return installed_links; }

void set_operations_engine_links(const OPERATIONS_ENGINE_LINKS* links) {
  install_links(installed_links, links, default_links);
}

void reset_operations_engine() {
  free_last_output();
  memset(&operations_engine, 0, sizeof(operations_engine));
  operations_engine.current_restore = RESTORE_DEFAULT;
  operations_engine.focus_change_speech = 1;
}

void run_operation_and_speak(DWORD id, DWORD* press_count, DWORD key_flag, int suppress_repeat,
                             int monitor_marks) {
  const OPERATIONS_ENGINE_LINKS& links = operations_engine_links();
  operations_engine.speech_switch_pending = 0;
  operations_engine.last_failed_step = nullptr;
  operations_engine.refresh_bits = 0;
  if (monitor_marks) links.compare_monitor_marks();
  UString* utterance = new (std::nothrow) UString;
  DWORD result = run_operation(utterance, id, press_count, key_flag, 0, 0, nullptr);
  if (operations_engine.pending_command != 0) {
    links.restart_command_timer(operations_engine.pending_command, utterance);
    operations_engine.pending_command = 0;
  }
  bool kept = utterance != nullptr &&
              render_run_output(utterance, result, suppress_repeat, monitor_marks);
  if (!kept) delete utterance;
  // What the run said is one utterance of the spoken history.
  history_commit();
  // What the run queued has been rendered: a continuous reading may drop it once it is heard.
  if (current_situation != nullptr) links.release_held_regions(current_situation);
  spoken_history.replaying = false;
  put_back_speech_switch();
  if (monitor_marks) links.mark_monitored_areas_handled();
  links.discard_unshown_elements_list();
  operations_engine.focus_updated = 0;
  operations_engine.last_failed_step = nullptr;
  if (current_situation != nullptr)
    links.refresh_dynamic_hotkeys(current_situation->current_info.focus_area);
}

int run_operation_quietly(DWORD id, Area* context) {
  operations_engine.pending_context_area = context;
  Action* action = find_operation_for_situation(id, current_situation, reader_settings);
  if (!action_has_steps(action)) return 0;
  DWORD press_count = 0;
  UString* scratch = new (std::nothrow) UString;
  if (scratch == nullptr) return 0;
  run_operation(scratch, id, &press_count, 0, 0, 0, action);
  delete scratch;
  return 1;
}

void free_last_output() {
  delete operations_engine.last_output;
  operations_engine.last_output = nullptr;
}

void fill_operations_engine_links(READER_COMMAND_LINKS* commands) {
  commands->run_operation_and_speak = speak_from_reader_window;
  commands->remember_mode_command = remember_mode_command;
  commands->free_last_output = free_last_output;
}

void fill_operations_engine_links(OPERATIONS_ENGINE_LINKS* engine) {
  engine->update_phone_status = refresh_phone_once;
  engine->update_power_status = refresh_power_once;
}

void fill_operations_engine_links(OPTION_LINKS* options) { options->operation_class = engine_operation_class; }

LINKS_TABLE operations_engine_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, execute_action),
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, text_selection_state),
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, key_describe_mode),
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, command_timer_running),
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, restart_command_timer),
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, update_phone_status),
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, update_power_status),
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, pointer_button_held),
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, compare_monitor_marks),
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, mark_monitored_areas_handled),
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, take_magnifier_request),
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, magnifier_update),
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, set_magnifier_request),
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, discard_unshown_elements_list),
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, refresh_dynamic_hotkeys),
      LINK_ENTRY_OF(OPERATIONS_ENGINE_LINKS, release_held_regions)};
  return links_table("OPERATIONS_ENGINE_LINKS", installed_links, default_links, entries);
}
