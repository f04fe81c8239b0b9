#include "pump_state.h"

#include <stdlib.h>
#include <string.h>

#include "characters.h"

PUMP_STATE pump = {};

bool keep_payload(KEPT_PAYLOAD* kept, const void* data, int count, size_t unit) {
  size_t bytes = static_cast<size_t>(count > 0 ? count : 0) * unit;
  if (bytes > kept->capacity) {
    void* grown = realloc(kept->data, bytes);
    if (grown == nullptr) {
      kept->count = 0;
      kept->present = false;
      return false;
    }
    kept->data = grown;
    kept->capacity = bytes;
  }
  if (bytes != 0) memcpy(kept->data, data, bytes);
  kept->count = count > 0 ? count : 0;
  kept->present = true;
  return true;
}

void drop_payload(KEPT_PAYLOAD* kept) {
  kept->count = 0;
  kept->present = false;
}

void swap_payloads(KEPT_PAYLOAD* a, KEPT_PAYLOAD* b) {
  KEPT_PAYLOAD held = *a;
  *a = *b;
  *b = held;
}

namespace {

void free_payload(KEPT_PAYLOAD* kept) {
  free(kept->data);
  *kept = KEPT_PAYLOAD{};
}

}  // namespace

void reset_pump_state() {
  free_payload(&pump.last_bytes);
  free_payload(&pump.previous_bytes);
  free_payload(&pump.last_string);
  free_payload(&pump.previous_string);
  free_payload(&pump.last_advances);
  free_payload(&pump.highlight_string);
  pump.highlight_text_saved = false;
  pump.highlight_blit_saved = false;
  pump.run_counter = 0;
  pump.batch_counter = 0;
  forget_text_box();
  pump.text_container = nullptr;
}

void forget_text_box() {
  pump.text_box_valid = false;
  pump.lone_space = nullptr;
}

void forget_container(const Container* container) {
  if (pump.text_container == container) {
    pump.text_container = nullptr;
    pump.text_box_valid = false;
  }
  if (pump.lone_space != nullptr && pump.lone_space->list->container == container)
    pump.lone_space = nullptr;
}
