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

FontTableLock::FontTableLock() : held_(DetectOSMSemaphore) {
  if (held_ != nullptr && WaitForSingleObject(held_, INFINITE) != WAIT_OBJECT_0) held_ = nullptr;
}

FontTableLock::~FontTableLock() {
  if (held_ != nullptr) ReleaseSemaphore(held_, 1, nullptr);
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
