// The magnifier's entries in the reader: the start and stop, the focus stages' flush, the
// operations engine's request word, following after each action, navigation's caret and
// hold, continuous reading's pause and resume, and the settings side's updates.
#include "magnifier_links.h"

#include "action_executor.h"
#include "continuous_reading.h"
#include "focus_stage_links.h"
#include "magnifier.h"
#include "navigation.h"
#include "operations_engine.h"
#include "reader_links.h"
#include "reader_situation.h"
#include "settings_menu.h"

namespace {

// The operations engine's request word: the level in the low byte, the bits above it.
constexpr int REQUEST_BITS_SHIFT = 8;

DWORD take_request_word() {
  DWORD level = 0;
  DWORD bits = 0;
  take_magnifier_update_request(&level, &bits);
  return level == MAGNIFIER_REQUEST_NONE ? 0 : (level & MAGNIFIER_REQUEST_KIND_MASK) | (bits << REQUEST_BITS_SHIFT);
}

void update_by_request_word(DWORD request) { magnifier_update(request >> REQUEST_BITS_SHIFT); }

void restore_request_word(DWORD request) {
  restore_magnifier_update_request(request & MAGNIFIER_REQUEST_KIND_MASK, request >> REQUEST_BITS_SHIFT);
}

void start_for_reader(int) { magnifier_start(); }
void stop_for_reader() { magnifier_stop(); }
void follow_current_situation() { magnifier_follow_situation(current_situation); }

int update_for_settings(DWORD bits) {
  magnifier_update(bits);
  return 0;
}

int request_for_settings(DWORD bits) {
  request_magnifier_update(bits);
  return 0;
}

}  // namespace

void fill_magnifier_links(READER_DEVICE_LINKS* device) {
  device->magnifier_start = start_for_reader;
  device->magnifier_stop = stop_for_reader;
  device->magnifier_set_active = magnifier_set_active;
}

void fill_magnifier_links(FOCUS_STAGE_LINKS* stages) { stages->flush_magnifier_update = flush_magnifier_update; }

void fill_magnifier_links(OPERATIONS_ENGINE_LINKS* engine) {
  engine->take_magnifier_request = take_request_word;
  engine->magnifier_update = update_by_request_word;
  engine->set_magnifier_request = restore_request_word;
}

void fill_magnifier_links(ACTION_EXECUTOR_LINKS* actions) {
  actions->magnifier_follow_situation = follow_current_situation;
}

void fill_magnifier_links(NAVIGATION_LINKS* navigation) {
  navigation->magnifier_forget_caret = magnifier_forget_caret;
  navigation->magnifier_hold = magnifier_hold;
}

void fill_magnifier_links(CONTINUOUS_READING_LINKS* reading) {
  reading->magnifier_pause_tracking = magnifier_pause_tracking;
  reading->magnifier_resume_tracking = magnifier_resume_tracking;
}

void fill_magnifier_links(SETTINGS_MENU_CALLS* calls) {
  calls->magnifier_update = update_for_settings;
  calls->request_magnifier_update = request_for_settings;
}
