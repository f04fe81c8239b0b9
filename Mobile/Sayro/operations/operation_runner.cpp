// Running one operation: the guard that lets every id run once in a top-level run, the run's
// frame (current id, restore word, focus-change allowance, key run, held situations, the
// magnifier's request) and the step loop with its IF, ELSE and ENDIF blocks, the option values
// recorded for the run and put back newest first, and chained actions.
#include <string.h>

#include "option_links.h"
#include "options.h"
#include "operations_engine.h"
#include "output_atlas.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "reader_state.h"
#include "utterance.h"

namespace {

// ---- Recorded option steps ----

struct RecordedSteps {
  List2* head = nullptr;
  List2* tail = nullptr;
};

bool is_restorable_option_step(const Operation* step) {
  const OPERATION_TYPE_INFO* row = operation_type_row(step->op.id);
  if (row == nullptr || (row->flags & OPTYPE_TEMPORARY_OPTION) == 0) return false;
  if ((operation_option_kind(step) & OPTION_TEMPORARY) == 0) return false;
  return (step->op.flags & 1) != 0;
}

DWORD option_part(const Operation* step) { return step->op.max >> 16; }
DWORD option_bit(const Operation* step) { return step->op.max & 0xFFFF; }

void record_option_value(const Operation* step, DWORD option, RecordedSteps* recorded) {
  LONG value = 0;
  if (get_option(option, &value, OPTION_VOICE_ROLE, option_part(step), option_bit(step)) == 0)
    return;
  Operation* copy = step->copy(&recorded->head, &recorded->tail);
  if (copy == nullptr) return;
  copy->op.id = STEP_SET_OPTION;
  copy->op.param = option;
  copy->op.value = static_cast<DWORD>(value);
  Output_Atlas* map = reader_settings != nullptr ? reader_settings->current_map : nullptr;
  copy->engine_words[0] = reinterpret_cast<DWORD>(map);
  copy->engine_words[1] = reinterpret_cast<DWORD>(map != nullptr ? map->current : nullptr);
}

void record_before_step(const Operation* step, RecordedSteps* recorded) {
  if (!is_restorable_option_step(step)) return;
  switch (step->op.param) {
    case OPTION_MAGNIFY_XY:
      record_option_value(step, OPTION_MAGNIFY_X, recorded);
      record_option_value(step, OPTION_MAGNIFY_Y, recorded);
      return;
    case OPTION_SPEECH_ON: {
      if (operations_engine.speech_switch_pending) return;
      LONG value = 0;
      if (get_option(OPTION_SPEECH_ON, &value, OPTION_VOICE_ROLE, 0, 0) == 0) return;
      operations_engine.speech_switch_pending = 1;
      operations_engine.speech_switch_value = value;
      return;
    }
    default:
      record_option_value(step, step->op.param, recorded);
  }
}

DWORD execute_step(UString* utterance, List2* newest_filter, DWORD* result, Operation* step,
                   DWORD* press_count) {
  DWORD status =
      operations_engine_links().execute_action(utterance, newest_filter, result, step, press_count);
  if (status == STEP_FAILED) operations_engine.last_failed_step = step;
  return status;
}

// Runs a recorded step under the map and record that were current when it was recorded.
void run_recorded_step(Operation* step, UString* utterance, List2* newest_filter, DWORD* result,
                       DWORD* press_count) {
  Output_Atlas* map = reinterpret_cast<Output_Atlas*>(step->engine_words[0]);
  Output_Map* record = reinterpret_cast<Output_Map*>(step->engine_words[1]);
  Output_Atlas* saved_map = nullptr;
  Output_Map* saved_record = nullptr;
  if (reader_settings != nullptr) {
    saved_map = reader_settings->current_map;
    reader_settings->current_map = map;
  }
  if (map != nullptr) {
    saved_record = map->current;
    map->current = record;
  }
  execute_step(utterance, newest_filter, result, step, press_count);
  if (map != nullptr) map->current = saved_record;
  if (reader_settings != nullptr) reader_settings->current_map = saved_map;
  delete step;
}

void run_recorded_steps(RecordedSteps* recorded, UString* utterance, List2* newest_filter,
                        DWORD* result, DWORD* press_count) {
  while (recorded->tail != nullptr) {
    Operation* newest = static_cast<Operation*>(recorded->tail);
    run_recorded_step(newest, utterance, newest_filter, result, press_count);
  }
}

// ---- The step loop ----

struct StepLoop {
  UString* utterance;
  List2* newest_filter;
  DWORD* result;
  DWORD* press_count;
  int depth = 0;
  bool skipping = false;
  int skip_depth = 0;
  bool held[GREATEST_BLOCK_DEPTH + 1] = {};
  bool aborted = false;
  DWORD status = STEP_NOTHING_DONE;
  RecordedSteps recorded;
  bool chained = false;
  Operation* resume = nullptr;
};

bool condition_holds(const Operation* step, DWORD previous_status) {
  LONG value = 0;
  if (!evaluate_condition(&step->keytest, previous_status, &value)) return false;
  bool equal = value == static_cast<LONG>(step->keytest.value);
  return step->keytest.test == 1 ? equal : !equal;
}

void on_if(StepLoop* loop, const Operation* step) {
  ++loop->depth;
  if (loop->skipping) return;
  if (loop->depth > GREATEST_BLOCK_DEPTH) {
    loop->aborted = true;
    return;
  }
  bool holds = condition_holds(step, loop->status);
  loop->held[loop->depth] = holds;
  if (!holds) {
    loop->skipping = true;
    loop->skip_depth = loop->depth;
  }
}

void on_else(StepLoop* loop) {
  if (loop->depth == 0) {
    loop->aborted = true;
    return;
  }
  // The ELSE of an IF inside a skipped part changes nothing.
  if (loop->skipping && loop->skip_depth != loop->depth) return;
  if (loop->held[loop->depth]) {
    loop->skipping = true;
    loop->skip_depth = loop->depth;
  } else {
    loop->skipping = false;
  }
}

void on_endif(StepLoop* loop) {
  if (loop->depth == 0) {
    loop->aborted = true;
    return;
  }
  if (loop->skipping && loop->depth == loop->skip_depth) loop->skipping = false;
  --loop->depth;
}

// A type-55 step: the chained action's first step, or null to go on as before.
Operation* start_chain(StepLoop* loop, Operation* step) {
  if (loop->chained) return nullptr;
  DWORD id = step->op.param;
  if (id >= OPERATION_IDS || operation_in_class_14(id) || id == OPERATION_NOT_BY_ID) return nullptr;
  Action* chained = find_operation_for_situation(id, current_situation, reader_settings);
  if (!action_has_steps(chained)) return nullptr;
  loop->chained = true;
  loop->resume = step->next_operation();
  return chained->first_operation();
}

// Runs one step that is not a block step; returns the step to continue with.
Operation* run_step(StepLoop* loop, Operation* step) {
  Operation* next = step->next_operation();
  switch (step->op.id) {
    case STEP_RESTORE_NOW:
      run_recorded_steps(&loop->recorded, loop->utterance, loop->newest_filter, loop->result,
                         loop->press_count);
      return next;
    case STEP_CHAIN: {
      Operation* first = start_chain(loop, step);
      return first != nullptr ? first : next;
    }
    default:
      record_before_step(step, &loop->recorded);
      loop->status =
          execute_step(loop->utterance, loop->newest_filter, loop->result, step, loop->press_count);
      return next;
  }
}

Operation* loop_step(StepLoop* loop, Operation* step) {
  DWORD type = step->op.id;
  if (type == STEP_IF) {
    on_if(loop, step);
  } else if (type == STEP_ELSE) {
    on_else(loop);
  } else if (type == STEP_ENDIF) {
    on_endif(loop);
  } else if (!loop->skipping) {
    return run_step(loop, step);
  }
  return step->next_operation();
}

void run_steps(StepLoop* loop, Action* action) {
  Operation* step = action->first_operation();
  while (step != nullptr && !loop->aborted) {
    Operation* next = loop_step(loop, step);
    if (next == nullptr && loop->chained) {
      loop->chained = false;
      next = loop->resume;
      loop->resume = nullptr;
    }
    step = next;
  }
  run_recorded_steps(&loop->recorded, loop->utterance, loop->newest_filter, loop->result,
                     loop->press_count);
}

// ---- The run's frame ----

struct RunFrame {
  DWORD saved_operation;
  DWORD saved_restore;
  int saved_allowance;
  DWORD saved_magnifier_request;
  int set_key_run = 0;
  List2* newest_filter = nullptr;
  levels saved_levels = {};
  ReaderSituation* held = nullptr;
  ReaderSituation* held_previous = nullptr;
};

bool previous_records_key_word() {
  return previous_situation != nullptr && previous_situation->key_record.key != 0;
}

void end_selection_when_due(DWORD key_flag) {
  if (text_selection_flag != 0 ||
      (key_flag == 0 && !operations_engine.key_run && previous_records_key_word()))
    option_links().end_text_selection();
}

void run_focus_stages_when_asked(DWORD id, DWORD restore) {
  if (id == OPERATION_FOCUS_CHANGE || operation_in_class_13(id) || operation_in_class_14(id) ||
      id == OPERATION_NOT_BY_ID)
    return;
  if (operations_engine.focus_updated || (restore & RESTORE_FOCUS_STAGES) == 0) return;
  operations_engine.focus_updated = 1;
  if (current_situation == nullptr) return;
  current_situation->focus_locate();
  current_situation->focus_chain();
}

void begin_key_run(RunFrame* frame, DWORD id, DWORD key_flag, DWORD restore) {
  if (key_flag == 0 || operations_engine.key_run) return;
  if ((restore & RESTORE_TEXT_SELECTION) != 0) {
    operations_engine.key_run = 1;
    frame->set_key_run = 1;
    option_links().begin_text_selection(id);
  } else if (id == OPERATION_SELECTION_KEY) {
    operations_engine.key_run = 1;
    frame->set_key_run = 1;
  } else {
    option_links().end_text_selection();
  }
}

void hold_situations(RunFrame* frame) {
  frame->held = current_situation;
  frame->held_previous = previous_situation;
  if (frame->held != nullptr) add_situation_reference(frame->held);
  if (frame->held_previous != nullptr) add_situation_reference(frame->held_previous);
}

// The held situations become current again when another one took their place; the held
// references then pass to the globals.
void release_held_situations(RunFrame* frame) {
  if (frame->held == nullptr || frame->held == current_situation) {
    if (frame->held != nullptr) release_situation(frame->held);
    if (frame->held_previous != nullptr) release_situation(frame->held_previous);
    return;
  }
  ReaderSituation* replaced = current_situation;
  ReaderSituation* replaced_previous = previous_situation;
  current_situation = frame->held;
  previous_situation = frame->held_previous;
  if (replaced != nullptr) release_situation(replaced);
  if (replaced_previous != nullptr) release_situation(replaced_previous);
  current_situation->update_focus();
}

void put_back_utterance_state(UString* utterance, const RunFrame* frame, DWORD restore) {
  levels& now = utterance->current_levels;
  if (restore & RESTORE_LEVEL_ROW) now.level_row = frame->saved_levels.level_row;
  if (restore & RESTORE_SECOND_LEVEL) now.second_level = frame->saved_levels.second_level;
  if (restore & RESTORE_ANNOUNCEMENT) {
    now.announce_bits = frame->saved_levels.announce_bits;
    now.announce_mask = frame->saved_levels.announce_mask;
  }
  if ((restore & RESTORE_CHAR_FILTERS) == 0) return;
  while (utterance->filter_tail != nullptr && utterance->filter_tail != frame->newest_filter)
    delete utterance->filter_tail;  // the rule's destructor unlinks it
}

void finish_situations(RunFrame* frame, DWORD restore) {
  if (restore & RESTORE_HOLD_SITUATION) release_held_situations(frame);
  if (restore & RESTORE_REBUILD_SITUATION) {
    install_situation(nullptr);
    if (current_situation != nullptr) current_situation->update_focus();
  }
}

void apply_magnifier_request(const RunFrame* frame, DWORD restore) {
  const OPERATIONS_ENGINE_LINKS& links = operations_engine_links();
  DWORD raised = links.take_magnifier_request();
  bool held_kind_1 =
      (raised & MAGNIFIER_REQUEST_KIND_MASK) == 1 && (restore & RESTORE_HOLD_SITUATION) != 0;
  if (raised != 0 && !held_kind_1) links.magnifier_update(raised);
  links.set_magnifier_request(frame->saved_magnifier_request);
}

// Steps 9 to 15: the steps with everything that wraps them in an utterance.
void run_with_utterance(RunFrame* frame, UString* utterance, Action* action, DWORD id,
                        DWORD* press_count, DWORD key_flag, DWORD* result) {
  DWORD restore = action->record.restore;
  utterance->set_mode_flags(0x2 | 0x10000);
  begin_key_run(frame, id, key_flag, restore);
  frame->newest_filter = utterance->filter_tail;
  frame->saved_levels = utterance->current_levels;
  if (restore & RESTORE_HOLD_SITUATION) hold_situations(frame);
  StepLoop loop{utterance, frame->newest_filter, result, press_count};
  run_steps(&loop, action);
  put_back_utterance_state(utterance, frame, restore);
  finish_situations(frame, restore);
}

}  // namespace

DWORD run_operation(UString* utterance, DWORD id, DWORD* press_count, DWORD key_flag,
                    DWORD nested, DWORD result, Action* given) {
  if (id >= OPERATION_IDS) return result;
  if (nested == 0) memset(operations_engine.guard, 0, sizeof(operations_engine.guard));
  if (operations_engine.guard[id]) return result;
  operations_engine.guard[id] = 1;
  end_selection_when_due(key_flag);
  Action* action = given;
  if (action == nullptr) {
    if (operation_in_class_14(id) || id == OPERATION_NOT_BY_ID) return result;
    action = find_operation_for_situation(id, current_situation, reader_settings);
    if (action == nullptr) return result;
  }
  RunFrame frame{operations_engine.current_operation, operations_engine.current_restore,
                 operations_engine.focus_change_speech, 0};
  DWORD restore = action->record.restore;
  operations_engine.current_operation = action->record.id;
  operations_engine.current_restore = restore;
  if ((restore & RESTORE_KEEP_FOCUS_SPEECH) == 0) operations_engine.focus_change_speech = 0;
  run_focus_stages_when_asked(id, restore);
  frame.saved_magnifier_request = operations_engine_links().take_magnifier_request();
  if (utterance != nullptr) {
    run_with_utterance(&frame, utterance, action, id, press_count, key_flag, &result);
    utterance->set_level(3);
  }
  if (frame.set_key_run) operations_engine.key_run = 0;
  apply_magnifier_request(&frame, restore);
  operations_engine.current_operation = frame.saved_operation;
  operations_engine.current_restore = frame.saved_restore;
  operations_engine.focus_change_speech = frame.saved_allowance;
  return result;
}
