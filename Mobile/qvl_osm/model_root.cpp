#include "model_root.h"

#include <stdlib.h>

#include "characters.h"
#include "colour_conversion.h"
#include "container.h"
#include "damaged_region.h"
#include "fonts.h"
#include "osm_handler.h"
#include "rop_classes.h"
#include "text_styles.h"

MODEL_ROOT* model = nullptr;

Container* display = nullptr;
RECT displayRect = {0, 0, 0, 0};
DWORD colour_or_mask = COLOUR_OR_MASK_AT_REST;
DWORD detect_time = 0;
int remove_SAPI_cursors = 0;
HANDLE DetectOSMSemaphore = nullptr;
int wait_for_visible_beam = 0;

namespace {
// Holds of DetectOSMSemaphore this thread has taken and not yet given back.
thread_local HANDLE font_table_hold = nullptr;
thread_local int font_table_holds = 0;
}  // namespace

FontTableLock::FontTableLock() : held_(DetectOSMSemaphore) {
  if (held_ != nullptr && WaitForSingleObject(held_, INFINITE) != WAIT_OBJECT_0) held_ = nullptr;
  if (held_ == nullptr) return;
  font_table_hold = held_;
  ++font_table_holds;
}

FontTableLock::~FontTableLock() {
  if (held_ == nullptr) return;
  --font_table_holds;
  ReleaseSemaphore(held_, 1, nullptr);
}

void release_locks_left_by_fault() {
  for (; font_table_holds > 0; --font_table_holds) ReleaseSemaphore(font_table_hold, 1, nullptr);
}

int Init_model() {
  if (model != nullptr) return 1;
  model = static_cast<MODEL_ROOT*>(calloc(1, sizeof(MODEL_ROOT)));
  if (model == nullptr) return 0;
  detect_time = GetTickCount();
  build_rop_class_table();
  return 1;
}

int Close_model() {
  if (model != nullptr) {
    destroy_containers();
    zero_advance_character = nullptr;
    destroy_text_styles();
    destroy_fonts();
    free(model);
    model = nullptr;
  }
  close_record_pump();
  colour_or_mask = COLOUR_OR_MASK_AT_REST;
  display = nullptr;
  DeleteDamagedRegions();
  return 1;
}
